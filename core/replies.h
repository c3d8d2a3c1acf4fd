// SPDX-License-Identifier: MIT
// replies.h: the opponent's best answer to each move of a result, and the move that leaves him least.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "board.h"
#include "moves.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// The opponent's answer to playing `move` for `word`: the first word the
// search finds on the board with the move's letter written and `word`
// excluded as well, or nothing when no word is left to him.
std::optional<Word> FindReply(const Board& board, const Trees& trees, const WordList& exclusionList,
                              std::string_view word, const Move& move);

// What a result word is worth once the opponent has answered: its best move
// is the one whose reply is shortest (no reply at all is the shortest), the
// first in FindMoves' order among equals; the balance is the word's length
// minus that reply's length.
struct ReplyVerdict {
    std::size_t moveIndex = 0; // of the best move, in FindMoves' order
    Move move;                 // the best move
    std::optional<Word> reply; // the opponent's answer to it
    int balance = 0;           // > 0: the word outscores the answer; 0: as long; < 0: the answer is longer
    std::size_t moves = 0;     // the word's moves, each of them answered
};

// The verdict on `word`, or nothing when the word has no move on the board.
std::optional<ReplyVerdict> FindBestMove(const Board& board, const Trees& trees, const WordList& exclusionList,
                                         std::string_view word);

} // namespace zorvanta
