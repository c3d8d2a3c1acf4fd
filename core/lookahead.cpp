// SPDX-License-Identifier: MIT
// lookahead.cpp: iterative deepening at the root: every move valued, and the principal lines.
#include "lookahead.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <thread>

#include "findwords.h"
#include "searchengine.h"

namespace zorvanta {

namespace {

// A move as the engine plays it.
struct Played {
    int cell;
    unsigned letter;
    WordKey key;
};

Played enginesMove(const Word& word, const Move& move)
{
    return {BoardSize * (move.row - 1) + (move.column - 1), static_cast<unsigned>(move.letter - LetterA),
            packedWord(word)};
}

} // namespace

Lookahead::Lookahead(const Board& board, const Trees& trees, const WordList& exclusionList,
                     const std::atomic<bool>* stop, std::size_t tableBytes)
    : engine_(std::make_unique<Engine>(board, trees, exclusionList, stop, tableBytes)), board_(board),
      trees_(trees), exclusions_(exclusionList), tableBytes_(tableBytes)
{
    const WordList words = FindWords(board, trees, exclusionList);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (Move& move : FindMoves(board, words[i]))
            moves_.push_back({words[i], std::move(move), i, 0});
}

Lookahead::~Lookahead() = default;

bool Lookahead::searchDepth(int depth)
{
    assert(depth >= 1);
    deeperBest_.reset();
    std::vector<int> values(moves_.size());
    std::atomic<std::size_t> next{0};
    // Values the moves from `next` on, one at a time, until none is left or
    // the search is stopped. Each value is exact whatever the table holds,
    // so the threads' values are the same as one thread's.
    const auto work = [&](Engine& e) {
        e.startAtRoot(false);
        for (std::size_t i = next++; i < moves_.size() && !e.stopped; i = next++) {
            const RootMove& m = moves_[i];
            const Played p = enginesMove(m.word, m.move);
            e.play(p.cell, p.letter, p.key);
            const int reply = e.search(depth - 1, 1, -Infinity, Infinity);
            e.undo(p.cell, p.letter, p.key);
            values[i] = e.weightAt(depth) * static_cast<int>(m.word.size()) - reply;
        }
    };
    Engine& e = *engine_;
    if (threads_ > 1 && depth >= ThreadsFromDepth && moves_.size() > 1) {
        Engine& helper = helperEngine();
        std::thread other([&] { work(helper); });
        work(e);
        other.join();
        e.stopped = e.stopped || helper.stopped;
    } else {
        work(e);
    }
    if (e.stopped)
        return false;
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        moves_[i].value = values[i];
        moves_[i].bounded = false;
    }
    depth_ = depth;
    return true;
}

