// SPDX-License-Identifier: MIT
// scratch_data.h: the window saves its game as it goes; in a test it saves into Qt's test folder, emptied first.
#pragma once

#include <QDir>
#include <QStandardPaths>

// Every window test starts as a first start: no game saved by the user, nor
// by an earlier test, and no settings.
inline void forgetSavedGames()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}
