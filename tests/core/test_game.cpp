// SPDX-License-Identifier: MIT
// test_game.cpp: the game record on hand-worked games, its refusals, undo and redo, and its saved text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_words.h"
#include "cp1251.h"
#include "dictionary.h"
#include "findwords.h"
#include "game.h"
#include "moves.h"
#include "random_boards.h"

namespace zorvanta {
namespace {

using test::boardOf;
using test::cp;
using test::words;

// Plays a Game step by step and compares what it reaches with positions worked out by hand, then
// does the same from saved text and with random steps. A table row pairs an Action, a closure that
// applies one step and returns the refusal if there is one, with the state it must lead to. The
// same hand-worked games drive the tests of play, of undo and redo, and of reading back. Position
// is read through the game's accessors, so it can be set against a hand-written row as well as
// against another game. SavedGame is the text of the first hand-worked game, so the two must be
// changed together.
Cells cellsOf(const char* rows)
{
    return boardOf(rows).cells;
}

// The start word does not have to stand on the board, and with the default empty word the game
// begins with no exclusions, which the tables of expected positions rely on.
GameStart startOf(const char* rows, const char* startWord = "", Player first = Player::You)
{
    GameStart start;
    start.cells = cellsOf(rows);
    start.startWord = cp(startWord);
    start.firstPlayer = first;
    return start;
}

// "R,C L: R,C R,C ...", as test_moves writes a move; the letter is UTF-8.
Move moveOf(const char* text)
{
    // After the conversion each letter is one byte, which is what makes the fixed offsets below
    // hold: the letter is at 4 and the first chain cell at 7, even though the letter takes two
    // bytes in the source text.
    const std::string bytes = cp(text);
    Move move;
    // Digits are taken as they come, with no range check, so that the refusal table can write
    // cells such as 0,1 or 3,6 and leave their rejection to Play.
    move.row = bytes[0] - '0';
    move.column = bytes[2] - '0';
    move.letter = static_cast<unsigned char>(bytes[4]);
    // A chain cell takes four bytes with its space. For "2,1 О: 2,1 3,1", 14 bytes long, i is 7
    // and then 11, which gives the cells 2,1 and 3,1; at 15 the loop stops. The bound tests i + 2,
    // the column digit, because the last cell has no space after it.
    for (std::size_t i = 7; i + 2 < bytes.size(); i += 4)
        move.chain.push_back({bytes[i] - '0', bytes[i + 2] - '0'});
    return move;
}

// What the steps in effect lead to, all of it, so that one comparison checks all.
struct Position {
    Cells cells;
    WordList exclusions;
    int you = 0;
    int opponent = 0;
    Player turn = Player::You;
    bool over = false;

