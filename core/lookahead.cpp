// SPDX-License-Identifier: MIT
// lookahead.cpp: alpha-beta negamax with a transposition table over the moves of one position, and its plain twin.
#include "lookahead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

#include "bulkmemory.h"
#include "findwords.h"
#include "boardwalk.h"
#include "wordkey.h"

namespace zorvanta {

namespace {

constexpr int Infinity = 1000; // beyond any value: ten letters a ply, a few dozen plies

using namespace walk;

constexpr std::uint64_t mix(std::uint64_t x)
{
    // splitmix64's finaliser: every input bit moves every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::uint64_t cellKey(int cell, unsigned s) { return mix(std::uint64_t(cell) * 64 + s + 1); }
constexpr std::uint64_t depthKey(int depth) { return mix(0xD000 + std::uint64_t(depth)); }
constexpr std::uint64_t SideKey = mix(0x51DE);
constexpr std::uint64_t wordHash(WordKey key) { return mix(key ^ 0x3C3C3C3C3C3C3C3Cull); }

// A way to make a word that one walk of the board found: the word, the empty
// cell with the letter written there, and whether the chain keeps the stages'
// stops (only such a chain puts the word in the result list; any chain gives
// it a move).
struct Found {
    WordKey key;
    std::uint8_t cell;
    std::uint8_t letter; // 0..31 for А..Я
    bool kept;
};

// A move inside the search.
struct SearchMove {
    WordKey key;
    std::uint8_t length;
    std::uint8_t cell;
    std::uint8_t letter;
    std::uint8_t standing; // the longest word of the list still there after the move, see generate()
    int order;             // larger first
};

// Added to the order of the move that was best when the position was last searched.
constexpr int Hinted = 100;

// A word of the result list, with the empty cells its kept chains write into.
struct Listed {
    WordKey key;
    int length;
    std::uint32_t cells;
};

// The length of the longest of `listed` (longest first) still there after a
// move writes into `cell` and plays `key`: another word with a kept chain
// whose empty cell is another. Nothing the move does touches such a chain.
int standingAfter(const std::vector<Listed>& listed, WordKey key, int cell)
{
    for (const Listed& w : listed)
        if (w.key != key && (w.cells & ~(std::uint32_t{1} << cell)) != 0)
            return w.length;
    return 0;
}

// The number of steps between two cells along rows and columns: no chain from
// one reaches the other in fewer.
struct Distances {
    std::array<std::array<std::int8_t, Cells>, Cells> steps{};

    constexpr Distances()
    {
        for (int a = 0; a < Cells; ++a)
            for (int b = 0; b < Cells; ++b) {
                const int rows = a / BoardSize - b / BoardSize, columns = a % BoardSize - b % BoardSize;
                steps[a][b] = static_cast<std::int8_t>((rows < 0 ? -rows : rows) + (columns < 0 ? -columns : columns));
            }
    }
};
inline constexpr Distances distances;

enum class Bound : std::uint8_t { Exact, Lower, Upper };

struct Entry {
    std::uint64_t key = 0;
    std::int16_t value = 0;
    std::uint8_t depth = 0; // 0: empty
    Bound bound = Bound::Exact;
    std::uint8_t bestCell = 0xFF;
    std::uint8_t bestLetter = 0;
    std::uint8_t bestLength = 0;
};

} // namespace

struct Lookahead::Engine {
    const Trees& trees;
    const TreeNode* nodes;
    const std::uint8_t* longestThrough;
    const std::atomic<bool>* stop;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::vector<WordKey> excludedAtStart; // sorted

    // The position the search stands on.
    std::array<unsigned char, Cells> cells{};
    std::uint32_t letterCells = 0;
    int filled = 0;
    struct Played {
        WordKey key;
        int cell;
        unsigned letter;
    };
    std::vector<Played> played; // the moves of the line so far; their words are excluded as well
    std::uint64_t hash = 0;
    std::uint64_t rootHash = 0;            // of the position searched
    std::uint32_t rootLetterCells = 0;

