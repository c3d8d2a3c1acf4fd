// SPDX-License-Identifier: MIT
// test_memory.cpp: the window when memory runs out, at start-up and during a solve.
//
// Each case runs in a child process, this program started again with
// "--child CASE", which limits its own address space to a little more than it
// has mapped once Qt is up, and prints what the user would see, a line each.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "cp1251text.h"
#include "large_word_list.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

// The board with the longest list of stage 1: 82,968 candidates, over a megabyte in one piece.
const QString centreBoard = QStringLiteral("ВВВВВВВВВВВВ*ВВВВВВВВВВВВ");
const QString twoLetters = QStringLiteral("АБ***********************");

// --- The child's side -----------------------------------------------------------

// Qt's raster painter splits a large fill across a pool of threads that it
// starts as fills come, up to one per processor the process may run on, so how
// many it has started when the limit is set depends on how its threads were
// scheduled. A thread it starts under the limit gets no stack, and the paint
// waits for it for ever. Held to one processor, the pool is a single thread,
// which the first large fill starts, before any limit.
bool runOnOneProcessor()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
        ++first;
    if (first == CPU_SETSIZE)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

rlim_t mappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toULongLong() * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Only the soft limit moves, so it can be lifted again.
bool setAddressSpaceLimit(rlim_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Reports each modal box as it opens and answers it with its first button.
void watchBoxes(QTimer& timer)
{
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        say(QStringLiteral("box: %1|%2|%3").arg(box->windowTitle(), box->text()).arg(int(box->icon())));
        box->buttons().constFirst()->click();
    });
    timer.start();
}

void setBoard(TForm1& form, const QString& cells)
{
    const std::string bytes = *toCp1251(cells);
    std::copy(bytes.begin(), bytes.end(), form.Board.cells.begin());
    form.ShowBoard();
}

QString logText(const TForm1& form)
{
    return form.Memo2->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|'));
}

// The current directory holds a word list far too large for the limit.
int startUpChild()
{
    QTimer boxes;
    watchBoxes(boxes);
    if (!setAddressSpaceLimit(mappedBytes() + (rlim_t{64} << 20)))
        return 2;
    TForm1 form;
    boxes.stop();
    int panels = 0;
    for (const auto& panel : form.LetterPanels)
        panels += panel ? 1 : 0;
    say(QStringLiteral("dictionary: ") + form.Label77->caption());
    say(QStringLiteral("palette: %1").arg(panels));
    say(QStringLiteral("reset: ") + form.Label9->caption());
    setBoard(form, twoLetters);
    form.SpeedButton4->click();
    say(QStringLiteral("solve: ") + logText(form) + QStringLiteral(", results ") + form.Label8->caption());
    return 0;
}

// The current directory holds a small word list; the limit comes after start-up.
int solveChild()
{
    // The allocator would otherwise raise this threshold after large blocks
    // are freed and might find the list's megabyte in freed memory: fixed, a
    // block that large always needs new address space.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    // A first run, so that whatever Qt sets up on it is there before the limit.
    setBoard(form, twoLetters);
    form.SpeedButton4->click();
    form.Memo2->clear();

    QTimer boxes;
    watchBoxes(boxes);
    if (!setAddressSpaceLimit(mappedBytes() + (rlim_t{1} << 20)))
        return 2;
    setBoard(form, centreBoard);
    form.SpeedButton4->click();
    QTest::qWait(50);
    say(QStringLiteral("enabled: %1, timer %2")
            .arg(form.SpeedButton4->isEnabled() ? "yes" : "no", form.Timer1->isActive() ? "on" : "off"));

    setAddressSpaceLimit(RLIM_INFINITY);
    form.Memo2->clear();
    form.SpeedButton4->click();
    say(QStringLiteral("solve: ") + logText(form));
    return 0;
}

// --- The test's side ------------------------------------------------------------

// Runs this program as a child on `childCase` in `dir`; returns its lines.
QStringList runChild(const QString& childCase, const QString& dir)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child"), childCase});
    child.setWorkingDirectory(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(120000))
        child.kill();
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return lines + QStringList{QStringLiteral("exit %1, status %2").arg(child.exitCode()).arg(child.exitStatus())};
    return lines;
}

const QString outOfMemoryBox = QStringLiteral("box: Zorvanta|Out of memory.|%1").arg(int(QMessageBox::Critical));

} // namespace

class TestMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp();
    void solve();
};

void TestMemory::initTestCase()
{
    if (zorvanta::test::addressSanitizer || zorvanta::test::threadSanitizer)
        QSKIP("The sanitizer reserves terabytes of address space, so no limit on it can be set");
}

// The dictionary error box, then start-up goes on with no dictionary at all:
// the palette is there, the game is reset and a solve finds nothing.
void TestMemory::startUp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    zorvanta::test::writeLargeWordList(dir.filePath(QStringLiteral("dictionary.txt")).toStdString(), 3'000'000);

    const QStringList lines = runChild(QStringLiteral("startup"), dir.path());
    QCOMPARE(lines, (QStringList{outOfMemoryBox, "dictionary: 0", "palette: 33", "reset: 0 c",
                                 "solve: 1й список: 32|2й список: 8|3й список: 240, results 0"}));
}

// The run ends with the "Out of memory." box and leaves the window fit for the next run.
void TestMemory::solve()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile words(dir.filePath(QStringLiteral("dictionary.txt")));
    QVERIFY(words.open(QIODevice::WriteOnly));
    words.write(QByteArray::fromStdString(*toCp1251(QStringLiteral("КОРОВА\r\nБОЧКА\r\nАРЕНА\r\n"))));
    words.close();

    const QStringList lines = runChild(QStringLiteral("solve"), dir.path());
    QCOMPARE(lines, (QStringList{outOfMemoryBox, "enabled: yes, timer off",
                                 "solve: 1й список: 82968|2й список: 54|3й список: 1692"}));
}

int main(int argc, char** argv)
{
    const bool child = argc == 3 && qstrcmp(argv[1], "--child") == 0;
    // Before Qt reads it to size the painter's pool.
    if (child && !runOnOneProcessor())
        return 2;
    QApplication app(argc, argv);
    if (child) {
        const QByteArray childCase = argv[2];
        return childCase == "startup" ? startUpChild() : childCase == "solve" ? solveChild() : 2;
    }
    TestMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_memory.moc"