    // The comparison covers the order of the exclusions too, so expected rows must list them in
    // the order in which they were added.
    bool operator==(const Position&) const = default;
};

Position positionOf(const Game& game)
{
    return {game.board().cells, game.exclusions(), game.score(Player::You), game.score(Player::Opponent),
            game.turn(), game.isOver()};
}

// GoogleTest finds this overload by its argument type and uses it when an EXPECT_EQ on positions
// fails; without it the message would show raw bytes of the struct.
void PrintTo(const Position& p, std::ostream* out)
{
    Board board;
    board.cells = p.cells;
    *out << "cells " << test::boardText(board);
    *out << "; exclusions";
    // Words go out in the one-byte encoding in which the game holds them, unconverted.
    for (const Word& w : p.exclusions)
        *out << ' ' << w;
    *out << "; scores " << p.you << ':' << p.opponent << "; turn " << (p.turn == Player::You ? "you" : "opponent")
         << (p.over ? "; over" : "");
}

// A step as a table row writes it; `undo` and `redo` are steps too, for the tables.
using Action = std::function<std::optional<GameError>(Game&)>;

// inDictionary is handed on to Play; a move made with false is the one that ends in "new" in the
// saved text. The closure copies the pointers and not the text, so the arguments must outlive it,
// as string literals do. The conversion runs each time the step is applied.
Action play(const char* word, const char* move, bool inDictionary = true)
{
    return [=](Game& g) { return g.Play(moveOf(move), cp(word), inDictionary); };
}
Action pass()
{
    return [](Game& g) { return g.Pass(); };
}
// A hand exclusion is a step like a move, so it can be undone and is saved, but it leaves the turn
// and the scores as they were.
Action exclude(const char* word)
{
    return [=](Game& g) { return g.Exclude(cp(word)); };
}
Action include(const char* word)
{
    return [=](Game& g) { return g.Include(cp(word)); };
}
// The rows replace the whole board at once; a letter played earlier vanishes if the new rows leave
// it out.
Action setUp(const char* rows)
{
    return [=](Game& g) { return g.SetUp(cellsOf(rows)); };
}

const char* const BochkaRows = "...../...../БОЧКА/...../.....";

// --- Hand-worked games ------------------------------------------------------------

struct After {
    // One table row: the step, then the whole position after it and not only what changed. A row
    // is valid only after the rows before it have been applied.
    Action step;
    const char* board;
    std::vector<const char*> exclusions;
    int you;
    int opponent;
    Player turn;
    bool over = false;
};

// Turns a row into the same type that positionOf returns, converting its words to the game's
// encoding, so that one EXPECT_EQ compares the two.
Position expected(const After& a)
{
    WordList exclusions;
    for (const char* w : a.exclusions)
        exclusions.push_back(cp(w));
    return {cellsOf(a.board), exclusions, a.you, a.opponent, a.turn, a.over};
}

// A game that is legal from its first step to its last: the tests that walk it assert that no step
// is refused.
struct HandGame {
    const char* name;
    GameStart start;
    std::vector<After> steps;
};

// Shared by several tests, so a new game added here is also undone, redone and read back. The
// first entry has to stay first, because firstHandGame takes the front one to match SavedGame.
const std::vector<HandGame>& handGames()
{
    using enum Player;
    // Built once, on the first call. A word scores its number of letters: in the first game ОБ and
    // ТОЧКА bring you 2 + 5 = 7, and КОТ makes it 10. The score goes to the player whose turn it
    // was, and the turn changes with a move or a pass only. In the last game the turn still passes
    // to the opponent after the move that fills the board.
    static const std::vector<HandGame> games = {
        {"from the start word, with exclusions by hand",
         StartOfNewGame(false),
         {
             {play("ОБ", "2,1 О: 2,1 3,1"), "...../О..../БОЧКА/...../.....", {"БОЧКА", "ОБ"}, 2, 0, Opponent},
             {play("ОТ", "4,2 Т: 3,2 4,2"), "...../О..../БОЧКА/.Т.../.....", {"БОЧКА", "ОБ", "ОТ"}, 2, 2, You},
             {exclude("КОТ"), "...../О..../БОЧКА/.Т.../.....", {"БОЧКА", "ОБ", "ОТ", "КОТ"}, 2, 2, You},
             {play("ТОЧКА", "2,2 Т: 2,2 3,2 3,3 3,4 3,5"), "...../ОТ.../БОЧКА/.Т.../.....",
              {"БОЧКА", "ОБ", "ОТ", "КОТ", "ТОЧКА"}, 7, 2, Opponent},
             {pass(), "...../ОТ.../БОЧКА/.Т.../.....", {"БОЧКА", "ОБ", "ОТ", "КОТ", "ТОЧКА"}, 7, 2, You},
             {include("КОТ"), "...../ОТ.../БОЧКА/.Т.../.....", {"БОЧКА", "ОБ", "ОТ", "ТОЧКА"}, 7, 2, You},
             // Taken back out of the exclusions, the word can be played.
             {play("КОТ", "1,1 К: 1,1 2,1 2,2", false), "К..../ОТ.../БОЧКА/.Т.../.....",
              {"БОЧКА", "ОБ", "ОТ", "ТОЧКА", "КОТ"}, 10, 2, Opponent},
             // The start word can be taken back too.
             {include("БОЧКА"), "К..../ОТ.../БОЧКА/.Т.../.....", {"ОБ", "ОТ", "ТОЧКА", "КОТ"}, 10, 2, Opponent},
         }},
        {"from an empty board set up by hand, the opponent first",
         startOf("...../...../...../...../.....", "", Opponent),
         {
             {setUp("КОТ../...../...../...../....."), "КОТ../...../...../...../.....", {}, 0, 0, Opponent},
             {play("ТОК", "2,2 К: 1,3 1,2 2,2"), "КОТ../.К.../...../...../.....", {"ТОК"}, 0, 3, You},
             {exclude("КОТ"), "КОТ../.К.../...../...../.....", {"ТОК", "КОТ"}, 0, 3, You},
             // A set-up keeps the exclusions, the scores and the turn, even with a played letter gone.
             {setUp("КОТА./...../...../...../....."), "КОТА./...../...../...../.....", {"ТОК", "КОТ"}, 0, 3, You},
             {play("ТАК", "2,4 К: 1,3 1,4 2,4"), "КОТА./...К./...../...../.....", {"ТОК", "КОТ", "ТАК"}, 3, 3,
              Opponent},
         }},
        {"to the end of the board",
         startOf("КОТ.Ф/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФ.", "", Player::You),
         {
             {play("КОТЫ", "1,4 Ы: 1,1 1,2 1,3 1,4"), "КОТЫФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФ.", {"КОТЫ"}, 4, 0, Opponent},
             {pass(), "КОТЫФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФ.", {"КОТЫ"}, 4, 0, You},
             {play("ФА", "5,5 А: 5,4 5,5"), "КОТЫФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФА", {"КОТЫ", "ФА"}, 6, 0, Opponent, true},
             // Words can still be struck out after the end.
             {exclude("ФАФ"), "КОТЫФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФА", {"КОТЫ", "ФА", "ФАФ"}, 6, 0, Opponent, true},
         }},
    };
    return games;
}

TEST(Game, HandWorkedGames)
{
    for (const HandGame& hand : handGames()) {
        SCOPED_TRACE(hand.name);
        Game game(hand.start);
        for (std::size_t i = 0; i < hand.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // The step is applied here, inside the assertion. A refusal ends the test, since the
            // later rows would start from the wrong position.
            ASSERT_EQ(hand.steps[i].step(game), std::nullopt);
            EXPECT_EQ(positionOf(game), expected(hand.steps[i]));
        }
    }
}

TEST(Game, StartOfNewGame)
{
    // The first argument chooses the empty board; the start word is then empty as well, so nothing
    // is excluded from the outset.
    const GameStart empty = StartOfNewGame(true, Player::Opponent);
    EXPECT_EQ(empty.cells, cellsOf("...../...../...../...../....."));
    EXPECT_EQ(empty.startWord, "");
    EXPECT_EQ(empty.firstPlayer, Player::Opponent);

    const GameStart bochka = StartOfNewGame(false);
    EXPECT_EQ(bochka.cells, cellsOf(BochkaRows));
    // Compared with raw bytes, so that this check does not pass through the conversion the other
    // tests use.
    EXPECT_EQ(bochka.startWord, "\xC1\xCE\xD7\xCA\xC0");
    EXPECT_EQ(bochka.firstPlayer, Player::You);
    const Game game(bochka);
    // The start word counts as used before any step is taken.
    EXPECT_EQ(game.exclusions(), WordList{"\xC1\xCE\xD7\xCA\xC0"});
    EXPECT_FALSE(game.isOver());
    EXPECT_EQ(game.turn(), Player::You);
}

// --- Undo and redo ----------------------------------------------------------------

TEST(Game, UndoAndRedoWalkTheSamePositions)
{
    for (const HandGame& hand : handGames()) {
        SCOPED_TRACE(hand.name);
        Game game(hand.start);
        // The position before any step comes first, so seen holds one entry more than there are
        // steps: eight steps in the first game give nine positions, with seen[0] the start.
        std::vector<Position> seen{positionOf(game)};
        for (const After& a : hand.steps) {
            ASSERT_EQ(a.step(game), std::nullopt);
            seen.push_back(positionOf(game));
        }
        const Game played = game;
        // i counts down to 1 and each undo must land on seen[i - 1], so the last one reaches the
        // start and leaves nothing to undo.
        for (std::size_t i = seen.size() - 1; i > 0; --i) {
            ASSERT_TRUE(game.Undo());
            EXPECT_EQ(positionOf(game), seen[i - 1]) << "undone to " << i - 1;
            EXPECT_EQ(game.steps().size(), hand.steps.size()) << "an undo drops nothing";
        }
        EXPECT_FALSE(game.canUndo());
        // An undo at the start is answered with false and does no harm; the redo walk below starts
        // from the same place.
        EXPECT_FALSE(game.Undo());
        for (std::size_t i = 1; i < seen.size(); ++i) {
            ASSERT_TRUE(game.Redo());
            EXPECT_EQ(positionOf(game), seen[i]) << "redone to " << i;
        }
        EXPECT_FALSE(game.canRedo());
        EXPECT_FALSE(game.Redo());
        // After the whole round trip the game must equal the copy taken before the first undo, not
        // merely show the same position.
        EXPECT_EQ(game, played);
    }
}

TEST(Game, ANewStepAfterUndoDropsTheRedoTail)
{
    // Three steps are taken and two undone, so one step is in effect and two wait to be redone.
    Game game(StartOfNewGame(false));
    ASSERT_EQ(play("ОБ", "2,1 О: 2,1 3,1")(game), std::nullopt);
    ASSERT_EQ(play("ОТ", "4,2 Т: 3,2 4,2")(game), std::nullopt);
    ASSERT_EQ(exclude("КОТ")(game), std::nullopt);
    ASSERT_TRUE(game.Undo());
    ASSERT_TRUE(game.Undo());
    const Position atOne = positionOf(game);

    // A refused step keeps the tail.
    EXPECT_EQ(exclude("ОБ")(game), GameError::WordUsed);
    // Still the step in effect and the two undone ones.
    EXPECT_EQ(game.steps().size(), 3u);
    EXPECT_TRUE(game.canRedo());

    ASSERT_EQ(pass()(game), std::nullopt);
    // The two undone steps are gone and the pass stands in their place: one kept step and one new
    // one.
    EXPECT_EQ(game.steps().size(), 2u);
    EXPECT_EQ(game.position(), 2u);
    EXPECT_FALSE(game.canRedo());
    EXPECT_EQ(game.steps().back().kind, Step::Kind::Pass);
    EXPECT_EQ(game.turn(), Player::You);
    EXPECT_EQ(game.exclusions(), atOne.exclusions);
    // The opponent's dropped move is playable again, by whoever's turn it is now.
    ASSERT_EQ(play("ОТ", "4,2 Т: 3,2 4,2")(game), std::nullopt);
    // ОБ and ОТ are now both yours, 2 + 2; before the undo the second had been the opponent's.
    EXPECT_EQ(game.score(Player::You), 4);
    EXPECT_EQ(game.score(Player::Opponent), 0);
}

TEST(Game, FirstPlayerIsChosenBeforeTheFirstMove)
{
    Game game(StartOfNewGame(false));
    ASSERT_EQ(exclude("КОТ")(game), std::nullopt);
    // The first player can be changed as long as no step in effect has used up a turn.
    EXPECT_TRUE(game.setFirstPlayer(Player::Opponent)) << "a hand exclusion takes no turn";
    EXPECT_EQ(game.turn(), Player::Opponent);
    ASSERT_EQ(play("ОБ", "2,1 О: 2,1 3,1")(game), std::nullopt);
    EXPECT_EQ(game.steps().back().player, Player::Opponent);
    // With a move in effect the change is refused, and the start keeps the player it had.
    EXPECT_FALSE(game.setFirstPlayer(Player::You));
    EXPECT_EQ(game.start().firstPlayer, Player::Opponent);

    // Undone, the move no longer stands in the way, but it was the opponent's:
    // with the other player first it cannot be redone.
    ASSERT_TRUE(game.Undo());
    EXPECT_TRUE(game.setFirstPlayer(Player::You));
    EXPECT_EQ(game.turn(), Player::You);
    EXPECT_FALSE(game.canRedo());
    // The hand exclusion made before the move is still in effect, as only the undone tail was
    // given up.
    EXPECT_EQ(game.exclusions(), words({"БОЧКА", "КОТ"}));
}

// --- Refusals ---------------------------------------------------------------------

// You to move on
//   . . . . .
//   О . . . .
//   Б О Ч К А
//   Б О Ч К .
//   . . . . .
// with БОЧКА the start word, ОБ played, ОТ excluded by hand, and a move undone.
Game refusalGame()
{
    Game game(startOf("...../...../БОЧКА/БОЧК./.....", "БОЧКА"));
    // GoogleTest's ASSERT macros work only in functions that return void, so a helper that returns
    // a game has to use EXPECT.
    EXPECT_EQ(play("ОБ", "2,1 О: 2,1 3,1")(game), std::nullopt);
    // The pass brings the turn back to you, so that the cases can play without being out of turn.
    EXPECT_EQ(pass()(game), std::nullopt);
    EXPECT_EQ(exclude("ОТ")(game), std::nullopt);
    // This move is made to be undone. It leaves a step to redo, which a refusal must not drop, and
    // it leaves АХ out of the exclusions for the case that includes a word not excluded.
    EXPECT_EQ(play("АХ", "2,5 Х: 3,5 2,5")(game), std::nullopt);
    EXPECT_TRUE(game.Undo());
    return game;
}

TEST(Game, BadStepsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        Action step;
        GameError error;
    };
    using enum GameError;
    // Several rows break two rules at once, so the table also fixes which refusal wins. ОБ at 2,1
    // is both a used word and an occupied cell, and CellNotEmpty is expected; the gap in the chain
    // comes before ОТ being used; in "small letters" both the word and the letter are bad, and
    // BadWord is expected. Reordering the checks in Play can therefore fail these rows. Moves that
    // moveOf cannot spell, such as one with the empty mark as its letter, are built directly.
    const Case cases[] = {
        {"a letter in the cell", play("ОБ", "2,1 О: 2,1 3,1"), CellNotEmpty},
        {"row 0", play("ОБ", "0,1 О: 0,1 3,1"), CellOutside},
        {"column 6", play("АХ", "3,6 Х: 3,5 3,6"), CellOutside},
        {"a Latin letter", [](Game& g) { return g.Play({2, 2, 'T', {{2, 1}, {2, 2}}}, cp("ОТ")); }, BadLetter},
        {"the empty mark as letter", [](Game& g) { return g.Play({2, 2, Star, {{2, 1}, {2, 2}}}, cp("ОТ")); },
         BadLetter},
        {"Ё", [](Game& g) { return g.Play({2, 2, 0xA8, {{2, 1}, {2, 2}}}, cp("ОТ")); }, BadLetter},
        {"the byte before А", [](Game& g) { return g.Play({2, 2, 0xBF, {{2, 1}, {2, 2}}}, cp("ОТ")); }, BadLetter},
        {"a gap in the chain", play("ОТ", "2,2 Т: 2,1 2,3"), BadChain},
        {"a diagonal step", play("БТ", "2,2 Т: 3,1 2,2"), BadChain},
        {"a cell twice", play("ТТ", "2,2 Т: 2,2 2,2"), BadChain},
        {"a chain cell off the board", play("ТТ", "1,1 Т: 0,1 1,1"), BadChain},
        {"the chain misses the cell", play("ОЧ", "2,2 Т: 3,2 3,3"), ChainMissesCell},
        {"through a second empty cell", play("ХТО", "2,2 Т: 1,2 2,2 2,1"), ChainCrossesEmpty},
        {"the letter is not the word's", play("КО", "2,2 Т: 2,2 2,1"), ChainMisreads},
        {"a board letter is not the word's", play("ТЫ", "2,2 Т: 2,2 3,2"), ChainMisreads},
        {"fewer cells than letters", play("ТОЧ", "2,2 Т: 2,2 2,1"), ChainMisreads},
        {"more cells than letters", play("ТО", "2,2 Т: 2,2 3,2 3,3"), ChainMisreads},
        {"the start word", play("БОЧКА", "4,5 А: 4,1 4,2 4,3 4,4 4,5"), WordUsed},
        {"a played word", play("ОБ", "5,1 О: 5,1 4,1"), WordUsed},
        {"a word excluded by hand", play("ОТ", "2,2 Т: 2,1 2,2"), WordUsed},
        {"one letter", play("Т", "2,2 Т: 2,2"), BadWord},
        {"eleven letters", play("ТОЧКАТОЧКАТ", "2,2 Т: 2,2"), BadWord},
        {"small letters", play("от", "2,2 т: 2,1 2,2"), BadWord},
        {"a Latin word", [](Game& g) { return g.Play(moveOf("2,2 Т: 2,1 2,2"), "OT"); }, BadWord},
        {"exclude an excluded word", exclude("ОБ"), WordUsed},
        {"exclude the start word", exclude("БОЧКА"), WordUsed},
        {"exclude one letter", exclude("Я"), BadWord},
        {"exclude Latin", [](Game& g) { return g.Exclude("CAT"); }, BadWord},
        {"include a word not excluded", include("АХ"), NotExcluded},
        {"include what is no word", [](Game& g) { return g.Include(""); }, BadWord},
        {"set up a small letter", setUp("...../...../БОЧКа/...../....."), BadCells},
        {"set up a zero byte", [](Game& g) { return g.SetUp(Cells{}); }, BadCells},
    };
    const Game before = refusalGame();
    const Position position = positionOf(before);
    // The cases depend on both of these: it must be your turn, and there must be an undone step
    // that a refusal could lose.
    ASSERT_EQ(before.turn(), Player::You);
    ASSERT_TRUE(before.canRedo());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one wrongly accepted step does not spoil the cases
        // after it.
        Game game = before;
        EXPECT_EQ(c.step(game), c.error);
        EXPECT_EQ(game, before);
        EXPECT_EQ(positionOf(game), position);
    }
}

