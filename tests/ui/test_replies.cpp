// SPDX-License-Identifier: MIT
// test_replies.cpp: the opponent's answers worked out after a solve, shown on the result rows, and given up.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <new>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "tgamepanel.h"
#include "tmovedelegate.h"
#include "tmypanelletter.h"
#include "treplythread.h"
#include "tverdictdelegate.h"
#include "uzorvanta.h"

namespace {

// КОТИК needs Т in the gap of the fourth row. КОТ and ТОК go there too, or
// into the top row, where they leave КОТИК to the opponent; in the gap they
// leave him the other of the two. ТЫ, in either cell, leaves him КОТИК.
const QString mixedBoard = QStringLiteral("К.ТФФ/ФФ.ФФ/ФФФФФ/КО.ИК/ФФФФФ");
// Whatever goes into the top row, the empty cell left has only Ф around it.
const QString closedBoard = QStringLiteral("КО.ФФ/ФФФФФ/ФФФФФ/ФФФФФ/ФФФФ.");

// The colours by how many letters a row is behind the best.
const QColor green = TVerdictDelegate::colour(0);
const QColor yellow = TVerdictDelegate::colour(4);
const QColor red = TVerdictDelegate::colour(8);

enum Change { PaletteLetter, PlayedMove, NewGame, NewSolve, Close };

// Holds the analysis thread before the word of `row` until released, and
// releases it whatever happens, so a failed check never leaves the thread
// waiting while the window is destroyed.
class Gate {
public:
    explicit Gate(int row) : row_(row) {}
    ~Gate() { open(); }

    std::function<void(int)> observer()
    {
        return [this](int row) {
            if (row == row_ && !passed_.exchange(true)) {
                reached_.release();
                go_.acquire();
            }
        };
    }
    bool waitUntilReached() { return reached_.tryAcquire(1, 5000); }
    void open()
    {
        if (!opened_) {
            opened_ = true;
            go_.release();
        }
    }

private:
    int row_;
    std::atomic<bool> passed_{false};
    bool opened_ = false;
    QSemaphore reached_;
    QSemaphore go_;
};

} // namespace

class TestReplies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rowsTakeTheirVerdicts_data();
    void rowsTakeTheirVerdicts();
    void anyChangeDropsTheAnalysis_data();
    void anyChangeDropsTheAnalysis();
    void givenUpVerdictNeverLands();
    void failureEndsTheAnalysisInTheLog();
    void adviceDeepensToTheEnd();
    void aDeeperVerdictAfterAChangeIsDropped_data();
    void aDeeperVerdictAfterAChangeIsDropped();
    void coloursMeasureFromTheBest_data();
    void coloursMeasureFromTheBest();
    void aBetterWordRecoloursTheRowsBefore();
    void sortByAdvice();
    void aNewThinkingTimeThinksAgain();
    void moveLabelNamesTheBestMove();
    void aJobDroppedBeforeItIsTakenLeavesTheThreadIdle();

private:
    void setBoard(const QString& cells);
    // Adds `word` to the exclusions as the user does, through the word box and its confirmation.
    void exclude(const QString& word);
    QStringList results() const;
    // Each result row as "WORD colour", the colour as green, yellow, red or none;
// blank rows only when they keep a colour or a tooltip.
    QStringList colours() const;
    QStringList analysisLines() const;
    QPoint rowPoint(int row, int fromRight) const;

    std::optional<DictionaryDir> dictionary_;
    std::unique_ptr<TForm1> form_;
};

void TestReplies::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    dictionary_.emplace(DictionaryDir::lines({"КОТИК", "КОТ", "КОТЫ", "ТЫ", "ТОК", "ЛУК"}));

    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestReplies::init()
{
    form_->ResetGame();
    // These cases are about the replies: two plies, the depth that comes word by word.
    form_->adviceDepthLimit = 2;
    form_->setThinkTime(2000);
    form_->setSortByAdvice(false);
}

