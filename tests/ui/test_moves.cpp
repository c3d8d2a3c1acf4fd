// SPDX-License-Identifier: MIT
// test_moves.cpp: a result's moves drawn on the board view, cycled by clicks and played.
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <map>
#include <memory>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "tmovedelegate.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

std::string bytes(const QString& text)
{
    return toCp1251(text).value();
}

// К and О in the top-left corner: КОТ and ТОК each go in two cells, ОКО in one.
const QString cornerBoard = QStringLiteral("КО.......................");

// Each word's first move as drawn(): its chain in reading order, then the new letter and its cell.
const std::map<QString, QString> firstMoves = {
    {"КОТ", "1,1 1,2 1,3 Т@1,3"},
    {"ТОК", "1,3 1,2 1,1 Т@1,3"},
    {"ОКО", "1,2 1,1 2,1 О@2,1"},
};

enum Gesture { DoubleClick, TwoClicksThenDoubleClick, ClickThenEnter, EnterTwice };
enum Change { PaletteLetter, NewGame, Solve };

} // namespace

class TestMoves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void clicksCycleThroughTheMoves();
    void playing_data();
    void playing();
    void drawingGoesWithTheBoard_data();
    void drawingGoesWithTheBoard();
    void resultGridTellsTheGestures();

private:
    // The board view's cells row by row, "." for an empty one.
    QString shownBoard() const;
    // The move drawn on the board view, read back from its cells' move data.
    QString drawn() const;
    QStringList results() const;
    int rowOf(const QString& word) const;
    QPoint rowCentre(int row) const;
    void clickRow(int row);
    void doubleClickRow(int row);

    std::optional<DictionaryDir> dictionary_;
    std::unique_ptr<TForm1> form_;
};

void TestMoves::initTestCase()
{
    // The window reads the player's own words from its data folder: a scratch one.
    QStandardPaths::setTestModeEnabled(true);
    dictionary_.emplace(DictionaryDir::lines({"КОТ", "ТОК", "ОКО", "КИТ"}));

    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// A fresh game on the corner board, solved, with the target cell away from the move cells.
void TestMoves::init()
{
    form_->ResetGame();
    const std::string cells = bytes(cornerBoard);
    for (int i = 0; i < 25; ++i)
        form_->Board.cells[static_cast<std::size_t>(i)] =
            cells[static_cast<std::size_t>(i)] == '.' ? zorvanta::Star : static_cast<unsigned char>(cells[static_cast<std::size_t>(i)]);
    form_->ShowBoard();
    form_->StringGrid1->setCurrentCell(4, 3);
    QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
    QCOMPARE(results().size(), 3);
}

void TestMoves::cleanupTestCase()
{
    form_.reset();
    dictionary_.reset();
}

QString TestMoves::shownBoard() const
{
    QString out;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const QString text = form_->StringGrid1->item(r, c)->text();
            out += text.isEmpty() ? QStringLiteral(".") : text;
        }
    return out;
}

QString TestMoves::drawn() const
{
    std::map<int, QString> chain;
    QString letter;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const QTableWidgetItem* item = form_->StringGrid1->item(r, c);
            const QString cell = QStringLiteral("%1,%2").arg(r + 1).arg(c + 1);
            if (const int step = item->data(TMoveDelegate::StepRole).toInt(); step > 0) {
                chain[step] = cell;
                if (item->data(TMoveDelegate::LengthRole).toInt() != 3)
                    return QStringLiteral("a wrong length at ") + cell;
            }
            if (const QString l = item->data(TMoveDelegate::LetterRole).toString(); !l.isEmpty())
                letter += l + '@' + cell;
        }
    QStringList parts;
    for (const auto& [step, cell] : chain)
        parts << cell;
    if (!letter.isEmpty())
        parts << letter;
    return parts.join(' ');
}

QStringList TestMoves::results() const
{
    QStringList out;
    for (int row = 0; row < form_->StringGrid3->rowCount(); ++row)
        if (const QTableWidgetItem* item = form_->StringGrid3->item(row, 0); item && !item->text().isEmpty())
            out << item->text();
    return out;
}

int TestMoves::rowOf(const QString& word) const
{
    return static_cast<int>(results().indexOf(word));
}

QPoint TestMoves::rowCentre(int row) const
{
    return form_->StringGrid3->visualRect(form_->StringGrid3->model()->index(row, 0)).center();
}

void TestMoves::clickRow(int row)
{
    QTest::mouseClick(form_->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(row));
}

// What the platform sends for a double click: a press, a release, then the double click in place of the second press.
void TestMoves::doubleClickRow(int row)
{
    QWidget* viewport = form_->StringGrid3->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(row));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(row));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(row));
}