TEST(Game, NoMoveOrPassOnceTheBoardIsFull)
{
    // A single empty cell at 1,4, so the first move fills the board.
    Game game(startOf("КОТ.Ф/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ"));
    ASSERT_EQ(play("КОТЫ", "1,4 Ы: 1,1 1,2 1,3 1,4")(game), std::nullopt);
    ASSERT_TRUE(game.isOver());
    const Game over = game;
    EXPECT_EQ(pass()(game), GameError::GameOver);
    // The cell is taken by now as well, but the end of the game is reported first.
    EXPECT_EQ(play("ТЫ", "1,4 Ы: 1,3 1,4")(game), GameError::GameOver);
    EXPECT_EQ(game, over);
    // Setting up a board with room again reopens the game.
    ASSERT_EQ(setUp("КОТ.Ф/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ")(game), std::nullopt);
    EXPECT_FALSE(game.isOver());
    // The set-up took the letter off the board but not the word off the exclusions.
    EXPECT_EQ(play("КОТЫ", "1,4 Ы: 1,1 1,2 1,3 1,4")(game), GameError::WordUsed);
    // The cells read О, Т and the new Т, which is not КОТ. The usual rules answer again instead of
    // GameOver.
    EXPECT_EQ(play("КОТ", "1,4 Т: 1,2 1,3 1,4")(game), GameError::ChainMisreads);
}

