// SPDX-License-Identifier: MIT
// findwords.h: the words the next move can make, found in one walk along the board and the dictionary at once.
#pragma once

#include <optional>

#include "board.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// The result list that the four stages give for `board`: the same words in
// the same order, the excluded ones (exact bytes) left out. Rather than
// listing every chain and every letter for the empty cell, it walks the
// chains of the board along the trie and drops a chain as soon as no word
// begins with it. Needs no list of the stages, so threads may call it at once
// with the same trees.
WordList FindWords(const Board& board, const Trees& trees, const WordList& exclusionList);

// The first word of FindWords (the alphabetically last of its longest words),
// or nothing when the list is empty. Cuts the walk wherever no longer word,
// or no later word of the same length, can come out, so it costs a fraction
// of FindWords.
std::optional<Word> FindFirstWord(const Board& board, const Trees& trees, const WordList& exclusionList);

} // namespace zorvanta
