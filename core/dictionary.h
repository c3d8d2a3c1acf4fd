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
};

// Replaces `dictionaryWords` with the lines of `text`: bytes as they are, the
// text ending at the first NUL, CR, LF and CR LF each ending a line, no
// trimming, empty lines kept, and lines longer than MaxWordLength dropped.
void SplitDictionaryText(std::string_view text, WordList& dictionaryWords);

// Reads the file `fileName` and splits it as SplitDictionaryText does. A file
// that cannot be opened or read leaves the list empty and returns the error;
// an empty file is no error.
std::optional<LoadError> LoadDictionary(const std::string& fileName, WordList& dictionaryWords);

} // namespace zorvanta
