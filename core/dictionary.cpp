// SPDX-License-Identifier: MIT
// dictionary.cpp: splitting the word list file into lines as the game's file format says.
#include "dictionary.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_set>
#include <unistd.h>
#include <utility>

namespace zorvanta {

namespace {

// The longest raw line a list can hold for a word: ten Cyrillic letters of two
// bytes in UTF-8, after a byte-order mark.
constexpr std::size_t RawLineCap = 2 * MaxWordLength + 3;

// Splits text fed in pieces, so that a huge file never has to sit in memory
// whole: only lines short enough to keep are ever stored. Each line goes to
// the sink's line(), or to its tooLong() when it has more than `cap` bytes.
template <class Sink>
class LineSplitter {
public:
    LineSplitter(Sink& sink, std::size_t cap) : sink_(sink), cap_(cap)
    {
        assert(cap <= sizeof line_);
    }

    // Returns false once the text has ended at a NUL byte.
    bool feed(std::string_view piece)
    {
        const char* p = piece.data();
        const char* const end = p + piece.size();
        if (afterCr_ && p < end) {
            afterCr_ = false;
            if (*p == '\n') // the LF of a CR LF pair split between two pieces
                ++p;
        }
        while (p < end) {
            const char* q = findLineEnd(p, end);
            if (q == end || *q == '\0') {
                // The line goes on in the next piece, or the text ends here.
                take(p, static_cast<std::size_t>(q - p));
                if (q != end)
                    return false;
                break;
            }
            if (started_) {
                take(p, static_cast<std::size_t>(q - p));
                endLine();
            } else {
                keep(p, static_cast<std::size_t>(q - p)); // a whole line inside the piece, the usual case
            }
            if (*q++ == '\r') {
                if (q == end)
                    afterCr_ = true;
                else if (*q == '\n')
                    ++q;
            }
            p = q;
        }
        return true;
    }

    // A last line needs no line end; a line end at the very end adds no empty line.
    void finish()
    {
        if (started_)
            endLine();
    }

private:
    static bool endsLine(char c) { return c == '\n' || c == '\r' || c == '\0'; }

    // The first NUL, CR or LF in [p, end), or end. Most bytes are letters, so
    // eight at a time are tested for a byte below 0x0E, which all three are.
    static const char* findLineEnd(const char* p, const char* end)
    {
        constexpr std::uint64_t ones = 0x0101010101010101;
        while (end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            // Nonzero when some byte is below 0x0E; then the eight are looked at one by one.
            if (((v - 0x0E * ones) & ~v & (0x80 * ones)) != 0)
                for (const char* q = p; q < p + 8; ++q)
                    if (endsLine(*q))
                        return q;
            p += 8;
        }
        while (p < end && !endsLine(*p))
            ++p;
        return p;
    }

    void keep(const char* bytes, std::size_t n)
    {
        if (n > cap_)
            sink_.tooLong();
        else
            sink_.line(bytes, n);
    }

    // Part of a line that a piece boundary cuts.
    void take(const char* bytes, std::size_t n)
    {
        if (n == 0)
            return;
        started_ = true;
        if (n > cap_ - length_) {
            tooLong_ = true;
            return;
        }
        std::memcpy(line_ + length_, bytes, n);
        length_ += n;
    }

    void endLine()
    {
        if (tooLong_)
            sink_.tooLong();
        else
            keep(line_, length_);
        length_ = 0;
        started_ = false;
        tooLong_ = false;
    }

    Sink& sink_;
    const std::size_t cap_;
    char line_[RawLineCap];
    std::size_t length_ = 0; // bytes of a cut line kept so far; once it is too long, none matter
    bool started_ = false;   // a cut line has begun
    bool tooLong_ = false;
    bool afterCr_ = false; // the last piece ended with CR
};

// Only counts the lines short enough to keep.
struct CountLines {
    std::size_t lines = 0;
    void line(const char*, std::size_t) { ++lines; }
    void tooLong() {}
};

// Keeps the lines short enough as they are.
struct StoreLines {
    WordList& out;
    void line(const char* bytes, std::size_t n) { out.emplace_back(bytes, n); }
    void tooLong() {}
};

// Calls `use` with each piece of the file from where it stands, until the
// end or until it answers false; false when reading fails.
template <class Use>
bool readOn(int fd, Use&& use)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0 || !use(std::string_view(buffer, static_cast<std::size_t>(got))))
            return true;
    }
}