void TestMoves::clicksCycleThroughTheMoves()
{
    const QString board = shownBoard();
    const int row = rowOf(QStringLiteral("КОТ"));
    QVERIFY(row >= 0);

    clickRow(row);
    QCOMPARE(drawn(), QStringLiteral("1,1 1,2 1,3 Т@1,3"));
    QCOMPARE(form_->Label82->caption(), QStringLiteral("ход 1 из 2"));
    QVERIFY(form_->Label82->isVisible());
    QCOMPARE(form_->Edit1->text(), QStringLiteral("КОТ"));

    // What the user sees: the chain tinted from its first cell on, the new
    // letter in its own colour, the cells off the chain as they were.
    const QImage image = form_->StringGrid1->viewport()->grab().toImage();
    const auto cellRect = [&](int r, int c) { return form_->StringGrid1->visualRect(form_->StringGrid1->model()->index(r, c)); };
    // The bottom-right corner, which neither the letter nor its order number reaches.
    const auto corner = [&](int r, int c) { return image.pixelColor(cellRect(r, c).bottomRight() - QPoint(2, 2)); };
    QCOMPARE(corner(0, 0), TMoveDelegate::tint(1, 3));
    QCOMPARE(corner(0, 1), TMoveDelegate::tint(2, 3));
    QCOMPARE(corner(0, 2), TMoveDelegate::tint(3, 3));
    QVERIFY(TMoveDelegate::tint(1, 3) != TMoveDelegate::tint(3, 3));
    QCOMPARE(corner(2, 2), QColor(Qt::white));
    int letterPixels = 0;
    const QRect letterCell = cellRect(0, 2);
    for (int y = letterCell.top(); y <= letterCell.bottom(); ++y)
        for (int x = letterCell.left(); x <= letterCell.right(); ++x)
            letterPixels += image.pixelColor(x, y) == TMoveDelegate::letterColour();
    QVERIFY2(letterPixels > 5, qPrintable(QString::number(letterPixels)));
    // Each chain cell carries its place in the word in the strip above its letter.
    for (int step = 1; step <= 3; ++step) {
        QRect strip = cellRect(0, step - 1).adjusted(1, 0, -1, 0);
        strip.setHeight(7);
        int ink = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                ink += image.pixelColor(x, y) != TMoveDelegate::tint(step, 3);
        QVERIFY2(ink > 3, qPrintable(QStringLiteral("step %1: %2").arg(step).arg(ink)));
    }

    clickRow(row);
    QCOMPARE(drawn(), QStringLiteral("1,1 1,2 2,2 Т@2,2"));
    QCOMPARE(form_->Label82->caption(), QStringLiteral("ход 2 из 2"));
    clickRow(row);
    QCOMPARE(drawn(), QStringLiteral("1,1 1,2 1,3 Т@1,3"));

    // The arrow keys select a row as a click does.
    form_->StringGrid3->setFocus();
    QTest::keyClick(form_->StringGrid3, row == 0 ? Qt::Key_Down : Qt::Key_Up);
    const QString other = results().at(row == 0 ? 1 : row - 1);
    QCOMPARE(drawn(), firstMoves.at(other));
    QCOMPARE(form_->Edit1->text(), other);

    // Showing touches neither the board nor the target cell.
    QCOMPARE(shownBoard(), board);
    QCOMPARE(std::pair(form_->Board.CurRow, form_->Board.CurCol), std::pair(4, 3));
    QCOMPARE(std::pair(form_->StringGrid1->currentRow(), form_->StringGrid1->currentColumn()), std::pair(4, 3));
}

void TestMoves::playing_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("cell"); // the played cell, 5 * row + column from 0

    QTest::newRow("double click") << "КОТ" << int(DoubleClick) << "КОТ......................" << 2;
    // The press of the double click steps on; the move played is the one seen before it.
    QTest::newRow("second move") << "КОТ" << int(TwoClicksThenDoubleClick) << "КО....Т.................." << 6;
    QTest::newRow("Enter") << "ОКО" << int(ClickThenEnter) << "КО...О..................." << 5;
    // On the row the solve left highlighted, never selected: the first Enter shows, the second plays.
    QTest::newRow("Enter on the highlighted row") << "КОТ" << int(EnterTwice) << "КОТ......................" << 2;
}

