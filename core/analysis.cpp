// SPDX-License-Identifier: MIT
// analysis.cpp: iterative deepening over a result list with a time budget, as the window and --think run it.
#include "analysis.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

namespace zorvanta {

namespace {

// The rows' advice at the search's last depth, or nothing when its moves do
// not follow the result list or the stop flag was seen. `before`, when not
// empty, holds each move's value at the depth before, for HorizonValue.
// `scale` makes the values half letters: 2 for V_d, 1 for H_d.
std::optional<std::vector<WordAdvice>> deepAdvice(Lookahead& search, const WordList& resultList,
                                                  const std::vector<int>& before, int scale)
{
    std::vector<RootMove> moves = search.moves();
    for (std::size_t i = 0; i < moves.size(); ++i)
        moves[i].value = scale * (before.empty() ? moves[i].value : HorizonValue(moves[i].value, before[i]));
    std::vector<WordAdvice> rows;
    rows.reserve(resultList.size());
    std::size_t at = 0;
    for (const Word& word : resultList) {
        const std::size_t first = at;
        std::size_t best = at;
        // The word's best move; a bound only where no move is known exactly.
        const auto better = [&moves](const RootMove& a, const RootMove& b) {
            return a.value != b.value ? a.value > b.value : !a.bounded && b.bounded;
        };
        for (; at < moves.size() && moves[at].word == word; ++at)
            if (better(moves[at], moves[best]))
                best = at;
        if (at == first)
            return std::nullopt;
        std::vector<LineStep> line = search.line(best, false);
        if (search.isStopped())
            return std::nullopt;
        rows.push_back({moves[best].value, moves[best].bounded, best - first, moves[best].move, std::move(line)});
    }
    return rows;
}

// After a depth cut short, the row of the move it found better than the
// rows' best (Lookahead::deeperBest), marked as the advice's first: with
// that move's value and line at the rows' depth, whichever of its word's
// moves the row showed. False when there is no such move, or its line was
// given up on the stop flag. `scale` as deepAdvice's.
bool preferDeeper(Lookahead& search, const WordList& resultList, int depth, bool exact, int scale,
                  std::vector<WordAdvice>& rows)
{
    const std::optional<std::size_t> top = search.deeperBest();
    if (!top)
        return false;
    const std::vector<RootMove>& moves = search.moves();
    const RootMove& m = moves[*top];
    const auto row = std::find(resultList.begin(), resultList.end(), m.word);
    if (row == resultList.end() || rows.size() != resultList.size())
        return false;
    std::size_t first = *top;
    while (first > 0 && moves[first - 1].word == m.word)
        --first;
    WordAdvice& advice = rows[static_cast<std::size_t>(row - resultList.begin())];
    if (advice.moveIndex != *top - first) {
        // The deadline has passed; one line more is a few positions, but
        // the stop flag still ends it.
        search.setDeadline(std::chrono::steady_clock::time_point::max());
        std::vector<LineStep> line = search.line(*top, false);
        if (search.isStopped())
            return false;
        advice = {scale * m.value, m.bounded, *top - first, m.move, std::move(line)};
    }
    advice.deeper = depth;
    advice.deeperExact = exact;
    return true;
}

// A verdict as a row of advice: the reply, when there is one, is the line's one step.
WordAdvice adviceOf(const Board& board, const ReplyVerdict& verdict)
{
    WordAdvice advice{2 * verdict.balance, false, verdict.moveIndex, verdict.move, {}};
    if (verdict.reply) {
        Board after = board;
        after.cells[static_cast<std::size_t>(BoardSize * (verdict.move.row - 1) + (verdict.move.column - 1))] =
            verdict.move.letter;
        const std::vector<Move> replies = FindMoves(after, *verdict.reply);
        if (!replies.empty())
            advice.line.push_back({replies.front().row, replies.front().column, replies.front().letter, *verdict.reply});
    }
    return advice;
}

} // namespace

AnalysisSummary AnalyseReplies(const Board& board, const Trees& trees, const WordList& exclusionList,
                               const WordList& resultList, const std::atomic<bool>* stop,
                               const AnalysisLimits& limits, const AnalysisEvents& events)
{
    const auto started = std::chrono::steady_clock::now();
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    AnalysisSummary summary;
    const int count = static_cast<int>(resultList.size());
    const int empty = BoardSize * BoardSize - CountFilledCells(board);
    const bool deeper = empty > 2 && limits.depthLimit != 2 && count > 0;

    // Two plies ahead, word by word, each verdict told as it comes. When the
    // search goes deeper, this runs on a thread of its own, and the deeper
    // search starts at once on the other core rather than after it.
    std::vector<ReplyVerdict> verdicts;
    verdicts.reserve(resultList.size());
    std::int64_t moves = 0;
    std::atomic<bool> answered{false}; // every word, or given up
    bool complete = false;              // every word
    std::exception_ptr failure;
    const auto answerWords = [&] {
        try {
            int row = 0;
            for (; row < count && !stopped(); ++row) {
                if (events.wordStarts)
                    events.wordStarts(row);
                const std::optional<ReplyVerdict> verdict =
                    FindBestMove(board, trees, exclusionList, resultList[static_cast<std::size_t>(row)]);
                // A word with no move has no verdict; a board the result list was
                // found on always holds its moves, so this is no error.
                if (verdict) {
                    moves += static_cast<std::int64_t>(verdict->moves);
                    if (events.verdictFound)
                        events.verdictFound(row, *verdict);
                    verdicts.push_back(*verdict);
                }
            }
            complete = row == count;
        } catch (...) {
            failure = std::current_exception();
        }
        answered = true;
    };
    struct Joined {
        std::thread thread;
        ~Joined()
        {
            if (thread.joinable())
                thread.join();
        }
    } replies;
    if (deeper && limits.threads > 1)
        replies.thread = std::thread(answerWords);
    else
        answerWords();
    // The verdicts in the summary, once they are all in: false when given up.
    bool taken = false;
    const auto takeVerdicts = [&] {
        if (!taken) {
            if (replies.thread.joinable())
                replies.thread.join();
            if (failure)
                std::rethrow_exception(failure);
            taken = true;
            summary.moves = moves;
            if (complete && verdicts.size() == resultList.size())
                for (const ReplyVerdict& verdict : verdicts)
                    summary.rows.push_back(adviceOf(board, verdict));
        }
        return complete;
    };

    // Deeper, every row at once: the search shares its work between the
    // words, so it cannot go word by word.
    summary.exact = empty <= 2;
    if (deeper) {
        Lookahead search(board, trees, exclusionList, stop);
        const bool half = limits.halfLastPly && !limits.horizon;
        search.setHalfLastPly(half);
        if (limits.budgetMs > 0)
            search.setDeadline(started + std::chrono::milliseconds(limits.budgetMs));
        // The shallow depths cost little and order the deeper ones' moves.
        for (int d = 1; d < 3 && search.searchDepth(d); ++d) {
        }
        const auto msSince = [](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        };
        double lastMs = 0, beforeMs = 0;
        for (int d = 3; search.depth() >= 2 && (limits.depthLimit == 0 || d <= limits.depthLimit);) {
            const auto depthStarted = std::chrono::steady_clock::now();
            // Both threads search once the words are answered.
            search.setThreads(answered ? limits.threads : 1);
            std::vector<int> before;
            if (limits.horizon)
                for (const RootMove& m : search.moves())
                    before.push_back(m.value);
            // The mean of two depths needs both exactly; the colours need only the near ones.
            if (!(limits.horizon || limits.exactRows ? search.searchDepth(d) : search.searchDepthNear(d, FarBehind))) {
                // What the depth cut short found so far is worth a move:
                // the rows' best beaten at a greater depth. It won matches.
                if (limits.keepDeeper && summary.depth >= 3 && !stopped()
                    && preferDeeper(search, resultList, d, d >= empty, half ? 1 : 2, summary.rows) && events.depthFound)
                    events.depthFound(summary.depth, summary.exact, summary.rows);
                break;
            }
            beforeMs = lastMs;
            lastMs = msSince(depthStarted);
            if (search.isExact())
                before.clear(); // to the end, the values are the game's own
            std::optional<std::vector<WordAdvice>> rows = deepAdvice(search, resultList, before, half ? 1 : 2);
            if (!rows)
                break;
            // Two plies ahead goes out first, all of it.
            if (!takeVerdicts())
                return summary;
            summary.depth = d;
            summary.exact = search.isExact();
            if (events.wordStarts)
                events.wordStarts(-d);
            if (events.depthFound)
                events.depthFound(d, summary.exact, *rows);
            summary.rows = std::move(*rows);
            if (summary.exact)
                break;
            d = DepthAfter(d, empty, limits, msSince(started), lastMs, beforeMs);
        }
    }
    if (!takeVerdicts() || stopped())
        return summary;
    summary.finished = true;
    summary.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

int DepthAfter(int done, int empty, const AnalysisLimits& limits, double elapsedMs, double lastMs, double beforeMs)
{
    if (limits.depthLimit != 0)
        return done + 1;
    // Near the end, the depths in between cost more than they tell.
    if (empty <= StraightToTheEnd)
        return empty;
    if (done + 2 == empty && beforeMs > 0) {
        // Each depth has taken five to ten times the one before; the end
        // then takes that growth twice over, at the least four times.
        const double growth = std::max(lastMs / beforeMs, 4.0);
        if (limits.budgetMs == 0 || elapsedMs + lastMs * growth * growth <= limits.budgetMs)
            return empty;
    }
    return done + 1;
}

int AnalysisThreads()
{
    return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

std::vector<std::size_t> AdviceOrder(const std::vector<WordAdvice>& rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        return AdviceAhead(rows[a].halves, rows[a].deeper, rows[b].halves, rows[b].deeper);
    });
    return order;
}

} // namespace zorvanta