// --- The saved game ---------------------------------------------------------------

// The first hand-worked game with its last step undone, as the file holds it.
const char* const SavedGame =
    "zorvanta-game 1\n"
    "first you\n"
    "start *****/*****/БОЧКА/*****/*****\n"
    "startword БОЧКА\n"
    "move you 2,1 О ОБ 2,1 3,1\n"
    "move opponent 4,2 Т ОТ 3,2 4,2\n"
    "exclude КОТ\n"
    "move you 2,2 Т ТОЧКА 2,2 3,2 3,3 3,4 3,5\n"
    "pass opponent\n"
    "include КОТ\n"
    "move you 1,1 К КОТ 1,1 2,1 2,2 new\n"
    "redo\n"
    "include БОЧКА\n";

// The last step, which takes БОЧКА back, is undone so that the text has a "redo" line with a step
// after it.
Game firstHandGame()
{
    const HandGame& hand = handGames().front();
    Game game(hand.start);
    for (const After& a : hand.steps)
        EXPECT_EQ(a.step(game), std::nullopt);
    EXPECT_TRUE(game.Undo());
    return game;
}

TEST(SavedGame, WrittenAsDescribed)
{
    EXPECT_EQ(WriteGame(firstHandGame()), SavedGame);
}

// Tries every split between steps in effect and steps undone. After k steps it saves k + 1 texts,
// undoing from none to all of them, which makes 44 for the eight steps of the first game.
TEST(SavedGame, ReadBackEqual)
{
    for (const HandGame& hand : handGames()) {
        SCOPED_TRACE(hand.name);
        Game game(hand.start);
        for (const After& a : hand.steps) {
            ASSERT_EQ(a.step(game), std::nullopt);
            // Nothing is undone in game itself, so its position equals the number of steps taken
            // so far.
            for (std::size_t undone = 0; undone <= game.position(); ++undone) {
                // The undoing is done on a copy, because game goes on to the next step.
                Game partly = game;
                for (std::size_t i = 0; i < undone; ++i)
                    partly.Undo();
                const GameRead read = ReadGame(WriteGame(partly));
                ASSERT_TRUE(read.game) << read.error.line << ": " << read.error.reason;
                EXPECT_EQ(*read.game, partly);
                // Compares the replayed result too: board, exclusions, scores and turn have to
                // come out of the steps that were read.
                EXPECT_EQ(positionOf(*read.game), positionOf(partly));
            }
        }
    }
}