bool Lookahead::searchDepthNear(int depth, int margin)
{
    assert(depth >= 1 && margin >= 1);
    margin *= engine_->weight;
    // The last depth's best first: the first move searched sets the window
    // for the rest, and the nearer it is to the best, the narrower it is.
    std::vector<std::size_t> order(moves_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (depth_ > 0)
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return moves_[a].value > moves_[b].value; });
    std::vector<int> values(moves_.size());
    std::vector<char> finished(moves_.size(), 0); // each written by the thread that searched the move
    deeperBest_.reset();
    std::atomic<int> best{-Infinity};
    std::atomic<std::size_t> next{0};

    // Values the moves of `order` from `next` on, one at a time, until none
    // is left or the search is stopped.
    const auto work = [&](Engine& e) {
        e.startAtRoot(true);
        for (std::size_t k = next++; k < order.size() && !e.stopped; k = next++) {
            const std::size_t i = order[k];
            const RootMove& m = moves_[i];
            const Played p = enginesMove(m.word, m.move);
            const int length = e.weightAt(depth) * static_cast<int>(m.word.size());
            const int bestSoFar = best.load();
            e.play(p.cell, p.letter, p.key);
            int value = 0;
            if (bestSoFar == -Infinity) {
                value = length - e.search(depth - 1, 1, -Infinity, Infinity);
            } else {
                // Within (best - margin, best + 1) a value is exact; below, a bound.
                const int low = bestSoFar - margin, high = bestSoFar + 1;
                value = length - e.search(depth - 1, 1, length - high, length - low);
                if (!e.stopped && value >= high) // better than the best: how much better
                    value = length - e.search(depth - 1, 1, -Infinity, length - bestSoFar);
            }
            e.undo(p.cell, p.letter, p.key);
            if (e.stopped)
                return; // a value cut short would set the others' window wrong
            values[i] = value;
            finished[i] = 1;
            for (int b = best.load(); value > b && !best.compare_exchange_weak(b, value);) {
            }
            if (k == 0)
                return; // the first alone: it sets the window for the others
        }
    };
    Engine& e = *engine_;
    work(e);
    if (threads_ > 1 && !e.stopped && order.size() > 1) {
        Engine& helper = helperEngine();
        std::thread other([&] { work(helper); });
        work(e);
        other.join();
        e.stopped = e.stopped || helper.stopped;
    } else if (!e.stopped) {
        work(e);
    }
    if (e.stopped) {
        // Every value above the first's is exact: above the best so far, a
        // move is searched again for how much better it is.
        if (!order.empty() && finished[order[0]]) {
            std::size_t top = order[0];
            for (std::size_t i = 0; i < moves_.size(); ++i)
                if (finished[i] && values[i] > values[top])
                    top = i;
            if (top != order[0])
                deeperBest_ = top;
        }
        return false;
    }
    // Far behind, every move is told alike: how far it is behind, and whether
    // it was valued before a better move raised the window, depend on the
    // order the threads took the moves in.
    const int far = best.load() - margin;
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        moves_[i].bounded = values[i] <= far;
        moves_[i].value = moves_[i].bounded ? far : values[i];
    }
    depth_ = depth;
    return true;
}

void Lookahead::setHalfLastPly(bool half)
{
    engine_->weight = half ? 2 : 1;
}

void Lookahead::setThreads(int threads)
{
    threads_ = std::max(1, threads);
}

Lookahead::Engine& Lookahead::helperEngine()
{
    if (!helper_)
        helper_ = std::make_unique<Engine>(board_, trees_, exclusions_, engine_->stop, tableBytes_, engine_.get());
    helper_->deadline = engine_->deadline;
    helper_->weight = engine_->weight;
    return *helper_;
}

bool Lookahead::isExact() const
{
    return depth_ > 0 && depth_ >= Cells - engine_->filled;
}

bool Lookahead::isStopped() const
{
    return engine_->stopped;
}

void Lookahead::setDeadline(std::chrono::steady_clock::time_point deadline)
{
    engine_->deadline = deadline;
}

void Lookahead::setNodeLimit(std::uint64_t count)
{
    engine_->nodeLimit = count;
}

std::uint64_t Lookahead::nodes() const
{
    return engine_->nodeCount + (helper_ ? helper_->nodeCount : 0);
}

