// SPDX-License-Identifier: MIT
// gamestore.h: the game kept on disk: the save after every change, its restore, and files the user picks.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "game.h"

namespace gamestore {

// The game the window saves after every change, in the user's data folder.
QString autosavePath();

// Where the game last replaced by another (opened, or a new one) is kept: beside `autosave`.
QString previousPath(const QString& autosave);

// Writes the game whole or not at all: a process killed in mid-write leaves
// the file as it was. On failure `error` says why.
bool save(const QString& path, const zorvanta::Game& game, QString* error = nullptr);

struct Loaded {
    std::optional<zorvanta::Game> game; // when the file read as a game
    bool missing = false;               // no file there
    int line = 0;                       // where a damaged file went wrong; 0 for the file as a whole
    QString reason;                     // why it is not a game
};

// Reads a saved game, refusing a damaged one whole.
Loaded load(const QString& path);

// Moves a damaged file out of the way under a name with the time in it,
// keeping its text for whoever wants to look. Returns the new name, or an
// empty string when it could not be moved.
QString moveAside(const QString& path);

// The folder the program keeps its data in: the saved game, the player's own words.
QString dataFolder();

// Once, at start-up: moves the files of `oldFolder` (an earlier version's
// folder of another name) into `folder` where it has none of the same name,
// and removes the old folder once it is empty. Returns the names moved.
QStringList adoptOldFolder(const QString& oldFolder, const QString& folder);

// Removes what a save killed in mid-write leaves beside its file ("game.txt.AbC123"),
// once it is old enough that no save still at work can own it. Returns the names removed.
QStringList removeLeftovers(const QString& folder);

} // namespace gamestore
