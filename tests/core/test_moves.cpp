// SPDX-License-Identifier: MIT
// test_moves.cpp: the moves that make a word, on small boards and on the results of random solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "board_words.h"
#include "cp1251.h"
#include "moves.h"
#include "solver.h"

namespace zorvanta {
namespace {

using test::boardOf;
using test::cp;
using test::texts;

// "R,C L: R,C R,C ..." in Windows-1251, the letter as one byte.
std::string describe(const Move& m)
{
    std::string out = std::to_string(m.row) + ',' + std::to_string(m.column) + ' ' + static_cast<char>(m.letter) + ':';
    for (const Cell& c : m.chain)
        out += ' ' + std::to_string(c.row) + ',' + std::to_string(c.column);
    return out;
}

// Keeps the order of the moves, so a comparison with a written list checks how FindMoves sorts
// them and that none comes twice, as well as which moves there are.
std::vector<std::string> described(const std::vector<Move>& moves)
{
    std::vector<std::string> out;
    for (const Move& m : moves)
        out.push_back(describe(m));
    return out;
}

// The literals are UTF-8 while describe() puts the letter in as a Windows-1251 byte; cp() brings
// them to the same bytes, digits and punctuation being equal in both.
std::vector<std::string> expected(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> out;
    for (const char* m : utf8)
        out.push_back(cp(m));
    return out;
}

// Ф fills the cells a case does not use: no word below holds it.
TEST(FindMoves, SmallBoards)
{
    // `moves` is the whole answer in order, and an empty list means that the word can't be made on
    // the board.
    struct Case {
        const char* name;
        const char* board;
        const char* word;
        std::vector<std::string> moves;
    };
    // A dot is an empty cell, and rows and columns count from 1: "КО.ФФ" as the first row leaves
    // (1,3) open, where Т completes КОТ.
    const Case cases[] = {
        {"straight", "КО.ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОТ", expected({"1,3 Т: 1,1 1,2 1,3"})},
        {"bending", "КОФФФ/Ф.ФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОТ", expected({"2,2 Т: 1,1 1,2 2,2"})},
        {"the empty cell first", "ФФФФФ/ФФФФФ/ФФ.ОТ/ФФФФФ/ФФФФФ", "КОТ", expected({"3,3 К: 3,3 3,4 3,5"})},
        {"made in two cells, by cell", "КО.ФФ/Ф.ФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОТ",
         expected({"1,3 Т: 1,1 1,2 1,3", "2,2 Т: 1,1 1,2 2,2"})},
        {"one cell, two letters, by letter", ".ОТФФ/ОФФФФ/КФФФФ/ФФФФФ/ФФФФФ", "КОТ",
         expected({"1,1 К: 1,1 1,2 1,3", "1,1 Т: 3,1 2,1 1,1"})},
        // Both chains reach (2,2) with Т; the one through (1,2) is walked first.
        {"one cell and letter by two chains, listed once", "КОФФФ/О.ФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОТ",
         expected({"2,2 Т: 1,1 1,2 2,2"})},
        {"two empty cells needed", "К..ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОТ", {}},
        // К-О-К would need (1,1) twice.
        {"no cell twice", "КОФФФ/.ФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "КОКА", {}},
        {"a palindrome reads both ways", "ОК.ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "ОКО", expected({"1,3 О: 1,1 1,2 1,3"})},
        // The game allows what the solver's walk leaves out.
        {"doubled Ы behind the empty cell", ".АЫЫФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "БАЫЫ", expected({"1,1 Б: 1,1 1,2 1,3 1,4"})},
        {"Ы as first letter", ".АФФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ", "ЫА", expected({"1,1 Ы: 1,1 1,2"})},
        {"ten letters", "КОКОК/ФФФФО/Ф.КОК/ФФФФФ/ФФФФФ", "КОКОКОКОКО",
         expected({"3,2 О: 1,1 1,2 1,3 1,4 1,5 2,5 3,5 3,4 3,3 3,2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(FindMoves(boardOf(c.board), cp(c.word))), c.moves);
    }
}

// In turn: no letters, one letter, eleven letters, a star inside, lower case, Latin letters and a
// zero byte at the end. The single К would fit into any empty cell here, so its empty result comes
// from a rule on the word and not from the board.
TEST(FindMoves, NothingForWhatIsNoWord)
{
    const Board board = boardOf("КО.../...../...../...../.....");
    for (const std::string& word : {std::string(), cp("К"), cp("КОКОКОКОКОТ"), cp("К*Т"), cp("кот"), std::string("KOT"),
                                    cp("КОТ") + '\0'}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(FindMoves(board, word).empty());
    }
}

// --- Random solves ---------------------------------------------------------------

// Where the move's chain breaks the rules of a move of `word`, or nothing.
std::string fault(const Board& board, std::string_view word, const Move& m)
{
    // Must come first: the loop below uses the chain's index to read `word`.
    if (m.chain.size() != word.size())
        return "chain length";
    std::set<Cell> seen;
    int empties = 0;
    for (std::size_t i = 0; i < m.chain.size(); ++i) {
        const Cell c = m.chain[i];
        if (c.row < 1 || c.row > 5 || c.column < 1 || c.column > 5)
            return "off the board";
        // insert() returns false in `second` when the cell is already in the set, that is, when
        // the chain crosses itself.
        if (!seen.insert(c).second)
            return "a cell twice";
        // Row and column distances together must be 1. A diagonal step gives 2, and a jump from
        // (1,5) to (2,1) gives 1 + 4 = 5.
        if (i > 0 && std::abs(c.row - m.chain[i - 1].row) + std::abs(c.column - m.chain[i - 1].column) != 1)
            return "not adjacent";
        // cellAt() takes coordinates from 1, and the range check above has to precede it.
        const unsigned char cell = cellAt(board, c.row, c.column);
        if (cell == Star) {
            ++empties;
            // The letter is compared as unsigned char because Cyrillic bytes lie above 127 and
            // would be negative in a signed char.
            if (c.row != m.row || c.column != m.column || m.letter != static_cast<unsigned char>(word[i]))
                return "the empty cell is not the move's";
        } else if (cell != static_cast<unsigned char>(word[i])) {
            return "spells something else";
        }
    }
    // No cell repeats and an empty one must be the move's own, so the count here is 0 or 1. Zero
    // means that the board spells the word already without a new letter.
    return empties == 1 ? "" : "not one empty cell";
}

// The (cell, letter) pairs that make `word`, found another way: write the
// letter into the cell, block every other empty cell, and look for the word
// through that cell.
std::set<std::tuple<int, int, unsigned char>> movesByFilling(const Board& board, std::string_view word)
{
    std::set<std::tuple<int, int, unsigned char>> out;
    for (int e = 0; e < 25; ++e) {
        if (board.cells[e] != Star)
            continue;
        // The set tries each distinct letter once: two fillings for КОКОК, not five.
        for (const char letter : std::set<char>(word.begin(), word.end())) {
            Board filled = board;
            // Zero matches no letter of the words searched for, so a chain can't pass through the
            // other empty cells.
            std::replace(filled.cells.begin(), filled.cells.end(), Star, static_cast<unsigned char>(0));
            filled.cells[e] = static_cast<unsigned char>(letter);
            std::vector<int> path;
            // Depth-first search in which `path` holds the cells taken so far and its size is the
            // index of the next letter to match. The lambda gets itself as `self` in order to
            // recurse.
            const auto trace = [&](const auto& self, int cell) -> bool {
                if (filled.cells[cell] != static_cast<unsigned char>(word[path.size()])
                    || std::find(path.begin(), path.end(), cell) != path.end())
                    return false;
                path.push_back(cell);
                // A full-length chain counts only if it passes through the filled cell; otherwise
                // the word stood on the board before the move.
                bool found = path.size() == word.size() && std::find(path.begin(), path.end(), e) != path.end();
                const int r = cell / 5, c = cell % 5;
                // Going on only while letters remain keeps word[path.size()] in range. The column
                // check stops cell 4, the end of the first row, from having cell 5 as its right
                // neighbour.
                if (path.size() < word.size())
                    for (const auto& [nr, nc] : {std::pair{r, c + 1}, {r + 1, c}, {r, c - 1}, {r - 1, c}})
                        found = found || (nr >= 0 && nr < 5 && nc >= 0 && nc < 5 && self(self, 5 * nr + nc));
                // Undone on success and on failure alike, so that the next start cell finds `path`
                // empty.
                path.pop_back();
                return found;
            };
            bool found = false;
            for (int start = 0; start < 25 && !found; ++start)
                found = trace(trace, start);
            // From the index counted from 0 to the board's coordinates from 1: e = 12 becomes
            // (3,3).
            if (found)
                out.emplace(e / 5 + 1, e % 5 + 1, static_cast<unsigned char>(letter));
        }
    }
    return out;
}

TEST(FindMoves, EveryResultOfARandomSolveHasItsMoves)
{
    // A new seed each run; it is printed and traced so that a failing run can be repeated by
    // setting it here.
    const unsigned seed = std::random_device{}();
    std::printf("FindMoves random solves: seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Few letters make long words and many chains for one word; Ъ, Ы, Ь, Э
    // and Й meet the solver's stops.
    const std::string letters = cp("АКОТЫЬЭЙ");
    for (int round = 0; round < 30; ++round) {
        Board board;
        // An upper limit, as the draws below may hit the same cell twice; at least one cell is
        // always emptied.
        const int empties = std::uniform_int_distribution<int>(1, 12)(random);
        for (unsigned char& cell : board.cells)
            cell = static_cast<unsigned char>(letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)]);
        for (int i = 0; i < empties; ++i)
            board.cells[std::uniform_int_distribution<std::size_t>(0, 24)(random)] = Star;

        // The dictionary: some 200 of the words the board's chains spell, so
        // that results come in every length.
        BoardWordList candidates;
        // The solver's stages in order: collect, sort and expand the candidates, then filter them
        // by the trees and build the result list.
        ExpandedWordList expanded;
        CollectCandidates(board, candidates, {});
        SortCandidates(candidates);
        ExpandCandidates(candidates, expanded, {});
        WordList dictionary;
        // Each entry is kept with probability 200 / (n + 1), at most 1: 999 entries give 0.2, and
        // up to 199 all are taken. The added 1 avoids a division by zero when nothing was
        // expanded.
        std::bernoulli_distribution pick(std::min(1.0, 200.0 / static_cast<double>(expanded.size() + 1)));
        for (const Word& w : texts(expanded))
            if (pick(random))
                dictionary.push_back(w);
        Trees trees;
        BuildTrees(trees, dictionary);
        BoardWordList hits;
        WordList matches, results;
        FilterByDictionary(trees, expanded, hits, {});
        BuildResultList(hits, matches, {}, results);

        for (const Word& w : results) {
            SCOPED_TRACE("round " + std::to_string(round) + ", word " + w);
            const std::vector<Move> moves = FindMoves(board, w);
            // Whatever the solver finds must be playable, so FindMoves has to give at least one
            // move for it.
            ASSERT_FALSE(moves.empty());
            std::set<std::tuple<int, int, unsigned char>> pairs;
            for (std::size_t i = 0; i < moves.size(); ++i) {
                ASSERT_EQ(fault(board, w, moves[i]), "") << describe(moves[i]);
                pairs.emplace(moves[i].row, moves[i].column, moves[i].letter);
                if (i > 0) {
                    // Strictly ascending by row, column and letter, which also rules out the same
                    // cell and letter listed twice by different chains.
                    ASSERT_LT(std::tie(moves[i - 1].row, moves[i - 1].column, moves[i - 1].letter),
                              std::tie(moves[i].row, moves[i].column, moves[i].letter));
                }
            }
            // fault() shows only that the listed moves are valid; equality with the independent
            // search also shows that none is missing.
            ASSERT_EQ(pairs, movesByFilling(board, w));
        }
    }
}

} // namespace
} // namespace zorvanta
