// SPDX-License-Identifier: MIT
// test_zorvanta_solve.cpp: the command-line solver run as a user runs it, on a small dictionary,
// and the window program's answers that need no window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cp1251.h"
#include "large_word_list.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command-line solver, and the window program where it is built, as child processes
// and checks exit status, standard output and standard error against expected text. The suite's
// setup makes one temporary directory with a small dictionary and a copy of the solver; tests add
// their own files there. Every test goes through the fixture's run(), which forks, redirects,
// executes, waits and hands back an Outcome. All runs capture into the same two files under that
// directory, so they must follow one another, never overlap, and an Outcome holds copies of the
// text.
struct Outcome {
    // Stays -1 when the fork or the wait fails. No child can report that value, since exits give 0
    // to 255 and signals 128 plus the signal number.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Where the program's standard output goes.
enum class Stdout { File, FullDisk, ClosedPipe };

// Variables to set for the program, or to remove (nullopt); the rest of the environment stays.
using Environment = std::map<std::string, std::optional<std::string>>;

// C linkage makes this the C library's own variable even inside the unnamed namespace; without it
// the name would be a separate one, private to this file.
extern "C" char** environ;

// Builds the child's whole environment as NAME=value strings: first the inherited entries that
// `changes` does not name, then the ones it sets. The test process's own environment is left
// untouched, so one run cannot influence the next.
std::vector<std::string> environmentWith(const Environment& changes)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Compares the whole name before the first '=', so a change to DISPLAY does not touch
        // WAYLAND_DISPLAY. An entry with no '=' counts as a name in full.
        if (!changes.count(entry.substr(0, entry.find('='))))
            out.push_back(entry);
    }
    // A name mapped to nullopt was filtered out above and is not added here, which is what removes
    // it. A name mapped to an empty string stays, as "NAME=".
    for (const auto& [name, value] : changes)
        if (value)
            out.push_back(name + '=' + *value);
    return out;
}

