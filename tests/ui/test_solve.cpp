// SPDX-License-Identifier: MIT
// test_solve.cpp: the solve command in the real window, driven as the user drives it.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <new>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

// Two-letter and three-letter words the fixture boards can make, one they
// cannot (ЙА: no word begins with Й) and one out of reach (КОТ).
const QStringList fixtureDictionary = {"АД", "АЗ", "ДА", "НА", "ЙА", "БАК", "БАР", "ОБА", "КОТ"};

// А at (1,1) and Б at (1,2): 32 chains, 8 distinct, 240 expansions.
const QString twoLetters = "АБ***/*****/*****/*****/*****";
const QStringList twoLettersLog = {"1й список: 32", "2й список: 8", "3й список: 240"};
const QStringList twoLettersResults = {"ОБА", "БАР", "БАК", "АЗ", "ДА", "НА", "АД"};

const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

std::string bytes(const QString& text)
{
    const auto encoded = toCp1251(text);
    Q_ASSERT(encoded);
    return *encoded;
}

// Rows top to bottom, "/" between them, "*" for an empty cell.
void setBoard(TForm1& form, QString rows)
{
    rows.remove('/');
    const std::string cells = bytes(rows);
    Q_ASSERT(cells.size() == form.Board.cells.size());
    std::copy(cells.begin(), cells.end(), form.Board.cells.begin());
    form.ShowBoard();
}

double seconds(const QString& elapsed)
{
    return elapsed.section(' ', 0, 0).toDouble();
}

QStringList logLines(const TForm1& form)
{
    const QString text = form.Memo2->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

QString gridText(const QTableWidget* grid, int row, int column = 0)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QList<QWidget*> lockedControls(const TForm1& form)
{
    QList<QWidget*> locked = {form.SpeedButton4, form.SpeedButton5, form.Edit1,       form.SpeedButton3,
                              form.CheckBox1,    form.StringGrid1,  form.StringGrid2, form.StringGrid3};
    for (int number = 1; number <= 33; ++number)
        locked << form.LetterPanels[static_cast<std::size_t>(number)];
    return locked;
}

bool allEnabled(const TForm1& form, bool enabled)
{
    for (QWidget* control : lockedControls(form))
        if (control->isEnabled() != enabled)
            return false;
    return true;
}

// What the status display shows, to prove that a command left it alone.
QStringList statusDisplay(const TForm1& form)
{
    QStringList shown;
    for (const TLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6,
                                form.Label8, form.Label9, form.Label79})
        shown << label->caption() + '|' + label->fontColor().name();
    shown << form.Memo2->toPlainText();
    for (int row = 0; row < form.StringGrid3->rowCount(); ++row)
        shown << gridText(form.StringGrid3, row);
    return shown;
}

// Closes every message box that opens while it lives, noting what it showed.
class BoxWatcher {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    BoxWatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            box->buttons().constFirst()->click();
        });
        timer_.start();
    }

    QList<Box> boxes;

private:
    QTimer timer_;
};

} // namespace

class TestSolve : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void run_data();
    void run();
    void twoRunsAfterNewGame();
    void secondRunStartsClean();
    void listsKeepTheirMemory();
    void nothingToSolve_data();
    void nothingToSolve();
    void duringRun();
    void windowLiveDuringRun();
    void closeDuringRun();
    void focusReturnsToTheBoard();
    void paletteDuringStageOne();
    void failingStage_data();
    void failingStage();
    void elapsedTimeText_data();
    void elapsedTimeText();

private:
    void solve() { QTest::mouseClick(form->SpeedButton4, Qt::LeftButton); }

    std::optional<DictionaryDir> dictionary;
    std::unique_ptr<TForm1> form;
};

void TestSolve::initTestCase()
{
    // The elapsed time's separator follows the locale; pin it for the checks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    dictionary.emplace(DictionaryDir::lines(fixtureDictionary));
}