// Feeds the file from where it stands to its end, or to its first NUL.
// Returns false when reading fails.
template <class Splitter>
bool splitFile(int fd, Splitter& splitter)
{
    if (!readOn(fd, [&](std::string_view piece) { return splitter.feed(piece); }))
        return false;
    splitter.finish();
    return true;
}


// --- Lists people bring ---------------------------------------------------------

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr int NotRussian = -1;
constexpr int TooLong = -2;

// Small Windows-1251 letters to capitals, Ё and ё to Е: the game has no Ё.
constexpr auto Capitals = [] {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<char>(b >= 0xE0 ? b - 0x20 : b == 0xA8 || b == 0xB8 ? 0xC5 : b);
    return table;
}();

char capital(char c)
{
    return Capitals[static_cast<unsigned char>(c)];
}

// A line of UTF-8 as Windows-1251 capitals in `out`: its length, TooLong past
// MaxWordLength letters, or NotRussian when it holds a character beyond ASCII
// that is no Russian letter. Safe on bytes that are not UTF-8 at all.
int decodeUtf8(std::string_view line, char* out)
{
    int length = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        char c;
        if (b < 0x80) {
            c = static_cast<char>(b);
            ++i;
        } else if ((b == 0xD0 || b == 0xD1) && i + 1 < line.size()) {
            const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(line[i + 1]) & 0x3Fu);
            if (code >= 0x410 && code <= 0x44F)
                c = capital(static_cast<char>(0xC0 + (code - 0x410)));
            else if (code == 0x401 || code == 0x451)
                c = static_cast<char>(0xC5);
            else
                return NotRussian;
            i += 2;
        } else {
            return NotRussian;
        }
        if (length == MaxWordLength)
            return TooLong;
        out[length++] = c;
    }
    return length;
}

// Bytes no text file holds: the control characters but tab, line feed,
// vertical tab, form feed and carriage return.
constexpr auto NotText = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 0x20; ++b)
        table[static_cast<std::size_t>(b)] = b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r';
    return table;
}();

// A first look at the whole text: whether it is text at all, whether it is
// UTF-8, and where the first byte that no word list holds stands.
class TextSniffer {
public:
    void feed(std::string_view piece)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
        for (std::size_t i = 0; i < piece.size() && offset_ + i < 2; ++i)
            head_[offset_ + i] = bytes[i];
        if (!binary()) {
            // Branch-free over the piece; the byte itself is looked for only when there is one.
            bool any = false;
            for (std::size_t i = 0; i < piece.size(); ++i)
                any |= NotText[bytes[i]];
            if (any) {
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    if (NotText[bytes[i]]) {
                        badByte_ = bytes[i];
                        badOffset_ = offset_ + i;
                        break;
                    }
                }
            }
        }
        offset_ += piece.size();
        for (std::size_t i = 0; validUtf8_ && i < piece.size(); ++i) {
            const unsigned char b = bytes[i];
            if (need_ > 0) {
                if ((b & 0xC0) != 0x80)
                    validUtf8_ = false;
                --need_;
            } else if (b >= 0x80) {
                nonAscii_ = true;
                if (b >= 0xC2 && b <= 0xDF)
                    need_ = 1;
                else if (b >= 0xE0 && b <= 0xEF)
                    need_ = 2;
                else if (b >= 0xF0 && b <= 0xF4)
                    need_ = 3;
                else
                    validUtf8_ = false;
            }
        }
    }

    bool utf16() const
    {
        return offset_ >= 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) || (head_[0] == 0xFE && head_[1] == 0xFF));
    }
    bool utf8() const { return validUtf8_ && need_ == 0 && nonAscii_; }
    bool mayBeUtf8() const { return validUtf8_; }
    bool binary() const { return badOffset_ != NoOffset; }
    unsigned badByte() const { return badByte_; }
    std::uint64_t badOffset() const { return badOffset_; }

