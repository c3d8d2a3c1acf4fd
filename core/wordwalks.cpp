// SPDX-License-Identifier: MIT
// wordwalks.cpp: the look-ahead's move generation: every way to make a word on the board, the walks from the cells a line wrote, and each position's lists made from its parent's.
#include "searchengine.h"

#include <bit>
#include <cassert>

namespace zorvanta {

// Inlined into the step that calls it: the walk's calls are half as many.
[[gnu::always_inline]] inline
void Lookahead::Engine::enterAll(int cell, NodeRef parentRef, int depth, WordKey key, int star,
                                 unsigned starLetter, bool kept, unsigned char last)
{
    const TreeNode& parent = nodes[parentRef];
    const unsigned char b = cells[cell];
    if (b == Star) {
        if (star >= 0)
            return;
        const std::uint32_t next = lettersBeside(cell);
        if (next == 0 && depth == 0)
            return;
        NodeRef child = parent.link & FirstChildMask;
        for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
            const auto s = static_cast<unsigned>(std::countr_zero(letters));
            const WordKey longer = key | symbolKey(s, depth + 1);
            const bool keeps = kept && (depth != 0 || ((FirstLetterMask >> s) & 1u));
            const TreeNode& node = nodes[child];
            if (depth + 1 >= 2 && endsWord(node))
                record(longer, cell, s, keeps);
            if ((node.letters & next) != 0 && depth + 1 < MaxWordLength)
                goOnAll(cell, child, depth + 1, longer, cell, s, keeps);
        }
        return;
    }
    const unsigned s = b - LetterA;
    if (s >= 32 || !((parent.letters >> s) & 1u))
        return;
    const NodeRef child = childOf(parent, s);
    const bool keeps = kept && !(star >= 0 && depth >= 3 && b == last && stopsDoubled(b));
    const WordKey longer = key | symbolKey(s, depth + 1);
    const TreeNode& node = nodes[child];
    if (star >= 0 && depth + 1 >= 2 && endsWord(node))
        record(longer, star, starLetter, keeps);
    if (depth + 1 < MaxWordLength && node.letters != 0)
        goOnAll(cell, child, depth + 1, longer, star, starLetter, keeps);
}

ZORVANTA_POPCOUNT_CLONES
void Lookahead::Engine::goOnAll(int cell, NodeRef node, int length, WordKey key, int star,
                                unsigned starLetter, bool kept)
{
    const unsigned char b = cells[cell];
    const std::uint32_t letters = nodes[node].letters;
    used |= std::uint32_t{1} << cell;
    for (int i = 0; i < neighbours.count[cell]; ++i) {
        const int next = neighbours.cell[cell][i];
        if (!((used >> next) & 1u) && mayEnter(cells[next], letters, star >= 0))
            enterAll(next, node, length, key, star, starLetter, kept, b);
    }
    used &= ~(std::uint32_t{1} << cell);
}

template <bool All>
ZORVANTA_POPCOUNT_CLONES
void Lookahead::Engine::walkBack(int cell, NodeRef node, int steps, WordKey back)
{
    const std::uint32_t bit = std::uint32_t{1} << cell;
    used |= bit;
    const TreeNode& here = backNodes[node];
    if (endsWord(here))
        fromBeginning<All>(node, steps, back);
    if (steps < MaxWordLength && here.letters != 0) {
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            if ((used >> next) & 1u)
                continue;
            const unsigned char b = cells[next];
            if (b == Star) {
                if (backStar >= 0)
                    continue;
                backStar = steps;
                backStarCell = next;
                backByte[static_cast<std::size_t>(steps)] = b;
                NodeRef child = here.link & FirstChildMask;
                for (std::uint32_t letters = here.letters; letters != 0; letters &= letters - 1, ++child) {
                    if (!All && backLongest[child] <= longestLength)
                        continue;
                    backStarLetter = static_cast<unsigned>(std::countr_zero(letters));
                    walkBack<All>(next, child, steps + 1, back | WordKey{backStarLetter + 1} << (SymbolBits * steps));
                }
                backStar = -1;
                continue;
            }
            const unsigned s = b - LetterA;
            if (s >= 32 || !((here.letters >> s) & 1u))
                continue;
            const NodeRef child = childOf(here, s);
            if (!All && backLongest[child] <= longestLength)
                continue;
            backByte[static_cast<std::size_t>(steps)] = b;
            walkBack<All>(next, child, steps + 1, back | WordKey{s + 1} << (SymbolBits * steps));
        }
    }
    used &= ~bit;
}

bool Lookahead::Engine::backBreaksRule(int steps) const
{
    if (backStar < 0)
        return false;
    // The empty cell as the first letter takes none of Й, Ъ, Ы, Ь; and
    // once past the empty cell, a chain stops at the second of two of Ъ,
    // Ы, Ь, Э alike from its fourth letter on. Read back, the t-th letter
    // is the word's (steps - 1 - t)-th.
    if (backStar == steps - 1 && !((FirstLetterMask >> backStarLetter) & 1u))
        return true;
    for (int t = 0; t < backStar && t <= steps - 4; ++t) {
        const unsigned char b = backByte[static_cast<std::size_t>(t)];
        if (b == backByte[static_cast<std::size_t>(t + 1)] && stopsDoubled(b))
            return true;
    }
    return false;
}

