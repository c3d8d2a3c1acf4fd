// SPDX-License-Identifier: MIT
// test_common.cpp: the word list's search order, the board's text and the command-line checks both programs share.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "analysislog.h"
#include "boardtext.h"
#include "commandline.h"
#include "cp1251text.h"
#include "dictionaryplaces.h"

using namespace zorvanta;

namespace {

// Sets environment variables for as long as it lives, then puts back what was there.
class Environment {
public:
    // A null value unsets the variable, while an empty one that is not null sets it to an empty
    // string. The name is kept as a bare pointer, so it must outlive this object; the callers pass
    // literals.
    void set(const char* name, const QString& value)
    {
        // The old state is saved before the change. qgetenv gives an empty result both for an
        // unset variable and for one set to nothing, so the flag is needed to tell them apart on
        // the way back.
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // Goes backwards, so that a name set twice ends with the value saved first, which is the one
    // from before this object.
    ~Environment()
    {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

// The last place expected in most rows of places_data(). The macro has to be a string literal,
// since it is joined to the file name at compile time.
const QString installed = QStringLiteral(ZORVANTA_INSTALLED_DATA_DIR "/dictionary.txt");

} // namespace

// Qt Test runs the private slots in order of declaration. A slot with a matching _data slot runs
// once per row of that table and gets its columns by name through QFETCH.
class TestCommon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void places_data();
    void places();
    void firstPlaceThatOpens_data();
    void firstPlaceThatOpens();
    void commandLineProblems_data();
    void commandLineProblems();
    void invalidUtf8IsNoted();
    void wordLists_data();
    void wordLists();
    void boardText_data();
    void boardText();
    void halvesAsLetters();

private:
    QTemporaryDir dir_;
};

void TestCommon::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void TestCommon::places_data()
{
    // Each row below must stream its values in the order and with the types of these columns.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dataHome"); // a null string: unset
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QStringList>("expected");

    const QString t = QStringLiteral("/tmp/zorvanta-places");
    const QString user = t + "/home/zorvanta/dictionary.txt";
    const QString sys1 = t + "/sys1/zorvanta/dictionary.txt";
    // Where an installed tree's bin directory finds its data; a moved tree keeps the way.
    const QString moved = QDir::cleanPath(t + "/opt/bin/" ZORVANTA_DATA_FROM_BIN "/dictionary.txt");

    // All sources at once, which fixes their order. XDG_DATA_DIRS is split at the colon, and each
    // part gets /zorvanta/dictionary.txt appended: /sys1 comes before /sys2 because it is listed
    // first.
    QTest::newRow("current directory, user, system, moved prefix, built prefix")
        << t << t + "/home" << t + "/sys1:" + t + "/sys2" << t + "/opt/bin"
        << QStringList{"dictionary.txt", user, sys1, t + "/sys2/zorvanta/dictionary.txt", moved, installed};
    // Without a program directory the moved prefix drops out, while the built one stays last.
    QTest::newRow("no program directory")
        << t << t + "/home" << t + "/sys1" << QString() << QStringList{"dictionary.txt", user, sys1, installed};
    // Installed where it was built for, the program finds the same file both ways: it is tried once.
    QTest::newRow("program in the built prefix")
        << t << t + "/home" << t + "/sys1" << QStringLiteral(ZORVANTA_INSTALLED_BIN_DIR)
        << QStringList{"dictionary.txt", user, sys1, installed};
    // The built prefix's share directory is a system data directory as well: tried where it comes first.
    const QString prefixShare = QFileInfo(QStringLiteral(ZORVANTA_INSTALLED_DATA_DIR)).path();
    // Here prefixShare with /zorvanta/dictionary.txt appended is the installed path itself, so
    // that path moves up to the place of the system directory and is not repeated at the end.
    QTest::newRow("prefix among the data directories")
        << t << t + "/home" << prefixShare + ":" + t + "/sys1" << QString()
        << QStringList{"dictionary.txt", user, installed, sys1};
    // Run from the build tree, the sources' list comes before any prefix's.
    const QString buildTree = QStringLiteral(ZORVANTA_BUILD_PROGRAM_DIR);
    // The path from bin to the data is still tried relative to the build directory, after the
    // sources' list and before the built prefix.
    QTest::newRow("program in the build tree")
        << t << t + "/home" << t + "/sys1" << buildTree
        << QStringList{"dictionary.txt", user, sys1, QStringLiteral(ZORVANTA_SOURCE_DATA_DIR "/dictionary.txt"),
                       QDir::cleanPath(buildTree + "/" ZORVANTA_DATA_FROM_BIN "/dictionary.txt"), installed};
    // Nothing set: the XDG defaults.
    QStringList defaults{"dictionary.txt", t + "/.local/share/zorvanta/dictionary.txt",
                         "/usr/local/share/zorvanta/dictionary.txt", "/usr/share/zorvanta/dictionary.txt", installed};
    // Built for the prefix /usr or /usr/local, the installed path can equal one of the two system
    // defaults. Dropping the later copy keeps the expectation right for such a build too.
    defaults.removeDuplicates();
    // The three null strings leave XDG_DATA_HOME and XDG_DATA_DIRS unset and give no program
    // directory; the user's place then follows from HOME.
    QTest::newRow("XDG defaults") << t << QString() << QString() << QString() << defaults;
}

void TestCommon::places()
{
    QFETCH(QString, home);
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(QString, programDir);
    QFETCH(QStringList, expected);

    // Its destructor also runs when QCOMPARE fails and returns early, so a failed row does not
    // leak its variables into the next.
    Environment environment;
    environment.set("HOME", home);
    environment.set("XDG_DATA_HOME", dataHome);
    environment.set("XDG_DATA_DIRS", dataDirs);
    QCOMPARE(dictionaryPlaces(programDir), expected);
}

void TestCommon::firstPlaceThatOpens_data()
{
    QTest::addColumn<QStringList>("files");       // made in the test's directory before the load
    QTest::addColumn<QStringList>("directories"); // made there as folders, which do not open as lists
    QTest::addColumn<QString>("loaded");          // empty: none opens

    QTest::newRow("the first") << QStringList{"a", "b", "c"} << QStringList() << "a";
    QTest::newRow("the second") << QStringList{"b", "c"} << QStringList() << "b";
    QTest::newRow("past a folder by the name") << QStringList{"c"} << QStringList{"a", "b"} << "c";
    // The folder b does not open, a and c do not exist; the error expected for this row is that of
    // the first place, a.
    QTest::newRow("none") << QStringList() << QStringList{"b"} << QString();
}

void TestCommon::firstPlaceThatOpens()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, directories);
    QFETCH(QString, loaded);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each file holds its own name, so the words show which one was read.
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toLatin1() + "\r\n");
    }
    for (const QString& name : directories)
        QVERIFY(QDir(dir.path()).mkdir(name));

    // The first place relative, as the current directory's file is: the error
    // names it as it was opened, the list of places says where that was.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QStringList places{"a", dir.filePath("b"), dir.filePath("c")};
    // A leftover word: it must be gone after a successful load and after a failed one alike.
    WordList words{"OLD"};
    const DictionarySearch search = loadDictionaryFrom(places, words);
    // Put back before the checks, because a failing check returns at once and would leave the
    // process in a directory that is about to be deleted.
    QVERIFY(QDir::setCurrent(previous));

    if (loaded.isEmpty()) {
        QCOMPARE(search.loaded, QString());
        QCOMPARE(search.error, QStringLiteral("Cannot open file a"));
        // The places tried are listed as full paths, even the first, which was passed as the
        // relative "a".
        QCOMPARE(search.tried, (QStringList{dir.filePath("a"), dir.filePath("b"), dir.filePath("c")}));
        QVERIFY(words.empty());
    } else {
        // The file's letter gives its index: "b" minus 'a' is 1, so places[1]. The place is
        // reported as it was passed, hence still relative for "a".
        QCOMPARE(search.loaded, places[loaded.front().toLatin1() - 'a']);
        QCOMPARE(search.error, QString());
        QCOMPARE(words, WordList{loaded.toStdString()});
    }
}

