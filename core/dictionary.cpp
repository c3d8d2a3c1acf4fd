// SPDX-License-Identifier: MIT
// dictionary.cpp: splitting the word list file into lines as the game's file format says.
#include "dictionary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvanta {

namespace {

// Splits text fed in pieces, so that a huge file never has to sit in memory
// whole: only lines short enough to keep are ever stored.
class LineSplitter {
public:
    explicit LineSplitter(WordList& out) : out_(out) { out_.clear(); }

    // Returns false once the text has ended at a NUL byte.
    bool feed(std::string_view piece)
    {
        for (const char c : piece) {
            switch (c) {
            case '\0':
                ended_ = true;
                return false;
            case '\r':
                endLine();
                afterCr_ = true;
                break;
            case '\n':
                if (!afterCr_) // the LF of a CR LF pair ends nothing more
                    endLine();
                afterCr_ = false;
                break;
            default:
                afterCr_ = false;
                started_ = true;
                if (line_.size() <= static_cast<std::size_t>(MaxWordLength))
                    line_.push_back(c);
                else
                    tooLong_ = true;
            }
        }
        return true;
    }

    // A last line needs no line end; a line end at the very end adds no empty line.
    void finish()
    {
        if (started_)
            endLine();
    }

    bool ended() const { return ended_; }

private:
    void endLine()
    {
        if (!tooLong_ && line_.size() <= static_cast<std::size_t>(MaxWordLength))
            out_.push_back(line_);
        line_.clear();
        started_ = false;
        tooLong_ = false;
    }

    WordList& out_;
    Word line_;
    bool started_ = false;
    bool tooLong_ = false;
    bool afterCr_ = false;
    bool ended_ = false;
};

} // namespace

void SplitDictionaryText(std::string_view text, WordList& dictionaryWords)
{
    LineSplitter splitter(dictionaryWords);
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

    LineSplitter splitter(dictionaryWords);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            dictionaryWords.clear();
            return cannotOpen;
        }
        if (got == 0 || !splitter.feed(std::string_view(buffer, static_cast<std::size_t>(got))))
            break;
    }
    ::close(fd);
    splitter.finish();
    return std::nullopt;
}

} // namespace zorvanta
