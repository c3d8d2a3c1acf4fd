// SPDX-License-Identifier: MIT
// gamestore.h: the game kept on disk: the save after every change, its restore, and files the user picks.
#pragma once

#include <QString>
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

} // namespace gamestore
