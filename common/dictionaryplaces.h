// SPDX-License-Identifier: MIT
// dictionaryplaces.h: where the programs look for the word list, and loading the first one that opens.
#pragma once

#include <QString>
#include <QStringList>

#include "words.h"

namespace zorvanta {

// The files to try when the user names none, in order: dictionary.txt in the
// current directory; zorvanta/dictionary.txt in the user's, then the system's
// data directories; then share/zorvanta of the prefix the program sits in
// (`programDir` is its bin directory; empty skips it) and of the prefix it was
// built for. A file reached twice is tried once.
QStringList dictionaryPlaces(const QString& programDir);

// The directory of the running program, found without a QCoreApplication;
// empty when the system does not tell.
QString programDir();

struct DictionarySearch {
    QString loaded;    // the file the words came from; empty when none opened
    QString error;     // "Cannot open file <first place>" when none opened
    QStringList tried; // the places that did not open, as absolute paths
};

// Loads the first of `places` that opens into `dictionaryWords`, as
// LoadDictionary reads a file; when none opens the list is left empty.
DictionarySearch loadDictionaryFrom(const QStringList& places, WordList& dictionaryWords);

} // namespace zorvanta
