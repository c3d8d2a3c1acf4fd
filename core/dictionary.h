// SPDX-License-Identifier: MIT
// dictionary.h: reading the word list file into dictionary lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "words.h"

namespace zorvanta {

constexpr const char* DictionaryFileName = "dictionary.txt";

struct LoadError {
    std::string message; // "Cannot open file <name>", the name as it was passed
    bool refused = false; // the file opened, but is no word list
};

// Replaces `dictionaryWords` with the lines of `text`: bytes as they are, the
// text ending at the first NUL, CR, LF and CR LF each ending a line, no
// trimming, empty lines kept, and lines longer than MaxWordLength dropped.
void SplitDictionaryText(std::string_view text, WordList& dictionaryWords);

// Reads the file `fileName` and splits it as SplitDictionaryText does. A file
// that cannot be opened or read leaves the list empty and returns the error;
// an empty file is no error.
std::optional<LoadError> LoadDictionary(const std::string& fileName, WordList& dictionaryWords);

// What reading a list people bring found, for the user to see.
struct WordListReport {
    bool utf8 = false;               // read as UTF-8; otherwise as Windows-1251 bytes
    std::size_t kept = 0;            // lines kept, each a word
    std::size_t tooLong = 0;         // lines skipped for having more than MaxWordLength letters
    std::size_t notRussian = 0;      // UTF-8 lines skipped for a character that is no Russian letter nor ASCII
    std::size_t firstTooLong = 0;    // line number of the first such line, counted from 1; 0 for none
    std::size_t firstNotRussian = 0;
};

// Reads a word list as LoadDictionary does, and also the lists people bring:
// a file that is valid UTF-8 and holds letters beyond ASCII is read as UTF-8
// (a byte-order mark skipped); small letters become capitals and Ё becomes Е.
// A list in capitals of Windows-1251 gives exactly what LoadDictionary gives,
// but a file that is no text (UTF-16, or holding NUL or other control bytes but
// tab, form feed and line ends) is refused whole with a message naming the
// line, and the list is left empty.
std::optional<LoadError> ReadWordList(const std::string& fileName, WordList& words, WordListReport& report);

// Appends to `words` each entry of `more` it does not hold yet, once; returns
// how many entries of `more` were repeats.
std::size_t MergeWords(WordList& words, const WordList& more);

} // namespace zorvanta
