// SPDX-License-Identifier: MIT
// replies.cpp: each move of a word answered by the opponent's first word.
#include "replies.h"

#include <utility>
#include <vector>

#include "findwords.h"

namespace zorvanta {

namespace {

// The move's letter written into its cell, as the player writes it.
Board afterMove(const Board& board, const Move& move)
{
    Board after = board;
    after.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
    return after;
}

int length(const std::optional<Word>& reply)
{
    return reply ? static_cast<int>(reply->size()) : 0;
}

} // namespace

std::optional<Word> FindReply(const Board& board, const Trees& trees, const WordList& exclusionList,
                              std::string_view word, const Move& move)
{
    WordList exclusions = exclusionList;
    exclusions.emplace_back(word);
    return FindFirstWord(afterMove(board, move), trees, exclusions);
}

std::optional<ReplyVerdict> FindBestMove(const Board& board, const Trees& trees, const WordList& exclusionList,
                                         std::string_view word)
{
    std::vector<Move> moves = FindMoves(board, word);
    if (moves.empty())
        return std::nullopt;
    // The played word stays excluded for every move of it, so the list is made once.
    WordList exclusions = exclusionList;
    exclusions.emplace_back(word);

    ReplyVerdict verdict;
    verdict.moves = moves.size();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::optional<Word> reply = FindFirstWord(afterMove(board, moves[i]), trees, exclusions);
        if (i == 0 || length(reply) < length(verdict.reply)) {
            verdict.moveIndex = i;
            verdict.reply = std::move(reply);
        }
    }
    verdict.move = std::move(moves[verdict.moveIndex]);
    verdict.balance = static_cast<int>(word.size()) - length(verdict.reply);
    return verdict;
}

} // namespace zorvanta
