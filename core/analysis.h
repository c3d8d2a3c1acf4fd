// SPDX-License-Identifier: MIT
// analysis.h: the advice on a result list: each word's best move, deeper and deeper within a time budget.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "board.h"
#include "lookahead.h"
#include "moves.h"
#include "replies.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// What a result word is worth further ahead: its best move's value at a
// depth, in half letters, that move (in FindMoves' order) and the line both
// sides play after it. Three plies ahead or more, the value is H_d (see
// lookahead.h); two plies ahead, twice the verdict's balance.
struct WordAdvice {
    int halves = 0;
    bool bounded = false; // worth `halves` at most: FarBehind letters or more behind the best
    std::size_t moveIndex = 0;
    Move move;
    std::vector<LineStep> line;
    // Not 0 on one row at most: the budget cut the depth after the rows'
    // short, but not before that depth had found this row's move better
    // than the best of theirs. The advice puts it first, with its value and
    // line at the rows' depth. `deeperExact` when that depth was the end of the game.
    int deeper = 0;
    bool deeperExact = false;
};

// The advice tells moves apart by how far each is behind the best: up to
// one letter, less than this many, and this many or more. How far the last
// lie behind matters little, and leaving it unknown lets the search reach the
// end of the game much sooner: see Lookahead::searchDepthNear. Three, not
// four, since lines cut short count their last move half (see the README):
// the spread of values is narrower, and four left hardly any row red.
constexpr int FarBehind = 3;

// With this many empty cells or fewer, the analysis goes from three plies
// straight to the end of the game: the depths in between would take longer
// than the end, whose search they hardly speed up.
constexpr int StraightToTheEnd = 5;

// How far the analysis goes: `depthLimit` plies at most (0: no limit), and
// no depth begun after `budgetMs` since it started (0: no limit but the stop
// flag); of a depth the budget cuts short, only a move it found better than
// the best of the depth before is kept (WordAdvice::deeper). Without `halfLastPly`, a
// row's value three plies ahead or more is V_d, doubled; with `horizon` as
// well, HorizonValue of its last two depths, unless the last sees to the end.
struct AnalysisLimits {
    int depthLimit = 0;
    int budgetMs = 2000;
    bool horizon = false;
    int threads = 1; // that share the moves from three plies on
    // Every row exact at every depth, as `--depth` gives them, however far
    // behind: slower, for matches that measure what the bounds are worth.
    bool exactRows = false;
    bool halfLastPly = true; // H_d; V_d lost matches to it, see the README
    // Of a depth the budget cuts short, the move it found better than the
    // best before; without, such a depth is dropped whole, as it once was.
    bool keepDeeper = true;
};

// The depth the analysis searches after `done`, with `empty` empty cells,
// `elapsedMs` into it; the last two depths took `lastMs` and `beforeMs`.
// One ply short of the end, that depth costs much and hardly speeds up the
// end's search: to the end from eight empty cells, the depth before took a
// seventh of the time. So the analysis goes on to the end at once where
// the growth of the last two depths says it will get there in its budget.
int DepthAfter(int done, int empty, const AnalysisLimits& limits, double elapsedMs, double lastMs, double beforeMs);

// The threads the window's analysis searches with: two, where the machine
// has two cores or more.
int AnalysisThreads();

// A line cut at an odd depth gives the side to move one move more than the
// other, so values swing between odd and even depths; the mean of V_d at the
// last two depths, rounded down, evens the swing out. It won matches against
// V_d alone, but H_d, which evens it out within one search, won more, at
// the cost of one depth, not two (see the README).
constexpr int HorizonValue(int last, int before)
{
    return (last + before) >> 1;
}

// What the analysis tells as it goes; any may be left empty.
struct AnalysisEvents {
    // Before each word's verdict with its row, and before each deeper depth's
    // advice goes out with minus that depth: a test's way to hold the work up.
    std::function<void(int row)> wordStarts;
    std::function<void(int row, const ReplyVerdict&)> verdictFound;
    // Every row's advice `depth` plies ahead, by row; `exact` when that depth
    // sees every line to the end of the game.
    std::function<void(int depth, bool exact, const std::vector<WordAdvice>&)> depthFound;
};

struct AnalysisSummary {
    bool finished = false;   // false when the stop flag ended it: nothing of it counts
    std::int64_t moves = 0;  // the moves answered two plies ahead
    int depth = 2;           // the deepest depth found for every row
    bool exact = false;
    std::int64_t milliseconds = 0;
    std::vector<WordAdvice> rows; // by row, at `depth`; two plies ahead, the reply as the line's one step
};

// The window's analysis of `resultList` on `board`: first every word two
// plies ahead, word by word (its reply), then every word at once three
// plies ahead, four, and so on, until the game's end, the limits or `stop`.
// The command line's --think and the matches call the same function.
AnalysisSummary AnalyseReplies(const Board& board, const Trees& trees, const WordList& exclusionList,
                               const WordList& resultList, const std::atomic<bool>* stop,
                               const AnalysisLimits& limits, const AnalysisEvents& events = {});

// Whether a row of value `halves` goes before one of `otherHalves` in the
// advice's order; `deeper` and `otherDeeper` as WordAdvice::deeper.
constexpr bool AdviceAhead(int halves, int deeper, int otherHalves, int otherDeeper)
{
    return (deeper != 0) != (otherDeeper != 0) ? deeper != 0 : halves > otherHalves;
}

// The rows in the advice's order: the row a depth cut short found best
// first, then highest value first, the list's order among equals.
std::vector<std::size_t> AdviceOrder(const std::vector<WordAdvice>& rows);

} // namespace zorvanta
