// SPDX-License-Identifier: MIT
// searchtables.cpp: the look-ahead's tables: the positions' table and the boards' tables, and their sizes.
#include "searchengine.h"

#include <cstring>


namespace zorvanta {

Lookahead::Engine::Engine(const Board& board, const Trees& t, const WordList& exclusionList, const std::atomic<bool>* s,
                          std::size_t tableBytes, const Engine* shared)
    : trees(t), nodes(t.nodes.data()), longestThrough(t.longest.data()), backNodes(BackwardOf(t).nodes.data()),
      backLongest(BackwardOf(t).longest.data()), beginningAt(BackwardOf(t).beginningAt.data()), stop(s)
{
    for (const Word& w : exclusionList)
        if (const WordKey key = packedWord(w))
            excludedAtStart.push_back(key);
    std::sort(excludedAtStart.begin(), excludedAtStart.end());
    for (const WordKey key : excludedAtStart)
        excludedAtStartBits |= filterBit(key);
    mayBeExcluded = excludedAtStartBits;
    for (int i = 0; i < Cells; ++i) {
        cells[i] = board.cells[static_cast<std::size_t>(i)];
        if (cells[i] != Star) {
            letterCells |= std::uint32_t{1} << i;
            if (isCapital(cells[i]))
                cellsOfLetter[static_cast<std::size_t>(cells[i] - LetterA)] |= std::uint32_t{1} << i;
            ++filled;
            boardHash ^= isCapital(cells[i]) ? cellKey(i, cells[i] - LetterA) : cellKey(i, 32 + cells[i]);
        }
    }
    hash = boardHash;
    for (const WordKey key : excludedAtStart)
        hash ^= wordHash(key);
    rootHash = hash;
    rootLetterCells = letterCells;
    table = shared ? shared->table : std::make_shared<PositionTable>(tableBytes);
    std::size_t entries = 1;
    while (entries * 2 * sizeof(Entry) <= tableBytes)
        entries *= 2;
    levels.resize(Cells + 2); // a line fills a cell a ply; so no level ever moves
    // The boards' tables take one and a half times as much as the
    // positions' table: the lists three quarters of it, the longest words
    // as much as it. Toward the end of the game the longest words' walks
    // are the largest part of the work; with a table of them a quarter as
    // large, the way to the end from six empty cells took 4% more
    // instructions (measured when the walks still started from every cell).
    waysTable.resize(std::max<std::size_t>(entries / 64, 64));
    waysRing.resize(std::max<std::size_t>(tableBytes * 3 / 4 / sizeof(Found), 256));
    std::size_t through = 64;
    while (through * 2 * sizeof(Through) <= tableBytes)
        through *= 2;
    throughTable = shared ? shared->throughTable : std::make_shared<ThroughTable>(through);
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
    table->store({key, static_cast<std::int16_t>(value), static_cast<std::uint8_t>(depth), bound, best.cell,
                  best.letter, best.length});
}

PositionTable::PositionTable(std::size_t bytes)
{
    std::size_t buckets = 1;
    while (buckets * 2 * BucketWords * sizeof(std::uint64_t) <= bytes)
        buckets *= 2;
    words_.assign(buckets * BucketWords, 0);
    bucketMask_ = buckets - 1;
}

std::uint64_t PositionTable::pack(const Entry& e)
{
    return std::uint64_t{static_cast<std::uint16_t>(e.value)} | std::uint64_t{e.depth} << 16
           | std::uint64_t{static_cast<std::uint8_t>(e.bound)} << 24 | std::uint64_t{e.bestCell} << 32
           | std::uint64_t{e.bestLetter} << 40 | std::uint64_t{e.bestLength} << 48;
}

Entry PositionTable::unpack(std::uint64_t key, std::uint64_t data)
{
    return {key,
            static_cast<std::int16_t>(static_cast<std::uint16_t>(data)),
            static_cast<std::uint8_t>(data >> 16),
            static_cast<Bound>(static_cast<std::uint8_t>(data >> 24)),
            static_cast<std::uint8_t>(data >> 32),
            static_cast<std::uint8_t>(data >> 40),
            static_cast<std::uint8_t>(data >> 48)};
}

std::optional<Entry> PositionTable::find(std::uint64_t key, int depth) const
{
    const std::size_t bucket = (key & bucketMask_) * BucketWords;
    for (std::size_t slot = bucket; slot < bucket + BucketWords; slot += SlotWords) {
        const std::uint64_t data = load(slot + 1);
        if ((load(slot) ^ data) == key && static_cast<std::uint8_t>(data >> 16) == depth && depth != 0)
            return unpack(key, data);
    }
    return std::nullopt;
}

void PositionTable::store(const Entry& entry)
{
    const std::size_t bucket = (entry.key & bucketMask_) * BucketWords;
    // The first slot is given up only to a search as deep, or to the same position.
    const std::uint64_t firstData = load(bucket + 1);
    const bool first = (load(bucket) ^ firstData) == entry.key
                       || static_cast<std::uint8_t>(firstData >> 16) <= entry.depth;
    const std::size_t slot = first ? bucket : bucket + SlotWords;
    const std::uint64_t data = pack(entry);
    put(slot + 1, data);
    put(slot, entry.key ^ data);
}

ThroughTable::ThroughTable(std::size_t slots)
{
    words_.assign(slots * SlotWords, 0);
    slotMask_ = slots - 1;
}

std::optional<Through> ThroughTable::find(std::uint64_t key) const
{
    const std::size_t first = (key & slotMask_) * SlotWords;
    std::array<std::uint64_t, SlotWords> slot;
    std::uint64_t check = 0;
    for (std::size_t i = 0; i < SlotWords; ++i) {
        slot[i] = std::atomic_ref<const std::uint64_t>(words_[first + i]).load(std::memory_order_relaxed);
        check ^= i == 0 ? 0 : slot[i];
    }
    if ((slot[0] ^ check) != key)
        return std::nullopt;
    slot[0] = key;
    Through through;
    std::memcpy(static_cast<void*>(&through), slot.data(), sizeof through);
    return through;
}

void ThroughTable::store(const Through& through)
{
    std::array<std::uint64_t, SlotWords> slot;
    std::memcpy(slot.data(), &through, sizeof through);
    const std::size_t first = (through.key & slotMask_) * SlotWords;
    std::uint64_t check = 0;
    for (std::size_t i = 1; i < SlotWords; ++i) {
        check ^= slot[i];
        std::atomic_ref<std::uint64_t>(words_[first + i]).store(slot[i], std::memory_order_relaxed);
    }
    std::atomic_ref<std::uint64_t>(words_[first]).store(through.key ^ check, std::memory_order_relaxed);
}

} // namespace zorvanta
