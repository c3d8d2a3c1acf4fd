// SPDX-License-Identifier: MIT
// test_zorvanta_solve.cpp: the command-line solver run as a user runs it, on a small dictionary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1251.h"
#include "large_word_list.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ZorvantaSolve : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "zorvanta-solve-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "with");
        fs::create_directory(root / "without");
        // Windows-1251 with CR LF, as the bundled dictionary is. ЙА and ЙОК can
        // never be found, since no word begins with Й.
        std::string text;
        for (const char* w : {"АД", "АХ", "ДА", "НА", "ЙА", "КОТ", "КОД", "ОКО", "ТОК", "СОК", "БОК", "ДО", "НО",
                              "ОН", "ЙОК", "КОТЫ", "КИТ"})
            text += zorvanta::test::cp(w) + "\r\n";
        std::ofstream(root / "with" / "dictionary.txt", std::ios::binary) << text;
    }

    static void TearDownTestSuite() { fs::remove_all(root); }

    // `addressSpace`, when given, limits the program's address space in bytes.
    static Outcome run(const std::vector<std::string>& args, const fs::path& cwd, rlim_t addressSpace = 0)
    {
        std::vector<std::string> all{ZORVANTA_SOLVE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = (root / "stdout").string();
        const std::string err = (root / "stderr").string();

        const pid_t pid = fork();
        if (pid == 0) {
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(cwd.c_str()) != 0)
                _exit(126);
            const rlimit limit{addressSpace, addressSpace};
            if (addressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        Outcome result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    static inline fs::path root;
};

const std::string CornerOutput = "1й список: 10\n2й список: 2\n3й список: 60\nИтоговый список: 4\n"
                                 "АД\nАХ\nДА\nНА\n";
// Of equal length, the exchanges leave the words in neither sorted nor reverse order.
const std::string KoOutput = "1й список: 32\n2й список: 8\n3й список: 240\nИтоговый список: 9\n"
                             "БОК\nТОК\nКОД\nКОТ\nСОК\nОКО\nОН\nНО\nДО\n";

TEST_F(ZorvantaSolve, PrintsTheLogLinesAndTheResults)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"corner", {"--dict", dict, "А..../...../...../...../....."}, CornerOutput},
        {"two letters", {"--dict", dict, "КО.../...../...../...../....."}, KoOutput},
        {"small letters, stars, no slashes", {"--dict=" + dict, "ко***" + std::string(20, '*')}, KoOutput},
        {"exclusions upper-cased and trimmed",
         {"--dict", dict, "--exclude", "сок", "--exclude", "ТОК", "--exclude", " кот\t", "--exclude=ТОК",
          "КО.../...../...../...../....."},
         "1й список: 32\n2й список: 8\n3й список: 240\nИтоговый список: 6\nБОК\nОКО\nКОД\nНО\nДО\nОН\n"},
        {"Latin exclusion", {"--dict", dict, "--exclude", "kot", "КО.../...../...../...../....."}, KoOutput},
        {"empty board", {"--dict", dict, "...../...../...../...../....."}, ""},
        {"full board", {"--dict", dict, "КОРОВ/АРЕНА/СБОЧК/АПЛОМ/ТРАВА"},
         "Поле заполнено. Искать решение бессмысленно :)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.args, root);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ZorvantaSolve, ReadsDictionaryTxtInTheCurrentDirectory)
{
    const Outcome found = run({"А..../...../...../...../....."}, root / "with");
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, CornerOutput);

    const Outcome missing = run({"А..../...../...../...../....."}, root / "without");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Cannot open file dictionary.txt\n");

    const Outcome named = run({"--dict", "no/such.txt", "...../...../...../...../....."}, root);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "Cannot open file no/such.txt\n");
}

TEST_F(ZorvantaSolve, OutOfMemoryIsAnErrorNotAnAbort)
{
    if (zorvanta::test::addressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so no limit on it can be set";
    // Room for the program and a small dictionary, as the first run shows;
    // three million words need far more, however they are stored.
    constexpr rlim_t limit = rlim_t{128} << 20;
    fs::create_directory(root / "large");
    const std::string large = (root / "large" / "dictionary.txt").string();
    zorvanta::test::writeLargeWordList(large, 3'000'000);
    const std::string board = "КО.../...../...../...../.....";

    const Outcome small = run({"--dict", (root / "with" / "dictionary.txt").string(), board}, root, limit);
    EXPECT_EQ(small.exitCode, 0);
    EXPECT_EQ(small.out, KoOutput);

    const Outcome r = run({"--dict", large, board}, root, limit);
    fs::remove(large);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zorvanta-solve: out of memory\n");
}

TEST_F(ZorvantaSolve, RefusesBadInputWithExitCodeTwo)
{
    const std::string dict = (root / "with" / "dictionary.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string message; // part of what stderr says
    };
    const Case cases[] = {
        {{"...../...../...../...../...."}, "24 cells"},
        {{"...../...../...../...../......"}, "26 cells"},
        {{"Ё..../...../...../...../....."}, "Ё"},
        {{"...../...../..A../...../....."}, "Latin letter \"A\" in cell 13"},
        {{"...../...../..7../...../....."}, "digit \"7\""},
        {{"...../....//...../...../......"}, "\"/\""},
        {{"--fast", "...../...../...../...../....."}, "unknown option \"--fast\""},
        {{"--dict"}, "--dict needs a file name"},
        {{"--exclude", "猫", "...../...../...../...../....."}, "neither Russian nor Latin"},
        {{"...../...../...../...../.....", "....."}, "one board only"},
        {{}, "no board"},
        {{"bench", "0"}, "number of runs"},
        {{"bench", "many"}, "number of runs"},
        // Bad input is reported before the dictionary is read.
        {{"--dict", "no/such.txt", "КОТ"}, "3 cells"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + ' ';
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        if (args.empty() || args.front() != "--dict")
            args.insert(args.begin(), {"--dict", dict});
        const Outcome r = run(args, root);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ZorvantaSolve, BenchPrintsTimesSizesAndTheSignature)
{
    const Outcome r = run({"--dict", (root / "with" / "dictionary.txt").string(), "bench", "2"}, root);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part : {"dense late game  КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*",
                             "stage 1 62529, stage 2 19997, stage 3 629964", "median  stage 1 ",
                             "Total words found: "})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

} // namespace