void TestCommon::commandLineProblems_data()
{
    QTest::addColumn<bool>("qtStyle"); // the window's single-dash words, with Qt's options let through
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("fine") << false << QStringList{"--dict", "f", "--exclude=КОТ", "BOARD"} << "";
    QTest::newRow("a lone dash is a value") << false << QStringList{"--dict", "-", "BOARD"} << "";
    QTest::newRow("after --, no options") << false << QStringList{"--", "--dict"} << "";
    QTest::newRow("unknown long") << false << QStringList{"--fast", "BOARD"} << "unknown option \"--fast\"";
    // Joined short options are looked at one by one: h is the help option added in the test, so
    // the message names x alone.
    QTest::newRow("unknown short among known") << false << QStringList{"-hx"} << "unknown option \"-x\"";
    QTest::newRow("unknown with a value") << false << QStringList{"--fast=3"} << "unknown option \"--fast\"";
    QTest::newRow("missing value") << false << QStringList{"BOARD", "--dict"} << "--dict needs a file name";
    // QCommandLineParser takes the next argument as the value even if it looks like an option, so
    // its own result does not show this mistake. The check has to look at the arguments
    // themselves.
    QTest::newRow("an option as the value") << false << QStringList{"--exclude", "--dict", "f", "BOARD"}
                                            << "--exclude needs a word, not the option \"--dict\"";
    // The value counts as an option because of its leading dash, although no option x is declared;
    // the lone dash above does not.
    QTest::newRow("an option after =") << false << QStringList{"--dict=-x", "BOARD"}
                                       << "--dict needs a file name, not the option \"-x\"";
    QTest::newRow("Qt's options let through") << true << QStringList{"-platform", "offscreen", "-reverse"} << "";
    QTest::newRow("others are not") << true << QStringList{"-platform", "offscreen", "-fast"}
                                    << "unknown option \"-fast\"";
    // The parser objects to -reverse as well, which is let through; that must not hide the missing
    // value after it.
    QTest::newRow("missing value beside Qt's") << true << QStringList{"-reverse", "--dict"}
                                               << "--dict needs a file name";
}