    std::vector<Entry, BulkAllocator<Entry>> table;
    std::uint64_t tableMask = 0;
    std::uint64_t nodeCount = 0;
    std::uint64_t searchEntries = 0; // into search(), for the clock
    bool stopped = false;

    // What one position of the line holds: every way to make a word, sorted
    // by word, cell and letter; its result list's words, longest first; its
    // moves. A position's lists are made from its parent's, when the parent's
    // are at hand, by dropping what the last move wrote over and adding the
    // chains through its new letter. One per ply, kept between positions so
    // the search allocates nothing once it has gone as deep once. A level
    // may be left describing an earlier position (see tryKiller); its hash
    // tells.
    struct Level {
        std::uint64_t hash = 0; // of the position described
        bool valid = false;
        std::vector<Found> found;
        std::vector<Listed> listed;
        std::vector<SearchMove> moves;
    };
    std::vector<Level> levels;
    std::vector<Listed> sortedListed; // scratch
    std::vector<Found> fresh;         // scratch: the ways through the last letter, sorted
    // Per ply, the move that last settled a position two plies from the end
    // (length 0: none). Its neighbours in the tree mostly fall to it as well.
    std::vector<SearchMove> killers = std::vector<SearchMove>(Cells + 2);

    // The same board comes back along many lines: after other words written
    // with the same letters, and after the same moves in another order. What
    // depends on the board alone is kept, by a hash of its cells, in tables
    // whose slots hold one board at a time.
    std::uint64_t boardHash = 0;
    //
    // A board's ways lie in a ring, written on round and round; its slot
    // tells where they begin, counted from the ring's first write, so the
    // slot can tell whether they have been written over since.
    struct Ways {
        std::uint64_t board = 0;
        std::uint64_t start = 0;
        std::uint32_t count = 0;
        bool valid = false;
    };
    std::vector<Ways, BulkAllocator<Ways>> waysTable;
    std::vector<Found, BulkAllocator<Found>> waysRing;
    std::uint64_t waysWritten = 0;

    // The ways of the board kept in `slot`, or nothing when they are gone.
    const Found* keptWays(const Ways& slot) const
    {
        if (!slot.valid || slot.board != boardHash || waysWritten > slot.start + waysRing.size())
            return nullptr;
        return waysRing.data() + slot.start % waysRing.size();
    }

    void keepWays(Ways& slot, const std::vector<Found>& ways)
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
    // Per board, the longest few words whose chains take in one of the cells
    // written since the position searched, longer than a floor: the words
    // excluded at the start left out, but not those the line played, which
    // differ from line to line and are passed over when the table is read.
    static constexpr int KeptLongest = 4;
    struct Through {
        std::uint64_t key = 0; // the board's hash and the cells'; 0: empty
        std::uint8_t floor = 0;
        std::uint8_t count = 0;
        std::array<std::uint8_t, KeptLongest> length{};
        std::array<WordKey, KeptLongest> word{};
    };
    std::vector<Through, BulkAllocator<Through>> throughTable;

    // The longest words a walk keeps, for Through, longest first.
    bool keepSeveral = false;
    int floorLength = 0;
    int keptCount = 0;
    std::array<int, KeptLongest> keptLength{};
    std::array<WordKey, KeptLongest> keptWord{};
    std::size_t excludedPlayed = 0; // how many of the line's words count as excluded in a walk

    // The walks' state.
    std::uint32_t used = 0;
    std::vector<Found>* found = nullptr;
    int longestLength = 0;
    std::uint32_t through = 0; // when not 0, only chains through one of these cells count
    std::array<std::int8_t, Cells> throughSteps{}; // from each cell to the nearest of them

