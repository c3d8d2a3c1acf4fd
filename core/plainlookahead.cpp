// SPDX-License-Identifier: MIT
// plainlookahead.cpp: the values straight from the definition, word for word: the reference for the fast search.
#include <algorithm>

#include "findwords.h"
#include "lookahead.h"

namespace zorvanta {

namespace {

constexpr int Infinity = 1000;

// What each letter of a move `depth` plies from the end of the line counts:
// see Lookahead::setHalfLastPly.
int weightOf(const Board& board, int depth, bool halfLastPly)
{
    // Unhalved, a letter counts 1 at every ply.
    if (!halfLastPly)
        return 1;
    // With two or more cells empty, the last ply is cut short and a 5-letter word counts 5; with
    // one empty, the move fills the board and it counts 10, as at any earlier ply.
    return depth == 1 && CountFilledCells(board) < BoardSize * BoardSize - 1 ? 1 : 2;
}

} // namespace

// Plain negamax without pruning: the result is seen from the side to move, so each caller
// subtracts it from its own gain.
int PlainPositionValue(const Board& board, const Trees& trees, const WordList& exclusionList, int depth,
                       bool halfLastPly)
{
    if (depth == 0 || CountFilledCells(board) == BoardSize * BoardSize)
        return 0;
    const WordList words = FindWords(board, trees, exclusionList);
    // A pass changes neither board nor exclusions, so the other side finds no word either and the
    // value comes down to 0; the falling depth ends the recursion.
    if (words.empty())
        return -PlainPositionValue(board, trees, exclusionList, depth - 1, halfLastPly);
    const int weight = weightOf(board, depth, halfLastPly);
    int best = -Infinity;
    for (const Word& word : words) {
        // A played word is barred to both sides for the rest of the line.
        WordList after = exclusionList;
        after.push_back(word);
        // Each placement is valued apart, since one word written through different cells leaves
        // different boards to answer.
        for (const Move& move : FindMoves(board, word)) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            // At weight 1, a 6-letter word answered by a position worth 4 gives 2.
            best = std::max(best, weight * static_cast<int>(word.size())
                                      - PlainPositionValue(next, trees, after, depth - 1, halfLastPly));
        }
    }
    return best;
}

// Needs a depth of at least 1, as the replies are valued at depth - 1 and the recursion stops on
// 0. With no word to play the result is empty; no pass is listed.
std::vector<RootMove> PlainLookaheadValues(const Board& board, const Trees& trees, const WordList& exclusionList,
                                           int depth, bool halfLastPly)
{
    std::vector<RootMove> out;
    const int weight = weightOf(board, depth, halfLastPly);
    const WordList words = FindWords(board, trees, exclusionList);
    for (std::size_t i = 0; i < words.size(); ++i) {
        WordList after = exclusionList;
        after.push_back(words[i]);
        for (Move& move : FindMoves(board, words[i])) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            const int value = weight * static_cast<int>(words[i].size())
                              - PlainPositionValue(next, trees, after, depth - 1, halfLastPly);
            // The entries stay in word order, then FindMoves' order, not sorted by value; `i`
            // keeps the word's place in the list.
            out.push_back({words[i], std::move(move), i, value});
        }
    }
    return out;
}

} // namespace zorvanta