// Four harmless variations of the same text must read as the same game: CR LF line ends, a UTF-8
// byte order mark, blank lines with loose spacing, and no final line end.
TEST(SavedGame, ToleratesWhatEditorsDo)
{
    const Game game = firstHandGame();
    std::string crlf;
    for (const char c : std::string(SavedGame)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string spaced(SavedGame);
    // Both edits look for text that SavedGame must contain; if a change there removes it, find
    // gives npos and insert or replace throws.
    spaced.insert(spaced.find("move you 2,2"), "\n  \n");
    // 13 is the length of "pass opponent". The replacement puts a tab among the spaces between the
    // words and adds spaces at the end.
    spaced.replace(spaced.find("pass opponent"), 13, "pass\t  opponent  ");
    std::string unended(SavedGame);
    unended.pop_back();
    for (const std::string& text : {crlf, "\xEF\xBB\xBF" + std::string(SavedGame), spaced, unended}) {
        SCOPED_TRACE(text);
        const GameRead read = ReadGame(text);
        ASSERT_TRUE(read.game) << read.error.line << ": " << read.error.reason;
        EXPECT_EQ(*read.game, game);
    }
}

TEST(SavedGame, DamagedFilesAreRefusedWithTheirLine)
{
    const std::string head = "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧКА/*****/*****\nstartword БОЧКА\n";
    struct Case {
        const char* name;
        std::string text;
        // Counted from 1, blank lines included; 0 stands for a fault of the text as a whole, such
        // as being empty, too large or ending too early.
        int line;
        const char* reason; // a part of the reason
    };
    // A step that breaks the rules of the game is reported at its own line, so reading replays the
    // steps, and those after "redo" are checked too. For a "redo" with nothing after it the line
    // is that of the "redo" itself: 4 lines of head, a pass and a blank line put it at 7. The
    // zero-byte case gives its length, 10, because a string built from the bare literal would end
    // at the zero.
    const Case cases[] = {
        {"empty", "", 0, "empty"},
        {"only blank lines", "\n\r\n  \n", 0, "empty"},
        {"too large", head + std::string(70000, '\n'), 0, "64 KiB"},
        {"another kind of file", "АБВГД\n", 1, "not a saved game"},
        {"a later version", "zorvanta-game 2\n", 1, "version \"2\" is not 1"},
        {"a version in bytes not shown", "zorvanta-game \xFF\xD0\n", 1, "format version is not 1"},
        {"an unknown step in bytes not shown", head + "\xD0\x9C\xD0\x9E\xD0\x92 you\n", 5, "unknown step"},
        {"ends after the header", "zorvanta-game 1\n", 0, "ends before"},
        {"no first player", "zorvanta-game 1\nstart *****/*****/*****/*****/*****\n", 2, "first"},
        {"an unknown first player", "zorvanta-game 1\nfirst me\n", 2, "\"you\" or \"opponent\""},
        {"a row too short", "zorvanta-game 1\nfirst you\nstart ****/*****/БОЧКА/*****/*****\n", 3, "five rows"},
        {"six rows", "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧКА/*****/*****/*****\n", 3, "five rows"},
        {"a small letter", "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧКа/*****/*****\n", 3, "five rows"},
        {"Ё on the board", "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧЁА/*****/*****\n", 3, "five rows"},
        {"a cut letter", "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧК\xD0/*****/*****\n", 3, "five rows"},
        {"Windows-1251 instead of UTF-8", "zorvanta-game 1\nfirst you\nstart *****/*****/\xC1\xCE\xD7\xCA\xC0/*****/*****\n",
         3, "five rows"},
        {"a second start word", head + "startword БОЧКА\n", 5, "once"},
        {"a start word after a step", head + "pass you\nstartword КОТ\n", 6, "once"},
        {"a start word of one letter", "zorvanta-game 1\nfirst you\nstart *****/*****/*****/*****/*****\nstartword Б\n",
         4, "2 to 10"},
        {"an unknown step", head + "moves you 2,1 О ОБ 2,1 3,1\n", 5, "unknown step \"moves\""},
        {"the other player's move", head + "move opponent 2,1 О ОБ 2,1 3,1\n", 5, "your turn"},
        {"a pass out of turn", head + "pass you\npass you\n", 6, "the opponent's turn"},
        {"a move's cell off the board", head + "move you 6,1 О ОБ 2,1 3,1\n", 5, "1 to 5"},
        {"a move's cell of two digits", head + "move you 02,1 О ОБ 2,1 3,1\n", 5, "1 to 5"},
        {"a move's letter of two", head + "move you 2,1 ОБ ОБ 2,1 3,1\n", 5, "one capital"},
        {"a move with one cell", head + "move you 2,1 О ОБ 2,1\n", 5, "a move is"},
        {"a move's chain too long", head + "move you 2,1 О ОБ 2,1 3,1 3,2 3,3 3,4 3,5 4,5 4,4 4,3 4,2 4,1\n", 5,
         "more cells"},
        {"a move that misreads", head + "move you 2,1 О ОЧ 2,1 3,1\n", 5, "spell"},
        {"a move into a letter", head + "pass you\nmove opponent 3,1 О ОБ 3,1 3,2\n", 6, "already holds"},
        {"the start word played",
         "zorvanta-game 1\nfirst you\nstart *****/*****/БОЧКА/БОЧК*/*****\nstartword БОЧКА\n"
         "move you 4,5 А БОЧКА 4,1 4,2 4,3 4,4 4,5\n",
         5, "already been used"},
        {"a chain that misses its cell", head + "move you 4,5 А БОЧКА 3,1 3,2 3,3 3,4 4,4\n", 5, "through the new"},
        {"a played word again", head + "move you 2,1 О ОБ 2,1 3,1\nmove opponent 4,1 О ОБ 4,1 3,1\n", 6,
         "already been used"},
        {"a word excluded twice", head + "exclude КОТ\nexclude КОТ\n", 6, "already been used"},
        {"an include of no exclusion", head + "include КОТ\n", 5, "not among"},
        {"an exclusion of no word", head + "exclude K0T\n", 5, "2 to 10"},
        {"a set-up of four rows", head + "setup *****/*****/БОЧКА/*****\n", 5, "five rows"},
        {"a second redo", head + "pass you\nredo\npass opponent\nredo\npass you\n", 8, "second"},
        {"redo with nothing after it", head + "pass you\n\nredo\n\n", 7, "no step follows"},
        {"a redo step that breaks the rules", head + "redo\npass opponent\n", 6, "your turn"},
        {"a pass after the end",
         "zorvanta-game 1\nfirst you\nstart КОТ*Ф/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ\nmove you 1,4 Ы КОТЫ 1,1 1,2 1,3 1,4\n"
         "pass opponent\n",
         5, "game is over"},
        {"a zero byte", head + std::string("pass you\0\n", 10), 5, "a pass is"},
        {"counted with CR LF and blank lines", "zorvanta-game 1\r\n\r\nfirst you\r\nstart *****/*****/БОЧКА/*****/*****\r\n"
                                               "\r\npass you\r\npass me\r\n",
         7, "a pass is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRead read = ReadGame(c.text);
        EXPECT_FALSE(read.game);
        EXPECT_EQ(read.error.line, c.line);
        // Only a part of the reason is looked for, so the rest of the wording may change without
        // touching the table.
        EXPECT_NE(read.error.reason.find(c.reason), std::string::npos) << read.error.reason;
    }
}

// --- Random games -----------------------------------------------------------------

const Trees& bundledTrees()
{
    // Loading the dictionary and building the trees is done once, on first use. Holding a pointer
    // keeps the trees alive to the end of the run. A failed load is recorded as a failure of the
    // test that asked first.
    static const Trees* trees = [] {
        WordList dictionary;
        EXPECT_FALSE(LoadDictionary(std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt", dictionary));
        auto* built = new Trees;
        BuildTrees(*built, dictionary);
        return built;
    }();
    return *trees;
}

// A move of a word the dictionary need not hold: a board letter and a new one
// beside it, so that a game always goes on to the end.
std::optional<GameError> playAnyPair(Game& game, std::mt19937& rng)
{
    // Collects each pair of an empty cell and a neighbouring letter; an empty cell with three such
    // neighbours gives three moves.
    std::vector<Move> moves;
    for (int cell = 0; cell < 25; ++cell) {
        if (game.board().cells[static_cast<std::size_t>(cell)] != Star)
            continue;
        // Cells are numbered by rows from 0, while moves count rows and columns from 1. Cell 7 has
        // r = 1 and c = 2 and becomes the cell 2,3 of a move.
        const int r = cell / 5, c = cell % 5;
        for (const auto& [nr, nc] : {std::pair{r, c + 1}, {r + 1, c}, {r, c - 1}, {r - 1, c}})
            if (nr >= 0 && nr < 5 && nc >= 0 && nc < 5 && game.board().cells[static_cast<std::size_t>(5 * nr + nc)] != Star)
                moves.push_back({r + 1, c + 1, 0, {{nr + 1, nc + 1}, {r + 1, c + 1}}});
    }
    // On a board that is not full this happens only when it holds no letter at all, since
    // otherwise some empty cell touches a letter.
    if (moves.empty())
        return game.Pass();
    Move move = moves[rng() % moves.size()];
    Word word;
    do {
        // Draws again until the pair has not been used, because Play would refuse it as WordUsed.
        // Only the new letter changes; the move chosen above stays.
        move.letter = static_cast<unsigned char>(LetterA + rng() % 32);
        word = {static_cast<char>(cellAt(game.board(), move.chain[0].row, move.chain[0].column)),
                static_cast<char>(move.letter)};
    } while (game.isExcluded(word));
    return game.Play(move, word, false);
}

// Random steps, mostly moves of found words: each must be taken, and at each
// step the game must read back from its saved text as it is.
TEST(Game, RandomGamesAreTakenAndReadBackEqual)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    // The seed is shown with a failure, so that the same sequence of steps can be run again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const Trees& trees = bundledTrees();
    // Letters as the dictionary's words use them, roughly, so that set-ups hold words.
    const std::string letters = cp("ААААБВГДЕЕЕЕЖЗИИИЙКЛЛМННООООПРРСССТТУФХЦЧШЩЪЫЬЭЮЯ");

    std::size_t largestFull = 0;
    for (int round = 0; round < 30; ++round) {
        // The two players take turns at going first from round to round.
        GameStart start = StartOfNewGame(false, static_cast<Player>(round % 2));
        // Every third round starts from a random board. The start word is kept, so БОЧКА is
        // excluded there even if the board does not show it.
        if (round % 3 == 0)
            start.cells = test::randomBoard(rng, letters, 0.6).cells;
        Game game(start);
        SCOPED_TRACE("round " + std::to_string(round));
        // The limit is needed because undo, passes and exclusions do not bring the board nearer to
        // being full.
        for (int step = 0; step < 60 && !game.isOver(); ++step) {
            // The game as it was before the step is part of the trace, in a form that ReadGame can
            // take.
            SCOPED_TRACE("step " + std::to_string(step) + "\n" + WriteGame(game));
            // Of the 20 values 14, from 6 up, play a found word, which keeps the game moving
            // towards a full board.
            const unsigned what = rng() % 20;
            if (what == 0) {
                // The result is ignored here and for Redo: with nothing to undo or redo the game
                // simply stays as it is, and the read-back below still runs.
                game.Undo();
            } else if (what == 1) {
                game.Redo();
            } else if (what == 2) {
                ASSERT_EQ(game.Pass(), std::nullopt);
            } else if (what == 3 && !game.exclusions().empty()) {
                // With no exclusions left, a 3 falls through to the last branch and plays a found
                // word.
                ASSERT_EQ(game.Include(game.exclusions()[rng() % game.exclusions().size()]), std::nullopt);
            } else {
                // The search is given the game's own exclusions, so a word it finds must be
                // accepted by Play or Exclude; any refusal below is a disagreement between the
                // two.
                const WordList found = FindWords(game.board(), trees, game.exclusions());
                if (found.empty() || what == 4) {
                    ASSERT_EQ(playAnyPair(game, rng), std::nullopt);
                } else if (what == 5) {
                    ASSERT_EQ(game.Exclude(found[rng() % found.size()]), std::nullopt);
                } else {
                    const Word& word = found[rng() % found.size()];
                    const std::vector<Move> moves = FindMoves(game.board(), word);
                    // The search and FindMoves must agree that the word can be read on this board
                    // with one new letter.
                    ASSERT_FALSE(moves.empty()) << word;
                    const Move& move = moves[rng() % moves.size()];
                    // Taken before the move, because Play hands the turn to the other player.
                    const Player mover = game.turn();
                    const int before = game.score(mover);
                    ASSERT_EQ(game.Play(move, word), std::nullopt) << word;
                    // A word holds one byte for each letter, so its size is its score.
                    EXPECT_EQ(game.score(mover), before + static_cast<int>(word.size()));
                    EXPECT_TRUE(game.isExcluded(word));
                }
            }
            const GameRead read = ReadGame(WriteGame(game));
            ASSERT_TRUE(read.game) << read.error.line << ": " << read.error.reason;
            ASSERT_EQ(*read.game, game);
            ASSERT_EQ(positionOf(*read.game), positionOf(game));
        }
        if (game.isOver())
            largestFull = std::max(largestFull, WriteGame(game).size());
    }
    // A full game fits in a small file; the bench reports the size of a long one.
    EXPECT_LE(largestFull, 4096u);
}

} // namespace
} // namespace zorvanta
