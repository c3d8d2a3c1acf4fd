// SPDX-License-Identifier: MIT
// test_match.cpp: games between advice settings on the bundled word list, and the statistics of their score.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cp1251.h"
#include "dictionary.h"
#include "match.h"
#include "uDerevo.h"

namespace zorvanta {
namespace {

class Match : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_FALSE(LoadDictionary(std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt", words));
        BuildTrees(trees, words);
    }
    static void TearDownTestSuite() { FreeTrees(trees); }

    static inline WordList words;
    static inline Trees trees;
};

// What a game leaves, less the times.
auto table(const MatchResult& r)
{
    std::vector<std::tuple<Word, bool, int, int, int, int>> games;
    for (const GameOutcome& g : r.games)
        games.emplace_back(g.startWord, g.aFirst, g.scoreA, g.scoreB, g.movesA, g.movesB);
    return games;
}

TEST_F(Match, ASettingAgainstItselfScoresHalf)
{
    MatchPlan plan;
    plan.a = plan.b = AdviceSetting{2};
    plan.games = 4;
    plan.seed = 11;
    const MatchResult r = PlayMatch(trees, words, plan);
    ASSERT_EQ(r.games.size(), 4u);
    EXPECT_DOUBLE_EQ(r.score.score(), 0.5);
    // Each start twice, sides swapped: the second game is the first from the other side.
    for (std::size_t i = 0; i < r.games.size(); i += 2) {
        EXPECT_EQ(r.games[i].startWord, r.games[i + 1].startWord);
        EXPECT_TRUE(r.games[i].aFirst);
        EXPECT_FALSE(r.games[i + 1].aFirst);
        EXPECT_EQ(r.games[i].scoreA, r.games[i + 1].scoreB);
        EXPECT_EQ(r.games[i].scoreB, r.games[i + 1].scoreA);
        EXPECT_EQ(r.games[i].startWord.size(), 5u);
    }
}

TEST_F(Match, TheSameSeedAndDepthsGiveTheSameGames)
{
    MatchPlan plan;
    plan.a = AdviceSetting{2};
    plan.b = AdviceSetting{1};
    plan.games = 4;
    plan.seed = 5;
    const MatchResult first = PlayMatch(trees, words, plan);
    const MatchResult again = PlayMatch(trees, words, plan);
    plan.threads = 1;
    const MatchResult oneThread = PlayMatch(trees, words, plan);
    EXPECT_EQ(table(first), table(again));
    EXPECT_EQ(table(first), table(oneThread));
    EXPECT_EQ(first.score.won, again.score.won);
    EXPECT_EQ(first.score.drawn, again.score.drawn);
    plan.seed = 6;
    EXPECT_NE(table(PlayMatch(trees, words, plan)), table(first));
}

TEST_F(Match, ASequentialTestStopsOnceDecided)
{
    // Depth 2 beats the longest word nearly every game: wide bounds are crossed within a few.
    MatchPlan plan;
    plan.a = AdviceSetting{2};
    plan.b = AdviceSetting{1};
    plan.games = 40;
    plan.sprt = Sprt{0, 200, 0.1, 0.1};
    std::size_t counted = 0;
    const MatchResult r = PlayMatch(trees, words, plan, [&](const MatchResult& so) { counted = so.games.size(); });
    EXPECT_EQ(r.verdict, 1);
    EXPECT_LT(r.games.size(), 40u);
    EXPECT_EQ(counted, r.games.size());
    EXPECT_GE(r.llr, std::log(0.9 / 0.1));
}

TEST(MatchScore, IntervalEloAndLikelihoodRatio)
{
    struct Case {
        const char* name;
        MatchScore score;
        double mean, low, high, elo;
    };
    // Worked by hand: 6-0-4 has the variance (6 * 0.4² + 4 * 0.6²) / 10 = 0.24
    // a game, so the half-width is 1.96 * sqrt(0.024) = 0.3036.
    const Case cases[] = {
        {"all drawn", {10, 0, 10, 0}, 0.5, 0.5, 0.5, 0},
        {"six won, four lost", {10, 6, 0, 4}, 0.6, 0.29637, 0.90363, 70.44},
        {"three quarters", {8, 6, 0, 2}, 0.75, 0.44994, 1.0, 190.85},
        {"all lost", {4, 0, 0, 4}, 0, 0, 0, -INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.score.score(), c.mean, 1e-9);
        EXPECT_NEAR(c.score.lowScore(), c.low, 1e-4);
        EXPECT_NEAR(c.score.highScore(), c.high, 1e-4);
        if (std::isinf(c.elo))
            EXPECT_EQ(EloOf(c.score.score()), c.elo);
        else
            EXPECT_NEAR(EloOf(c.score.score()), c.elo, 0.01);
    }
    // Above both bounds' scores the ratio favours elo1, below them elo0;
    // even games favour an even elo0.
    const Sprt sprt{0, 50, 0.05, 0.05};
    EXPECT_GT((MatchScore{10, 6, 0, 4}).llr(sprt), 0);
    EXPECT_LT((MatchScore{10, 4, 0, 6}).llr(sprt), 0);
    EXPECT_LT((MatchScore{10, 0, 10, 0}).llr(sprt), 0);
    // Five games, four won and one drawn, show no variance to speak of: wide
    // bounds must not be crossed on them, though forty such games cross them.
    const Sprt wide{70, 150, 0.05, 0.05};
    const double upper = std::log(0.95 / 0.05);
    EXPECT_LT((MatchScore{5, 4, 1, 0}).llr(wide), upper);
    EXPECT_GT((MatchScore{40, 32, 8, 0}).llr(wide), upper);
}

TEST(MatchThreads, AThinkingSideGetsTheCoresItsGameLeavesUpToTheWindows)
{
    struct Case {
        int cores, gamesAtOnce, expected;
    };
    for (const Case c : {Case{2, 1, 2}, Case{2, 2, 1}, Case{1, 1, 1}, Case{15, 7, 2}, Case{16, 1, 2},
                         Case{4, 8, 1}, Case{0, 1, 1}, Case{8, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.cores) + " cores, " + std::to_string(c.gamesAtOnce) + " games");
        EXPECT_EQ(ThinkingThreads(c.cores, c.gamesAtOnce, 2), c.expected);
    }
}

TEST(MatchStarts, FiveLetterWordsDrawnBySeed)
{
    const WordList words{test::cp("КОРОВА"), test::cp("БОЧКА"), test::cp("АРЕНА"), test::cp("КОТ"), test::cp("ТРАВА")};
    const std::vector<Word> drawn = DrawStartWords(words, 20, 3);
    ASSERT_EQ(drawn.size(), 20u);
    for (const Word& w : drawn)
        EXPECT_EQ(w.size(), 5u);
    EXPECT_EQ(drawn, DrawStartWords(words, 20, 3));
    EXPECT_NE(drawn, DrawStartWords(words, 20, 4));
}

} // namespace
} // namespace zorvanta
