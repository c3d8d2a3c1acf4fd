// SPDX-License-Identifier: MIT
// solvecommands.h: what the commands of the command-line solver share: its options, boards, word list and lines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "game.h"
#include "lookahead.h"
#include "match.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta::solver {

constexpr const char* Program = "zorvanta-solve";

struct Options {
    QStringList dictionaries; // --dict, merged; none: the first of the usual places that opens
    bool verbose = false;     // --verbose: what each word list gave, on standard error
    WordList exclusions;
    QString game;         // --game: the saved game whose position is the board
    QString review;       // --review: the saved game to review
    bool moves = false;   // --moves: a line per move after the results
    bool replies = false; // --replies: the opponent's answer at the end of each move line
    int depth = 0;        // --depth: each move line ends with its value that many plies ahead and its line
    int think = 0;        // --think: the window's advice after that many milliseconds
    // match
    int games = 20;
    std::uint64_t seed = 1;
    int threads = 2;
    std::optional<Sprt> sprt;
    bool matchOptions = false; // any of them given
    QStringList positional;
    QStringList invalid; // the arguments that were not valid UTF-8
};

// The character in quotes, for messages.
QString describe(char32_t code);

// Says what is wrong, then the usage; returns the exit code for a wrong command line.
int badInput(const QString& message);

struct BoardText {
    Board board;
    QString error; // empty when the board was read
};

// The board's text as the window pastes it; the messages here are the
// command line's, in English.
BoardText readBoard(const QString& text, bool validUtf8);

struct LoadedTrees {
    QString fileName;           // where the words came from
    std::size_t dictionarySize = 0;
};

// Builds the trees from the file the user named, or from the first of the
// usual places that opens; on failure says where it looked. `words`, when
// given, receives the word list.
std::optional<LoadedTrees> loadTrees(const Options& options, Trees& trees, WordList* words = nullptr);

// A principal line as the command line prints it: "R,C LETTER WORD" steps
// joined by " | ", a pass as "пас", "-" for no step at all.
std::string lineText(const std::vector<LineStep>& line);

// The game saved in `path`; a file that cannot be read or is damaged is
// named on standard error, with the line and the reason.
std::optional<Game> readSavedGame(const QString& path);

// Milliseconds on the wall clock and of this thread's processor time.
struct Stamp {
    double wall;
    double cpu;
};
Stamp now();
double median(std::vector<double> values);

// The commands, each in a file of its own.
int solve(const Options& options);
int bench(const Options& options);
int match(const Options& options);
int review(const Options& options);

} // namespace zorvanta::solver
