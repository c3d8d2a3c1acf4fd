// SPDX-License-Identifier: MIT
// dictionary.cpp: splitting the word list file into lines as the game's file format says.
#include "dictionary.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvanta {

namespace {

// Splits text fed in pieces, so that a huge file never has to sit in memory
// whole: only lines short enough to keep are ever stored. Without a list it
// only counts them.
class LineSplitter {
public:
    explicit LineSplitter(WordList* out) : out_(out) {}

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

    // The lines kept so far.
    std::size_t lines() const { return lines_; }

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
        if (n > static_cast<std::size_t>(MaxWordLength))
            return;
        if (out_)
            out_->emplace_back(bytes, n);
        ++lines_;
    }

    // Part of a line that a piece boundary cuts.
    void take(const char* bytes, std::size_t n)
    {
        if (n == 0)
            return;
        started_ = true;
        if (n > static_cast<std::size_t>(MaxWordLength) - length_) {
            tooLong_ = true;
            return;
        }
        std::memcpy(line_ + length_, bytes, n);
        length_ += n;
    }

    void endLine()
    {
        if (!tooLong_)
            keep(line_, length_);
        length_ = 0;
        started_ = false;
        tooLong_ = false;
    }

    WordList* out_;
    std::size_t lines_ = 0;
    char line_[MaxWordLength];
    std::size_t length_ = 0; // bytes of a cut line kept so far; once it is too long, none matter
    bool started_ = false;   // a cut line has begun
    bool tooLong_ = false;
    bool afterCr_ = false; // the last piece ended with CR
};

// Feeds the file from where it stands to its end, or to its first NUL.
// Returns false when reading fails.
bool splitFile(int fd, LineSplitter& splitter)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0 || !splitter.feed(std::string_view(buffer, static_cast<std::size_t>(got))))
            break;
    }
    splitter.finish();
    return true;
}

} // namespace

void SplitDictionaryText(std::string_view text, WordList& dictionaryWords)
{
    dictionaryWords.clear();
    LineSplitter counter(nullptr);
    counter.feed(text);
    counter.finish();
    dictionaryWords.reserve(counter.lines());
    LineSplitter splitter(&dictionaryWords);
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
        LineSplitter counter(nullptr);
        read = splitFile(fd, counter) && ::lseek(fd, 0, SEEK_SET) == 0;
        if (read)
            dictionaryWords.reserve(counter.lines());
    }
    if (read) {
        LineSplitter splitter(&dictionaryWords);
        read = splitFile(fd, splitter);
    }
    ::close(fd);
    if (!read) {
        dictionaryWords.clear();
        return cannotOpen;
    }
    return std::nullopt;
}

} // namespace zorvanta
