// SPDX-License-Identifier: MIT
// test_run_events.cpp: what the user does while a solve holds the window, on a
// dense late-game board and the bundled dictionary. Every event is posted to
// the window as the window system delivers it, so it arrives only when the
// run lets the window process events, routed by position and focus.
#include <QApplication>
#include <QStandardPaths>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "gamestore.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

// Rows top to bottom, "*" for an empty cell.
const QString denseBoard = QStringLiteral("КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*");
// Its log and result count, as the command-line solver gives them.
const QStringList denseLog = {QStringLiteral("1й список: 62529"), QStringLiteral("2й список: 19997"),
                              QStringLiteral("3й список: 629964")};
constexpr int denseResults = 166;
// A quick board for what does not need a long run.
const QString lightBoard = QStringLiteral("*****/*****/*БОЧК/*****/*****");
constexpr int targetRow = 2; // the empty cell at the start of the middle row
constexpr int targetColumn = 0;
constexpr int blankPanel = 33;

// Queues `input` for the next time the window processes events. A mouse
// event is made only then: events of one pointer share their point, so a
// second one made before the first is delivered would move the first.
void later(TForm1& form, std::function<void()> input)
{
    QMetaObject::invokeMethod(&form, std::move(input), Qt::QueuedConnection);
}

// A left click at `pos` inside `widget` (its centre by default), through the window as the window system sends it.
void postClick(TForm1& form, QWidget* widget, QPoint pos = QPoint())
{
    const QPoint inWindow = widget->mapTo(&form, pos.isNull() ? widget->rect().center() : pos);
    later(form, [&form, inWindow] { QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow); });
}

// Keys for whichever control has the keyboard focus.
void postTyping(TForm1& form, const QString& text)
{
    later(form, [&form, text] {
        for (const QChar c : text)
            QTest::keyClick(form.windowHandle(), c.toLatin1());
    });
}

void postCloseRequest(TForm1& form)
{
    QCoreApplication::postEvent(form.windowHandle(), new QCloseEvent);
}

// The log's lines after the word list's report, which opens it at start-up.
QStringList logLines(const TForm1& form)
{
    return withoutDictionaryReport(form.Memo2->toPlainText().split('\n', Qt::SkipEmptyParts));
}

QStringList results(const TForm1& form)
{
    QStringList out;
    for (const zorvanta::Word& word : form.ResultList)
        out << fromCp1251(word);
    return out;
}

// Each result row's word with the colour its verdict gave it, once the analysis is done.
QStringList resultColours(const TForm1& form)
{
    QStringList out;
    for (int row = 0; row < static_cast<int>(form.ResultList.size()); ++row) {
        const QTableWidgetItem* item = form.StringGrid3->item(row, 0);
        const QVariant colour = item ? item->data(Qt::BackgroundRole) : QVariant();
        out << (item ? item->text() : QString()) + ' '
                   + (colour.isValid() ? colour.value<QColor>().name() : QStringLiteral("none"));
    }
    return out;
}

QString heldBoard(const TForm1& form)
{
    return fromCp1251(std::string(form.Board.cells.begin(), form.Board.cells.end()));
}

QStringList resultGrid(const TForm1& form)
{
    QStringList out;
    for (int row = 0; row < form.StringGrid3->rowCount(); ++row) {
        const QTableWidgetItem* item = form.StringGrid3->item(row, 0);
        out << (item ? item->text() : QString());
    }
    return out;
}

// Notes what the window showed when it was hidden.
class HideWatcher : public QObject {
public:
    bool hidden = false;
    bool hiddenInRun = false;
    QString resultsShown;
    std::function<QString()> shownResults;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            hiddenInRun = static_cast<TForm1*>(watched)->isSolving();
            resultsShown = shownResults();
        }
        return false;
    }
};

} // namespace

class RunEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eventsDuringRun();
    void boardLockedDuringRun_data();
    void boardLockedDuringRun();
    void focusAfterRun_data();
    void focusAfterRun();
    void replacingTheGameDuringWork_data();
    void replacingTheGameDuringWork();

private:
    void setBoard(const QString& cells);

    QString startDir_;
    std::unique_ptr<TForm1> form_;
};

