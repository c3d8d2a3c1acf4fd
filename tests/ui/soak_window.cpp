// SPDX-License-Identifier: MIT
// soak_window.cpp: long use of the real window. Turn after turn the user
// enters letters with the palette and the keyboard, solves, waits for the
// answers to every result, picks a result and excludes it, and starts a new
// game every tenth turn, on the bundled dictionary. Every turn is checked;
// the memory must stay flat once the games have repeated. Run on demand (`make soak`), not with the other tests.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's run-time library has it; GCC ships no header declaring it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "cp1251text.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

constexpr int Turns = 1000;
constexpr int TurnsPerGame = 10;
// The games repeat after this many, so from then on every board, list and
// grid size has been seen before and any growth is a leak, not a new peak.
constexpr int DistinctGames = 10;
constexpr int SettledTurn = TurnsPerGame * DistinctGames;
// Growth allowed after SettledTurn. The resident size hides small leaks in
// freed memory kept for reuse, so the allocated bytes are held closer; the
// allocator's per-thread caches of freed blocks make up their slack.
constexpr long ResidentTolerance = 2 * 1024 * 1024;
constexpr long HeapTolerance = 256 * 1024;
const QList<int> ReportedTurns = {1, 10, 100, 500, 1000};

// Letters common enough to make words, as the palette numbers them (А = 1).
const QString PaletteLetters = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
const QString CommonLetters = QStringLiteral("ААЕЕИИООНРСТКЛВМДПУБГЯЬЫЗ");

// Keys of the US layout that carry common letters on the Russian one.
struct LetterKey {
    Qt::Key key;
    QChar letter;
};
const std::array<LetterKey, 10> LetterKeys = {{{Qt::Key_F, u'А'},
                                               {Qt::Key_T, u'Е'},
                                               {Qt::Key_B, u'И'},
                                               {Qt::Key_J, u'О'},
                                               {Qt::Key_Y, u'Н'},
                                               {Qt::Key_H, u'Р'},
                                               {Qt::Key_C, u'С'},
                                               {Qt::Key_N, u'Т'},
                                               {Qt::Key_R, u'К'},
                                               {Qt::Key_K, u'Л'}}};

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : -1;
}

// The bytes the program holds from the allocator, the large blocks it maps
// for them included.
long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
#endif
}

QString megabytes(long bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 2) + QStringLiteral(" MB");
}

// Runs `action`, answering Yes to every modal box it opens; returns their texts.
QStringList answeringYes(const std::function<void()>& action)
{
    QStringList texts;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        box->button(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    return texts;
}

QString cellText(const QTableWidget* grid, int row, int column = 0)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Every message box on the offscreen platform warns that it cannot pass on
// size hints; a thousand of those would bury the figures.
QtMessageHandler passOn = nullptr;
void withoutSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        passOn(type, context, message);
}

QString shown(const zorvanta::Word& word)
{
    return fromCp1251(word);
}

} // namespace

class SoakWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thousandTurns();

private:
    void playTurn(int turn);
    void enterLetter(std::mt19937& random, bool byKeyboard);
    void solve(int runsInGame);
    void excludeOneResult(std::mt19937& random);
    void newGame(int game);
    void clickCell(QTableWidget* grid, int row, int column);
    QString board() const; // the board view's 25 cells, "." for an empty one

    QString startDir_;
    std::unique_ptr<TForm1> form_;
    std::mt19937 random_;
    long resultsFound_ = 0;
    long wordsExcluded_ = 0;
};

void SoakWindow::initTestCase()
{
    passOn = qInstallMessageHandler(withoutSizeHintWarnings);
    startDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(ZORVANTA_DATA_DIR)));
    form_ = std::make_unique<TForm1>();
    QVERIFY2(form_->Label77->caption().toInt() > 20000, qPrintable(form_->Label77->caption()));
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void SoakWindow::cleanupTestCase()
{
    form_.reset();
    QDir::setCurrent(startDir_);
    qInstallMessageHandler(passOn);
}

void SoakWindow::clickCell(QTableWidget* grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index); // as the user scrolls a long result list
    const QRect cell = grid->visualRect(index);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

