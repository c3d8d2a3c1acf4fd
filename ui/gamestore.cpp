// SPDX-License-Identifier: MIT
// gamestore.cpp: the game kept on disk: the save after every change, its restore, and files the user picks.
#include "gamestore.h"

#include "messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace gamestore {

namespace {
// A saved game is a few kilobytes; anything far larger is not one, and is not read into memory.
constexpr qint64 MaxFileSize = 1 << 20;
} // namespace

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString autosavePath()
{
    return dataFolder() + QStringLiteral("/game.txt");
}

QStringList adoptOldFolder(const QString& oldFolder, const QString& folder)
{
    QStringList moved;
    const QDir old(oldFolder);
    if (QDir::cleanPath(old.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath()) || !old.exists())
        return moved;
    QDir().mkpath(folder);
    for (const QFileInfo& file : old.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString target = folder + QLatin1Char('/') + file.fileName();
        // What the new folder already holds is newer: the old file stays where it is.
        if (!QFileInfo::exists(target) && QFile::rename(file.absoluteFilePath(), target))
            moved << file.fileName();
    }
    old.rmdir(old.absolutePath()); // only when nothing was left behind
    return moved;
}

QStringList removeLeftovers(const QString& folder)
{
    // QSaveFile writes "name.XXXXXX" beside the file and renames it over at the end.
    static const QRegularExpression leftover(QStringLiteral("^(game|words)\\.txt\\.[A-Za-z0-9]{6}$"));
    // A save takes milliseconds; a file this old belongs to no save at work.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    QStringList removed;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (leftover.match(file.fileName()).hasMatch() && file.lastModified() < before
            && QFile::remove(file.absoluteFilePath()))
            removed << file.fileName();
    }
    return removed;
}

QString previousPath(const QString& autosave)
{
    return QFileInfo(autosave).absolutePath() + QStringLiteral("/game-previous.txt");
}

bool save(const QString& path, const zorvanta::Game& game, QString* error)
{
    const std::string text = zorvanta::WriteGame(game);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)
        && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
        && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

Loaded load(const QString& path)
{
    Loaded loaded;
    QFile file(path);
    if (!file.exists()) {
        loaded.missing = true;
        return loaded;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.reason = file.errorString();
        return loaded;
    }
    if (file.size() > MaxFileSize) {
        loaded.reason = QStringLiteral("файл слишком велик для сохранённой игры");
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    zorvanta::GameRead read = zorvanta::ReadGame(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (read.game) {
        loaded.game = std::move(read.game);
        return loaded;
    }
    loaded.line = read.error.line;
    loaded.reason = messages::russian(read.error.reason);
    return loaded;
}

QString moveAside(const QString& path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-damaged-")
                    + stamp + QLatin1Char('.') + info.suffix();
    // Two in the same second keep both.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-damaged-") + stamp
                + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + info.suffix();
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace gamestore
