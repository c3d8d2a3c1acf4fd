// SPDX-License-Identifier: MIT
// searchengine.h: the look-ahead's engine: the position it stands on, its tables' entries and its parts, for its own files alone.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "boardwalk.h"
#include "bulkmemory.h"
#include "lookahead.h"
#include "uDerevo.h"
#include "wordkey.h"

namespace zorvanta {

namespace engine {

using namespace walk;

constexpr int Infinity = 1000; // beyond any value: ten letters a ply, a few dozen plies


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
// move writes into a cell and plays a word: another word with a kept chain
// whose empty cell is another. Nothing the move does touches such a chain.
// Each cell keeps the first two such words, so a move asks at most two.
class StandingAfter {
public:
    // `moveCells`: the cells the moves write into.
    StandingAfter(const std::vector<Listed>& listed, std::uint32_t moveCells) : listed(listed)
    {
        first.fill(None);
        second.fill(None);
        std::uint32_t needFirst = moveCells, needSecond = 0;
        for (std::size_t i = 0; i < listed.size() && (needFirst | needSecond) != 0; ++i) {
            // A word stands after a move into any cell but its only empty one.
            const std::uint32_t c = listed[i].cells;
            const std::uint32_t stands = (c & (c - 1)) != 0 ? ~std::uint32_t{0} : ~c;
            for (std::uint32_t s = needSecond & stands; s != 0; s &= s - 1)
                second[static_cast<std::size_t>(std::countr_zero(s))] = static_cast<std::uint32_t>(i);
            needSecond &= ~stands;
            const std::uint32_t found = needFirst & stands;
            for (std::uint32_t s = found; s != 0; s &= s - 1)
                first[static_cast<std::size_t>(std::countr_zero(s))] = static_cast<std::uint32_t>(i);
            needFirst &= ~found;
            needSecond |= found;
        }
    }

    int operator()(WordKey key, int cell) const
    {
        const std::uint32_t i = first[static_cast<std::size_t>(cell)];
        if (i == None)
            return 0;
        if (listed[i].key != key)
            return listed[i].length;
        const std::uint32_t j = second[static_cast<std::size_t>(cell)];
        return j == None ? 0 : listed[j].length;
    }

private:
    static constexpr std::uint32_t None = ~std::uint32_t{0};
    const std::vector<Listed>& listed;
    std::array<std::uint32_t, Cells> first, second;
};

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

// The positions' table, shared by the threads of one analysis: what one
// finds, the other need not search again. Each slot is two words, the entry
// packed into one and its key mixed with it in the other, both read and
// written atomically but apart; a slot read halfway through another thread's
// write fails its key check and is a miss, never a wrong entry. Two slots a
// bucket: the first keeps the deeper search, the second the latest.
class PositionTable {
public:
    explicit PositionTable(std::size_t bytes);

    // The entry for `key`, searched `depth` plies on, if the table holds it.
    std::optional<Entry> find(std::uint64_t key, int depth) const;
    void store(const Entry& entry);

private:
    static constexpr std::size_t SlotWords = 2, BucketWords = 2 * SlotWords;
    static std::uint64_t pack(const Entry& e);
    static Entry unpack(std::uint64_t key, std::uint64_t data);
    std::uint64_t load(std::size_t word) const
    {
        return std::atomic_ref<const std::uint64_t>(words_[word]).load(std::memory_order_relaxed);
    }
    void put(std::size_t word, std::uint64_t value)
    {
        std::atomic_ref<std::uint64_t>(words_[word]).store(value, std::memory_order_relaxed);
    }

    // Written only through atomic_ref once the table is made.
    mutable std::vector<std::uint64_t, BulkAllocator<std::uint64_t>> words_;
    std::uint64_t bucketMask_ = 0;
};

// Per board, the longest few words whose chains take in one of the cells
// written since the position searched, longer than a floor: the words
// excluded at the start left out, but not those the line played, which
// differ from line to line and are passed over when the table is read.
constexpr int KeptLongest = 4;
struct Through {
    std::uint64_t key = 0; // the board's hash and the cells'; 0: empty
    std::uint8_t floor = 0;
    std::uint8_t count = 0;
    std::array<std::uint8_t, KeptLongest> length{};
    std::array<WordKey, KeptLongest> word{};
};

// The threads of one analysis share these too, as they share the positions'
// table: a slot is read and written word by word, its first word the key
// xor'ed with the others, so that a slot read halfway through another
// thread's write fails the key check and is a miss.
class ThroughTable {
public:
    explicit ThroughTable(std::size_t slots);

