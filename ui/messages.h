// SPDX-License-Identifier: MIT
// messages.h: texts the window shows that the core writes in English, or that stand in for the platform's own.
#pragma once

#include <QString>
#include <string_view>

namespace messages {

// The texts the platform itself would show: in Russian under a Russian
// locale, as the platform gives them there, else in English.
QString confirmTitle();                       // "Confirm"
QString cannotOpenFile(const QString& file);  // "Cannot open file <file>"
QString outOfMemory();                        // "Out of memory"

// Why a saved game or a word list was refused, as the core says it, in Russian.
// A text it does not know is shown as it came.
QString russian(std::string_view coreMessage);

// A word list's error: "Cannot open file" as the platform says it, any other in Russian.
QString wordListError(const QString& message);

} // namespace messages
