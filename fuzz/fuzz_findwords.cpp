// SPDX-License-Identifier: MIT
// fuzz_findwords.cpp: the one-walk search against the four stages on arbitrary boards, dictionaries and exclusions.
//
// Input: 25 cell bytes row by row (below 0xC0 an empty cell, otherwise the
// capital 0xC0 + the low five bits, so Windows-1251 text reads as itself; a
// short input leaves the other cells empty), then items separated by LF.
// Random bytes thus fill a quarter of the board: the four stages, which each
// input runs, cost far more on fuller boards, and the search gains nothing
// from them that a few letters in the right places cannot show. An
// item's first byte says what it is: bit 2 clear, the other bytes are a word,
// each byte read as a cell is; bit 2 set, a chain: a start cell, a letter for
// the empty cells, and one step per further byte (right, down, left, up by its
// low two bits; a step off the board stays put), whose text becomes a word, so
// that words lie on the board or just miss it. Bit 0 also excludes the word,
// bit 1 excludes it in small letters, which excludes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "chainword.h"
#include "check.h"
#include "cp1251.h"
#include "findwords.h"
#include "solve.h"

namespace {

using namespace zorvanta;

using fuzz::chainWord;
using fuzz::fail;
using fuzz::letterByte;

unsigned char cellByte(std::uint8_t b)
{
    return b < 0xC0 ? Star : static_cast<unsigned char>(LetterA + (b & 0x1F));
}


// Real and made-up words that reach the corners: every length, first letters
// the empty cell may not take, doubled Ъ, Ы, Ь and Э.
const WordList& fixedWords()
{
    static const WordList words = [] {
        WordList out;
        for (const char* w : {"ДА", "НО", "ОН", "КО", "ТО", "ЭХ", "ЫК", "ЪЕ", "ЬО", "ЙОД", "КОТ", "ТОК", "КОК", "ОКО",
                              "РАК", "КОТЫ", "КОТА", "АРКА", "КАРА", "КАРТА", "БАРКА", "РАМКА", "КЪЪ", "АБЫЫ", "ОКЬЬА",
                              "ЭЭЭЭЭ", "ТОРЭЭ", "КОКОКО", "ТОКАРКА", "КОКОКОКОК", "КОКОКОКОКО"})
            out.push_back(test::cp(w));
        return out;
    }();
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Board board;
    for (std::size_t i = 0; i < size && i < 25; ++i)
        board.cells[i] = cellByte(data[i]);

    WordList dictionary = fixedWords();
    WordList exclusionList;
    const std::string_view rest =
        size > 25 ? std::string_view(reinterpret_cast<const char*>(data) + 25, size - 25) : std::string_view();
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('\n', start), rest.size());
        const std::string_view item = rest.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        const auto flags = static_cast<unsigned char>(item[0]);
        Word w;
        if (flags & 4) {
            w = chainWord(board, item.substr(1));
        } else {
            for (const char c : item.substr(1, MaxWordLength))
                w.push_back(static_cast<char>(letterByte(static_cast<std::uint8_t>(c))));
        }
        dictionary.push_back(w);
        if (flags & 1)
            exclusionList.push_back(w);
        if (flags & 2) {
            for (char& c : w)
                c = static_cast<char>(c + 0x20);
            exclusionList.push_back(w);
        }
    }

    Trees trees;
    BuildTrees(trees, dictionary);
    // Kept between inputs: a dense board's lists take tens of megabytes, and
    // touching them afresh each time costs more than the stages themselves.
    static SolveLists lists;
    SolveBoard(board, trees, exclusionList, lists);
    const WordList found = FindWords(board, trees, exclusionList);
    if (found != lists.resultList) {
        std::fprintf(stderr, "FindWords gives %zu words, the stages %zu\n", found.size(), lists.resultList.size());
        for (std::size_t i = 0; i < std::max(found.size(), lists.resultList.size()); ++i) {
            const Word mine = i < found.size() ? found[i] : Word();
            const Word theirs = i < lists.resultList.size() ? lists.resultList[i] : Word();
            if (mine != theirs) {
                std::fprintf(stderr, "first difference at %zu; the stages:", i);
                for (const char c : theirs)
                    std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
                std::fprintf(stderr, "\n");
                fail("FindWords differs from the stages, giving", mine);
            }
        }
    }
    const std::optional<Word> first = FindFirstWord(board, trees, exclusionList);
    if (first != (found.empty() ? std::nullopt : std::optional<Word>(found.front())))
        fail("FindFirstWord is not the first word of FindWords", first.value_or(Word()));
    return 0;
}
