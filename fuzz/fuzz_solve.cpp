// SPDX-License-Identifier: MIT
// fuzz_solve.cpp: arbitrary boards and exclusions through the four stages and the moves, on a small dictionary.
//
// Input: up to 25 cell bytes row by row (below 0x80 an empty cell, otherwise the
// capital 0xC0 + the low five bits, so Windows-1251 text reads as itself; a
// short input leaves the other cells empty), then one exclusion per byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "check.h"
#include "cp1251.h"
#include "moves.h"
#include "solver.h"

namespace {

using namespace zorvanta;

using fuzz::fail;

// Real words and made-up ones that reach the corners: each length 2 to 10, words
// that begin with Й, Ъ, Ы or Ь, doubled Ъ, Ы, Ь and Э, a duplicate, and lines that
// are no words at all.
WordList smallDictionary()
{
    WordList words;
    for (const char* w : {"ДА", "НО", "ОН", "ОК", "КО", "ТО", "ЯК", "ЮГ", "ЭХ", "ЫК", "ЪЕ", "ЬО", "ЙОД",
                          "КОТ", "ТОК", "КОК", "ОКО", "РОТ", "ТОР", "ДОМ", "РАК", "БАК", "КОТ", "КОТЫ",
                          "КОТА", "МОДА", "АРКА", "КАРА", "КАРТА", "БАРКА", "РАМКА", "КЪЪ", "АБЫЫ",
                          "ОКЬЬА", "ЭЭЭЭЭ", "ТОРЭЭ", "КОКОКО", "ТОКАРКА", "АБВГДЕЖЗ", "КОКОКОКОК",
                          "АБВГДЕЖЗИК", "КОКОКОКОКО", "кот", "КОТ ", ""})
        words.push_back(test::cp(w));
    return words;
}

bool isWord(std::string_view w)
{
    if (w.size() < 2)
        return false;
    for (const char c : w)
        if (!isCapital(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool beginsNoWord(unsigned char c)
{
    return c == 0xC9 || c == 0xDA || c == 0xDB || c == 0xDC; // Й Ъ Ы Ь
}

bool stopsDoubled(unsigned char c)
{
    return c == 0xDA || c == 0xDB || c == 0xDC || c == 0xDD; // Ъ Ы Ь Э
}

// Whether `w` reads along a chain of distinct, orthogonally adjacent cells that
// holds exactly one empty cell, filled with an admissible letter. A chain is
// never taken past a Ъ, Ы, Ь or Э at the fourth or a later place that repeats
// the letter before it once the empty cell lies behind.
class ChainFinder {
public:
    ChainFinder(const Board& board, std::string_view w) : board_(board), w_(w) {}

    bool found()
    {
        for (int cell = 0; cell < 25; ++cell)
            if (extend(cell, 0, -1))
                return true;
        return false;
    }

private:
    bool extend(int cell, int i, int starAt)
    {
        const unsigned char b = board_.cells[cell];
        const auto wanted = static_cast<unsigned char>(w_[i]);
        if (b == Star) {
            if (starAt >= 0 || (i == 0 && beginsNoWord(wanted)))
                return false;
            starAt = i;
        } else if (b != wanted) {
            return false;
        } else if (i >= 3 && starAt >= 0 && b == board_.cells[chain_[i - 1]] && stopsDoubled(b)) {
            return false;
        }
        chain_[i] = cell;
        if (i + 1 == static_cast<int>(w_.size()))
            return starAt >= 0;
        const int row = cell / 5, column = cell % 5;
        const int next[4][2] = {{row, column + 1}, {row + 1, column}, {row, column - 1}, {row - 1, column}};
        for (const auto& [r, c] : next) {
            if (r < 0 || r > 4 || c < 0 || c > 4)
                continue;
            bool used = false;
            for (int k = 0; k <= i; ++k)
                used = used || chain_[k] == 5 * r + c;
            if (!used && extend(5 * r + c, i + 1, starAt))
                return true;
        }
        return false;
    }

    const Board& board_;
    std::string_view w_;
    int chain_[MaxWordLength]{};
};

// Whether `m` makes `w`: distinct, orthogonally adjacent cells spelling it,
// exactly one of them empty, the move's own cell taking the word's letter.
bool makes(const Board& board, std::string_view w, const Move& m)
{
    if (m.chain.size() != w.size())
        return false;
    int empties = 0;
    for (std::size_t i = 0; i < m.chain.size(); ++i) {
        const Cell c = m.chain[i];
        if (c.row < 1 || c.row > 5 || c.column < 1 || c.column > 5)
            return false;
        for (std::size_t k = 0; k < i; ++k)
            if (m.chain[k] == c)
                return false;
        if (i > 0 && std::abs(c.row - m.chain[i - 1].row) + std::abs(c.column - m.chain[i - 1].column) != 1)
            return false;
        const unsigned char cell = cellAt(board, c.row, c.column);
        if (cell == Star) {
            ++empties;
            if (c.row != m.row || c.column != m.column || m.letter != static_cast<unsigned char>(w[i]))
                return false;
        } else if (cell != static_cast<unsigned char>(w[i])) {
            return false;
        }
    }
    return empties == 1;
}

// Progress after the k-th of n units is (k / n) * 100, quotient first, in
// extended precision, rounded half to even.
class ProgressLog {
public:
    ProgressLog(std::size_t units, const char* stage) : units_(units), stage_(stage) {}

    ProgressCallback callback()
    {
        return [this](int p) {
            ++calls_;
            if (calls_ > units_)
                fail(stage_);
            const long double q = static_cast<long double>(calls_) / static_cast<long double>(units_);
            if (p != static_cast<int>(std::nearbyintl(q * 100.0L)))
                fail(stage_);
        };
    }
    void expectDone() const
    {
        if (calls_ != units_)
            fail(stage_);
    }

private:
    std::size_t units_;
    const char* stage_;
    std::size_t calls_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const WordList dictionary = smallDictionary();
    static const Trees trees = [] {
        Trees t;
        BuildTrees(t, dictionary);
        return t;
    }();
    static const std::set<Word> words = [] {
        std::set<Word> s;
        for (const Word& w : dictionary)
            if (isWord(w))
                s.insert(w);
        return s;
    }();

    Board board;
    for (std::size_t i = 0; i < size && i < 25; ++i)
        board.cells[i] = data[i] < 0x80 ? Star : static_cast<unsigned char>(LetterA + (data[i] & 0x1F));
    WordList exclusionList;
    for (std::size_t i = 25; i < size; ++i) {
        Word w = dictionary[data[i] % dictionary.size()];
        if (data[i] >= 0xC0) // the same word in small letters, which excludes nothing
            for (char& c : w)
                c = isCapital(static_cast<unsigned char>(c)) ? static_cast<char>(c + 0x20) : c;
        exclusionList.push_back(w);
    }
    const std::set<Word> excluded(exclusionList.begin(), exclusionList.end());

    const BoardWord stale(std::string_view("stale"));
    BoardWordList candidateList{stale};
    ExpandedWordList expandedList;
    expandedList.push_back(stale);
    WordList matchList, resultList{"stale"};
    candidateList.clear();

    ProgressLog walk(25, "stage 1 progress");
    CollectCandidates(board, candidateList, walk.callback());
    walk.expectDone();
    for (const BoardWord& candidate : candidateList) {
        const std::string_view w = candidate.view();
        if (w.size() < 2 || w.size() > static_cast<std::size_t>(MaxWordLength)
            || std::count(w.begin(), w.end(), static_cast<char>(Star)) != 1
            || std::count_if(w.begin(), w.end(), [](char c) { return isCapital(static_cast<unsigned char>(c)); })
                   != static_cast<std::ptrdiff_t>(w.size() - 1))
            fail("a malformed candidate", w);
    }

    // Byte order is the Russian alphabet for "*" and А..Я.
    const std::set<Word> distinct = [&] {
        std::set<Word> s;
        for (const BoardWord& w : candidateList)
            s.insert(w.str());
        return s;
    }();
    SortCandidates(candidateList);
    if (candidateList.size() != distinct.size()
        || !std::equal(candidateList.begin(), candidateList.end(), distinct.begin(),
                       [](const BoardWord& a, const Word& b) { return a == b; }))
        fail("stage 2 is not the distinct candidates in order");

    ProgressLog expand(candidateList.size(), "stage 3 progress");
    ExpandCandidates(candidateList, expandedList, expand.callback());
    expand.expectDone();
    std::size_t expected = 0;
    for (const BoardWord& w : candidateList)
        expected += w[0] == static_cast<char>(Star) ? FirstLetters.size() : AllLetters.size();
    if (expandedList.size() != expected)
        fail("the expansion has the wrong size");

    ProgressLog filter(expandedList.size(), "stage 4 progress");
    FilterByDictionary(trees, expandedList, candidateList, filter.callback());
    filter.expectDone();
    BuildResultList(candidateList, matchList, exclusionList, resultList);

    std::set<Word> seen;
    for (std::size_t i = 0; i < resultList.size(); ++i) {
        const Word& w = resultList[i];
        if (!words.contains(w))
            fail("a result that is no dictionary word", w);
        if (!ChainFinder(board, w).found())
            fail("a result that reads along no chain through one empty cell", w);
        const std::vector<Move> moves = FindMoves(board, w);
        if (moves.empty())
            fail("a result without a move", w);
        for (std::size_t k = 0; k < moves.size(); ++k) {
            if (!makes(board, w, moves[k]))
                fail("a move that does not make its word", w);
            if (k > 0
                && std::tie(moves[k - 1].row, moves[k - 1].column, moves[k - 1].letter)
                       >= std::tie(moves[k].row, moves[k].column, moves[k].letter))
                fail("moves out of order or repeated", w);
        }
        if (excluded.contains(w))
            fail("an excluded result", w);
        if (!seen.insert(w).second)
            fail("a repeated result", w);
        if (i > 0 && resultList[i - 1].size() < w.size())
            fail("a result longer than the one before", w);
    }
    for (const Word& w : words)
        if (!excluded.contains(w) && !seen.contains(w) && ChainFinder(board, w).found())
            fail("a playable word is missing", w);
    for (std::size_t i = 1; i < matchList.size(); ++i)
        if (!(matchList[i - 1] < matchList[i]))
            fail("hits not sorted without repeats", matchList[i]);
    return 0;
}