template <bool All>
void Lookahead::Engine::fromBeginning(NodeRef node, int steps, WordKey back)
{
    const bool broken = backBreaksRule(steps);
    if (!All && broken)
        return;
    const NodeRef forward = beginningAt[node];
    const WordKey key = back << (SymbolBits * (MaxWordLength - steps));
    const TreeNode& here = nodes[forward];
    if constexpr (All) {
        const int star = backStar >= 0 ? backStarCell : -1;
        if (star >= 0 && steps >= 2 && endsWord(here))
            record(key, star, backStarLetter, !broken);
        if (steps < MaxWordLength && here.letters != 0) {
            goOnAll(anchor, forward, steps, key, star, backStarLetter, !broken);
            used |= std::uint32_t{1} << anchor; // goOnAll let go of it, but the chain still holds it
        }
    } else {
        const bool star = backStar >= 0;
        if (star)
            reachedLongest(forward, steps, key);
        if (steps < MaxWordLength && here.letters != 0 && longestThrough[forward] > longestLength) {
            goOnLongest(anchor, forward, steps, key, star);
            used |= std::uint32_t{1} << anchor; // as above
        }
    }
}

template <bool All>
void Lookahead::Engine::walkFromEach(std::uint32_t cellSet)
{
    // A chain through a cell already done has been found from it, so later
    // walks keep off it.
    used = 0;
    for (; cellSet != 0; cellSet &= cellSet - 1) {
        anchor = std::countr_zero(cellSet);
        const unsigned s = cells[anchor] - LetterA;
        assert(s < 32); // a letter the line wrote
        if ((backNodes[RootNode].letters >> s) & 1u) {
            const NodeRef child = childOf(backNodes[RootNode], s);
            if (All || backLongest[child] > longestLength) {
                backByte[0] = cells[anchor];
                backStar = -1;
                walkBack<All>(anchor, child, 1, WordKey{s + 1});
            }
        }
        used |= std::uint32_t{1} << anchor;
    }
    used = 0;
}

template void Lookahead::Engine::walkFromEach<false>(std::uint32_t);

// Every way to make a word into `into`, or, with `only` a set of cells,
// the ways whose chain takes in one of them.
void Lookahead::Engine::walkAll(std::vector<Found>& into, std::uint32_t only)
{
    found = &into;
    if (only != 0) {
        walkFromEach<true>(only);
        return;
    }
    used = 0;
    for (int cell = 0; cell < Cells; ++cell)
        enterAll(cell, RootNode, 0, 0, -1, 0, true, 0);
}

// The lists of the position into levels[ply]. Each move carries the
// length of the longest word that it leaves standing (standingAfter): that
// word is still there after the move, so the move is worth at most its
// length less that one's against a reply.
void Lookahead::Engine::generate(int ply)
{
    Level& level = levels[static_cast<std::size_t>(ply)];
    std::vector<Found>& all = level.found;
    all.clear();
    level.listed.clear();
    level.moves.clear();
    level.killerWays.fill({});
    level.hash = hash;
    level.valid = true;
    if (trees.nodes.empty())
        return;
    const auto before = [](const Found& a, const Found& b) {
        return a.key != b.key ? a.key < b.key : a.cell != b.cell ? a.cell < b.cell : a.letter < b.letter;
    };
    Ways& slot = waysTable[boardHash & (waysTable.size() - 1)];
    const Found* known = keptWays(slot);
    if (known != nullptr) {
        all.assign(known, known + slot.count);
    } else if (std::uint32_t written = 0; const Level* ancestor = ancestorLevel(ply, written)) {
        fresh.clear();
        walkAll(fresh, written);
        std::sort(fresh.begin(), fresh.end(), before);
        // The ancestor's ways, less those whose empty cell has been written
        // since, merged with the new ones: those through a letter written since.
        auto next = fresh.begin();
        for (const Found& f : ancestor->found) {
            if ((written >> f.cell) & 1u)
                continue;
            for (; next != fresh.end() && before(*next, f); ++next)
                addWay(all, *next);
            addWay(all, f);
        }
        for (; next != fresh.end(); ++next)
            addWay(all, *next);
    } else {
        fresh.clear();
        walkAll(fresh, 0);
        std::sort(fresh.begin(), fresh.end(), before);
        for (const Found& f : fresh)
            addWay(all, f);
    }
    if (known == nullptr)
        keepWays(slot, all);

    // The words by length, for the list longest first below.
    std::array<std::size_t, MaxWordLength + 2> start{};
    std::uint32_t moveCells = 0;
    level.moves.resize(all.size());
    SearchMove* move = level.moves.data();
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        std::uint32_t keptCells = 0;
        for (; j < all.size() && all[j].key == all[i].key; ++j)
            if (all[j].kept)
                keptCells |= std::uint32_t{1} << all[j].cell;
        const WordKey key = all[i].key;
        if (keptCells != 0 && !isExcluded(key)) {
            const auto length = static_cast<std::uint8_t>(keyLength(key));
            for (std::size_t k = i; k < j; ++k) {
                *move++ = {key, length, all[k].cell, all[k].letter, 0, 0};
                moveCells |= std::uint32_t{1} << all[k].cell;
            }
            level.listed.push_back({key, length, keptCells});
            ++start[static_cast<std::size_t>(MaxWordLength - length + 1)];
        }
        i = j;
    }
    level.moves.resize(static_cast<std::size_t>(move - level.moves.data()));
    // Longest first, in the order they came within a length.
    for (std::size_t n = 1; n < start.size(); ++n)
        start[n] += start[n - 1];
    sortedListed.resize(level.listed.size());
    for (const Listed& w : level.listed)
        sortedListed[start[static_cast<std::size_t>(MaxWordLength - w.length)]++] = w;
    level.listed.swap(sortedListed);
    const StandingAfter standingAfter(level.listed, moveCells);
    for (SearchMove& m : level.moves) {
        const int standing = standingAfter(m.key, m.cell);
        m.standing = static_cast<std::uint8_t>(standing);
        m.order = weight * m.length - standing;
    }
}

} // namespace zorvanta