private:
    static constexpr std::uint64_t NoOffset = ~std::uint64_t{0};
    std::uint64_t offset_ = 0;
    unsigned char head_[2]{};
    unsigned badByte_ = 0;
    std::uint64_t badOffset_ = NoOffset;
    bool validUtf8_ = true;
    bool nonAscii_ = false;
    int need_ = 0; // continuation bytes the last lead byte still wants
};

// The line, counted from 1, that holds the byte at `offset`: CR, LF and CR LF
// each end a line, as the splitter has it.
class LineOf {
public:
    explicit LineOf(std::uint64_t offset) : left_(offset) {}
    bool feed(std::string_view piece)
    {
        for (const char c : piece) {
            if (left_-- == 0)
                return false;
            if (c == '\n' && !afterCr_)
                ++line_;
            else if (c == '\r')
                ++line_;
            afterCr_ = c == '\r';
        }
        return true;
    }
    std::size_t line() const { return line_; }

private:
    std::uint64_t left_;
    std::size_t line_ = 1;
    bool afterCr_ = false;
};

// Counts the lines each reading would keep, so the list is sized exactly for either.
struct CountBoth {
    const TextSniffer& sniffer; // fed ahead of the count: once it rules UTF-8 out, lines need not be decoded
    std::size_t asBytes = 0;
    std::size_t asUtf8 = 0;
    bool first = true;

    void line(const char* bytes, std::size_t n)
    {
        if (n <= static_cast<std::size_t>(MaxWordLength))
            ++asBytes;
        if (!sniffer.mayBeUtf8()) {
            first = false;
            return;
        }
        std::string_view v(bytes, n);
        if (first && v.starts_with(Utf8Bom))
            v.remove_prefix(Utf8Bom.size());
        first = false;
        char word[MaxWordLength];
        if (decodeUtf8(v, word) >= 0)
            ++asUtf8;
    }
    void tooLong() { first = false; }
};

// Keeps each line as a word of capitals, and notes what it skips and why.
struct ReadLines {
    WordList& out;
    WordListReport& report;
    bool first = true;
    std::size_t lineNumber = 0;

    void line(const char* bytes, std::size_t n)
    {
        ++lineNumber;
        std::string_view v(bytes, n);
        char word[MaxWordLength];
        int length;
        if (report.utf8) {
            if (first && v.starts_with(Utf8Bom))
                v.remove_prefix(Utf8Bom.size());
            length = decodeUtf8(v, word);
        } else if (n > static_cast<std::size_t>(MaxWordLength)) {
            length = TooLong;
        } else {
            length = static_cast<int>(n);
            for (std::size_t i = 0; i < n; ++i)
                word[i] = capital(bytes[i]);
        }
        first = false;
        if (length == TooLong) {
            skipTooLong();
        } else if (length == NotRussian) {
            if (report.notRussian++ == 0)
                report.firstNotRussian = lineNumber;
        } else {
            out.emplace_back(word, static_cast<std::size_t>(length));
            ++report.kept;
        }
    }
    void tooLong()
    {
        ++lineNumber;
        first = false;
        skipTooLong();
    }
    void skipTooLong()
    {
        if (report.tooLong++ == 0)
            report.firstTooLong = lineNumber;
    }
};

// Opens a file to read, or says it cannot: a directory opens on Linux but has no text to read.
int openToRead(const std::string& fileName, struct stat& st)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Calls `use` with each piece of the file from its start, until it answers
// false; false when reading fails.
template <class Use>
bool readPieces(int fd, Use&& use)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    return readOn(fd, std::forward<Use>(use));
}

std::string hexByte(unsigned b)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(b >> 4) & 0xF] + digits[b & 0xF];
}

