// SPDX-License-Identifier: MIT
// fuzz_dictionary.cpp: arbitrary bytes as the word list file, through loading, the trees and their release.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "check.h"
#include "dictionary.h"
#include "uDerevo.h"

namespace {

using namespace zorvanta;

using fuzz::fail;

// The file format read straight from its rules, to hold the loader against.
WordList referenceLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    WordList lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    std::erase_if(lines, [](const Word& w) { return w.size() > static_cast<std::size_t>(MaxWordLength); });
    return lines;
}

bool onlyCapitals(std::string_view word)
{
    for (const char c : word)
        if (!isCapital(static_cast<unsigned char>(c)))
            return false;
    return !word.empty();
}

// The input goes into an in-memory file that the loader opens by name, as it
// would open the real one, without touching the disk.
struct MemoryFile {
    int fd;
    std::string name;

    MemoryFile() : fd(::memfd_create("dictionary.txt", 0)), name("/proc/self/fd/" + std::to_string(fd))
    {
        if (fd < 0)
            fail("memfd_create");
    }
};

// The loader reads in pieces of this size.
constexpr std::size_t PieceSize = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An input of odd length goes behind one long line of А, so that the first
    // piece ends in its middle: a CR LF pair, a NUL or a long line then falls
    // across the boundary.
    static std::string padded;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size % 2 == 1) {
        padded.assign(PieceSize - size / 2, '\xC0');
        padded.append(text);
        text = padded;
    }

    static const MemoryFile file;
    if (::ftruncate(file.fd, 0) != 0
        || ::pwrite(file.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        fail("writing the in-memory file");

    WordList words{"stale"};
    if (LoadDictionary(file.name, words))
        fail("a readable file gave an error");
    if (words != referenceLines(text))
        fail("the lines differ from the file format");
    WordList split;
    SplitDictionaryText(text, split);
    if (split != words)
        fail("splitting the text differs from loading the file");

    std::set<Word> stored;
    for (const Word& w : words) {
        if (w.size() > static_cast<std::size_t>(MaxWordLength))
            fail("an entry longer than ten bytes", w);
        if (w.find_first_of(std::string_view("\r\n\0", 3)) != Word::npos)
            fail("an entry holding CR, LF or NUL", w);
        if (onlyCapitals(w))
            stored.insert(w);
    }

    Trees trees;
    BuildTrees(trees, words);
    for (const Word& w : stored)
        if (!WordExists(trees, w, static_cast<int>(w.size())))
            fail("a stored word of capitals is not found", w);

    // Near misses: every one-byte change of a stored word, and each of its
    // prefixes, is found exactly when it is stored itself.
    int probes = 0;
    for (const Word& w : stored) {
        if (++probes > 16)
            break;
        for (std::size_t n = 1; n < w.size(); ++n)
            if (WordExists(trees, w, static_cast<int>(n)) != stored.contains(w.substr(0, n)))
                fail("a prefix answers wrongly", w.substr(0, n));
        Word changed = w;
        for (const unsigned char c : {0x00, 0x20, 0xA8, 0xBF, 0xC0, 0xCF, 0xDF, 0xE0, 0xFF}) {
            changed.back() = static_cast<char>(c);
            if (WordExists(trees, changed, static_cast<int>(changed.size())) != stored.contains(changed))
                fail("a changed word answers wrongly", changed);
        }
    }
    // A word made of the input's own bytes, capitals or not.
    if (size >= 1) {
        const std::string_view probe(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, MaxWordLength));
        if (WordExists(trees, probe, static_cast<int>(probe.size())) != stored.contains(Word(probe)))
            fail("the input's first bytes answer wrongly", probe);
    }

    FreeTrees(trees);
    if (!trees.nodes.empty())
        fail("a node survived the release");
    if (WordExists(trees, "\xC0\xC0", 2))
        fail("released trees still find a word");
    return 0;
}