void TestReplies::cleanup()
{
    form_->replyObserver = nullptr;
    form_->progressObserver = nullptr;
    if (!form_->isVisible()) {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
}

void TestReplies::cleanupTestCase()
{
    form_.reset();
    dictionary_.reset();
}

void TestReplies::setBoard(const QString& cells)
{
    const std::string bytes = toCp1251(QString(cells).remove('/').replace('.', '*')).value();
    std::copy(bytes.begin(), bytes.end(), form_->Board.cells.begin());
    form_->ShowBoard();
}

void TestReplies::exclude(const QString& word)
{
    QTimer answerer;
    answerer.setInterval(0);
    connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    answerer.start();
    form_->Edit1->setText(word);
    QTest::mouseClick(form_->SpeedButton3, Qt::LeftButton);
    QVERIFY(form_->Edit1->text().isEmpty());
}

QStringList TestReplies::results() const
{
    QStringList out;
    for (const zorvanta::Word& w : form_->ResultList)
        out << fromCp1251(w);
    return out;
}

QStringList TestReplies::colours() const
{
    QStringList out;
    for (int row = 0; row < form_->StringGrid3->rowCount(); ++row) {
        const QTableWidgetItem* item = form_->StringGrid3->item(row, 0);
        if (!item)
            continue;
        const QVariant background = item->data(Qt::BackgroundRole);
        // A blank row counts only when something of a verdict stayed on it.
        if (item->text().isEmpty() && !background.isValid() && item->toolTip().isEmpty())
            continue;
        const QColor colour = background.value<QColor>();
        const QString name = !background.isValid() ? QStringLiteral("none")
                             : colour == green     ? QStringLiteral("green")
                             : colour == yellow    ? QStringLiteral("yellow")
                             : colour == red       ? QStringLiteral("red")
                                                   : colour.name();
        // A tooltip without a colour, or the other way round, is a stale half.
        const bool tooltip = !item->toolTip().isEmpty();
        out << item->text() + ' ' + name + (tooltip == background.isValid() ? QString() : QStringLiteral(" (tooltip?)"));
    }
    return out;
}

QStringList TestReplies::analysisLines() const
{
    return form_->Memo2->toPlainText().split('\n').filter(QStringLiteral("Анализ ответов"));
}

QPoint TestReplies::rowPoint(int row, int fromRight) const
{
    const QRect rect = form_->StringGrid3->visualRect(form_->StringGrid3->model()->index(row, 0));
    return QPoint(rect.right() - fromRight, rect.center().y());
}

void TestReplies::rowsTakeTheirVerdicts_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("exclusions");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("verdicts"); // each row's tooltip, its first two lines
    QTest::addColumn<QString>("logLine");      // the log's last line, up to the time

    QTest::newRow("longer, as long, shorter")
        << mixedBoard << QStringList() << QStringList{"КОТИК green", "КОТ yellow", "ТОК yellow", "ТЫ red"}
        << QStringList{"лучший ход, глубина 2\nход: 4,3 Т; ответ соперника: КОТ, 3",
                       "на 2 буквы хуже лучшего хода, глубина 2\nход: 4,3 Т; ответ соперника: ТОК, 3",
                       "на 2 буквы хуже лучшего хода, глубина 2\nход: 4,3 Т; ответ соперника: КОТ, 3",
                       "на 5 букв хуже лучшего хода, глубина 2\nход: 1,2 Ы; ответ соперника: КОТИК, 5"}
        << "Анализ ответов: 7 ходов, глубина 2, ";
    QTest::newRow("nothing answers") << closedBoard << QStringList() << QStringList{"КОТ green", "ТОК green"}
                                     << QStringList{"лучший ход, до конца игры\nход: 1,3 Т; ответа у соперника нет",
                                                    "лучший ход, до конца игры\nход: 1,3 Т; ответа у соперника нет"}
                                     << "Анализ ответов: 2 хода, до конца игры, ";
    // ТОК, played already, may not answer КОТ in the gap: ТЫ is all that is left.
    QTest::newRow("answer excluded")
        << mixedBoard << QStringList{"ТОК"} << QStringList{"КОТИК green", "КОТ green", "ТЫ red"}
        << QStringList{"лучший ход, глубина 2\nход: 4,3 Т; ответ соперника: КОТ, 3",
                       "на 1 букву хуже лучшего хода, глубина 2\nход: 4,3 Т; ответ соперника: ТЫ, 2",
                       "на 5 букв хуже лучшего хода, глубина 2\nход: 1,2 Ы; ответ соперника: КОТИК, 5"}
        << "Анализ ответов: 5 ходов, глубина 2, ";
}

