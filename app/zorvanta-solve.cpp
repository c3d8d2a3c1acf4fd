// SPDX-License-Identifier: MIT
// zorvanta-solve.cpp: the command-line solver, for scripting and for checking results without the window.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boardtext.h"
#include "commandline.h"
#include "cp1251text.h"
#include "dictionary.h"
#include "dictionaryplaces.h"
#include "findwords.h"
#include "game.h"
#include "lookahead.h"
#include "moves.h"
#include "replies.h"
#include "solve.h"
#include "wordtext.h"

namespace {

using namespace zorvanta;

constexpr const char* Program = "zorvanta-solve";

constexpr const char* Usage =
    "usage: zorvanta-solve [--dict FILE]... [--verbose] [--exclude WORD]... [--moves | --replies] [--depth N] BOARD | --game FILE\n"
    "       zorvanta-solve [--dict FILE]... [--verbose] bench [N]\n"
    "BOARD: the 25 cells row by row, \".\" or \"*\" for an empty cell, rows may be\n"
    "separated by \"/\", e.g. ...../...../БОЧКА/...../.....\n";

const QString FullBoardMessage = QStringLiteral("Поле заполнено. Искать решение бессмысленно :)");

QString describe(char32_t code)
{
    return QLatin1Char('"') + QString::fromUcs4(&code, 1) + QLatin1Char('"');
}

// --- Reading the command line -------------------------------------------------

struct Options {
    QStringList dictionaries; // --dict, merged; none: the first of the usual places that opens
    bool verbose = false;     // --verbose: what each word list gave, on standard error
    WordList exclusions;
    QString game;         // --game: the saved game whose position is the board
    bool moves = false;   // --moves: a line per move after the results
    bool replies = false; // --replies: the opponent's answer at the end of each move line
    int depth = 0;        // --depth: each move line ends with its value that many plies ahead and its line
    QStringList positional;
    QStringList invalid; // the arguments that were not valid UTF-8
};

int badInput(const QString& message)
{
    complain(Program, message);
    std::fputs(Usage, stderr);
    return ExitBadUsage;
}

struct BoardText {
    Board board;
    QString error; // empty when the board was read
};

// The board's text as the window pastes it; the messages here are the
// command line's, in English.
BoardText readBoard(const QString& text, bool validUtf8)
{
    BoardText out;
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

struct ExclusionText {
    Word word;
    QString error;
};

// Trimmed of blanks and control characters as the window's word box is, and
// upper-cased, small Cyrillic and Latin letters alike.
ExclusionText readExclusion(const QString& text, bool validUtf8)
{
    ExclusionText out;
    if (!validUtf8) {
        out.error = QStringLiteral("the word to exclude is not valid UTF-8");
        return out;
    }
    const std::optional<std::string> bytes = toCp1251(text);
    if (!bytes) {
        for (const char32_t code : text.toUcs4()) {
            if (!toCp1251(QString::fromUcs4(&code, 1))) {
                out.error = QStringLiteral("the word to exclude holds ") + describe(code)
                            + QStringLiteral(", which is neither Russian nor Latin");
                break;
            }
        }
        return out;
    }
    out.word = upperCase(trimmed(*bytes));
    return out;
}

// Reads the command line into `options`. Returns the exit code when the
// program is done with it: a wrong command line, --help or --version.
std::optional<int> readOptions(int argc, char* argv[], Options& options)
{
    const DecodedArguments decoded = decodeArguments(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists every dictionary word of 2 to 10 letters that the next move can make\n"
        "on the 5x5 board, longest first, after the sizes of the solver's lists.\n\n"
        "BOARD: the 25 cells row by row, \".\" or \"*\" for an empty cell, Russian letters\n"
        "for the others (small ones count as capitals, Ё as Е); rows may be separated\n"
        "by \"/\" or line ends, and a space is an empty cell too,\n"
        "e.g. ...../...../БОЧКА/...../.....\n"
        "--game FILE: instead of BOARD, the position of a saved game, with its exclusions.\n"
        "bench [N]: solves a fixed set of boards N times (20), each also with the\n"
        "one-walk search, with the opponent's answer to every move of every result and\n"
        "with every move valued three plies ahead, and prints the times, the list sizes\n"
        "and the total of words found."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption dict(QStringLiteral("dict"),
                                  QStringLiteral("Read the word list from <FILE>: one word a line, in UTF-8 or "
                                                 "Windows-1251. Given again, the lists are merged."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Say on standard error how many lines of each word list were "
                                                    "kept and how many skipped, and why."));
    const QCommandLineOption exclude(QStringLiteral("exclude"),
                                     QStringLiteral("Leave <WORD> out of the results; may be given again."),
                                     QStringLiteral("WORD"));
    // The descriptions are single lines: Qt wraps them to its own column.
    const QCommandLineOption moves(QStringLiteral("moves"),
                                   QStringLiteral("After the results, one line per move, tab-separated: the word, "
                                                  "the empty cell as ROW,COLUMN, its letter, and the word's cells "
                                                  "ROW,COLUMN in reading order, separated by spaces (counted from 1)."));
    const QCommandLineOption replies(QStringLiteral("replies"),
                                     QStringLiteral("As --moves, and each move line goes on with the opponent's best "
                                                    "answer to the move and its length: the first word he finds once "
                                                    "the move is played and its word excluded (\"-\" and 0 for none)."));
    const QCommandLineOption depth(
        QStringLiteral("depth"),
        QStringLiteral("As --moves, and each move line ends with the move's value <N> plies ahead (N >= 1): its "
                       "length less what the opponent makes of the position after it, both sides playing their "
                       "best, and the line they play, as ROW,COLUMN LETTER WORD steps joined by \" | \" (\"-\" for "
                       "none). At depth 2 the value is the word's length less the --replies answer's."),
        QStringLiteral("N"));
    const QCommandLineOption game(QStringLiteral("game"),
                                  QStringLiteral("Solve the position of the game saved in <FILE>, leaving out its "
                                                 "start word, its played words and its exclusions, instead of BOARD."),
                                  QStringLiteral("FILE"));
    parser.addOption(dict);
    parser.addOption(verbose);
    parser.addOption(exclude);
    parser.addOption(game);
    parser.addOption(moves);
    parser.addOption(replies);
    parser.addOption(depth);
    parser.addPositionalArgument(QStringLiteral("board"), QStringLiteral("The board, or \"bench\"."),
                                 QStringLiteral("BOARD | bench [N]"));

    const bool parsed = parser.parse(decoded.arguments);
    const QString problem = commandLineProblem(parser, parsed, decoded.arguments,
                                               {{&dict, QStringLiteral("a file name")},
                                                {&exclude, QStringLiteral("a word")},
                                                {&depth, QStringLiteral("a number")},
                                                {&game, QStringLiteral("a file name")}});
    if (!problem.isEmpty())
        return badInput(problem);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The help names the program as it was started, which Qt reads from the application object.
        QCoreApplication app(argc, argv);
        QString text = parser.helpText();
        text += QStringLiteral("\nWithout --dict, the word list is the first of these files that opens:\n");
        for (const QString& place : dictionaryPlaces(programDir()))
            text += QStringLiteral("  ") + place + QLatin1Char('\n');
        return writeAnswer(Program, text);
    }
    if (parser.isSet(version))
        return writeAnswer(Program, QStringLiteral("zorvanta-solve " ZORVANTA_VERSION "\n"));

    for (const QString& file : parser.values(dict)) {
        if (file.isEmpty())
            return badInput(QStringLiteral("--dict needs a file name"));
        options.dictionaries << file;
    }
    options.verbose = parser.isSet(verbose);
    for (const QString& word : parser.values(exclude)) {
        const ExclusionText exclusion = readExclusion(word, !decoded.invalid.contains(word));
        if (!exclusion.error.isEmpty())
            return badInput(exclusion.error);
        // A blank word is ignored, as the window's exclusion command ignores it.
        if (!exclusion.word.empty())
            options.exclusions.push_back(exclusion.word);
    }
    if (parser.isSet(depth)) {
        const std::string text = parser.value(depth).toStdString();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.depth);
        if (ec != std::errc() || end != text.data() + text.size() || options.depth < 1)
            return badInput(QStringLiteral("--depth needs a whole number of at least 1, not \"%1\"")
                                .arg(parser.value(depth)));
    }
    if (parser.isSet(game)) {
        options.game = parser.value(game);
        if (options.game.isEmpty())
            return badInput(QStringLiteral("--game needs a file name"));
    }
    options.replies = parser.isSet(replies);
    options.moves = parser.isSet(moves) || options.replies || options.depth > 0;
    options.positional = parser.positionalArguments();
    options.invalid = decoded.invalid;
    return std::nullopt;
}

// --- Solving ------------------------------------------------------------------

// The saved game's position becomes the board to solve, written as BOARD is,
// and its exclusions go before those of --exclude. A file that cannot be read
// or is damaged is named, with the line, and nothing is solved.
std::optional<int> takeGame(Options& options)
{
    QFile file(options.game);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) {
        // One byte over the reader's limit is enough for it to refuse the file.
        text = file.read(64 * 1024 + 1);
    }
    if (file.error() != QFileDevice::NoError) {
        complain(Program, options.game + QStringLiteral(": ") + file.errorString());
        return ExitFailure;
    }
    const GameRead read = ReadGame(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!read.game) {
        const QString line = read.error.line > 0 ? QStringLiteral(":%1").arg(read.error.line) : QString();
        complain(Program, options.game + line + QStringLiteral(": ") + QString::fromStdString(read.error.reason));
        return ExitFailure;
    }
    const Board& board = read.game->board();
    options.positional.prepend(fromCp1251(std::string(board.cells.begin(), board.cells.end())));
    WordList exclusions = read.game->exclusions();
    exclusions.insert(exclusions.end(), options.exclusions.begin(), options.exclusions.end());
    options.exclusions = std::move(exclusions);
    return std::nullopt;
}

