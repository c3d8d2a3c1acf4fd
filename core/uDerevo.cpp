// SPDX-License-Identifier: MIT
// uDerevo.cpp: building the trie from the sorted words in one pass, walking and releasing it.
#include "uDerevo.h"

#include "wordkey.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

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

namespace {

// Lays out the trie of `keys`, sorted and distinct, into `nodes`: depth by
// depth, each depth in alphabetical order of the prefixes, so the children of
// one node, which share its prefix, come one after the other in letter
// order. `longest` gets, per node, the largest `lengthOf(i)` of the keys i
// below it; `reached(i, node)` hears of the node each key ends on.
template <class Nodes, class Longest, class LengthOf, class Reached>
void layOut(const std::vector<std::uint64_t>& keys, Nodes& nodeArray, Longest& longestArray,
            LengthOf lengthOf, Reached reached)
{
    // Counted first, so the array is sized exactly, however large the list.
    LevelCount levels;
    for (const std::uint64_t key : keys)
        levels.add(key);
    std::array<std::size_t, MaxWordLength + 1> next{}; // the next free node of each depth
    std::size_t total = 0;
    for (int d = 0; d <= MaxWordLength; ++d) {
        next[d] = total;
        total += levels[d];
    }
    if (total > FirstChildMask)
        throw std::bad_alloc(); // more nodes than a link can reach

    nodeArray.assign(total, TreeNode{});
    longestArray.assign(total, 0);
    TreeNode* nodes = nodeArray.data();
    std::uint8_t* longest = longestArray.data();
    std::array<NodeRef, MaxWordLength + 1> path{}; // the nodes of the current key, path[0] the root
    path[0] = RootNode;
    ++next[0];
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t key = keys[i];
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
        const auto most = static_cast<std::uint8_t>(lengthOf(i));
        for (int d = 0; d <= n; ++d)
            longest[path[d]] = std::max(longest[path[d]], most);
        reached(i, path[n]);
        previous = key;
    }
}

// The backward trie, from the forward one: each forward node but the root
// is one beginning, and the longest word it begins is the node's longest.
void buildBackward(BackwardTrie& backward, const Trees& trees)
{
    struct Beginning {
        std::uint64_t back; // its letters backwards, as a key
        NodeRef node;       // in the forward trie
    };
    // The nodes lie depth by depth, so each node's backward key is known
    // before its children's. The root begins nothing, and the nodes below
    // one FreeNode emptied are no longer reached.
    const std::size_t count = trees.nodes.size();
    std::vector<std::uint64_t> backOf(count);
    std::vector<Beginning> beginnings;
    beginnings.reserve(count);
    constexpr int FirstPlace = SymbolBits * (MaxWordLength - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const TreeNode& n = trees.nodes[i];
        NodeRef child = n.link & FirstChildMask;
        for (std::uint32_t letters = n.letters; letters != 0; letters &= letters - 1, ++child) {
            const auto symbol = static_cast<std::uint64_t>(std::countr_zero(letters) + 1);
            backOf[child] = (backOf[i] >> SymbolBits) | (symbol << FirstPlace);
            beginnings.push_back({backOf[child], child});
        }
    }
    // Sorted two symbols at a time, the last places first.
    std::vector<Beginning> other(beginnings.size());
    constexpr int DigitBits = 2 * SymbolBits;
    for (int shift = 0; shift < SymbolBits * MaxWordLength; shift += DigitBits) {
        std::vector<std::uint32_t> start(std::size_t{1} << DigitBits);
        const auto digit = [shift](const Beginning& b) { return (b.back >> shift) & ((1u << DigitBits) - 1); };
        for (const Beginning& b : beginnings)
            ++start[digit(b)];
        std::uint32_t sum = 0;
        for (std::uint32_t& s : start)
            sum += std::exchange(s, sum);
        for (const Beginning& b : beginnings)
            other[start[digit(b)]++] = b;
        beginnings.swap(other);
    }
    std::vector<std::uint64_t> keys(beginnings.size());
    for (std::size_t i = 0; i < beginnings.size(); ++i)
        keys[i] = beginnings[i].back;
    std::vector<NodeRef> ends(beginnings.size());
    layOut(keys, backward.nodes, backward.longest, [&](std::size_t i) { return trees.longest[beginnings[i].node]; },
           [&](std::size_t i, NodeRef node) { ends[i] = node; });
    backward.beginningAt.assign(backward.nodes.size(), NoNode);
    for (std::size_t i = 0; i < beginnings.size(); ++i)
        backward.beginningAt[ends[i]] = beginnings[i].node;
}

} // namespace

void BuildTrees(Trees& trees, const WordList& dictionaryWords)
{
    FreeTrees(trees);

    // Every byte other than А..Я would share the slot of А and make false
    // words ("КОТ " would store КОТА), so such lines are kept out of the trie.
    // Word lists usually come sorted; others are sorted here.
    std::vector<std::uint64_t> keys;
    keys.reserve(dictionaryWords.size());
    bool sorted = true;
    for (const Word& w : dictionaryWords) {
        assert(w.size() <= static_cast<std::size_t>(MaxWordLength));
        if (const std::uint64_t key = packedWord(w)) {
            sorted = sorted && (keys.empty() || key >= keys.back());
            keys.push_back(key);
        }
    }
    if (!sorted)
        std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    layOut(keys, trees.nodes, trees.longest, [&](std::size_t i) { return keyLength(keys[i]); },
           [](std::size_t, NodeRef) {});
    trees.backward = std::make_shared<LazyBackwardTrie>();
}

struct LazyBackwardTrie {
    std::once_flag once;
    BackwardTrie trie;
};

const BackwardTrie& BackwardOf(const Trees& trees)
{
    static const BackwardTrie none;
    if (!trees.backward || trees.nodes.empty())
        return none;
    LazyBackwardTrie& lazy = *trees.backward;
    std::call_once(lazy.once, [&] { buildBackward(lazy.trie, trees); });
    return lazy.trie;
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

namespace {

void emptyNode(Trees& trees, NodeRef node)
{
    assert(node < trees.nodes.size());
    TreeNode& n = trees.nodes[node];
    NodeRef child = n.link & FirstChildMask;
    for (std::uint32_t letters = n.letters; letters != 0; letters &= letters - 1)
        emptyNode(trees, child++);
    // The parent keeps its link: an empty node answers like a missing one,
    // and the children of every other node keep their places.
    n = TreeNode{};
    trees.longest[node] = 0;
}

} // namespace

void FreeNode(Trees& trees, NodeRef node)
{
    emptyNode(trees, node);
    // The backward trie is made again from what is left when next asked
    // for, and a copy of these trees keeps its own.
    if (trees.backward)
        trees.backward = std::make_shared<LazyBackwardTrie>();
}

void FreeTrees(Trees& trees)
{
    // One array: handing it back releases every node at once.
    trees.nodes = {};
    trees.longest = {};
    trees.backward = nullptr;
}

} // namespace zorvanta
