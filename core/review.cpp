// SPDX-License-Identifier: MIT
// review.cpp: a game's moves set against the advice, positions looked at in parallel.
#include "review.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace zorvanta {

namespace {

// Where a move or pass of the record was made from.
struct Position {
    std::size_t step = 0;
    Board board;
    WordList exclusions;
    Player player = Player::You;
    LineStep played;
};

std::vector<Position> positionsOf(const Game& game)
{
    // The record is walked again from its start, so the positions come from
    // the same rules that made it.
    Game walk = game;
    while (walk.Undo()) {
    }
    std::vector<Position> positions;
    for (std::size_t i = 0; i < game.position(); ++i) {
        const Step& step = game.steps()[i];
        if (step.kind == Step::Kind::Move || step.kind == Step::Kind::Pass) {
            Position p{i, walk.board(), walk.exclusions(), walk.turn(), {}};
            if (step.kind == Step::Kind::Move)
                p.played = {step.move.row, step.move.column, step.move.letter, step.word};
            positions.push_back(std::move(p));
        }
        walk.Redo();
    }
    return positions;
}

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

int bestValue(const std::vector<RootMove>& moves)
{
    // A side with no move passes, and the other side, facing the same board, does too.
    int best = 0;
    for (std::size_t i = 0; i < moves.size(); ++i)
        best = i == 0 ? moves[i].value : std::max(best, moves[i].value);
    return best;
}

// The value of a move the search did not list (a word the list lacks, say):
// its length less what the position after it is worth to the other side.
std::optional<int> unlistedValue(const Position& p, const Trees& trees, int depth, const ReviewSettings& settings,
                                 const std::atomic<bool>* stop)
{
    const int length = static_cast<int>(p.played.word.size());
    if (depth <= 1)
        return length;
    Board after = p.board;
    after.cells[static_cast<std::size_t>(BoardSize * (p.played.row - 1) + p.played.column - 1)] = p.played.letter;
    WordList exclusions = p.exclusions;
    exclusions.push_back(p.played.word);
    Lookahead search(after, trees, exclusions, stop, settings.tableBytes);
    for (int d = 1; d < depth; ++d)
        if (!search.searchDepth(d))
            return std::nullopt;
    return length - bestValue(search.moves());
}

std::optional<MoveReview> reviewPosition(const Position& p, const Trees& trees, const ReviewSettings& settings,
                                         const std::atomic<bool>* stop)
{
    Lookahead search(p.board, trees, p.exclusions, stop, settings.tableBytes);
    // Depth 1 always: it is the longest word, found at once, and a review
    // with no depth at all would say nothing.
    if (!search.searchDepth(1))
        return std::nullopt;
    std::vector<int> best = {0, bestValue(search.moves())}; // by depth
    if (settings.depth == 0)
        search.setDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.thinkMs));
    for (int d = 2; !search.isExact() && (settings.depth == 0 || d <= settings.depth); ++d) {
        if (!search.searchDepth(d))
            break;
        best.push_back(bestValue(search.moves()));
    }
    if (stopped(stop))
        return std::nullopt;

    const int depth = search.depth();
    const std::vector<RootMove>& moves = search.moves();
    MoveReview review;
    review.step = p.step;
    review.player = p.player;
    review.played = p.played;
    review.depth = depth;
    review.exact = search.isExact();
    review.bestValue = best[static_cast<std::size_t>(depth)];
    const auto first = std::find_if(moves.begin(), moves.end(),
                                    [&](const RootMove& m) { return m.value == review.bestValue; });
    if (first != moves.end())
        review.best = {first->move.row, first->move.column, first->move.letter, first->word};

    if (p.played.isPass()) {
        // The other side moves next on the same board: what that is worth to him, one ply shorter.
        review.playedValue = -best[static_cast<std::size_t>(depth - 1)];
    } else {
        const auto listed = std::find_if(moves.begin(), moves.end(), [&](const RootMove& m) {
            return m.move.row == p.played.row && m.move.column == p.played.column
                   && m.move.letter == p.played.letter && m.word == p.played.word;
        });
        if (listed != moves.end()) {
            review.playedValue = listed->value;
        } else {
            const std::optional<int> value = unlistedValue(p, trees, depth, settings, stop);
            if (!value)
                return std::nullopt;
            review.playedValue = *value;
        }
    }
    review.lettersLost = std::max(0, review.bestValue - review.playedValue);
    review.mark = MarkFor(review.lettersLost);
    return review;
}

} // namespace

Mark MarkFor(int lettersLost)
{
    if (lettersLost >= 6)
        return Mark::Blunder;
    if (lettersLost >= 3)
        return Mark::Mistake;
    if (lettersLost >= 1)
        return Mark::Inaccuracy;
    return Mark::None;
}

std::optional<GameReview> ReviewGame(const Game& game, const Trees& trees, const ReviewSettings& settings,
                                     const std::atomic<bool>* stop,
                                     const std::function<void(int done, int total)>& progress)
{
    const std::vector<Position> positions = positionsOf(game);
    std::vector<std::optional<MoveReview>> reviews(positions.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex reporting;
    int done = 0;

    std::exception_ptr error; // the first a search threw (memory running out), thrown again here
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < positions.size() && !failed && !stopped(stop); i = next++) {
                reviews[i] = reviewPosition(positions[i], trees, settings, stop);
                if (!reviews[i]) {
                    failed = true;
                    return;
                }
                const std::lock_guard lock(reporting);
                ++done;
                if (progress)
                    progress(done, static_cast<int>(positions.size()));
            }
        } catch (...) {
            const std::lock_guard lock(reporting);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    const int helpers = std::clamp(settings.threads, 1, static_cast<int>(std::max<std::size_t>(positions.size(), 1))) - 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);
    if (failed || stopped(stop))
        return std::nullopt;

    GameReview result;
    for (std::optional<MoveReview>& review : reviews) {
        SideReview& side = result.sides[static_cast<std::size_t>(review->player)];
        ++side.moves;
        side.lettersLost += review->lettersLost;
        ++side.marks[static_cast<std::size_t>(review->mark)];
        if (review->lettersLost <= 1)
            ++side.accurate;
        result.moves.push_back(std::move(*review));
    }
    return result;
}

} // namespace zorvanta
