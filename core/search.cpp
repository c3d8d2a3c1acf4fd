// SPDX-License-Identifier: MIT
// search.cpp: alpha-beta negamax with a transposition table, move ordering and killer moves, below the root.
#include "searchengine.h"


namespace zorvanta {

int Lookahead::Engine::search(int depth, int ply, int alpha, int beta)
{
    if (depth < 2 || filled == Cells)
        return searchPosition(depth, ply, alpha, beta);
    // The line's words that the board has closed off since are forgotten
    // for as long as the search stands on this position or below it.
    std::array<std::uint8_t, Cells + 2> closed;
    std::size_t closedCount = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        Played& p = played[i];
        if (closedOff(p, p.witness)) {
            p.gone = true;
            forgotten ^= wordHash(p.key);
            closed[closedCount++] = static_cast<std::uint8_t>(i);
        }
    }
    const int value = searchPosition(depth, ply, alpha, beta);
    for (std::size_t i = 0; i < closedCount; ++i) {
        Played& p = played[closed[i]];
        p.gone = false;
        forgotten ^= wordHash(p.key);
    }
    return value;
}

std::uint64_t Lookahead::Engine::tableKey(int depth) const
{
    std::uint64_t closed = forgotten;
    for (const Played& p : played) {
        std::uint32_t witness = p.witness;
        if (closedOff(p, witness))
            closed ^= wordHash(p.key);
    }
    return hash ^ closed ^ depthKey(std::min(depth, Cells - filled));
}

int Lookahead::Engine::searchPosition(int depth, int ply, int alpha, int beta)
{
    ++nodeCount;
    // The clock every sixteenth entry: the leaves counted among the
    // nodes between two entries must not make it skip its turn.
    if ((stop && stop->load(std::memory_order_relaxed)) || (nodeLimit != 0 && nodeCount > nodeLimit)
        || (deadline && (++searchEntries & 15) == 0 && std::chrono::steady_clock::now() >= *deadline))
        stopped = true;
    if (stopped)
        return 0;
    if (depth == 0 || filled == Cells)
        return 0;
    // Each move fills a cell, and a side that cannot move ends the game:
    // looking further than the empty cells changes nothing.
    depth = std::min(depth, Cells - filled);
    if (depth == 1)
        return lastPly();

    const std::uint64_t key = hash ^ forgotten ^ depthKey(depth);
    std::uint8_t hintCell = 0xFF, hintLetter = 0, hintLength = 0;
    if (const std::optional<Entry> probe = table->find(key, depth)) {
        const int v = probe->value;
        if (probe->bound == Bound::Exact || (probe->bound == Bound::Lower && v >= beta)
            || (probe->bound == Bound::Upper && v <= alpha))
            return v;
        hintCell = probe->bestCell;
        hintLetter = probe->bestLetter;
        hintLength = probe->bestLength;
    }

    if (depth == 2) {
        // A move that settled one of the last such positions may settle
        // this one without its lists: a position up the line shows it can
        // be played, and the longest answer to it is known by its board. The
        // first that can be played and falls short ends the tries: the
        // position is seldom one a single move settles.
        const std::array<SearchMove, Killers>& plyKillers = killers[static_cast<std::size_t>(ply)];
        std::uint32_t written = 0;
        Level* ancestor = ancestorLevel(ply, written);
        for (std::size_t i = 0; i < Killers && ancestor != nullptr; ++i) {
            const SearchMove& k = plyKillers[i];
            const int v =
                k.length != 0 ? tryKiller(*ancestor, written, k, ancestor->killerWays[i], beta) : -Infinity;
            if (stopped)
                return 0;
            if (v >= beta) {
                store(key, v, depth, Bound::Lower, k);
                return v;
            }
            if (v != -Infinity)
                break;
        }
    } else if (beta == alpha + 1) {
        // Further from the end the same, with a search for each try: the
        // first that can be played and falls short ends them, its value
        // kept in the table for when the lists come to it.
        std::array<SearchMove, Killers>& plyKillers = deepKillers[static_cast<std::size_t>(ply)];
        std::uint32_t written = 0;
        Level* ancestor = ancestorLevel(ply, written);
        for (std::size_t i = 0; i < Killers && ancestor != nullptr; ++i) {
            const SearchMove k = plyKillers[i];
            if (k.length == 0 || !killerPlayable(*ancestor, written, k, ancestor->killerWays[i]))
                continue;
            const int gain = weight * k.length;
            play(k.cell, k.letter, k.key);
            const int reply = search(depth - 1, ply + 1, gain - beta, gain - alpha);
            undo(k.cell, k.letter, k.key);
            if (stopped)
                return 0;
            if (gain - reply >= beta) {
                store(key, gain - reply, depth, Bound::Lower, k);
                return gain - reply;
            }
            break;
        }
    }

    generate(ply);
    auto& moves = levels[static_cast<std::size_t>(ply)].moves;
    if (moves.empty())
        return 0; // a pass, and the other side passes too
    for (SearchMove& m : moves)
        if (m.cell == hintCell && m.letter == hintLetter && m.length == hintLength)
            m.order += Hinted;
    const auto ahead = [](const SearchMove& a, const SearchMove& b) {
        return a.order != b.order ? a.order > b.order : a.length > b.length;
    };

    int best = -Infinity;
    std::size_t bestIndex = 0;
    const std::size_t count = moves.size();
    for (std::size_t i = 0; i < count; ++i) {
        // One of the first few moves nearly always settles the position,
        // so they are picked one by one and the rest sorted only when needed.
        constexpr std::size_t Picked = 4;
        if (i < Picked)
            std::iter_swap(moves.begin() + static_cast<std::ptrdiff_t>(i),
                           std::min_element(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(), ahead));
        else if (i == Picked)
            std::sort(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(), ahead);
        const SearchMove m = moves[i];
        const int floor = m.standing;
        const int gain = weight * m.length;
        if (depth == 2 && gain - floor <= std::max(best, alpha)) {
            // The rest are ordered by that bound, so none can do better
            // than it; the hinted moves that come first are not. Where it
            // is below the window, it is what the position is worth at most.
            best = std::max(best, gain - floor);
            // Unhinted, the order is that bound, at most ten; hinted,
            // it is ninety at least.
            if (m.order > weight * MaxWordLength)
                continue;
            break;
        }
        play(m.cell, m.letter, m.key);
        int reply;
        if (depth == 2) {
            ++nodeCount;
            reply = filled == Cells ? 0 : lastPly();
        } else {
            // The move is worth its length less the reply, so the window moves
            // by that length. After the first move, a null window asks only
            // whether this one does better; the rare one that does is searched again.
            const int toBeat = std::max(alpha, best);
            if (best == -Infinity) {
                reply = search(depth - 1, ply + 1, gain - beta, gain - toBeat);
            } else {
                reply = search(depth - 1, ply + 1, gain - toBeat - 1, gain - toBeat);
                if (!stopped && gain - reply > toBeat && gain - reply < beta)
                    reply = search(depth - 1, ply + 1, gain - beta, gain - toBeat);
            }
        }
        undo(m.cell, m.letter, m.key);
        if (stopped)
            return 0;
        const int v = gain - reply;
        if (v > best) {
            best = v;
            bestIndex = i;
            if (best >= beta) {
                rememberKiller((depth == 2 ? killers : deepKillers)[static_cast<std::size_t>(ply)], m);
                break;
            }
        }
    }
    store(key, best, depth, best <= alpha ? Bound::Upper : best >= beta ? Bound::Lower : Bound::Exact,
          moves[bestIndex]);
    return best;
}