    // The slot of `key`, if the table holds it.
    std::optional<Through> find(std::uint64_t key) const;
    void store(const Through& through);

private:
    static constexpr std::size_t SlotWords = sizeof(Through) / sizeof(std::uint64_t);
    static_assert(sizeof(Through) == SlotWords * sizeof(std::uint64_t));
    // Written only through atomic_ref once the table is made.
    mutable std::vector<std::uint64_t, BulkAllocator<std::uint64_t>> words_;
    std::uint64_t slotMask_ = 0;
};

} // namespace engine

// The engine's files share its helpers; nothing outside them includes this header.
using namespace engine;

struct Lookahead::Engine {
    const Trees& trees;
    const TreeNode* nodes;
    const std::uint8_t* longestThrough;
    const TreeNode* backNodes;        // BackwardOf(trees)
    const std::uint8_t* backLongest;
    const NodeRef* beginningAt;
    const std::atomic<bool>* stop;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::uint64_t nodeLimit = 0; // see Lookahead::setNodeLimit
    std::vector<WordKey> excludedAtStart; // sorted

    // The position the search stands on.
    std::array<unsigned char, Cells> cells{};
    std::uint32_t letterCells = 0;
    std::array<std::uint32_t, 32> cellsOfLetter{}; // by letter, А first
    int filled = 0;
    struct Played {
        WordKey key;
        int cell;
        unsigned letter;
        bool gone; // the word can no longer be made on the board searched: see search()
        // The empty cells of the last chain found that could make the word
        // again: while they stay empty, that chain still can.
        std::uint32_t witness;
    };
    std::vector<Played> played; // the moves of the line so far; their words are excluded as well
    std::uint64_t hash = 0;
    // The words of the line that can no longer be made, hashed together.
    // Positions that differ only in such words are worth the same, so the
    // table knows a position by hash ^ forgotten.
    std::uint64_t forgotten = 0;
    std::uint64_t rootHash = 0;            // of the position searched
    std::uint32_t rootLetterCells = 0;

    // What a letter of a move counts: 1, or 2 for H_d (see
    // Lookahead::setHalfLastPly), where the last move of a line cut short
    // counts 1 all the same.
    int weight = 1;
    // What a letter of a move made now counts, `depth` plies from the line's end.
    int weightAt(int depth) const { return depth == 1 && filled < Cells - 1 ? 1 : weight; }
    // The value one ply from the line's end: the longest word, so counted.
    // With `most` at least 0, the caller asks only whether the value is
    // more than `most`: a value no more than it may be an upper bound (no
    // less than the true one), and a value more than it, a lower bound.
    int lastPly(int most = -1)
    {
        const int w = weightAt(1);
        return w * longestNow(most < 0 ? -1 : most / w);
    }

    std::shared_ptr<PositionTable> table; // shared with the other threads' engines
    std::uint64_t nodeCount = 0;
    std::uint64_t searchEntries = 0; // into search(), for the clock
    bool stopped = false;

    // Adds `f` to `ways`, sorted, or marks the last of them kept when it is
    // the same move: other chains for one word, one cell and one letter
    // stand or fall together, as the cell is the only empty one of each.
    static void addWay(std::vector<Found>& ways, const Found& f)
    {
        if (!ways.empty()) {
            Found& back = ways.back();
            if (back.key == f.key && back.cell == f.cell && back.letter == f.letter) {
                back.kept = back.kept || f.kept;
                return;
            }
        }
        ways.push_back(f);
    }

    static constexpr std::size_t Killers = 16; // a ply, see killers below

