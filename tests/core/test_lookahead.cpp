// SPDX-License-Identifier: MIT
// test_lookahead.cpp: move values by depth on hand-worked boards, and the fast search against the plain one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_words.h"
#include "dictionary.h"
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
// With `half`, in half letters, the last move of a line cut short counting half.
void expectLinesRealiseValues(Lookahead& search, const Board& b, bool half = false)
{
    for (std::size_t i = 0; i < search.moves().size(); ++i) {
        const RootMove& m = search.moves()[i];
        const std::vector<LineStep> line = search.line(i);
        ASSERT_LE(line.size(), static_cast<std::size_t>(search.depth() - 1));
        std::vector<int> signedLengths = {static_cast<int>(m.word.size())};
        Board after = b;
        after.cells[static_cast<std::size_t>(BoardSize * (m.move.row - 1) + m.move.column - 1)] = m.move.letter;
        for (const LineStep& step : line) {
            if (!step.isPass()) {
                ASSERT_EQ(after.cells[static_cast<std::size_t>(BoardSize * (step.row - 1) + step.column - 1)], Star);
                after.cells[static_cast<std::size_t>(BoardSize * (step.row - 1) + step.column - 1)] = step.letter;
            }
            signedLengths.push_back((signedLengths.size() % 2 == 0 ? 1 : -1) * static_cast<int>(step.word.size()));
        }
        const bool ended = !line.empty() && line.back().isPass();
        const bool full = CountFilledCells(after) == BoardSize * BoardSize;
        if (line.size() + 1 == static_cast<std::size_t>(search.depth()) || ended || full) {
            int sum = 0;
            for (const int length : signedLengths)
                sum += (half ? 2 : 1) * length;
            if (half && !ended && !full)
                sum -= signedLengths.back(); // cut short: the last move counts half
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
        // Tables this small keep almost nothing and overwrite each other's
        // slots; two threads writing into one do so all the more.
        Lookahead cramped(b, trees, exclusions, nullptr, 4096);
        cramped.setThreads(2);
        Lookahead half(b, trees, exclusions, nullptr, 4096);
        half.setHalfLastPly(true);
        for (int depth = 1; depth <= (empty > 6 ? 3 : 4); ++depth) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            ASSERT_TRUE(search.searchDepth(depth));
            ASSERT_TRUE(cramped.searchDepth(depth));
            ASSERT_TRUE(half.searchDepth(depth));
            const std::vector<RootMove> plain = PlainLookaheadValues(b, trees, exclusions, depth);
            const std::vector<RootMove> plainHalf = PlainLookaheadValues(b, trees, exclusions, depth, true);
            ASSERT_EQ(search.moves().size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                ASSERT_EQ(search.moves()[i].word, plain[i].word);
                ASSERT_EQ(search.moves()[i].move, plain[i].move);
                ASSERT_EQ(search.moves()[i].value, plain[i].value) << "move " << i;
                ASSERT_EQ(cramped.moves()[i].value, plain[i].value) << "move " << i << ", small tables";
                ASSERT_EQ(half.moves()[i].value, plainHalf[i].value) << "move " << i << ", last ply half";
            }
        }
        expectLinesRealiseValues(search, b);
        expectLinesRealiseValues(half, b, true);
    }
}

// The principal line by the definition alone: at each ply the first move, in
// FindWords' and FindMoves' order, that keeps the position's value; a side
// with no word passes and the line ends.
std::vector<LineStep> plainLine(const Board& start, const Trees& trees, const WordList& exclusions,
                                const RootMove& root, int depth)
{
    std::vector<LineStep> steps;
    Board b = start;
    WordList excluded = exclusions;
    b.cells[static_cast<std::size_t>(BoardSize * (root.move.row - 1) + root.move.column - 1)] = root.move.letter;
    excluded.push_back(root.word);
    int value = static_cast<int>(root.word.size()) - root.value;
    for (int d = depth - 1; d >= 1 && CountFilledCells(b) < BoardSize * BoardSize; --d) {
        const WordList found = FindWords(b, trees, excluded);
        if (found.empty()) {
            steps.push_back({});
            break;
        }
        bool moved = false;
        for (std::size_t w = 0; w < found.size() && !moved; ++w) {
            WordList after = excluded;
            after.push_back(found[w]);
            for (const Move& move : FindMoves(b, found[w])) {
                Board next = b;
                next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + move.column - 1)] = move.letter;
                const int target = static_cast<int>(found[w].size()) - value;
                if (PlainPositionValue(next, trees, after, d - 1) == target) {
                    steps.push_back({move.row, move.column, move.letter, found[w]});
                    b = next;
                    excluded = after;
                    value = target;
                    moved = true;
                    break;
                }
            }
        }
        if (!moved)
            break;
    }
    return steps;
}

