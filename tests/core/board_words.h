// SPDX-License-Identifier: MIT
// board_words.h: test words moved between plain word lists and the stages' flat lists.
#pragma once

#include "solver.h"

namespace zorvanta::test {

// Plain strings compare and print readably in test failures.
inline WordList texts(const BoardWordList& list)
{
    WordList out;
    out.reserve(list.size());
    for (const BoardWord& w : list)
        out.push_back(w.str());
    return out;
}

inline WordList texts(const ExpandedWordList& list)
{
    WordList out;
    for (const BoardWord w : list)
        out.push_back(w.str());
    return out;
}

inline BoardWordList boardWords(const WordList& list)
{
    BoardWordList out;
    out.reserve(list.size());
    for (const Word& w : list)
        out.emplace_back(w);
    return out;
}

// Each word as a run of its own, as a list stage 3 never makes.
inline ExpandedWordList expandedWords(const WordList& list)
{
    ExpandedWordList out;
    for (const Word& w : list)
        out.push_back(BoardWord(w));
    return out;
}

} // namespace zorvanta::test
