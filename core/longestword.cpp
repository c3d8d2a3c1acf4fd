// SPDX-License-Identifier: MIT
// longestword.cpp: the look-ahead's evaluation one ply from the end: the longest word left, kept per board.
#include "searchengine.h"

#include <algorithm>
#include <bit>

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
int Lookahead::Engine::longestNow(int upTo)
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
    return longestAfter(standing, newCells, upTo);
}

// The longest few words through the cells, longer than `floor`, whatever
// the line played, so that every line that comes to this board can use
// them; kept in the table and returned.
Through Lookahead::Engine::keepLongest(std::uint64_t key, int floor, std::uint32_t newCells)
{
    excludedPlayed = 0;
    keepSeveral = true;
    keptCount = 0;
    floorLength = floor;
    longestWord(floor, newCells);
    keepSeveral = false;
    excludedPlayed = played.size();
    Through t;
    t.key = key;
    t.floor = static_cast<std::uint8_t>(floor);
    t.count = static_cast<std::uint8_t>(keptCount);
    for (int i = 0; i < keptCount; ++i) {
        t.length[i] = static_cast<std::uint8_t>(keptLength[i]);
        t.word[i] = keptWord[i];
    }
    throughTable->store(t);
    return t;
}

// V_1 when the words whose chains miss the cells `newCells` are known, the
// longest of them `standing` long: the longer of that and the longest
// word through one of those cells.
int Lookahead::Engine::longestAfter(int standing, std::uint32_t newCells, int upTo)
{
    if (upTo >= 0 && standing > upTo)
        return standing; // longer than the caller asks about: any such length will do
    const std::uint64_t key = (boardHash ^ mix(0xCE110000 + newCells)) | 1;
    // Below `bar`, the caller takes a bound: the walk need not go there.
    const int bar = std::max(standing, std::min(upTo, MaxWordLength));
    std::optional<Through> kept = throughTable->find(key);
    if (!kept || kept->floor > bar)
        kept = keepLongest(key, bar, newCells);
    const Through& t = *kept;
    for (int i = 0; i < t.count && t.length[i] > standing; ++i)
        if (!isExcluded(t.word[i]))
            return t.length[i];
    if (t.count == KeptLongest)
        // A word left out may be longer than `standing` only when all of
        // those kept were played along the line: walk again.
        return t.length[KeptLongest - 1] <= standing ? standing : longestWord(bar, newCells);
    // Every word longer than the floor is kept, so none is longer than it.
    return std::max(static_cast<int>(t.floor), standing);
}

} // namespace zorvanta
