// SPDX-License-Identifier: MIT
// test_dictionary.cpp: the word list file format and the letter trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "cp1251.h"
#include "dictionary_file.h"
#include "dictionary.h"
#include "uDerevo.h"

namespace zorvanta {
namespace {

using test::cp;

WordList split(std::string_view text)
{
    WordList words;
    SplitDictionaryText(text, words);
    return words;
}

struct SplitCase {
    const char* name;
    std::string text;
    WordList expected;
};

TEST(SplitDictionaryText, FollowsTheFileFormat)
{
    const std::string kot = cp("КОТ"), pes = cp("ПЕС");
    const SplitCase cases[] = {
        {"CR LF", kot + "\r\n" + pes + "\r\n", {kot, pes}},
        {"LF only", kot + "\n" + pes + "\n", {kot, pes}},
        {"CR only", kot + "\r" + pes + "\r", {kot, pes}},
        // Any byte after a CR ends the wait for its LF, a capital or not: the next LF is a line end of its own.
        {"CR, a line, then LF", kot + "\r" + cp("пес") + "\n" + cp("ДОМ"), {kot, cp("пес"), cp("ДОМ")}},
        {"LF CR is two line ends", kot + "\n\r" + pes, {kot, "", pes}},
        {"CR CR LF is two line ends", kot + "\r\r\n" + pes, {kot, "", pes}},
        {"last line without line end", kot + "\r\n" + pes, {kot, pes}},
        {"empty lines are kept", "\r\n" + kot + "\r\n\r\n", {"", kot, ""}},
        {"empty text", "", {}},
        {"a lone line end is one empty line", "\n", {""}},
        {"NUL ends the text inside a line", kot + "\r\n" + cp("ПЕ") + std::string(1, '\0') + cp("С\r\nДОМ"),
         {kot, cp("ПЕ")}},
        {"NUL first", std::string(1, '\0') + kot, {}},
        {"no trimming", " " + kot + "\t", {" " + kot + "\t"}},
        {"10 bytes stay, 11 go", cp("АБВГДЕЖЗИК\nАБВГДЕЖЗИКЛ\n"), {cp("АБВГДЕЖЗИК")}},
        {"trailing spaces count", cp("АБВГДЕЖЗИ  \nАБВГДЕЖЗИ \n"), {cp("АБВГДЕЖЗИ ")}},
        {"consecutive long lines all go", cp("АБВГДЕЖЗИКЛ\r\nАБВГДЕЖЗИКЛМ\r\nАБВГДЕЖЗИКЛМН\r\nЯ"), {cp("Я")}},
        {"duplicates stay", kot + "\n" + kot, {kot, kot}},
        {"bytes are taken as they are", "\xEF\xBB\xBF" + kot, {"\xEF\xBB\xBF" + kot}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(c.text), c.expected);
    }
}

using test::DictionaryFile;

TEST_F(DictionaryFile, MissingFileGivesTheMessageWithTheNameAsPassed)
{
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    WordList words{"stale"};
    const auto error = LoadDictionary(DictionaryFileName, words);
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot open file dictionary.txt");
    EXPECT_TRUE(words.empty());
}

TEST_F(DictionaryFile, DirectoryIsNoDictionary)
{
    std::filesystem::create_directory(dir_ / "dictionary.txt");
    WordList words;
    const auto error = LoadDictionary((dir_ / "dictionary.txt").string(), words);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot open file " + (dir_ / "dictionary.txt").string());
}

TEST_F(DictionaryFile, EmptyFileIsNoError)
{
    WordList words;
    EXPECT_FALSE(LoadDictionary(write(""), words));
    EXPECT_TRUE(words.empty());
}

// The file is read in pieces; line ends and NULs that straddle a piece
// boundary must split exactly as the whole text does.
TEST_F(DictionaryFile, ReadingInPiecesSplitsLikeTheWholeText)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char alphabet[] = {'\r', '\n', '\xC0', '\xC1', '\xDF', ' '};
    for (int round = 0; round < 20; ++round) {
        std::string text(65536 * 2 + 700, '\xC0');
        for (char& c : text)
            c = alphabet[rng() % sizeof alphabet];
        text[65535] = '\r';
        text[65536] = '\n';
        if (round % 4 == 3)
            text[65536 + 9] = '\0';
        WordList fromFile;
        ASSERT_FALSE(LoadDictionary(write(text), fromFile));
        EXPECT_EQ(fromFile, split(text)) << "round " << round;
    }
}

// A regular file is read twice, to count the lines and then to keep them; a
// pipe can be read only once and must give the same lines.
TEST_F(DictionaryFile, PipeGivesTheSameLinesAsAFile)
{
    const std::string text = cp("КОТ\r\nДОМ\nАБВГДЕЖЗИКЛ\r\n\rЯ");
    WordList fromFile;
    ASSERT_FALSE(LoadDictionary(write(text), fromFile));
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    WordList fromPipe{"stale"};
    const auto error = LoadDictionary(fifo, fromPipe);
    writer.join();
    EXPECT_FALSE(error);
    EXPECT_EQ(fromPipe, fromFile);
    EXPECT_EQ(fromFile, (WordList{cp("КОТ"), cp("ДОМ"), "", cp("Я")}));
}

// A list written the way the bundled one is must read as it always has; the
// reader for other lists may only change what that format does not hold.
TEST_F(DictionaryFile, WordListInTheFileFormatReadsAsLoadDictionary)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char alphabet[] = {'\r', '\n', '\xC0', '\xC1', '\xDF', ' ', '-'};
    std::vector<std::string> texts{cp("КОТ\r\n\n\rДОМ \r\nАБВГДЕЖЗИКЛ\r\nЯ")};
    for (int round = 0; round < 8; ++round) {
        std::string text(65536 * 2 + 700, '\xC0');
        for (char& c : text)
            c = alphabet[rng() % sizeof alphabet];
        texts.push_back(text);
    }
    std::ifstream bundled(ZORVANTA_DATA_DIR "/dictionary.txt", std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(bundled), std::istreambuf_iterator<char>());
    ASSERT_GT(texts.back().size(), 100000u);
    for (const std::string& text : texts) {
        const std::string file = write(text);
        WordList expected, got{"stale"};
        WordListReport report;
        ASSERT_FALSE(LoadDictionary(file, expected));
        ASSERT_FALSE(ReadWordList(file, got, report));
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(report.utf8);
        EXPECT_EQ(report.kept, expected.size());
    }
}

