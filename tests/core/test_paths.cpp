// SPDX-License-Identifier: MIT
// test_paths.cpp: stage 1, the candidates read along the board's chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "board_words.h"
#include "cp1251.h"
#include "solver.h"

namespace zorvanta {
namespace {

using test::boardOf;
using test::cp;
using test::texts;

WordList collect(const Board& board, std::vector<int>* progress = nullptr)
{
    BoardWordList candidates;
    CollectCandidates(board, candidates, [&](int p) {
        if (progress)
            progress->push_back(p);
    });
    return texts(candidates);
}

// The expected list as runs: ("А*", 6) is six entries А* in a row.
WordList runs(std::initializer_list<std::pair<const char*, int>> parts)
{
    WordList out;
    for (const auto& [word, times] : parts)
        out.insert(out.end(), times, cp(word));
    return out;
}

// Stage 2 sorts the order of the appends away; what the user sees of them is
// each entry with its number of repeats, which the log's first count sums.
WordList sorted(WordList words)
{
    std::sort(words.begin(), words.end());
    return words;
}

TEST(CollectCandidates, ExactEntriesAndRepeats)
{
    struct Case {
        const char* board;
        WordList expected;
    };
    const Case cases[] = {
        {"А..../...../...../...../.....", runs({{"А*", 6}, {"*А", 2}, {"*А", 2}})},
        {"...../...../..А../...../.....",
         runs({{"*А", 4}, {"*А", 4}, {"А*", 16}, {"*А", 4}, {"*А", 4}})},
        {"АБ.../...../...../...../.....",
         runs({{"АБ*", 7}, {"А*", 3}, {"*АБ", 3}, {"*А", 1}, {"Б*", 7}, {"БА*", 3},
               {"*Б", 2}, {"*БА", 2}, {"*Б", 2}, {"*БА", 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(sorted(collect(boardOf(c.board))), sorted(c.expected));
    }
}

TEST(CollectCandidates, DoubledLetterStop)
{
    const WordList yy = collect(boardOf("АЫЫ../...../...../...../....."));
    EXPECT_EQ(yy.size(), 64u);
    EXPECT_EQ(std::count(yy.begin(), yy.end(), cp("*АЫЫ")), 0);
    // From start (2,1): the refused second Ы, the "*" at (2,2) and the chain's own (1,1).
    Board board = boardOf("АЫЫ../...../...../...../.....");
    BoardWordList candidates;
    std::vector<std::size_t> sizes;
    CollectCandidates(board, candidates, [&](int) { sizes.push_back(candidates.size()); });
    EXPECT_EQ(sorted(texts(BoardWordList(candidates.begin() + sizes[0], candidates.begin() + sizes[1]))),
              sorted(runs({{"*АЫ", 3}, {"*А", 1}})));

    const WordList oo = collect(boardOf("АОО../...../...../...../....."));
    EXPECT_EQ(oo.size(), 66u);
    EXPECT_EQ(std::count(oo.begin(), oo.end(), cp("*АОО")), 3);

    // The stop needs the "*" inside the chain and at least three cells.
    const WordList two = collect(boardOf("ЫЫ.../...../...../...../....."));
    EXPECT_EQ(two.size(), 32u);
    EXPECT_EQ(std::count(two.begin(), two.end(), cp("*ЫЫ")), 7);
    EXPECT_EQ(std::count(two.begin(), two.end(), cp("ЫЫ*")), 10);
}

// Only Ъ, Ы, Ь and Э stop a chain at their double; the letters beside them in
// the code, and Й, which shares their place in the first-letter rule, do not.
TEST(CollectCandidates, DoubledLetterStopForEachLetter)
{
    struct Case {
        const char* letter;
        bool stops;
    };
    const Case cases[] = {
        {"Ъ", true}, {"Ы", true}, {"Ь", true}, {"Э", true}, {"Щ", false}, {"Ю", false}, {"Й", false}, {"О", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const std::string doubled = std::string(c.letter) + c.letter;
        const WordList list = collect(boardOf("А" + doubled + "../...../...../...../....."));
        EXPECT_EQ(list.size(), c.stops ? 64u : 66u);
        EXPECT_EQ(std::count(list.begin(), list.end(), cp("*А" + doubled)), c.stops ? 0 : 3);
    }
}

TEST(CollectCandidates, FiguresOfWholeBoards)
{
    EXPECT_EQ(collect(boardOf("...../...../БОЧКА/...../.....")).size(), 320u);

    const WordList corner = collect(boardOf(".ВВВВ/ВВВВВ/ВВВВВ/ВВВВВ/ВВВВВ"));
    EXPECT_EQ(corner.size(), 18608u);
    EXPECT_EQ(std::count_if(corner.begin(), corner.end(), [](const Word& w) { return w.size() == 10; }), 13298);
    EXPECT_EQ(std::set<Word>(corner.begin(), corner.end()).size(), 54u);

    EXPECT_EQ(collect(boardOf("ВВВВВ/ВВВВВ/ВВ.ВВ/ВВВВВ/ВВВВВ")).size(), 82968u);
}

TEST(CollectCandidates, EveryEntryHasOneStarAndTwoToTenBytes)
{
    for (const char* rows : {"КОРОВ/АРЕНА/.БОЧК/А.ЛОМ/ТРАВ.", "ЫЫЫЫЫ/Ы.ЫЫЫ/ЫЫЫЫЫ/ЫЫЫ.Ы/ЫЫЫЫЫ"}) {
        SCOPED_TRACE(rows);
        for (const Word& w : collect(boardOf(rows))) {
            ASSERT_EQ(std::count(w.begin(), w.end(), '*'), 1) << w;
            ASSERT_GE(w.size(), 2u);
            ASSERT_LE(w.size(), 10u);
        }
    }
}

TEST(CollectCandidates, ReportsEachStartCellAndNothingForBoardsWithoutAChance)
{
    const std::vector<int> fours = [] {
        std::vector<int> v;
        for (int k = 1; k <= 25; ++k)
            v.push_back(4 * k);
        return v;
    }();
    for (const char* rows : {"...../...../...../...../.....", "ВВВВВ/ВВВВВ/ВВВВВ/ВВВВВ/ВВВВВ"}) {
        SCOPED_TRACE(rows);
        std::vector<int> progress;
        EXPECT_TRUE(collect(boardOf(rows), &progress).empty());
        EXPECT_EQ(progress, fours);
    }
}

TEST(CollectCandidates, BoardChangedInTheCallbackIsSeenByLaterStartCellsOnly)
{
    Board board = boardOf("...../...../...../...../.....");
    BoardWordList candidates;
    int calls = 0;
    CollectCandidates(board, candidates, [&](int) {
        if (++calls == 1)
            PutLetter(board, 0xC0); // А at (1,1), after its own start cell
    });
    // Start (1,1) has gone; only (2,1) and (1,2) read *А, twice each.
    EXPECT_EQ(texts(candidates), runs({{"*А", 4}}));
}

} // namespace
} // namespace zorvanta
