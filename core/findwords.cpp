// SPDX-License-Identifier: MIT
// findwords.cpp: the chains of the board walked along the trie, with the rules of the four stages.
#include "findwords.h"

#include "boardwalk.h"
#include "wordkey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zorvanta {

namespace {

using namespace walk;

// The first `depth` letters of `key`, the rest cut away.
constexpr WordKey prefixOf(WordKey key, int depth)
{
    return depth == 0 ? 0 : key >> (SymbolBits * (MaxWordLength - depth)) << (SymbolBits * (MaxWordLength - depth));
}

// The keys of the excluded words that a chain can make at all, sorted: the
// others equal no found word.
std::vector<WordKey> excludedKeys(const WordList& exclusionList)
{
    std::vector<WordKey> keys;
    for (const Word& w : exclusionList)
        if (const WordKey key = packedWord(w))
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// What a walk keeps: every word, repeats included (FindWords), or what
// decides the first word of the ordered list (FindFirstWord). The exchange
// order leaves the alphabetically first word in place when it is one of the
// longest, and otherwise brings up the alphabetically last of the longest;
// so it takes the longest length, the first and last word of that length and
// the first word of all. Whatever cannot change one of them is cut.
struct Walk {
    const unsigned char* cells;
    const TreeNode* nodes;
    const std::uint8_t* longest; // per node, the longest stored word through it
    std::uint32_t used = 0;      // the cells of the chain
    std::uint32_t letterCells = 0;

    bool firstOnly = false;
    std::vector<WordKey> found{};                   // every word, for FindWords
    const std::vector<WordKey>* excluded = nullptr; // sorted, for FindFirstWord
    int longestLength = 0;
    WordKey firstLongest = ~WordKey{0};
    WordKey lastLongest = 0;
    WordKey least = ~WordKey{0};
};

// The chain of `length` cells has reached trie node `ref`, spelling `key`.
// Returns whether it is worth going on.
[[gnu::always_inline]] inline bool reached(Walk& w, NodeRef ref, int length, WordKey key, bool star)
{
    const TreeNode& node = w.nodes[ref];
    const bool word = star && length >= 2 && endsWord(node);
    if (!w.firstOnly) {
        if (word)
            w.found.push_back(key);
        return length < MaxWordLength && node.letters != 0;
    }
    if (word && !std::binary_search(w.excluded->begin(), w.excluded->end(), key)) {
        w.least = std::min(w.least, key);
        if (length > w.longestLength) {
            w.longestLength = length;
            w.firstLongest = w.lastLongest = key;
        } else if (length == w.longestLength) {
            w.firstLongest = std::min(w.firstLongest, key);
            w.lastLongest = std::max(w.lastLongest, key);
        }
    }
    if (length == MaxWordLength || node.letters == 0)
        return false;
    // Below the node lie only words that begin with `key` and are no longer
    // than its longest.
    const int most = w.longest[ref];
    return most > w.longestLength || key <= prefixOf(w.least, length)
           || (most == w.longestLength
               && (key >= prefixOf(w.lastLongest, length) || key <= prefixOf(w.firstLongest, length)));
}

ZORVANTA_POPCOUNT_CLONES void goOn(Walk& w, int cell, const TreeNode& node, int length, WordKey key, bool star);

// The chains of the board, cell by cell, along the trie: tries to add `cell`
// to the chain of `depth` cells that led to trie node `parent` and whose last
// cell held `last`. A chain holds at most one empty cell, which takes each
// letter the trie allows there (not Й, Ъ, Ы or Ь as the first letter); it is
// cut where no word begins with it, where it would reach ten cells, or where
// stage 1 stops it: at a doubled Ъ, Ы, Ь or Э at the fourth place or later,
// with the empty cell before it. The board's own bytes are compared there, so
// a filled empty cell never counts as the letter before.
[[gnu::always_inline]] inline void enterCell(Walk& w, int cell, const TreeNode& parent, int depth, WordKey key,
                                             bool star, unsigned char last)
{
    const unsigned char b = w.cells[cell];
    if (b == Star) {
        if (star)
            return;
        // With no letter beside it left to take, the chain ends at the empty
        // cell: a start cell then makes no word, any other only words ending there.
        const bool letterNext = (w.letterCells & neighbours.around[cell] & ~w.used) != 0;
        if (depth == 0 && !letterNext)
            return;
        const std::uint32_t allowed = depth == 0 ? FirstLetterMask : ~std::uint32_t{0};
        NodeRef child = parent.link & FirstChildMask;
        for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
            const auto s = static_cast<unsigned>(std::countr_zero(letters));
            const WordKey longer = key | symbolKey(s, depth + 1);
            if (((allowed >> s) & 1u) && reached(w, child, depth + 1, longer, true) && letterNext)
                goOn(w, cell, w.nodes[child], depth + 1, longer, true);
        }
        return;
    }
    const unsigned s = b - LetterA;
    if (s >= 32 || !((parent.letters >> s) & 1u))
        return;
    if (star && depth >= 3 && b == last && stopsDoubled(b))
        return;
    const NodeRef child = childOf(parent, s);
    const WordKey longer = key | symbolKey(s, depth + 1);
    if (reached(w, child, depth + 1, longer, star))
        goOn(w, cell, w.nodes[child], depth + 1, longer, star);
}

// Tries every next cell after the chain of `length` cells that ends at `cell`
// and has led to trie node `node`.
ZORVANTA_POPCOUNT_CLONES void goOn(Walk& w, int cell, const TreeNode& node, int length, WordKey key, bool star)
{
    const unsigned char b = w.cells[cell];
    w.used |= std::uint32_t{1} << cell;
    for (int i = 0; i < neighbours.count[cell]; ++i) {
        const int next = neighbours.cell[cell][i];
        if (!((w.used >> next) & 1u) && mayEnter(w.cells[next], node.letters, star))
            enterCell(w, next, node, length, key, star, b);
    }
    w.used &= ~(std::uint32_t{1} << cell);
}

ZORVANTA_POPCOUNT_CLONES void walkChains(Walk& w)
{
    for (int cell = 0; cell < Cells; ++cell)
        if (w.cells[cell] != Star)
            w.letterCells |= std::uint32_t{1} << cell;
    for (int cell = 0; cell < Cells; ++cell)
        enterCell(w, cell, w.nodes[RootNode], 0, 0, false, 0);
}

// Longest first by the exchange procedure of the four stages (OrderByLength),
// which alone decides the order among words of one length; the words come in
// alphabetical order. A pass whose first word is already as long as any after
// it exchanges nothing and is skipped.
void orderByLength(std::vector<WordKey>& keys)
{
    const std::size_t n = keys.size();
    std::vector<std::uint8_t> length(n);
    std::array<std::size_t, MaxWordLength + 1> left{}; // words of each length from position j on
    for (std::size_t i = 0; i < n; ++i) {
        length[i] = static_cast<std::uint8_t>(keyLength(keys[i]));
        ++left[length[i]];
    }
    int longestLeft = MaxWordLength;
    for (std::size_t j = 0; j < n; ++j) {
        while (left[longestLeft] == 0)
            --longestLeft;
        if (length[j] < longestLeft) {
            for (std::size_t k = n; k-- > j + 1;) {
                if (length[j] < length[k]) {
                    std::swap(length[j], length[k]);
                    std::swap(keys[j], keys[k]);
                }
            }
        }
        --left[length[j]];
    }
}

} // namespace

