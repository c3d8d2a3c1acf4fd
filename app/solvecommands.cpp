// SPDX-License-Identifier: MIT
// solvecommands.cpp: the command-line solver's shared parts: boards read, the word list loaded, lines written.
#include "solvecommands.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "boardtext.h"
#include "commandline.h"
#include "dictionary.h"
#include "dictionaryplaces.h"

namespace zorvanta::solver {

namespace {

// Turns command-line text into boards, word trees and saved games for the commands, and formats
// their lines and timings. Most failures are reported here through complain and come back as an
// empty optional or an exit code, so a command needs only to return. readBoard differs: it leaves
// its message in the result, for the caller to hand to badInput. The functions share no state, and
// loadTrees fills trees that its caller owns.
constexpr const char* Usage =
    "usage: zorvanta-solve [--dict FILE]... [--verbose] [--exclude WORD]... [--moves | --replies] [--depth N] [--think MS] BOARD | --game FILE\n"
    "       zorvanta-solve [--dict FILE]... [--verbose] bench [N]\n"
    "       zorvanta-solve [--dict FILE]... [--games N] [--seed N] [--threads N] [--sprt ELO0,ELO1 [--alpha P]\n"
    "                      [--beta P]] match A B, A and B each depth:N, half:N, mean:N, think:MS,\n"
    "                      thinkexact:MS, thinkwhole:MS, thinkdrop:MS or thinkmean:MS\n"
    "       zorvanta-solve [--dict FILE]... [--depth N | --think MS] [--threads N] --review FILE\n"
    "BOARD: the 25 cells row by row, \".\" or \"*\" for an empty cell, rows may be\n"
    "separated by \"/\", e.g. ...../...../БОЧКА/...../.....\n";

} // namespace

QString describe(char32_t code)
{
    // The explicit length of 1 matters, since `code` has no terminating zero. A character above
    // U+FFFF becomes two UTF-16 units.
    return QLatin1Char('"') + QString::fromUcs4(&code, 1) + QLatin1Char('"');
}

int badInput(const QString& message)
{
    complain(Program, message);
    std::fputs(Usage, stderr);
    return ExitBadUsage;
}

BoardText readBoard(const QString& text, bool validUtf8)
{
    BoardText out;
    // The caller must say whether the bytes were valid: decoding to a QString has already replaced
    // the bad ones, so the text can't show it.
    if (!validUtf8) {
        out.error = QStringLiteral("the board is not valid UTF-8");
        return out;
    }
    const BoardTextRead read = readBoardText(text);
    if (read.board) {
        out.board = *read.board;
        return out;
    }
    const BoardTextError& e = read.error;
    switch (e.kind) {
    case BoardTextError::Kind::BadCharacter: {
        const char32_t code = e.character;
        const QString where = QStringLiteral(" in row %1, column %2").arg(e.row).arg(e.column);
        // Latin A, B, C and O look just like Cyrillic letters, so the message names the alphabet.
        // A control character, further down, is described without being echoed to the terminal.
        if ((code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z'))
            out.error = QStringLiteral("the Latin letter ") + describe(code) + where
                        + QStringLiteral(" is not a board letter; use Cyrillic");
        else if (code >= U'0' && code <= U'9')
            out.error = QStringLiteral("the digit ") + describe(code) + where + QStringLiteral(" is not a board letter");
        else if (code < 0x20 || code == 0x7F)
            out.error = QStringLiteral("a control character") + where + QStringLiteral(" is not a board letter");
        else
            out.error = describe(code) + where
                        + QStringLiteral(" is not a board letter; use Cyrillic letters and \".\" or \"*\"");
        break;
    }
    case BoardTextError::Kind::RowLength:
        out.error = QStringLiteral("row %1 has %2 cells; each row needs 5").arg(e.row).arg(e.count);
        break;
    case BoardTextError::Kind::RowCount:
        out.error = QStringLiteral("the board has %1 rows; it needs 5").arg(e.count);
        break;
    case BoardTextError::Kind::CellCount:
        out.error = QStringLiteral("the board has %1 cells; it needs 25, row by row").arg(e.count);
        break;
    }
    return out;
}

std::optional<LoadedTrees> loadTrees(const Options& options, Trees& trees, WordList* wordList)
{
    WordList words;
    const DictionarySearch search = options.dictionaries.isEmpty()
                                        ? loadDictionaryFrom(dictionaryPlaces(programDir()), words)
                                        : loadDictionaries(options.dictionaries, words);
    // Printed before the failure check, so --verbose also explains a search that loaded nothing.
    if (options.verbose)
        for (const QString& line : search.log)
            complain(Program, line);
    if (search.loaded.isEmpty()) {
        complain(Program, search.error);
        // With a single place tried, the error above stands alone; the list is for a search
        // through several.
        if (search.tried.size() > 1) {
            QString where = QStringLiteral("looked for it in\n");
            for (const QString& place : search.tried)
                where += QStringLiteral("  ") + place + QLatin1Char('\n');
            where += QStringLiteral("%1: --dict FILE names another word list").arg(QLatin1String(Program));
            complain(Program, where);
        }
        return std::nullopt;
    }
    BuildTrees(trees, words);
    // Copied, not moved, because the returned size is still read from `words`.
    if (wordList)
        *wordList = words;
    return LoadedTrees{search.loaded, words.size()};
}

// The text is in Windows-1251, like the words in it, so the caller must convert it before output.
std::string lineText(const std::vector<LineStep>& line)
{
    if (line.empty())
        return "-";
    std::string text;
    for (const LineStep& step : line) {
        if (!text.empty())
            text += " | ";
        // UTF-8 bytes here would come out garbled once solve passes the whole text through
        // fromCp1251.
        if (step.isPass())
            text += "\xEF\xE0\xF1"; // пас
        else
            text += std::to_string(step.row) + ',' + std::to_string(step.column) + ' '
                    + static_cast<char>(step.letter) + ' ' + step.word;
    }
    return text;
}

// Only the difference of two stamps means anything, and both must come from the same thread, as
// the processor time is that thread's own.
Stamp now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    // Both in milliseconds: 2 s and 500,000 ns give 2000.5.
    return {std::chrono::duration<double, std::milli>(wall).count(), t.tv_sec * 1e3 + t.tv_nsec / 1e6};
}

// Needs at least one value, which bench ensures by refusing fewer than one run. Taken by value, so
// sorting leaves the caller's order alone.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // 1, 3, 5 give 3; 1, 2, 3, 4 give (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<Game> readSavedGame(const QString& path)
{
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) {
        // One byte over the reader's limit is enough for it to refuse the file.
        text = file.read(64 * 1024 + 1);
    }
    // One check covers both a failed open, which leaves `text` empty, and a failed read.
    if (file.error() != QFileDevice::NoError) {
        complain(Program, path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    GameRead read = ReadGame(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!read.game) {
        const QString line = read.error.line > 0 ? QStringLiteral(":%1").arg(read.error.line) : QString();
        complain(Program, path + line + QStringLiteral(": ") + QString::fromStdString(read.error.reason));
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the game would be
    // copied.
    return std::move(read.game);
}

} // namespace zorvanta::solver
