// SPDX-License-Identifier: MIT
// uDerevo.h: the ten letter trees, one per word length, that answer "is this a word?".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "words.h"

namespace zorvanta {

// A link is an index into the node pool; 0 is the empty link.
using NodeRef = std::uint32_t;
constexpr NodeRef NoNode = 0;

// Nothing but the 32 child links, one per letter slot: a node at depth n in the
// tree for length n marks a stored word just by existing.
struct TreeNode {
    std::array<NodeRef, 32> links{};
};

// The ten roots (entry n-1 holds the words of n bytes) and the pool that holds
// every node. The caller owns it, so each test can build a fresh one.
struct Trees {
    std::array<NodeRef, MaxWordLength> roots{};
    std::vector<TreeNode> pool;      // pool[0] is never used: index 0 is the empty link
    std::vector<NodeRef> freeNodes;  // released nodes, reused before the pool grows
};

// Slot 1..32 of a byte: А..Я take 1..32 in code order, every other byte slot 1.
unsigned char LetterIndex(unsigned char letter);

// Builds the ten trees from the dictionary lines; every line must be at most
// MaxWordLength bytes. A line holding anything but the capitals А..Я adds no word.
void BuildTrees(Trees& trees, const WordList& dictionaryWords);

// Whether the first `length` bytes of `word` are a dictionary word. Answers
// false for trees that were never built and for bytes outside А..Я.
bool WordExists(const Trees& trees, std::string_view word, int length);

// Releases `node` and everything below it, children first.
void FreeNode(Trees& trees, NodeRef node);

// Releases all ten trees and leaves every root empty; does nothing for trees never built.
void FreeTrees(Trees& trees);

} // namespace zorvanta
