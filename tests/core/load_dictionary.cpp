// SPDX-License-Identifier: MIT
// load_dictionary.cpp: loads one word list file as the program does and tells
// what it holds and the memory it took, for checking hostile files from a script.
#include <sys/resource.h>

#include <cstdio>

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_dictionary FILE\n");
        return 2;
    }
    int status = 0;
    zorvanta::WordList lines;
    if (const auto error = zorvanta::LoadDictionary(argv[1], lines)) {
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
