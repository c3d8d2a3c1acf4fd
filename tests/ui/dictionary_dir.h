// SPDX-License-Identifier: MIT
// dictionary_dir.h: a word list in a fresh current directory, where the window reads it at start-up.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>

#include "cp1251text.h"

// A fresh directory holding "dictionary.txt" with the given contents (or no
// such file), made the current directory while this lives.
class DictionaryDir {
public:
    explicit DictionaryDir(const std::optional<QByteArray>& contents)
    {
        QVERIFY(dir_.isValid());
        if (contents) {
            QFile file(dir_.filePath(QStringLiteral("dictionary.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*contents);
        }
        QVERIFY(QDir::setCurrent(dir_.path()));
    }
    DictionaryDir(const DictionaryDir&) = delete;
    DictionaryDir& operator=(const DictionaryDir&) = delete;
    ~DictionaryDir() { QDir::setCurrent(previous_); }

    QString path() const { return dir_.path(); }

    // The words one to a line, in Windows-1251 with CR LF, as the word list is written.
    static QByteArray lines(const QStringList& words)
    {
        QByteArray bytes;
        for (const QString& w : words)
            bytes += QByteArray::fromStdString(toCp1251(w).value()) + "\r\n";
        return bytes;
    }

private:
    QString previous_ = QDir::currentPath();
    QTemporaryDir dir_;
};

// `lines` without the word list's report that the window writes first into its log.
inline QStringList withoutDictionaryReport(QStringList lines)
{
    static const QStringList starts{QStringLiteral("Словарь "), QStringLiteral("Взято строк: "),
                                    QStringLiteral("Пропущено "), QStringLiteral("Повторов между списками: "),
                                    QStringLiteral("Свои слова: ")};
    while (!lines.isEmpty()
           && std::any_of(starts.begin(), starts.end(), [&](const QString& s) { return lines.front().startsWith(s); }))
        lines.removeFirst();
    return lines;
}

