// SPDX-License-Identifier: MIT
// test_replies.cpp: the opponent's answers to a word's moves, on hand-worked boards and against FindWords.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_words.h"
#include "cp1251.h"
#include "dictionary.h"
#include "findwords.h"
#include "moves.h"
#include "random_boards.h"
#include "replies.h"

namespace zorvanta {
namespace {

using test::board;
using test::cp;
using test::words;

std::optional<Word> reply(const char* utf8)
{
    return *utf8 ? std::optional<Word>(cp(utf8)) : std::nullopt;
}

struct ReplyCase {
    const char* name;
    Board board;
    WordList dictionary;
    WordList exclusions;
    const char* word;
    std::vector<const char*> replies; // to each move in FindMoves' order, "" for none
    std::size_t best;
    int balance;
};

TEST(Replies, HandWorkedBoards)
{
    // КОТ goes down the right edge or into the gap of КОТИК below it. In the
    // gap it takes КОТИК from the opponent and leaves him nothing; on the
    // edge it leaves him КОТИК.
    const Board gap = board({"ФФФФК", "ФФФФО", "ФФФФ*", "КО*ИК"});
    const WordList gapWords = words({"КОТИК", "КОТ"});
    const ReplyCase cases[] = {
        {"the letter opens a longer word", board({"К*Т", "ФФ*"}), words({"КОТ", "КОТЫ"}), {}, "КОТ", {"КОТЫ"}, 0, -1},
        {"the second move blocks the long word", gap, gapWords, {}, "КОТ", {"КОТИК", ""}, 1, 3},
        {"the played word is no answer", gap, gapWords, {}, "КОТИК", {"КОТ"}, 0, 2},
        {"an excluded word is no answer", gap, gapWords, words({"КОТ"}), "КОТИК", {""}, 0, 5},
        {"no empty cell is left", board({"КО*"}), words({"КОТ"}), {}, "КОТ", {""}, 0, 3},
        // Both moves leave ДОМ, in (2,2) or (3,3).
        {"equal answers: the first move", board({"КО*", "Ф*", "ДО*"}), words({"КОТ", "ДОМ"}), {}, "КОТ",
         {"ДОМ", "ДОМ"}, 0, 0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Trees trees;
        BuildTrees(trees, c.dictionary);
        const Word word = cp(c.word);
        const std::vector<Move> moves = FindMoves(c.board, word);
        ASSERT_EQ(moves.size(), c.replies.size());
        for (std::size_t i = 0; i < moves.size(); ++i)
            EXPECT_EQ(FindReply(c.board, trees, c.exclusions, word, moves[i]), reply(c.replies[i])) << "move " << i;

        const std::optional<ReplyVerdict> verdict = FindBestMove(c.board, trees, c.exclusions, word);
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->moveIndex, c.best);
        EXPECT_EQ(verdict->move, moves[c.best]);
        EXPECT_EQ(verdict->reply, reply(c.replies[c.best]));
        EXPECT_EQ(verdict->balance, c.balance);
        EXPECT_EQ(verdict->moves, moves.size());
    }
}

TEST(Replies, AWordWithoutAMoveHasNoVerdict)
{
    Trees trees;
    BuildTrees(trees, words({"КОТ", "КИТ"}));
    const Board b = board({"КО*"});
    for (const char* word : {"КИТ", "КОТЫ", ""}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(FindBestMove(b, trees, {}, cp(word)));
    }
}

// The verdict by its definition: each move answered by the first word of
// FindWords, the shortest answer kept, the first move among equals.
void expectTheDefinition(const Board& b, const Trees& trees, const WordList& exclusions)
{
    for (const Word& word : FindWords(b, trees, exclusions)) {
        SCOPED_TRACE(word);
        const std::vector<Move> moves = FindMoves(b, word);
        ASSERT_FALSE(moves.empty());
        WordList withWord = exclusions;
        withWord.push_back(word);
        std::size_t best = 0;
        std::optional<Word> bestReply;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            Board after = b;
            after.cells[static_cast<std::size_t>(BoardSize * (moves[i].row - 1) + moves[i].column - 1)] =
                moves[i].letter;
            const WordList answers = FindWords(after, trees, withWord);
            const std::optional<Word> answer = answers.empty() ? std::nullopt : std::optional<Word>(answers.front());
            ASSERT_EQ(FindReply(b, trees, exclusions, word, moves[i]), answer) << "move " << i;
            const auto length = [](const std::optional<Word>& w) { return w ? w->size() : 0; };
            if (i == 0 || length(answer) < length(bestReply)) {
                best = i;
                bestReply = answer;
            }
        }
        const std::optional<ReplyVerdict> verdict = FindBestMove(b, trees, exclusions, word);
        ASSERT_TRUE(verdict);
        ASSERT_EQ(verdict->moveIndex, best);
        ASSERT_EQ(verdict->move, moves[best]);
        ASSERT_EQ(verdict->reply, bestReply);
        ASSERT_EQ(verdict->balance, static_cast<int>(word.size()) - static_cast<int>(bestReply ? bestReply->size() : 0));
        ASSERT_EQ(verdict->moves, moves.size());
    }
}

TEST(Replies, SameAsTheDefinitionOnRandomBoards)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // The words are read off the board, so a written letter often opens or
    // closes one: answers of every length, and moves with no answer.
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    for (int round = 0; round < 60; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.1 + 0.5 * (round % 6) / 6.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 300));
        const WordList exclusions = round % 3 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 20);
        expectTheDefinition(b, trees, exclusions);
    }

    WordList dictionary;
    ASSERT_FALSE(LoadDictionary(std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt", dictionary));
    Trees trees;
    BuildTrees(trees, dictionary);
    // Letters as often as the dictionary uses them, so that boards hold words.
    std::string common;
    for (const Word& w : dictionary)
        for (const char c : w)
            if (isCapital(static_cast<unsigned char>(c)))
                common.push_back(c);
    for (int round = 0; round < 15; ++round) {
        const Board b = test::randomBoard(rng, common, 0.1 + 0.6 * (round % 5) / 5.0);
        SCOPED_TRACE("bundled round " + std::to_string(round) + ", board " + test::boardText(b));
        expectTheDefinition(b, trees, {});
    }
}

} // namespace
} // namespace zorvanta
