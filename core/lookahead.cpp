// SPDX-License-Identifier: MIT
// lookahead.cpp: iterative deepening at the root: every move valued, and the principal lines.
#include "lookahead.h"

#include <cassert>

#include "findwords.h"
#include "searchengine.h"

namespace zorvanta {

Lookahead::Lookahead(const Board& board, const Trees& trees, const WordList& exclusionList,
                     const std::atomic<bool>* stop, std::size_t tableBytes)
    : engine_(std::make_unique<Engine>(board, trees, exclusionList, stop, tableBytes))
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
    Engine& e = *engine_;
    e.stopped = false;
    if (!e.levels[0].valid || e.levels[0].hash != e.hash)
        e.generate(0); // what the first replies' lists are made from
    std::vector<int> values(moves_.size());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const RootMove& m = moves_[i];
        const int cell = BoardSize * (m.move.row - 1) + (m.move.column - 1);
        const unsigned letter = m.move.letter - LetterA;
        const WordKey key = packedWord(m.word);
        e.play(cell, letter, key);
        const int reply = e.search(depth - 1, 1, -Infinity, Infinity);
        e.undo(cell, letter, key);
        if (e.stopped)
            return false;
        values[i] = static_cast<int>(m.word.size()) - reply;
    }
    for (std::size_t i = 0; i < moves_.size(); ++i)
        moves_[i].value = values[i];
    depth_ = depth;
    return true;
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

std::uint64_t Lookahead::nodes() const
{
    return engine_->nodeCount;
}

std::vector<LineStep> Lookahead::line(std::size_t index)
{
    assert(index < moves_.size());
    Engine& e = *engine_;
    e.stopped = false;
    std::vector<LineStep> steps;
    if (depth_ < 2)
        return steps;

    struct Played {
        int cell;
        unsigned letter;
        WordKey key;
    };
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
        const int cell = BoardSize * (move.row - 1) + (move.column - 1);
        const Played p{cell, static_cast<unsigned>(move.letter - LetterA), packedWord(word)};
        e.play(p.cell, p.letter, p.key);
        undoList.push_back(p);
        board.cells[static_cast<std::size_t>(cell)] = move.letter;
        exclusions.push_back(word);
    };

    const RootMove& root = moves_[index];
    apply(root.word, root.move);
    int value = static_cast<int>(root.word.size()) - root.value; // of the position now, at `depth`
    for (int depth = depth_ - 1; depth >= 1 && e.filled < Cells && !e.stopped; --depth) {
        const WordList words = FindWords(board, e.trees, exclusions);
        if (words.empty()) {
            steps.push_back({});
            break;
        }
        bool moved = false;
        for (std::size_t w = 0; w < words.size() && !moved && !e.stopped; ++w) {
            const int length = static_cast<int>(words[w].size());
            for (const Move& move : FindMoves(board, words[w])) {
                const int cell = BoardSize * (move.row - 1) + (move.column - 1);
                const auto letter = static_cast<unsigned>(move.letter - LetterA);
                const WordKey key = packedWord(words[w]);
                const int target = length - value; // what the reply must be worth
                e.play(cell, letter, key);
                const int reply = e.search(depth - 1, 1, target - 1, target + 1);
                e.undo(cell, letter, key);
                if (e.stopped)
                    break;
                if (reply == target) {
                    steps.push_back({move.row, move.column, move.letter, words[w]});
                    apply(words[w], move);
                    value = target;
                    moved = true;
                    break;
                }
            }
        }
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
