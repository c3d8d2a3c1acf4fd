// SPDX-License-Identifier: MIT
// test_analysis.cpp: the window's analysis against the plain engine on random boards, and its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis.h"
#include "cp1251.h"
#include "findwords.h"
#include "lookahead.h"
#include "random_boards.h"

namespace zorvanta {
namespace {

using test::cp;

// Each row's value as the definition gives it: the best of its word's moves,
// by HorizonValue of depths `depth` and `depth` - 1 unless `depth` sees to the end.
std::vector<int> plainRows(const Board& b, const Trees& trees, const WordList& exclusions, const WordList& results,
                           int depth, bool horizon)
{
    const std::vector<RootMove> last = PlainLookaheadValues(b, trees, exclusions, depth);
    const std::vector<RootMove> before = PlainLookaheadValues(b, trees, exclusions, depth - 1);
    const int empty = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), Star));
    std::vector<int> rows(results.size(), -1000);
    for (std::size_t i = 0; i < last.size(); ++i) {
        const int value = horizon && depth < empty ? HorizonValue(last[i].value, before[i].value) : last[i].value;
        int& row = rows[last[i].wordIndex];
        row = std::max(row, value);
    }
    return rows;
}

// Checks the rows against the definition's values: exact where the advice
// says so, and far behind where it gives only a bound. Returns the bounded rows.
int expectRows(const AnalysisSummary& summary, const std::vector<int>& expected)
{
    const int best = *std::max_element(expected.begin(), expected.end());
    int bounded = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const WordAdvice& row = summary.rows[i];
        if (!row.bounded) {
            EXPECT_EQ(row.value, expected[i]) << "row " << i;
            continue;
        }
        ++bounded;
        EXPECT_EQ(row.value, best - FarBehind) << "row " << i;
        EXPECT_LE(expected[i], row.value) << "row " << i;
    }
    return bounded;
}

TEST(Analysis, RowsAreThePlainEnginesOnRandomBoards)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    int boundedRows = 0;
    for (int round = 0; round < 40; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.1 + 0.4 * (round % 5) / 5.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 30));
        const WordList exclusions = round % 3 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 10);
        const WordList results = FindWords(b, trees, exclusions);
        if (results.empty())
            continue;
        const int empty = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), Star));
        const int depth = std::min(empty, empty > 6 ? 3 : 4);
        for (const bool horizon : {false, true}) {
            SCOPED_TRACE(horizon ? "horizon" : "last depth");
            const AnalysisSummary summary =
                AnalyseReplies(b, trees, exclusions, results, nullptr, {depth, 60000, horizon});
            ASSERT_TRUE(summary.finished);
            ASSERT_EQ(summary.rows.size(), results.size());
            if (summary.depth < 3)
                continue; // two empty cells or fewer: the replies are the end
            ASSERT_EQ(summary.depth, depth);
            boundedRows += expectRows(summary, plainRows(b, trees, exclusions, results, depth, horizon));
            if (horizon) {
                EXPECT_TRUE(std::none_of(summary.rows.begin(), summary.rows.end(),
                                         [](const WordAdvice& row) { return row.bounded; }));
            }
            // The order is by value, the list's among equals.
            const std::vector<std::size_t> order = AdviceOrder(summary.rows);
            for (std::size_t k = 1; k < order.size(); ++k) {
                const WordAdvice &a = summary.rows[order[k - 1]], &c = summary.rows[order[k]];
                EXPECT_TRUE(a.value > c.value || (a.value == c.value && order[k - 1] < order[k]));
            }
        }
    }
    EXPECT_GT(boundedRows, 0) << "no row far enough behind to be bounded";
}

// Near the end the analysis goes straight from three plies to the end, on
// two threads: the values to the end are still the definition's.
TEST(Analysis, ToTheEndOnTwoThreadsAsTheDefinitionSays)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    int boards = 0, boundedRows = 0;
    for (int round = 0; round < 400 && boards < 8; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.18);
        const int empty = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), Star));
        if (empty < 4 || empty > 5)
            continue;
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 25));
        const WordList exclusions = round % 2 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 5);
        const WordList results = FindWords(b, trees, exclusions);
        if (results.empty())
            continue;
        ++boards;
        const AnalysisSummary summary = AnalyseReplies(b, trees, exclusions, results, nullptr, {0, 60000, false, 2});
        ASSERT_TRUE(summary.finished);
        ASSERT_TRUE(summary.exact);
        ASSERT_EQ(summary.depth, empty);
        ASSERT_EQ(summary.rows.size(), results.size());
        boundedRows += expectRows(summary, plainRows(b, trees, exclusions, results, empty, false));
    }
    EXPECT_EQ(boards, 8);
    EXPECT_GT(boundedRows, 0) << "no row far enough behind to be bounded";
}

TEST(Analysis, HorizonValueIsTheMeanRoundedDown)
{
    const struct {
        int last, before, mean;
    } cases[] = {{4, 2, 3}, {5, 2, 3}, {-1, 0, -1}, {-3, -4, -4}, {0, 0, 0}, {7, -7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HorizonValue(c.last, c.before), c.mean) << c.last << ", " << c.before;
}

} // namespace
} // namespace zorvanta