QString SoakWindow::board() const
{
    QString out;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            out += cellText(form_->StringGrid1, row, column).isEmpty() ? QStringLiteral(".")
                                                                       : cellText(form_->StringGrid1, row, column);
    return out;
}

// Clicks an empty cell, then gives it a letter from the palette or the keyboard.
void SoakWindow::enterLetter(std::mt19937& random, bool byKeyboard)
{
    QString cells = board();
    QList<int> empty;
    for (int i = 0; i < cells.size(); ++i)
        if (cells[i] == u'.')
            empty << i;
    QVERIFY(empty.size() > 1); // a full board has nothing left to solve
    const int cell = empty[int(random() % empty.size())];
    clickCell(form_->StringGrid1, cell / 5, cell % 5);

    QChar letter;
    if (byKeyboard) {
        const LetterKey& key = LetterKeys[random() % LetterKeys.size()];
        QTest::keyClick(form_->StringGrid1, key.key);
        letter = key.letter;
    } else {
        letter = CommonLetters[int(random() % CommonLetters.size())];
        QTest::mouseClick(form_->LetterPanels[std::size_t(PaletteLetters.indexOf(letter) + 1)], Qt::LeftButton);
    }
    cells[cell] = letter;
    QCOMPARE(board(), cells);
}

void SoakWindow::solve(int runsInGame)
{
    const QStringList boxes = answeringYes([this] { QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));

    // The answers to every result follow on their thread; each row gets its
    // verdict, and the log a line of its own after the run's three.
    if (!form_->ResultList.empty())
        QTRY_VERIFY(!form_->isAnalysingReplies());
    QStringList log = form_->Memo2->toPlainText().split('\n', Qt::SkipEmptyParts);
    if (!form_->ResultList.empty()) {
        QVERIFY(log.takeLast().startsWith(QStringLiteral("Анализ ответов: ")));
        for (int row = 0; row < int(form_->ResultList.size()); ++row)
            QVERIFY2(form_->replyVerdict(row), qPrintable(shown(form_->ResultList[std::size_t(row)])));
    }
    log.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Анализ ответов: ")); });
    QCOMPARE(log.size(), 3 * runsInGame);
    QVERIFY(log.last().startsWith(QStringLiteral("3й список: ")));
    QCOMPARE(form_->Label8->caption(), QString::number(form_->ResultList.size()));
    resultsFound_ += long(form_->ResultList.size());
    QCOMPARE(form_->StringGrid3->rowCount(), std::max<int>(int(form_->ResultList.size()), 1));
    const std::set<zorvanta::Word> excluded(form_->ExclusionList.begin(), form_->ExclusionList.end());
    for (const zorvanta::Word& word : form_->ResultList)
        QVERIFY2(!excluded.count(word), qPrintable(shown(word)));
    for (QWidget* control : {(QWidget*)form_->SpeedButton4, (QWidget*)form_->SpeedButton5, (QWidget*)form_->Edit1,
                             (QWidget*)form_->StringGrid1, (QWidget*)form_->StringGrid3})
        QVERIFY(control->isEnabled());
}

void SoakWindow::excludeOneResult(std::mt19937& random)
{
    const int count = int(form_->ResultList.size());
    if (count == 0)
        return;
    const int row = int(random() % count);
    clickCell(form_->StringGrid3, row, 0);
    const QString word = shown(form_->ResultList[std::size_t(row)]);
    QCOMPARE(form_->Edit1->text(), word);

    const std::size_t before = form_->ExclusionList.size();
    const QStringList boxes = answeringYes([this] { QTest::mouseClick(form_->SpeedButton3, Qt::LeftButton); });
    QCOMPARE(boxes, QStringList{QStringLiteral("Добавить в исключения слово?\n\n") + word});
    QCOMPARE(form_->ExclusionList.size(), before + 1);
    QCOMPARE(shown(form_->ExclusionList.back()), word);
    QCOMPARE(cellText(form_->StringGrid2, int(before)), word);
    QVERIFY(form_->Edit1->text().isEmpty());
    ++wordsExcluded_;
}

