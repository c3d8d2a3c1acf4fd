// SPDX-License-Identifier: MIT
// test_hostile.cpp: word list files no one meant as a dictionary. The huge ones
// live in scripts/hostile-dictionaries.sh, which also measures their memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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

TEST_F(HostileFile, UnreadableFileGivesTheMessage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may read any file; scripts/hostile-dictionaries.sh runs this case as nobody";
    const std::string path = write(cp("КОТ\r\n"));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    WordList words{"stale"};
    const auto error = LoadDictionary(path, words);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot open file " + path);
    EXPECT_TRUE(words.empty());
}

} // namespace
} // namespace zorvanta