void TestReplies::rowsTakeTheirVerdicts()
{
    QFETCH(QString, board);
    QFETCH(QStringList, exclusions);
    QFETCH(QStringList, colours);
    QFETCH(QStringList, verdicts);
    QFETCH(QString, logLine);

    setBoard(board);
    for (const QString& word : exclusions)
        exclude(word);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(form_->isAnalysingReplies());
    QTRY_VERIFY(!form_->isAnalysingReplies());

    QCOMPARE(this->colours(), colours);
    for (int row = 0; row < verdicts.size(); ++row) {
        QTextDocument tooltip;
        tooltip.setHtml(form_->StringGrid3->item(row, 0)->toolTip());
        const QString text = tooltip.toPlainText();
        QCOMPARE(text.section('\n', 0, 1), verdicts[row]);
        // The gestures that the grid's own tooltip tells stay in reach.
        for (const QString& line : form_->StringGrid3->toolTip().split('\n'))
            QVERIFY2(text.contains(line), qPrintable(text));
    }
    // Only the four stages are timed on the label; the analysis times itself in the log.
    const QString last = form_->Memo2->toPlainText().section('\n', -1);
    QVERIFY2(QRegularExpression('^' + QRegularExpression::escape(logLine) + "\\d+[.,]\\d{3} с$").match(last).hasMatch(),
             qPrintable(last));
    QCOMPARE(form_->Memo2->toPlainText().count('\n'), 3);

    // What the user sees: each row in its colour, and the selected one
    // keeps it inside the highlight's frame, whole within the grid.
    const int selected = static_cast<int>(results().size()) - 1;
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(selected, 20));
    // The style tints the row with the keyboard focus a little; the focus goes
    // back to the board, where the user types next.
    form_->StringGrid1->setFocus();
    QWidget* viewport = form_->StringGrid3->viewport();
    const QImage image = viewport->grab().toImage();
    for (int row = 0; row < colours.size(); ++row) {
        const QColor expected = colours[row].endsWith("green") ? green : colours[row].endsWith("yellow") ? yellow : red;
        QCOMPARE(image.pixelColor(rowPoint(row, 60)), expected);
    }
    const QPoint inSelected = rowPoint(selected, 0);
    const QColor highlight = form_->StringGrid3->palette().color(QPalette::Highlight);
    QCOMPARE(image.pixelColor(0, inSelected.y()), highlight);
    QCOMPARE(image.pixelColor(viewport->width() - 1, inSelected.y()), highlight);

    // The row's tooltip is what the pointer shows.
    QHelpEvent help(QEvent::ToolTip, rowPoint(0, 20), viewport->mapToGlobal(rowPoint(0, 20)));
    QCoreApplication::sendEvent(viewport, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(verdicts[0].section('\n', 1)), qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

void TestReplies::anyChangeDropsTheAnalysis_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("palette letter") << int(PaletteLetter);
    QTest::newRow("played move") << int(PlayedMove);
    QTest::newRow("new game") << int(NewGame);
    QTest::newRow("new solve") << int(NewSolve);
    QTest::newRow("closed window") << int(Close);
}

