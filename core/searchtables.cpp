// SPDX-License-Identifier: MIT
// searchtables.cpp: the look-ahead's tables: the positions' table and the boards' tables, and their sizes.
#include "searchengine.h"


namespace zorvanta {

Lookahead::Engine::Engine(const Board& board, const Trees& t, const WordList& exclusionList, const std::atomic<bool>* s,
                          std::size_t tableBytes)
    : trees(t), nodes(t.nodes.data()), longestThrough(t.longest.data()), stop(s)
{
    for (const Word& w : exclusionList)
        if (const WordKey key = packedWord(w))
            excludedAtStart.push_back(key);
    std::sort(excludedAtStart.begin(), excludedAtStart.end());
    for (int i = 0; i < Cells; ++i) {
        cells[i] = board.cells[static_cast<std::size_t>(i)];
        if (cells[i] != Star) {
            letterCells |= std::uint32_t{1} << i;
            ++filled;
            boardHash ^= isCapital(cells[i]) ? cellKey(i, cells[i] - LetterA) : cellKey(i, 32 + cells[i]);
        }
    }
    hash = boardHash;
    for (const WordKey key : excludedAtStart)
        hash ^= wordHash(key);
    rootHash = hash;
    rootLetterCells = letterCells;
    std::size_t entries = 1;
    while (entries * 2 * sizeof(Entry) <= tableBytes)
        entries *= 2;
    table.resize(entries);
    tableMask = entries - 1;
    levels.resize(Cells + 2); // a line fills a cell a ply; so no level ever moves
    // The boards' tables take about as much again as the positions' table.
    waysTable.resize(std::max<std::size_t>(entries / 64, 64));
    waysRing.resize(std::max<std::size_t>(tableBytes * 3 / 4 / sizeof(Found), 256));
    std::size_t through = 64;
    while (through * 2 * sizeof(Through) <= tableBytes / 4)
        through *= 2;
    throughTable.resize(through);
}

void Lookahead::Engine::keepWays(Ways& slot, const std::vector<Found>& ways)
{
    const std::size_t size = waysRing.size();
    slot.valid = ways.size() <= size / 4; // a list that would push out too many others is not kept
    if (!slot.valid)
        return;
    if (waysWritten % size + ways.size() > size)
        waysWritten += size - waysWritten % size; // on from the ring's start
    std::copy(ways.begin(), ways.end(), waysRing.begin() + static_cast<std::ptrdiff_t>(waysWritten % size));
    slot.board = boardHash;
    slot.start = waysWritten;
    slot.count = static_cast<std::uint32_t>(ways.size());
    waysWritten += ways.size();
}

void Lookahead::Engine::store(std::uint64_t key, int value, int depth, Bound bound, const SearchMove& best)
{
    Entry& e = table[key & tableMask];
    e.key = key;
    e.value = static_cast<std::int16_t>(value);
    e.depth = static_cast<std::uint8_t>(depth);
    e.bound = bound;
    e.bestCell = best.cell;
    e.bestLetter = best.letter;
    e.bestLength = best.length;
}

} // namespace zorvanta