void RunEvents::initTestCase()
{
    // The window reads the player's own words from its data folder: a scratch one.
    QStandardPaths::setTestModeEnabled(true);
    startDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(ZORVANTA_DATA_DIR)));
    form_ = std::make_unique<TForm1>();
    // How deep the analysis gets in its time depends on the machine's load,
    // and these cases compare two runs' colours: two plies, always the same.
    form_->adviceDepthLimit = 2;
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void RunEvents::cleanupTestCase()
{
    form_.reset();
    QDir::setCurrent(startDir_);
}

void RunEvents::setBoard(const QString& cells)
{
    const std::optional<std::string> bytes = toCp1251(QString(cells).remove('/'));
    QVERIFY(bytes && bytes->size() == form_->Board.cells.size());
    std::copy(bytes->begin(), bytes->end(), form_->Board.cells.begin());
    form_->ShowBoard();
    const QTableWidget* grid = form_->StringGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(targetRow, targetColumn)).center());
    QCOMPARE(form_->Board.CurRow, targetRow);
    QCOMPARE(form_->Board.CurCol, targetColumn);
}

// A palette letter and the blank key in stage 1, clicks and typing in
// the log in stage 3, repeated clicks on the locked solve button throughout
// and a close request in stage 4: the run goes on undisturbed, and the window
// closes only once it has shown the results.
void RunEvents::eventsDuringRun()
{
    // The undisturbed run first, of the board that the disturbed run also ends
    // with; the click in the log below finds the first run's lines at the top.
    form_->Memo2->clear();
    setBoard(denseBoard);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QCOMPARE(logLines(*form_), denseLog);
    const QStringList expected = results(*form_);
    QCOMPARE(expected.size(), denseResults);
    const QStringList expectedGrid = resultGrid(*form_);

    setBoard(denseBoard);
    QStringList targetCellShown;
    const QObject connections;
    connect(form_->StringGrid1, &QTableWidget::itemChanged, &connections, [&](QTableWidgetItem* item) {
        if (item->row() == targetRow && item->column() == targetColumn)
            targetCellShown << item->text();
    });
    HideWatcher watcher;
    watcher.shownResults = [this] { return form_->Label8->caption() + ':' + resultGrid(*form_).join(' '); };
    form_->installEventFilter(&watcher);

    struct Report {
        int stage;
        int percentage;
    };
    QList<Report> reports;
    bool visibleAfterCloseRequest = true;
    bool closeRequested = false;
    int lastStage = 0;
    form_->progressObserver = [&](int stage, int percentage) {
        // Each change is enough to see a stage begin again, and far fewer to keep.
        if (reports.isEmpty() || reports.last().stage != stage || reports.last().percentage != percentage)
            reports.append({stage, percentage});
        if (closeRequested)
            visibleAfterCloseRequest = visibleAfterCloseRequest && form_->isVisible();
        if (stage == lastStage)
            return;
        lastStage = stage;
        postClick(*form_, form_->SpeedButton4);
        if (stage == 1) {
            postClick(*form_, form_->LetterPanels[32]); // Я
            postClick(*form_, form_->LetterPanels[blankPanel]);
        } else if (stage == 3) {
            postClick(*form_, form_->Memo2->viewport(), QPoint(2, 2));
            postTyping(*form_, QStringLiteral("abc"));
        } else if (stage == 4) {
            postClick(*form_, form_->SpeedButton4);
            postCloseRequest(*form_);
            closeRequested = true;
        }
    };
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    form_->progressObserver = nullptr;
    QTest::qWait(20); // whatever the run left pending

    // Each stage once, in order, and stage 1 never started again.
    QVERIFY(!reports.isEmpty());
    for (qsizetype i = 1; i < reports.size(); ++i) {
        const Report& before = reports[i - 1];
        const Report& now = reports[i];
        QVERIFY2(now.stage > before.stage || (now.stage == before.stage && now.percentage >= before.percentage),
                 qPrintable(QStringLiteral("%1:%2 after %3:%4")
                                .arg(now.stage)
                                .arg(now.percentage)
                                .arg(before.stage)
                                .arg(before.percentage)));
    }
    QCOMPARE(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.stage == 1; }), 25);

    QVERIFY2(targetCellShown.isEmpty(), qPrintable(targetCellShown.join(',')));
    QCOMPARE(QString::fromStdString(std::string(form_->Board.cells.begin(), form_->Board.cells.end())),
             QString::fromStdString(*toCp1251(QString(denseBoard).remove('/'))));

    // Three new lines, the typing where the click in the log put it.
    QCOMPARE(logLines(*form_),
             QStringList({QStringLiteral("abc") + denseLog[0], denseLog[1], denseLog[2]}) + denseLog);
    QCOMPARE(results(*form_), expected);

    QVERIFY(visibleAfterCloseRequest);
    QVERIFY(watcher.hidden);
    QVERIFY(!watcher.hiddenInRun);
    QCOMPARE(watcher.resultsShown, QString::number(expected.size()) + ':' + expectedGrid.join(' '));

    // The request was answered: the next run leaves the window open.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    setBoard(lightBoard);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QVERIFY(form_->isVisible());
}