std::vector<LineStep> Lookahead::line(std::size_t index, bool firstInOrder)
{
    assert(index < moves_.size());
    Engine& e = *engine_;
    e.stopped = false;
    std::vector<LineStep> steps;
    if (depth_ < 2)
        return steps;

    std::vector<Played> undoList;
    Board board;
    std::copy(e.cells.begin(), e.cells.end(), board.cells.begin());
    WordList exclusions;
    for (const WordKey key : e.excludedAtStart) {
        Word w;
        unpackKey(key, w);
        exclusions.push_back(w);
    }
    const auto apply = [&](const Word& word, const Move& move) {
        const Played p = enginesMove(word, move);
        e.play(p.cell, p.letter, p.key);
        undoList.push_back(p);
        board.cells[static_cast<std::size_t>(p.cell)] = move.letter;
        exclusions.push_back(word);
    };

    const RootMove& root = moves_[index];
    const int rootWeight = e.weightAt(depth_);
    apply(root.word, root.move);
    int value = rootWeight * static_cast<int>(root.word.size()) - root.value; // of the position now, at `depth`
    for (int depth = depth_ - 1; depth >= 1 && e.filled < Cells && !e.stopped; --depth) {
        bool moved = false;
        bool ends = false; // after this step, the line is not known
        // Whether `move` of `word` is the line's next step; if so, it is taken.
        const auto tryMove = [&](const Word& word, const Move& move) {
            const int length = static_cast<int>(word.size());
            const Played p = enginesMove(word, move);
            const int target = e.weightAt(depth) * length - value; // what the reply must be worth
            e.play(p.cell, p.letter, p.key);
            // After a bounded move, any answer worth its bound will do; and
            // past it, the line is not known.
            const bool refutes = root.bounded && steps.empty();
            const int reply = refutes ? e.search(depth - 1, 1, target, target + 1)
                                      : e.search(depth - 1, 1, target - 1, target + 1);
            e.undo(p.cell, p.letter, p.key);
            if (e.stopped || (refutes ? reply > target : reply != target))
                return false;
            steps.push_back({move.row, move.column, move.letter, word});
            if (refutes) {
                ends = true;
            } else {
                apply(word, move);
                value = target;
            }
            moved = true;
            return true;
        };
        std::optional<Entry> hint;
        if (!firstInOrder) {
            // The move the search found best here first. The stages' list
            // is slow to make, and a line's every step would make one: where
            // one word alone makes that move, the engine's lists find it, and
            // it is the one the list would give.
            hint = e.entryFor(e.tableKey(depth), depth);
            const SearchMove* only = nullptr;
            int matching = 0;
            if (hint) {
                e.generate(Engine::LinePly);
                for (const SearchMove& m : e.levels[Engine::LinePly].moves)
                    if (m.cell == hint->bestCell && m.letter == hint->bestLetter && m.length == hint->bestLength) {
                        only = &m;
                        ++matching;
                    }
            }
            if (matching == 1) {
                Word word;
                unpackKey(only->key, word);
                tryMove(word, {only->cell / BoardSize + 1, only->cell % BoardSize + 1,
                               static_cast<unsigned char>(LetterA + only->letter), {}});
                if (e.stopped)
                    break;
                if (moved) {
                    if (ends)
                        break;
                    continue;
                }
            }
            if (matching < 2)
                hint.reset(); // no word makes it, or the one that does was tried
        }
        const WordList words = FindWords(board, e.trees, exclusions);
        if (words.empty()) {
            steps.push_back({});
            break;
        }
        for (std::size_t w = 0; hint && w < words.size() && !moved && !e.stopped; ++w) {
            if (words[w].size() != hint->bestLength)
                continue;
            for (const Move& move : FindMoves(board, words[w]))
                if (BoardSize * (move.row - 1) + (move.column - 1) == hint->bestCell
                    && move.letter - LetterA == hint->bestLetter && (tryMove(words[w], move) || e.stopped))
                    break;
        }
        for (std::size_t w = 0; w < words.size() && !moved && !e.stopped; ++w)
            for (const Move& move : FindMoves(board, words[w]))
                if (tryMove(words[w], move) || e.stopped)
                    break;
        if (ends)
            depth = 0;
        if (!moved)
            break;
    }
    for (auto p = undoList.rbegin(); p != undoList.rend(); ++p)
        e.undo(p->cell, p->letter, p->key);
    if (e.stopped)
        steps.clear();
    return steps;
}

std::optional<std::vector<RootMove>> LookaheadValues(const Board& board, const Trees& trees,
                                                     const WordList& exclusionList, int depth,
                                                     const std::atomic<bool>* stop)
{
    Lookahead search(board, trees, exclusionList, stop);
    for (int d = 1; d <= depth; ++d)
        if (!search.searchDepth(d))
            return std::nullopt;
    return search.moves();
}

} // namespace zorvanta
