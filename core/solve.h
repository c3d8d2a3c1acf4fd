// SPDX-License-Identifier: MIT
// solve.h: the four stages run one after another on a board, for the programs without a window.
#pragma once

#include <cstddef>
#include <functional>

#include "solver.h"

namespace zorvanta {

// The lists a run leaves behind, as the window keeps them, and the sizes it logs.
// Reusing one value for many runs keeps the lists' memory between runs.
struct SolveLists {
    BoardWordList candidateList;
    WordList matchList;
    ExpandedWordList expandedList;
    WordList resultList;
    std::size_t firstCount = 0;  // stage 1's candidates, repeats included
    std::size_t secondCount = 0; // distinct candidates after stage 2
    std::size_t thirdCount = 0;  // expanded words after stage 3
};

// Called after stage 1, 2, 3 and 4 with the stage's number, so a caller can time them.
using StageCallback = std::function<void(int)>;

// Runs stages 1 to 4 on `board` exactly as a solve does: the three lists are
// emptied first, `progress` receives every stage's percentages in turn, and
// `resultList` ends up longest first without the excluded words.
void SolveBoard(const Board& board, const Trees& trees, const WordList& exclusionList, SolveLists& lists,
                const ProgressCallback& progress = {}, const StageCallback& stageDone = {});

} // namespace zorvanta
