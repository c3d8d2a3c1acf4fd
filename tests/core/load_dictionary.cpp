// SPDX-License-Identifier: MIT
// load_dictionary.cpp: loads one word list file as the program does and tells
// what it holds and the memory it took, for checking hostile files from a script.
// With --read, the file goes through the reader of the lists people bring.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "dictionary.h"
#include "uDerevo.h"

namespace {

// Words stored in the trie: the nodes where one ends.
long countWords(const zorvanta::Trees& trees)
{
    long words = 0;
    for (const zorvanta::TreeNode& node : trees.nodes)
        words += zorvanta::endsWord(node);
    return words;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool reader = argc == 3 && std::strcmp(argv[1], "--read") == 0;
    if (argc != 2 && !reader) {
        std::fprintf(stderr, "usage: load_dictionary [--read] FILE\n");
        return 2;
    }
    int status = 0;
    zorvanta::WordList lines;
    zorvanta::WordListReport report;
    const auto error = reader ? zorvanta::ReadWordList(argv[2], lines, report) : zorvanta::LoadDictionary(argv[1], lines);
    if (error) {
        std::fprintf(stderr, "%s\n", error->message.c_str());
        status = 1;
    } else {
        zorvanta::Trees trees;
        zorvanta::BuildTrees(trees, lines);
        const long words = countWords(trees);
        zorvanta::FreeTrees(trees);
        std::printf("lines %zu, words %ld\n", lines.size(), words);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %ld KiB\n", usage.ru_maxrss);
    return status;
}