WordList FindWords(const Board& board, const Trees& trees, const WordList& exclusionList)
{
    WordList resultList;
    if (trees.nodes.empty())
        return resultList;
    Walk w{board.cells.data(), trees.nodes.data(), trees.longest.data()};
    walkChains(w);

    std::vector<WordKey>& keys = w.found;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const std::vector<WordKey> excluded = excludedKeys(exclusionList);
    if (!excluded.empty())
        std::erase_if(keys, [&](WordKey key) { return std::binary_search(excluded.begin(), excluded.end(), key); });
    orderByLength(keys);

    resultList.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        unpackKey(keys[i], resultList[i]);
    return resultList;
}

std::optional<Word> FindFirstWord(const Board& board, const Trees& trees, const WordList& exclusionList)
{
    if (trees.nodes.empty())
        return std::nullopt;
    const std::vector<WordKey> excluded = excludedKeys(exclusionList);
    Walk w{board.cells.data(), trees.nodes.data(), trees.longest.data()};
    w.firstOnly = true;
    w.excluded = &excluded;
    walkChains(w);
    if (w.longestLength == 0)
        return std::nullopt;
    Word word;
    unpackKey(keyLength(w.least) == w.longestLength ? w.least : w.lastLongest, word);
    return word;
}

} // namespace zorvanta