void TestMoves::playing()
{
    QFETCH(QString, word);
    QFETCH(int, gesture);
    QFETCH(QString, board);
    QFETCH(int, cell);

    const QStringList before = results();
    const int row = rowOf(word);
    QVERIFY(row >= 0);
    switch (gesture) {
    case DoubleClick:
        doubleClickRow(row);
        break;
    case TwoClicksThenDoubleClick:
        clickRow(row);
        clickRow(row);
        doubleClickRow(row);
        break;
    case ClickThenEnter:
        clickRow(row);
        // Ctrl+Enter is the window's solve key, not the grid's: it plays
        // nothing, and the solve it runs takes the move off the board.
        QTest::keyClick(form_->StringGrid3, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(shownBoard(), cornerBoard);
        QCOMPARE(drawn(), QString());
        QCOMPARE(results(), before);
        clickRow(row);
        QTest::keyClick(form_->StringGrid3, Qt::Key_Return);
        break;
    case EnterTwice:
        // The highlight put there as a solve puts it, without a selection.
        {
            const QSignalBlocker blocker(form_->StringGrid3);
            form_->StringGrid3->setCurrentCell(row, 0);
        }
        form_->StringGrid3->setFocus();
        QTest::keyClick(form_->StringGrid3, Qt::Key_Enter);
        QCOMPARE(drawn(), firstMoves.at(word));
        QCOMPARE(shownBoard(), cornerBoard);
        QTest::keyClick(form_->StringGrid3, Qt::Key_Enter);
        break;
    }

    QCOMPARE(shownBoard(), board);
    // The letter went in through the target cell, which is now the played one.
    QCOMPARE(std::pair(form_->Board.CurRow, form_->Board.CurCol), std::pair(cell / 5, cell % 5));
    QCOMPARE(std::pair(form_->StringGrid1->currentRow(), form_->StringGrid1->currentColumn()), std::pair(cell / 5, cell % 5));
    QCOMPARE(form_->ExclusionList, zorvanta::WordList{bytes(word)});
    QCOMPARE(form_->StringGrid2->item(0, 0)->text(), word);
    QCOMPARE(form_->Edit1->text(), QString());
    QCOMPARE(drawn(), QString());
    QVERIFY(form_->Label82->isHidden());
    // The list was solved again for the new board: the played word is gone,
    // and a solve by hand finds nothing else.
    const QStringList after = results();
    QVERIFY(!after.contains(word));
    QVERIFY(after != before);
    QTest::keyClick(form_.get(), Qt::Key_F5);
    QCOMPARE(results(), after);
}

void TestMoves::drawingGoesWithTheBoard_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("afterwards"); // the label when the row is clicked again, empty when hidden
    // А beside the board's letters, where КОТ could have gone.
    QTest::newRow("palette letter") << int(PaletteLetter) << "";
    QTest::newRow("new game") << int(NewGame) << "";
    QTest::newRow("solve") << int(Solve) << "ход 1 из 2";
}

void TestMoves::drawingGoesWithTheBoard()
{
    QFETCH(int, change);
    QFETCH(QString, afterwards);

    const int row = rowOf(QStringLiteral("КОТ"));
    clickRow(row);
    QVERIFY(!drawn().isEmpty());

    switch (change) {
    case PaletteLetter:
        // The list goes with the drawing: it belonged to the board before the letter.
        form_->StringGrid1->setCurrentCell(0, 2);
        QTest::mouseClick(form_->LetterPanels[1].data(), Qt::LeftButton);
        QVERIFY(form_->ResultList.empty());
        break;
    case NewGame:
        form_->ResetGame();
        break;
    case Solve: {
        // In mid-run the drawing is gone, and nothing can be shown or played.
        int reports = 0;
        QStringList drawnInRun;
        form_->progressObserver = [&](int, int) {
            ++reports;
            if (!drawn().isEmpty())
                drawnInRun << drawn();
            form_->ShowMove(row, 0);
            form_->PlayMove();
            if (!drawn().isEmpty())
                drawnInRun << drawn();
        };
        QTest::mouseClick(form_->SpeedButton4, Qt::LeftButton);
        form_->progressObserver = nullptr;
        QVERIFY(reports > 0);
        QCOMPARE(drawnInRun, QStringList());
        QVERIFY(form_->ExclusionList.empty());
        break;
    }
    }
    QCOMPARE(drawn(), QString());
    QVERIFY(form_->Label82->isHidden());

    clickRow(row);
    QCOMPARE(form_->Label82->isVisible() ? form_->Label82->caption() : QString(), afterwards);
}

void TestMoves::resultGridTellsTheGestures()
{
    QWidget* viewport = form_->StringGrid3->viewport();
    const QPoint at = rowCentre(rowOf(QStringLiteral("КОТ")));
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    for (const char* gesture : {"Щелчок", "Двойной щелчок", "Enter"})
        QVERIFY2(QToolTip::text().contains(QString::fromUtf8(gesture)), gesture);
    QToolTip::hideText();
}

QTEST_MAIN(TestMoves)
#include "test_moves.moc"