struct LoadedTrees {
    QString fileName;           // where the words came from
    std::size_t dictionarySize = 0;
};

// Builds the trees from the file the user named, or from the first of the
// usual places that opens; on failure says where it looked.
std::optional<LoadedTrees> loadTrees(const Options& options, Trees& trees)
{
    WordList words;
    const DictionarySearch search = options.dictionaries.isEmpty()
                                        ? loadDictionaryFrom(dictionaryPlaces(programDir()), words)
                                        : loadDictionaries(options.dictionaries, words);
    if (options.verbose)
        for (const QString& line : search.log)
            complain(Program, line);
    if (search.loaded.isEmpty()) {
        complain(Program, search.error);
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
    return LoadedTrees{search.loaded, words.size()};
}

// A principal line as the command line prints it: "R,C LETTER WORD" steps
// joined by " | ", a pass as "пас", "-" for no step at all.
std::string lineText(const std::vector<LineStep>& line)
{
    if (line.empty())
        return "-";
    std::string text;
    for (const LineStep& step : line) {
        if (!text.empty())
            text += " | ";
        if (step.isPass())
            text += "\xEF\xE0\xF1"; // пас
        else
            text += std::to_string(step.row) + ',' + std::to_string(step.column) + ' '
                    + static_cast<char>(step.letter) + ' ' + step.word;
    }
    return text;
}

int solve(const Options& options)
{
    const QString& boardText = options.positional.front();
    const BoardText board = readBoard(boardText, !options.invalid.contains(boardText));
    if (!board.error.isEmpty())
        return badInput(board.error);

    Trees trees;
    if (!loadTrees(options, trees))
        return ExitFailure;

    const int filled = CountFilledCells(board.board);
    if (filled == 0)
        return 0;
    if (filled == BoardSize * BoardSize)
        return writeAnswer(Program, FullBoardMessage + QLatin1Char('\n'));

    SolveLists lists;
    SolveBoard(board.board, trees, options.exclusions, lists);

    QString out;
    out += QStringLiteral("1й список: ") + QString::number(lists.firstCount) + QLatin1Char('\n');
    out += QStringLiteral("2й список: ") + QString::number(lists.secondCount) + QLatin1Char('\n');
    out += QStringLiteral("3й список: ") + QString::number(lists.thirdCount) + QLatin1Char('\n');
    out += QStringLiteral("Итоговый список: ") + QString::number(lists.resultList.size()) + QLatin1Char('\n');
    // One conversion for the whole list: each converter costs more to set up than a word to convert.
    std::string words;
    for (const Word& w : lists.resultList) {
        words += w;
        words += '\n';
    }
    std::optional<Lookahead> lookahead;
    if (options.depth > 0) {
        lookahead.emplace(board.board, trees, options.exclusions);
        // Each depth orders the next one's moves, which pays for itself.
        for (int d = 1; d <= options.depth; ++d)
            lookahead->searchDepth(d);
    }
    std::size_t moveIndex = 0;
    if (options.moves) {
        for (const Word& w : lists.resultList) {
            for (const Move& m : FindMoves(board.board, w)) {
                words += w + '\t' + std::to_string(m.row) + ',' + std::to_string(m.column) + '\t'
                         + static_cast<char>(m.letter) + '\t';
                for (const Cell& c : m.chain) {
                    if (&c != &m.chain.front())
                        words += ' ';
                    words += std::to_string(c.row) + ',' + std::to_string(c.column);
                }
                if (options.replies) {
                    const std::optional<Word> reply = FindReply(board.board, trees, options.exclusions, w, m);
                    words += '\t' + (reply ? *reply : Word("-")) + '\t' + std::to_string(reply ? reply->size() : 0);
                }
                if (lookahead) {
                    // The search lists the same moves in the same order.
                    assert(lookahead->moves()[moveIndex].word == w && lookahead->moves()[moveIndex].move == m);
                    words += '\t' + std::to_string(lookahead->moves()[moveIndex].value) + '\t'
                             + lineText(lookahead->line(moveIndex));
                }
                ++moveIndex;
                words += '\n';
            }
        }
    }
    out += fromCp1251(words);
    return writeAnswer(Program, out);
}

// --- The bench ----------------------------------------------------------------

struct BenchBoard {
    const char* name;
    const char* rows;
};

// Fixed for good: the total of words found over these boards is the signature
// that tells a change of speed from a change of results.
constexpr BenchBoard BenchBoards[] = {
    {"start position", "...../...../БОЧКА/...../....."},
    {"mid-game", "...../..Л../БОЧКА/.ОРТ./..С.."},
    {"dense late game", "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*"},
    {"centre only", "ВВВВВ/ВВВВВ/ВВ*ВВ/ВВВВВ/ВВВВВ"},
};

// Milliseconds on the wall clock and of this thread's processor time.
struct Stamp {
    double wall;
    double cpu;
};

Stamp now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double, std::milli>(wall).count(), t.tv_sec * 1e3 + t.tv_nsec / 1e6};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The bench's report, written a board at a time so that a long run shows how far it got.
class Report {
public:
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        char line[512];
        const int n = std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text_.append(line, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1)));
    }

    // False, after saying why, when the text could not be written.
    bool flush()
    {
        const QString error = writeOut(QByteArray::fromRawData(text_.data(), static_cast<qsizetype>(text_.size())));
        text_.clear();
        if (error.isEmpty())
            return true;
        complain(Program, QStringLiteral("cannot write to standard output: ") + error);
        return false;
    }