// Every other game starts from the start word instead of an empty board.
void SoakWindow::newGame(int game)
{
    const bool empty = game % 2 == 0;
    if (form_->CheckBox1->isChecked() != empty)
        QTest::mouseClick(form_->CheckBox1, Qt::LeftButton);
    QCOMPARE(form_->CheckBox1->isChecked(), empty);
    const QStringList boxes = answeringYes([this] { QTest::mouseClick(form_->SpeedButton5, Qt::LeftButton); });
    QCOMPARE(boxes, QStringList{QStringLiteral("Очистить поле и начать новую игру?")});
    QCOMPARE(board(), empty ? QString(25, u'.') : QStringLiteral("..........БОЧКА.........."));
    QVERIFY(form_->Memo2->toPlainText().isEmpty());
    QCOMPARE(form_->ExclusionList.size(), empty ? 0u : 1u); // the start word is used
}

void SoakWindow::playTurn(int turn)
{
    const int game = (turn - 1) / TurnsPerGame;
    const int turnInGame = (turn - 1) % TurnsPerGame + 1;
    if (turnInGame == 1) {
        // Each game plays out the same every DistinctGames games.
        random_.seed(std::mt19937::result_type(1 + game % DistinctGames));
    }
    // Two letters a turn, while the board keeps an empty cell to solve for.
    for (const bool byKeyboard : {false, true})
        if (board().count(u'.') > 1)
            enterLetter(random_, byKeyboard);
    solve(turnInGame);
    excludeOneResult(random_);
    if (turnInGame == TurnsPerGame)
        newGame(game + 1);
}

void SoakWindow::thousandTurns()
{
    // The first game starts on an empty board, as the later even games do.
    newGame(0);
    std::map<int, long> resident;
    long residentPeak = 0; // after SettledTurn
    std::map<int, long> heap; // at the end of each round of games, where every list is as it was
    QElapsedTimer clock;
    clock.start();
    for (int turn = 1; turn <= Turns; ++turn) {
        playTurn(turn);
        if (QTest::currentTestFailed()) {
            qWarning("turn %d failed; board %s", turn, qPrintable(board()));
            return;
        }
        const long bytes = residentBytes();
        QVERIFY(bytes > 0);
        if (ReportedTurns.contains(turn))
            resident[turn] = bytes;
        if (turn >= SettledTurn)
            residentPeak = std::max(residentPeak, bytes);
        if (turn % SettledTurn == 0)
            heap[turn] = heapInUse();
    }
    const double msPerTurn = double(clock.elapsed()) / Turns;

    for (const auto& [turn, bytes] : resident)
        qInfo("resident memory at turn %4d: %s", turn, qPrintable(megabytes(bytes)));
    qInfo("resident memory at most after turn %d: %s", SettledTurn, qPrintable(megabytes(residentPeak)));
    qInfo("allocated at turns %d and %d: %ld and %ld bytes", SettledTurn, Turns, heap[SettledTurn], heap[Turns]);
    qInfo("%.1f ms per turn; %.1f results per solve, %ld words excluded", msPerTurn, double(resultsFound_) / Turns,
          wordsExcluded_);

    long heapPeak = 0;
    for (const auto& [turn, bytes] : heap)
        heapPeak = std::max(heapPeak, bytes);
    QVERIFY2(heapPeak - heap[SettledTurn] < HeapTolerance,
             qPrintable(QStringLiteral("allocations grew by %1 bytes").arg(heapPeak - heap[SettledTurn])));
#if defined(__SANITIZE_ADDRESS__)
    // Freed blocks wait in the sanitizer's quarantine, so the resident size
    // climbs by design; the allocated bytes above are its measure of a leak.
#else
    QVERIFY2(residentPeak - resident[SettledTurn] < ResidentTolerance,
             qPrintable(QStringLiteral("resident memory grew by ") + megabytes(residentPeak - resident[SettledTurn])));
#endif
}

QTEST_MAIN(SoakWindow)
#include "soak_window.moc"
