// SPDX-License-Identifier: MIT
// test_stages.cpp: stages 2 to 4, from stage 1's candidates to the ordered results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "board_words.h"
#include "cp1251.h"
#include "solve.h"

namespace zorvanta {
namespace {

using test::boardWords;
using test::cp;
using test::expandedWords;
using test::words;
using test::texts;

// prefix + letter + suffix for each letter, in the order given.
WordList filled(std::string_view prefix, std::string_view letters, std::string_view suffix)
{
    WordList out;
    for (const char letter : cp(letters))
        out.push_back(cp(prefix) + letter + cp(suffix));
    return out;
}

WordList operator+(WordList a, const WordList& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::string_view Alphabet = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
constexpr std::string_view FirstAlphabet = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ";

Trees treesOf(std::initializer_list<const char*> utf8)
{
    Trees trees;
    BuildTrees(trees, words(utf8));
    return trees;
}

TEST(Percentage, QuotientFirstThenHundredHalvesToEven)
{
    struct Case {
        std::int64_t done, all;
        int expected;
    };
    const Case cases[] = {
        {1, 8, 12}, {2, 8, 25}, {3, 8, 38}, {4, 8, 50}, {5, 8, 62}, {6, 8, 75}, {7, 8, 88}, {8, 8, 100},
        {59, 200, 29}, // the product falls just below 29.5
        {1, 200, 0},   {3, 200, 2}, {1, 3, 33}, {2, 3, 67}, {0, 5, 0}, {629964, 629964, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Percentage(c.done, c.all), c.expected) << c.done << " of " << c.all;
}

TEST(SortCandidates, SortsByTheAlphabetAndKeepsEachWordOnce)
{
    struct Case {
        WordList input, expected;
    };
    const Case cases[] = {
        {{}, {}},
        {words({"А*"}), words({"А*"})},
        {words({"К*Т", "А*", "К*Т", "*Б", "ЯЯ*", "К*Т"}), words({"*Б", "А*", "К*Т", "ЯЯ*"})},
        // "*" before every letter, a word before the longer words it begins.
        {words({"КО*Т", "КО*", "К*ОТ", "*КОТ"}), words({"*КОТ", "К*ОТ", "КО*", "КО*Т"})},
        {words({"ЯЯЯЯЯЯЯЯЯ*", "*АААААААА", "ЯЯЯЯЯЯЯЯЯ*", "*ААААААААА"}),
         words({"*АААААААА", "*ААААААААА", "ЯЯЯЯЯЯЯЯЯ*"})},
        // Words no candidate can be still come out in byte order, once each.
        {words({"к*т", "К*Т", "к*т", "ааааааааа*", "А*", "к*"}), words({"А*", "К*Т", "ааааааааа*", "к*", "к*т"})},
    };
    for (const Case& c : cases) {
        BoardWordList list = boardWords(c.input);
        SortCandidates(list);
        EXPECT_EQ(texts(list), c.expected);
    }
}

TEST(SortCandidates, RandomListsComeOutAsTheirSortedSet)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // "*" and А..Я first, then bytes no candidate holds.
    const std::string bytes = cp(std::string("*") + std::string(Alphabet) + "ёa");
    for (int round = 0; round < 60; ++round) {
        // Few letters make many repeats; every fifth round adds bytes that no
        // candidate has.
        const bool plain = round % 5 != 0;
        const std::size_t letters = plain ? std::array<std::size_t, 3>{2, 4, 33}[round % 3] : bytes.size();
        WordList list(std::uniform_int_distribution<std::size_t>(0, 400)(random));
        for (Word& w : list) {
            w.resize(std::uniform_int_distribution<std::size_t>(1, MaxWordLength)(random));
            for (char& c : w)
                c = bytes[std::uniform_int_distribution<std::size_t>(0, letters - 1)(random)];
        }
        const std::set<Word> distinct(list.begin(), list.end());
        BoardWordList sorted = boardWords(list);
        SortCandidates(sorted);
        ASSERT_EQ(texts(sorted), WordList(distinct.begin(), distinct.end()));
    }
}

TEST(ExpandCandidates, FillsTheStarWithEachAdmissibleLetter)
{
    struct Case {
        WordList candidates, expected;
    };
    const Case cases[] = {
        {{}, {}},
        // Й, Ъ, Ы and Ь begin no word.
        {words({"*А"}), filled("", FirstAlphabet, "А")},
        {words({"А*"}), filled("А", Alphabet, "")},
        {words({"*ОЧКА"}), filled("", FirstAlphabet, "ОЧКА")},
        // КОТ comes twice, once from each candidate, and stays for stage 4.
        {words({"КО*", "К*Т"}), filled("КО", Alphabet, "") + filled("К", Alphabet, "Т")},
        {words({"ББББ*ББББЮ", "*Я"}), filled("ББББ", Alphabet, "ББББЮ") + filled("", FirstAlphabet, "Я")},
    };
    for (const Case& c : cases) {
        ExpandedWordList expanded = expandedWords(words({"ЖУК"})); // left over from an earlier run
        ExpandCandidates(boardWords(c.candidates), expanded, {});
        EXPECT_EQ(texts(expanded), c.expected);
        EXPECT_EQ(expanded.size(), c.expected.size());
    }
}

TEST(FilterByDictionary, KeepsTheDictionaryWordsSortedWithTheirRepeats)
{
    const Trees trees = treesOf({"КОТ", "ТОК", "КИТ", "АРКА", "КОТЫ", "ЙОК", "АВТОМОБИЛЬ", "ДА"});
    struct Case {
        WordList expanded, expected;
    };
    const Case cases[] = {
        {{}, {}},
        {words({"ЖЖЖ", "КОД", "ТОКА"}), {}},
        {words({"ТОК", "КОТ", "ЖЖЖ", "КОТ", "КИТ"}), words({"КИТ", "КОТ", "КОТ", "ТОК"})},
        // Each length is looked up in its own tree.
        {words({"КО", "КОТА", "АРКА", "КОТЫ", "ТОКИ"}), words({"АРКА", "КОТЫ"})},
        // The shortest and the longest words a board can make.
        {words({"АВТОМОБИЛЬ", "ДА", "АВТОМОБИЛИ", "ДО"}), words({"АВТОМОБИЛЬ", "ДА"})},
    };
    for (const Case& c : cases) {
        BoardWordList candidates = boardWords(words({"ЖУК"}));
        FilterByDictionary(trees, expandedWords(c.expanded), candidates, {});
        EXPECT_EQ(texts(candidates), c.expected);
    }

    // Stage 3's runs are read word by word: КОТ once from each of КО* and
    // К*Т, and no word of the 28 that fill *ОК begins with Й, Ъ, Ы or Ь.
    ExpandedWordList expanded;
    ExpandCandidates(boardWords(words({"КО*", "К*Т", "*ОК", "КОТ*"})), expanded, {});
    BoardWordList candidates;
    FilterByDictionary(trees, expanded, candidates, {});
    EXPECT_EQ(texts(candidates), words({"КИТ", "КОТ", "КОТ", "КОТЫ", "ТОК"}));
}

// Both long stages report after every unit of work, by the one percentage rule.
TEST(Stages, ReportProgressAfterEveryUnit)
{
    const Trees trees = treesOf({"КОТ"});
    struct Case {
        std::size_t units;
        std::vector<int> expected; // empty: compare with Percentage for every unit
        bool expandToo;            // not when the expansion would hold tens of millions of words
    };
    const Case cases[] = {
        {0, {}, true},
        {1, {100}, true},
        {8, {12, 25, 38, 50, 62, 75, 88, 100}, true},
        {200, {}, true},
        {19997, {}, true},   // the dense late-game board's distinct candidates
        {629964, {}, false}, // and its expanded words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        std::vector<int> expected = c.expected;
        if (expected.empty())
            for (std::size_t m = 1; m <= c.units; ++m)
                expected.push_back(Percentage(static_cast<std::int64_t>(m), static_cast<std::int64_t>(c.units)));

        std::vector<int> values;
        if (c.expandToo) {
            ExpandedWordList expanded;
            ExpandCandidates(BoardWordList(c.units, BoardWord(cp("КО*"))), expanded,
                             [&](int p) { values.push_back(p); });
            EXPECT_EQ(values, expected) << "ExpandCandidates";
        }

        values.clear();
        BoardWordList out;
        FilterByDictionary(trees, expandedWords(WordList(c.units, cp("КОТ"))), out,
                           [&](int p) { values.push_back(p); });
        EXPECT_EQ(values, expected) << "FilterByDictionary";
        if (c.units == 200) {
            EXPECT_EQ(values[58], 29);
        }
    }
}

TEST(BuildResultList, DropsRepeatsThenExactlyEqualExclusions)
{
    struct Case {
        const char* name;
        WordList hits, matchBefore, exclusions, match, result;
    };
    const Case cases[] = {
        {"nothing found", {}, {}, words({"КОТ"}), {}, {}},
        {"repeats once", words({"КИТ", "КОТ", "КОТ", "КОТ", "ТОК", "ТОК"}), {}, {}, words({"КИТ", "КОТ", "ТОК"}),
         words({"КИТ", "КОТ", "ТОК"})},
        {"small letters exclude nothing", words({"КИТ", "КОТ"}), {}, words({"кот", "Кит"}), words({"КИТ", "КОТ"}),
         words({"КИТ", "КОТ"})},
        {"only whole words", words({"КОТ", "КОТЫ"}), {}, words({"КО", "КОТЫЫ", "КОТ "}), words({"КОТ", "КОТЫ"}),
         words({"КОТЫ", "КОТ"})},
        {"repeated exclusions", words({"КИТ", "КОТ", "ТОК"}), {}, words({"КОТ", "КОТ", "КОТ"}),
         words({"КИТ", "КОТ", "ТОК"}), words({"КИТ", "ТОК"})},
        {"all excluded", words({"КИТ", "КОТ", "КОТ"}), {}, words({"КОТ", "ЖУК", "КИТ"}), words({"КИТ", "КОТ"}), {}},
        // The match list is appended to; its last word counts as a repeat.
        {"match list kept", words({"КОТ", "ТОК"}), words({"КОТ"}), {}, words({"КОТ", "ТОК"}),
         words({"КОТ", "ТОК"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordList match = c.matchBefore;
        WordList result = words({"ЖУК"});
        BuildResultList(boardWords(c.hits), match, c.exclusions, result);
        EXPECT_EQ(match, c.match);
        EXPECT_EQ(result, c.result);
    }
}

TEST(OrderByLength, ExchangesAsTheGameDoes)
{
    struct Case {
        WordList sorted, expected;
    };
    const Case cases[] = {
        {{}, {}},
        {words({"КОТ"}), words({"КОТ"})},
        {words({"БАК", "КОТ", "РАК"}), words({"БАК", "КОТ", "РАК"})},
        {words({"АРКА", "БАК", "БАРКА", "КАРА", "РАК", "РАМКА"}),
         words({"РАМКА", "БАРКА", "АРКА", "КАРА", "РАК", "БАК"})},
        {words({"БОК", "ДО", "КОД", "КОТ", "НО", "ОКО", "ОН", "СОК", "ТОК"}),
         words({"БОК", "ТОК", "КОД", "КОТ", "СОК", "ОКО", "ОН", "НО", "ДО"})},
        {words({"А", "ББ", "ВВВ", "ГГГГ"}), words({"ГГГГ", "ВВВ", "ББ", "А"})},
    };
    for (const Case& c : cases) {
        WordList list = c.sorted;
        OrderByLength(list);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(SolveBoard, RunsTheFourStagesOnABoard)
{
    const Trees trees = treesOf({"КОТ", "КОД", "ОКО", "ТОК", "СОК", "БОК", "ДО", "НО", "ОН", "ЙОК", "КОТЫ"});
    Board board;
    board.cells[0] = cp("К")[0];
    board.cells[1] = cp("О")[0];

    SolveLists lists;
    lists.matchList = words({"ЖУК"}); // from an earlier run
    std::vector<int> stages;
    SolveBoard(board, trees, words({"СОК"}), lists, {}, [&](int stage) { stages.push_back(stage); });
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lists.firstCount, 32u);
    EXPECT_EQ(lists.secondCount, 8u);
    EXPECT_EQ(lists.thirdCount, 4u * 28 + 4u * 32);
    EXPECT_EQ(lists.matchList, words({"БОК", "ДО", "КОД", "КОТ", "НО", "ОКО", "ОН", "СОК", "ТОК"}));
    EXPECT_EQ(lists.resultList, words({"БОК", "ТОК", "КОД", "КОТ", "ОКО", "НО", "ОН", "ДО"}));
}

} // namespace
} // namespace zorvanta