namespace zorvanta {

bool Lookahead::Engine::mayComeBack(WordKey key, std::uint32_t& witness) const
{
    const std::uint64_t tag = (boardHash ^ wordHash(key)) | 1;
    ComeBack& known = comeBacks[static_cast<std::size_t>(tag >> (64 - ComeBackBits))];
    if (known.tag != tag) {
        std::uint32_t found = 0;
        const bool may = walkComeBack(key, found);
        known = {tag, found, may};
    }
    witness = known.witness;
    return known.may;
}

bool Lookahead::Engine::walkComeBack(WordKey key, std::uint32_t& witness) const
{
    const int length = keyLength(key);
    std::array<unsigned char, MaxWordLength> letters{};
    for (int i = 0; i < length; ++i)
        letters[static_cast<std::size_t>(i)] = static_cast<unsigned char>(LetterA - 1 + symbolAt(key, i + 1));
    witness = 0;
    // First, by sets of cells, where each letter of such a chain may lie if
    // a chain may take a cell more than once: `ending[i]` the cells from
    // which the word's letters from the i-th on can be read, `needing[i]`
    // those from which they can be read taking in an empty cell. A true
    // chain lies within them, so the walk keeps to them: nearly half the
    // words asked about are told at once, and the walk for the others
    // hardly goes astray.
    const std::uint32_t empty = ~letterCells & ((std::uint32_t{1} << Cells) - 1);
    std::array<std::uint32_t, MaxWordLength + 1> ending{}, needing{};
    for (int i = length - 1; i >= 0; --i) {
        const std::uint32_t holding = cellsOfLetter[letters[static_cast<std::size_t>(i)] - LetterA];
        const auto at = static_cast<std::size_t>(i);
        if (i == length - 1) {
            ending[at] = holding | empty;
            needing[at] = empty;
        } else {
            const std::uint32_t goesOn = besideAny(ending[at + 1]);
            ending[at] = (holding | empty) & goesOn;
            needing[at] = (empty & goesOn) | (holding & besideAny(needing[at + 1]));
        }
    }
    if (needing[0] == 0)
        return false;
    int budget = 2000;
    // Whether the chain so far, ending at `cell` with `at` + 1 letters on
    // the cells `taken`, the empty ones among them `emptyTaken`, goes on to
    // the word's end. Kept to the sets above, a chain that gets there has
    // taken in an empty cell.
    const auto walkOn = [&](const auto& self, int cell, int at, std::uint32_t taken, std::uint32_t emptyTaken) -> bool {
        if (--budget < 0)
            return true; // too long to tell: the chain's cells stay unknown
        if (at + 1 == length) {
            witness = emptyTaken;
            return true;
        }
        const std::uint32_t ahead =
            ~taken & (emptyTaken != 0 ? ending : needing)[static_cast<std::size_t>(at + 1)];
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            const std::uint32_t bit = std::uint32_t{1} << next;
            if ((ahead & bit) != 0 && self(self, next, at + 1, taken | bit, (empty & bit) | emptyTaken))
                return true;
        }
        return false;
    };
    for (std::uint32_t starts = needing[0]; starts != 0; starts &= starts - 1) {
        const int cell = std::countr_zero(starts);
        const std::uint32_t bit = std::uint32_t{1} << cell;
        if (walkOn(walkOn, cell, 0, bit, empty & bit))
            return true;
    }
    witness = 0;
    return false;
}

} // namespace zorvanta
