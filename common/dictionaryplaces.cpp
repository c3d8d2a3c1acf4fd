// SPDX-License-Identifier: MIT
// dictionaryplaces.cpp: the word list's search order over the current, data and install directories.
#include "dictionaryplaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cassert>

#include "dictionary.h"

namespace zorvanta {

namespace {

const QString dataFile = QStringLiteral("zorvanta/dictionary.txt");

} // namespace

QStringList dictionaryPlaces(const QString& programDir)
{
    QStringList candidates{QString::fromLatin1(DictionaryFileName)};
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << dir + QLatin1Char('/') + dataFile;
    if (!programDir.isEmpty())
        candidates << QDir::cleanPath(programDir + QStringLiteral("/" ZORVANTA_DATA_FROM_BIN "/dictionary.txt"));
    candidates << QStringLiteral(ZORVANTA_INSTALLED_DATA_DIR "/dictionary.txt");

    // Compared as absolute paths, but the first keeps its relative name: the
    // error message names it as it was opened.
    QStringList places, seen;
    for (const QString& place : candidates) {
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(place));
        if (seen.contains(absolute))
            continue;
        seen << absolute;
        places << place;
    }
    return places;
}

QString programDir()
{
    // What QCoreApplication::applicationDirPath() reads on Linux, without
    // making the command-line solver build an application object for it.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

DictionarySearch loadDictionaryFrom(const QStringList& places, WordList& dictionaryWords)
{
    assert(!places.isEmpty());
    DictionarySearch search;
    for (const QString& place : places) {
        if (!LoadDictionary(QFile::encodeName(place).toStdString(), dictionaryWords)) {
            search.loaded = place;
            return search;
        }
        search.tried << QDir::cleanPath(QDir::current().absoluteFilePath(place));
    }
    search.error = QStringLiteral("Cannot open file ") + places.constFirst();
    return search;
}

} // namespace zorvanta