void TestSolve::init()
{
    form = std::make_unique<TForm1>();
    QCOMPARE(form->Label77->caption(), QString::number(fixtureDictionary.size()));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestSolve::cleanup()
{
    form.reset();
}

// Locking the board view moves the focus on to the log; after the run
// letters must go straight to the board again.
void TestSolve::focusReturnsToTheBoard()
{
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->StringGrid1->setFocus();
    setBoard(*form, twoLetters);
    solve();
    QCOMPARE(QApplication::focusWidget(), form->StringGrid1);
}

void TestSolve::run_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("exclusions");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("two letters") << twoLetters << QStringList() << twoLettersLog << twoLettersResults;
    // Exclusions match exactly: the small "да" leaves ДА in.
    QTest::newRow("exclusions") << twoLetters << QStringList{"БАР", "да"} << twoLettersLog
                                << QStringList{"ОБА", "БАК", "АЗ", "ДА", "НА", "АД"};
    QTest::newRow("nothing found") << "Ж****/*****/*****/*****/*****" << QStringList()
                                   << QStringList{"1й список: 10", "2й список: 2", "3й список: 60"}
                                   << QStringList();
}

void TestSolve::run()
{
    QFETCH(QString, board);
    QFETCH(QStringList, exclusions);
    QFETCH(QStringList, log);
    QFETCH(QStringList, results);

    setBoard(*form, board);
    for (const QString& word : exclusions)
        form->ExclusionList.push_back(bytes(word));
    solve();

    QCOMPARE(logLines(*form), log);
    QCOMPARE(form->Label79->caption(), log.last().section(' ', -1));
    QCOMPARE(form->Label8->caption(), QString::number(results.size()));
    for (const TLabel* percentage : {form->Label2, form->Label4, form->Label6})
        QCOMPARE(percentage->caption(), QString("100 %"));
    for (const TLabel* row : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5, form->Label6})
        QCOMPARE(row->fontColor(), green);
    QVERIFY2(QRegularExpression("^\\d+\\.\\d c$").match(form->Label9->caption()).hasMatch(),
             qPrintable(form->Label9->caption()));
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(allEnabled(*form, true));

    QCOMPARE(form->StringGrid3->rowCount(), std::max<int>(results.size(), 1));
    QStringList shown;
    for (int row = 0; row < form->StringGrid3->rowCount(); ++row)
        shown << gridText(form->StringGrid3, row);
    if (results.isEmpty())
        results << QString();
    QCOMPARE(shown, results);
}

// The long lists are emptied, not given back: a smaller solve after a larger
// one writes into the memory of the first, touches no new pages and leaves the
// capacity as it was.
void TestSolve::listsKeepTheirMemory()
{
    setBoard(*form, twoLetters);
    solve();
    const auto* candidates = form->CandidateList.data();
    const auto* expanded = form->ExpandedList.runs().data();
    const std::size_t candidateCapacity = form->CandidateList.capacity();
    const std::size_t expandedCapacity = form->ExpandedList.runs().capacity();
    QVERIFY(candidateCapacity >= 32 && expandedCapacity >= 8);

    form->ResetGame();
    setBoard(*form, "А****/*****/*****/*****/*****");
    solve();
    QCOMPARE(logLines(*form), (QStringList{"1й список: 10", "2й список: 2", "3й список: 60"}));
    QCOMPARE(form->CandidateList.data(), candidates);
    QCOMPARE(form->CandidateList.capacity(), candidateCapacity);
    QCOMPARE(form->ExpandedList.runs().data(), expanded);
    QCOMPARE(form->ExpandedList.runs().capacity(), expandedCapacity);
}

void TestSolve::twoRunsAfterNewGame()
{
    setBoard(*form, twoLetters);
    solve();
    QCOMPARE(logLines(*form).size(), 3);

    form->ResetGame();
    QVERIFY(logLines(*form).isEmpty());
    setBoard(*form, twoLetters);
    solve();
    solve();
    QCOMPARE(logLines(*form), twoLettersLog + twoLettersLog);
    QCOMPARE(form->Label8->caption(), QString::number(twoLettersResults.size()));
}

// The first report of a run shows the status display as the run has set it,
// nothing of the run before: every row black save stage 1's red one, and
// every figure back at zero.
void TestSolve::secondRunStartsClean()
{
    setBoard(*form, twoLetters);
    solve();
    QCOMPARE(form->Label1->fontColor(), green);

    QStringList shown;
    QString time;
    qint64 elapsed = -1;
    form->progressObserver = [&](int, int) {
        if (elapsed >= 0)
            return;
        elapsed = form->StartTime.elapsed();
        for (const TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5,
                                    form->Label6, form->Label8, form->Label79})
            shown << label->caption() + " | " + label->fontColor().name();
        time = form->Label9->caption();
    };
    solve();

    const QString r = " | " + red.name(), k = " | " + black.name();
    QCOMPARE(shown, (QStringList{"Получение списка слов:" + r, "0 %" + r, "Расширение списка слов:" + k, "0 %" + k,
                                 "Поиск по словарю:" + k, "0 %" + k, "0 | #0000ff", "0 | #808080"}));
    // Only a run held up 50 ms before its first report could have ticked the time on.
    if (elapsed < 50)
        QCOMPARE(time, QString("0 c"));
    QCOMPARE(logLines(*form), twoLettersLog + twoLettersLog);
}

