// SPDX-License-Identifier: MIT
// uDerevo.h: the letter trees that answer "is this a word?" and "does any word begin with this?".
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sanitizers.h"
#include "words.h"

namespace zorvanta {

// The ten trees, one per word length, are kept as one trie over all lengths:
// the tree for length n is the part of it that leads to words of n letters,
// so a walk of n links that ends on a node where a word ends is exactly a
// walk down the tree for length n.
//
// One trie rather than ten trees because the path search follows the board's
// chains along prefixes of every length at once: with ten trees it has to
// walk the board once per length, which measured 2.3 times slower on a dense
// board, and the prefixes the lengths share would be stored up to ten times
// (the bundled list needs 97,000 nodes here, 129,000 as ten trees, each
// 8 bytes). Separate trees let stage 4's lookups fail a little sooner, where a
// prefix goes on only into words of other lengths, but that gained only a
// tenth on its lookups.
//
// A node holds a 32-bit mask of the letters that have a child and the index
// of its first child; the children of a node lie next to each other in letter
// order, so the child of a letter is the first child plus the number of
// letters below it in the mask. The nodes lie depth by depth, each depth in
// alphabetical order of the prefixes, all in one array built in one pass over
// the sorted words (see BuildTrees).
using NodeRef = std::uint32_t;
constexpr NodeRef NoNode = 0xFFFFFFFF;
constexpr NodeRef RootNode = 0;

struct TreeNode {
    std::uint32_t letters = 0; // bit s for the letter А + s when it has a child
    std::uint32_t link = 0;    // WordEnd when a stored word ends here, or'ed with the index of the first child
};
constexpr std::uint32_t WordEnd = 0x80000000;
constexpr std::uint32_t FirstChildMask = WordEnd - 1;

// The words' beginnings read backwards, for a walk that starts inside a
// word: the trie of every word's first letters (of one to all of them) in
// reverse order, laid out as the forward trie is. A path from the root
// spells, read backwards, a stretch of some word; it ends on a node marked
// WordEnd when that stretch is where a word begins. For the walk to go on
// forwards from there, `beginningAt` gives, per such node, the node of
// those letters in the forward trie.
struct BackwardTrie {
    std::vector<TreeNode, BulkAllocator<TreeNode>> nodes;
    std::vector<std::uint8_t, BulkAllocator<std::uint8_t>> longest; // per node, the longest word holding its stretch
    std::vector<NodeRef, BulkAllocator<NodeRef>> beginningAt;      // per node, NoNode where no word begins so
};
struct LazyBackwardTrie;

// Built once from the dictionary lines and read-only afterwards, so the
// threads of a search may share it. The caller owns it, so each test can
// build a fresh one.
struct Trees {
    std::vector<TreeNode, BulkAllocator<TreeNode>> nodes;       // nodes[RootNode] once built; empty before the build and after the release
    std::vector<std::uint8_t, BulkAllocator<std::uint8_t>> longest; // per node, the longest stored word through it, so a search can give up early
    // Built at the first BackwardOf: only the look-ahead walks it, and a
    // program that only solves should not pay for it.
    std::shared_ptr<LazyBackwardTrie> backward;
};

// The backward trie of `trees`, built at the first call (any thread may
// make it). Empty for trees never built.
const BackwardTrie& BackwardOf(const Trees& trees);

// Slot 1..32 of a byte: А..Я take 1..32 in code order, every other byte slot 1.
unsigned char LetterIndex(unsigned char letter);

// Builds the trees afresh from the dictionary lines; every line must be at
// most MaxWordLength bytes. A line holding anything but the capitals А..Я adds
// no word. Whatever the trees held before is released.
void BuildTrees(Trees& trees, const WordList& dictionaryWords);

// Whether the first `length` bytes of `word` are a dictionary word. Answers
// false for trees that were never built and for bytes outside А..Я.
bool WordExists(const Trees& trees, std::string_view word, int length);

// The node that the letters of `prefix` lead to from the root, or NoNode
// when no stored word begins with them.
NodeRef FindPrefix(const Trees& trees, std::string_view prefix);

// Removes every word at or below `node`, children first; the nodes stay in
// the array, storing nothing, until FreeTrees hands the array back.
void FreeNode(Trees& trees, NodeRef node);

// Releases the whole trie, leaving the trees unbuilt; does nothing for trees never built.
void FreeTrees(Trees& trees);

// --- Walking the trie, for the searches ---------------------------------------

// The functions that walk the trie most are built twice on x86-64, with and
// without the popcount instruction, which the baseline instruction set lacks
// and which finding a child costs most without; the loader picks the copy the
// processor can run. GCC only: in clang 14's clones of the path search the
// address of a constant table came out null. Not under ThreadSanitizer: the
// loader runs the picking code before the sanitizer's run-time is up, and
// its instrumented code then crashes the program before main.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) \
    && !defined(ZORVANTA_THREAD_SANITIZER)
#define ZORVANTA_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define ZORVANTA_POPCOUNT_CLONES
#endif

// The child of `node` for the letter А + s (s in 0..31); the letter must be in node.letters.
inline NodeRef childOf(const TreeNode& node, unsigned s)
{
    return (node.link & FirstChildMask)
           + static_cast<NodeRef>(std::popcount(node.letters & ((std::uint32_t{1} << s) - 1)));
}

// Whether a stored word ends at `node`: the word of its path, as long as its depth.
inline bool endsWord(const TreeNode& node)
{
    return (node.link & WordEnd) != 0;
}

} // namespace zorvanta