    Engine(const Board& board, const Trees& t, const WordList& exclusionList, const std::atomic<bool>* s,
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

    bool isExcluded(WordKey key) const
    {
        return std::any_of(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(excludedPlayed),
                           [key](const Played& p) { return p.key == key; })
               || std::binary_search(excludedAtStart.begin(), excludedAtStart.end(), key);
    }

    void play(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = static_cast<unsigned char>(LetterA + letter);
        letterCells |= std::uint32_t{1} << cell;
        ++filled;
        played.push_back({key, cell, letter});
        excludedPlayed = played.size();
        boardHash ^= cellKey(cell, letter);
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void undo(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = Star;
        letterCells &= ~(std::uint32_t{1} << cell);
        --filled;
        played.pop_back();
        excludedPlayed = played.size();
        boardHash ^= cellKey(cell, letter);
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void pass() { hash ^= SideKey; }

    // --- Every way to make a word: the four stages' walk with its stops noted, not obeyed.
    //
    // `seen` tells whether the chain has passed the cell `through` yet, when
    // there is one; until it has, a chain whose words all end before they
    // could reach that cell is cut.

    void record(WordKey key, int cell, unsigned letter, bool kept)
    {
        found->push_back({key, static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(letter), kept});
    }

    // The letters of the cells beside `cell` that the chain has not taken:
    // after an empty cell, the word can only go on with one of them.
    std::uint32_t lettersBeside(int cell) const
    {
        std::uint32_t letters = 0;
        for (std::uint32_t around = letterCells & neighbours.around[cell] & ~used; around != 0; around &= around - 1) {
            const unsigned s = cells[std::countr_zero(around)] - LetterA;
            if (s < 32)
                letters |= std::uint32_t{1} << s;
        }
        return letters;
    }

    // The fewest letters a word must have, once the chain of `length` cells
    // ends at `cell`, to take in the cell `through` as well.
    int reach(int cell, int length, bool seen) const
    {
        return seen ? length : length + throughSteps[static_cast<std::size_t>(cell)];
    }

    // Makes the walks count only chains through one of `cellSet`, or all when it is empty.
    void walkThrough(std::uint32_t cellSet)
    {
        through = cellSet;
        if (cellSet == 0)
            return;
        for (int cell = 0; cell < Cells; ++cell) {
            int steps = Cells;
            for (std::uint32_t c = cellSet; c != 0; c &= c - 1)
                steps = std::min<int>(steps, distances.steps[cell][std::countr_zero(c)]);
            throughSteps[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(steps);
        }
    }

    ZORVANTA_POPCOUNT_CLONES void enterAll(int cell, NodeRef parentRef, int depth, WordKey key, int star,
                                           unsigned starLetter, bool kept, unsigned char last, bool seen)
    {
        const TreeNode& parent = nodes[parentRef];
        const unsigned char b = cells[cell];
        if (b == Star) {
            if (star >= 0)
                return;
            const std::uint32_t next = lettersBeside(cell);
            if (next == 0 && depth == 0)
                return;
            const int least = reach(cell, depth + 1, seen);
            NodeRef child = parent.link & FirstChildMask;
            for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
                const auto s = static_cast<unsigned>(std::countr_zero(letters));
                if (longestThrough[child] < least)
                    continue;
                const WordKey longer = key | symbolKey(s, depth + 1);
                const bool keeps = kept && (depth != 0 || ((FirstLetterMask >> s) & 1u));
                const TreeNode& node = nodes[child];
                if (seen && depth + 1 >= 2 && endsWord(node))
                    record(longer, cell, s, keeps);
                if ((node.letters & next) != 0 && depth + 1 < MaxWordLength)
                    goOnAll(cell, child, depth + 1, longer, cell, s, keeps, seen);
            }
            return;
        }
        const unsigned s = b - LetterA;
        if (s >= 32 || !((parent.letters >> s) & 1u))
            return;
        const NodeRef child = childOf(parent, s);
        seen = seen || ((through >> cell) & 1u) != 0;
        if (longestThrough[child] < reach(cell, depth + 1, seen))
            return;
        const bool keeps = kept && !(star >= 0 && depth >= 3 && b == last && stopsDoubled(b));
        const WordKey longer = key | symbolKey(s, depth + 1);
        const TreeNode& node = nodes[child];
        if (seen && star >= 0 && depth + 1 >= 2 && endsWord(node))
            record(longer, star, starLetter, keeps);
        if (depth + 1 < MaxWordLength && node.letters != 0)
            goOnAll(cell, child, depth + 1, longer, star, starLetter, keeps, seen);
    }

    ZORVANTA_POPCOUNT_CLONES void goOnAll(int cell, NodeRef node, int length, WordKey key, int star,
                                          unsigned starLetter, bool kept, bool seen)
    {
        const unsigned char b = cells[cell];
        const std::uint32_t letters = nodes[node].letters;
        used |= std::uint32_t{1} << cell;
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            if (!((used >> next) & 1u) && mayEnter(cells[next], letters, star >= 0))
                enterAll(next, node, length, key, star, starLetter, kept, b, seen);
        }
        used &= ~(std::uint32_t{1} << cell);
    }

    // Every way to make a word into `into`, or, with `only` a set of cells,
    // the ways whose chain takes in one of them.
    void walkAll(std::vector<Found>& into, std::uint32_t only)
    {
        found = &into;
        used = 0;
        walkThrough(only);
        for (int cell = 0; cell < Cells; ++cell)
            enterAll(cell, RootNode, 0, 0, -1, 0, true, 0, only == 0);
        walkThrough(0);
    }

    // --- The longest word the result list would start with: the stages' walk, cut
    // wherever nothing longer than the best so far lies below.

    ZORVANTA_POPCOUNT_CLONES void enterLongest(int cell, NodeRef parentRef, int depth, WordKey key, bool star,
                                               unsigned char last, bool seen)
    {
        const TreeNode& parent = nodes[parentRef];
        const unsigned char b = cells[cell];
        if (b == Star) {
            if (star)
                return;
            const std::uint32_t next = lettersBeside(cell);
            if (next == 0 && depth == 0)
                return;
            const int least = reach(cell, depth + 1, seen);
            const std::uint32_t allowed = depth == 0 ? FirstLetterMask : ~std::uint32_t{0};
            NodeRef child = parent.link & FirstChildMask;
            for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
                const auto s = static_cast<unsigned>(std::countr_zero(letters));
                if (!((allowed >> s) & 1u) || longestThrough[child] < least || longestThrough[child] <= longestLength)
                    continue;
                const WordKey longer = key | symbolKey(s, depth + 1);
                if (seen)
                    reachedLongest(child, depth + 1, longer);
                if ((nodes[child].letters & next) != 0 && depth + 1 < MaxWordLength
                    && longestThrough[child] > longestLength)
                    goOnLongest(cell, child, depth + 1, longer, true, seen);
            }
            return;
        }
        const unsigned s = b - LetterA;
        if (s >= 32 || !((parent.letters >> s) & 1u))
            return;
        if (star && depth >= 3 && b == last && stopsDoubled(b))
            return;
        const NodeRef child = childOf(parent, s);
        seen = seen || ((through >> cell) & 1u) != 0;
        if (longestThrough[child] <= longestLength || longestThrough[child] < reach(cell, depth + 1, seen))
            return;
        const WordKey longer = key | symbolKey(s, depth + 1);
        if (star && seen)
            reachedLongest(child, depth + 1, longer);
        if (depth + 1 < MaxWordLength && nodes[child].letters != 0 && longestThrough[child] > longestLength)
            goOnLongest(cell, child, depth + 1, longer, star, seen);
    }

    void reachedLongest(NodeRef ref, int length, WordKey key)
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

    ZORVANTA_POPCOUNT_CLONES void goOnLongest(int cell, NodeRef node, int length, WordKey key, bool star, bool seen)
    {
        const unsigned char b = cells[cell];
        const std::uint32_t letters = nodes[node].letters;
        used |= std::uint32_t{1} << cell;
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            if (!((used >> next) & 1u) && mayEnter(cells[next], letters, star))
                enterLongest(next, node, length, key, star, b, seen);
        }
        used &= ~(std::uint32_t{1} << cell);
    }