// Puts `m` first among the killers `k`, the others after it as they were, the
// last dropped when `m` was not among them.
void Lookahead::Engine::rememberKiller(std::array<SearchMove, Killers>& k, const SearchMove& m)
{
    std::size_t at = 0;
    while (at + 1 < Killers && (k[at].cell != m.cell || k[at].letter != m.letter || k[at].key != m.key))
        ++at;
    for (; at > 0; --at)
        k[at] = k[at - 1];
    k[0] = m;
}

bool Lookahead::Engine::killerPlayable(const Level& ancestor, std::uint32_t written, const SearchMove& k,
                                       Level::KillerWays& known)
{
    if (cells[k.cell] != Star || isExcluded(k.key))
        return false;
    // Up the line, the word had a chain writing this letter here, and a
    // kept chain whose empty cell is none of those written since: as a
    // chain has one empty cell, neither went through those cells, so both
    // still stand.
    if (known.key != k.key || known.cell != k.cell || known.letter != k.letter) {
        const auto [from, to] = std::equal_range(ancestor.found.begin(), ancestor.found.end(),
                                                 Found{k.key, 0, 0, false},
                                                 [](const Found& a, const Found& b) { return a.key < b.key; });
        known = {k.key, k.cell, k.letter, false, 0};
        for (auto f = from; f != to; ++f) {
            known.chain = known.chain || (f->cell == k.cell && f->letter == k.letter);
            if (f->kept)
                known.keptCells |= std::uint32_t{1} << f->cell;
        }
    }
    return known.chain && (known.keptCells & ~written) != 0;
}

int Lookahead::Engine::tryKiller(const Level& ancestor, std::uint32_t written, const SearchMove& k,
                                 Level::KillerWays& known, int beta)
{
    if (!killerPlayable(ancestor, written, k, known))
        return -Infinity;
    // The killer settles the position when the reply is worth no more than
    // that; how much less does not matter, so a bound will do.
    const int gain = weight * k.length;
    play(k.cell, k.letter, k.key);
    ++nodeCount;
    const int reply = filled == Cells ? 0 : lastPly(killerBounds && gain >= beta ? gain - beta : -1);
    undo(k.cell, k.letter, k.key);
    return gain - reply;
}

} // namespace zorvanta