// Reads bytes unchanged, so CR LF and broken UTF-8 reach the comparison as written. A missing file
// gives an empty string, not an error; run() depends on that when the program's output does not go
// to a file.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ZorvantaSolve : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so all tests share these directories. "with"
    // must keep its dictionary and "without" must never get one, because the searches for a word
    // list are judged by that difference.
    static void SetUpTestSuite()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and only
        // afterwards does `pattern` hold the real directory name.
        std::string pattern = (fs::temp_directory_path() / "zorvanta-solve-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "with");
        fs::create_directory(root / "without");
        // Windows-1251 with CR LF, as the bundled dictionary is. ЙА and ЙОК can
        // never be found, since no word begins with Й.
        std::string text;
        // The longest word here has four letters. The match test counts on that: it expects the
        // solver to complain that this list has no 5-letter word.
        for (const char* w : {"АД", "АХ", "ДА", "НА", "ЙА", "КОТ", "КОД", "ОКО", "ТОК", "СОК", "БОК", "ДО", "НО",
                              "ОН", "ЙОК", "КОТЫ", "КИТ"})
            text += zorvanta::test::cp(w) + "\r\n";
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before any program reads it.
        std::ofstream(root / "with" / "dictionary.txt", std::ios::binary) << text;
        // A copy outside the build tree looks for the word list as an installed program does;
        // the build tree's own one would find the sources' list wherever it runs.
        fs::create_directory(root / "bin");
        fs::copy_file(ZORVANTA_SOLVE, root / "bin" / "zorvanta-solve");
        installedSolve = (root / "bin" / "zorvanta-solve").string();
    }

    // Also removes whatever the tests left under the directory, so they need not delete their own
    // files.
    static void TearDownTestSuite() { fs::remove_all(root); }

    // `addressSpace`, when given, limits the program's address space in bytes.
    static Outcome run(const std::vector<std::string>& args, const fs::path& cwd, const Environment& changes = {},
                       Stdout to = Stdout::File, const char* program = nullptr, rlim_t addressSpace = 0)
    {
        // The argument strings live in `all`, and argv only points into them, so `all` must not
        // grow or change once the pointers are taken. With no `program` given, the copy outside
        // the build tree is run.
        std::vector<std::string> all{program ? program : installedSolve.c_str()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        // execve finds the end of the list by this null pointer; the environment list below needs
        // one too.
        argv.push_back(nullptr);
        // The word list's usual places outside the current directory are the test's own.
        Environment withData{{"XDG_DATA_HOME", (root / "data-home").string()},
                             {"XDG_DATA_DIRS", (root / "data-dirs").string()}};
        // The caller's changes come last and so replace the two defaults. A test that sets only
        // XDG_DATA_HOME still gets the fixture's own XDG_DATA_DIRS.
        for (const auto& [name, value] : changes)
            withData[name] = value;
        // Has to outlive the execve call, as envp holds pointers into these strings.
        std::vector<std::string> environment = environmentWith(withData);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (root / "stdout").string();
        const std::string err = (root / "stderr").string();
        // With a full disk or a closed pipe nothing is written to this file, and without the
        // removal readFile would return the output of an earlier run.
        fs::remove(out);

        // The argument and environment arrays are ready before the fork, so the child has little
        // more to do than make system calls.
        const pid_t pid = fork();
        // The child never leaves this block: it either becomes the program or ends through _exit.
        // Returning would run the rest of the tests twice, and a plain exit would flush output
        // buffers inherited from the test process.
        if (pid == 0) {
            // Remains -1 if the pipe cannot be made, which the check below turns into exit 126.
            int outFd = -1;
            if (to == Stdout::File) {
                outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            } else if (to == Stdout::FullDisk) {
                // On Linux every write to this device fails with ENOSPC, so a full disk can be had
                // without filling one.
                outFd = open("/dev/full", O_WRONLY);
            } else {
                // A pipe with its read end closed makes a write raise SIGPIPE, or fail with EPIPE
                // if the signal is ignored. A program killed by the signal would show up as 128 +
                // 13 = 141, not as an ordinary exit code.
                int ends[2];
                if (pipe(ends) == 0) {
                    close(ends[0]); // nobody will ever read
                    outFd = ends[1];
                }
            }
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Any failed preparation ends with 126, and a failed execve with 127. The tests expect
            // 0, 1 or 2, so neither can pass for an answer of the program.
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(cwd.c_str()) != 0)
                _exit(126);
            // Set in the child, after the fork, so the test process keeps its own limit; it
            // survives execve and so holds for the program from its start. Soft and hard limits
            // are equal, and 0 means no limit is set at all.
            const rlimit limit{addressSpace, addressSpace};
            if (addressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
            // Returns only on failure. envp replaces the environment completely, which is why
            // environmentWith copies the inherited entries too.
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        Outcome result;
        int status = 0;
        // Waits without a time limit, so a program that hangs hangs the test. The capture files
        // are read only after this, when the child can write no more.
        if (pid > 0 && waitpid(pid, &status, 0) == pid) {
            // Keeps a crash apart from an orderly failure: exit(1) gives 1, while an abort, signal
            // 6, gives 134.
            if (WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                result.exitCode = 128 + WTERMSIG(status); // as a shell reports it
        }
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    // Absolute base of all the test's paths, set by SetUpTestSuite. It is static because the
    // suite-wide setup and run() have no test object to work on.
    static inline fs::path root;
    // Program that run() starts by default. Being a full path, it still works after the child
    // changes its directory.
    static inline std::string installedSolve;
};

// The last count in the log lines is the number of words that follow: 4 here, 9 in KoOutput.
// Several cases append their move lines to these constants, so a change here moves them too.
const std::string CornerOutput = "1й список: 10\n2й список: 2\n3й список: 60\nИтоговый список: 4\n"
                                 "АД\nАХ\nДА\nНА\n";
// Of equal length, the exchanges leave the words in neither sorted nor reverse order.
const std::string KoOutput = "1й список: 32\n2й список: 8\n3й список: 240\nИтоговый список: 9\n"
                             "БОК\nТОК\nКОД\nКОТ\nСОК\nОКО\nОН\nНО\nДО\n";

// Compares the complete standard output, so the order of words and moves is pinned as well as
// their content. Standard error must be empty even where log lines are printed, since those belong
// to standard output.
TEST_F(ZorvantaSolve, PrintsTheLogLinesAndTheResults)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // After the words, a move line holds tab-separated fields: word, row and column of the new
        // letter, the letter, and the cells in reading order. With --replies come the opponent's
        // answer and its length, or "-" and 0 when there is none. With --depth come a balance of
        // letters and the answer expected.
        std::string out;
    };
    // The depth balance can be checked by hand: КОТ brings 3 letters and КОТЫ answers with 4,
    // giving -1; КОД against АД gives 3 - 2 = 1; БОК followed by a pass gives 3. For exclusions,
    // КОТ, СОК and ТОК go from the nine words and leave 6, the repeated ТОК counting once. Latin
    // "kot" removes nothing. In the rows run together, the first 15 cells fill three rows and the
    // two slashed groups the rest.
    const Case cases[] = {
        {"corner", {"--dict", dict, "А..../...../...../...../....."}, CornerOutput},
        {"two letters", {"--dict", dict, "КО.../...../...../...../....."}, KoOutput},
        {"small letters, stars, no slashes", {"--dict=" + dict, "ко***" + std::string(20, '*')}, KoOutput},
        {"spaces and line ends", {"--dict", dict, "КО   \r\n.....\n.....\n.....\n.....\n"}, KoOutput},
        {"rows run together", {"--dict", dict, "КО............./...../....."}, KoOutput},
        {"exclusions upper-cased and trimmed",
         {"--dict", dict, "--exclude", "сок", "--exclude", "ТОК", "--exclude", " кот\t", "--exclude=ТОК",
          "КО.../...../...../...../....."},
         "1й список: 32\n2й список: 8\n3й список: 240\nИтоговый список: 6\nБОК\nОКО\nКОД\nНО\nДО\nОН\n"},
        {"Latin exclusion", {"--dict", dict, "--exclude", "kot", "КО.../...../...../...../....."}, KoOutput},
        {"moves", {"--dict", dict, "--moves", "А..../...../...../...../....."},
         CornerOutput
             + "АД\t1,2\tД\t1,1 1,2\nАД\t2,1\tД\t1,1 2,1\nАХ\t1,2\tХ\t1,1 1,2\nАХ\t2,1\tХ\t1,1 2,1\n"
               "ДА\t1,2\tД\t1,2 1,1\nДА\t2,1\tД\t2,1 1,1\nНА\t1,2\tН\t1,2 1,1\nНА\t2,1\tН\t2,1 1,1\n"},
        // АД, АХ, ДА and НА are all the opponent can answer, of two letters each.
        {"replies", {"--dict", dict, "--replies", "А..../...../...../...../....."},
         CornerOutput
             + "АД\t1,2\tД\t1,1 1,2\tАХ\t2\nАД\t2,1\tД\t1,1 2,1\tАХ\t2\n"
               "АХ\t1,2\tХ\t1,1 1,2\tАД\t2\nАХ\t2,1\tХ\t1,1 2,1\tАД\t2\n"
               "ДА\t1,2\tД\t1,2 1,1\tАД\t2\nДА\t2,1\tД\t2,1 1,1\tАД\t2\n"
               "НА\t1,2\tН\t1,2 1,1\tАД\t2\nНА\t2,1\tН\t2,1 1,1\tАД\t2\n"},
        // АД, the answer to the other three above, is played already: the
        // opponent may not answer with it, so each gets another word.
        {"replies, the answer excluded",
         {"--dict", dict, "--replies", "--exclude", "ад", "А..../...../...../...../....."},
         "1й список: 10\n2й список: 2\n3й список: 60\nИтоговый список: 3\nАХ\nДА\nНА\n"
         "АХ\t1,2\tХ\t1,1 1,2\tДА\t2\nАХ\t2,1\tХ\t1,1 2,1\tДА\t2\n"
         "ДА\t1,2\tД\t1,2 1,1\tАХ\t2\nДА\t2,1\tД\t2,1 1,1\tАХ\t2\n"
         "НА\t1,2\tН\t1,2 1,1\tАХ\t2\nНА\t2,1\tН\t2,1 1,1\tАХ\t2\n"},
        // Ф is in no word of the list.
        {"nothing answers", {"--dict", dict, "--moves", "--replies", "КИ.ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ"},
         "1й список: 42978\n2й список: 394\n3й список: 12400\nИтоговый список: 1\nКИТ\n"
         "КИТ\t1,3\tТ\t1,1 1,2 1,3\t-\t0\n"},
        // Depth 2 weighs each move against the --replies answer, and the line shows it.
        {"depth 2", {"--dict", dict, "--depth", "2", "А..../...../...../...../....."},
         CornerOutput
             + "АД\t1,2\tД\t1,1 1,2\t0\t2,1 Х АХ\nАД\t2,1\tД\t1,1 2,1\t0\t1,2 Х АХ\n"
               "АХ\t1,2\tХ\t1,1 1,2\t0\t2,1 Д АД\nАХ\t2,1\tХ\t1,1 2,1\t0\t1,2 Д АД\n"
               "ДА\t1,2\tД\t1,2 1,1\t0\t1,3 А АД\nДА\t2,1\tД\t2,1 1,1\t0\t1,2 Д АД\n"
               "НА\t1,2\tН\t1,2 1,1\t0\t2,1 Д АД\nНА\t2,1\tН\t2,1 1,1\t0\t1,2 Д АД\n"},
        // Two empty cells, so depth 3 sees every line to its end: КОТ and ТОК
        // leave КОТЫ, which fills the board; after БОК and СОК nothing reads
        // through the cell below, and the opponent passes.
        {"depth 3 to the end", {"--dict", dict, "--depth", "3", "КО.ФФ/ФФ.ФФ/ФФФФФ/ФФФФФ/ФФФФФ"},
         "1й список: 51803\n2й список: 462\n3й список: 14528\nИтоговый список: 8\n"
         "БОК\nТОК\nКОД\nКОТ\nСОК\nОН\nНО\nДО\n"
         "БОК\t1,3\tБ\t1,3 1,2 1,1\t3\tпас\nТОК\t1,3\tТ\t1,3 1,2 1,1\t-1\t2,3 Ы КОТЫ\n"
         "КОД\t1,3\tД\t1,1 1,2 1,3\t1\t2,3 А АД\nКОТ\t1,3\tТ\t1,1 1,2 1,3\t-1\t2,3 Ы КОТЫ\n"
         "СОК\t1,3\tС\t1,3 1,2 1,1\t3\tпас\nОН\t1,3\tН\t1,2 1,3\t0\t2,3 А НА\n"
         "НО\t1,3\tН\t1,3 1,2\t0\t2,3 А НА\nДО\t1,3\tД\t1,3 1,2\t0\t2,3 А АД\n"},
        {"depth 1 on the last cell", {"--dict", dict, "--depth", "1", "КИ.ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФФ"},
         "1й список: 42978\n2й список: 394\n3й список: 12400\nИтоговый список: 1\nКИТ\n"
         "КИТ\t1,3\tТ\t1,1 1,2 1,3\t3\t-\n"},
        {"empty board", {"--dict", dict, "...../...../...../...../....."}, ""},
        {"full board", {"--dict", dict, "КОРОВ/АРЕНА/СБОЧК/АПЛОМ/ТРАВА"},
         "Поле заполнено. Искать решение бессмысленно :)\n"},
    };
    // EXPECT, unlike ASSERT, lets the remaining cases run after a failure, and the trace names the
    // case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.args, root);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// A match's table, a game a line, then the score; on the bundled word list,
// which has the 5-letter start words the small one lacks.
TEST_F(ZorvantaSolve, MatchPlaysTheSameGamesForTheSameSeed)
{
    // ZORVANTA_DATA_DIR is a string literal supplied by the build, so this test reads the real
    // word list and not the fixture's.
    const std::string bundled = std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt";
    const std::vector<std::string> args{"--dict", bundled, "--games", "4", "--seed", "5", "match", "depth:2", "depth:1"};
    const Outcome first = run(args, root);
    const Outcome again = run(args, root);
    for (const Outcome& r : {first, again}) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
    }
    // All but the times, which the last line alone holds.
    const auto table = [](const std::string& out) { return out.substr(0, out.rfind("time per move: A ")); };
    // Cutting at the last "time per move" heading removes the part that differs between runs. If
    // the heading were absent, rfind would give npos and the whole outputs would be compared.
    EXPECT_EQ(table(first.out), table(again.out));
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". The same idiom is used in the tests below.
    EXPECT_EQ(first.out.rfind("A: depth 2; B: depth 1; seed 5\ngame 1: ", 0), 0u) << first.out;
    EXPECT_NE(first.out.find("\ngame 4: "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\ngames 4, A won-drew-lost "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\nElo difference "), std::string::npos) << first.out;

    const std::string small = (root / "with" / "dictionary.txt").string();
    const Outcome none = run({"--dict", small, "match", "depth:1", "depth:1"}, root);
    // The command line is correct and the word list is what fails, hence 1 and not the 2 of a bad
    // argument.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no 5-letter word"), std::string::npos) << none.err;
}

// Checks the order of search when no --dict is given: the current directory, then the user's data
// directory, then the system ones. The two lists give different output, so the text printed tells
// which file was read.
TEST_F(ZorvantaSolve, FindsTheDictionaryInTheUsualPlaces)
{
    // Another list in the current directory, to tell which one was read.
    fs::create_directories(root / "own");
    std::ofstream(root / "own" / "dictionary.txt", std::ios::binary) << zorvanta::test::cp("АД") + "\r\n";
    // The first three counts are the same as in CornerOutput although the list is different; only
    // the final count and the words show which list was used.
    const std::string ownOutput = "1й список: 10\n2й список: 2\n3й список: 60\nИтоговый список: 1\nАД\n";
    // Puts the list in a "zorvanta" subdirectory but returns its parent, since that is what the
    // XDG variables name. Overwriting keeps a second call for the same directory from throwing.
    const auto placeIn = [](const fs::path& dataDir) {
        fs::create_directories(dataDir / "zorvanta");
        fs::copy_file(root / "with" / "dictionary.txt", dataDir / "zorvanta" / "dictionary.txt",
                      fs::copy_options::overwrite_existing);
        return dataDir.string();
    };
    const std::string user = placeIn(root / "user");
    const std::string system = placeIn(root / "system");
    // Never created. Placed first in XDG_DATA_DIRS, it shows that the search passes over a
    // directory that does not exist and goes on to the next one after the colon.
    const std::string nowhere = (root / "nowhere").string();
    const std::string ownData = (root / "own-data").string();
    // Holds the one-word list, so a case with both variables set can tell the user's directory
    // from the system's.
    fs::create_directories(root / "own-data" / "zorvanta");
    fs::copy_file(root / "own" / "dictionary.txt", root / "own-data" / "zorvanta" / "dictionary.txt",
                  fs::copy_options::overwrite_existing);

    struct Case {
        const char* name;
        // Name of a directory under root. "without" has no dictionary, which forces the search on
        // to the data directories.
        const char* cwd;
        Environment environment;
        std::string out;
    };
    const Case cases[] = {
        {"current directory", "with", {}, CornerOutput},
        {"the user's data directory", "without", {{"XDG_DATA_HOME", user}}, CornerOutput},
        {"a system data directory", "without", {{"XDG_DATA_DIRS", nowhere + ":" + system}}, CornerOutput},
        {"the current directory first", "own", {{"XDG_DATA_HOME", user}, {"XDG_DATA_DIRS", system}}, ownOutput},
        {"the user's before the system's", "without", {{"XDG_DATA_HOME", ownData}, {"XDG_DATA_DIRS", system}},
         ownOutput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No --dict here, and the default program is the copy in "bin"; the build tree's own would
        // find the sources' list even where the search should fail.
        const Outcome r = run({"А..../...../...../...../....."}, root / c.cwd, c.environment);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// Run from the build tree, from anywhere, both programs reach the list bundled with the sources.
TEST_F(ZorvantaSolve, TheBuildTreeProgramFindsTheBundledList)
{
    // Neither the current directory nor the XDG directories set by run() hold a list, so a
    // successful answer has to come from the bundled one.
    const Outcome solved = run({"...../..О../КОТ../...../....."}, root / "without", {}, Stdout::File, ZORVANTA_SOLVE);
    EXPECT_EQ(solved.exitCode, 0) << solved.err;
    EXPECT_EQ(solved.err, "");
    EXPECT_NE(solved.out.find("Итоговый список: "), std::string::npos) << solved.out;
    // The digit must follow the space directly and end the line, so a count such as 10 is not
    // mistaken for 0. The exact count is left open, as it depends on the bundled list.
    EXPECT_EQ(solved.out.find("Итоговый список: 0\n"), std::string::npos) << solved.out;
#ifdef ZORVANTA_WINDOW
    const Outcome help = run({"--help"}, root / "without", {}, Stdout::File, ZORVANTA_WINDOW);
    EXPECT_NE(help.out.find("  " ZORVANTA_DATA_DIR "/dictionary.txt\n"), std::string::npos) << help.out;
#endif
}

TEST_F(ZorvantaSolve, SaysWhereItLookedForTheDictionary)
{
    // The data directories that run() sets by default are never created, so the search fails in
    // every place the test controls.
    const Outcome missing = run({"А..../...../...../...../....."}, root / "without");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    // The first line as it always was; then the places, the current directory's first.
    const std::string places = "zorvanta-solve: Cannot open file dictionary.txt\n"
                               "zorvanta-solve: looked for it in\n  "
                               + (root / "without" / "dictionary.txt").string() + "\n  "
                               + (root / "data-home" / "zorvanta" / "dictionary.txt").string() + "\n  "
                               + (root / "data-dirs" / "zorvanta" / "dictionary.txt").string() + "\n  ";
    // The expected text ends with a line break and two spaces, so at least one more place must
    // follow. Which one is not checked; only the beginning and the end of the message are fixed.
    EXPECT_EQ(missing.err.substr(0, places.size()), places);
    const std::string hint = "\nzorvanta-solve: --dict FILE names another word list\n";
    // Must stop the test if it fails: the subtraction below is unsigned and would wrap, and substr
    // would then throw.
    ASSERT_GE(missing.err.size(), hint.size());
    EXPECT_EQ(missing.err.substr(missing.err.size() - hint.size()), hint);

    // A file the user named is the only place.
    const Outcome named = run({"--dict", "no/such.txt", "...../...../...../...../....."}, root);
    EXPECT_EQ(named.exitCode, 1);
    // The whole message is compared, so neither the list of places nor the --dict hint may appear
    // when the user chose the file.
    EXPECT_EQ(named.err, "zorvanta-solve: Cannot open file no/such.txt\n");
}

TEST_F(ZorvantaSolve, OutOfMemoryIsAnErrorNotAnAbort)
{
    // Skipping returns from the test at once, before the large file is written.
    if (zorvanta::test::addressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so no limit on it can be set";
    // Room for the program and a small dictionary, as the first run shows;
    // three million words need far more, however they are stored.
    constexpr rlim_t limit = rlim_t{128} << 20;
    fs::create_directory(root / "large");
    const std::string large = (root / "large" / "dictionary.txt").string();
    zorvanta::test::writeLargeWordList(large, 3'000'000);
    const std::string board = "КО.../...../...../...../.....";

    // The control run: it shows that the limit leaves enough room to load the program and solve.
    // Without it, a failure of the second run could just as well come from starting up.
    const Outcome small = run({"--dict", (root / "with" / "dictionary.txt").string(), board}, root, {}, Stdout::File, ZORVANTA_SOLVE, limit);
    EXPECT_EQ(small.exitCode, 0);
    EXPECT_EQ(small.out, KoOutput);

    const Outcome r = run({"--dict", large, board}, root, {}, Stdout::File, ZORVANTA_SOLVE, limit);
    // Removed before the checks, so the file does not stay on disk for the rest of the suite.
    fs::remove(large);
    // An exception nobody caught would end in an abort and be reported as 134; 1 shows that the
    // program handled the lack of memory itself.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zorvanta-solve: out of memory\n");
}

// Covers the command line: boards, options and their values, and options that do not go together.
// Exit code 2 sets these apart from the 1 used for files and word lists that fail.
TEST_F(ZorvantaSolve, RefusesBadInputWithExitCodeTwo)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string message; // part of what stderr says
    };
    // Two boards hold 25 cells in all and are still refused: 5+4+0+5+5+6 and 2+5+5+5+5+3. The
    // right total is not enough when slashes put the rows out of step. A trailing slash counts as
    // the start of a sixth row.
    const Case cases[] = {
        {{"...../...../...../...../...."}, "row 5 has 4 cells"},
        {{"...../...../...../...../......"}, "row 5 has 6 cells"},
        {{"........................"}, "24 cells"},
        {{".........................."}, "26 cells"},
        {{"...../...../..A../...../....."}, "Latin letter \"A\" in row 3, column 3"},
        {{"...../...../..7../...../....."}, "digit \"7\""},
        {{"...../....//...../...../......"}, "row 2 has 4 cells"},
        {{"../...../...../...../...../..."}, "row 1 has 2 cells"},
        {{"...../...../...../...../...../"}, "the board has 6 rows"},
        {{"...../...../...../....."}, "the board has 4 rows"},
        {{"...../...../...?./...../....."}, "\"?\" in row 3, column 4"},
        {{"--fast", "...../...../...../...../....."}, "unknown option \"--fast\""},
        {{"--dict"}, "--dict needs a file name"},
        {{"--dict="}, "--dict needs a file name"},
        {{"-x", "...../...../...../...../....."}, "unknown option \"-x\""},
        // A value that is an option is refused, not taken as the word or the file.
        {{"--exclude", "--dict", "...../...../...../...../....."},
         "--exclude needs a word, not the option \"--dict\""},
        {{"--dict", "--exclude", "КОТ", "...../...../...../...../....."},
         "--dict needs a file name, not the option \"--exclude\""},
        {{"\xD0\x9A\xFF.../...../...../...../....."}, "the board is not valid UTF-8"},
        {{"--exclude", "\xFF", "...../...../...../...../....."}, "the word to exclude is not valid UTF-8"},
        {{"--exclude", "猫", "...../...../...../...../....."}, "neither Russian nor Latin"},
        {{"...../...../...../...../.....", "....."}, "one board only"},
        {{}, "no board"},
        {{"bench", "0"}, "number of runs"},
        {{"bench", "many"}, "number of runs"},
        {{"--exclude", "кот", "bench"}, "the bench takes no --exclude"},
        {{"--moves", "bench"}, "no --moves"},
        {{"--replies", "bench"}, "no --replies"},
        {{"--depth", "2", "bench"}, "no --depth"},
        {{"--depth", "0", "...../...../...../...../....."}, "--depth needs a whole number of at least 1, not \"0\""},
        {{"--depth", "2x", "...../...../...../...../....."}, "not \"2x\""},
        {{"--think", "0", "...../...../...../...../....."}, "--think needs a whole number of at least 1, not \"0\""},
        {{"--think", "100", "bench"}, "no --think"},
        {{"match", "depth:2"}, "match takes two settings"},
        {{"match", "depth:2", "depth:x"}, "a setting is depth:N, half:N, mean:N, think:MS, thinkexact:MS, thinkwhole:MS, thinkdrop:MS or thinkmean:MS, not \"depth:x\""},
        {{"match", "width:2", "depth:1"}, "not \"width:2\""},
        {{"--games", "4", "...../...../...../...../....."}, "belong to match"},
        {{"--games", "0", "match", "depth:1", "depth:1"}, "--games needs a whole number of at least 1"},
        {{"--sprt", "5,1", "match", "depth:1", "depth:1"}, "the first below the second"},
        {{"--sprt", "0,5", "--alpha", "0.7", "match", "depth:1", "depth:1"}, "--alpha needs a probability"},
        {{"--beta", "0.1", "match", "depth:1", "depth:1"}, "--alpha and --beta belong to --sprt"},
        {{"--exclude", "кот", "match", "depth:1", "depth:1"}, "a match takes no --exclude"},
        {{"--game", "saved.game", "КО.../...../...../...../....."}, "--game takes the place of BOARD"},
        {{"--game", "saved.game", "bench"}, "the bench takes no --game"},
        {{"--game="}, "--game needs a file name"},
        // Bad input is reported before the dictionary is read.
        {{"--dict", "no/such.txt", "КОТ"}, "3 cells"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + ' ';
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        // A valid dictionary is put in front so that the refusal comes from the case itself,
        // unless the case begins with its own --dict. The test for empty must come first, since
        // front() on an empty vector is undefined.
        if (args.empty() || args.front() != "--dict")
            args.insert(args.begin(), {"--dict", dict});
        const Outcome r = run(args, root);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("zorvanta-solve: ", 0), 0u) << r.err;
        // The position is used again below, so the usage has to come after the message. If the
        // message is missing, the search from npos fails too and both checks report it.
        const std::size_t message = r.err.find(c.message);
        EXPECT_NE(message, std::string::npos) << r.err;
        // The usage follows, so the user sees at once what was expected.
        EXPECT_NE(r.err.find("\nusage: zorvanta-solve ", message), std::string::npos) << r.err;
    }
}

// A saved game's position and exclusions give what the same board and
// --exclude give: its played words, its start word and its hand exclusions
// are left out, an undone move is not on the board, and --exclude adds to them.
TEST_F(ZorvantaSolve, SolvesASavedGame)
{
    using zorvanta::test::cp;
    const std::string dict = (root / "with" / "dictionary.txt").string();
    const std::string game = (root / "saved.game").string();
    // КО is played on a board that starts with К, which leaves КО in the first row. The move after
    // "redo" is one that was taken back, so its Т must not be on the board, nor КОТ among the
    // excluded words.
    std::ofstream(game, std::ios::binary) << "zorvanta-game 1\n"
                                             "first opponent\n"
                                             "start К****/*****/*****/*****/*****\n"
                                             "startword ДО\n"
                                             "move opponent 1,2 О КО 1,1 1,2 new\n"
                                             "exclude СОК\n"
                                             "redo\n"
                                             "move you 1,3 Т КОТ 1,1 1,2 1,3\n";
    // The position that the saved game should come to, written as a plain board: the start letter
    // and the opponent's О, without the undone Т.
    const std::string board = "КО.../...../...../...../.....";
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"alone", {}},
        {"with --exclude", {"--exclude", "ток"}},
        {"with --moves", {"--moves"}},
        {"with --replies", {"--replies", "--exclude", "БОК"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> withGame{"--dict", dict, "--game", game};
        withGame.insert(withGame.end(), c.options.begin(), c.options.end());
        // Spells out what the game file implies: ДО is the start word, КО was played, and СОК was
        // excluded by hand.
        std::vector<std::string> withBoard{"--dict", dict, "--exclude", "ДО", "--exclude", "КО", "--exclude", "СОК"};
        withBoard.insert(withBoard.end(), c.options.begin(), c.options.end());
        // The board goes last, after the case's options, so both command lines differ only in how
        // the position and the exclusions are given.
        withBoard.push_back(board);
        const Outcome fromGame = run(withGame, root);
        const Outcome fromBoard = run(withBoard, root);
        EXPECT_EQ(fromGame.exitCode, 0);
        EXPECT_EQ(fromGame.err, "");
        // The two runs are compared with each other, not with a fixed text. The two checks that
        // follow catch a mistake both might share.
        EXPECT_EQ(fromGame.out, fromBoard.out);
        EXPECT_NE(fromGame.out.find("КОТ\n"), std::string::npos) << "the undone move's word is still to be found";
        EXPECT_EQ(fromGame.out.find("\nДО\n"), std::string::npos) << "the start word is left out";
    }
}

TEST_F(ZorvantaSolve, ADamagedOrUnreadableGameEndsWithExitOne)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    // Writes a file under root and returns its path. The stream is closed within its statement, so
    // the file is complete when the path is handed back.
    const auto saved = [](const char* name, const std::string& text) {
        const std::string path = (root / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    // The start position has three rows where five are needed, and it stands on the third line,
    // which is the number the message must give.
    const std::string damaged = saved("damaged.game", "zorvanta-game 1\nfirst you\nstart *****/*****/*****\n");
    const std::string empty = saved("empty.game", "");
    const std::string illegal =
        saved("illegal.game", "zorvanta-game 1\r\nfirst you\r\nstart КО***/*****/*****/*****/*****\r\n"
                              "pass opponent\r\n");
    const std::string missing = (root / "no" / "such.game").string();
    struct Case {
        std::string file;
        // For the missing file and the directory only the path and colon are fixed, leaving the
        // reason after them open. Messages that end in a line break are checked in full.
        std::string message; // the beginning of stderr, after the program's name
    };
    const Case cases[] = {
        {damaged, damaged + ":3: the start position is five rows"},
        {illegal, illegal + ":4: it is your turn, not the opponent's\n"},
        {empty, empty + ": the file is empty\n"},
        {missing, missing + ": "},
        {root.string(), root.string() + ": "},
    };
    // Both options read a game file, and the same faults must give the same messages through
    // either.
    for (const char* option : {"--game", "--review"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(option) + ' ' + c.file);
            // Not even a missing dictionary comes before the game's own fault.
            const Outcome r = run({"--dict", "no/such.txt", option, c.file}, root);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind("zorvanta-solve: " + c.message, 0), 0u) << r.err;
            // A single line break means a one-line message, without the usage text that follows a
            // bad command line.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// His ДО where КОТЫ was there: the line of the move says so, and the sums.
TEST_F(ZorvantaSolve, ReviewPrintsALinePerMoveAndASumPerSide)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    const std::string game = (root / "review.game").string();
    // After КОТ the opponent puts Д at 2,2 and reads ДО upward through the О at 1,2, although Ы at
    // 1,4 would have made КОТЫ.
    std::ofstream(game, std::ios::binary) << "zorvanta-game 1\n"
                                             "first you\n"
                                             "start КО***/*****/*****/*****/*****\n"
                                             "move you 1,3 Т КОТ 1,1 1,2 1,3\n"
                                             "exclude СОК\n"
                                             "move opponent 2,2 Д ДО 2,2 1,2\n";
    const Outcome r = run({"--dict", dict, "--review", game, "--depth", "1"}, root);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // ДО brings 2 letters where КОТЫ would have brought 4, so the line shows 4 - 2 = 2 letters
    // lost, and the opponent's sum repeats the 2. The move is numbered 3 though it is only the
    // second one played; the exclusion stands between them.
    const std::string lines[] = {"\n3\topponent\tДО\t2,2\tД\t2\tКОТЫ\t1,4\tЫ\t4\t2\t?!\t1\n",
                                 "\nyou: moves 1, letters lost 0, ?! 0, ? 0, ?? 0, accuracy 100%\n",
                                 "\nopponent: moves 1, letters lost 2, ?! 1, ? 0, ?? 0, accuracy 0%\n"};
    for (const std::string& line : lines)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    EXPECT_EQ(r.out.rfind("1\tyou\tКОТ\t1,3\tТ\t3\t", 0), 0u) << r.out;
    // Two move lines and two sums; the "exclude" entry gets no line of its own.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4);
    // The same game, the same depth: the same review.
    EXPECT_EQ(run({"--dict", dict, "--review", game, "--depth", "1", "--threads", "1"}, root).out, r.out);
}

TEST_F(ZorvantaSolve, BenchPrintsTimesSizesAndTheSignature)
{
    struct Case {
        const char* name;
        std::string dictionary;
        // Fragments that must occur somewhere in the output. The measured times change from run to
        // run, so the whole text cannot be compared.
        std::vector<std::string> parts;
    };
    // The signature is the total of words found over the bench's boards: a
    // change in what any of them finds moves it.
    const Case cases[] = {
        {"small dictionary",
         (root / "with" / "dictionary.txt").string(),
         {"dense late game  КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*", "stage 1 62529, stage 2 19997, stage 3 629964",
          "median  stage 1 ", "  search  median ", "\nTotal words found: 20\n"}},
        {"bundled dictionary",
         ZORVANTA_DATA_DIR "/dictionary.txt",
         {"  replies 208 moves, median ", "  depth 3 median ", "\nTotal words found: 327\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 2 is the number of runs to time.
        const Outcome r = run({"--dict", c.dictionary, "bench", "2"}, root);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& part : c.parts)
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
}

// A full disk or a reader gone away is a failure the caller must hear of.
TEST_F(ZorvantaSolve, FailedWritesEndWithExitOne)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    struct Command {
        const char* program;
        const char* name; // what its messages begin with
        std::vector<std::string> args;
    };
    // Takes in the different kinds of output: results, the full-board note, the bench, the version
    // and the help. Each of them has to notice that its text was not written.
    std::vector<Command> commands = {
        {ZORVANTA_SOLVE, "zorvanta-solve", {"--dict", dict, "КО.../...../...../...../....."}},
        {ZORVANTA_SOLVE, "zorvanta-solve", {"--dict", dict, "КОРОВ/АРЕНА/СБОЧК/АПЛОМ/ТРАВА"}}, // the full-board note
        {ZORVANTA_SOLVE, "zorvanta-solve", {"--dict", dict, "bench", "1"}},
        {ZORVANTA_SOLVE, "zorvanta-solve", {"--version"}},
        {ZORVANTA_SOLVE, "zorvanta-solve", {"--help"}},
    };
#ifdef ZORVANTA_WINDOW
    commands.push_back({ZORVANTA_WINDOW, "zorvanta", {"--version"}});
    commands.push_back({ZORVANTA_WINDOW, "zorvanta", {"--help"}});
#endif
    // The system's own texts for ENOSPC and EPIPE, which the program is expected to pass on in its
    // message.
    const std::pair<Stdout, const char*> targets[] = {{Stdout::FullDisk, "No space left on device"},
                                                      {Stdout::ClosedPipe, "Broken pipe"}};
    for (const Command& c : commands) {
        for (const auto& [target, reason] : targets) {
            SCOPED_TRACE(std::string(c.name) + " " + c.args.back() + " to " + reason);
            // Only standard output is broken; standard error still goes to a file, so the
            // complaint can be read. Exit 1 for the closed pipe also shows that SIGPIPE did not
            // kill the program.
            const Outcome r = run(c.args, root, {}, target, c.program);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, std::string(c.name) + ": cannot write to standard output: " + reason + "\n");
        }
    }
}

// Both programs answer --help and --version with no display at all, and
// refuse a wrong command line before they would need one.
TEST_F(ZorvantaSolve, CommandLinesNeedNoDisplay)
{
    // nullopt removes the variables altogether. QT_QPA_PLATFORM goes too, since a value such as
    // "offscreen" inherited from the test's surroundings would let Qt start without a display and
    // hide a failure.
    const Environment noDisplay{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", std::nullopt}};
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
        std::string out; // the start of standard output
        std::string err; // the start of standard error
    };
    std::vector<Case> cases = {
        {ZORVANTA_SOLVE, {"--version"}, 0, "zorvanta-solve " ZORVANTA_VERSION "\n", ""},
        {ZORVANTA_SOLVE, {"--help"}, 0, "Usage: " ZORVANTA_SOLVE " [options] BOARD | bench [N] | match A B\n", ""},
        {ZORVANTA_SOLVE, {"-h"}, 0, "Usage: ", ""},
    };
#ifdef ZORVANTA_WINDOW
    const std::vector<Case> window = {
        {ZORVANTA_WINDOW, {"--version"}, 0, "zorvanta " ZORVANTA_VERSION "\n", ""},
        {ZORVANTA_WINDOW, {"-v"}, 0, "zorvanta " ZORVANTA_VERSION "\n", ""},
        {ZORVANTA_WINDOW, {"--help"}, 0, "Usage: " ZORVANTA_WINDOW " [options]\n", ""},
        // Qt's own options do not hide the question.
        {ZORVANTA_WINDOW, {"-platform", "xcb", "--help"}, 0, "Usage: ", ""},
        {ZORVANTA_WINDOW, {"--fast"}, 2, "", "zorvanta: unknown option \"--fast\"\n"},
        {ZORVANTA_WINDOW, {"--dict"}, 2, "", "zorvanta: --dict needs a file name\n"},
        {ZORVANTA_WINDOW, {"--dict", "--version"}, 2, "", "zorvanta: --dict needs a file name, not the option"},
    };
    cases.insert(cases.end(), window.begin(), window.end());
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.front());
        const Outcome r = run(c.args, root, noDisplay, Stdout::File, c.program);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Only the beginning is compared, so an empty expected text matches anything: for the
        // refused command lines standard output is not checked here.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        // An empty expected error has to mean silence, which the prefix comparison above cannot
        // show.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
}

#ifdef ZORVANTA_WINDOW
// What Qt takes out of the command line is Qt's; anything else left over is refused.
TEST_F(ZorvantaSolve, WindowLeavesQtItsOptions)
{
    // Qt takes "-platform offscreen" and "-reverse" for itself, and the offscreen platform needs
    // no display. Only "stray" is left for the program to refuse.
    const Outcome r = run({"-platform", "offscreen", "-reverse", "stray"}, root, {}, Stdout::File, ZORVANTA_WINDOW);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("zorvanta: unexpected argument \"stray\""), std::string::npos) << r.err;
}
#endif

} // namespace
