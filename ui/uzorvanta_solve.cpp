// SPDX-License-Identifier: MIT
// uzorvanta_solve.cpp: the solve run, its progress display and its timing.
#include "uzorvanta.h"
#include "tgamepanel.h"
#include "messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "tmypanelletter.h"

namespace {

const QColor notRunColor(0, 0, 0);
const QColor runningColor(255, 0, 0);
const QColor finishedColor(0, 128, 0);

// Processing events costs microseconds per pass; the long stages report
// hundreds of thousands of units, so between their fixed points the window
// gets control only this often, which still keeps it live to the eye.
constexpr qint64 eventInterval = 15; // ms

// Reading the clock on every unit would cost about as much as the unit
// itself; look at it when the percentage moves and every so many units.
constexpr unsigned clockCheckMask = 255;

QString percentText(int percentage)
{
    return QString::number(percentage) + QStringLiteral(" %");
}

void setColor(std::initializer_list<TLabel*> labels, const QColor& color)
{
    for (TLabel* label : labels)
        label->setFontColor(color);
}

} // namespace

QString TForm1::elapsedTimeText(qint64 milliseconds)
{
    // Whole tenths in integer arithmetic: a binary double would round 0.05
    // or 0.15 s the wrong way.
    const qint64 tenths = (std::max<qint64>(milliseconds, 0) + 50) / 100;
    return QString::number(tenths / 10) + QLocale().decimalPoint() + QString::number(tenths % 10)
           + QStringLiteral(" c");
}

void TForm1::setLockedControlsEnabled(bool enabled)
{
    const std::initializer_list<QWidget*> locked = {SpeedButton4, SpeedButton5, Edit1,       SpeedButton3,
                                                    CheckBox1,    StringGrid1,  StringGrid2, StringGrid3,
                                                    GamePanel};
    for (QWidget* control : locked)
        control->setEnabled(enabled);
    // The palette too: a letter in mid-run would leave results of another board.
    for (const QPointer<TMyPanelLetter>& panel : LetterPanels)
        if (panel)
            panel->setEnabled(enabled);
}

void TForm1::processPendingEvents()
{
    QCoreApplication::processEvents();
    eventsProcessed_.start();
}

zorvanta::ProgressCallback TForm1::showProgressIn(TLabel* label, int stage)
{
    // Stage 1 reports once per start cell and must let palette clicks reach
    // the start cells still to come, so it processes events every time.
    const bool everyReport = stage == 1;
    return [this, label, stage, everyReport, shown = -1, reports = 0u](int percentage) mutable {
        if (progressObserver)
            progressObserver(stage, percentage);
        const bool moved = percentage != shown;
        if (moved) {
            label->setCaption(percentText(percentage));
            shown = percentage;
        }
        if (everyReport
            || ((moved || (++reports & clockCheckMask) == 0) && eventsProcessed_.elapsed() >= eventInterval))
            processPendingEvents();
    };
}

void TForm1::runStage(const std::function<void()>& stage)
{
    // A stage that fails (memory running out while the lists grow) ends the
    // run; the error must not travel on through the button's click signal.
    try {
        stage();
        return;
    } catch (const std::bad_alloc&) {
        stageError_ = messages::outOfMemory();
    } catch (const std::exception& e) {
        stageError_ = QString::fromLocal8Bit(e.what());
    } catch (...) {
        stageError_ = QStringLiteral("Неизвестная ошибка");
    }
    stageFailed_ = true;
    if (!solving_) {
        Timer1->stop();
        ShowError(stageError_);
    }
}