enum class Input { PaletteLetter, BlankPanel, LetterKey, DeleteKey, SpaceKey };

void RunEvents::boardLockedDuringRun_data()
{
    QTest::addColumn<int>("stage"); // the stage whose first progress report sends the input
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("column"); // the target's, in the middle row: 0 empty, 1 holds Б

    QTest::newRow("palette letter, stage 1") << 1 << int(Input::PaletteLetter) << 0;
    // Stage 3 no longer reads the board: a change then would leave results of the old one.
    QTest::newRow("palette letter, stage 3") << 3 << int(Input::PaletteLetter) << 0;
    QTest::newRow("blank panel, stage 4") << 4 << int(Input::BlankPanel) << 1;
    QTest::newRow("letter key, stage 1") << 1 << int(Input::LetterKey) << 0;
    QTest::newRow("Delete, stage 3") << 3 << int(Input::DeleteKey) << 1;
    QTest::newRow("Space, stage 4") << 4 << int(Input::SpaceKey) << 1;
}

// Input that would change the board arrives while the run holds it: the run
// ends with the board it read, and its results and their colours belong to it.
// The keys go to the board view itself, as a filter on it sees them.
void RunEvents::boardLockedDuringRun()
{
    QFETCH(int, stage);
    QFETCH(int, input);
    QFETCH(int, column);

    setBoard(lightBoard);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isAnalysingReplies());
    const QString board = heldBoard(*form_);
    const QStringList expected = resultColours(*form_);
    QVERIFY(!expected.isEmpty());

    setBoard(lightBoard);
    const QTableWidget* grid = form_->StringGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(targetRow, column)).center());
    bool sent = false;
    form_->progressObserver = [&](int reporting, int) {
        if (reporting != stage || std::exchange(sent, true))
            return;
        switch (Input(input)) {
        case Input::PaletteLetter:
            postClick(*form_, form_->LetterPanels[32]); // Я
            break;
        case Input::BlankPanel:
            postClick(*form_, form_->LetterPanels[blankPanel]);
            break;
        case Input::LetterKey:
            later(*form_, [this] { QTest::keyClick(form_->StringGrid1, Qt::Key_F); });
            break;
        case Input::DeleteKey:
            later(*form_, [this] { QTest::keyClick(form_->StringGrid1, Qt::Key_Delete); });
            break;
        case Input::SpaceKey:
            later(*form_, [this] { QTest::keyClick(form_->StringGrid1, Qt::Key_Space); });
            break;
        }
    };
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    form_->progressObserver = nullptr;
    QVERIFY(sent);
    QTest::qWait(20); // whatever the run left pending
    QTRY_VERIFY(!form_->isAnalysingReplies());

    QCOMPARE(heldBoard(*form_), board);
    for (int row = 0; row < 5; ++row) {
        for (int c = 0; c < 5; ++c) {
            const QChar cell = board.at(5 * row + c);
            QCOMPARE(form_->StringGrid1->item(row, c)->text(), cell == '*' ? QString() : QString(cell));
        }
    }
    QCOMPARE(resultColours(*form_), expected);
}

void RunEvents::focusAfterRun_data()
{
    QTest::addColumn<bool>("logClicked");
    QTest::addColumn<QString>("logTail"); // what follows the run's last log line after typing "f"
    QTest::addColumn<QString>("target"); // the target cell after typing "f"

    QTest::newRow("board view keeps it") << false << QString() << QStringLiteral("А");
    // The user has moved on to the log: keys typed as the run ends must not land on the board.
    QTest::newRow("log clicked during the run") << true << QStringLiteral("f") << QString();
}