// The analysis is held up after its first verdict; the change must take that
// verdict off at once, and the verdict the thread goes on to send must never
// show.
void TestReplies::anyChangeDropsTheAnalysis()
{
    QFETCH(int, change);

    setBoard(mixedBoard);
    Gate gate(1);
    form_->replyObserver = gate.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(gate.waitUntilReached());
    QTRY_COMPARE(colours().value(0), QStringLiteral("КОТИК green"));
    // The best move shows first: КОТИК has one, КОТ has its best second.
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 20));
    QCOMPARE(form_->shownMoveIndex(), 0);
    const QStringList before = results();

    QStringList colouredInRun;
    switch (change) {
    case PaletteLetter:
        form_->StringGrid1->setCurrentCell(0, 1);
        QTest::mouseClick(form_->LetterPanels[1].data(), Qt::LeftButton);
        break;
    case PlayedMove:
        QTest::keyClick(form_->StringGrid3, Qt::Key_Return);
        QCOMPARE(form_->ExclusionList.size(), std::size_t(1));
        break;
    case NewGame:
        form_->ResetGame();
        break;
    case NewSolve:
        // Stage 1 lets the window process its events at each start cell.
        form_->progressObserver = [&](int stage, int) {
            if (stage == 1 && colouredInRun.isEmpty()
                && !colours().filter(QRegularExpression(" (green|yellow|red)")).isEmpty())
                colouredInRun = colours();
        };
        QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
        form_->progressObserver = nullptr;
        break;
    case Close:
        QVERIFY(form_->close());
        break;
    }
    // A played move solves the new board at once, and its analysis waits its turn.
    QVERIFY(!form_->isAnalysingReplies() || change == NewSolve || change == PlayedMove);
    QCOMPARE(colouredInRun, QStringList());
    const QStringList afterChange = colours();
    QCOMPARE(afterChange.filter(QRegularExpression(" (green|yellow|red)")), QStringList());
    QCOMPARE(afterChange.filter(QStringLiteral("(tooltip?)")), QStringList());

    // The thread goes on with its word, sends its verdict and stops; the
    // window drops the verdict.
    gate.open();
    QTRY_VERIFY(!form_->isReplyThreadBusy());
    QCoreApplication::processEvents();
    if (change == PlayedMove) {
        // Only the new board's analysis shows: every row of the new list, none of the old one.
        QTRY_VERIFY(!form_->isAnalysingReplies());
        QVERIFY(!results().contains(QStringLiteral("КОТИК")));
        QCOMPARE(colours().filter(QRegularExpression(" (green|yellow|red)")).size(), results().size());
        QCOMPARE(analysisLines().size(), 1);
        return;
    }
    if (change == NewSolve) {
        // Only the new analysis shows, with its own log line.
        QTRY_VERIFY(!form_->isAnalysingReplies());
        QCOMPARE(results(), before);
        QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ yellow", "ТОК yellow", "ТЫ red"}));
        QCOMPARE(analysisLines().size(), 1);
        form_->StringGrid3->setCurrentCell(0, 0);
        QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 20));
        QCOMPARE(form_->shownMoveIndex(), 1);
        return;
    }
    QCOMPARE(colours(), afterChange);
    QCOMPARE(analysisLines(), QStringList());
    QVERIFY(!form_->replyVerdict(1));
}

// The analysis given up is held on КОТ, and an exclusion changes КОТ's
// answer before the next solve, which lists КОТ on the same row. The old
// verdict, sent once the old analysis is let go, differs from the new one in
// colour, tooltip and best move: none of it may reach the row.
void TestReplies::givenUpVerdictNeverLands()
{
    setBoard(mixedBoard);
    Gate old(1);
    form_->replyObserver = old.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(old.waitUntilReached());
    QTRY_COMPARE(colours().value(0), QStringLiteral("КОТИК green"));

    exclude(QStringLiteral("ТОК"));
    Gate fresh(0);
    form_->replyObserver = fresh.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QCOMPARE(results(), (QStringList{"КОТИК", "КОТ", "ТЫ"}));

    // The thread finishes КОТ for the old list before it takes the new one.
    old.open();
    QVERIFY(fresh.waitUntilReached());
    QCoreApplication::processEvents();
    QCOMPARE(colours(), (QStringList{"КОТИК none", "КОТ none", "ТЫ none"}));
    QVERIFY(!form_->replyVerdict(1));
    // With no verdict yet, a click shows the word's first move, not the old best (its second).
    form_->StringGrid3->setCurrentCell(0, 0);
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 20));
    QCOMPARE(form_->shownMoveRow(), 1);
    QCOMPARE(form_->shownMoveIndex(), 0);

    fresh.open();
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ green", "ТЫ red"}));
    QTextDocument tooltip;
    tooltip.setHtml(form_->StringGrid3->item(1, 0)->toolTip());
    QCOMPARE(tooltip.toPlainText().section('\n', 0, 1),
             QStringLiteral("на 1 букву хуже лучшего хода, глубина 2\nход: 4,3 Т; ответ соперника: ТЫ, 2"));
    QCOMPARE(analysisLines().size(), 1);
}

