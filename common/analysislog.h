// SPDX-License-Identifier: MIT
// analysislog.h: the line the window's log and --think write when an analysis of the replies ends.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zorvanta {

// A value in half letters as letters: "3", "-1,5" with `point` ",".
QString halvesText(int halves, const QString& point);

// "глубина 4", or "до конца игры" when the depth sees every line to the end.
QString depthText(int depth, bool exact);

// "Глубина 6 не закончена, но на ней лучше ход 4,2 О СЛОВО": the move the
// advice puts first for what a depth cut short found (WordAdvice::deeper),
// `move` as its cell, letter and word.
QString deeperLogLine(int depth, bool exact, const QString& move);

// "Анализ ответов: 113 ходов, глубина 4, 1,234 с".
QString analysisLogLine(qint64 moves, int depth, bool exact, qint64 milliseconds);

} // namespace zorvanta