void TestSolve::nothingToSolve_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("message");

    QTest::newRow("empty board") << "*****/*****/*****/*****/*****" << false;
    QTest::newRow("full board") << "КОРОВ/АРЕНА/ЯБОЧК/АДЛОМ/ТРАВА" << true;
}

void TestSolve::nothingToSolve()
{
    QFETCH(QString, board);
    QFETCH(bool, message);

    // A finished run first, so a stray stage would visibly reset the display.
    setBoard(*form, twoLetters);
    solve();
    const QStringList before = statusDisplay(*form);
    const std::size_t matches = form->MatchList.size();

    setBoard(*form, board);
    BoxWatcher watcher;
    solve();
    QTest::qWait(50);

    QCOMPARE(statusDisplay(*form), before);
    QCOMPARE(form->MatchList.size(), matches);
    QVERIFY(allEnabled(*form, true));
    QCOMPARE(watcher.boxes.size(), message ? 1 : 0);
    if (message) {
        const BoxWatcher::Box& box = watcher.boxes.constFirst();
        QCOMPARE(box.title, QString("Zorvanta"));
        QCOMPARE(box.text, QString("Поле заполнено. Искать решение бессмысленно :)"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

// What the window shows at each progress report, seen from inside the run.
void TestSolve::duringRun()
{
    struct Report {
        int stage;
        bool locked;
        bool ticking;
        QString percentage;
        QColor color;
    };
    QList<Report> reports;
    bool secondRunTried = false;
    form->progressObserver = [&](int stage, int) {
        if (!secondRunTried) {
            secondRunTried = true;
            form->SpeedButton1Click(); // must not start a run inside this one
        }
        const TLabel* label = stage == 1 ? form->Label2 : stage == 3 ? form->Label4 : form->Label6;
        reports.append({stage, allEnabled(*form, false), form->Timer1->isActive(), label->caption(),
                        label->fontColor()});
    };
    setBoard(*form, twoLetters);
    solve();

    QStringList stageOne, stageThree;
    for (const Report& r : reports) {
        QVERIFY(r.locked);
        QVERIFY(r.ticking);
        QCOMPARE(r.color, red);
        if (r.stage == 1)
            stageOne << r.percentage;
        if (r.stage == 3)
            stageThree << r.percentage;
    }
    // Each report shows the percentage of the one before it.
    QStringList expectedOne{"0 %"};
    for (int k = 1; k < 25; ++k)
        expectedOne << QString::number(4 * k) + " %";
    QCOMPARE(stageOne, expectedOne);
    QCOMPARE(stageThree, (QStringList{"0 %", "12 %", "25 %", "38 %", "50 %", "62 %", "75 %", "88 %"}));
    QCOMPARE(int(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.stage == 4; })), 240);

    QCOMPARE(logLines(*form), twoLettersLog);
    QVERIFY(allEnabled(*form, true));
    QVERIFY(!form->Timer1->isActive());
}

// An event posted at the first report of each long stage is delivered at
// that same report once 15 ms have passed, and the elapsed time ticks while
// the run holds the thread.
void TestSolve::windowLiveDuringRun()
{
    QString report;
    QStringList delivered;
    double secondsInStageThree = 0;
    form->progressObserver = [&](int stage, int percentage) {
        const bool first = !report.startsWith(QString::number(stage) + ':');
        report = QString("%1:%2").arg(stage).arg(percentage);
        if (!first)
            return;
        if (stage == 3)
            secondsInStageThree = seconds(form->Label9->caption());
        QTimer::singleShot(0, form.get(), [&] { delivered << report; });
        QThread::msleep(stage == 1 ? 120 : 20);
    };
    setBoard(*form, twoLetters);
    solve();

    QCOMPARE(delivered, (QStringList{"1:4", "3:12", "4:0"}));
    QVERIFY2(secondsInStageThree >= 0.1, qPrintable(QString::number(secondsInStageThree)));
    QVERIFY(seconds(form->Label9->caption()) >= secondsInStageThree);
}

void TestSolve::closeDuringRun()
{
    bool closedInRun = true;
    bool visibleInRun = false;
    form->progressObserver = [&](int stage, int percentage) {
        if (stage == 3 && percentage == 12) {
            closedInRun = form->close();
            visibleInRun = form->isVisible();
        }
    };
    setBoard(*form, twoLetters);
    solve();

    QVERIFY(!closedInRun);
    QVERIFY(visibleInRun);
    QCOMPARE(logLines(*form), twoLettersLog);
    QCOMPARE(form->Label8->caption(), QString::number(twoLettersResults.size()));
    QCOMPARE(gridText(form->StringGrid3, 0), twoLettersResults.first());
    QVERIFY(!form->isVisible());
}

// A palette click while stage 1 runs enters nothing: the run reads the board
// it started with from its first start cell to its last, and the board on
// show is still that one when its results come.
void TestSolve::paletteDuringStageOne()
{
    setBoard(*form, "А****/*****/*****/*****/*****");
    bool canSelect = true;
    form->StringGrid1SelectCell(1, 0, canSelect); // the board view is locked during the run
    form->progressObserver = [&](int stage, int percentage) {
        if (stage == 1 && percentage == 4)
            QTest::mouseClick(form->LetterPanels[2], Qt::LeftButton); // Б
    };
    solve();

    QCOMPARE(gridText(form->StringGrid1, 0, 1), QString());
    QCOMPARE(form->Board.cells[1], zorvanta::Star);
    QCOMPARE(logLines(*form), (QStringList{"1й список: 10", "2й список: 2", "3й список: 60"}));
}

void TestSolve::failingStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("loggedLines");

    QTest::newRow("stage 1") << 1 << 0;
    QTest::newRow("stage 3") << 3 << 2;
    QTest::newRow("stage 4") << 4 << 3;
}

void TestSolve::failingStage()
{
    QFETCH(int, stage);
    QFETCH(int, loggedLines);

    form->progressObserver = [&](int s, int) {
        if (s == stage)
            throw std::bad_alloc();
    };
    setBoard(*form, twoLetters);
    {
        BoxWatcher watcher;
        solve();
        QTRY_COMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.constFirst().title, QString("Zorvanta"));
        QCOMPARE(watcher.boxes.constFirst().text, QString("Out of memory."));
        QCOMPARE(watcher.boxes.constFirst().icon, QMessageBox::Critical);
    }
    QCOMPARE(logLines(*form).size(), loggedLines);
    QCOMPARE(form->Label8->caption(), QString("0"));
    const TLabel* failed = stage == 1 ? form->Label2 : stage == 3 ? form->Label4 : form->Label6;
    QCOMPARE(failed->fontColor(), red);
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(allEnabled(*form, true));

    // The window is fit for the next run.
    form->progressObserver = nullptr;
    solve();
    QCOMPARE(logLines(*form).mid(loggedLines), twoLettersLog);
    QCOMPARE(form->Label8->caption(), QString::number(twoLettersResults.size()));
}

void TestSolve::elapsedTimeText_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QTest::newRow("0") << qint64(0) << english << "0.0 c";
    QTest::newRow("49") << qint64(49) << english << "0.0 c";
    QTest::newRow("50") << qint64(50) << english << "0.1 c";
    QTest::newRow("149") << qint64(149) << english << "0.1 c";
    QTest::newRow("150") << qint64(150) << english << "0.2 c";
    QTest::newRow("950 carries") << qint64(9950) << english << "10.0 c";
    QTest::newRow("no grouping") << qint64(12345678) << english << "12345.7 c";
    QTest::newRow("comma 50") << qint64(50) << russian << "0,1 c";
    QTest::newRow("comma 61950") << qint64(61950) << russian << "62,0 c";
    QTest::newRow("comma no grouping") << qint64(12345678) << russian << "12345,7 c";
}

void TestSolve::elapsedTimeText()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);

    const QLocale saved;
    QLocale::setDefault(locale);
    const QString text = TForm1::elapsedTimeText(milliseconds);
    QLocale::setDefault(saved);
    QCOMPARE(text, shown);
}

QTEST_MAIN(TestSolve)
#include "test_solve.moc"