    // What one position of the line holds: every way to make a word, sorted
    // by word, cell and letter, each once; its result list's words, longest
    // first; its moves. A position's lists are made from those of the
    // nearest position up the line that made them, when they are at hand,
    // by dropping what the moves since wrote over and adding the chains
    // through their new letters. One per ply, kept between positions so the
    // search allocates nothing once it has gone as deep once. A level may be
    // left describing an earlier position (a killer settled this one before
    // its lists were made); its hash tells.
    struct Level {
        std::uint64_t hash = 0; // of the position described
        bool valid = false;
        std::vector<Found> found;
        std::vector<Listed> listed;
        std::vector<SearchMove, UntouchedAllocator<SearchMove>> moves; // written before read
        // What the ways tell of each killer of the plies below: whether the
        // move has a chain, and the cells of the word's kept chains. Its
        // children ask again and again about the same killers.
        struct KillerWays {
            WordKey key = 0; // 0: not known
            std::uint8_t cell = 0, letter = 0;
            bool chain = false;
            std::uint32_t keptCells = 0;
        };
        std::array<KillerWays, Killers> killerWays{};
    };
    std::vector<Level> levels;
    // The level Lookahead::line makes its lists on: below every ply a search reaches.
    static constexpr int LinePly = Cells + 1;
    std::vector<Listed> sortedListed; // scratch
    std::vector<Found> fresh;         // scratch: the ways through the letters written since the ancestor, sorted
    // Per ply, the last few moves that settled a position two plies from the
    // end, the latest first (length 0: none). Such a position's neighbours
    // in the tree mostly fall to one of them as well: with one kept, two thirds of such
    // positions did; with sixteen, a quarter fewer instructions are spent
    // at depth 4 and a third fewer to the end from six empty cells.
    std::vector<std::array<SearchMove, Killers>> killers =
        std::vector<std::array<SearchMove, Killers>>(Cells + 2);
    // The same, of positions three plies or more from the end searched in a
    // null window, which nineteen times in twenty the first move settles:
    // tried before the lists are made, such a move spares them. To the end
    // from seven empty cells, the 1.26 million lists made that far from the
    // end came down to 71 thousand.
    std::vector<std::array<SearchMove, Killers>> deepKillers =
        std::vector<std::array<SearchMove, Killers>>(Cells + 2);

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
    std::vector<Found, UntouchedAllocator<Found>> waysRing; // read only where written
    std::uint64_t waysWritten = 0;

    // The ways of the board kept in `slot`, or nothing when they are gone.
    const Found* keptWays(const Ways& slot) const
    {
        if (!slot.valid || slot.board != boardHash || waysWritten > slot.start + waysRing.size())
            return nullptr;
        return waysRing.data() + slot.start % waysRing.size();
    }

    void keepWays(Ways& slot, const std::vector<Found>& ways);
    std::shared_ptr<ThroughTable> throughTable; // shared with the other threads' engines, as `table`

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

    // With `shared`, the engine searches into that engine's tables, not new ones.
    Engine(const Board& board, const Trees& t, const WordList& exclusionList, const std::atomic<bool>* s,
           std::size_t tableBytes, const Engine* shared = nullptr);

    // One bit of 64 per word. `mayBeExcluded` has the bits of the words
    // excluded at the start and of those the line played: a word whose bit
    // it lacks is none of them, which settles most words asked about.
    static std::uint64_t filterBit(WordKey key) { return std::uint64_t{1} << ((key * 0x9E3779B97F4A7C15u) >> 58); }
    std::uint64_t excludedAtStartBits = 0;
    std::uint64_t mayBeExcluded = 0;

    bool isExcluded(WordKey key) const
    {
        if ((mayBeExcluded & filterBit(key)) == 0)
            return false;
        return std::any_of(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(excludedPlayed),
                           [key](const Played& p) { return p.key == key; })
               || std::binary_search(excludedAtStart.begin(), excludedAtStart.end(), key);
    }