    // The length of the longest word left, knowing one at least `floor` long;
    // with `only` a set of cells, of the words whose chains take in one of them.
    int longestWord(int floor, std::uint32_t only = 0)
    {
        if (trees.nodes.empty())
            return floor;
        longestLength = floor;
        used = 0;
        walkThrough(only);
        for (int cell = 0; cell < Cells; ++cell)
            enterLongest(cell, RootNode, 0, 0, false, 0, only == 0);
        walkThrough(0);
        return longestLength;
    }

    // The lists of the position before the last move, when levels[ply - 1] holds them.
    const Level* parentLevel(int ply) const
    {
        if (ply == 0 || played.empty())
            return nullptr;
        const Level& parent = levels[static_cast<std::size_t>(ply - 1)];
        const Played& last = played.back();
        const std::uint64_t before = hash ^ cellKey(last.cell, last.letter) ^ wordHash(last.key) ^ SideKey;
        return parent.valid && parent.hash == before ? &parent : nullptr;
    }

    // V_1 of the position, from the root's list and the cells written since:
    // the same for every line that comes to the same board.
    int longestNow()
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
    int longestAfter(int standing, std::uint32_t newCells)
    {
        const std::uint64_t key = (boardHash ^ mix(0xCE110000 + newCells)) | 1;
        Through& t = throughTable[key & (throughTable.size() - 1)];
        if (t.key == key && t.floor <= standing) {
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
        t.key = key;
        t.floor = static_cast<std::uint8_t>(standing);
        t.count = static_cast<std::uint8_t>(keptCount);
        for (int i = 0; i < keptCount; ++i) {
            t.length[i] = static_cast<std::uint8_t>(keptLength[i]);
            t.word[i] = keptWord[i];
        }
        for (int i = 0; i < keptCount; ++i)
            if (!isExcluded(keptWord[i]))
                return keptLength[i];
        return keptCount < KeptLongest ? standing : longestWord(standing, newCells);
    }

    // The lists of the position into levels[ply]. Each move carries the
    // length of the longest word that it leaves standing (standingAfter): that
    // word is still there after the move, so the move is worth at most its
    // length less that one's against a reply.
    void generate(int ply)
    {
        Level& level = levels[static_cast<std::size_t>(ply)];
        std::vector<Found>& all = level.found;
        all.clear();
        level.listed.clear();
        level.moves.clear();
        level.hash = hash;
        level.valid = true;
        if (trees.nodes.empty())
            return;
        const auto before = [](const Found& a, const Found& b) {
            return a.key != b.key ? a.key < b.key : a.cell != b.cell ? a.cell < b.cell : a.letter < b.letter;
        };
        Ways& slot = waysTable[boardHash & (waysTable.size() - 1)];
        const Found* known = keptWays(slot);
        if (known != nullptr) {
            all.assign(known, known + slot.count);
        } else if (const Level* parent = parentLevel(ply)) {
            const Played& last = played.back();
            fresh.clear();
            walkAll(fresh, std::uint32_t{1} << last.cell);
            std::sort(fresh.begin(), fresh.end(), before);
            // The parent's ways, less those through the cell now written,
            // merged with the new ones.
            auto next = fresh.begin();
            for (const Found& f : parent->found) {
                if (f.cell == last.cell)
                    continue;
                for (; next != fresh.end() && before(*next, f); ++next)
                    all.push_back(*next);
                all.push_back(f);
            }
            all.insert(all.end(), next, fresh.end());
        } else {
            walkAll(all, 0);
            std::sort(all.begin(), all.end(), before);
        }
        if (known == nullptr)
            keepWays(slot, all);

        for (std::size_t i = 0; i < all.size();) {
            std::size_t j = i;
            std::uint32_t keptCells = 0;
            for (; j < all.size() && all[j].key == all[i].key; ++j)
                if (all[j].kept)
                    keptCells |= std::uint32_t{1} << all[j].cell;
            const WordKey key = all[i].key;
            if (keptCells != 0 && !isExcluded(key)) {
                const auto length = static_cast<std::uint8_t>(keyLength(key));
                for (std::size_t k = i; k < j; ++k)
                    if (k == i || all[k].cell != all[k - 1].cell || all[k].letter != all[k - 1].letter)
                        level.moves.push_back({key, length, all[k].cell, all[k].letter, 0, 0});
                level.listed.push_back({key, length, keptCells});
            }
            i = j;
        }
        // Longest first, in the order they came within a length.
        std::array<std::size_t, MaxWordLength + 2> start{};
        for (const Listed& w : level.listed)
            ++start[static_cast<std::size_t>(MaxWordLength - w.length + 1)];
        for (std::size_t n = 1; n < start.size(); ++n)
            start[n] += start[n - 1];
        sortedListed.resize(level.listed.size());
        for (const Listed& w : level.listed)
            sortedListed[start[static_cast<std::size_t>(MaxWordLength - w.length)]++] = w;
        level.listed.swap(sortedListed);
        for (SearchMove& m : level.moves) {
            const int standing = standingAfter(level.listed, m.key, m.cell);
            m.standing = static_cast<std::uint8_t>(standing);
            m.order = m.length - standing;
        }
    }

    Entry& slot() { return table[hash & tableMask]; }

    int search(int depth, int ply, int alpha, int beta)
    {
        ++nodeCount;
        // The clock every sixteenth entry: the leaves counted among the
        // nodes between two entries must not make it skip its turn.
        if ((stop && stop->load(std::memory_order_relaxed))
            || (deadline && (++searchEntries & 15) == 0 && std::chrono::steady_clock::now() >= *deadline))
            stopped = true;
        if (stopped)
            return 0;
        if (depth == 0 || filled == Cells)
            return 0;
        if (depth == 1)
            return longestNow();

        const std::uint64_t key = hash ^ depthKey(depth);
        Entry& probe = table[key & tableMask];
        std::uint8_t hintCell = 0xFF, hintLetter = 0, hintLength = 0;
        if (probe.depth == depth && probe.key == key) {
            const int v = probe.value;
            if (probe.bound == Bound::Exact || (probe.bound == Bound::Lower && v >= beta)
                || (probe.bound == Bound::Upper && v <= alpha))
                return v;
            hintCell = probe.bestCell;
            hintLetter = probe.bestLetter;
            hintLength = probe.bestLength;
        }

        if (depth == 2) {
            // The move that settled the last such position may settle this
            // one without its lists: the position before shows it can be
            // played, and the longest answer to it is known by its board.
            const SearchMove& k = killers[static_cast<std::size_t>(ply)];
            const int v = k.length != 0 ? tryKiller(ply, k) : -Infinity;
            if (stopped)
                return 0;
            if (v >= beta) {
                store(key, v, depth, Bound::Lower, k);
                return v;
            }
        }

        generate(ply);
        std::vector<SearchMove>& moves = levels[static_cast<std::size_t>(ply)].moves;
        if (moves.empty())
            return 0; // a pass, and the other side passes too
        for (SearchMove& m : moves)
            if (m.cell == hintCell && m.letter == hintLetter && m.length == hintLength)
                m.order += Hinted;
        const auto ahead = [](const SearchMove& a, const SearchMove& b) {
            return a.order != b.order ? a.order > b.order : a.length > b.length;
        };

        int best = -Infinity;
        std::size_t bestIndex = 0;
        const std::size_t count = moves.size();
        for (std::size_t i = 0; i < count; ++i) {
            // One of the first few moves nearly always settles the position,
            // so they are picked one by one and the rest sorted only when needed.
            constexpr std::size_t Picked = 4;
            if (i < Picked)
                std::iter_swap(moves.begin() + static_cast<std::ptrdiff_t>(i),
                               std::min_element(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(), ahead));
            else if (i == Picked)
                std::sort(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(), ahead);
            const SearchMove m = moves[i];
            const int floor = m.standing;
            if (depth == 2 && m.length - floor <= std::max(best, alpha)) {
                // The rest are ordered by that bound, so none can do better
                // than it; the hinted moves that come first are not. Where it
                // is below the window, it is what the position is worth at most.
                best = std::max(best, m.length - floor);
                // Unhinted, the order is that bound, at most ten; hinted,
                // it is ninety at least.
                if (m.order > MaxWordLength)
                    continue;
                break;
            }
            play(m.cell, m.letter, m.key);
            int reply;
            if (depth == 2) {
                ++nodeCount;
                reply = filled == Cells ? 0 : longestNow();
            } else {
                // The move is worth its length less the reply, so the window moves by that length.
                reply = search(depth - 1, ply + 1, m.length - beta, m.length - std::max(alpha, best));
            }
            undo(m.cell, m.letter, m.key);
            if (stopped)
                return 0;
            const int v = m.length - reply;
            if (v > best) {
                best = v;
                bestIndex = i;
                if (best >= beta) {
                    if (depth == 2)
                        killers[static_cast<std::size_t>(ply)] = m;
                    break;
                }
            }
        }
        store(key, best, depth, best <= alpha ? Bound::Upper : best >= beta ? Bound::Lower : Bound::Exact,
              moves[bestIndex]);
        return best;
    }

    void store(std::uint64_t key, int value, int depth, Bound bound, const SearchMove& best)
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

    // The value of playing `k`, one ply from the end, when the position
    // before the last move shows it can be played: -Infinity when it cannot
    // tell.
    int tryKiller(int ply, const SearchMove& k)
    {
        const Level* parent = parentLevel(ply);
        if (parent == nullptr)
            return -Infinity;
        const Played last = played.back();
        if (k.cell == last.cell || cells[k.cell] != Star || isExcluded(k.key))
            return -Infinity;
        // Before the last move, the word had a chain writing this letter
        // here, and a kept chain whose empty cell is not the one the last
        // move wrote: neither went through that cell, so both still stand.
        const auto [from, to] = std::equal_range(parent->found.begin(), parent->found.end(), Found{k.key, 0, 0, false},
                                                 [](const Found& a, const Found& b) { return a.key < b.key; });
        bool chain = false, kept = false;
        for (auto f = from; f != to; ++f) {
            chain = chain || (f->cell == k.cell && f->letter == k.letter);
            kept = kept || (f->kept && f->cell != last.cell);
        }
        if (!chain || !kept)
            return -Infinity;
        play(k.cell, k.letter, k.key);
        ++nodeCount;
        const int reply = filled == Cells ? 0 : longestNow();
        undo(k.cell, k.letter, k.key);
        return k.length - reply;
    }
};

Lookahead::Lookahead(const Board& board, const Trees& trees, const WordList& exclusionList,
                     const std::atomic<bool>* stop, std::size_t tableBytes)
    : engine_(std::make_unique<Engine>(board, trees, exclusionList, stop, tableBytes))
{
    const WordList words = FindWords(board, trees, exclusionList);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (Move& move : FindMoves(board, words[i]))
            moves_.push_back({words[i], std::move(move), i, 0});
}

Lookahead::~Lookahead() = default;

bool Lookahead::searchDepth(int depth)
{
    assert(depth >= 1);
    Engine& e = *engine_;
    e.stopped = false;
    if (!e.levels[0].valid || e.levels[0].hash != e.hash)
        e.generate(0); // what the first replies' lists are made from
    std::vector<int> values(moves_.size());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const RootMove& m = moves_[i];
        const int cell = BoardSize * (m.move.row - 1) + (m.move.column - 1);
        const unsigned letter = m.move.letter - LetterA;
        const WordKey key = packedWord(m.word);
        e.play(cell, letter, key);
        const int reply = e.search(depth - 1, 1, -Infinity, Infinity);
        e.undo(cell, letter, key);
        if (e.stopped)
            return false;
        values[i] = static_cast<int>(m.word.size()) - reply;
    }
    for (std::size_t i = 0; i < moves_.size(); ++i)
        moves_[i].value = values[i];
    depth_ = depth;
    return true;
}

bool Lookahead::isExact() const
{
    return depth_ > 0 && depth_ >= Cells - engine_->filled;
}

bool Lookahead::isStopped() const
{
    return engine_->stopped;
}

void Lookahead::setDeadline(std::chrono::steady_clock::time_point deadline)
{
    engine_->deadline = deadline;
}

std::uint64_t Lookahead::nodes() const
{
    return engine_->nodeCount;
}

std::vector<LineStep> Lookahead::line(std::size_t index)
{
    assert(index < moves_.size());
    Engine& e = *engine_;
    e.stopped = false;
    std::vector<LineStep> steps;
    if (depth_ < 2)
        return steps;

    struct Played {
        int cell;
        unsigned letter;
        WordKey key;
    };
    std::vector<Played> undoList;
    Board board;
    std::copy(e.cells.begin(), e.cells.end(), board.cells.begin());
    WordList exclusions;
    for (const WordKey key : e.excludedAtStart) {
        Word w;
        unpackKey(key, w);
        exclusions.push_back(w);
    }
    const auto apply = [&](const Word& word, const Move& move) {
        const int cell = BoardSize * (move.row - 1) + (move.column - 1);
        const Played p{cell, static_cast<unsigned>(move.letter - LetterA), packedWord(word)};
        e.play(p.cell, p.letter, p.key);
        undoList.push_back(p);
        board.cells[static_cast<std::size_t>(cell)] = move.letter;
        exclusions.push_back(word);
    };

    const RootMove& root = moves_[index];
    apply(root.word, root.move);
    int value = static_cast<int>(root.word.size()) - root.value; // of the position now, at `depth`
    for (int depth = depth_ - 1; depth >= 1 && e.filled < Cells && !e.stopped; --depth) {
        const WordList words = FindWords(board, e.trees, exclusions);
        if (words.empty()) {
            steps.push_back({});
            break;
        }
        bool moved = false;
        for (std::size_t w = 0; w < words.size() && !moved && !e.stopped; ++w) {
            const int length = static_cast<int>(words[w].size());
            for (const Move& move : FindMoves(board, words[w])) {
                const int cell = BoardSize * (move.row - 1) + (move.column - 1);
                const auto letter = static_cast<unsigned>(move.letter - LetterA);
                const WordKey key = packedWord(words[w]);
                const int target = length - value; // what the reply must be worth
                e.play(cell, letter, key);
                const int reply = e.search(depth - 1, 1, target - 1, target + 1);
                e.undo(cell, letter, key);
                if (e.stopped)
                    break;
                if (reply == target) {
                    steps.push_back({move.row, move.column, move.letter, words[w]});
                    apply(words[w], move);
                    value = target;
                    moved = true;
                    break;
                }
            }
        }
        if (!moved)
            break;
    }
    for (auto p = undoList.rbegin(); p != undoList.rend(); ++p)
        e.undo(p->cell, p->letter, p->key);
    if (e.stopped)
        steps.clear();
    return steps;
}

std::optional<std::vector<RootMove>> LookaheadValues(const Board& board, const Trees& trees,
                                                     const WordList& exclusionList, int depth,
                                                     const std::atomic<bool>* stop)
{
    Lookahead search(board, trees, exclusionList, stop);
    for (int d = 1; d <= depth; ++d)
        if (!search.searchDepth(d))
            return std::nullopt;
    return search.moves();
}

// --- The plain engine: the definition, word for word.

int PlainPositionValue(const Board& board, const Trees& trees, const WordList& exclusionList, int depth)
{
    if (depth == 0 || CountFilledCells(board) == Cells)
        return 0;
    const WordList words = FindWords(board, trees, exclusionList);
    if (words.empty())
        return -PlainPositionValue(board, trees, exclusionList, depth - 1);
    int best = -Infinity;
    for (const Word& word : words) {
        WordList after = exclusionList;
        after.push_back(word);
        for (const Move& move : FindMoves(board, word)) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            best = std::max(best, static_cast<int>(word.size()) - PlainPositionValue(next, trees, after, depth - 1));
        }
    }
    return best;
}

std::vector<RootMove> PlainLookaheadValues(const Board& board, const Trees& trees, const WordList& exclusionList,
                                           int depth)
{
    std::vector<RootMove> out;
    const WordList words = FindWords(board, trees, exclusionList);
    for (std::size_t i = 0; i < words.size(); ++i) {
        WordList after = exclusionList;
        after.push_back(words[i]);
        for (Move& move : FindMoves(board, words[i])) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            const int value = static_cast<int>(words[i].size()) - PlainPositionValue(next, trees, after, depth - 1);
            out.push_back({words[i], std::move(move), i, value});
        }
    }
    return out;
}

} // namespace zorvanta
