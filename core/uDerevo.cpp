// SPDX-License-Identifier: MIT
// uDerevo.cpp: building, walking and releasing the letter trees.
#include "uDerevo.h"

#include <cassert>

namespace zorvanta {

namespace {

NodeRef newNode(Trees& trees)
{
    if (!trees.freeNodes.empty()) {
        const NodeRef node = trees.freeNodes.back();
        trees.freeNodes.pop_back();
        trees.pool[node] = TreeNode{};
        return node;
    }
    if (trees.pool.empty())
        trees.pool.emplace_back(); // the unused entry behind the empty link
    trees.pool.emplace_back();
    return static_cast<NodeRef>(trees.pool.size() - 1);
}

bool onlyCapitals(std::string_view word)
{
    for (const char c : word)
        if (!isCapital(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

unsigned char LetterIndex(unsigned char letter)
{
    return isCapital(letter) ? static_cast<unsigned char>(letter - LetterA + 1) : 1;
}

void BuildTrees(Trees& trees, const WordList& dictionaryWords)
{
    // One node per byte at most: reserving that bound keeps the build to a
    // single allocation however large the dictionary is.
    std::size_t bytes = 0;
    for (const Word& w : dictionaryWords)
        bytes += w.size();
    trees.pool.reserve(trees.pool.size() + 1 + MaxWordLength + bytes);

    for (int n = 1; n <= MaxWordLength; ++n)
        if (trees.roots[n - 1] == NoNode)
            trees.roots[n - 1] = newNode(trees);

    const std::size_t count = dictionaryWords.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Word& word = dictionaryWords[i];
        const std::size_t n = word.size();
        assert(n <= static_cast<std::size_t>(MaxWordLength));
        // Every other byte would share the slot of А and make false words
        // ("КОТ " would store КОТА), so such lines are kept out of the trees.
        if (n == 0 || !onlyCapitals(word))
            continue;
        NodeRef node = trees.roots[n - 1];
        for (const char c : word) {
            const unsigned s = LetterIndex(static_cast<unsigned char>(c)) - 1;
            if (trees.pool[node].links[s] == NoNode) {
                const NodeRef child = newNode(trees); // may not move: the pool is reserved
                trees.pool[node].links[s] = child;
            }
            node = trees.pool[node].links[s];
        }
    }
}

bool WordExists(const Trees& trees, std::string_view word, int length)
{
    assert(length >= 1 && length <= MaxWordLength);
    assert(static_cast<std::size_t>(length) <= word.size());
    NodeRef node = trees.roots[length - 1];
    if (node == NoNode)
        return false; // the trees were never built
    const TreeNode* pool = trees.pool.data();
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (!isCapital(c))
            return false;
        node = pool[node].links[c - LetterA];
        if (node == NoNode)
            return false;
    }
    return true;
}

void FreeNode(Trees& trees, NodeRef node)
{
    assert(node != NoNode);
    for (NodeRef& link : trees.pool[node].links) {
        if (link != NoNode) {
            FreeNode(trees, link);
            link = NoNode;
        }
    }
    trees.freeNodes.push_back(node);
}

void FreeTrees(Trees& trees)
{
    for (NodeRef& root : trees.roots) {
        if (root != NoNode) {
            FreeNode(trees, root);
            root = NoNode;
        }
    }
    // Every node is free now; hand the memory back in one piece.
    trees.pool = {};
    trees.freeNodes = {};
}

} // namespace zorvanta
