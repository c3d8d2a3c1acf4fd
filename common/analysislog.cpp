// SPDX-License-Identifier: MIT
// analysislog.cpp: the analysis's log line, one text for the window and the command line.
#include "analysislog.h"

#include <QLocale>
#include <algorithm>

namespace zorvanta {

namespace {

// "1 ход", "3 хода", "11 ходов", "22 хода".
QString movesText(qint64 n)
{
    const qint64 lastTwo = n % 100, last = n % 10;
    const char* word = "ходов";
    if (last == 1 && lastTwo != 11)
        word = "ход";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = "хода";
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

// "0,003 с": an analysis takes milliseconds, which the label's tenths would
// show as nothing. The log is Russian text, so the unit is a Cyrillic "с".
QString analysisTimeText(qint64 milliseconds)
{
    milliseconds = std::max<qint64>(milliseconds, 0);
    return QString::number(milliseconds / 1000) + QLocale().decimalPoint()
           + QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0')) + QStringLiteral(" с");
}

} // namespace

QString halvesText(int halves, const QString& point)
{
    const int magnitude = halves < 0 ? -halves : halves;
    return (halves < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 2)
           + (magnitude % 2 != 0 ? point + QLatin1Char('5') : QString());
}

QString depthText(int depth, bool exact)
{
    return exact ? QStringLiteral("до конца игры") : QStringLiteral("глубина %1").arg(depth);
}

QString deeperLogLine(int depth, bool exact, const QString& move)
{
    return (exact ? QStringLiteral("Поиск до конца игры не закончен, но в нём лучше ход ")
                  : QStringLiteral("Глубина %1 не закончена, но на ней лучше ход ").arg(depth))
           + move;
}

QString analysisLogLine(qint64 moves, int depth, bool exact, qint64 milliseconds)
{
    return QStringLiteral("Анализ ответов: ") + movesText(moves) + QStringLiteral(", ") + depthText(depth, exact)
           + QStringLiteral(", ") + analysisTimeText(milliseconds);
}

} // namespace zorvanta
