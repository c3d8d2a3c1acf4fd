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

// The first word of FindWords, or nothing when the list is empty: the
// alphabetically first word when it is one of the longest, otherwise the
// alphabetically last of the longest, as the ordering leaves them. Cuts the
// walk wherever nothing that decides that word can come out, so it costs a
// fraction of FindWords.
std::optional<Word> FindFirstWord(const Board& board, const Trees& trees, const WordList& exclusionList);

} // namespace zorvanta