// UTF-8 letters are two bytes: one cut by the end of a piece of the file, or
// a pipe read once, must come out as the same words.
TEST_F(DictionaryFile, Utf8ListReadsTheSameInPiecesAndFromAPipe)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::string text = "\xEF\xBB\xBF";
    WordList expected;
    std::size_t tooLong = 0;
    while (text.size() < 3 * 65536) {
        const int length = 1 + static_cast<int>(rng() % 12);
        std::string word;
        for (int i = 0; i < length; ++i) {
            const unsigned code = 0x430 + rng() % 32; // а..я
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
            word += static_cast<char>(0xC0 + (code - 0x430));
        }
        text += ends[rng() % 3];
        if (length <= MaxWordLength)
            expected.push_back(word);
        else
            ++tooLong;
    }
    WordList fromFile;
    WordListReport report;
    ASSERT_FALSE(ReadWordList(write(text), fromFile, report));
    EXPECT_TRUE(report.utf8);
    EXPECT_EQ(fromFile, expected);
    EXPECT_EQ(report.tooLong, tooLong);

    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    WordList fromPipe;
    const auto error = ReadWordList(fifo, fromPipe, report);
    writer.join();
    EXPECT_FALSE(error);
    EXPECT_EQ(fromPipe, expected);
}

Trees build(const WordList& words)
{
    Trees trees;
    BuildTrees(trees, words);
    return trees;
}

bool exists(const Trees& trees, const std::string& word)
{
    return WordExists(trees, word, static_cast<int>(word.size()));
}

TEST(LetterIndex, CapitalsTakeTheirSlotsAndEverythingElseSlotOne)
{
    EXPECT_EQ(LetterIndex(0xC0), 1);  // А
    EXPECT_EQ(LetterIndex(0xC1), 2);  // Б
    EXPECT_EQ(LetterIndex(0xDF), 32); // Я
    for (const unsigned char other : {0x00, 0x20, 0x41, 0xA8, 0xBF, 0xE0, 0xFF})
        EXPECT_EQ(LetterIndex(other), 1) << int(other);
}

TEST(WordExists, FindsExactlyTheStoredWordsOfEachLength)
{
    const Trees trees = build({cp("КОТЫ"), cp("ДОМ"), cp("Я"), cp("АБВГДЕЖЗИК"), "", cp("ДОМ")});
    EXPECT_TRUE(exists(trees, cp("КОТЫ")));
    EXPECT_TRUE(exists(trees, cp("ДОМ")));
    EXPECT_TRUE(exists(trees, cp("Я")));
    EXPECT_TRUE(exists(trees, cp("АБВГДЕЖЗИК")));
    EXPECT_FALSE(exists(trees, cp("КОТ"))) << "a prefix of a longer word is not a word";
    EXPECT_FALSE(exists(trees, cp("КОТЯ")));
    EXPECT_FALSE(exists(trees, cp("ДО")));
    EXPECT_FALSE(exists(trees, cp("ДОМА")));
    EXPECT_FALSE(exists(trees, cp("АБВГДЕЖЗИ")));
    EXPECT_TRUE(WordExists(trees, cp("ДОМОВОЙ"), 3)) << "only the first length bytes are looked at";
}

