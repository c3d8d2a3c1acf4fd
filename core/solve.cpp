// SPDX-License-Identifier: MIT
// solve.cpp: one solve run without a window, shared by the command-line solver and the benches.
#include "solve.h"

namespace zorvanta {

// Each stage works on what the one before left in `lists`, so the order of the calls is fixed.
void SolveBoard(const Board& board, const Trees& trees, const WordList& exclusionList, SolveLists& lists,
                const ProgressCallback& progress, const StageCallback& stageDone)
{
    lists.candidateList.clear();
    lists.matchList.clear();
    lists.expandedList.clear();

    CollectCandidates(board, lists.candidateList, progress);
    // Counted before SortCandidates drops repeats from this same list: a candidate collected twice
    // adds 2 here but 1 to `secondCount`.
    lists.firstCount = lists.candidateList.size();
    // The default callback is empty, and calling an empty std::function throws.
    if (stageDone)
        stageDone(1);

    SortCandidates(lists.candidateList);
    lists.secondCount = lists.candidateList.size();
    if (stageDone)
        stageDone(2);

    ExpandCandidates(lists.candidateList, lists.expandedList, progress);
    lists.thirdCount = lists.expandedList.size();
    if (stageDone)
        stageDone(3);

    // Stage 4 spans both calls, so a caller's timing covers them together.
    FilterByDictionary(trees, lists.expandedList, lists.candidateList, progress);
    BuildResultList(lists.candidateList, lists.matchList, exclusionList, lists.resultList);
    if (stageDone)
        stageDone(4);
}

} // namespace zorvanta
