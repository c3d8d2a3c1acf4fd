// SPDX-License-Identifier: MIT
// test_wordlist_quality.cpp: how many everyday nouns the bundled word list holds, how many words it should not, and each class of words its recipe has to get right.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "dictionary.h"
#include "uDerevo.h"
#include "wordtext.h"

namespace zorvanta {
namespace {

// A hand list in UTF-8, '#' starting a comment line, read as a player's list is.
WordList handList(const std::string& name)
{
    WordList words;
    WordListReport report;
    const auto error = ReadWordList(ZORVANTA_TEST_DATA_DIR "/" + name, words, report);
    EXPECT_FALSE(error) << error->message;
    EXPECT_TRUE(report.utf8);
    std::erase_if(words, [](const Word& w) { return w.empty() || w.front() == '#'; });
    return words;
}

// Capitals of Windows-1251 back to UTF-8, for the report.
std::string utf8(const Word& word)
{
    std::string out;
    for (const char c : word) {
        const unsigned code = 0x410 + (static_cast<unsigned char>(c) - 0xC0);
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

struct Share {
    std::size_t found = 0;
    std::string missed; // or the words found, for the list that should find none
};

Share look(const Trees& trees, const WordList& words, bool listFound)
{
    Share share;
    for (const Word& w : words) {
        const bool found = WordExists(trees, w, static_cast<int>(w.size()));
        share.found += found;
        if (found == listFound) {
            if (!share.missed.empty())
                share.missed += ' ';
            share.missed += utf8(w);
        }
    }
    return share;
}

Trees bundledTrees()
{
    WordList dictionary;
    WordListReport report;
    const auto error = ReadWordList(ZORVANTA_DATA_DIR "/dictionary.txt", dictionary, report);
    EXPECT_FALSE(error) << error->message;
    Trees trees;
    BuildTrees(trees, dictionary);
    return trees;
}

// A Russian word in UTF-8 as the board writes it: Windows-1251 capitals, Ё as Е.
Word boardWord(const std::string& text)
{
    Word word;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(text[i]) & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        word += code == 0x401 || code == 0x451 ? static_cast<char>(0xB8) : static_cast<char>(code - 0x410 + 0xC0);
    }
    return upperCase(word);
}

// The figures print with the test, so a new list shows what it gains and
// loses; the thresholds catch a recipe that has gone wrong, not a word or two.
TEST(BundledWordList, HoldsEverydayNounsAndFewOtherWords)
{
    const Trees trees = bundledTrees();
    const WordList nouns = handList("everyday-nouns.txt");
    const WordList others = handList("not-nouns.txt");
    ASSERT_GT(nouns.size(), 250u);
    ASSERT_GT(others.size(), 150u);

    const Share recall = look(trees, nouns, false);
    const Share contamination = look(trees, others, true);
    const double recallShare = 100.0 * static_cast<double>(recall.found) / static_cast<double>(nouns.size());
    const double wrongShare = 100.0 * static_cast<double>(contamination.found) / static_cast<double>(others.size());
    std::printf("recall %zu of %zu everyday nouns (%.1f%%); missing: %s\n", recall.found, nouns.size(), recallShare,
                recall.missed.c_str());
    std::printf("contamination %zu of %zu other words (%.1f%%): %s\n", contamination.found, others.size(), wrongShare,
                contamination.missed.c_str());
    EXPECT_GE(recallShare, 97.0);
    EXPECT_LE(wrongShare, 3.0);
}

// One row a class (numeral cases, adjectives by form, plural-only and
// indeclinable nouns, recent words, vetoed plurals): a few words that must be
// in the list and a few that must stay out, so a recipe change that loses a
// whole class shows which.
TEST(BundledWordList, GetsEachClassOfWordsRight)
{
    const Trees trees = bundledTrees();
    std::ifstream file(ZORVANTA_TEST_DATA_DIR "/wordlist-classes.txt");
    ASSERT_TRUE(file);
    int rows = 0;
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        SCOPED_TRACE(line.substr(0, colon));
        ++rows;
        std::istringstream items(line.substr(colon + 1));
        for (std::string item; items >> item;) {
            const Word word = boardWord(item.substr(1));
            const bool wanted = item.front() == '+';
            EXPECT_EQ(WordExists(trees, word, static_cast<int>(word.size())), wanted)
                << item.substr(1) << (wanted ? " should be in the list" : " should stay out of the list");
        }
    }
    EXPECT_GT(rows, 0) << "no class rows read";
}

} // namespace
} // namespace zorvanta
