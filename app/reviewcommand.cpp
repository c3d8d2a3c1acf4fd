// SPDX-License-Identifier: MIT
// reviewcommand.cpp: `--review FILE`: every move of a saved game against the advice, a line each, and each side's sum.
#include <QString>
#include <string>

#include "commandline.h"
#include "cp1251text.h"
#include "review.h"
#include "solvecommands.h"

namespace zorvanta::solver {

namespace {

const char* const Sides[] = {"you", "opponent"};
const char* const Signs[] = {"-", "?!", "?", "??"};

std::string text(const Word& word)
{
    return fromCp1251(word).toStdString();
}

// Word, cell and letter, tab-separated; a pass as "пас" with no cell or letter.
std::string moveColumns(const LineStep& step)
{
    if (step.isPass())
        return "\xD0\xBF\xD0\xB0\xD1\x81\t-\t-"; // пас, in UTF-8
    const char letter = static_cast<char>(step.letter);
    return text(step.word) + '\t' + std::to_string(step.row) + ',' + std::to_string(step.column) + '\t'
           + text(std::string(1, letter));
}

} // namespace

int review(const Options& options)
{
    const std::optional<Game> game = readSavedGame(options.review);
    if (!game)
        return ExitFailure;
    Trees trees;
    if (!loadTrees(options, trees))
        return ExitFailure;

    ReviewSettings settings;
    settings.depth = options.depth;
    if (options.think > 0)
        settings.thinkMs = options.think;
    settings.threads = options.threads;
    const std::optional<GameReview> result = ReviewGame(*game, trees, settings);
    FreeTrees(trees);
    if (!result)
        return ExitFailure; // nothing stops it here but a search that failed

    std::string out;
    for (const MoveReview& m : result->moves) {
        out += std::to_string(m.step + 1) + '\t' + Sides[static_cast<int>(m.player)] + '\t' + moveColumns(m.played)
               + '\t' + std::to_string(m.playedValue) + '\t' + moveColumns(m.best) + '\t' + std::to_string(m.bestValue)
               + '\t' + std::to_string(m.lettersLost) + '\t' + Signs[static_cast<int>(m.mark)] + '\t'
               + (m.exact ? std::string("end") : std::to_string(m.depth)) + '\n';
    }
    for (int side = 0; side < 2; ++side) {
        const SideReview& s = result->sides[static_cast<std::size_t>(side)];
        out += std::string(Sides[side]) + ": moves " + std::to_string(s.moves) + ", letters lost "
               + std::to_string(s.lettersLost) + ", ?! " + std::to_string(s.marks[1]) + ", ? "
               + std::to_string(s.marks[2]) + ", ?? " + std::to_string(s.marks[3]) + ", accuracy "
               + std::to_string(s.accuracy()) + "%\n";
    }
    const QString error = writeOut(QByteArray::fromStdString(out));
    if (!error.isEmpty()) {
        complain(Program, QStringLiteral("cannot write to standard output: ") + error);
        return ExitFailure;
    }
    return 0;
}

} // namespace zorvanta::solver
