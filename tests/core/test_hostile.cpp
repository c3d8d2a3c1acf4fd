// SPDX-License-Identifier: MIT
// test_hostile.cpp: word list files no one meant as a dictionary. The huge ones
// live in scripts/hostile-dictionaries.sh, which also measures their memory.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>
#include <variant>

#include "cp1251.h"
#include "dictionary_file.h"
#include "dictionary.h"
#include "uDerevo.h"

namespace zorvanta {
namespace {

using test::cp;

using HostileFile = test::DictionaryFile;

struct HostileCase {
    const char* name;
    std::string text;
    std::size_t lines;
    std::size_t emptyLines;
    WordList found;
    WordList notFound;
};

TEST_F(HostileFile, LoadsWhatItCanAndStoresOnlyWordsOfCapitals)
{
    std::string crlf;
    for (int i = 0; i < 100000; ++i)
        crlf += "\r\n";
    const std::string utf8 = "\xEF\xBB\xBF\xD0\x9A\xD0\x9E\xD0\xA2\n\xD0\x94\xD0\x9E\xD0\x9C\n\xD0\x94\xD0\x90\n";
    const HostileCase cases[] = {
        // The leading LF puts a CR LF pair across the first 64 KiB boundary.
        {"nothing but line ends", "\n" + crlf + std::string(50000, '\n') + std::string(30000, '\r'), 180001, 180001,
         {}, {}},
        {"a byte-order mark costs the first word", "\xEF\xBB\xBF" + cp("КОТ\r\nДОМ\r\nДА\r\n"), 3, 0,
         {cp("ДОМ"), cp("ДА")}, {cp("КОТ")}},
        {"UTF-8 text stores no word", utf8, 3, 0, {}, {cp("КОТ"), cp("ДОМ"), cp("ДА")}},
        {"one line of 1 MiB between two words", cp("КОТ\n") + std::string(1 << 20, '\xC0') + cp("\r\nДОМ"), 2, 0,
         {cp("КОТ"), cp("ДОМ")}, {std::string(MaxWordLength, '\xC0')}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WordList words;
        ASSERT_FALSE(LoadDictionary(write(c.text), words));
        EXPECT_EQ(words.size(), c.lines);
        EXPECT_EQ(static_cast<std::size_t>(std::count(words.begin(), words.end(), "")), c.emptyLines);
        Trees trees;
        BuildTrees(trees, words);
        for (const Word& w : c.found)
            EXPECT_TRUE(WordExists(trees, w, static_cast<int>(w.size())));
        for (const Word& w : c.notFound)
            EXPECT_FALSE(WordExists(trees, w, static_cast<int>(w.size())));
        FreeTrees(trees);
    }
}

// What a load gave: its error message, or none, and the lines it kept.
struct Loaded {
    std::string error;
    WordList words;
};

Loaded load(const std::string& path)
{
    Loaded out{{}, {"stale"}};
    if (const auto error = LoadDictionary(path, out.words))
        out.error = error->message;
    return out;
}

// Root reads any file, so under root the loads run in a child that has
// dropped to the user nobody, as an ordinary user would run the program.
// Returns the loads of `readable` and `unreadable`, or why they cannot run so.
std::variant<std::pair<Loaded, Loaded>, std::string> loadAsNobody(const std::string& readable,
                                                                   const std::string& unreadable)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::string("there is no user nobody to drop to");
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int fds[2];
    if (::pipe(fds) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::string("no fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(fds[0]);
        // One line per load: the error message (empty when none), then the
        // lines kept, each on a line of its own, and an empty line to end.
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0) {
            report = std::string("!cannot drop to nobody: ") + std::strerror(errno) + "\n";
        } else {
            for (const std::string& path : {readable, unreadable}) {
                const Loaded loaded = load(path);
                report += loaded.error + "\n";
                for (const Word& w : loaded.words)
                    report += w + "\n";
                report += "\n";
            }
        }
        const char* p = report.data();
        for (std::size_t left = report.size(); left > 0;) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0); // no test teardown or exit handlers in the child
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child loading as nobody ended with status " << status;
        return std::string("the child did not finish");
    }
    if (report.starts_with('!'))
        return report.substr(1, report.size() - 2);

    std::istringstream lines(report);
    std::pair<Loaded, Loaded> out;
    for (Loaded* loaded : {&out.first, &out.second}) {
        std::getline(lines, loaded->error);
        loaded->words.clear();
        for (std::string line; std::getline(lines, line) && !line.empty();)
            loaded->words.push_back(line);
    }
    return out;
}

TEST_F(HostileFile, UnreadableFileGivesTheMessage)
{
    // A readable file beside it proves that the folder itself is open to the
    // loading user, so the failure comes from the file's own permissions.
    namespace fs = std::filesystem;
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
    const std::string readable = (dir_ / "readable.txt").string();
    std::ofstream(readable, std::ios::binary) << cp("ДОМ\r\n");
    fs::permissions(readable, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                  | fs::perms::others_read);
    const std::string path = write(cp("КОТ\r\n"));
    fs::permissions(path, fs::perms::none);

    Loaded open, closed;
    if (::geteuid() != 0) {
        open = load(readable);
        closed = load(path);
    } else {
        auto loads = loadAsNobody(readable, path);
        if (auto* why = std::get_if<std::string>(&loads))
            GTEST_SKIP() << "root reads any file, and the check cannot run as nobody: " << *why;
        std::tie(open, closed) = std::get<0>(loads);
        if (!open.error.empty())
            GTEST_SKIP() << "root reads any file, and nobody cannot reach " << dir_ << ": " << open.error;
    }
    EXPECT_EQ(open.error, "");
    EXPECT_EQ(open.words, WordList{cp("ДОМ")});
    EXPECT_EQ(closed.error, "Cannot open file " + path);
    EXPECT_TRUE(closed.words.empty());
}

} // namespace
} // namespace zorvanta