// Deeper than the random test above, on boards small enough for the plain
// engine: a bound kept as the wrong kind, or a line read off lists another
// line left behind, shows only from five plies on, or with a table so small
// that positions keep pushing each other out. Every move's line is asked for
// after every depth, as the window does, so the lines' searches run between
// the depths' and share their tables.
TEST(Lookahead, SameAsThePlainSearchFiveAndSixPliesAhead)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    for (int round = 0; round < 40; ++round) {
        Board b = test::randomBoard(rng, letters, 0.0);
        // Four or five empty cells keep the plain engine quick; passes make some lines outlast the cells.
        const int empty = 4 + round % 2;
        for (int n = 0; n < empty;) {
            unsigned char& cell = b.cells[rng() % b.cells.size()];
            n += cell != Star;
            cell = Star;
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 15));
        const WordList exclusions = round % 2 == 0 ? WordList{} : test::wordsOfBoard(rng, b, letters, 6);
        Lookahead search(b, trees, exclusions);
        Lookahead cramped(b, trees, exclusions, nullptr, 1024);
        cramped.setThreads(2);
        for (int depth = 1; depth <= 6; ++depth) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            const std::vector<RootMove> plain = PlainLookaheadValues(b, trees, exclusions, depth);
            for (Lookahead* fast : {&search, &cramped}) {
                SCOPED_TRACE(fast == &search ? "default table" : "tiny table, two threads");
                ASSERT_TRUE(fast->searchDepth(depth));
                ASSERT_EQ(fast->moves().size(), plain.size());
                for (std::size_t i = 0; i < plain.size(); ++i) {
                    ASSERT_EQ(fast->moves()[i].move, plain[i].move);
                    ASSERT_EQ(fast->moves()[i].value, plain[i].value) << "move " << i;
                }
                if (depth < 2)
                    continue;
                for (std::size_t i = 0; i < plain.size(); ++i)
                    ASSERT_EQ(fast->line(i), plainLine(b, trees, exclusions, plain[i], depth)) << "move " << i;
                expectLinesRealiseValues(*fast, b);
            }
        }
    }
}

