// SPDX-License-Identifier: MIT
// test_think.cpp: the window's advice and `zorvanta-solve --think` on the same position, in the same order.
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "cp1251text.h"
#include "uzorvanta.h"

// Solves one board twice, first in a live window and then in a separate solver process, and
// requires both to list the same words in the same order. One window, built once in the data
// folder, serves each data row, so a row must set the board and the advice settings itself before
// it clicks solve. The rows of the result grid and the last log line are then held against the
// solver's standard output.
class TestThink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thinkGivesTheWindowsOrder_data();
    void thinkGivesTheWindowsOrder();

private:
    QString startDir_;
    std::unique_ptr<TForm1> form_;
};

void TestThink::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    startDir_ = QDir::currentPath();
    // The solver process inherits this directory, so its relative dictionary.txt is looked up here
    // too.
    QVERIFY(QDir::setCurrent(QStringLiteral(ZORVANTA_DATA_DIR)));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestThink::cleanupTestCase()
{
    form_.reset();
    QDir::setCurrent(startDir_);
}

void TestThink::thinkGivesTheWindowsOrder_data()
{
    QTest::addColumn<QString>("board");
    // Both reach the end of the game, whatever the machine's load, so both
    // stop at the same depth and the comparison means something.
    QTest::newRow("three empty cells") << QStringLiteral("КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*");
    QTest::newRow("four empty cells") << QStringLiteral("КОРОВ/А*ЕНА/*БОЧК/А*ЛОМ/ТРАВ*");
}

void TestThink::thinkGivesTheWindowsOrder()
{
    QFETCH(QString, board);
    // Works on a copy because the solver later gets the board with its slashes. Five rows of five
    // leave 25 bytes, and the copy below has no bounds check of its own.
    const std::string bytes = toCp1251(QString(board).remove('/').replace('.', '*')).value();
    std::copy(bytes.begin(), bytes.end(), form_->Board.cells.begin());
    form_->ShowBoard();
    form_->adviceDepthLimit = 0;
    form_->adviceBudgetMs = 60000;
    form_->setSortByAdvice(true);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    // The analysis can outlast the click, so the event loop must run until it ends before the rows
    // are read.
    QTRY_VERIFY_WITH_TIMEOUT(!form_->isAnalysingReplies(), 60000);
    QVERIFY(form_->isAdviceExact());
    QStringList windowRows;
    // Blank grid rows are skipped, since the grid can have more rows than words.
    for (int row = 0; row < form_->StringGrid3->rowCount(); ++row)
        if (const QTableWidgetItem* item = form_->StringGrid3->item(row, 0); item && !item->text().isEmpty())
            windowRows << item->text();
    const QString windowLog = form_->Memo2->toPlainText().section('\n', -1);

    QProcess solver;
    solver.start(QStringLiteral(ZORVANTA_SOLVE), {QStringLiteral("--dict"), QStringLiteral("dictionary.txt"),
                                                  QStringLiteral("--think"), QStringLiteral("60000"), board});
    QVERIFY(solver.waitForFinished(60000));
    QCOMPARE(solver.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(solver.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList thinkRows;
    for (const QString& line : lines)
        if (line.contains('\t'))
            thinkRows << line.section('\t', 0, 0);
    // Two empty lists would compare equal and prove nothing.
    QVERIFY(!windowRows.isEmpty());
    QCOMPARE(thinkRows, windowRows);
    // The same log line, up to the time it took.
    QVERIFY2(windowLog.contains(QStringLiteral("до конца игры")), qPrintable(windowLog));
    // Dropping the last comma-separated field turns "a, b, c" into "a, b".
    QCOMPARE(lines.last().section(QStringLiteral(", "), 0, -2), windowLog.section(QStringLiteral(", "), 0, -2));
}

QTEST_MAIN(TestThink)
#include "test_think.moc"
