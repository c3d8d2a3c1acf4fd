// SPDX-License-Identifier: MIT
// plainlookahead.cpp: the values straight from the definition, word for word: the reference for the fast search.
#include <algorithm>

#include "findwords.h"
#include "lookahead.h"

namespace zorvanta {

namespace {

constexpr int Infinity = 1000;

} // namespace

int PlainPositionValue(const Board& board, const Trees& trees, const WordList& exclusionList, int depth)
{
    if (depth == 0 || CountFilledCells(board) == BoardSize * BoardSize)
        return 0;
    const WordList words = FindWords(board, trees, exclusionList);
    if (words.empty())
        return -PlainPositionValue(board, trees, exclusionList, depth - 1);
    int best = -Infinity;
    for (const Word& word : words) {
        WordList after = exclusionList;
        after.push_back(word);
        for (const Move& move : FindMoves(board, word)) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            best = std::max(best, static_cast<int>(word.size()) - PlainPositionValue(next, trees, after, depth - 1));
        }
    }
    return best;
}

std::vector<RootMove> PlainLookaheadValues(const Board& board, const Trees& trees, const WordList& exclusionList,
                                           int depth)
{
    std::vector<RootMove> out;
    const WordList words = FindWords(board, trees, exclusionList);
    for (std::size_t i = 0; i < words.size(); ++i) {
        WordList after = exclusionList;
        after.push_back(words[i]);
        for (Move& move : FindMoves(board, words[i])) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            const int value = static_cast<int>(words[i].size()) - PlainPositionValue(next, trees, after, depth - 1);
            out.push_back({words[i], std::move(move), i, value});
        }
    }
    return out;
}

} // namespace zorvanta
