// SPDX-License-Identifier: MIT
// fuzz_lookahead.cpp: the look-ahead search against the plain negamax on arbitrary boards and small word lists.
//
// Input: one byte for the depth (1 to 3, its value mod 3), whether the last
// move of a line counts half (the next bit up) and whether two threads share
// the moves (the bit above that), 25 cell bytes row by row (below
// 0x40 an empty cell, otherwise the capital 0xC0 + the low five bits, so
// Windows-1251 text reads as itself; a short input leaves the other cells
// empty), then up to twelve items separated by
// LF, each a word: bit 2 of its first byte clear, the other bytes are the
// word's letters; set, a chain read off the board from a start cell, a letter
// for the empty cells and one step per further byte (right, down, left, up by
// its low two bits), so that words lie on the board or just miss it. Bit 0
// also excludes the word. The list stays small: the plain search visits every
// line, and that is what it is here to do.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chainword.h"
#include "check.h"
#include "lookahead.h"

namespace {

using namespace zorvanta;

using fuzz::chainWord;
using fuzz::fail;
using fuzz::letterByte;

unsigned char cellByte(std::uint8_t b)
{
    // A quarter of random bytes: the plain search's work grows as the empty
    // cells' number to the depth, and a few show all the search can get wrong.
    return b < 0x40 ? Star : static_cast<unsigned char>(LetterA + (b & 0x1F));
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int depth = 1 + data[0] % 3;
    const bool half = (data[0] / 3) % 2 != 0;
    const bool twoThreads = (data[0] / 6) % 2 != 0;
    ++data;
    --size;
    Board board;
    for (std::size_t i = 0; i < size && i < 25; ++i)
        board.cells[i] = cellByte(data[i]);

    WordList dictionary;
    WordList exclusionList;
    const std::string_view rest =
        size > 25 ? std::string_view(reinterpret_cast<const char*>(data) + 25, size - 25) : std::string_view();
    for (std::size_t start = 0; start < rest.size() && dictionary.size() < 12;) {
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
    }

    Trees trees;
    BuildTrees(trees, dictionary);
    // A small table: a fresh one for every input, and collisions are worth finding too.
    Lookahead search(board, trees, exclusionList, nullptr, std::size_t{64} << 10);
    search.setHalfLastPly(half);
    search.setThreads(twoThreads ? 2 : 1);
    for (int d = 1; d <= depth; ++d)
        if (!search.searchDepth(d))
            fail("the search stopped with no stop asked for");
    const std::vector<RootMove>* fast = &search.moves();
    const std::vector<RootMove> plain = PlainLookaheadValues(board, trees, exclusionList, depth, half);
    if (fast->size() != plain.size())
        fail("the two searches list different numbers of moves");
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if ((*fast)[i].word != plain[i].word || (*fast)[i].move != plain[i].move)
            fail("the two searches list different moves", plain[i].word);
        if ((*fast)[i].value != plain[i].value) {
            std::fprintf(stderr, "depth %d%s, move %zu: %d, the plain search %d\n", depth,
                         half ? ", the last ply half" : "", i, (*fast)[i].value, plain[i].value);
            fail("the search's value differs from the plain one's", plain[i].word);
        }
    }
    return 0;
}
