// SPDX-License-Identifier: MIT
// lookahead.h: what each move is worth when both sides play on for a number of plies, by negamax.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board.h"
#include "moves.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// The values, in letters and from the side to move, of a position P (a board,
// the words no longer playable, the side to move):
//   V_0(P) = 0;
//   for d >= 1, V_d(P) = 0 when the board is full;
//   otherwise, with no move, V_d(P) = -V_{d-1}(P): a pass, the board as it is;
//   otherwise V_d(P) = max over the moves m of len(m.word) - V_{d-1}(P after m).
// A move is a word of FindWords on the board together with one of its
// FindMoves; playing it writes the letter and adds the word to the exclusions
// for the rest of the line. A move's value at depth d is len(word) -
// V_{d-1}(P after it); at depth 2 that is the word's length minus the length
// of its FindReply, which is how the window has always coloured its rows.
//
// A position with no move keeps that value 0 at every depth: the other side
// faces the same board and passes as well.
//
// A line cut at an odd depth gives the side to move one move more than the
// other, so V_d swings between odd and even d. The advice counts the last
// move of a line cut short half, in half letters:
//   H_d(P) as V_d(P), but with each move worth 2 len(m.word), except at
//   d = 1, where a move that leaves an empty cell is worth len(m.word).
// That is the mean of the line's sums at its last two depths; to the end of
// the game, H_d = 2 V_d.

// One ply of a line: the move's cell, letter and word, or a pass (empty word).
struct LineStep {
    int row = 0;
    int column = 0;
    unsigned char letter = 0;
    Word word;

    bool isPass() const { return word.empty(); }
    bool operator==(const LineStep&) const = default;
};

// A move of the position searched, with what the last finished depth made of it.
struct RootMove {
    Word word;
    Move move;
    std::size_t wordIndex = 0; // of the word, in FindWords' order
    int value = 0;             // at the last depth searched
    // Set by searchDepthNear for a move far behind the best: it is worth
    // `value` at most, not exactly.
    bool bounded = false;
};

// Iterative deepening over every move of one position. Each depth gives every
// move its exact value at that depth; the deeper search orders its moves by
// what the shallower one found, and a transposition table (bounded, see
// below) shares the work between moves and between depths. A position's moves
// are made from its parent's, and what depends on the board alone is kept
// by the board, since many lines come to the same one.
//
// Stopping is cooperative: `stop`, when given, is read at every position the
// search enters, a few tens of microseconds apart, and a search that sees it
// set gives up at once, leaving the values of the last finished depth.
class Lookahead {
public:
    // `trees` must outlive the search. The positions' table takes at most
    // `tableBytes`, and the boards' tables, which keep the lists and longest
    // words that depend on the board alone, one and a half times as
    // much.
    Lookahead(const Board& board, const Trees& trees, const WordList& exclusionList,
              const std::atomic<bool>* stop = nullptr, std::size_t tableBytes = DefaultTableBytes);
    ~Lookahead();
    Lookahead(const Lookahead&) = delete;
    Lookahead& operator=(const Lookahead&) = delete;

    // Every move of the position: the words in FindWords' order, each word's
    // moves in FindMoves' order.
    const std::vector<RootMove>& moves() const { return moves_; }

    // Values every move at `depth` (>= 1). Returns false, leaving the values
    // of the last finished depth, when the stop flag was seen.
    bool searchDepth(int depth);
    // Values the moves at `depth` as advice needs them, for much less work
    // near the end of the game: the best move exactly, and every move less
    // than `margin` letters behind it exactly too; a move further behind is
    // only known to be so, and gets the best value less `margin` as a bound
    // (RootMove::bounded). The values it gives exactly are searchDepth's.
    bool searchDepthNear(int depth, int margin);
    // How many threads the searches share the moves between (1). They
    // share the positions' table and the longest words' table; each beyond
    // the first has a table of the boards' lists of its own, as large as the
    // first's. searchDepth uses them from ThreadsFromDepth on: a shallower
    // depth takes less time than setting a thread up.
    void setThreads(int threads);
    static constexpr int ThreadsFromDepth = 3;
    // With `half`, the searches value moves by H_d, not V_d: in half
    // letters, the last move of a line cut short counting half. Before the
    // first search: the tables keep values of one kind.
    void setHalfLastPly(bool half);
    // After searchDepthNear gave up: the move that the depth it gave up on
    // found better than the last depth's best, which it searches first; of
    // the moves it finished, the best. Nothing when it did not finish that
    // first one, or none it finished beats it.
    std::optional<std::size_t> deeperBest() const { return deeperBest_; }
    // Whether the last search or line gave up on the stop flag or the deadline.
    bool isStopped() const;
    // The last depth that finished, 0 before any.
    int depth() const { return depth_; }
    // Whether the last finished depth looks to the end of every line: it
    // reaches as far as the board has empty cells, each move filling one.
    bool isExact() const;

    // The principal line after move `index` at the last finished depth: the
    // opponent's best answer, the best answer to that, and so on, up to
    // depth - 1 plies; among moves of equal value the first in FindWords'
    // and FindMoves' order. A side that cannot move passes once and the line
    // ends there. For a bounded move, the one answer that keeps it below its
    // bound, the first in that order. Empty when the stop flag was seen.
    // Without `firstInOrder`, the line is the one the search itself found
    // best, where its tables still hold it: as good as the first, and much
    // quicker to find deep in a search.
    std::vector<LineStep> line(std::size_t index, bool firstInOrder = true);

    // Makes every search from now on stop, as the flag does, once the clock reaches `deadline`.
    void setDeadline(std::chrono::steady_clock::time_point deadline);
    // The same, once the first thread has entered `count` positions in all
    // (nodes() adds the other threads' to them): a cut as the deadline makes
    // one, but the same in every run. 0: none.
    void setNodeLimit(std::uint64_t count);

    // Positions entered by all searches so far, for the benchmarks.
    std::uint64_t nodes() const;

    static constexpr std::size_t DefaultTableBytes = std::size_t{16} << 20;

private:
    struct Engine;
    Engine& helperEngine(); // the second thread's, made when first needed
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Engine> helper_;
    Board board_;
    const Trees& trees_;
    WordList exclusions_;
    std::size_t tableBytes_;
    int threads_ = 1;
    std::vector<RootMove> moves_;
    int depth_ = 0;
    std::optional<std::size_t> deeperBest_;
};

// Every move of the position with its value at `depth`, in the order of
// Lookahead::moves(); nothing when stopped.
std::optional<std::vector<RootMove>> LookaheadValues(const Board& board, const Trees& trees,
                                                     const WordList& exclusionList, int depth,
                                                     const std::atomic<bool>* stop = nullptr);

// The same values written straight from the definition, with no pruning and
// no table: slow, and the reference the fast search is checked against.
// With `halfLastPly`, H_d's.
std::vector<RootMove> PlainLookaheadValues(const Board& board, const Trees& trees, const WordList& exclusionList,
                                           int depth, bool halfLastPly = false);

// The value of a position at `depth` by the definition alone.
int PlainPositionValue(const Board& board, const Trees& trees, const WordList& exclusionList, int depth,
                       bool halfLastPly = false);

} // namespace zorvanta