void TestReplies::failureEndsTheAnalysisInTheLog()
{
    setBoard(mixedBoard);
    form_->replyObserver = [](int row) {
        if (row == 2)
            throw std::bad_alloc();
    };
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(analysisLines(), QStringList{QStringLiteral("Анализ ответов прерван: не хватило памяти")});
    // What was found before stays.
    QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ yellow", "ТОК none", "ТЫ none"}));
    QTRY_VERIFY(!form_->isReplyThreadBusy());

    // The thread takes the next analysis as if nothing had happened.
    form_->replyObserver = nullptr;
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ yellow", "ТОК yellow", "ТЫ red"}));
}

// Three empty cells: depth 3 sees every line to the end. КОТИК, best at
// depth 2, stays best (+3); КОТ's and ТОК's best move moves to the top row,
// where КОТИК answers it and КОТЫ answers that (+2); ТЫ beside the gap blocks
// КОТИК, which leaves him КОТЫ (+1).
void TestReplies::adviceDeepensToTheEnd()
{
    form_->adviceDepthLimit = 0;
    setBoard(mixedBoard);
    Gate gate(-3);
    form_->replyObserver = gate.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(gate.waitUntilReached());
    // Depth 2 for every row first, as soon as ever.
    QTRY_COMPARE(form_->adviceDepth(), 2);
    QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ yellow", "ТОК yellow", "ТЫ red"}));
    QVERIFY(form_->isAnalysingReplies());
    gate.open();
    QTRY_VERIFY(!form_->isAnalysingReplies());

    QCOMPARE(form_->adviceDepth(), 3);
    QVERIFY(form_->isAdviceExact());
    QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ green", "ТОК green", "ТЫ yellow"}));
    QTextDocument tooltip;
    tooltip.setHtml(form_->StringGrid3->item(1, 0)->toolTip());
    QCOMPARE(tooltip.toPlainText().section('\n', 0, 3), QStringLiteral("на 1 букву хуже лучшего хода, до конца игры\n"
                                                                         "оценка: +2\n"
                                                                         "мой ход: 1,2 О КОТ\n"
                                                                         "ответ соперника: 4,3 Т КОТИК"));
    tooltip.setHtml(form_->StringGrid3->item(0, 0)->toolTip());
    QCOMPARE(tooltip.toPlainText().section('\n', 0, 4), QStringLiteral("лучший ход, до конца игры\n"
                                                                         "оценка: +3\n"
                                                                         "мой ход: 4,3 Т КОТИК\n"
                                                                         "ответ соперника: 1,2 Ы ТЫ\n"
                                                                         "мой ответ: пас"));
    const QString last = form_->Memo2->toPlainText().section('\n', -1);
    QVERIFY2(last.startsWith(QStringLiteral("Анализ ответов: 7 ходов, до конца игры, ")), qPrintable(last));
    // A click shows the deeper best move: КОТ's first move, no longer its second.
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 20));
    QCOMPARE(form_->shownMoveIndex(), 0);
}