TEST(WordExists, LinesWithOtherBytesAddNoWord)
{
    const Trees trees = build({cp("КОТ "), cp("кот"), cp("ЁЖ"), cp("ПЕС")});
    EXPECT_FALSE(exists(trees, cp("КОТА"))) << "a trailing space is not the letter А";
    EXPECT_FALSE(exists(trees, cp("КОТ")));
    EXPECT_FALSE(exists(trees, cp("ААА"))) << "small letters are not the letter А";
    EXPECT_FALSE(exists(trees, cp("АЖ")));
    EXPECT_TRUE(exists(trees, cp("ПЕС")));
    // And a word holding such a byte is never found, even against a real word.
    EXPECT_FALSE(exists(trees, cp("ПЕс")));
    EXPECT_FALSE(exists(trees, cp("ПЕ ")));
}

TEST(WordExists, DuplicateLinesShareOnePath)
{
    const Trees once = build({cp("КОТ")});
    const Trees twice = build({cp("КОТ"), cp("КОТ")});
    EXPECT_EQ(once.nodes.size(), twice.nodes.size());
    EXPECT_EQ(once.nodes.size(), 1 + 3u);
}

// Lists that come sorted are built straight from the lines, others from a
// sorted copy: both must give the same trie, node for node.
TEST(BuildTrees, OrderAndRepeatsOfTheLinesMakeNoDifference)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Few letters, so that words share long prefixes and begin one another.
    const std::string letters = cp("АБЯ");
    WordList lines;
    for (int i = 0; i < 3000; ++i) {
        Word w(1 + rng() % MaxWordLength, ' ');
        for (char& c : w)
            c = letters[rng() % letters.size()];
        lines.push_back(w);
    }
    lines.push_back(cp("кот"));
    lines.push_back("");
    WordList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    std::set<Word> stored(lines.begin(), lines.end());
    stored.erase(cp("кот"));
    stored.erase("");

    const Trees fromSorted = build(sorted);
    const Trees fromShuffled = build(lines);
    ASSERT_EQ(fromSorted.nodes.size(), fromShuffled.nodes.size());
    for (std::size_t i = 0; i < fromSorted.nodes.size(); ++i) {
        ASSERT_EQ(fromSorted.nodes[i].letters, fromShuffled.nodes[i].letters) << "node " << i;
        ASSERT_EQ(fromSorted.nodes[i].link, fromShuffled.nodes[i].link) << "node " << i;
        ASSERT_EQ(fromSorted.longest[i], fromShuffled.longest[i]) << "node " << i;
    }
    for (int i = 0; i < 3000; ++i) {
        Word w(1 + rng() % MaxWordLength, ' ');
        for (char& c : w)
            c = letters[rng() % letters.size()];
        ASSERT_EQ(exists(fromShuffled, w), stored.contains(w)) << "probe " << i;
    }
}

