// SPDX-License-Identifier: MIT
// test_lookahead.cpp: move values by depth on hand-worked boards, and the fast search against the plain one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_words.h"
#include "cp1251.h"
#include "findwords.h"
#include "lookahead.h"
#include "random_boards.h"
#include "replies.h"

namespace zorvanta {
namespace {

using test::board;
using test::cp;
using test::words;

// A row's value: the best of its word's moves.
std::map<Word, int> rowValues(const std::vector<RootMove>& moves)
{
    std::map<Word, int> rows;
    for (const RootMove& m : moves) {
        const auto [at, fresh] = rows.try_emplace(m.word, m.value);
        if (!fresh)
            at->second = std::max(at->second, m.value);
    }
    return rows;
}

std::vector<RootMove> fastValues(const Board& b, const Trees& trees, const WordList& exclusions, int depth)
{
    const std::optional<std::vector<RootMove>> values = LookaheadValues(b, trees, exclusions, depth);
    EXPECT_TRUE(values);
    return values.value_or(std::vector<RootMove>{});
}

struct Advice {
    const char* name;
    Board board;
    WordList dictionary;
    int depth; // where the advice changes
    // Row values at depth 2 and at `depth`; the first row is the longest word,
    // best at depth 2, the second the shorter word that beats it deeper.
    const char* longest;
    int longestAt2, longestDeeper;
    const char* shorter;
    int shorterAt2, shorterDeeper;
};

TEST(Lookahead, LookingDeeperChangesTheAdvice)
{
    // The row К*Б** (Ф all around, so every chain stays in it). КЕБ takes the
    // gap and leaves the opponent a two-letter БА or БО: 3 - 2. БА read
    // leftwards also takes the gap and leaves him БО, 2 - 2 at depth 2; but
    // БО puts О beside the last empty cell, where ОК answers it, so at depth 3
    // the opponent gains nothing by it and БА keeps its two letters.
    const Advice cases[] = {
        {"a blocking pair beats the longest word", board({"К*Б**"}),
         words({"КЕБВВ", "ВЕ", "БО", "ОК", "БА", "ВЕБВ", "КЕБ"}), 3, "КЕБ", 1, 1, "БА", 0, 2},
        {"the reply opens a longer word", board({"**ВВ*"}), words({"ВО", "ЕВВВ", "ВВА", "ЕВВКБ", "ВГВ", "ВВВАО", "ВВАД"}),
         3, "ВВА", 1, 1, "ВО", -1, 3},
        {"two letters that the opponent cannot use", board({"*ГБ**"}),
         words({"БГО", "АГБВО", "ВГБВ", "ГА", "ОГБЕЕ", "ВОБГ", "БВ"}), 4, "БГО", 1, 1, "ГА", 0, 5},
        {"four plies ahead", board({"*К*Б*"}), words({"БАК", "ГКДБ", "КД", "ВБККД", "БК"}), 4, "БАК", 1, 1, "БК", 0, 5},
    };
    for (const Advice& c : cases) {
        SCOPED_TRACE(c.name);
        Trees trees;
        BuildTrees(trees, c.dictionary);
        for (const int depth : {2, c.depth}) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            for (const auto& values : {fastValues(c.board, trees, {}, depth),
                                       PlainLookaheadValues(c.board, trees, {}, depth)}) {
                const std::map<Word, int> rows = rowValues(values);
                const int longest = rows.at(cp(c.longest)), shorter = rows.at(cp(c.shorter));
                EXPECT_EQ(longest, depth == 2 ? c.longestAt2 : c.longestDeeper);
                EXPECT_EQ(shorter, depth == 2 ? c.shorterAt2 : c.shorterDeeper);
                // The advised row is the one with the best value, and no other shares it.
                const int best = std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                                     return a.second < b.second;
                                 })->second;
                EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == best; }), 1);
                EXPECT_EQ(best, depth == 2 ? longest : shorter);
            }
        }
    }
}