// A move that settled one position is tried first in the next one at the
// same ply, on the word lists of a position up the line. On these boards a word
// keeps the stages' rules only along a chain through a cell the last move
// filled, while a chain starting with Й (or doubling Ъ) still spells it
// elsewhere: the word is no longer in the list, so that move must not decide
// the value. The lines' narrow windows are where such a move cuts most.
TEST(Lookahead, AKillerMoveNoLongerListedDecidesNothing)
{
    struct Case {
        const char* board;
        std::vector<const char*> words;
        int depth;
    };
    const Case cases[] = {
        {"ОЪТОК/Й.ККЪ/Т..Ъ./ТЪОЪЙ/ОЪО.Й",
         {"ЪТО", "ОЙЪЪ", "ЙЪООЪ", "ЙТЪЪ", "ЙТТОЪЪОАК", "ТТЙЪОЪООЪ", "ЙКЪКЙЪЪККТ", "ККА", "КЪ", "ЙКЪЪККООО", "ЙЪЪК",
          "ЙЪО"},
         5},
        {"ККЪ../ОАААЪ/АОО.Й/АЙАОК/..Ъ.К",
         {"ЙЪЪ", "КОЪАЙООО", "АТАЙОКЙЪ", "ЙА", "ЙЪ", "ЙКЪОКК", "ЙОО", "ЪЪАЙ", "ЙКЪ", "ЪАОААЙ"}, 5},
        {"ЪЪ.АЪ/.Ъ.О./ООЪАЙ/ЙТТКТ/.АА.Ъ",
         {"АТЙОАЪОЪТЪ", "ЪАТКЪЙОЙ", "ЪТКЪЪ", "ЙТААТЪККАО", "ЙКТА", "ААЪТК", "ОЙТААТЪАКЪ", "ОАЪО", "ЪАА", "ЙЪЪ",
          "ЪААЪЪТО", "ЙООТЪЪЪ"},
         5},
        {".КОКЪ/ЙАЙОА/Й.ОЙ./ККТА./ОКЙ.Й",
         {"ЙЙК", "ЙККЙОЙТАЙ", "ЙОК", "ЙКОЙА", "ОКККЙОАЙЪК", "ОЙОАЙЙККА", "ЙКОКЪЙЙЙА", "ЙЪАТ", "ЪКО", "ЙААЙ",
          "ЙКОКЙТОКЙ"},
         4},
        {"ОЪЪОК/ТЙЙ.К/ЪЙЪЙК/ЪА.../.КАЙО",
         {"ЙТЪЙЪАОЙОТ", "ЙЙЪ", "ЙЙЙАЪО", "ЪЙКОК", "АА", "ОЙАЙКЙЪЙЙЪ", "ЙО", "ЙЪО", "ЙЪЙЪААКТ", "ЙЪ", "ЪЪТЙОАК"}, 5},
        {"А.АКЙ/Ъ.КА./ЙАТ.К/КККОА/АЪКОЙ",
         {"ЙКЪКОО", "АКАК", "ККТЪККЙКА", "АКЪТАЪЙКАЪ", "КЙАЪЪАОАКТ", "ЙК", "ЙАКА", "ЪЙККЪ", "АООЙ", "КЪККА", "ЙКАКАТ"},
         4},
        // Here the chain that keeps the rules ran through a cell written
        // two or three plies before, the lists last made up there.
        {"..ЙА./АОЙ.А/ЙЙОЪА/АОТ.К/.ТОАА",
         {"ЪАА", "ОТОТОЪ", "АЙАЙААК", "АОЙО", "ЙЙААААЪ", "ЙЙОАООЙАКА", "ЪАЙЙО", "ААТ", "КАОАЙ", "ЙТОАЪ", "ЙЙАОТО",
          "ЙАЙЙОТОА"},
         5},
        {"Й.ЪТЪ/АЪОАЪ/ТА..К/.ЙА.К/ЪЪЙ..",
         {"ЪА", "ЪЪЙ", "ЪЪТАЪККО", "ЪЪКЙАЙТАЪК", "АТА", "КЙ", "О", "АТККТ", "ОЙЙАОК", "ЙА", "ТАЙЪЙ", "Й"}, 6},
        {"ОТККЪ/ЪТЙ.Ъ/..ЪАЙ/ТЙО.Т/АКТТ.",
         {"АКЙОЙ", "ЪТТКЙО", "ТТЙОЙЪТЪО", "ЙЪЪ", "Т", "ЪКТ", "ЙТ", "АТАОЙ", "АТ", "АТАКЙООАО", "ТА", "А"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        const Board b = test::boardOf(c.board);
        WordList list;
        for (const char* w : c.words)
            list.push_back(cp(w));
        Trees trees;
        BuildTrees(trees, list);
        Lookahead search(b, trees, {});
        for (int depth = 1; depth <= c.depth; ++depth) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            ASSERT_TRUE(search.searchDepth(depth));
            const std::vector<RootMove> plain = PlainLookaheadValues(b, trees, {}, depth);
            ASSERT_EQ(search.moves().size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(search.moves()[i].value, plain[i].value) << "move " << i;
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(search.line(i), plainLine(b, trees, {}, plain[i], depth)) << "move " << i;
        }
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

// The window gives the analysis a time budget by a deadline; one already
// passed must stop the search about as soon as the stop flag would, whatever
// the board, and not after thousands of positions. Counted in positions, not
// time, so a slow machine cannot make it pass or fail.
TEST(Lookahead, APassedDeadlineStopsWithinAFewPositions)
{
    WordList dictionary;
    ASSERT_FALSE(LoadDictionary(std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt", dictionary));
    Trees trees;
    BuildTrees(trees, dictionary);
    const Board b = test::boardOf("...../..Л../БОЧКА/.ОРТ./..С..");
    constexpr std::uint64_t Bound = 1000;
    {
        // The same search left to run goes far past the bound, so the bound means something.
        Lookahead unbounded(b, trees, {});
        ASSERT_TRUE(unbounded.searchDepth(1));
        ASSERT_TRUE(unbounded.searchDepth(2));
        ASSERT_TRUE(unbounded.searchDepth(3));
        const std::uint64_t before = unbounded.nodes();
        ASSERT_TRUE(unbounded.searchDepth(4));
        ASSERT_GT(unbounded.nodes() - before, 20 * Bound);
    }
    Lookahead search(b, trees, {});
    ASSERT_TRUE(search.searchDepth(1));
    ASSERT_TRUE(search.searchDepth(2));
    ASSERT_TRUE(search.searchDepth(3));
    search.setDeadline(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    const std::uint64_t before = search.nodes();
    EXPECT_FALSE(search.searchDepth(4));
    EXPECT_TRUE(search.isStopped());
    EXPECT_EQ(search.depth(), 3);
    EXPECT_LE(search.nodes() - before, Bound);
    // A line asked for after the deadline is given up as quickly, if it is not done first.
    const std::uint64_t beforeLine = search.nodes();
    search.line(0);
    EXPECT_LE(search.nodes() - beforeLine, Bound);
}

// A depth cut short keeps one finding: a move it has shown better than the
// depth before's best. Cut at many points, whatever it keeps must be better
// at that depth by the finished search's own values, and something must be
// kept somewhere, or the test shows nothing. Cut by a count of positions, the
// same in every run, where the window cuts by the clock; a fixed seed, so
// that the boards where the best changes with the depth are the same too.
TEST(Lookahead, ADepthCutShortKeepsOnlyAMoveItProvedBetter)
{
    std::mt19937 rng(27);
    const std::string letters = cp("АОКЫЪЬЭЙТ");
    constexpr int Depth = 4;
    const auto deepenTo = [](Lookahead& search, int depth) {
        search.setHalfLastPly(true);
        for (int d = 1; d <= depth; ++d)
            ASSERT_TRUE(search.searchDepth(d));
    };
    int kept = 0;
    for (int round = 0; round < 40; ++round) {
        const Board b = test::randomBoard(rng, letters, 0.2 + 0.3 * (round % 4) / 4.0);
        SCOPED_TRACE("round " + std::to_string(round) + ", board " + test::boardText(b));
        Trees trees;
        BuildTrees(trees, test::wordsOfBoard(rng, b, letters, 40));
        if (std::count(b.cells.begin(), b.cells.end(), Star) < Depth + 1)
            continue;
        Lookahead whole(b, trees, {});
        deepenTo(whole, Depth - 1);
        if (whole.moves().size() < 2)
            continue;
        // The best before, as the search orders it: the first of the highest value.
        std::size_t first = 0;
        for (std::size_t i = 1; i < whole.moves().size(); ++i)
            if (whole.moves()[i].value > whole.moves()[first].value)
                first = i;
        ASSERT_TRUE(whole.searchDepth(Depth));
        // What the depth costs searched as the advice searches it, to the end.
        Lookahead uncut(b, trees, {});
        deepenTo(uncut, Depth - 1);
        const std::uint64_t before = uncut.nodes();
        ASSERT_TRUE(uncut.searchDepthNear(Depth, 3));
        const std::uint64_t cost = uncut.nodes() - before;
        for (std::uint64_t part = 1; part < 8; ++part) {
            SCOPED_TRACE("cut after " + std::to_string(part) + "/8 of the depth's positions");
            Lookahead search(b, trees, {});
            deepenTo(search, Depth - 1);
            search.setNodeLimit(search.nodes() + cost * part / 8);
            if (search.searchDepthNear(Depth, 3))
                continue; // the cut came after the last position
            EXPECT_EQ(search.depth(), Depth - 1);
            if (const std::optional<std::size_t> better = search.deeperBest()) {
                ++kept;
                EXPECT_NE(*better, first);
                EXPECT_GT(whole.moves()[*better].value, whole.moves()[first].value);
            }
        }
    }
    EXPECT_GT(kept, 0);
}

} // namespace
} // namespace zorvanta