void TestReplies::aDeeperVerdictAfterAChangeIsDropped_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("palette letter") << int(PaletteLetter);
    QTest::newRow("played move") << int(PlayedMove);
    QTest::newRow("new game") << int(NewGame);
    QTest::newRow("new solve") << int(NewSolve);
}

// The thread holds depth 3's verdicts, found, until the change is made; the
// window must never show them.
void TestReplies::aDeeperVerdictAfterAChangeIsDropped()
{
    QFETCH(int, change);
    form_->adviceDepthLimit = 0;
    setBoard(mixedBoard);
    Gate gate(-3);
    Gate fresh(0);
    form_->replyObserver = gate.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(gate.waitUntilReached());
    QTRY_COMPARE(form_->adviceDepth(), 2);
    switch (change) {
    case PaletteLetter:
        form_->StringGrid1->setCurrentCell(0, 1);
        QTest::mouseClick(form_->LetterPanels[1].data(), Qt::LeftButton);
        break;
    case PlayedMove:
        // Playing records the move and solves the new board; that solve's
        // analysis is held before its first word.
        form_->replyObserver = fresh.observer();
        QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 20));
        QTest::keyClick(form_->StringGrid3, Qt::Key_Return);
        break;
    case NewGame:
        form_->ResetGame();
        break;
    case NewSolve:
        // The new analysis is held before its first word: nothing of it shows yet.
        form_->replyObserver = fresh.observer();
        QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
        break;
    }
    const bool solvesAgain = change == NewSolve || change == PlayedMove;
    QVERIFY(!form_->isAnalysingReplies() || solvesAgain);
    QCOMPARE(colours().filter(QRegularExpression(" (green|yellow|red)")), QStringList());
    gate.open();
    if (solvesAgain) {
        QVERIFY(fresh.waitUntilReached());
        QCoreApplication::processEvents();
        QCOMPARE(colours().filter(QRegularExpression(" (green|yellow|red)")), QStringList());
        QCOMPARE(form_->adviceDepth(), 0);
        fresh.open();
        QTRY_VERIFY(!form_->isAnalysingReplies());
        if (change == NewSolve)
            QCOMPARE(colours(), (QStringList{"КОТИК green", "КОТ green", "ТОК green", "ТЫ yellow"}));
        QCOMPARE(analysisLines().size(), 1);
        return;
    }
    QTRY_VERIFY(!form_->isReplyThreadBusy());
    QCoreApplication::processEvents();
    QCOMPARE(colours().filter(QRegularExpression(" (green|yellow|red)")), QStringList());
    QCOMPARE(colours().filter(QStringLiteral("(tooltip?)")), QStringList());
    QCOMPARE(form_->adviceDepth(), 0);
    QCOMPARE(analysisLines(), QStringList());
}

void TestReplies::coloursMeasureFromTheBest_data()
{
    QTest::addColumn<int>("depthLimit");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("behind"); // each row's tooltip, its first line

    // Four cells walled in by Ф, each good for one word: КОТИК (5) in the top
    // row, КОТ or ТОК (3) in the middle, ЛУК (3) at the bottom, ТЫ (2) on the
    // right; each side takes the longest left. Two plies: КОТИК +2 (КОТ
    // answers), the three-letter words -2 (КОТИК answers), ТЫ -3. Three
    // plies, the last move counting half: КОТИК +3,5, the others -2,5 and
    // less (counted whole, +5, +1 and 0, which the sign alone painted green
    // and yellow). Four, the end: +3, -1, -3. The distance to the best
    // stays the same whichever side moves last.
    const QString three = QStringLiteral(", глубина 3");
    QTest::newRow("two plies") << 2
                               << QStringList{"КОТИК green", "КОТ red", "ЛУК red", "ТОК red", "ТЫ red"}
                               << QStringList{"лучший ход, глубина 2", "на 4 буквы хуже лучшего хода, глубина 2",
                                              "на 4 буквы хуже лучшего хода, глубина 2",
                                              "на 4 буквы хуже лучшего хода, глубина 2",
                                              "на 5 букв хуже лучшего хода, глубина 2"};
    // Deeper, a row three letters behind or more is only known to be so.
    const QString far = QStringLiteral(" или больше хуже лучшего хода");
    QTest::newRow("three plies") << 3
                                 << QStringList{"КОТИК green", "КОТ red", "ЛУК red", "ТОК red", "ТЫ red"}
                                 << QStringList{"лучший ход" + three, "на 3 буквы" + far + three,
                                                "на 3 буквы" + far + three, "на 3 буквы" + far + three,
                                                "на 3 буквы" + far + three};
    QTest::newRow("to the end") << 0
                                << QStringList{"КОТИК green", "КОТ red", "ЛУК red", "ТОК red", "ТЫ red"}
                                << QStringList{"лучший ход, до конца игры", "на 3 буквы" + far + ", до конца игры",
                                               "на 3 буквы" + far + ", до конца игры",
                                               "на 3 буквы" + far + ", до конца игры",
                                               "на 3 буквы" + far + ", до конца игры"};
}

