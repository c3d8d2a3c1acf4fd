// SPDX-License-Identifier: MIT
// test_review.cpp: a game's moves against the advice: the letters lost, the marks and each side's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board_words.h"
#include "cp1251.h"
#include "lookahead.h"
#include "moves.h"
#include "review.h"

namespace zorvanta {
namespace {

using test::board;
using test::cp;
using test::words;

// Row 1 is *ОТ** with Ф all around. К at 1,1 makes ФФКОТ up the first
// column, five letters; А at 1,4 makes ТА, two, and leaves him ФФКОТ.
GameStart openingStart()
{
    GameStart start;
    start.cells = board({"*ОТ**"}).cells;
    return start;
}

const WordList openingWords = words({"ФФКОТ", "ТА"});

std::optional<GameError> play(Game& game, const char* word, int row, int column)
{
    const Word w = cp(word);
    for (const Move& m : FindMoves(game.board(), w))
        if (m.row == row && m.column == column)
            return game.Play(m, w, std::find(openingWords.begin(), openingWords.end(), w) != openingWords.end());
    ADD_FAILURE() << "no move for " << word;
    return GameError::BadChain;
}

struct FirstMove {
    const char* name;
    const char* word; // "" for a pass
    int column;
    int depth;
    int lettersLost;
    Mark mark;
};

TEST(Review, TheMoveThatMissedTheLongerWordIsMarked)
{
    // By hand: at depth 1 the best is ФФКОТ, 5; at depth 2 it is 5 - 2 = 3, as
    // he answers with ТА. ТА is 2, then 2 - 5. ОТА, which the list lacks, is
    // 3, then 3 - 5. A pass is 0 at depth 1, then -5: he plays ФФКОТ.
    const FirstMove cases[] = {
        {"the longest word", "ФФКОТ", 1, 1, 0, Mark::None},
        {"the longest word, deeper", "ФФКОТ", 1, 2, 0, Mark::None},
        {"a short word", "ТА", 4, 1, 3, Mark::Mistake},
        {"a short word, deeper", "ТА", 4, 2, 6, Mark::Blunder},
        {"a word the list lacks", "ОТА", 4, 1, 2, Mark::Inaccuracy},
        {"a word the list lacks, deeper", "ОТА", 4, 2, 5, Mark::Mistake},
        {"a pass", "", 0, 1, 5, Mark::Mistake},
        {"a pass, deeper", "", 0, 2, 8, Mark::Blunder},
    };
    Trees trees;
    BuildTrees(trees, openingWords);
    for (const FirstMove& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(openingStart());
        ASSERT_FALSE(*c.word ? play(game, c.word, 1, c.column) : game.Pass());
        // His answer, the best there is, is reviewed too and loses nothing.
        if (*c.word && c.column == 4) {
            ASSERT_FALSE(play(game, "ФФКОТ", 1, 1));
        }
        ReviewSettings settings;
        settings.depth = c.depth;
        settings.tableBytes = std::size_t{1} << 16;
        const std::optional<GameReview> review = ReviewGame(game, trees, settings);
        ASSERT_TRUE(review);
        ASSERT_EQ(review->moves.size(), game.position());
        const MoveReview& first = review->moves.front();
        EXPECT_EQ(first.player, Player::You);
        EXPECT_EQ(first.played.word, cp(c.word));
        EXPECT_EQ(first.best.word, cp("ФФКОТ"));
        EXPECT_EQ(std::pair(first.best.row, first.best.column), std::pair(1, 1));
        EXPECT_EQ(first.best.letter, static_cast<unsigned char>(cp("К")[0]));
        EXPECT_EQ(first.depth, c.depth);
        EXPECT_EQ(first.lettersLost, c.lettersLost);
        EXPECT_EQ(first.mark, c.mark);
        for (std::size_t i = 1; i < review->moves.size(); ++i)
            EXPECT_EQ(review->moves[i].lettersLost, 0);
        const SideReview& you = review->sides[0];
        EXPECT_EQ(you.moves, 1);
        EXPECT_EQ(you.lettersLost, c.lettersLost);
        EXPECT_EQ(you.accuracy(), c.lettersLost <= 1 ? 100 : 0);
        EXPECT_EQ(review->sides[1].lettersLost, 0);
    }
}

// Each side plays the advice's first best move, as a match does; the review,
// at the same depth, finds nothing to mark.
TEST(Review, TheAdvicesOwnGameLosesNothing)
{
    const WordList dictionary = words({"БГО", "АГБВО", "ВГБВ", "ГА", "ОГБЕЕ", "ВОБГ", "БВ", "ВО", "ЕВВВ", "ВВА"});
    Trees trees;
    BuildTrees(trees, dictionary);
    GameStart start;
    start.cells = board({"*ГБ**", "Ф*ВВ*"}).cells;
    for (const int depth : {1, 2, 3}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        Game game(start);
        bool passed = false;
        while (!game.isOver()) {
            const std::optional<std::vector<RootMove>> values =
                LookaheadValues(game.board(), trees, game.exclusions(), depth);
            ASSERT_TRUE(values);
            if (values->empty()) {
                if (std::exchange(passed, true))
                    break;
                ASSERT_FALSE(game.Pass());
                continue;
            }
            passed = false;
            const RootMove best = *std::max_element(values->begin(), values->end(), [](const RootMove& a, const RootMove& b) {
                return a.value < b.value; // the first of the best
            });
            ASSERT_FALSE(game.Play(best.move, best.word));
        }
        ASSERT_GE(game.position(), 3u);
        ReviewSettings settings;
        settings.depth = depth;
        settings.tableBytes = std::size_t{1} << 16;
        const std::optional<GameReview> review = ReviewGame(game, trees, settings);
        ASSERT_TRUE(review);
        for (const MoveReview& m : review->moves) {
            EXPECT_EQ(m.lettersLost, 0) << "step " << m.step;
            EXPECT_EQ(m.mark, Mark::None);
        }
        for (const SideReview& side : review->sides) {
            EXPECT_EQ(side.marks[static_cast<std::size_t>(Mark::None)], side.moves);
            EXPECT_EQ(side.accuracy(), 100);
        }
    }
}

TEST(Review, AStoppedReviewGivesNothing)
{
    Trees trees;
    BuildTrees(trees, openingWords);
    Game game(openingStart());
    ASSERT_FALSE(play(game, "ТА", 1, 4));
    const std::atomic<bool> stop{true};
    int reported = 0;
    EXPECT_FALSE(ReviewGame(game, trees, {}, &stop, [&](int, int) { ++reported; }));
    EXPECT_EQ(reported, 0);
}

} // namespace
} // namespace zorvanta