    void play(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = static_cast<unsigned char>(LetterA + letter);
        letterCells |= std::uint32_t{1} << cell;
        cellsOfLetter[letter] |= std::uint32_t{1} << cell;
        ++filled;
        played.push_back({key, cell, letter, false, 0});
        excludedPlayed = played.size();
        mayBeExcluded |= filterBit(key);
        boardHash ^= cellKey(cell, letter);
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void undo(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = Star;
        letterCells &= ~(std::uint32_t{1} << cell);
        cellsOfLetter[letter] &= ~(std::uint32_t{1} << cell);
        --filled;
        played.pop_back();
        excludedPlayed = played.size();
        mayBeExcluded = excludedAtStartBits;
        for (const Played& p : played)
            mayBeExcluded |= filterBit(p.key);
        boardHash ^= cellKey(cell, letter);
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void pass() { hash ^= SideKey; }

    // --- Every way to make a word: the four stages' walk with its stops noted, not obeyed.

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

    void enterAll(int cell, NodeRef parentRef, int depth, WordKey key, int star,
                                           unsigned starLetter, bool kept, unsigned char last);

    void goOnAll(int cell, NodeRef node, int length, WordKey key, int star,
                                          unsigned starLetter, bool kept);

    // Every way to make a word into `into`, or, with `only` a set of cells,
    // the ways whose chain takes in one of them.
    void walkAll(std::vector<Found>& into, std::uint32_t only);

    // --- The longest word the result list would start with: the stages' walk, cut
    // wherever nothing longer than the best so far lies below.

    void enterLongest(int cell, NodeRef parentRef, int depth, WordKey key, bool star,
                                               unsigned char last);

    void reachedLongest(NodeRef ref, int length, WordKey key);

    void goOnLongest(int cell, NodeRef node, int length, WordKey key, bool star);

    // --- Either walk through given cells, starting from each of them: back
    // to where the word begins, by the backward trie, then on to its end as
    // above. The chain so far, `steps` cells read back from `anchor`, is
    // `back`: a word's key read backwards and put at the low end, the
    // anchor's letter lowest. `backByte` holds the cells' bytes; `backStar`
    // is the place in it of the empty cell, -1 for none, which is
    // `backStarCell` and takes `backStarLetter`. `All` for every way to make
    // a word, else for the longest word.

    template <bool All>
    void walkBack(int cell, NodeRef node, int steps, WordKey back);

    // From the beginning the backward trie's `node` stands for.
    template <bool All>
    void fromBeginning(NodeRef node, int steps, WordKey back);

    // Whether the chain read back breaks a rule of the forward walk's,
    // which it obeys as it goes (longest word) or notes (every way).
    bool backBreaksRule(int steps) const;

    // Either walk through the cells of `cellSet`, from each of them in turn.
    template <bool All>
    void walkFromEach(std::uint32_t cellSet);

    int anchor = 0;
    int backStar = -1;
    int backStarCell = 0;
    unsigned backStarLetter = 0;
    std::array<unsigned char, MaxWordLength> backByte{};

    // The length of the longest word left, knowing one at least `floor` long;
    // with `only` a set of cells written in the search, of the words whose
    // chains take in one of them.
    int longestWord(int floor, std::uint32_t only = 0);

    // The lists of the nearest position up the line, at most `Lookback`
    // plies before this one, that its level still describes, and in
    // `written` the cells the line has written since: empty there. A
    // position a killer settled made no lists, and the one above it may not
    // have made them yet, as it tries a killer first too; three plies back,
    // they are nearly always at hand.
    static constexpr int Lookback = 3;
    Level* ancestorLevel(int ply, std::uint32_t& written)
    {
        written = 0;
        std::uint64_t before = hash;
        for (int back = 1; back <= Lookback && back <= ply && back <= static_cast<int>(played.size()); ++back) {
            const Played& p = played[played.size() - static_cast<std::size_t>(back)];
            before ^= cellKey(p.cell, p.letter) ^ wordHash(p.key) ^ SideKey;
            written |= std::uint32_t{1} << p.cell;
            Level& level = levels[static_cast<std::size_t>(ply - back)];
            if (level.valid && level.hash == before)
                return &level;
        }
        return nullptr;
    }

    // V_1 of the position, from the root's list and the cells written since:
    // the same for every line that comes to the same board. With `upTo` at
    // least 0, a length may be a bound, as lastPly's value with `most`.
    int longestNow(int upTo = -1);

    // V_1 when the words whose chains miss the cells `newCells` are known, the
    // longest of them `standing` long: the longer of that and the longest
    // word through one of those cells. `upTo` as longestNow's.
    int longestAfter(int standing, std::uint32_t newCells, int upTo = -1);
    Through keepLongest(std::uint64_t key, int floor, std::uint32_t newCells);

    // The lists of the position into levels[ply]. Each move carries the
    // length of the longest word that it leaves standing (standingAfter): that
    // word is still there after the move, so the move is worth at most its
    // length less that one's against a reply.
    void generate(int ply);

    // Readies the engine to value the moves of the position searched.
    void startAtRoot(bool bounds)
    {
        stopped = false;
        killerBounds = bounds;
        if (!levels[0].valid || levels[0].hash != hash)
            generate(0); // what the first replies' lists are made from
    }

    int search(int depth, int ply, int alpha, int beta);
    int searchPosition(int depth, int ply, int alpha, int beta);

    // The key the table knows the position by, searched `depth` plies on,
    // and its entry there, if the table has one.
    std::uint64_t tableKey(int depth) const;
    std::optional<Entry> entryFor(std::uint64_t key, int depth) const { return table->find(key, depth); }

    // Whether the word of `key` may be made again on the board as it
    // stands: whether some chain of its letters, reading an empty cell as
    // any letter, holds an empty cell. Without one, no line from here can
    // play the word, and whether it is excluded changes nothing. Past a
    // budget of steps it answers yes, which is always safe.
    // `witness` gets the empty cells of the chain found, or 0.
    bool mayComeBack(WordKey key, std::uint32_t& witness) const;
    bool walkComeBack(WordKey key, std::uint32_t& witness) const;
    // mayComeBack's answers by board and word: the same board comes back
    // along many lines, and each asks again for every word it played.
    struct ComeBack {
        std::uint64_t tag = 0;
        std::uint32_t witness = 0;
        bool may = false;
    };
    static constexpr int ComeBackBits = 15;
    mutable std::vector<ComeBack> comeBacks = std::vector<ComeBack>(std::size_t{1} << ComeBackBits);

    // Whether the line's word `p`, not forgotten yet, can no longer be made
    // on the board as it stands; `witness` is its chain's, updated. A chain
    // found before whose empty cells are still empty can still make the
    // word. Found deeper, it holds higher up as well: the cells written below
    // are empty there, and an empty cell takes any letter.
    bool closedOff(const Played& p, std::uint32_t& witness) const
    {
        if (p.gone || (witness != 0 && (witness & letterCells) == 0))
            return false;
        return !mayComeBack(p.key, witness);
    }

    void store(std::uint64_t key, int value, int depth, Bound bound, const SearchMove& best);

    // Puts `m` first among the killers `k` of a ply.
    static void rememberKiller(std::array<SearchMove, Killers>& k, const SearchMove& m);

    // Whether `k` can be played here, as `ancestor`'s ways show it, the
    // cells `written` since empty there (`known`: what those ways tell of
    // `k`). False when they cannot tell: the move may still be one.
    bool killerPlayable(const Level& ancestor, std::uint32_t written, const SearchMove& k,
                        Level::KillerWays& known);
    // The value of playing `k`, one ply from the end, when `ancestor`
    // shows it can be played: -Infinity when it cannot tell. A value of
    // `beta` or more may be a bound: the move is worth at least that. A
    // value below `beta` says only that `k` does not settle the position.
    int tryKiller(const Level& ancestor, std::uint32_t written, const SearchMove& k, Level::KillerWays& known,
                  int beta);
    // Whether a killer that settles a position may give a bound rather
    // than its value: its longest reply is walked for only as long as it
    // can tell. That spares much of the last ply's work where the moves
    // are searched in a narrow window. Where each is searched in a full
    // one, the weaker bounds in the table cost more than they spare: at
    // depth 4 on the mid-game board, 13% more positions and 10% more time.
    bool killerBounds = true;
};

} // namespace zorvanta