void TestReplies::coloursMeasureFromTheBest()
{
    QFETCH(int, depthLimit);
    QFETCH(QStringList, colours);
    QFETCH(QStringList, behind);

    form_->adviceDepthLimit = depthLimit;
    setBoard(QStringLiteral("КОТИ./ФФФФФ/ТО.ФТ/ФФФФ./ЛУ.ФФ"));
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(form_->adviceDepth(), depthLimit == 0 ? 4 : depthLimit);
    QCOMPARE(this->colours(), colours);
    QStringList firstLines;
    for (int row = 0; row < form_->StringGrid3->rowCount(); ++row) {
        QTextDocument tooltip;
        tooltip.setHtml(form_->StringGrid3->item(row, 0)->toolTip());
        firstLines << tooltip.toPlainText().section('\n', 0, 0);
    }
    QCOMPARE(firstLines, behind);
    if (depthLimit == 3) {
        QTextDocument tooltip;
        tooltip.setHtml(form_->StringGrid3->item(0, 0)->toolTip());
        QCOMPARE(tooltip.toPlainText().section('\n', 1, 1), QStringLiteral("оценка: +3") + QLocale().decimalPoint() + QLatin1Char('5'));
    }
}

// Two plies come word by word, each row coloured as it comes; held before
// ТЫ, the rows so far measure from КОТЫ, their best. ТЫ, two letters ahead of
// the rest, recolours them.
void TestReplies::aBetterWordRecoloursTheRowsBefore()
{
    setBoard(QStringLiteral("ФКЫТК/ЫЫ.ОТ/.ЫФТФ/ФОИИ./КЫФОИ"));
    Gate gate(3);
    form_->replyObserver = gate.observer();
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(gate.waitUntilReached());
    QTRY_COMPARE(colours(), (QStringList{"КОТЫ green", "КОТ green", "ТОК green", "ТЫ none"}));
    gate.open();
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(colours(), (QStringList{"КОТЫ red", "КОТ red", "ТОК red", "ТЫ green"}));
    QTextDocument tooltip;
    tooltip.setHtml(form_->StringGrid3->item(0, 0)->toolTip());
    QCOMPARE(tooltip.toPlainText().section('\n', 0, 0), QStringLiteral("на 3 буквы хуже лучшего хода, глубина 2"));
}

