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

// How the analysis values a line cut short.
enum class Cut { Half, Whole, Horizon };

AnalysisLimits limitsOf(Cut cut, int depth, int threads = 1)
{
    AnalysisLimits limits{depth, 60000, cut == Cut::Horizon, threads};
    limits.halfLastPly = cut == Cut::Half;
    return limits;
}

// Each row's value in half letters as the definition gives it: the best of
// its word's moves, by H_d, by V_d, or by HorizonValue of V_d at depths
// `depth` and `depth` - 1 unless `depth` sees to the end.
std::vector<int> plainRows(const Board& b, const Trees& trees, const WordList& exclusions, const WordList& results,
                           int depth, Cut cut)
{
    const std::vector<RootMove> last = PlainLookaheadValues(b, trees, exclusions, depth, cut == Cut::Half);
    const std::vector<RootMove> before = PlainLookaheadValues(b, trees, exclusions, depth - 1);
    const int empty = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), Star));
    std::vector<int> rows(results.size(), -1000);
    for (std::size_t i = 0; i < last.size(); ++i) {
        const int value = cut == Cut::Half ? last[i].value
                          : cut == Cut::Horizon && depth < empty
                              ? 2 * HorizonValue(last[i].value, before[i].value)
                              : 2 * last[i].value;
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
            EXPECT_EQ(row.halves, expected[i]) << "row " << i;
            continue;
        }
        ++bounded;
        EXPECT_EQ(row.halves, best - 2 * FarBehind) << "row " << i;
        EXPECT_LE(expected[i], row.halves) << "row " << i;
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
        for (const Cut cut : {Cut::Half, Cut::Whole, Cut::Horizon}) {
            SCOPED_TRACE(cut == Cut::Half ? "last ply half" : cut == Cut::Whole ? "last ply whole" : "horizon");
            const AnalysisSummary summary =
                AnalyseReplies(b, trees, exclusions, results, nullptr, limitsOf(cut, depth));
            ASSERT_TRUE(summary.finished);
            ASSERT_EQ(summary.rows.size(), results.size());
            if (summary.depth < 3)
                continue; // two empty cells or fewer: the replies are the end
            ASSERT_EQ(summary.depth, depth);
            boundedRows += expectRows(summary, plainRows(b, trees, exclusions, results, depth, cut));
            if (cut == Cut::Horizon) {
                EXPECT_TRUE(std::none_of(summary.rows.begin(), summary.rows.end(),
                                         [](const WordAdvice& row) { return row.bounded; }));
            }
            // The order is by value, the list's among equals.
            const std::vector<std::size_t> order = AdviceOrder(summary.rows);
            for (std::size_t k = 1; k < order.size(); ++k) {
                const WordAdvice &a = summary.rows[order[k - 1]], &c = summary.rows[order[k]];
                EXPECT_TRUE(a.halves > c.halves || (a.halves == c.halves && order[k - 1] < order[k]));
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
        const AnalysisSummary summary = AnalyseReplies(b, trees, exclusions, results, nullptr, limitsOf(Cut::Half, 0, 2));
        ASSERT_TRUE(summary.finished);
        ASSERT_TRUE(summary.exact);
        ASSERT_EQ(summary.depth, empty);
        ASSERT_EQ(summary.rows.size(), results.size());
        // To the end, nothing is cut short: the rows are twice V_d.
        boundedRows += expectRows(summary, plainRows(b, trees, exclusions, results, empty, Cut::Whole));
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

// The depth after the one done: one ply short of the end is left out only
// where the end should be reached in the budget, judged by how the last
// two depths grew; with a depth limit, every depth in turn.
TEST(Analysis, TheDepthBeforeTheEndIsLeftOutWhereTheEndFitsTheBudget)
{
    AnalysisLimits unlimited;
    unlimited.budgetMs = 0;
    AnalysisLimits twoSeconds; // the default budget
    AnalysisLimits depthFour;
    depthFour.depthLimit = 4;
    const struct {
        int done, empty;
        const AnalysisLimits& limits;
        double elapsedMs, lastMs, beforeMs;
        int next;
    } cases[] = {
        {3, 5, twoSeconds, 50, 40, 0, 5},         // few enough cells: straight to the end
        {4, 6, twoSeconds, 60, 20, 4, 6},         // 20 ms grown by 5, twice: 500 ms
        {4, 6, twoSeconds, 60, 200, 40, 5},       // 5 s: a ply at a time
        {4, 6, twoSeconds, 60, 20, 0, 5},         // no growth known yet
        {4, 6, twoSeconds, 1900, 5, 4, 6},        // grown by at least 4 each depth: 80 ms
        {4, 6, twoSeconds, 1950, 5, 4, 5},
        {6, 8, unlimited, 700, 600, 60, 8},       // no budget: the end, however long
        {5, 8, unlimited, 100, 60, 6, 6},         // two plies short of the end
        {4, 6, depthFour, 60, 20, 4, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepthAfter(c.done, c.empty, c.limits, c.elapsedMs, c.lastMs, c.beforeMs), c.next)
            << c.done << " done, " << c.empty << " empty, " << c.elapsedMs << " ms";
}

// The row a depth cut short found best goes first, whatever its value at
// the rows' depth; the rest by value, the list's order among equals.
TEST(Analysis, TheRowADepthCutShortFoundBestGoesFirst)
{
    std::vector<WordAdvice> rows(5);
    const int halves[] = {4, 2, 6, 2, 6};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].halves = halves[i];
    EXPECT_EQ(AdviceOrder(rows), (std::vector<std::size_t>{2, 4, 0, 1, 3}));
    rows[3].deeper = 5;
    EXPECT_EQ(AdviceOrder(rows), (std::vector<std::size_t>{3, 2, 4, 0, 1}));
}

} // namespace
} // namespace zorvanta
