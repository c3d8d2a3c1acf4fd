// SPDX-License-Identifier: MIT
// test_findwords.cpp: the one-walk search against hand-worked boards and against the four stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "board_words.h"
#include "cp1251.h"
#include "dictionary.h"
#include "findwords.h"
#include "solve.h"

namespace zorvanta {
namespace {

using test::cp;
using test::words;

// Rows of five, "*" for an empty cell; cells not given hold Ф, which no test word has.
Board board(std::initializer_list<const char*> rows)
{
    Board b;
    b.cells.fill(0xD4); // Ф
    int r = 0;
    for (const char* row : rows) {
        const std::string bytes = cp(row);
        for (std::size_t c = 0; c < bytes.size(); ++c)
            b.cells[static_cast<std::size_t>(BoardSize * r) + c] = static_cast<unsigned char>(bytes[c]);
        ++r;
    }
    return b;
}

struct SearchCase {
    const char* name;
    Board board;
    WordList dictionary;
    WordList exclusions;
    WordList expected;
};

TEST(FindWords, HandWorkedBoards)
{
    const SearchCase cases[] = {
        {"the empty cell begins no word with Й, Ъ, Ы or Ь", board({"*ОД"}), words({"ЙОД", "КОД", "ДО", "ЫО"}), {},
         words({"КОД", "ДО"})},
        {"a Й of the board may begin a word", board({"Й*Д"}), words({"ЙОД", "КОД"}), {}, words({"ЙОД"})},
        // К * Ы Ы: the second Ы is the fourth cell with the empty cell before it.
        {"a doubled Ы from the fourth place on stops a chain holding the empty cell", board({"К*ЫЫ"}),
         words({"КОЫЫ", "КОЫ", "ОЫЫ", "ЫЫОК"}), {}, words({"ЫЫОК", "ОЫЫ", "КОЫ"})},
        {"the filled empty cell is no doubled letter", board({"КЫ*Ы"}), words({"КЫЫЫ", "КЫЫ"}), {},
         words({"КЫЫЫ", "КЫЫ"})},
        {"a chain holds one empty cell", board({"К**Т"}), words({"КОТ", "КО", "ОТ", "КООТ"}), {},
         words({"КО", "ОТ"})},
        {"a word read along two chains comes once", board({"КО*ОК"}), words({"КОТ", "ТОК"}), {},
         words({"КОТ", "ТОК"})},
        {"ten cells, and a chain turns corners", board({"АБВГ*", "КИЗЖЕ"}), words({"АБВГДЕЖЗИК", "БВГДЕЖЗИК"}),
         {}, words({"АБВГДЕЖЗИК", "БВГДЕЖЗИК"})},
        {"exclusions are exact bytes", board({"КО*"}), words({"КОТ", "КОД", "КОМ"}),
         {cp("КОТ"), cp("ком"), cp("КОД "), cp("КОТ")}, words({"КОД", "КОМ"})},
        {"every word excluded", board({"КО*"}), words({"КОТ"}), words({"КОТ"}), {}},
        // Sorted: АРКА БАК БАРКА КАРА РАК РАМКА; the exchange order then gives this.
        {"longest first in the exchange order", board({"РАМК*", "БАРК*", "АРК*", "КАР*", "РА*АБ"}),
         words({"АРКА", "БАК", "БАРКА", "КАРА", "РАК", "РАМКА"}), {},
         words({"РАМКА", "БАРКА", "АРКА", "КАРА", "РАК", "БАК"})},
        {"words of one length stay in alphabetical order", board({"*О"}), words({"ДО", "КО", "ТО"}), {},
         words({"ДО", "КО", "ТО"})},
        {"no empty cell", board({"КОТ"}), words({"КОТ"}), {}, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Trees trees;
        BuildTrees(trees, c.dictionary);
        SolveLists lists;
        SolveBoard(c.board, trees, c.exclusions, lists);
        // The stages agree with the hand, so a failure below is the search's own.
        EXPECT_EQ(lists.resultList, c.expected);
        EXPECT_EQ(FindWords(c.board, trees, c.exclusions), c.expected);
        const std::optional<Word> first = FindFirstWord(c.board, trees, c.exclusions);
        EXPECT_EQ(first, c.expected.empty() ? std::nullopt : std::optional<Word>(c.expected.front()));
    }
}

TEST(FindWords, UnbuiltTreesFindNothing)
{
    const Trees trees;
    EXPECT_TRUE(FindWords(board({"КО*"}), trees, {}).empty());
    EXPECT_FALSE(FindFirstWord(board({"КО*"}), trees, {}));
}

// A random board over `letters`, each cell empty with probability `empty`.
Board randomBoard(std::mt19937& rng, const std::string& letters, double empty)
{
    Board b;
    std::bernoulli_distribution isEmpty(empty);
    for (unsigned char& cell : b.cells)
        cell = isEmpty(rng) ? Star : static_cast<unsigned char>(letters[rng() % letters.size()]);
    return b;
}

// Words read along random chains of the board, the empty cells filled with
// random letters: many of them are found, and many are near misses (two empty
// cells, a cut chain, a forbidden first letter).
WordList wordsOfBoard(std::mt19937& rng, const Board& b, const std::string& letters, int count)
{
    WordList out;
    for (int i = 0; i < count; ++i) {
        int cell = static_cast<int>(rng() % 25);
        std::uint32_t used = 0;
        Word w;
        const std::size_t length = 1 + rng() % MaxWordLength;
        while (w.size() < length) {
            used |= 1u << cell;
            const unsigned char c = b.cells[static_cast<std::size_t>(cell)];
            w.push_back(static_cast<char>(c == Star ? letters[rng() % letters.size()] : c));
            int next[4], n = 0;
            const int row = cell / 5, column = cell % 5;
            if (column < 4 && !(used >> (cell + 1) & 1))
                next[n++] = cell + 1;
            if (row < 4 && !(used >> (cell + 5) & 1))
                next[n++] = cell + 5;
            if (column > 0 && !(used >> (cell - 1) & 1))
                next[n++] = cell - 1;
            if (row > 0 && !(used >> (cell - 5) & 1))
                next[n++] = cell - 5;
            if (n == 0)
                break;
            cell = next[rng() % static_cast<unsigned>(n)];
        }
        out.push_back(w);
    }
    return out;
}

// Exclusions: some of the stages' results, exactly and in small letters, and a stray word.
WordList randomExclusions(std::mt19937& rng, const WordList& results)
{
    WordList out;
    for (const Word& w : results) {
        if (rng() % 4 == 0)
            out.push_back(w);
        if (rng() % 16 == 0) {
            Word small = w;
            for (char& c : small)
                c = static_cast<char>(c + 0x20);
            out.push_back(small);
        }
    }
    out.push_back(cp("ЯЯЯ"));
    return out;
}

void expectSameAsTheStages(const Board& b, const Trees& trees, const WordList& exclusions, SolveLists& lists)
{
    SolveBoard(b, trees, exclusions, lists);
    ASSERT_EQ(FindWords(b, trees, exclusions), lists.resultList);
    const std::optional<Word> first = FindFirstWord(b, trees, exclusions);
    ASSERT_EQ(first, lists.resultList.empty() ? std::nullopt : std::optional<Word>(lists.resultList.front()));
}

std::string boardText(const Board& b)
{
    std::string text;
    for (std::size_t i = 0; i < b.cells.size(); ++i) {
        if (i % 5 == 0 && i != 0)
            text += "/ ";
        text += std::to_string(b.cells[i]);
        text += ' ';
    }
    return text;
}

// The contract: on any board, with any exclusions, FindWords gives exactly
// the result list of the four stages, and FindFirstWord its first word.
TEST(FindWords, SameAsTheFourStagesOnRandomBoards)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // Few letters, with the ones the rules single out, so that doubled
    // letters and first letters come up on every board.
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    SolveLists lists;
    for (int round = 0; round < 150; ++round) {
        const Board b = randomBoard(rng, letters, 0.05 + 0.9 * (round % 10) / 10.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + boardText(b));
        Trees trees;
        BuildTrees(trees, wordsOfBoard(rng, b, letters, 300));
        SolveBoard(b, trees, {}, lists);
        expectSameAsTheStages(b, trees, randomExclusions(rng, lists.resultList), lists);
    }
}

TEST(FindWords, SameAsTheFourStagesWithTheBundledDictionary)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    WordList dictionary;
    ASSERT_FALSE(LoadDictionary(std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt", dictionary));
    Trees trees;
    BuildTrees(trees, dictionary);
    // Letters as often as the dictionary uses them, so that boards hold words.
    std::string letters;
    for (const Word& w : dictionary)
        for (const char c : w)
            if (isCapital(static_cast<unsigned char>(c)))
                letters.push_back(c);

    SolveLists lists;
    for (int round = 0; round < 40; ++round) {
        const Board b = randomBoard(rng, letters, 0.15 + 0.8 * (round % 8) / 8.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + boardText(b));
        SolveBoard(b, trees, {}, lists);
        expectSameAsTheStages(b, trees, randomExclusions(rng, lists.resultList), lists);
    }
}

} // namespace
} // namespace zorvanta
