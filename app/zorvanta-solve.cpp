// SPDX-License-Identifier: MIT
// zorvanta-solve.cpp: the command-line solver, for scripting and for checking results without the window.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <charconv>
#include <cstdio>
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
#include "game.h"
#include "solvecommands.h"
#include "wordtext.h"

namespace {

using namespace zorvanta;
using namespace zorvanta::solver;

// Turns a command line into one Options value and hands it to one of four jobs: reviewing a saved
// game, the bench, a match between two settings, or solving a board. Control goes from main to
// run, which calls readOptions, then takeGame when a saved game supplies the board, and then picks
// the job. The helpers that may end the program return an optional exit code: a value means stop
// with that code, an empty one means carry on. The checks are split: readOptions judges each
// option by its own value, while run judges which options and arguments may stand together. Their
// order counts, since takeGame writes into the same positional list that run examines afterwards.
struct ExclusionText {
    // In Windows-1251 bytes, not UTF-8. It is empty for blank input and also whenever error is
    // set.
    Word word;
    // Empty when the text could be read. Test it before word, because an empty word alone does not
    // tell a blank from a failure.
    QString error;
};

// Trimmed of blanks and control characters as the window's word box is, and
// upper-cased, small Cyrillic and Latin letters alike.
ExclusionText readExclusion(const QString& text, bool validUtf8)
{
    ExclusionText out;
    // Tested before the conversion, so that broken encoding is reported as such and not as some
    // odd character found in the text.
    if (!validUtf8) {
        out.error = QStringLiteral("the word to exclude is not valid UTF-8");
        return out;
    }
    // One character that does not fit makes the whole conversion fail without saying which, so the
    // loop below looks for it.
    const std::optional<std::string> bytes = toCp1251(text);
    if (!bytes) {
        // Goes by code points, not UTF-16 units: a character beyond U+FFFF is two units in a
        // QString and would otherwise be tested and described as two halves.
        for (const char32_t code : text.toUcs4()) {
            // Each character is converted alone, and the first that fails is the one named in the
            // message.
            if (!toCp1251(QString::fromUcs4(&code, 1))) {
                out.error = QStringLiteral("the word to exclude holds ") + describe(code)
                            + QStringLiteral(", which is neither Russian nor Latin");
                break;
            }
        }
        return out;
    }
    // Text of nothing but blanks leaves here as an empty word with no error; readOptions then
    // drops it.
    out.word = upperCase(trimmed(*bytes));
    return out;
}

// The whole number `option` holds, at least `least`, into `value`; a
// message for the user when it is something else.
QString readNumber(const QCommandLineParser& parser, const QCommandLineOption& option, int least, int& value)
{
    // An option given more than once counts with its last value. The string needs a name of its
    // own because from_chars returns a pointer into it, which is compared below.
    const std::string text = parser.value(option).toStdString();
    // from_chars takes no leading blank or plus sign and stops at the first character that is not
    // part of the number: "12x" yields 12 with end at the "x".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches something different: ec an empty text, a word or a number too large for
    // int, end a tail as in "12x", and least a number such as 0 where 1 is the minimum. In the
    // last two cases value has already been overwritten, so a caller must not use it after a
    // message.
    if (ec == std::errc() && end == text.data() + text.size() && value >= least)
        return {};
    // The user's text is put in last, so a "%1" typed in it is not taken for a place to fill.
    return QStringLiteral("--%1 needs a whole number of at least %2, not \"%3\"")
        .arg(option.names().front())
        .arg(least)
        .arg(parser.value(option));
}

// Reads the command line into `options`. Returns the exit code when the
// program is done with it: a wrong command line, --help or --version.
std::optional<int> readOptions(int argc, char* argv[], Options& options)
{
    // No application object exists yet, so the arguments are decoded straight from argv and passed
    // on by hand.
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
        "and the total of words found.\n"
        "match A B: plays games between two advice settings, each side playing its\n"
        "advice's first move, from 5-letter start words drawn from the word list into\n"
        "the middle row, each played twice with the sides swapped, and prints each\n"
        "game, A's won-drew-lost, score and Elo difference with their 95% intervals,\n"
        "the mean margin and each side's time per move. A setting is depth:N (every\n"
        "move N plies ahead, as --depth values it), half:N (the same with the last\n"
        "ply counting half), mean:N (the mean of depths N-1 and N), think:MS (the\n"
        "window's analysis for MS milliseconds), thinkexact:MS (the same, every move\n"
        "valued exactly, however far behind), thinkwhole:MS (the same with the last\n"
        "ply counting whole), thinkdrop:MS (the same as think, a depth the time cuts\n"
        "short dropped whole) or thinkmean:MS (valued by the mean of the last two\n"
        "depths, the last ply whole)."));
    // Kept, like the version option, because parse only records these two. Acting on them is left
    // to the code below.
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
                       "none). At depth 2 the value is the word's length less the --replies answer's. From "
                       "depth 3 on, two threads share the moves where there are two cores, with the same "
                       "values and lines."),
        QStringLiteral("N"));
    const QCommandLineOption think(
        QStringLiteral("think"),
        QStringLiteral("After the results, the window's advice after <MS> milliseconds of its analysis: a row per "
                       "word, best first (the list's order among equals), as a --moves line of the word's best move "
                       "with its value and line as --depth prints them, then the window's log line with the depth "
                       "reached, or \"до конца игры\". From three plies on, the last move of a line that stops short "
                       "of the end counts half, so a value may end in .5. A row three letters or more behind the best "
                       "has only a bound, \"<=\" before it, and the answer that keeps it there."),
        QStringLiteral("MS"));
    const QCommandLineOption games(QStringLiteral("games"),
                                   QStringLiteral("match: play <N> games (20), rounded up to pairs."),
                                   QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("match: draw the start words with <N> (1); the same seed and fixed "
                                                 "depths play the same games."),
                                  QStringLiteral("N"));
    const QCommandLineOption threads(QStringLiteral("threads"),
                                     QStringLiteral("match: play <N> games at once (2); a thinking side's analysis "
                                                    "takes the cores left to its game."),
                                     QStringLiteral("N"));
    const QCommandLineOption sprt(
        QStringLiteral("sprt"),
        QStringLiteral("match: a sequential probability ratio test of A's Elo difference <ELO1> against <ELO0>, "
                       "stopping as soon as one is shown, e.g. --sprt 0,20."),
        QStringLiteral("ELO0,ELO1"));
    const QCommandLineOption alpha(QStringLiteral("alpha"),
                                   QStringLiteral("match: the test's chance of showing ELO1 when ELO0 holds (0.05)."),
                                   QStringLiteral("P"));
    const QCommandLineOption beta(QStringLiteral("beta"),
                                  QStringLiteral("match: the test's chance of showing ELO0 when ELO1 holds (0.05)."),
                                  QStringLiteral("P"));
    const QCommandLineOption game(QStringLiteral("game"),
                                  QStringLiteral("Solve the position of the game saved in <FILE>, leaving out its "
                                                 "start word, its played words and its exclusions, instead of BOARD."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption review(
        QStringLiteral("review"),
        QStringLiteral("Review the game saved in <FILE>: a tab-separated line per move or pass (number, side, "
                       "word, cell, letter, its value, the best word, cell, letter, its value, the letters lost, "
                       "the mark ?!, ? or ?? or -, the depth or \"end\"), then a line per side. Each position is "
                       "searched for 500 ms, or --think MS, or to --depth N; --threads at once."),
        QStringLiteral("FILE"));
    // An option is unknown to the parser until it is added, and --help lists the options in the
    // order they are added.
    parser.addOption(dict);
    parser.addOption(verbose);
    parser.addOption(exclude);
    parser.addOption(game);
    parser.addOption(review);
    parser.addOption(moves);
    parser.addOption(replies);
    parser.addOption(depth);
    parser.addOption(think);
    for (const QCommandLineOption* option : {&games, &seed, &threads, &sprt, &alpha, &beta})
        parser.addOption(*option);
    // This serves the help text only. Qt checks neither the number nor the content of positional
    // arguments; run does that.
    parser.addPositionalArgument(QStringLiteral("board"), QStringLiteral("The board, \"bench\" or \"match\"."),
                                 QStringLiteral("BOARD | bench [N] | match A B"));

    // parse reports failure by its result, where process would print a message and exit on its
    // own.
    const bool parsed = parser.parse(decoded.arguments);
    // Every option that takes a value is paired with the words for what it needs; the plain
    // switches --verbose, --moves and --replies are absent. An option added with a value belongs
    // here too.
    const QString problem = commandLineProblem(parser, parsed, decoded.arguments,
                                               {{&dict, QStringLiteral("a file name")},
                                                {&exclude, QStringLiteral("a word")},
                                                {&depth, QStringLiteral("a number")},
                                                {&think, QStringLiteral("a number")},
                                                {&games, QStringLiteral("a number")},
                                                {&seed, QStringLiteral("a number")},
                                                {&threads, QStringLiteral("a number")},
                                                {&sprt, QStringLiteral("two Elo differences")},
                                                {&alpha, QStringLiteral("a probability")},
                                                {&beta, QStringLiteral("a probability")},
                                                {&game, QStringLiteral("a file name")},
                                                {&review, QStringLiteral("a file name")}});
    // Comes before the help, so a wrong command line is refused even when it also holds --help.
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
    // Tested after the help, so --help wins when both are given.
    if (parser.isSet(version))
        return writeAnswer(Program, QStringLiteral("zorvanta-solve " ZORVANTA_VERSION "\n"));

    // values returns every occurrence in the order given, where value would return only the last;
    // this is what lets several lists be merged.
    for (const QString& file : parser.values(dict)) {
        if (file.isEmpty())
            return badInput(QStringLiteral("--dict needs a file name"));
        options.dictionaries << file;
    }
    options.verbose = parser.isSet(verbose);
    for (const QString& word : parser.values(exclude)) {
        // The parser hands back plain text, so whether a word was badly encoded is looked up by
        // that text among the invalid arguments noted while decoding.
        const ExclusionText exclusion = readExclusion(word, !decoded.invalid.contains(word));
        if (!exclusion.error.isEmpty())
            return badInput(exclusion.error);
        // A blank word is ignored, as the window's exclusion command ignores it.
        if (!exclusion.word.empty())
            options.exclusions.push_back(exclusion.word);
    }
    // readNumber writes an int while options.seed is 64 bits wide, hence the stopover. The 1 stays
    // when --seed is not given.
    int seedValue = 1;
    // Pairs each option with the place its number goes. An option not given leaves its field at
    // the default, and the first bad number ends the reading.
    for (const auto& [option, value] :
         {std::pair{&depth, &options.depth}, std::pair{&think, &options.think}, std::pair{&games, &options.games},
          std::pair{&threads, &options.threads}, std::pair{&seed, &seedValue}})
        if (parser.isSet(*option))
            if (const QString problem = readNumber(parser, *option, 1, *value); !problem.isEmpty())
                return badInput(problem);
    // The value is at least 1 by now, so the cast to an unsigned type cannot wrap.
    options.seed = static_cast<std::uint64_t>(seedValue);
    // Notes only that one of the six was given. run decides whether that is allowed, once it knows
    // which job was asked for.
    options.matchOptions = parser.isSet(games) || parser.isSet(seed) || parser.isSet(threads) || parser.isSet(sprt)
                           || parser.isSet(alpha) || parser.isSet(beta);
    if (parser.isSet(sprt)) {
        const QStringList bounds = parser.value(sprt).split(QLatin1Char(','));
        bool ok0 = false, ok1 = false;
        Sprt test;
        // With any other count, as in "20" or "0,20,5", both flags stay false and the check below
        // refuses the text with the same message as for a bad number.
        if (bounds.size() == 2) {
            test.elo0 = bounds[0].toDouble(&ok0);
            test.elo1 = bounds[1].toDouble(&ok1);
        }
        // The first must be strictly lower: "0,20" passes, "20,0" and "5,5" do not.
        if (!ok0 || !ok1 || test.elo0 >= test.elo1)
            return badInput(QStringLiteral("--sprt needs two Elo differences, the first below the second, e.g. "
                                           "0,20, not \"%1\"")
                                .arg(parser.value(sprt)));
        // The pointers lead into test itself, so an accepted value lands there directly and one
        // not given keeps the default of Sprt. This has to happen before test is copied into
        // options.
        for (const auto& [option, value] : {std::pair{&alpha, &test.alpha}, std::pair{&beta, &test.beta}}) {
            if (!parser.isSet(*option))
                continue;
            bool ok = false;
            *value = parser.value(*option).toDouble(&ok);
            // Both ends are shut out: 0.05 passes, 0 and 0.5 do not. With each chance below a half
            // their sum is below 1, which the usual bounds of such a test need to lie on either
            // side of zero.
            if (!ok || *value <= 0 || *value >= 0.5)
                return badInput(QStringLiteral("--%1 needs a probability between 0 and 0.5, not \"%2\"")
                                    .arg(option->names().front(), parser.value(*option)));
        }
        // Set only after every check has passed. That it holds a value is how run knows --sprt was
        // given.
        options.sprt = test;
    } else if (parser.isSet(alpha) || parser.isSet(beta)) {
        return badInput(QStringLiteral("--alpha and --beta belong to --sprt"));
    }
    if (parser.isSet(game)) {
        options.game = parser.value(game);
        // An empty name stands for "no --game" in run, so an empty one typed by the user must be
        // refused here or it would be silently ignored. The same goes for --review below.
        if (options.game.isEmpty())
            return badInput(QStringLiteral("--game needs a file name"));
    }
    if (parser.isSet(review)) {
        options.review = parser.value(review);
        if (options.review.isEmpty())
            return badInput(QStringLiteral("--review needs a file name"));
    }
    options.replies = parser.isSet(replies);
    // --replies and --depth add to the move lines, so either one turns them on. A --depth that was
    // accepted is at least 1 and therefore counts here.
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
    // The Game must live to the end of the function, since board below is a reference obtained
    // from it.
    const std::optional<Game> game = readSavedGame(options.game);
    if (!game)
        return ExitFailure;
    const Board& board = game->board();
    // run has made sure the list is empty, so the position becomes its only entry and is then
    // handled just like a BOARD typed by the user.
    options.positional.prepend(fromCp1251(std::string(board.cells.begin(), board.cells.end())));
    // A copy, so the list can grow without touching the game. Words found in both lists are not
    // sorted out here.
    WordList exclusions = game->exclusions();
    exclusions.insert(exclusions.end(), options.exclusions.begin(), options.exclusions.end());
    options.exclusions = std::move(exclusions);
    return std::nullopt;
}

// The order of the branches is part of the rules: the review comes first because it needs no
// board, a saved game must supply its board before the missing-board check, and bench and match
// must return before the checks meant for a plain solve.
int run(int argc, char* argv[])
{
    Options options;
    // What is tested is whether there is a code, not its value: --help ends the program here too,
    // without being an error.
    if (const std::optional<int> done = readOptions(argc, argv, options))
        return *done;

    if (!options.review.isEmpty()) {
        if (!options.positional.isEmpty() || !options.game.isEmpty() || !options.exclusions.empty() || options.replies)
            return badInput(QStringLiteral("--review takes the saved game alone, with --depth or --think"));
        // matchOptions alone cannot decide, since --threads sets it as well and a review accepts
        // that option.
        if (options.matchOptions && (options.games != Options().games || options.sprt))
            return badInput(QStringLiteral("--games, --seed and --sprt belong to match"));
        return review(options);
    }
    if (!options.game.isEmpty()) {
        // Has to precede takeGame, which puts a board into this very list; afterwards a typed
        // BOARD could no longer be told from a second one.
        if (!options.positional.isEmpty())
            return badInput(options.positional.front() == QLatin1String("bench")
                                ? QStringLiteral("the bench takes no --game")
                                : QStringLiteral("--game takes the place of BOARD; give one or the other"));
        if (const std::optional<int> failed = takeGame(options))
            return *failed;
    }
    if (options.positional.isEmpty())
        return badInput(QStringLiteral("no board given"));
    // The comparison is exact and case-sensitive. A position from a saved game is 25 characters
    // long, so it cannot be mistaken for either job name.
    if (options.positional.front() == QLatin1String("bench"))
        return bench(options);
    if (options.positional.front() == QLatin1String("match"))
        return match(options);
    // Reached only when the job is not match, so a match option has no use here.
    if (options.matchOptions)
        return badInput(QStringLiteral("--games, --seed, --threads and --sprt belong to match"));
    // Stands after bench and match because those take further arguments. It typically catches rows
    // separated by unquoted spaces: ..... ..... БОЧКА reaches the program as three arguments, and
    // the second is the one named.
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
        // The handler sees only what is thrown on this thread. An exception that escapes the
        // function of another std::thread ends the program before it could get here.
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zorvanta-solve: out of memory\n", stderr);
        return ExitFailure;
    }
}
