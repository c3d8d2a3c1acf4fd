// SPDX-License-Identifier: MIT
// scratch_data.cpp: linked into every window test, so none of them can reach the user's own saved game.
#include <QCoreApplication>

#include "scratch_data.h"

// Runs as the application object is made, before any window exists.
Q_COREAPP_STARTUP_FUNCTION(forgetSavedGames)