void TForm1::SpeedButton1Click()
{
    if (solving_)
        return;
    const int filled = zorvanta::CountFilledCells(boardToSolve());
    if (filled == zorvanta::BoardSize * zorvanta::BoardSize)
        ShowMessage(QStringLiteral("Поле заполнено. Искать решение бессмысленно :)"));
    if (filled == 0 || filled == zorvanta::BoardSize * zorvanta::BoardSize)
        return;

    solving_ = true;
    stageFailed_ = false;
    ClearMove();
    StopReplies();
    // Disabling the focused board view would push the focus on to the log;
    // the window holds it instead, and gives it back afterwards so that
    // letters can be typed at once. A user who clicks into the log during
    // the run keeps it there: what he goes on typing must not reach the board.
    const QPointer<QWidget> focusBefore = focusWidget();
    setLockedControlsEnabled(false);
    if (focusBefore && !focusBefore->isEnabled())
        setFocus();
    for (QPushButton* stage : {Button1, Button3, Button4, Button6}) {
        stage->click();
        if (stageFailed_)
            break;
    }
    if (stageFailed_)
        Timer1->stop();
    setLockedControlsEnabled(true);
    solving_ = false;
    if (focusBefore && focusWidget() == this)
        focusBefore->setFocus();

    if (stageFailed_)
        ShowError(stageError_);
    // One request, one close: a window shown again stays open after its next run.
    if (std::exchange(closeRequested_, false))
        close();
    else if (!stageFailed_ && !resultsPending_) // the answers are to my moves, not to his
        StartReplies();
}

void TForm1::Button1Click()
{
    runStage([this] {
        StartTime.start();
        Timer1->start();
        for (TLabel* label : {Label2, Label4, Label6})
            label->setCaption(percentText(0));
        Label8->setCaption(QStringLiteral("0"));
        Label9->setCaption(QStringLiteral("0 c"));
        Label79->setCaption(QStringLiteral("0"));
        setColor({Label1, Label2, Label3, Label4, Label5, Label6}, notRunColor);
        CandidateList.clear();
        MatchList.clear();
        ExpandedList.clear();
        setColor({Label1, Label2}, runningColor);
        processPendingEvents();

        zorvanta::CollectCandidates(boardToSolve(), CandidateList, showProgressIn(Label2, 1));
        Memo2->appendPlainText(QStringLiteral("1й список: ") + QString::number(CandidateList.size()));
    });
}

void TForm1::Button3Click()
{
    runStage([this] {
        zorvanta::SortCandidates(CandidateList);
        Memo2->appendPlainText(QStringLiteral("2й список: ") + QString::number(CandidateList.size()));
        setColor({Label1, Label2}, finishedColor);
        processPendingEvents();
    });
}

void TForm1::Button4Click()
{
    runStage([this] {
        setColor({Label3, Label4}, runningColor);
        processPendingEvents();

        zorvanta::ExpandCandidates(CandidateList, ExpandedList, showProgressIn(Label4, 3));
        Memo2->appendPlainText(QStringLiteral("3й список: ") + QString::number(ExpandedList.size()));
        setColor({Label3, Label4}, finishedColor);
        processPendingEvents();
    });
}

void TForm1::Button6Click()
{
    runStage([this] {
        setColor({Label5, Label6}, runningColor);
        Label79->setCaption(QString::number(ExpandedList.size()));
        processPendingEvents();

        zorvanta::FilterByDictionary(Trees, ExpandedList, CandidateList, showProgressIn(Label6, 4));
        Label6->setCaption(percentText(100));
        zorvanta::BuildResultList(CandidateList, MatchList, ExclusionList, ResultList);
        keepPendingResults();
        ShowResults();
        Label8->setCaption(QString::number(ResultList.size()));
        SetResultRowCount(static_cast<int>(std::max<std::size_t>(ResultList.size(), 1)));
        Timer1->stop();
        Timer1Timer();
        setColor({Label5, Label6}, finishedColor);
    });
}

void TForm1::Timer1Timer()
{
    Label9->setCaption(elapsedTimeText(StartTime.isValid() ? StartTime.elapsed() : 0));
    processPendingEvents();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing in mid-run would pull the lists from under the stages: the run
    // goes on to show its results, then closes the window itself.
    if (solving_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    StopReplies();
    saveSettings();
    QWidget::closeEvent(event);
}
