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
    std::vector<WordKey> played; // the words of the line so far, excluded as well
    std::uint64_t hash = 0;

    std::vector<Entry, BulkAllocator<Entry>> table;
    std::uint64_t tableMask = 0;
    std::uint64_t nodeCount = 0;
    bool stopped = false;

    // Scratch lists per ply, kept between positions so the search allocates
    // nothing once it has gone as deep once.
    std::vector<std::vector<Found>> foundAt;
    std::vector<std::vector<SearchMove>> movesAt;

    // The walks' state.
    std::uint32_t used = 0;
    std::vector<Found>* found = nullptr;
    int longestLength = 0;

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
                if (isCapital(cells[i]))
                    hash ^= cellKey(i, cells[i] - LetterA);
                else
                    hash ^= cellKey(i, 32 + cells[i]);
            }
        }
        for (const WordKey key : excludedAtStart)
            hash ^= wordHash(key);
        std::size_t entries = 1;
        while (entries * 2 * sizeof(Entry) <= tableBytes)
            entries *= 2;
        table.resize(entries);
        tableMask = entries - 1;
    }

    bool isExcluded(WordKey key) const
    {
        return std::find(played.begin(), played.end(), key) != played.end()
               || std::binary_search(excludedAtStart.begin(), excludedAtStart.end(), key);
    }

    void play(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = static_cast<unsigned char>(LetterA + letter);
        letterCells |= std::uint32_t{1} << cell;
        ++filled;
        played.push_back(key);
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void undo(int cell, unsigned letter, WordKey key)
    {
        cells[cell] = Star;
        letterCells &= ~(std::uint32_t{1} << cell);
        --filled;
        played.pop_back();
        hash ^= cellKey(cell, letter) ^ wordHash(key) ^ SideKey;
    }

    void pass() { hash ^= SideKey; }

    // --- Every way to make a word: the four stages' walk with its stops noted, not obeyed.

    void record(WordKey key, int cell, unsigned letter, bool kept)
    {
        found->push_back({key, static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(letter), kept});
    }

    ZORVANTA_POPCOUNT_CLONES void enterAll(int cell, NodeRef parentRef, int depth, WordKey key, int star,
                                           unsigned starLetter, bool kept, unsigned char last)
    {
        const TreeNode& parent = nodes[parentRef];
        const unsigned char b = cells[cell];
        if (b == Star) {
            if (star >= 0)
                return;
            const bool letterNext = (letterCells & neighbours.around[cell] & ~used) != 0;
            if (!letterNext && depth == 0)
                return;
            NodeRef child = parent.link & FirstChildMask;
            for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
                const auto s = static_cast<unsigned>(std::countr_zero(letters));
                const WordKey longer = key | symbolKey(s, depth + 1);
                const bool keeps = kept && (depth != 0 || ((FirstLetterMask >> s) & 1u));
                const TreeNode& node = nodes[child];
                if (depth + 1 >= 2 && endsWord(node))
                    record(longer, cell, s, keeps);
                if (letterNext && depth + 1 < MaxWordLength && node.letters != 0)
                    goOnAll(cell, child, depth + 1, longer, cell, s, keeps);
            }
            return;
        }
        const unsigned s = b - LetterA;
        if (s >= 32 || !((parent.letters >> s) & 1u))
            return;
        const bool keeps = kept && !(star >= 0 && depth >= 3 && b == last && stopsDoubled(b));
        const NodeRef child = childOf(parent, s);
        const WordKey longer = key | symbolKey(s, depth + 1);
        const TreeNode& node = nodes[child];
        if (star >= 0 && depth + 1 >= 2 && endsWord(node))
            record(longer, star, starLetter, keeps);
        if (depth + 1 < MaxWordLength && node.letters != 0)
            goOnAll(cell, child, depth + 1, longer, star, starLetter, keeps);
    }

    ZORVANTA_POPCOUNT_CLONES void goOnAll(int cell, NodeRef node, int length, WordKey key, int star,
                                          unsigned starLetter, bool kept)
    {
        const unsigned char b = cells[cell];
        used |= std::uint32_t{1} << cell;
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            if (!((used >> next) & 1u))
                enterAll(next, node, length, key, star, starLetter, kept, b);
        }
        used &= ~(std::uint32_t{1} << cell);
    }

    // --- The longest word the result list would start with: the stages' walk, cut
    // wherever nothing longer than the best so far lies below.

    ZORVANTA_POPCOUNT_CLONES void enterLongest(int cell, NodeRef parentRef, int depth, WordKey key, bool star,
                                               unsigned char last)
    {
        const TreeNode& parent = nodes[parentRef];
        const unsigned char b = cells[cell];
        if (b == Star) {
            if (star)
                return;
            const bool letterNext = (letterCells & neighbours.around[cell] & ~used) != 0;
            if (!letterNext && depth == 0)
                return;
            const std::uint32_t allowed = depth == 0 ? FirstLetterMask : ~std::uint32_t{0};
            NodeRef child = parent.link & FirstChildMask;
            for (std::uint32_t letters = parent.letters; letters != 0; letters &= letters - 1, ++child) {
                const auto s = static_cast<unsigned>(std::countr_zero(letters));
                if (!((allowed >> s) & 1u) || longestThrough[child] <= longestLength)
                    continue;
                const WordKey longer = key | symbolKey(s, depth + 1);
                reachedLongest(child, depth + 1, longer);
                if (letterNext && depth + 1 < MaxWordLength && nodes[child].letters != 0
                    && longestThrough[child] > longestLength)
                    goOnLongest(cell, child, depth + 1, longer, true);
            }
            return;
        }
        const unsigned s = b - LetterA;
        if (s >= 32 || !((parent.letters >> s) & 1u))
            return;
        if (star && depth >= 3 && b == last && stopsDoubled(b))
            return;
        const NodeRef child = childOf(parent, s);
        if (longestThrough[child] <= longestLength)
            return;
        const WordKey longer = key | symbolKey(s, depth + 1);
        if (star)
            reachedLongest(child, depth + 1, longer);
        if (depth + 1 < MaxWordLength && nodes[child].letters != 0 && longestThrough[child] > longestLength)
            goOnLongest(cell, child, depth + 1, longer, star);
    }

    void reachedLongest(NodeRef ref, int length, WordKey key)
    {
        if (length >= 2 && length > longestLength && endsWord(nodes[ref]) && !isExcluded(key))
            longestLength = length;
    }

    ZORVANTA_POPCOUNT_CLONES void goOnLongest(int cell, NodeRef node, int length, WordKey key, bool star)
    {
        const unsigned char b = cells[cell];
        used |= std::uint32_t{1} << cell;
        for (int i = 0; i < neighbours.count[cell]; ++i) {
            const int next = neighbours.cell[cell][i];
            if (!((used >> next) & 1u))
                enterLongest(next, node, length, key, star, b);
        }
        used &= ~(std::uint32_t{1} << cell);
    }

    // V_1: the length of the longest word left, knowing one at least `floor` long.
    int longestWord(int floor)
    {
        if (trees.nodes.empty())
            return 0;
        longestLength = floor;
        used = 0;
        for (int cell = 0; cell < Cells; ++cell)
            enterLongest(cell, RootNode, 0, 0, false, 0);
        return longestLength;
    }

    // The moves of the position into movesAt[ply], each with the length of
    // the longest word that it leaves standing: a word of the result list,
    // not its own, with a chain whose empty cell is another. That word is
    // still there after the move, so the move is worth at most its length
    // less that one's against a reply.
    void generate(int ply)
    {
        if (foundAt.size() <= static_cast<std::size_t>(ply)) {
            foundAt.resize(static_cast<std::size_t>(ply) + 1);
            movesAt.resize(static_cast<std::size_t>(ply) + 1);
        }
        std::vector<Found>& all = foundAt[static_cast<std::size_t>(ply)];
        std::vector<SearchMove>& moves = movesAt[static_cast<std::size_t>(ply)];
        all.clear();
        moves.clear();
        if (trees.nodes.empty())
            return;
        found = &all;
        used = 0;
        for (int cell = 0; cell < Cells; ++cell)
            enterAll(cell, RootNode, 0, 0, -1, 0, true, 0);
        std::sort(all.begin(), all.end(), [](const Found& a, const Found& b) {
            return a.key != b.key ? a.key < b.key : a.cell != b.cell ? a.cell < b.cell : a.letter < b.letter;
        });

        // The result list's words, longest first, with the empty cells of their kept chains.
        struct Listed {
            WordKey key;
            int length;
            std::uint32_t cells;
        };
        // The longest few: one of them nearly always stands beside a move,
        // and when none does the bound is only weaker.
        std::array<Listed, 4> top{};
        std::size_t topCount = 0;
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
                        moves.push_back({key, length, all[k].cell, all[k].letter, 0, 0});
                Listed w{key, length, keptCells};
                if (topCount < top.size())
                    top[topCount++] = w;
                else if (w.length > top.back().length)
                    top.back() = w;
                for (std::size_t t = topCount - 1; t > 0 && top[t].length > top[t - 1].length; --t)
                    std::swap(top[t], top[t - 1]);
            }
            i = j;
        }
        for (SearchMove& m : moves) {
            int standing = 0;
            for (std::size_t t = 0; t < topCount; ++t) {
                const Listed& w = top[t];
                if (w.key != m.key && (w.cells & ~(std::uint32_t{1} << m.cell)) != 0) {
                    standing = w.length;
                    break;
                }
            }
            m.standing = static_cast<std::uint8_t>(standing);
            m.order = m.length - standing;
        }
    }

    Entry& slot() { return table[hash & tableMask]; }

    int search(int depth, int ply, int alpha, int beta)
    {
        ++nodeCount;
        if ((stop && stop->load(std::memory_order_relaxed))
            || (deadline && (nodeCount & 15) == 0 && std::chrono::steady_clock::now() >= *deadline))
            stopped = true;
        if (stopped)
            return 0;
        if (depth == 0 || filled == Cells)
            return 0;
        if (depth == 1)
            return longestWord(0);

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

        generate(ply);
        std::vector<SearchMove>& moves = movesAt[static_cast<std::size_t>(ply)];
        if (moves.empty())
            return 0; // a pass, and the other side passes too
        for (SearchMove& m : moves)
            if (m.cell == hintCell && m.letter == hintLetter && m.length == hintLength)
                m.order += Hinted;
        std::sort(moves.begin(), moves.end(), [](const SearchMove& a, const SearchMove& b) {
            return a.order != b.order ? a.order > b.order : a.length > b.length;
        });

        int best = -Infinity;
        std::size_t bestIndex = 0;
        const std::size_t count = moves.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The list may move when a deeper ply grows the scratch lists.
            const SearchMove m = movesAt[static_cast<std::size_t>(ply)][i];
            const int floor = m.standing;
            if (depth == 2 && m.length - floor <= best) {
                // The rest are ordered by that bound, so none can do better;
                // the hinted moves that come first are not.
                if (m.order >= Hinted)
                    continue;
                break;
            }
            play(m.cell, m.letter, m.key);
            int reply;
            if (depth == 2) {
                ++nodeCount;
                reply = filled == Cells ? 0 : longestWord(floor);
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
                if (best >= beta)
                    break;
            }
        }
        const SearchMove& chosen = movesAt[static_cast<std::size_t>(ply)][bestIndex];
        Entry& e = table[key & tableMask];
        e.key = key;
        e.value = static_cast<std::int16_t>(best);
        e.depth = static_cast<std::uint8_t>(depth);
        e.bound = best <= alpha ? Bound::Upper : best >= beta ? Bound::Lower : Bound::Exact;
        e.bestCell = chosen.cell;
        e.bestLetter = chosen.letter;
        e.bestLength = chosen.length;
        return best;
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
