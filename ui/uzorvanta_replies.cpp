// SPDX-License-Identifier: MIT
// uzorvanta_replies.cpp: the opponent's answers worked out after each solve and shown on the result rows.
#include <algorithm>

#include <QLocale>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "cp1251text.h"
#include "treplythread.h"
#include "tverdictdelegate.h"
#include "uzorvanta.h"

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

QString verdictText(const zorvanta::ReplyVerdict& verdict)
{
    const char letter = static_cast<char>(verdict.move.letter);
    const QString move =
        QStringLiteral("ход: %1,%2 %3").arg(verdict.move.row).arg(verdict.move.column).arg(fromCp1251({&letter, 1}));
    if (!verdict.reply)
        return move + QStringLiteral("; ответа у соперника нет");
    return move + QStringLiteral("; ответ соперника: %1, %2").arg(fromCp1251(*verdict.reply)).arg(verdict.reply->size());
}

} // namespace

void TForm1::connectReplies()
{
    StringGrid3->setItemDelegate(new TVerdictDelegate(StringGrid3));
    replyThread_ = std::make_unique<TReplyThread>(Trees);
    // The thread's findings come as events to the window's thread, so only
    // the window touches its widgets. Whatever comes from an analysis given
    // up since is dropped: its rows may hold other words by now, or the board
    // another letter.
    connect(
        replyThread_.get(), &TReplyThread::verdictFound, this,
        [this](int generation, int row, const zorvanta::ReplyVerdict& verdict) {
            if (generation == repliesGeneration_)
                showVerdict(row, verdict);
        },
        Qt::QueuedConnection);
    connect(
        replyThread_.get(), &TReplyThread::analysisFinished, this,
        [this](int generation, qint64 moves, qint64 milliseconds) {
            if (generation != repliesGeneration_)
                return;
            analysingReplies_ = false;
            Memo2->appendPlainText(QStringLiteral("Анализ ответов: ") + movesText(moves) + QStringLiteral(", ")
                                   + analysisTimeText(milliseconds));
        },
        Qt::QueuedConnection);
    connect(
        replyThread_.get(), &TReplyThread::analysisFailed, this,
        [this](int generation, const QString& reason) {
            if (generation != repliesGeneration_)
                return;
            analysingReplies_ = false;
            Memo2->appendPlainText(QStringLiteral("Анализ ответов прерван: ") + reason);
        },
        Qt::QueuedConnection);
}

void TForm1::StartReplies()
{
    StopReplies();
    if (ResultList.empty() || !replyThread_)
        return;
    verdicts_.assign(ResultList.size(), std::nullopt);
    analysingReplies_ = true;
    replyThread_->analyse(Board, ExclusionList, ResultList, repliesGeneration_, replyObserver);
}

void TForm1::StopReplies()
{
    // A new generation first: what the thread has sent already is stale now.
    ++repliesGeneration_;
    if (replyThread_)
        replyThread_->cancel();
    analysingReplies_ = false;
    if (verdicts_.empty())
        return;
    verdicts_.clear();
    for (int row = 0; row < StringGrid3->rowCount(); ++row) {
        if (QTableWidgetItem* item = StringGrid3->item(row, 0)) {
            item->setData(Qt::BackgroundRole, QVariant());
            item->setData(Qt::ToolTipRole, QVariant());
        }
    }
}

bool TForm1::isReplyThreadBusy() const
{
    return replyThread_ && replyThread_->isBusy();
}

std::optional<zorvanta::ReplyVerdict> TForm1::replyVerdict(int row) const
{
    if (row < 0 || row >= static_cast<int>(verdicts_.size()))
        return std::nullopt;
    return verdicts_[static_cast<std::size_t>(row)];
}

void TForm1::showVerdict(int row, const zorvanta::ReplyVerdict& verdict)
{
    if (row < 0 || row >= static_cast<int>(verdicts_.size()))
        return;
    verdicts_[static_cast<std::size_t>(row)] = verdict;
    QTableWidgetItem* item = StringGrid3->item(row, 0);
    if (!item)
        return;
    item->setData(Qt::BackgroundRole, TVerdictDelegate::colour(verdict.balance));
    // The row's own tooltip hides the grid's, which tells the gestures: they
    // go below the verdict, wrapped to its width rather than a line each.
    item->setToolTip(QStringLiteral("<p style='white-space:pre'><b>") + verdictText(verdict).toHtmlEscaped()
                     + QStringLiteral("</b></p><p>") + StringGrid3->toolTip().toHtmlEscaped()
                     + QStringLiteral("</p>"));
}

void TForm1::ShowFirstMove(int row)
{
    const std::optional<zorvanta::ReplyVerdict> verdict = replyVerdict(row);
    ShowMove(row, verdict ? static_cast<int>(verdict->moveIndex) : 0);
}
