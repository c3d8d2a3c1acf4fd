// SPDX-License-Identifier: MIT
// game.h: the record of a whole game: its start, its steps, and the position, exclusions and scores they lead to.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"
#include "moves.h"
#include "words.h"

namespace zorvanta {

// The two sides as the helper sees them: the user, and the one he plays against.
enum class Player : unsigned char { You, Opponent };

constexpr Player otherPlayer(Player player)
{
    return player == Player::You ? Player::Opponent : Player::You;
}

using Cells = std::array<unsigned char, BoardSize * BoardSize>;

// Where a game begins: the 25 cells, the word written on them at the start
// (empty when the board starts empty, or was set up without one) and who moves first.
struct GameStart {
    Cells cells;
    Word startWord;
    Player firstPlayer = Player::You;

    GameStart() { cells.fill(Star); }
    bool operator==(const GameStart&) const = default;
};

// One entry of the record. Only the fields of its kind are meaningful; the
// others stay at their defaults, so two equal steps compare equal.
struct Step {
    enum class Kind : unsigned char {
        Move,    // `player` wrote `move.letter` at (move.row, move.column) and read `word` along `move.chain`
        Pass,    // `player` let his turn go
        Exclude, // the user struck out `word` by hand
        Include, // the user took `word` back out of the exclusions
        SetUp,   // the user set the board to `cells` by hand; exclusions, scores and turn go on
    };

    Kind kind = Kind::Move;
    Player player = Player::You; // Move, Pass
    Move move;                   // Move
    Word word;                   // Move, Exclude, Include
    bool inDictionary = true;    // Move: whether the word list held the word when it was played
    Cells cells{};               // SetUp

    bool operator==(const Step&) const = default;
};

// Why a step was refused. The game is left as it was.
enum class GameError : unsigned char {
    CellNotEmpty,    // the move's cell holds a letter
    CellOutside,     // the move's cell is not on the board
    BadLetter,       // the letter is not one of the 32 capitals А..Я
    BadChain,        // the chain's cells are off the board, repeated or not each beside the last
    ChainMissesCell, // the chain does not pass through the move's cell
    ChainCrossesEmpty, // the chain passes through another empty cell
    ChainMisreads,   // the chain does not read the word (with the new letter in its cell)
    WordUsed,        // the word is among the exclusions: the start word, a played word or a hand exclusion
    BadWord,         // not 2..MaxWordLength capitals А..Я
    GameOver,        // no empty cell is left, so no move or pass is possible
    NotExcluded,     // Include of a word the exclusions do not hold
    BadCells,        // SetUp with a byte that is neither a capital А..Я nor Star
};

// A plain English description, for logs and the command line.
std::string_view describe(GameError error);

struct GameRead;

// A game: its start and the steps played from it, with an undo position among
// them (steps past it can be redone). The board, the exclusions, the scores,
// the turn and the end are derived from the steps in effect and never stored
// beside them.
class Game {
public:
    Game() { replay(); }
    explicit Game(const GameStart& start);

    const GameStart& start() const { return start_; }
    // Every step recorded, including those undone and not yet dropped.
    const std::vector<Step>& steps() const { return steps_; }
    // How many of steps() are in effect.
    std::size_t position() const { return position_; }

    // --- What the steps in effect lead to ----------------------------------------
    // The cells (the target cell stays at 0, 0).
    const Board& board() const { return board_; }
    // The start word, every played word and the hand exclusions, less those
    // taken back, in the order they were added.
    const WordList& exclusions() const { return exclusions_; }
    bool isExcluded(std::string_view word) const;
    // The letters of a player's words.
    int score(Player player) const { return scores_[static_cast<int>(player)]; }
    // The players alternate by moves and passes, the first player first.
    Player turn() const { return turn_; }
    // No empty cell is left.
    bool isOver() const;

    // --- Recording; each returns the reason for a refusal and then changes nothing
    // A move of the player whose turn it is. `inDictionary` marks a word the
    // word list does not hold (the opponent's list may differ).
    std::optional<GameError> Play(const Move& move, std::string_view word, bool inDictionary = true);
    std::optional<GameError> Pass();
    std::optional<GameError> Exclude(std::string_view word);
    std::optional<GameError> Include(std::string_view word);
    std::optional<GameError> SetUp(const Cells& cells);
    // Who moves first; only while no move or pass is in effect.
    bool setFirstPlayer(Player player);

    // A step recorded after an undo drops the steps that could have been redone.
    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    bool Undo();
    bool Redo();

    // Equal start, equal steps and equal position.
    bool operator==(const Game& other) const
    {
        return start_ == other.start_ && steps_ == other.steps_ && position_ == other.position_;
    }

private:
    // Reading a saved game records every step, then steps back to its undo position in one replay.
    friend GameRead ReadGame(std::string_view text);

    std::optional<GameError> check(const Step& step) const; // against the position in effect
    void apply(const Step& step);                            // onto the derived state
    void record(Step step);                                  // drops the redo tail, applies, advances
    void replay();                                           // derived state from start_ and steps_[0, position_)

    GameStart start_;
    std::vector<Step> steps_;
    std::size_t position_ = 0;

    Board board_;
    WordList exclusions_;
    std::array<int, 2> scores_{};
    Player turn_ = Player::You;
};

// A new game's start: the empty board, or БОЧКА across the middle row with
// БОЧКА already used.
GameStart StartOfNewGame(bool emptyField, Player firstPlayer = Player::You);

// --- The saved game: UTF-8 text, one step a line, a versioned first line ----------
std::string WriteGame(const Game& game);

struct GameReadError {
    int line = 0;       // 1-based; 0 when the text as a whole is wrong (empty, too large)
    std::string reason; // plain English, in UTF-8 as the file is (it may name the letters А..Я)
};

// Either the game, or where and why the text is not one. Never a part of a game.
struct GameRead {
    std::optional<Game> game;
    GameReadError error;
};

GameRead ReadGame(std::string_view text);

} // namespace zorvanta