// Depth 2 here: КОТЫ leaves КОТИК (-1, three behind ТЫ), КОТ and ТОК leave
// КОТИК as well (-2, four behind), and ТЫ takes the cell КОТИК needs (+2).
void TestReplies::sortByAdvice()
{
    setBoard(QStringLiteral("ФКЫТК/ЫЫ.ОТ/.ЫФТФ/ФОИИ./КЫФОИ"));
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    const QStringList listOrder{"КОТЫ red", "КОТ red", "ТОК red", "ТЫ green"};
    QCOMPARE(colours(), listOrder);
    form_->StringGrid3->setCurrentCell(0, 0); // on КОТЫ

    QVERIFY(!form_->isSortByAdvice());
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->StringGrid3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->StringGrid3);
    QTest::keyClick(form_->StringGrid3, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(form_->isSortByAdvice());
    QVERIFY(form_->sortByAdviceAction->isChecked());
    QVERIFY(form_->GamePanel->SortByAdvice->isChecked()); // the panel's checkbox follows the key
    // Best first; КОТ and ТОК, equal, keep the list's order.
    QCOMPARE(colours(), (QStringList{"ТЫ green", "КОТЫ red", "КОТ red", "ТОК red"}));
    QCOMPARE(form_->StringGrid3->currentRow(), 1); // still on КОТЫ
    // What a row shows and plays is its own word.
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 20));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("ТЫ"));
    QTest::keyClick(form_->StringGrid3, Qt::Key_Return);
    QCOMPARE(form_->ExclusionList, (zorvanta::WordList{toCp1251(QStringLiteral("ТЫ")).value()}));

    // The next solve's rows come sorted once they have their values.
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(form_->StringGrid3->item(0, 0)->text(), results().value(form_->resultIndex(0)));
    // The panel's checkbox is the same command.
    form_->GamePanel->SortByAdvice->click();
    QVERIFY(!form_->isSortByAdvice());
    QCOMPARE(results().value(0), form_->StringGrid3->item(0, 0)->text());
}

// The time chosen in the panel is the analysis' budget, and the list on show
// is thought over again for it.
void TestReplies::aNewThinkingTimeThinksAgain()
{
    setBoard(QStringLiteral("ФКЫТК/ЫЫ.ОТ/.ЫФТФ/ФОИИ./КЫФОИ"));
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(analysisLines().size(), 1);
    QComboBox* time = form_->GamePanel->ThinkTime;
    time->setCurrentIndex(time->findText(QStringLiteral("10 с")));
    QCOMPARE(form_->adviceBudgetMs, 10000);
    QVERIFY(form_->isAnalysingReplies());
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QCOMPARE(analysisLines().size(), 2);
    QCOMPARE(colours(), (QStringList{"КОТЫ red", "КОТ red", "ТОК red", "ТЫ green"}));
}

// КОТ's best move, into the gap of the fourth row, is the second of its two:
// the label says why the round starts there.
void TestReplies::moveLabelNamesTheBestMove()
{
    setBoard(mixedBoard);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    const int row = static_cast<int>(results().indexOf(QStringLiteral("КОТ")));
    QVERIFY(row >= 0);

    const QStringList captions{QStringLiteral("лучший ход, 2 из 2"), QStringLiteral("ход 1 из 2"),
                               QStringLiteral("лучший ход, 2 из 2")};
    for (const QString& caption : captions) {
        QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(row, 20));
        QCOMPARE(form_->Label82->caption(), caption);
    }
    // The label fits in the window's free line beside the board.
    QVERIFY(form_->Label82->geometry().right() < form_->StringGrid2->x());
}

QTEST_MAIN(TestReplies)

void TestReplies::aJobDroppedBeforeItIsTakenLeavesTheThreadIdle()
{
    // The window waits for an idle thread before it builds the trees again:
    // a job given up before the thread woke to it must not leave it "busy".
    zorvanta::Trees trees;
    zorvanta::BuildTrees(trees, {toCp1251(QStringLiteral("КОТ")).value(), toCp1251(QStringLiteral("ТОК")).value()});
    zorvanta::Board board;
    board.cells.fill(zorvanta::Star);
    const std::string row = toCp1251(QStringLiteral("КО")).value();
    std::copy(row.begin(), row.end(), board.cells.begin());
    const zorvanta::WordList results{toCp1251(QStringLiteral("КОТ")).value()};
    TReplyThread thread(trees);
    for (int round = 0; round < 100; ++round) {
        thread.analyse(board, {}, results, round, {}, 2);
        if (round % 2 == 1)
            thread.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!thread.isBusy(), 5000);
    }
}

#include "test_replies.moc"