// The longest word through a node is what lets a search give up on a chain.
TEST(BuildTrees, EachNodeKnowsItsLongestWord)
{
    const Trees trees = build({cp("КОТЫ"), cp("КОТ"), cp("КОЛОКОЛ"), cp("ДА"), cp("Я")});
    const struct {
        const char* prefix;
        int longest;
    } cases[] = {{"", 7}, {"К", 7}, {"КОТ", 4}, {"КОТЫ", 4}, {"КОЛ", 7}, {"Д", 2}, {"ДА", 2}, {"Я", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const NodeRef node = FindPrefix(trees, cp(c.prefix));
        ASSERT_NE(node, NoNode);
        EXPECT_EQ(trees.longest[node], c.longest);
    }
    EXPECT_EQ(FindPrefix(trees, cp("КОК")), NoNode);
    EXPECT_EQ(FindPrefix(trees, cp("КОТЫЫ")), NoNode);
}

// The backward trie spells each stretch of a stored word from its last
// letter back: a walk that starts inside a word goes back by it to where the
// word begins, then on by the forward trie from the node it names there.
TEST(BuildTrees, TheBackwardTrieReadsEveryStretchBackwards)
{
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string letters = cp("АБЯ");
    const auto randomWord = [&] {
        Word w(1 + rng() % MaxWordLength, ' ');
        for (char& c : w)
            c = letters[rng() % letters.size()];
        return w;
    };
    WordList lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(randomWord());
    const Trees trees = build(lines);
    const BackwardTrie& backward = BackwardOf(trees);
    const auto backwardNode = [&](const Word& stretch) {
        NodeRef node = RootNode;
        for (auto c = stretch.rbegin(); c != stretch.rend(); ++c) {
            const unsigned s = static_cast<unsigned char>(*c) - LetterA;
            if (!((backward.nodes[node].letters >> s) & 1u))
                return NoNode;
            node = childOf(backward.nodes[node], s);
        }
        return node;
    };
    for (int i = 0; i < 2000; ++i) {
        // Short probes mostly, so that most are stretches of some word.
        Word probe = randomWord();
        probe.resize(std::min<std::size_t>(probe.size(), 1 + rng() % 5));
        SCOPED_TRACE(probe);
        std::size_t longest = 0;
        bool begins = false;
        for (const Word& w : lines) {
            if (w.find(probe) != Word::npos)
                longest = std::max(longest, w.size());
            begins = begins || w.starts_with(probe);
        }
        const NodeRef node = backwardNode(probe);
        ASSERT_EQ(node != NoNode, longest != 0);
        if (node == NoNode)
            continue;
        EXPECT_EQ(backward.longest[node], longest);
        ASSERT_EQ(endsWord(backward.nodes[node]), begins);
        if (begins) {
            EXPECT_EQ(backward.beginningAt[node], FindPrefix(trees, probe));
        }
    }
}

// After FreeNode the backward trie is made from what is left: the words
// under the freed node are gone from it too, and the others stay.
TEST(BuildTrees, TheBackwardTrieLeavesOutWhatFreeNodeRemoved)
{
    Trees trees = build({cp("КОТ"), cp("КОТЫ"), cp("КОЛ"), cp("ТОК")});
    ASSERT_FALSE(BackwardOf(trees).nodes.empty()); // made before the removal
    FreeNode(trees, FindPrefix(trees, cp("КОТ")));
    const BackwardTrie& backward = BackwardOf(trees);
    for (const NodeRef forward : backward.beginningAt)
        ASSERT_TRUE(forward == NoNode || forward < trees.nodes.size());
    const auto holds = [&](const char* stretch) {
        const Word w = cp(stretch);
        NodeRef node = RootNode;
        for (auto c = w.rbegin(); c != w.rend(); ++c) {
            const unsigned s = static_cast<unsigned char>(*c) - LetterA;
            if (!((backward.nodes[node].letters >> s) & 1u))
                return 0;
            node = childOf(backward.nodes[node], s);
        }
        return int{backward.longest[node]};
    };
    EXPECT_EQ(holds("ТЫ"), 0);
    EXPECT_EQ(holds("ОТ"), 0);
    EXPECT_EQ(holds("ОЛ"), 3);
    EXPECT_EQ(holds("ОК"), 3);
}

TEST(Trees, UnbuiltTreesAnswerFalseAndReleaseToNothing)
{
    Trees trees;
    EXPECT_FALSE(exists(trees, cp("КОТ")));
    EXPECT_EQ(FindPrefix(trees, ""), NoNode);
    FreeTrees(trees);
    EXPECT_FALSE(exists(trees, cp("КОТ")));
}

TEST(Trees, EmptyDictionaryBuildsABareRoot)
{
    const Trees trees = build({"", cp("кот"), " "});
    ASSERT_EQ(trees.nodes.size(), 1u);
    EXPECT_EQ(trees.nodes[RootNode].letters, 0u);
    EXPECT_EQ(FindPrefix(trees, ""), RootNode);
    EXPECT_FALSE(exists(trees, cp("А")));
}

TEST(Trees, ReleaseRemovesTheWordsBelowAndAllowsARebuild)
{
    Trees trees = build({cp("КОТ"), cp("КОТЫ"), cp("КИТ"), cp("ДОМА")});
    FreeNode(trees, FindPrefix(trees, cp("КО")));
    EXPECT_FALSE(exists(trees, cp("КОТ")));
    EXPECT_FALSE(exists(trees, cp("КОТЫ")));
    EXPECT_TRUE(exists(trees, cp("КИТ"))) << "a sibling keeps its place";
    EXPECT_TRUE(exists(trees, cp("ДОМА")));

    FreeTrees(trees);
    EXPECT_TRUE(trees.nodes.empty());
    EXPECT_FALSE(exists(trees, cp("ДОМА")));

    BuildTrees(trees, {cp("КОТ")});
    EXPECT_TRUE(exists(trees, cp("КОТ")));
    BuildTrees(trees, {cp("ДОМ")});
    EXPECT_FALSE(exists(trees, cp("КОТ"))) << "a build starts afresh";
    EXPECT_TRUE(exists(trees, cp("ДОМ")));
    FreeTrees(trees);
}

} // namespace
} // namespace zorvanta