// Both readings of a list: the pieces come from `forEachPiece`, called twice.
template <class ForEachPiece>
std::optional<LoadError> readList(const std::string& fileName, ForEachPiece&& forEachPiece, WordList& words,
                                  WordListReport& report)
{
    const LoadError cannotRead{"Cannot open file " + fileName};
    TextSniffer sniffer;
    CountBoth count{sniffer};
    {
        LineSplitter counter(count, RawLineCap);
        bool splitting = true;
        if (!forEachPiece([&](std::string_view piece) {
                sniffer.feed(piece);
                if (splitting)
                    splitting = counter.feed(piece);
                return !sniffer.binary(); // no need to read on: the file is refused
            }))
            return cannotRead;
        counter.finish();
    }
    if (sniffer.utf16())
        return LoadError{fileName + ": the word list is in UTF-16; save it as UTF-8 or Windows-1251", true};
    if (sniffer.binary()) {
        LineOf where(sniffer.badOffset());
        if (!forEachPiece([&](std::string_view piece) { return where.feed(piece); }))
            return cannotRead;
        return LoadError{fileName + ": line " + std::to_string(where.line()) + " holds the byte "
                         + hexByte(sniffer.badByte())
                         + ", so this is no word list; a word list is text, one word a line, in UTF-8 or "
                           "Windows-1251",
                         true};
    }

    report.utf8 = sniffer.utf8();
    words.reserve(report.utf8 ? count.asUtf8 : count.asBytes);
    ReadLines read{words, report};
    LineSplitter splitter(read, report.utf8 ? RawLineCap : static_cast<std::size_t>(MaxWordLength));
    if (!forEachPiece([&](std::string_view piece) { return splitter.feed(piece); })) {
        words.clear();
        return cannotRead;
    }
    splitter.finish();
    return std::nullopt;
}

} // namespace

void SplitDictionaryText(std::string_view text, WordList& dictionaryWords)
{
    dictionaryWords.clear();
    CountLines count;
    LineSplitter counter(count, MaxWordLength);
    counter.feed(text);
    counter.finish();
    dictionaryWords.reserve(count.lines);
    StoreLines store{dictionaryWords};
    LineSplitter splitter(store, MaxWordLength);
    splitter.feed(text);
    splitter.finish();
}

std::optional<LoadError> LoadDictionary(const std::string& fileName, WordList& dictionaryWords)
{
    dictionaryWords.clear();
    const LoadError cannotOpen{"Cannot open file " + fileName};

    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen;
    struct stat st{};
    // A directory opens on Linux but has no text to read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return cannotOpen;
    }

    // Counting the kept lines first sizes the list exactly. A list left to
    // double as it grows touches up to twice the memory and copies every
    // line again at each step, which costs more than reading the file twice.
    // A pipe can be read once only, and grows the list as it goes.
    bool read = true;
    if (S_ISREG(st.st_mode)) {
        CountLines count;
        LineSplitter counter(count, MaxWordLength);
        read = splitFile(fd, counter) && ::lseek(fd, 0, SEEK_SET) == 0;
        if (read)
            dictionaryWords.reserve(count.lines);
    }
    if (read) {
        StoreLines store{dictionaryWords};
        LineSplitter splitter(store, MaxWordLength);
        read = splitFile(fd, splitter);
    }
    ::close(fd);
    if (!read) {
        dictionaryWords.clear();
        return cannotOpen;
    }
    return std::nullopt;
}

std::optional<LoadError> ReadWordList(const std::string& fileName, WordList& words, WordListReport& report)
{
    words.clear();
    report = WordListReport{};
    struct stat st{};
    const int fd = openToRead(fileName, st);
    if (fd < 0)
        return LoadError{"Cannot open file " + fileName};

    std::optional<LoadError> error;
    if (S_ISREG(st.st_mode)) {
        error = readList(fileName, [fd](auto&& use) { return readPieces(fd, use); }, words, report);
    } else {
        // A pipe can be read once only: its text is kept to be read twice.
        std::string text;
        char buffer[1 << 16];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                ::close(fd);
                return LoadError{"Cannot open file " + fileName};
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        error = readList(
            fileName,
            [&text](auto&& use) {
                use(std::string_view(text));
                return true;
            },
            words, report);
    }
    ::close(fd);
    if (error)
        words.clear();
    return error;
}

std::size_t MergeWords(WordList& words, const WordList& more)
{
    // The views point into `more`, which growing `words` leaves in place.
    std::unordered_set<std::string_view> fresh(more.begin(), more.end());
    for (const Word& w : words) {
        if (fresh.empty())
            break;
        fresh.erase(w);
    }
    words.reserve(words.size() + fresh.size());
    std::size_t added = 0;
    for (const Word& w : more) {
        if (fresh.erase(w) != 0) {
            words.push_back(w);
            ++added;
        }
    }
    return more.size() - added;
}

} // namespace zorvanta