private:
    std::string text_;
};

int bench(const Options& options)
{
    int runs = 20;
    if (options.positional.size() > 2)
        return badInput(QStringLiteral("bench takes at most one argument, the number of runs"));
    if (options.positional.size() == 2) {
        const std::string text = options.positional[1].toStdString();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), runs);
        if (ec != std::errc() || end != text.data() + text.size() || runs < 1)
            return badInput(QStringLiteral("the number of runs must be a positive whole number, not \"%1\"")
                                .arg(options.positional[1]));
    }
    if (!options.exclusions.empty())
        return badInput(QStringLiteral("the bench takes no --exclude"));
    if (options.replies)
        return badInput(QStringLiteral("the bench takes no --replies"));
    if (options.depth > 0)
        return badInput(QStringLiteral("the bench takes no --depth"));
    if (options.moves)
        return badInput(QStringLiteral("the bench takes no --moves"));

    Trees trees;
    const std::optional<LoadedTrees> loaded = loadTrees(options, trees);
    if (!loaded)
        return ExitFailure;

    Report report;
    report.add("dictionary %s: %zu words; %d runs per board, median times in ms\n",
               loaded->fileName.toUtf8().constData(), loaded->dictionarySize, runs);
    if (!report.flush())
        return ExitFailure;
    std::size_t signature = 0;
    for (const BenchBoard& b : BenchBoards) {
        const BoardText board = readBoard(QString::fromUtf8(b.rows), true);
        assert(board.error.isEmpty());
        // Wall-clock time is what the user waits for; processor time shows
        // what the stages cost when other programs share the processor.
        std::vector<double> wall[5], cpu[5]; // stages 1..4, then the whole run
        SolveLists lists;
        for (int r = 0; r < runs; ++r) {
            // Fresh lists each run, as a one-off solve has them.
            lists = SolveLists{};
            const Stamp start = now();
            Stamp last = start;
            const auto stageDone = [&](int stage) {
                const Stamp t = now();
                wall[stage - 1].push_back(t.wall - last.wall);
                cpu[stage - 1].push_back(t.cpu - last.cpu);
                last = t;
            };
            // A callback that does nothing still makes every stage work out its percentages.
            SolveBoard(board.board, trees, {}, lists, [](int) {}, stageDone);
            wall[4].push_back(last.wall - start.wall);
            cpu[4].push_back(last.cpu - start.cpu);
        }
        signature += lists.resultList.size();

        // The same result list in one walk, then every move of it answered,
        // as the window's analysis does after a solve.
        std::vector<double> searchWall, searchCpu, repliesWall, repliesCpu;
        std::size_t moves = 0;
        for (int r = 0; r < runs; ++r) {
            const Stamp start = now();
            const WordList found = FindWords(board.board, trees, {});
            const Stamp searched = now();
            moves = 0;
            for (const Word& w : found)
                if (const std::optional<ReplyVerdict> verdict = FindBestMove(board.board, trees, {}, w))
                    moves += verdict->moves;
            const Stamp answered = now();
            if (found != lists.resultList) {
                complain(Program, QStringLiteral("the one-walk search differs from the stages on ")
                                      + QString::fromUtf8(b.rows));
                return ExitFailure;
            }
            searchWall.push_back(searched.wall - start.wall);
            searchCpu.push_back(searched.cpu - start.cpu);
            repliesWall.push_back(answered.wall - searched.wall);
            repliesCpu.push_back(answered.cpu - searched.cpu);
        }

        report.add("\n%s  %s\n", b.name, b.rows);
        report.add("  lists   stage 1 %zu, stage 2 %zu, stage 3 %zu, hits %zu, distinct %zu, results %zu\n",
                   lists.firstCount, lists.secondCount, lists.thirdCount, lists.candidateList.size(),
                   lists.matchList.size(), lists.resultList.size());
        for (const auto& [label, times] : {std::pair{"median ", wall}, std::pair{"cpu    ", cpu}})
            report.add("  %s stage 1 %.3f, stage 2 %.3f, stage 3 %.3f, stage 4 %.3f, whole %.3f\n", label,
                       median(times[0]), median(times[1]), median(times[2]), median(times[3]), median(times[4]));
        report.add("  search  median %.3f, cpu %.3f\n", median(searchWall), median(searchCpu));
        report.add("  replies %zu moves, median %.3f, cpu %.3f\n", moves, median(repliesWall), median(repliesCpu));

        // Every move valued three plies ahead, deepening from one as the window does.
        std::vector<double> deepWall, deepCpu;
        for (int r = 0; r < runs; ++r) {
            const Stamp start = now();
            Lookahead search(board.board, trees, {});
            for (int d = 1; d <= 3; ++d)
                search.searchDepth(d);
            const Stamp searched = now();
            deepWall.push_back(searched.wall - start.wall);
            deepCpu.push_back(searched.cpu - start.cpu);
        }
        report.add("  depth 3 median %.3f, cpu %.3f\n", median(deepWall), median(deepCpu));
        if (!report.flush())
            return ExitFailure;
    }
    report.add("\nTotal words found: %zu\n", signature);
    FreeTrees(trees);
    return report.flush() ? 0 : ExitFailure;
}

int run(int argc, char* argv[])
{
    Options options;
    if (const std::optional<int> done = readOptions(argc, argv, options))
        return *done;

    if (!options.game.isEmpty()) {
        if (!options.positional.isEmpty())
            return badInput(options.positional.front() == QLatin1String("bench")
                                ? QStringLiteral("the bench takes no --game")
                                : QStringLiteral("--game takes the place of BOARD; give one or the other"));
        if (const std::optional<int> failed = takeGame(options))
            return *failed;
    }
    if (options.positional.isEmpty())
        return badInput(QStringLiteral("no board given"));
    if (options.positional.front() == QLatin1String("bench"))
        return bench(options);
    if (options.positional.size() > 1)
        return badInput(QStringLiteral("one board only, as a single argument (\"%1\" is extra)")
                            .arg(options.positional[1]));
    return solve(options);
}

} // namespace

int main(int argc, char* argv[])
{
    // A large word list or board can exhaust memory anywhere; that is an
    // error for the user to read, not an abort. The message needs no memory.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zorvanta-solve: out of memory\n", stderr);
        return ExitFailure;
    }
}
