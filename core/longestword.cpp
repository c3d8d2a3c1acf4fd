// SPDX-License-Identifier: MIT
// longestword.cpp: the look-ahead's evaluation one ply from the end: the longest word left, kept per board.
#include "searchengine.h"

#include <bit>
#include <cassert>

namespace zorvanta {

// Inlined into the step that calls it: the walk's calls are half as many.
[[gnu::always_inline]] inline
void Lookahead::Engine::enterLongest(int cell, NodeRef parentRef, int depth, WordKey key, bool star,
                                     unsigned char last)
{
    const TreeNode& parent = nodes[parentRef];
    const unsigned char b = cells[cell];
    if (b == Star) {
        if (star)
            return;
        const std::uint32_t next = lettersBeside(cell);
        if (next == 0 && depth == 0)
            return;
        const std::uint32_t allowed = depth == 0 ? FirstLetterMask : ~std::uint32_t{0};
        NodeRef child = parent.link & FirstChildMask;
        for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
            const auto s = static_cast<unsigned>(std::countr_zero(letters));
            if (!((allowed >> s) & 1u) || longestThrough[child] <= longestLength)
                continue;
            const WordKey longer = key | symbolKey(s, depth + 1);
            reachedLongest(child, depth + 1, longer);
            if ((nodes[child].letters & next) != 0 && depth + 1 < MaxWordLength
                && longestThrough[child] > longestLength)
                goOnLongest(cell, child, depth + 1, longer, true);
        }
        return;
    }
    const unsigned s = b - LetterA;
    if (s >= 32 || !((parent.letters >> s) & 1u))
        return;
    if (star && depth >= 3 && b == last && stopsDoubled(b))
        return;
    const NodeRef child = childOf(parent, s);
    if (longestThrough[child] <= longestLength)
        return;
    const WordKey longer = key | symbolKey(s, depth + 1);
    if (star)
        reachedLongest(child, depth + 1, longer);
    if (depth + 1 < MaxWordLength && nodes[child].letters != 0 && longestThrough[child] > longestLength)
        goOnLongest(cell, child, depth + 1, longer, star);
}

void Lookahead::Engine::reachedLongest(NodeRef ref, int length, WordKey key)
{
    if (length < 2 || length <= longestLength || !endsWord(nodes[ref]) || isExcluded(key))
        return;
    if (!keepSeveral) {
        longestLength = length;
        return;
    }
    // Keeping several: the walk is cut only below the shortest of them.
    for (int i = 0; i < keptCount; ++i)
        if (keptWord[i] == key)
            return;
    int i = keptCount < KeptLongest ? keptCount++ : KeptLongest - 1;
    for (; i > 0 && keptLength[i - 1] < length; --i) {
        keptLength[i] = keptLength[i - 1];
        keptWord[i] = keptWord[i - 1];
    }
    keptLength[i] = length;
    keptWord[i] = key;
    if (keptCount == KeptLongest)
        longestLength = std::max(floorLength, keptLength[KeptLongest - 1]);
}

ZORVANTA_POPCOUNT_CLONES
void Lookahead::Engine::goOnLongest(int cell, NodeRef node, int length, WordKey key, bool star)
{
    const unsigned char b = cells[cell];
    const std::uint32_t letters = nodes[node].letters;
    used |= std::uint32_t{1} << cell;
    for (int i = 0; i < neighbours.count[cell]; ++i) {
        const int next = neighbours.cell[cell][i];
        if (!((used >> next) & 1u) && mayEnter(cells[next], letters, star))
            enterLongest(next, node, length, key, star, b);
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

template void Lookahead::Engine::walkFromEach<true>(std::uint32_t);

// The length of the longest word left, knowing one at least `floor` long;
// with `only` a set of cells written in the search, of the words whose
// chains take in one of them.
int Lookahead::Engine::longestWord(int floor, std::uint32_t only)
{
    if (trees.nodes.empty())
        return floor;
    longestLength = floor;
    if (only != 0) {
        walkFromEach<false>(only);
        return longestLength;
    }
    used = 0;
    for (int cell = 0; cell < Cells; ++cell)
        enterLongest(cell, RootNode, 0, 0, false, 0);
    return longestLength;
}

// V_1 of the position, from the root's list and the cells written since:
// the same for every line that comes to the same board.
int Lookahead::Engine::longestNow()
{
    const Level& root = levels[0];
    const std::uint32_t newCells = letterCells & ~rootLetterCells;
    if (!root.valid || root.hash != rootHash || newCells == 0)
        return longestWord(0);
    int standing = 0;
    for (const Listed& w : root.listed)
        if ((w.cells & ~newCells) != 0 && !isExcluded(w.key)) {
            standing = w.length;
            break;
        }
    return longestAfter(standing, newCells);
}

// V_1 when the words whose chains miss the cells `newCells` are known, the
// longest of them `standing` long: the longer of that and the longest
// word through one of those cells.
int Lookahead::Engine::longestAfter(int standing, std::uint32_t newCells)
{
    const std::uint64_t key = (boardHash ^ mix(0xCE110000 + newCells)) | 1;
    if (const std::optional<Through> kept = throughTable->find(key); kept && kept->floor <= standing) {
        const Through& t = *kept;
        for (int i = 0; i < t.count && t.length[i] > standing; ++i)
            if (!isExcluded(t.word[i]))
                return t.length[i];
        if (t.count < KeptLongest || t.length[KeptLongest - 1] <= standing)
            return standing;
        // All of them played along the line: walk again.
        return longestWord(standing, newCells);
    }
    // The longest few through the cells, whatever the line played, so
    // that every line that comes to this board can use them.
    excludedPlayed = 0;
    keepSeveral = true;
    keptCount = 0;
    floorLength = standing;
    longestWord(standing, newCells);
    keepSeveral = false;
    excludedPlayed = played.size();
    Through t;
    t.key = key;
    t.floor = static_cast<std::uint8_t>(standing);
    t.count = static_cast<std::uint8_t>(keptCount);
    for (int i = 0; i < keptCount; ++i) {
        t.length[i] = static_cast<std::uint8_t>(keptLength[i]);
        t.word[i] = keptWord[i];
    }
    throughTable->store(t);
    for (int i = 0; i < keptCount; ++i)
        if (!isExcluded(keptWord[i]))
            return keptLength[i];
    return keptCount < KeptLongest ? standing : longestWord(standing, newCells);
}

} // namespace zorvanta