void TestCommon::commandLineProblems()
{
    QFETCH(bool, qtStyle);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dict(QStringLiteral("dict"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption exclude(QStringLiteral("exclude"), QString(), QStringLiteral("WORD"));
    parser.addOption(dict);
    parser.addOption(exclude);
    // Has to come before parse(): in the default mode -platform would be read as a run of
    // one-letter options.
    if (qtStyle)
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() takes the first argument for the program's name and skips it, so without this the
    // first real argument would go unchecked.
    arguments.prepend(QStringLiteral("program"));
    // parse() reports failure by its return value, where process() would print the error and end
    // the test program.
    const bool parsed = parser.parse(arguments);
    const QStringList leftToQt = qtStyle ? QStringList{"platform", "reverse"} : QStringList();
    // Each option comes with the words that complete "needs ..." in its message. The names in
    // leftToQt are written without dashes.
    QCOMPARE(commandLineProblem(parser, parsed, arguments, {{&dict, "a file name"}, {&exclude, "a word"}}, leftToQt),
             problem);
}

void TestCommon::invalidUtf8IsNoted()
{
    // Arrays rather than pointers to literals, since argv holds pointers to writable characters.
    char program[] = "program";
    char broken[] = "\xD0\x9A\xFF"; // К, then a byte no UTF-8 text has
    char word[] = "\xD0\x9A\xD0\x9E\xD0\xA2";
    char* argv[] = {program, broken, word, nullptr};
    const DecodedArguments decoded = decodeArguments(3, argv);
    // The broken argument stays in the list at its position, with U+FFFD in place of the bad byte,
    // and is reported a second time in the list of invalid ones.
    QCOMPARE(decoded.arguments, (QStringList{"program", QStringLiteral("К\uFFFD"), QStringLiteral("КОТ")}));
    QCOMPARE(decoded.invalid, QStringList{QStringLiteral("К\uFFFD")});
}

// Lists as people bring them: each file in turn, merged, gives these words, or is refused with the message.
void TestCommon::wordLists_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QStringList>("words"); // in the order of the lists
    QTest::addColumn<QString>("error");     // a part of the message; empty: the lists load
    QTest::addColumn<QString>("log");       // a part of the run log's lines, joined by "|"

    // The conversion's result is dereferenced unchecked, so rows may pass only text that
    // Windows-1251 can represent; the one with π is therefore plain UTF-8.
    const auto cp = [](const char* utf8) { return QByteArray::fromStdString(*toCp1251(QString::fromUtf8(utf8))); };
    const QByteArray bom("\xEF\xBB\xBF");

    QTest::newRow("Windows-1251 capitals, CR LF")
        << QList<QByteArray>{cp("КОТ\r\nДОМ\r\nПЕРЕСТРОЙКА\r\nЁЖ\r\n")} << QStringList{"КОТ", "ДОМ", "ЕЖ"}
        << QString() << "(Windows-1251)|Взято строк: 3|Пропущено длиннее 10 букв: 1, первая в строке 3";
    QTest::newRow("Windows-1251 small letters")
        << QList<QByteArray>{cp("кот\nдом\nёж")} << QStringList{"КОТ", "ДОМ", "ЕЖ"} << QString() << "Взято строк: 3";
    QTest::newRow("UTF-8") << QList<QByteArray>{"кот\nДом\nЁЛКА\nπ-мезон\n"} << QStringList{"КОТ", "ДОМ", "ЕЛКА"}
                           << QString() << "(UTF-8)|Взято строк: 3|Пропущено с нерусскими буквами: 1, первая в строке 4";
    QTest::newRow("UTF-8 with a byte-order mark")
        << QList<QByteArray>{bom + "КОТ\r\nсон"} << QStringList{"КОТ", "СОН"} << QString() << "(UTF-8)|Взято строк: 2";
    // Ten letters are twenty bytes in UTF-8: a word of ten is kept, one of eleven is not.
    QTest::newRow("UTF-8 long words") << QList<QByteArray>{"переговоры\nперестройка\n"}
                                      << QStringList{"ПЕРЕГОВОРЫ"} << QString()
                                      << "Пропущено длиннее 10 букв: 1, первая в строке 2";
    // An empty file is a list of no words, not a refusal: the error stays empty and the file is
    // named as loaded.
    QTest::newRow("empty file") << QList<QByteArray>{QByteArray()} << QStringList() << QString() << "Взято строк: 0";
    QTest::newRow("UTF-16 with its mark") << QList<QByteArray>{QByteArray("\xFF\xFE\x1A\x04\x1E\x04", 6)}
                                          << QStringList() << "in UTF-16" << QString();
    // КОТ in little-endian UTF-16. With no mark to tell the encoding, the low byte of К, 0x1A, is
    // what gets the file refused.
    QTest::newRow("UTF-16 without a mark") << QList<QByteArray>{QByteArray("\x1A\x04\x1E\x04\x22\x04", 6)}
                                           << QStringList() << "line 1 holds the byte 0x1A, so this is no word list"
                                           << QString();
    // The literal is split after \x7F because E is a hexadecimal digit and would be read into the
    // escape. The explicit length keeps the two zero bytes, at which a plain C string would end.
    QTest::newRow("binary") << QList<QByteArray>{QByteArray("\x7F" "ELF\x02\x01\x01\x00\x00", 9)} << QStringList()
                            << "line 1 holds the byte 0x02" << QString();
    // Text that goes on past a NUL is no text: the words before it are not taken either.
    QTest::newRow("NUL after some words") << QList<QByteArray>{cp("КОТ\r\nДОМ") + QByteArray("\0\0abc", 5)}
                                          << QStringList() << "line 2 holds the byte 0x00" << QString();
    // Five words are taken and three remain, which makes two repeats: дом, already in the first
    // list in capitals, and the second сон, although both of those stand in the same file.
    QTest::newRow("two lists merged")
        << QList<QByteArray>{cp("КОТ\r\nДОМ\r\n"), "дом\nсон\nсон\n"} << QStringList{"КОТ", "ДОМ", "СОН"} << QString()
        << "Словарь 1 (Windows-1251)|Словарь 2 (UTF-8)|Повторов между списками: 2, всего слов: 3";
    // One refused file fails the whole load, so КОТ from the good one is not kept. The message
    // starts with the file's name, here 2.
    QTest::newRow("a refused list among good ones")
        << QList<QByteArray>{cp("КОТ\r\n"), QByteArray("\xFE\xFF\x04\x1A", 4)} << QStringList() << "2: the word list is in UTF-16"
        << QString();
}

void TestCommon::wordLists()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(QStringList, words);
    QFETCH(QString, error);
    QFETCH(QString, log);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList names;
    for (const QByteArray& contents : files) {
        // Files are named 1, 2 and so on, counted before the new name is appended. Each is closed,
        // and so flushed, at the end of its turn, before anything is loaded.
        names << dir.filePath(QString::number(names.size() + 1));
        QFile file(names.back());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    for (QString& name : names)
        name = QFileInfo(name).fileName();
    WordList loaded{"OLD"};
    const DictionarySearch search = loadDictionaries(names, loaded);
    QVERIFY(QDir::setCurrent(previous));

    QStringList got;
    for (const Word& w : loaded)
        got << fromCp1251(w);
    QCOMPARE(got, words);
    if (error.isEmpty()) {
        QCOMPARE(search.error, QString());
        // With several lists merged, the first name stands for them all.
        QCOMPARE(search.loaded, names.constFirst());
    } else {
        QVERIFY2(search.error.contains(error), qPrintable(search.error));
        QCOMPARE(search.loaded, QString());
    }
    const QString shown = search.log.join(QLatin1Char('|'));
    // Parts are searched for separately, so their order is not checked, and a row with an empty
    // log column checks nothing here.
    for (const QString& part : log.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        QVERIFY2(shown.contains(part), qPrintable(shown));
}

void TestCommon::boardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // the 25 cells with "*" for an empty one, or what is wrong

    const QString board = QStringLiteral("КОРОВАРЕНА*БОЧКА*ЛОМТРАВ*");
    QTest::newRow("slashes") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*" << board;
    // Dots and spaces are empty cells, even a space inside a row, and the line end after the last
    // row does not begin a sixth.
    QTest::newRow("line ends, dots and spaces") << "КОРОВ\nАРЕНА\n.БОЧК\nА ЛОМ\nТРАВ.\n" << board;
    QTest::newRow("Windows line ends") << "КОРОВ\r\nАРЕНА\r\n*БОЧК\r\nА*ЛОМ\r\nТРАВ*\r\n" << board;
    QTest::newRow("one run") << "КОРОВАРЕНА*БОЧКА*ЛОМТРАВ*" << board;
    // Pieces of 10, 10 and 5 cells: a line may hold several whole rows.
    QTest::newRow("rows run together") << "КОРОВАРЕНА/*БОЧКА*ЛОМ/ТРАВ*" << board;
    QTest::newRow("small letters, Ё as Е") << "ёлка*/*****/*****/*****/*****" << "ЕЛКА*" + QString(20, '*');
    QTest::newRow("Latin letter") << "КОРОВ/АРЕНА/*БOЧК/А*ЛОМ/ТРАВ*" << "character O at 3,3";
    QTest::newRow("digit in the last row") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ1" << "character 1 at 5,5";
    // The tab is the sixth character. Cells are counted in fives even within one run, which puts
    // it at row 2, column 1, and it is reported ahead of the wrong size.
    QTest::newRow("tab") << "КОРОВ\tАРЕНА" << "character \t at 2,1";
    QTest::newRow("short row") << "КОРОВ/АРЕН/*БОЧК/А*ЛОМ/ТРАВ*" << "row 2 has 4";
    QTest::newRow("long row") << "КОРОВЫ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*" << "row 1 has 6";
    // Unlike a final line end, two slashes in a row enclose an empty row. The text also has six
    // rows, but the row's length is reported first.
    QTest::newRow("empty row") << "КОРОВ//АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*" << "row 2 has 0";
    QTest::newRow("four rows") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ" << "4 rows";
    QTest::newRow("six rows") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*/*****" << "6 rows";
    // Without separators there are no rows to count, so the error gives the number of cells.
    QTest::newRow("one run too short") << "КОРОВАРЕНА*БОЧКА*ЛОМТРАВ" << "24 cells";
    QTest::newRow("empty") << "" << "0 cells";
}

void TestCommon::boardText()
{
    QFETCH(QString, text);
    QFETCH(QString, read);

    const BoardTextRead result = readBoardText(text);
    QString got;
    if (result.board) {
        got = fromCp1251(std::string(result.board->cells.begin(), result.board->cells.end()));
        // The zorvanta:: is needed: inside this class the plain name finds the test slot, which
        // hides the function. The slashes it puts between rows are removed to compare bare cells.
        QCOMPARE(zorvanta::boardText(*result.board).remove('/'), got); // and written back the same way
    } else {
        const BoardTextError& e = result.error;
        // Each kind is turned into the short form used in the table, reading just the fields that
        // belong to it. A kind not listed would leave the text empty and fail the comparison
        // below.
        switch (e.kind) {
        case BoardTextError::Kind::BadCharacter:
            got = QStringLiteral("character %1 at %2,%3")
                      .arg(QString::fromUcs4(&e.character, 1))
                      .arg(e.row)
                      .arg(e.column);
            break;
        case BoardTextError::Kind::RowLength:
            got = QStringLiteral("row %1 has %2").arg(e.row).arg(e.count);
            break;
        case BoardTextError::Kind::RowCount:
            got = QStringLiteral("%1 rows").arg(e.count);
            break;
        case BoardTextError::Kind::CellCount:
            got = QStringLiteral("%1 cells").arg(e.count);
            break;
        }
    }
    QCOMPARE(got, read);
}

// Values in half letters as the window and --think write them; a negative
// half is where truncating division would lose the sign.
void TestCommon::halvesAsLetters()
{
    // Counts of halves: 7 is 3,5 and 8 is a plain 4 with no decimals. For -1, integer division
    // gives 0, so the minus sign has to come from elsewhere.
    const struct {
        int halves;
        const char* comma;
    } cases[] = {{0, "0"}, {1, "0,5"}, {-1, "-0,5"}, {7, "3,5"}, {-7, "-3,5"}, {8, "4"}, {-20, "-10"}};
    for (const auto& c : cases) {
        QCOMPARE(halvesText(c.halves, QStringLiteral(",")), QString::fromUtf8(c.comma));
        QCOMPARE(halvesText(c.halves, QStringLiteral(".")), QString::fromUtf8(c.comma).replace(',', '.'));
    }
}

// Creates a QCoreApplication, so the tests run without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCommon)
#include "test_common.moc"
