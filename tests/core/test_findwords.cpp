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
#include "random_boards.h"
#include "solve.h"

namespace zorvanta {
namespace {

using test::boardText;
using test::board;
using test::cp;
using test::randomBoard;
using test::words;
using test::wordsOfBoard;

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
