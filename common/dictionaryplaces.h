// SPDX-License-Identifier: MIT
// dictionaryplaces.h: where the programs look for the word list, and loading the first one that opens.
#pragma once

#include <QString>
#include <QStringList>

#include "dictionary.h"
#include "words.h"

namespace zorvanta {

// The files to try when the user names none, in order: dictionary.txt in the
// current directory; zorvanta/dictionary.txt in the user's, then the system's
// data directories; then share/zorvanta of the prefix the program sits in
// (`programDir` is its bin directory; empty skips it) and of the prefix it was
// built for. A program still in the build tree it was built in tries its
// source tree's data/dictionary.txt before the prefixes. A file reached twice
// is tried once.
QStringList dictionaryPlaces(const QString& programDir);

// The directory of the running program, found without a QCoreApplication;
// empty when the system does not tell.
QString programDir();

struct DictionarySearch {
    QString loaded;    // the file the words came from (the first, when lists were merged); empty on failure
    QString error;     // "Cannot open file <first place>" when none opened, or why a list was refused
    QStringList tried; // the places that did not open, as absolute paths
    QStringList log;   // what each list gave, kept and skipped, a line each, for the run log
};

// Loads the first of `places` that opens into `dictionaryWords`, as
// ReadWordList reads a file. When none opens, or the one that opens is
// refused, the list is left empty.
DictionarySearch loadDictionaryFrom(const QStringList& places, WordList& dictionaryWords);

// Loads every one of `files` and merges them into `dictionaryWords`, a word
// that more than one holds counted once. Any that fails leaves the list empty.
DictionarySearch loadDictionaries(const QStringList& files, WordList& dictionaryWords);

// What reading `file` kept and skipped, and why, in the run log's lines.
QStringList describeWordList(const QString& file, const WordListReport& report);

} // namespace zorvanta