struct Ending {
    const char* name;
    Board board;
    WordList dictionary;
    const char* word;
    int row, column;
    std::vector<int> values;                // at depths 1, 2, ...
    std::vector<std::vector<const char*>> lines; // at the deepest depth: word of each step, "" for a pass
    bool exactAtDeepest;
};

TEST(Lookahead, EndingsAndPasses)
{
    const std::vector<Ending> cases = {
        // The only empty cell: the board is full after the move, at every depth.
        {"the last cell", board({"К*Т"}), words({"КОТ", "КИТ"}), "КИТ", 1, 2, {3, 3, 3}, {}, true},
        // КОТ leaves КОТЫ for the opponent, which fills the board.
        {"the reply fills the board", board({"КО*", "ФФ*"}), words({"КОТ", "КОТЫ", "ТЫ"}), "КОТ", 1, 3, {3, -1, -1},
         {{"КОТЫ"}}, true},
        // After КОТ nothing reads through the cell left empty: the opponent
        // passes, and so would I, facing the same board.
        {"the opponent must pass", board({"К*Т", "ФФФ*", "ФФФФ*"}), words({"КОТ"}), "КОТ", 1, 2, {3, 3}, {{""}},
         false},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        Trees trees;
        BuildTrees(trees, c.dictionary);
        Lookahead search(c.board, trees, {});
        const auto at = std::find_if(search.moves().begin(), search.moves().end(), [&](const RootMove& m) {
            return m.word == cp(c.word) && m.move.row == c.row && m.move.column == c.column;
        });
        ASSERT_NE(at, search.moves().end());
        const auto index = static_cast<std::size_t>(at - search.moves().begin());
        for (std::size_t d = 1; d <= c.values.size(); ++d) {
            SCOPED_TRACE("depth " + std::to_string(d));
            ASSERT_TRUE(search.searchDepth(static_cast<int>(d)));
            EXPECT_EQ(search.moves()[index].value, c.values[d - 1]);
            EXPECT_EQ(PlainLookaheadValues(c.board, trees, {}, static_cast<int>(d))[index].value, c.values[d - 1]);
        }
        EXPECT_EQ(search.isExact(), c.exactAtDeepest);
        std::vector<Word> line;
        for (const LineStep& step : search.line(index))
            line.push_back(step.word);
        std::vector<Word> expected;
        for (const auto& step : c.lines)
            expected.push_back(cp(step.front()));
        EXPECT_EQ(line, expected);
    }
}

TEST(Lookahead, APositionWithNoMoveIsWorthNothing)
{
    Trees trees;
    BuildTrees(trees, words({"КОТ"}));
    const Board stuck = board({"К*Т"}); // КОТ is excluded: nobody can move
    for (int depth = 1; depth <= 4; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(PlainPositionValue(stuck, trees, words({"КОТ"}), depth), 0);
        EXPECT_TRUE(fastValues(stuck, trees, words({"КОТ"}), depth).empty());
    }
}

// The line after a move is one the value is made of: the move's length less
// the reply's, plus mine, and so on, to the end of the depth or of the game.
void expectLinesRealiseValues(Lookahead& search, const Board& b)
{
    for (std::size_t i = 0; i < search.moves().size(); ++i) {
        const RootMove& m = search.moves()[i];
        const std::vector<LineStep> line = search.line(i);
        ASSERT_LE(line.size(), static_cast<std::size_t>(search.depth() - 1));
        int sum = static_cast<int>(m.word.size()), sign = -1;
        Board after = b;
        after.cells[static_cast<std::size_t>(BoardSize * (m.move.row - 1) + m.move.column - 1)] = m.move.letter;
        for (const LineStep& step : line) {
            if (!step.isPass()) {
                ASSERT_EQ(after.cells[static_cast<std::size_t>(BoardSize * (step.row - 1) + step.column - 1)], Star);
                after.cells[static_cast<std::size_t>(BoardSize * (step.row - 1) + step.column - 1)] = step.letter;
            }
            sum += sign * static_cast<int>(step.word.size());
            sign = -sign;
        }
        const bool ended = !line.empty() && line.back().isPass();
        if (line.size() + 1 == static_cast<std::size_t>(search.depth()) || ended
            || CountFilledCells(after) == BoardSize * BoardSize) {
            ASSERT_EQ(sum, m.value) << "move " << i;
        }
    }
}