void RunEvents::focusAfterRun()
{
    QFETCH(bool, logClicked);
    QFETCH(QString, logTail);
    QFETCH(QString, target);

    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    setBoard(lightBoard);
    form_->StringGrid1->setFocus();
    form_->Memo2->clear();
    form_->progressObserver = [&, clicked = false](int stage, int) mutable {
        if (stage == 3 && logClicked && !clicked) {
            postClick(*form_, form_->Memo2->viewport(), form_->Memo2->viewport()->rect().bottomRight());
            clicked = true;
        }
    };
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    form_->progressObserver = nullptr;
    // The analysis of the answers that follows the run adds its line at its
    // own time: let it come before typing.
    QTRY_VERIFY(!form_->isAnalysingReplies());
    QStringList log = logLines(*form_);
    QCOMPARE(log.size(), 4);
    QVERIFY(log.last().startsWith(QStringLiteral("Анализ ответов: ")));

    QTest::keyClick(form_->windowHandle(), 'f');
    QCOMPARE(form_->StringGrid1->item(targetRow, targetColumn)->text(), target);
    log.last() += logTail;
    QCOMPARE(logLines(*form_), log);
}

void RunEvents::replacingTheGameDuringWork_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inAnalysis"); // else in the solve

    QTest::newRow("Ctrl+O, solve") << int(Qt::Key_O) << false;
    QTest::newRow("Ctrl+O, analysis") << int(Qt::Key_O) << true;
    QTest::newRow("Ctrl+N, solve") << int(Qt::Key_N) << false;
    QTest::newRow("Ctrl+N, analysis") << int(Qt::Key_N) << true;
}

// A command that replaces the game, given while the solve or the analysis
// runs, must not put another game under that work: whether the command waits,
// stops the work or is refused, the results and their colours at the end are
// those of the board shown.
void RunEvents::replacingTheGameDuringWork()
{
    QFETCH(int, key);
    QFETCH(bool, inAnalysis);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("light.txt"));
    zorvanta::Game light(zorvanta::StartOfNewGame(true));
    zorvanta::Cells cells;
    const std::string bytes = *toCp1251(QString(lightBoard).remove('/'));
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = bytes[i] == '*' ? zorvanta::Star : static_cast<unsigned char>(bytes[i]);
    QVERIFY(!light.SetUp(cells));
    QVERIFY(gamestore::save(file, light));

    // Whatever box the command opens is answered: yes, and this file.
    QTimer answer;
    answer.setInterval(0);
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->buttons().constFirst()->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept is not public
        }
    });
    answer.start();

    setBoard(denseBoard);
    const auto press = [this, key] {
        QTest::keyClick(form_->windowHandle(), Qt::Key(key), Qt::ControlModifier);
    };
    bool posted = false;
    // The analysis is held at its first word until the command has been given.
    std::atomic<bool> held{inAnalysis};
    form_->replyObserver = [&held](int) {
        while (held)
            QThread::msleep(1);
    };
    form_->progressObserver = [&](int stage, int) {
        if (stage == 3 && !posted && !inAnalysis) {
            posted = true;
            later(*form_, press);
        }
    };
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    form_->progressObserver = nullptr;
    if (inAnalysis) {
        QVERIFY(form_->isAnalysingReplies());
        // A box closed may leave the window inactive, and a shortcut needs it active.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        press();
        posted = true;
    }
    held = false;
    QTRY_VERIFY(!form_->isSolving() && !form_->isReplyThreadBusy() && !form_->isAnalysingReplies());
    form_->replyObserver = nullptr;
    QVERIFY(posted);
    const QString shown = heldBoard(*form_);
    const QStringList found = resultColours(*form_);
    answer.stop();

    // The board shown solved again, undisturbed.
    if (shown.count(QLatin1Char('*')) == 25) {
        QCOMPARE(found, QStringList());
        return;
    }
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QTRY_VERIFY(!form_->isReplyThreadBusy() && !form_->isAnalysingReplies());
    QCOMPARE(heldBoard(*form_), shown);
    QCOMPARE(found, resultColours(*form_));
}

QTEST_MAIN(RunEvents)
#include "test_run_events.moc"
