// SPDX-License-Identifier: MIT
// uzorvanta_replies.cpp: the opponent's answers worked out after each solve and shown on the result rows.
#include <algorithm>
#include <array>

#include <QLocale>
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolTip>

#include "analysislog.h"
#include "tgamepanel.h"
#include "cp1251text.h"
#include "treplythread.h"
#include "tverdictdelegate.h"
#include "uzorvanta.h"

namespace {

// "1 ход", "3 хода", "11 ходов", "22 хода": `forms` holds the word after 1, 2 and 5.
QString countText(qint64 n, const std::array<const char*, 3>& forms)
{
    const qint64 lastTwo = n % 100, last = n % 10;
    const char* word = forms[2];
    if (last == 1 && lastTwo != 11)
        word = forms[0];
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = forms[1];
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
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

QString stepText(int row, int column, unsigned char letter, const zorvanta::Word& word)
{
    const char l = static_cast<char>(letter);
    return QStringLiteral("%1,%2 %3 %4").arg(row).arg(column).arg(fromCp1251({&l, 1}), fromCp1251(word));
}

// "на 2 буквы хуже лучшего хода, глубина 3", "на 1,5 буквы ...": what the
// row's colour stands for, `behind` in half letters; of a row far behind,
// only how far it is at least.
QString behindText(int behind, bool bounded, int depth, bool exact)
{
    const QString letters = behind % 2 == 0 ? countText(behind / 2, {"букву", "буквы", "букв"})
                                            : zorvanta::halvesText(behind, QLocale().decimalPoint()) + QStringLiteral(" буквы");
    const QString gap = behind <= 0 ? QStringLiteral("лучший ход")
                                    : QStringLiteral("на ") + letters
                                          + (bounded ? QStringLiteral(" или больше") : QString())
                                          + QStringLiteral(" хуже лучшего хода");
    return gap + QStringLiteral(", ") + zorvanta::depthText(depth, exact);
}

// "оценка: +2", "оценка: +1,5" (`halves` in half letters), then the move and
// the line, a ply a line. A row far behind has a bound and the answer that
// holds it there.
QString adviceText(int halves, bool bounded, const zorvanta::Word& word, const zorvanta::Move& move,
                   const std::vector<zorvanta::LineStep>& line)
{
    QString text = QStringLiteral("оценка: %1%2%3")
                       .arg(bounded ? QStringLiteral("не больше ") : QString(),
                            halves > 0 ? QStringLiteral("+") : QString(), zorvanta::halvesText(halves, QLocale().decimalPoint()));
    text += QStringLiteral("\nмой ход: ") + stepText(move.row, move.column, move.letter, word);
    bool mine = false;
    for (const zorvanta::LineStep& step : line) {
        text += mine ? QStringLiteral("\nмой ответ: ") : QStringLiteral("\nответ соперника: ");
        text += step.isPass() ? QStringLiteral("пас") : stepText(step.row, step.column, step.letter, step.word);
        mine = !mine;
    }
    return text;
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
        replyThread_.get(), &TReplyThread::depthFound, this,
        [this](int generation, int depth, bool exact, const std::vector<DeepVerdict>& rows) {
            if (generation == repliesGeneration_)
                showDeepVerdicts(depth, exact, rows);
        },
        Qt::QueuedConnection);
    connect(
        replyThread_.get(), &TReplyThread::analysisFinished, this,
        [this](int generation, qint64 moves, int depth, bool exact, qint64 milliseconds) {
            if (generation != repliesGeneration_)
                return;
            analysingReplies_ = false;
            if (depth == 2 && exact && !adviceExact_) {
                // Two empty cells or fewer: the replies were the end of the game.
                adviceExact_ = true;
                for (int i = 0; i < static_cast<int>(advice_.size()); ++i)
                    paintAdvice(i);
            }
            Memo2->appendPlainText(zorvanta::analysisLogLine(moves, depth, exact, milliseconds));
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
    advice_.assign(ResultList.size(), std::nullopt);
    analysingReplies_ = true;
    replyThread_->analyse(Board, ExclusionList, ResultList, repliesGeneration_, replyObserver, adviceDepthLimit,
                          adviceBudgetMs);
}

void TForm1::setThinkTime(int ms)
{
    if (adviceBudgetMs == ms)
        return;
    adviceBudgetMs = ms;
    const int index = GamePanel->ThinkTime->findData(ms);
    if (index >= 0 && index != GamePanel->ThinkTime->currentIndex())
        GamePanel->ThinkTime->setCurrentIndex(index);
    if (!advice_.empty())
        StartReplies();
}

void TForm1::StopReplies()
{
    // A new generation first: what the thread has sent already is stale now.
    ++repliesGeneration_;
    if (replyThread_)
        replyThread_->cancel();
    analysingReplies_ = false;
    adviceDepth_ = 0;
    adviceExact_ = false;
    if (verdicts_.empty())
        return;
    verdicts_.clear();
    advice_.clear();
    // Without values the rows go back to the list's order.
    orderRows();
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
    const int index = resultIndex(row);
    if (index < 0 || index >= static_cast<int>(verdicts_.size()))
        return std::nullopt;
    return verdicts_[static_cast<std::size_t>(index)];
}

void TForm1::showVerdict(int index, const zorvanta::ReplyVerdict& verdict)
{
    if (index < 0 || index >= static_cast<int>(verdicts_.size()))
        return;
    verdicts_[static_cast<std::size_t>(index)] = verdict;
    // Depth 2 comes word by word, each row coloured as soon as it has its
    // value, measured from the best found so far: a better word recolours the
    // rows before it, so the colours always say how far each is behind the
    // best on show.
    const std::optional<int> best = bestAdviceValue();
    advice_[static_cast<std::size_t>(index)] = Advice{2 * verdict.balance, false, verdict.moveIndex, {}, verdict.move};
    if (best && 2 * verdict.balance > *best) {
        for (int i = 0; i < static_cast<int>(advice_.size()); ++i)
            paintAdvice(i);
    } else {
        paintAdvice(index);
    }
    if (std::all_of(advice_.begin(), advice_.end(), [](const auto& a) { return a.has_value(); })) {
        adviceDepth_ = 2;
        orderRows();
    }
}

void TForm1::showDeepVerdicts(int depth, bool exact, const std::vector<DeepVerdict>& rows)
{
    if (rows.size() != advice_.size())
        return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        advice_[i] = Advice{rows[i].halves,  rows[i].bounded, rows[i].moveIndex,
                            rows[i].line,    rows[i].move,    rows[i].deeper,
                            rows[i].deeperExact};
        if (rows[i].deeper != 0)
            Memo2->appendPlainText(zorvanta::deeperLogLine(
                rows[i].deeper, rows[i].deeperExact,
                stepText(rows[i].move.row, rows[i].move.column, rows[i].move.letter, ResultList[i])));
    }
    adviceDepth_ = depth;
    adviceExact_ = exact;
    orderRows();
}

void TForm1::paintAdvice(int index)
{
    const std::optional<Advice>& advice = advice_[static_cast<std::size_t>(index)];
    QTableWidgetItem* item = StringGrid3->item(rowOf(index), 0);
    if (!item || !advice)
        return;
    const int behind = *bestAdviceValue() - advice->halves;
    item->setData(Qt::BackgroundRole, TVerdictDelegate::colour(behind));
    // Depth 2 speaks of the reply, as the row always has; deeper, of the value and the line.
    const std::optional<zorvanta::ReplyVerdict>& verdict = verdicts_[static_cast<std::size_t>(index)];
    const bool replies = adviceDepth_ <= 2 && verdict;
    const QString deeper = advice->deeper == 0 ? QString()
                           : advice->deeperExact
                               ? QStringLiteral("в поиске до конца игры (не законченном) этот ход лучше\n")
                               : QStringLiteral("на глубине %1 (не законченной) этот ход лучше\n").arg(advice->deeper);
    const QString text =
        deeper + behindText(behind, advice->bounded, std::max(adviceDepth_, 2), adviceExact_) + QLatin1Char('\n')
        + (replies ? verdictText(*verdict)
                   : adviceText(advice->halves, advice->bounded, ResultList[static_cast<std::size_t>(index)], advice->move, advice->line));
    // The row's own tooltip hides the grid's, which tells the gestures: they
    // go below the verdict, wrapped to its width rather than a line each.
    item->setToolTip(QStringLiteral("<p style='white-space:pre'><b>") + text.toHtmlEscaped()
                     + QStringLiteral("</b></p><p>") + StringGrid3->toolTip().toHtmlEscaped()
                     + QStringLiteral("</p>"));
}

std::optional<int> TForm1::bestAdviceValue() const
{
    std::optional<int> best;
    for (const std::optional<Advice>& advice : advice_) {
        if (advice && (!best || advice->halves > *best))
            best = advice->halves;
    }
    return best;
}

void TForm1::setSortByAdvice(bool on)
{
    if (sortByAdvice_ == on)
        return;
    sortByAdvice_ = on;
    if (sortByAdviceAction && sortByAdviceAction->isChecked() != on)
        sortByAdviceAction->setChecked(on);
    orderRows();
}

int TForm1::resultIndex(int row) const
{
    if (row >= 0 && row < static_cast<int>(rowOrder_.size()))
        return rowOrder_[static_cast<std::size_t>(row)];
    return row;
}

int TForm1::rowOf(int index) const
{
    if (rowOrder_.empty())
        return index;
    const auto at = std::find(rowOrder_.begin(), rowOrder_.end(), index);
    return at == rowOrder_.end() ? index : static_cast<int>(at - rowOrder_.begin());
}

void TForm1::orderRows()
{
    const bool complete = !advice_.empty() && advice_.size() == ResultList.size()
                          && std::all_of(advice_.begin(), advice_.end(), [](const auto& a) { return a.has_value(); });
    std::vector<int> order;
    if (sortByAdvice_ && complete) {
        order.resize(advice_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            const Advice& first = *advice_[static_cast<std::size_t>(a)];
            const Advice& second = *advice_[static_cast<std::size_t>(b)];
            return zorvanta::AdviceAhead(first.halves, first.deeper, second.halves, second.deeper);
        });
    }
    if (order != rowOrder_) {
        // The selection stays on its word, wherever the word goes.
        const int current = StringGrid3->currentRow();
        const int word = current >= 0 && current < static_cast<int>(ResultList.size()) ? resultIndex(current) : -1;
        const int top = StringGrid3->verticalScrollBar()->value();
        // A tooltip on show speaks of the row that was under the pointer, which now holds another word.
        QToolTip::hideText();
        rowOrder_ = std::move(order);
        for (int row = 0; row < static_cast<int>(ResultList.size()); ++row) {
            const QString text = fromCp1251(ResultList[static_cast<std::size_t>(resultIndex(row))]);
            if (QTableWidgetItem* item = StringGrid3->item(row, 0)) {
                item->setText(text);
                item->setData(Qt::BackgroundRole, QVariant());
                item->setData(Qt::ToolTipRole, QVariant());
            } else {
                StringGrid3->setItem(row, 0, new QTableWidgetItem(text));
            }
        }
        if (word >= 0) {
            const QSignalBlocker blocker(StringGrid3);
            StringGrid3->setCurrentCell(rowOf(word), StringGrid3->currentColumn());
            if (moveRow_ >= 0 && moveWord_ == ResultList[static_cast<std::size_t>(word)])
                moveRow_ = rowOf(word);
        }
        StringGrid3->verticalScrollBar()->setValue(top);
    }
    for (int i = 0; i < static_cast<int>(advice_.size()); ++i)
        paintAdvice(i);
}

std::optional<std::size_t> TForm1::bestMoveIndex(int row) const
{
    const int index = resultIndex(row);
    if (index < 0 || index >= static_cast<int>(advice_.size()) || !advice_[static_cast<std::size_t>(index)])
        return std::nullopt;
    return advice_[static_cast<std::size_t>(index)]->moveIndex;
}

void TForm1::ShowFirstMove(int row)
{
    ShowMove(row, static_cast<int>(bestMoveIndex(row).value_or(0)));
}