TEST(Lookahead, SameAsThePlainSearchOnRandomBoards)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Doubled Ъ, Ы, Ь, Э and a first Й take words out of the list but not
    // moves out of a word: both engines must agree on that too.
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    for (int round = 0; round < 60; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.1 + 0.4 * (round % 6) / 6.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 30));
        const WordList exclusions = round % 3 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 10);
        const int empty = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), Star));
        Lookahead search(b, trees, exclusions);
        // Tables this small keep almost nothing and overwrite each other's slots.
        Lookahead cramped(b, trees, exclusions, nullptr, 4096);
        for (int depth = 1; depth <= (empty > 6 ? 3 : 4); ++depth) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            ASSERT_TRUE(search.searchDepth(depth));
            ASSERT_TRUE(cramped.searchDepth(depth));
            const std::vector<RootMove> plain = PlainLookaheadValues(b, trees, exclusions, depth);
            ASSERT_EQ(search.moves().size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                ASSERT_EQ(search.moves()[i].word, plain[i].word);
                ASSERT_EQ(search.moves()[i].move, plain[i].move);
                ASSERT_EQ(search.moves()[i].value, plain[i].value) << "move " << i;
                ASSERT_EQ(cramped.moves()[i].value, plain[i].value) << "move " << i << ", small tables";
            }
        }
        expectLinesRealiseValues(search, b);
    }
}

TEST(Lookahead, DepthTwoIsTheReplyVerdict)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    for (int round = 0; round < 60; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.1 + 0.5 * (round % 6) / 6.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 300));
        const WordList exclusions = round % 3 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 20);
        Lookahead search(b, trees, exclusions);
        ASSERT_TRUE(search.searchDepth(2));
        const std::map<Word, int> rows = rowValues(search.moves());
        for (const Word& word : FindWords(b, trees, exclusions)) {
            SCOPED_TRACE(word);
            const std::optional<ReplyVerdict> verdict = FindBestMove(b, trees, exclusions, word);
            ASSERT_TRUE(verdict);
            ASSERT_EQ(rows.at(word), verdict->balance);
        }
        // The line's first step is the reply the window has always shown.
        for (std::size_t i = 0; i < search.moves().size(); ++i) {
            const RootMove& m = search.moves()[i];
            const std::optional<Word> reply = FindReply(b, trees, exclusions, m.word, m.move);
            const std::vector<LineStep> line = search.line(i);
            if (reply) {
                ASSERT_EQ(line.size(), 1u);
                ASSERT_EQ(line.front().word, *reply);
            } else {
                ASSERT_TRUE(line.empty() || line.front().isPass());
            }
        }
    }
}

TEST(Lookahead, AStopLeavesTheLastFinishedDepth)
{
    Trees trees;
    BuildTrees(trees, words({"КОТ", "КОТЫ", "ТЫ"}));
    const Board b = board({"КО*", "ФФ*"});
    std::atomic<bool> stop{false};
    Lookahead search(b, trees, {}, &stop);
    ASSERT_TRUE(search.searchDepth(2));
    stop = true;
    EXPECT_FALSE(search.searchDepth(3));
    EXPECT_EQ(search.depth(), 2);
    EXPECT_EQ(search.moves().front().value, -1);
    EXPECT_FALSE(LookaheadValues(b, trees, {}, 2, &stop));
}

} // namespace
} // namespace zorvanta
