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
    if (!programDir.isEmpty()) {
        // Only the build tree's own programs: an installed one must never reach into the sources.
        if (QDir::cleanPath(programDir) == QStringLiteral(ZORVANTA_BUILD_PROGRAM_DIR))
            candidates << QStringLiteral(ZORVANTA_SOURCE_DATA_DIR "/dictionary.txt");
        candidates << QDir::cleanPath(programDir + QStringLiteral("/" ZORVANTA_DATA_FROM_BIN "/dictionary.txt"));
    }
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
        WordListReport report;
        const auto error = ReadWordList(QFile::encodeName(place).toStdString(), dictionaryWords, report);
        if (!error) {
            search.loaded = place;
            search.log = describeWordList(place, report);
            return search;
        }
        if (error->refused) {
            // The list is there but is no word list: looking further would hide that from the user.
            search.error = QString::fromStdString(error->message);
            return search;
        }
        search.tried << QDir::cleanPath(QDir::current().absoluteFilePath(place));
    }
    search.error = QStringLiteral("Cannot open file ") + places.constFirst();
    return search;
}

DictionarySearch loadDictionaries(const QStringList& files, WordList& dictionaryWords)
{
    assert(!files.isEmpty());
    dictionaryWords.clear();
    DictionarySearch search;
    std::size_t repeats = 0;
    for (const QString& file : files) {
        WordList words;
        WordListReport report;
        if (const auto error = ReadWordList(QFile::encodeName(file).toStdString(), words, report)) {
            dictionaryWords.clear();
            search.error = QString::fromStdString(error->message);
            search.log.clear();
            return search;
        }
        search.log << describeWordList(file, report);
        if (&file == &files.constFirst())
            dictionaryWords.swap(words);
        else
            repeats += MergeWords(dictionaryWords, words);
    }
    search.loaded = files.constFirst();
    if (files.size() > 1)
        search.log << QStringLiteral("Повторов между списками: %1, всего слов: %2").arg(repeats).arg(dictionaryWords.size());
    return search;
}

QStringList describeWordList(const QString& file, const WordListReport& report)
{
    QStringList lines;
    lines << QStringLiteral("Словарь %1 (%2)").arg(file, report.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1251"));
    lines << QStringLiteral("Взято строк: %1").arg(report.kept);
    if (report.tooLong > 0)
        lines << QStringLiteral("Пропущено длиннее 10 букв: %1, первая в строке %2").arg(report.tooLong).arg(report.firstTooLong);
    if (report.notRussian > 0)
        lines << QStringLiteral("Пропущено с нерусскими буквами: %1, первая в строке %2")
                     .arg(report.notRussian)
                     .arg(report.firstNotRussian);
    return lines;
}

} // namespace zorvanta
