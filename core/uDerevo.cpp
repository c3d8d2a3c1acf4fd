// SPDX-License-Identifier: MIT
// uDerevo.cpp: building the trie from the sorted words in one pass, walking and releasing it.
#include "uDerevo.h"

#include "wordkey.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>

namespace zorvanta {

namespace {

// The number of leading symbols two different keys share.
int sharedSymbols(std::uint64_t a, std::uint64_t b)
{
    constexpr int unusedBits = 64 - SymbolBits * MaxWordLength;
    return (std::countl_zero(a ^ b) - unusedBits) / SymbolBits;
}

// The first depth at which `key` needs a node of its own after `previous`,
// the word before it in alphabetical order (0 for none).
int firstNewDepth(std::uint64_t key, std::uint64_t previous)
{
    return previous ? sharedSymbols(previous, key) + 1 : 1;
}

// The number of nodes of each depth, counted from the distinct words in
// alphabetical order: each word adds a node for each of its letters past the
// prefix it shares with the word before it.
class LevelCount {
public:
    LevelCount() { size_[0] = 1; }
    void add(std::uint64_t key)
    {
        if (key == previous_)
            return;
        for (int d = firstNewDepth(key, previous_); d <= keyLength(key); ++d)
            ++size_[d];
        previous_ = key;
    }
    std::size_t operator[](int depth) const { return size_[depth]; }

private:
    std::array<std::size_t, MaxWordLength + 1> size_{};
    std::uint64_t previous_ = 0;
};

} // namespace

unsigned char LetterIndex(unsigned char letter)
{
    return isCapital(letter) ? static_cast<unsigned char>(letter - LetterA + 1) : 1;
}

void BuildTrees(Trees& trees, const WordList& dictionaryWords)
{
    FreeTrees(trees);

    // Every byte other than А..Я would share the slot of А and make false
    // words ("КОТ " would store КОТА), so such lines are kept out of the trie.
    //
    // Word lists usually come sorted, and then the words are taken straight
    // from the lines; otherwise from a sorted copy of their keys. Either way
    // the nodes are counted first, so the array is sized exactly, however
    // large or repetitive the list.
    LevelCount levels;
    std::size_t capitalLines = 0;
    std::uint64_t last = 0;
    bool sorted = true;
    for (const Word& w : dictionaryWords) {
        assert(w.size() <= static_cast<std::size_t>(MaxWordLength));
        if (const std::uint64_t key = packedWord(w)) {
            sorted = sorted && key >= last;
            if (sorted)
                levels.add(key);
            last = key;
            ++capitalLines;
        }
    }
    std::vector<std::uint64_t> keys;
    if (!sorted) {
        keys.reserve(capitalLines);
        for (const Word& w : dictionaryWords)
            if (const std::uint64_t key = packedWord(w))
                keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        levels = LevelCount();
        for (const std::uint64_t key : keys)
            levels.add(key);
    }

    std::array<std::size_t, MaxWordLength + 1> next{}; // the next free node of each depth
    std::size_t total = 0;
    for (int d = 0; d <= MaxWordLength; ++d) {
        next[d] = total;
        total += levels[d];
    }
    if (total > FirstChildMask)
        throw std::bad_alloc(); // more nodes than a link can reach

    // The nodes lie depth by depth, each depth in alphabetical order of the
    // prefixes, so the children of one node, which share its prefix, come one
    // after the other in letter order.
    trees.nodes.assign(total, TreeNode{});
    trees.longest.assign(total, 0);
    TreeNode* nodes = trees.nodes.data();
    std::uint8_t* longest = trees.longest.data();
    std::array<NodeRef, MaxWordLength + 1> path{}; // the nodes of the current word, path[0] the root
    path[0] = RootNode;
    ++next[0];
    std::uint64_t previous = 0;
    const auto add = [&](std::uint64_t key) {
        if (key == 0 || key == previous)
            return;
        const int n = keyLength(key);
        for (int d = firstNewDepth(key, previous); d <= n; ++d) {
            const auto child = static_cast<NodeRef>(next[d]++);
            TreeNode& parent = nodes[path[d - 1]];
            if (parent.letters == 0)
                parent.link |= child;
            parent.letters |= std::uint32_t{1} << (symbolAt(key, d) - 1);
            path[d] = child;
        }
        nodes[path[n]].link |= WordEnd;
        for (int d = 0; d <= n; ++d)
            longest[path[d]] = std::max(longest[path[d]], static_cast<std::uint8_t>(n));
        previous = key;
    };
    if (sorted)
        for (const Word& w : dictionaryWords)
            add(packedWord(w));
    else
        for (const std::uint64_t key : keys)
            add(key);
}

ZORVANTA_POPCOUNT_CLONES bool WordExists(const Trees& trees, std::string_view word, int length)
{
    assert(length >= 1 && length <= MaxWordLength);
    assert(static_cast<std::size_t>(length) <= word.size());
    if (trees.nodes.empty())
        return false; // the trees were never built
    const TreeNode* nodes = trees.nodes.data();
    const TreeNode* node = nodes + RootNode;
    for (int i = 0; i < length; ++i) {
        const unsigned s = static_cast<unsigned char>(word[i]) - LetterA;
        if (s >= 32 || !((node->letters >> s) & 1u))
            return false;
        node = nodes + childOf(*node, s);
    }
    return endsWord(*node);
}

NodeRef FindPrefix(const Trees& trees, std::string_view prefix)
{
    if (trees.nodes.empty())
        return NoNode;
    NodeRef node = RootNode;
    for (const char c : prefix) {
        const unsigned s = static_cast<unsigned char>(c) - LetterA;
        const TreeNode& n = trees.nodes[node];
        if (s >= 32 || !((n.letters >> s) & 1u))
            return NoNode;
        node = childOf(n, s);
    }
    return node;
}

void FreeNode(Trees& trees, NodeRef node)
{
    assert(node < trees.nodes.size());
    TreeNode& n = trees.nodes[node];
    NodeRef child = n.link & FirstChildMask;
    for (std::uint32_t letters = n.letters; letters != 0; letters &= letters - 1)
        FreeNode(trees, child++);
    // The parent keeps its link: an empty node answers like a missing one,
    // and the children of every other node keep their places.
    n = TreeNode{};
    trees.longest[node] = 0;
}

void FreeTrees(Trees& trees)
{
    // One array: handing it back releases every node at once.
    trees.nodes = {};
    trees.longest = {};
}

} // namespace zorvanta
