// SPDX-License-Identifier: MIT
// test_game.cpp: a whole game in the window: both players' moves, set-ups, undo, the end, and the game kept on disk.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "tplayerwords.h"
#include "gamestore.h"
#include "scratch_data.h"
#include "tgamepanel.h"
#include "tmovedelegate.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"

namespace {

using zorvanta::Player;

std::string cp(const QString& text)
{
    return toCp1251(text).value();
}

// A board as five rows of five, "." for an empty cell.
zorvanta::Cells cellsOf(const QString& rows)
{
    const std::string bytes = cp(QString(rows).remove(QLatin1Char('/')));
    Q_ASSERT(bytes.size() == 25);
    zorvanta::Cells cells;
    for (std::size_t i = 0; i < 25; ++i)
        cells[i] = bytes[i] == '.' ? zorvanta::Star : static_cast<unsigned char>(bytes[i]);
    return cells;
}

struct Box {
    QString title;
    QString text;
    QString details;
};

// Runs `action`, answering every modal box it opens with `answer`, and returns the boxes.
QList<Box> answering(QMessageBox::StandardButton answer, const std::function<void()>& action)
{
    QList<Box> boxes;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes.append({box->windowTitle(), box->text(), box->informativeText()});
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->buttons().constFirst();
        button->click();
    });
    timer.start();
    action();
    timer.stop();
    return boxes;
}

// The words the child saves over and over, alternating, until it is killed.
const char* const SaveLoopVariable = "ZORVANTA_TEST_SAVE_LOOP";

zorvanta::Game loopGame(int variant)
{
    zorvanta::Game game(zorvanta::StartOfNewGame(false));
    // Enough hand exclusions that a save takes a few writes' time.
    for (int i = 0; i < 40 + variant; ++i) {
        std::string word = cp(QStringLiteral("СЛОВО"));
        word.push_back(static_cast<char>(zorvanta::LetterA + i % 32));
        word.push_back(static_cast<char>(zorvanta::LetterA + i / 32));
        game.Exclude(word);
    }
    return game;
}

int saveLoop()
{
    const zorvanta::Game games[] = {loopGame(0), loopGame(1)};
    const QString path = gamestore::autosavePath();
    QTextStream out(stdout);
    for (unsigned n = 0;; ++n) {
        if (!gamestore::save(path, games[n % 2]))
            return 1;
        if (n == 0) {
            out << "saving" << Qt::endl;
        }
    }
}

} // namespace

class TestGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void opponentsMoveInThreeActions_data();
    void opponentsMoveInThreeActions();
    void typedWordOffTheLetterIsRefused();
    void hisMoveAtTheBoardsEdge_data();
    void hisMoveAtTheBoardsEdge();
    void pasteWhileHisWordsAreListed_data();
    void pasteWhileHisWordsAreListed();
    void positionSetUpByHand_data();
    void positionSetUpByHand();
    void undoAfterAnExclusion();
    void endOfTheGame_data();
    void endOfTheGame();
    void restoredAfterARestart();
    void damagedSaveIsMovedAside_data();
    void damagedSaveIsMovedAside();
    void damagedSaveThatCannotBeMovedAsideIsKept();
    void saveInterruptedByAKill();
    void savedFileOpensBack();
    void hisUnknownWordJoinsThePlayersWords();
    void undoTakesBackTheBoardFirst_data();
    void undoTakesBackTheBoardFirst();
    void replacedGameIsAskedForAndKept();
    void resultsComeWithoutF5_data();
    void resultsComeWithoutF5();
    void handChangeLeavesNoStaleResult_data();
    void handChangeLeavesNoStaleResult();
    void newestHistoryRowStaysInView();
    void emptyBoardSaysWhatToDo();
    void everyHintFitsItsLines();
    void reviewMarksTheMoveThatMissedALongerWord();
    void reviewFollowsTheRecord();
    void enterAfterHisLetterRecordsTheFirstWord();
    void playersWordsDialog();
    void dataFolderTidiedAtStart();

private:
    // A fresh window whose game starts on `rows`, set up by hand, with `first` to move.
    void startOn(const QString& rows, Player first = Player::You);
    void clickCell(int row, int column); // 1-based
    void clickLetter(const QString& letter);
    QStringList results() const;
    QString shownBoard() const;
    QStringList exclusions() const;
    void doubleClickResult(const QString& word);
    // A window key as the user presses it: the window active, the key to whatever has the focus.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    // The solve's log lines so far.
    int solveRuns() const;

    std::optional<DictionaryDir> dictionary_;
    std::unique_ptr<TForm1> form_;
};

void TestGame::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    dictionary_.emplace(DictionaryDir::lines({"КОТЫ", "ТЫ", "ТОК", "ТОКИ", "КОТ", "КОМ", "СОК"}));
}

void TestGame::init()
{
    forgetSavedGames();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestGame::cleanup()
{
    form_.reset();
}

void TestGame::cleanupTestCase()
{
    dictionary_.reset();
}

void TestGame::startOn(const QString& rows, Player first)
{
    form_->Board.cells = cellsOf(rows);
    form_->ShowBoard();
    QVERIFY(form_->GamePanel->SetUpButton->isVisible());
    QTest::mouseClick(form_->GamePanel->SetUpButton, Qt::LeftButton);
    QCOMPARE(form_->game().board().cells, cellsOf(rows));
    QTest::mouseClick(first == Player::You ? form_->GamePanel->FirstYou : form_->GamePanel->FirstOpponent,
                      Qt::LeftButton);
    QCOMPARE(form_->game().turn(), first);
}

void TestGame::clickCell(int row, int column)
{
    QTableWidget* board = form_->StringGrid1;
    QTest::mouseClick(board->viewport(), Qt::LeftButton, Qt::NoModifier,
                      board->visualRect(board->model()->index(row - 1, column - 1)).center());
}

void TestGame::clickLetter(const QString& letter)
{
    const int number = static_cast<unsigned char>(cp(letter).front()) - 0xBF;
    QTest::mouseClick(form_->LetterPanels[static_cast<std::size_t>(number)].data(), Qt::LeftButton);
}

QStringList TestGame::results() const
{
    QStringList out;
    for (const zorvanta::Word& w : form_->ResultList)
        out << fromCp1251(w);
    // What the grid shows must be what the list holds.
    for (int row = 0; row < out.size(); ++row) {
        const QTableWidgetItem* item = form_->StringGrid3->item(row, 0);
        if (!item || item->text() != out[row])
            return {QStringLiteral("grid differs at row %1").arg(row)};
    }
    return out;
}

QString TestGame::shownBoard() const
{
    QString out;
    for (int r = 0; r < 5; ++r) {
        if (r > 0)
            out += QLatin1Char('/');
        for (int c = 0; c < 5; ++c) {
            const QString text = form_->StringGrid1->item(r, c)->text();
            out += text.isEmpty() ? QStringLiteral(".") : text;
        }
    }
    return out;
}

QStringList TestGame::exclusions() const
{
    QStringList out;
    for (const zorvanta::Word& w : form_->ExclusionList)
        out << fromCp1251(w);
    return out;
}

void TestGame::doubleClickResult(const QString& word)
{
    const int row = static_cast<int>(results().indexOf(word));
    QVERIFY2(row >= 0, qPrintable(word));
    QWidget* viewport = form_->StringGrid3->viewport();
    const QPoint at = form_->StringGrid3->visualRect(form_->StringGrid3->model()->index(row, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void TestGame::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // A box just closed may leave the window inactive on the offscreen platform.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : form_.get(), key, modifiers);
}

int TestGame::solveRuns() const
{
    return static_cast<int>(form_->Memo2->toPlainText().count(QStringLiteral("1й список")));
}

// К, О and Т in the middle row and О above Т: his Ы right of Т makes КОТЫ
// and ТЫ; ТОК and ТОКИ go through other cells and must not be offered.
const QString middleBoard = QStringLiteral("...../..О../КОТ../...../.....");

enum class Record { DoubleClick, ClickThenEnter, Typed };

using Edits = QList<QPair<int, QString>>; // cell 5 * row + column from 0, letter or " " to empty it

void TestGame::opponentsMoveInThreeActions_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("word");
    QTest::newRow("double click") << int(Record::DoubleClick) << "КОТЫ";
    QTest::newRow("click, then Enter") << int(Record::ClickThenEnter) << "ТЫ";
    // Typed small, as a user types it; the box reads it as capitals.
    QTest::newRow("typed word") << int(Record::Typed) << "ты";
}

void TestGame::opponentsMoveInThreeActions()
{
    QFETCH(int, record);
    QFETCH(QString, word);

    startOn(middleBoard, Player::Opponent);
    const int runsBefore = solveRuns();

    // One: the cell he wrote in. Two: his letter. The words he may have made come up at once.
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    QCOMPARE(solveRuns(), runsBefore + 1);
    QCOMPARE(results(), (QStringList{"КОТЫ", "ТЫ"})); // through his letter only, longest first
    QVERIFY2(form_->GamePanel->Hint->text().startsWith(QStringLiteral("Ы в клетке 3,4 — ход соперника")),
             qPrintable(form_->GamePanel->Hint->text()));
    QCOMPARE(form_->game().position(), 1u); // nothing recorded yet

    // Three: his word.
    switch (Record(record)) {
    case Record::DoubleClick:
        doubleClickResult(word);
        break;
    case Record::ClickThenEnter: {
        // The click shows the move; Enter plays the move on show.
        QWidget* viewport = form_->StringGrid3->viewport();
        const int row = static_cast<int>(results().indexOf(word));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          form_->StringGrid3->visualRect(form_->StringGrid3->model()->index(row, 0)).center());
        QTest::keyClick(form_->StringGrid3, Qt::Key_Return);
        break;
    }
        break;
    case Record::Typed:
        form_->Edit1->setFocus();
        form_->Edit1->setText(word);
        QCOMPARE(answering(QMessageBox::Yes, [this] { QTest::keyClick(form_->Edit1, Qt::Key_Return); }).size(), 0);
        break;
    }

    const QString played = word.toUpper();
    const zorvanta::Game& game = form_->game();
    QCOMPARE(game.position(), 2u);
    const zorvanta::Step& step = game.steps().back();
    QCOMPARE(step.kind, zorvanta::Step::Kind::Move);
    QCOMPARE(step.player, Player::Opponent);
    QCOMPARE(fromCp1251(step.word), played);
    QCOMPARE(std::pair(step.move.row, step.move.column), std::pair(3, 4));
    QCOMPARE(game.score(Player::Opponent), played.size());
    QCOMPARE(game.turn(), Player::You);
    QCOMPARE(shownBoard(), QStringLiteral("...../..О../КОТЫ./...../....."));
    QCOMPARE(exclusions(), QStringList{played});
    QCOMPARE(form_->GamePanel->OpponentScore->text(), QStringLiteral("Соперник — %1").arg(played.size()));
    QCOMPARE(form_->GamePanel->History->item(1, 2)->text(), played);
    QCOMPARE(form_->GamePanel->History->item(1, 3)->text(), QStringLiteral("3,4 Ы"));

    // And the list is mine again: solved for the new board, his word gone from it.
    QCOMPARE(solveRuns(), runsBefore + 2);
    QVERIFY(!results().contains(played));
    QVERIFY(results().contains(QStringLiteral("ТОК")));
}

void TestGame::typedWordOffTheLetterIsRefused()
{
    startOn(middleBoard, Player::Opponent);
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    const zorvanta::Game before = form_->game();

    // ТОК reads on the board, but not through his Ы; ЫК has Ы, but К is not beside it.
    for (const QString& typed : {QStringLiteral("ТОК"), QStringLiteral("ЫК")}) {
        form_->Edit1->setText(typed);
        const QList<Box> boxes = answering(QMessageBox::Ok, [this] { form_->SpeedButton3Click(); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("не читается")) && boxes[0].text.contains(typed),
                 qPrintable(boxes[0].text));
        QVERIFY(form_->game() == before);
        QCOMPARE(form_->Edit1->text(), typed);
        QCOMPARE(shownBoard(), QStringLiteral("...../..О../КОТЫ./...../....."));
    }
}

void TestGame::hisMoveAtTheBoardsEdge_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // His Т has one letter beside it, О, on the edge named; КОТ and ТОК read through both.
    QTest::newRow("bottom row") << "...../...../...../...../КО..." << 4 << 2;
    QTest::newRow("rightmost column") << "....К/....О/...../...../....." << 2 << 4;
    QTest::newRow("top row") << "КО.../...../...../...../....." << 2 << 2;
    QTest::newRow("leftmost column") << "К..../О..../...../...../....." << 2 << 2;
}

void TestGame::hisMoveAtTheBoardsEdge()
{
    QFETCH(QString, rows);
    QFETCH(int, row);
    QFETCH(int, column);

    startOn(rows, Player::Opponent);
    clickCell(row, column);
    clickLetter(QStringLiteral("Т"));
    QVERIFY(form_->pendingLetter());
    QStringList listed = results();
    listed.sort();
    QCOMPARE(listed, (QStringList{"КОТ", "ТОК"}));
    QVERIFY(!form_->GamePanel->SetUpButton->isVisible());

    doubleClickResult(QStringLiteral("КОТ"));
    const zorvanta::Step& step = form_->game().steps().back();
    QCOMPARE(step.kind, zorvanta::Step::Kind::Move);
    QCOMPARE(step.player, Player::Opponent);
    QCOMPARE(std::pair(step.move.row, step.move.column), std::pair(row, column));
    QCOMPARE(fromCp1251(step.word), QStringLiteral("КОТ"));
}

void TestGame::pasteWhileHisWordsAreListed_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("hisWordsGone"); // КОТЫ and ТЫ cannot be listed for this board

    QTest::newRow("another board") << "СОК../...../...../...../....." << true;
    // Without his letter, КОТЫ may be listed again, as a move of its own.
    QTest::newRow("the recorded board") << middleBoard << false;
    // One new letter again, but not his: the words listed read through it.
    QTest::newRow("another letter beside the record") << "...../..ОК./КОТ../...../....." << true;
}

// The words listed for his letter belong to a board no longer on show once
// another is pasted over it: none may record a move, least of all through his
// letter, and the pasted board stays.
void TestGame::pasteWhileHisWordsAreListed()
{
    QFETCH(QString, pasted);
    QFETCH(bool, hisWordsGone);

    startOn(middleBoard, Player::Opponent);
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    QCOMPARE(results(), (QStringList{"КОТЫ", "ТЫ"}));
    const std::size_t steps = form_->game().position();

    QGuiApplication::clipboard()->setText(pasted);
    form_->StringGrid1->setFocus();
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownBoard(), pasted);
    if (hisWordsGone) {
        QVERIFY(!results().contains(QStringLiteral("КОТЫ")));
        QVERIFY(!results().contains(QStringLiteral("ТЫ")));
    }

    // Whatever the list holds now, a move it records keeps every letter pasted.
    const zorvanta::Cells pastedCells = cellsOf(pasted);
    for (const QString& word : results()) {
        answering(QMessageBox::Yes, [&] { doubleClickResult(word); });
        if (form_->game().position() == steps)
            continue;
        QCOMPARE(form_->game().steps().back().kind, zorvanta::Step::Kind::Move);
        const zorvanta::Cells& recorded = form_->game().board().cells;
        for (std::size_t i = 0; i < pastedCells.size(); ++i)
            if (pastedCells[i] != zorvanta::Star)
                QCOMPARE(recorded[i], pastedCells[i]);
        return;
    }
    QCOMPARE(shownBoard(), pasted);
}

void TestGame::positionSetUpByHand_data()
{
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint"); // how the panel's hint begins

    const QString differs = QStringLiteral("Поле отличается от записанной игры");
    QTest::newRow("two new letters") << Edits{{13, "Ы"}, {18, "К"}}
                                     << "...../..О../КОТЫ./...К./....." << differs;
    // Whichever of the two touches a recorded letter, neither is his move.
    QTest::newRow("the second beside a recorded letter") << Edits{{24, "Ы"}, {13, "Ы"}}
                                                         << "...../..О../КОТЫ./...../....Ы" << differs;
    QTest::newRow("both beside recorded letters") << Edits{{13, "Ы"}, {6, "К"}}
                                                  << "...../.КО../КОТЫ./...../....." << differs;
    QTest::newRow("a changed letter") << Edits{{7, "А"}} << "...../..А../КОТ../...../....." << differs;
    QTest::newRow("an erased letter") << Edits{{10, " "}} << "...../..О../.ОТ../...../....." << differs;
    // A letter no word can reach is no move, and the hint says why.
    QTest::newRow("a letter on its own") << Edits{{24, "Ы"}} << "...../..О../КОТ../...../....Ы"
                                         << "Ы в клетке 5,5 не касается ни одной буквы поля";
}

void TestGame::positionSetUpByHand()
{
    QFETCH(Edits, edits);
    QFETCH(QString, shown);
    QFETCH(QString, hint);

    startOn(middleBoard);
    form_->Edit1->setText(QStringLiteral("сок"));
    answering(QMessageBox::Yes, [this] { form_->SpeedButton3Click(); });
    const zorvanta::Game before = form_->game();
    const int runsBefore = solveRuns();

    for (const auto& [cell, letter] : edits) {
        clickCell(cell / 5 + 1, cell % 5 + 1);
        if (letter == QStringLiteral(" "))
            QTest::mouseClick(form_->LetterPanels[33].data(), Qt::LeftButton);
        else
            clickLetter(letter);
    }
    QCOMPARE(shownBoard(), shown);
    QVERIFY(form_->game() == before);
    // A single new letter is a move until the next one comes; the list meant for it goes with it.
    QVERIFY(!form_->pendingLetter());
    if (solveRuns() > runsBefore)
        QCOMPARE(results(), QStringList());
    QVERIFY(form_->GamePanel->SetUpButton->isVisible());
    QVERIFY(!form_->GamePanel->PassButton->isEnabled());
    QVERIFY2(form_->GamePanel->Hint->text().startsWith(hint), qPrintable(form_->GamePanel->Hint->text()));

    QTest::mouseClick(form_->GamePanel->SetUpButton, Qt::LeftButton);
    QCOMPARE(form_->game().steps().back().kind, zorvanta::Step::Kind::SetUp);
    QCOMPARE(form_->game().board().cells, cellsOf(shown));
    QCOMPARE(exclusions(), QStringList{"СОК"}); // the exclusions go on
    QVERIFY(!form_->GamePanel->SetUpButton->isVisible());
    QCOMPARE(form_->game().turn(), before.turn());

    // Undo puts the board back as it was recorded.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->game().board().cells == before.board().cells);
    QCOMPARE(shownBoard(), middleBoard);
    QCOMPARE(exclusions(), QStringList{"СОК"});
}

void TestGame::undoAfterAnExclusion()
{
    startOn(middleBoard);
    pressKey(Qt::Key_F5, Qt::NoModifier);
    QVERIFY(results().contains(QStringLiteral("ТОК")));

    form_->Edit1->setText(QStringLiteral("ТОК"));
    QCOMPARE(answering(QMessageBox::Yes, [this] { QTest::keyClick(form_->Edit1, Qt::Key_Return); }).size(), 1);
    QCOMPARE(exclusions(), QStringList{"ТОК"});
    QVERIFY(!results().contains(QStringLiteral("ТОК"))); // solved again without it
    QCOMPARE(form_->GamePanel->History->item(1, 1)->text(), QStringLiteral("исключено"));
    QCOMPARE(form_->GamePanel->History->item(1, 2)->text(), QStringLiteral("ТОК"));
    QVERIFY(form_->GamePanel->UndoButton->isEnabled());
    QVERIFY(!form_->GamePanel->RedoButton->isEnabled());

    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(exclusions(), QStringList());
    QVERIFY(results().contains(QStringLiteral("ТОК")));
    QVERIFY(form_->GamePanel->RedoButton->isEnabled());
    // The step undone stays in the history, greyed, until a new one drops it.
    QCOMPARE(form_->GamePanel->History->rowCount(), 2);

    const QStringList undone = results();
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(exclusions(), QStringList{"ТОК"});
    pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(exclusions(), QStringList{"ТОК"}); // nothing left to redo
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(results(), undone);

    // A new step after an undo drops the one that could have come back.
    doubleClickResult(QStringLiteral("КОТЫ"));
    QCOMPARE(form_->GamePanel->History->rowCount(), 2);
    QVERIFY(!form_->GamePanel->RedoButton->isEnabled());
    QCOMPARE(exclusions(), QStringList{"КОТЫ"});
}

void TestGame::endOfTheGame_data()
{
    // Each action: "я СЛОВО" plays my word from the list, "он СЛОВО R,C" enters
    // his letter at R,C and picks his word, "пропуск" passes.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("result");

    QTest::newRow("a draw") << QStringList{"я КОТ", "он КОМ 5,3"} << "Ничья, 3 : 3";
    QTest::newRow("I win") << QStringList{"я КОТ", "пропуск", "я КОМ"} << "Победа: вы, 6 : 0";
    QTest::newRow("he wins") << QStringList{"пропуск", "он КОТ 1,3", "пропуск", "он КОМ 5,3"}
                             << "Победа: соперник, 6 : 0";
}

void TestGame::endOfTheGame()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, result);

    // Two empty cells, each after К and О; Ъ begins and ends no word.
    startOn(QStringLiteral("КО.ЪЪ/ЪЪЪЪЪ/ЪЪЪЪЪ/ЪЪЪЪЪ/КО.ЪЪ"));
    pressKey(Qt::Key_F5, Qt::NoModifier);
    std::size_t steps = 1; // the set-up
    for (const QString& action : actions) {
        const QStringList parts = action.split(QLatin1Char(' '));
        if (parts[0] == QStringLiteral("я")) {
            doubleClickResult(parts[1]);
        } else if (parts[0] == QStringLiteral("он")) {
            const QStringList cell = parts[2].split(QLatin1Char(','));
            clickCell(cell[0].toInt(), cell[1].toInt());
            clickLetter(parts[1].right(1));
            doubleClickResult(parts[1]);
        } else {
            QTest::mouseClick(form_->GamePanel->PassButton, Qt::LeftButton);
        }
        QCOMPARE(form_->game().position(), ++steps);
    }

    QVERIFY(form_->game().isOver());
    QCOMPARE(form_->GamePanel->Turn->text(), QStringLiteral("Игра окончена. ") + result);
    QVERIFY(!form_->GamePanel->PassButton->isEnabled());
    QCOMPARE(results(), QStringList()); // nothing is left to find, and no box says so
    QVERIFY(form_->GamePanel->UndoButton->isEnabled());

    // Undo takes the end back.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!form_->game().isOver());
    QVERIFY(!form_->GamePanel->Turn->text().contains(result));
}

void TestGame::restoredAfterARestart()
{
    startOn(middleBoard, Player::Opponent);
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    doubleClickResult(QStringLiteral("КОТЫ"));
    form_->Edit1->setText(QStringLiteral("СОК"));
    answering(QMessageBox::Yes, [this] { form_->SpeedButton3Click(); });
    doubleClickResult(QStringLiteral("ТОК"));
    pressKey(Qt::Key_Z, Qt::ControlModifier); // a step to redo is kept too
    const zorvanta::Game played = form_->game();
    const QString board = shownBoard();
    const QStringList excluded = exclusions();
    QCOMPARE(played.position(), 3u);

    form_.reset();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(form_->game() == played);
    QCOMPARE(shownBoard(), board);
    QCOMPARE(exclusions(), excluded);
    QCOMPARE(form_->GamePanel->OpponentScore->text(), QStringLiteral("Соперник — 4"));
    QCOMPARE(form_->GamePanel->History->rowCount(), 4);
    QCOMPARE(form_->GamePanel->Turn->text(), QStringLiteral("Ваш ход"));
    QVERIFY(form_->GamePanel->RedoButton->isEnabled());
    QVERIFY2(form_->Memo2->toPlainText().contains(QStringLiteral("Игра восстановлена")),
             qPrintable(form_->Memo2->toPlainText()));

    // A new game, once confirmed, is the game the next start finds.
    answering(QMessageBox::Yes, [this] { pressKey(Qt::Key_N, Qt::ControlModifier); });
    QCOMPARE(form_->game().position(), 0u);
    form_.reset();
    form_ = std::make_unique<TForm1>();
    QCOMPARE(form_->game().steps().size(), 0u);
}

void TestGame::damagedSaveIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason"); // a part of the log line

    QTest::newRow("not a game") << QByteArray("hello\n") << "строка 1";
    const QByteArray whole = QByteArray::fromStdString(zorvanta::WriteGame(loopGame(0)));
    QTest::newRow("a bad step after good ones")
        << whole + "exclude 123\n" << QStringLiteral("строка %1").arg(whole.count('\n') + 1);
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 11) << "строка 1";
}

void TestGame::damagedSaveIsMovedAside()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);

    form_.reset();
    const QString path = gamestore::autosavePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    const QList<Box> boxes = answering(QMessageBox::Ok, [this] { form_ = std::make_unique<TForm1>(); });
    QCOMPARE(form_->game().steps().size(), 0u);
    const QStringList aside = QFileInfo(path).dir().entryList({QStringLiteral("game-damaged-*.txt")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QFileInfo(path).dir().filePath(aside.front());
    QFile kept(asidePath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), text);
    const QString log = form_->Memo2->toPlainText();
    QVERIFY2(log.contains(asidePath) && log.contains(reason), qPrintable(log));
    // One box says it too: the line and why, and where the file was kept.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Сохранённая игра не прочитана: ") + reason), qPrintable(boxes[0].text));
    QVERIFY2(boxes[0].details.contains(asidePath), qPrintable(boxes[0].details));

    // The fresh game took the damaged one's place and reads back.
    const gamestore::Loaded fresh = gamestore::load(path);
    QVERIFY(fresh.game);
    QVERIFY(*fresh.game == form_->game());
}

// A damaged save that cannot be moved aside stays where it is, untouched by
// the saves that follow, and the player is told. A read-only folder does not
// stop root, so the folder here is one whose path leaves no room for the
// longer name a file moved aside gets, while the save's own temporary file
// still fits: that stops a rename for anyone.
void TestGame::damagedSaveThatCannotBeMovedAsideIsKept()
{
    form_.reset();
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    qputenv("HOME", QFile::encodeName(scratch.path()));
    // The aside name is the save's with "-damaged-" and a 15-character stamp
    // added; the save's temporary file adds 7 characters.
    constexpr int PathMax = 4095, Aside = 24, Temporary = 7;
    QString deep = scratch.path();
    const int room = PathMax - Aside / 2 - Temporary / 2 - static_cast<int>(gamestore::autosavePath().size());
    for (int left = room; left > 0;) {
        const int part = std::min(left, 200);
        deep += QLatin1Char('/') + QString(part - 1, QLatin1Char('d'));
        left -= part;
    }
    qputenv("HOME", QFile::encodeName(deep));
    const QString path = gamestore::autosavePath();
    QVERIFY(path.size() + Temporary <= PathMax && path.size() + Aside > PathMax);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray damaged("hello\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    const QList<Box> boxes = answering(QMessageBox::Ok, [this] { form_ = std::make_unique<TForm1>(); });
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const QString log = form_->Memo2->toPlainText();
    QVERIFY2(log.contains(QStringLiteral("повреждена")) && log.contains(QStringLiteral("строка 1"))
                 && log.contains(QStringLiteral("не перенесена")),
             qPrintable(log));
    // The player is told in a box as well: the file stays where it is, and this game goes unsaved.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].details.contains(QStringLiteral("оставлен на месте")), qPrintable(boxes[0].details));
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("КОТЫ"));
    QCOMPARE(form_->game().position(), 2u);

    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    form_.reset();
}

void TestGame::saveInterruptedByAKill()
{
    form_.reset();
    const QString path = gamestore::autosavePath();
    const zorvanta::Game games[] = {loopGame(0), loopGame(1)};
    auto* random = QRandomGenerator::global();
    for (int round = 0; round < 5; ++round) {
        // The test program itself, as a child that saves without end.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(SaveLoopVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForReadyRead(10000));
        QTest::qWait(static_cast<int>(random->bounded(5, 60)));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const gamestore::Loaded loaded = gamestore::load(path);
        QVERIFY2(loaded.game, qPrintable(QStringLiteral("line %1: %2").arg(loaded.line).arg(loaded.reason)));
        QVERIFY(*loaded.game == games[0] || *loaded.game == games[1]);
    }
    // And the window restores it.
    form_ = std::make_unique<TForm1>();
    QVERIFY(form_->game() == games[0] || form_->game() == games[1]);
}

void TestGame::savedFileOpensBack()
{
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("КОТЫ"));
    const zorvanta::Game played = form_->game();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("партия.txt"));
    QVERIFY(form_->saveGameTo(file));

    answering(QMessageBox::Yes, [this] { form_->ResetGame(); });
    QCOMPARE(form_->game().steps().size(), 0u);
    QVERIFY(form_->openGameFrom(file));
    QVERIFY(form_->game() == played);
    QCOMPARE(shownBoard(), QStringLiteral("...../..О../КОТЫ./...../....."));

    // A damaged file changes nothing and says where it is wrong.
    const QString damaged = dir.filePath(QStringLiteral("damaged.txt"));
    {
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(zorvanta::WriteGame(played)) + "move you 9,9 Ы ТЫ\n");
    }
    const QList<Box> boxes = answering(QMessageBox::Ok, [&] { QVERIFY(!form_->openGameFrom(damaged)); });
    QCOMPARE(boxes.size(), 1);
    const QString line = QStringLiteral("строка %1: ").arg(QByteArray::fromStdString(zorvanta::WriteGame(played)).count('\n') + 1);
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Игра не прочитана: ") + line), qPrintable(boxes[0].text));
    QCOMPARE(boxes[0].details, damaged);
    QVERIFY(form_->game() == played);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(SaveLoopVariable)) {
        QCoreApplication app(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        return saveLoop();
    }
    QApplication app(argc, argv);
    TestGame test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

// A word he played that the word list lacks goes into the player's own words
// from its history row, counts in the dictionary at once, and comes out again.
void TestGame::hisUnknownWordJoinsThePlayersWords()
{
    startOn(middleBoard, Player::Opponent);
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    form_->Edit1->setText(QStringLiteral("ЫТ")); // reads from his Ы, but no list holds it
    QCOMPARE(answering(QMessageBox::Yes, [this] { form_->SpeedButton3Click(); }).size(), 0);
    const int step = static_cast<int>(form_->game().position()) - 1;
    QVERIFY(!form_->game().steps()[static_cast<std::size_t>(step)].inDictionary);
    QCOMPARE(form_->historyMenu(0), nullptr); // the set-up row offers nothing
    const QString size = form_->Label77->caption();

    const auto pick = [this, step](const QString& entry) {
        std::unique_ptr<QMenu> menu(form_->historyMenu(step));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions()[0]->text(), entry);
        menu->actions()[0]->trigger();
    };
    pick(QStringLiteral("Добавить в словарь"));
    const zorvanta::Word word = cp(QStringLiteral("ЫТ"));
    QVERIFY(form_->isPlayerWord(word));
    QCOMPARE(form_->Label77->caption().toInt(), size.toInt() + 1);
    pick(QStringLiteral("Убрать из словаря"));
    QVERIFY(!form_->isPlayerWord(word));
    QCOMPARE(form_->Label77->caption(), size);
}

// The player's own words in their dialog: each change is logged, counts in
// the dictionary at once, and a list on show is found again with it.
void TestGame::playersWordsDialog()
{
    startOn(middleBoard);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->SpeedButton1Click();
    QVERIFY(!results().isEmpty());
    QVERIFY(!results().contains(QStringLiteral("ТОМ"))); // М above or beside О: no list holds it
    const int size = form_->Label77->caption().toInt();

    TPlayerWords dialog(form_.get());
    const auto listed = [&] {
        QStringList words;
        for (int i = 0; i < dialog.Words->count(); ++i)
            words << dialog.Words->item(i)->text();
        return words;
    };
    struct Typed {
        const char* text;
        QStringList listed;
        const char* note; // the start of the note under the list
    };
    const Typed typed[] = {
        {"том", {"ТОМ"}, ""},
        {" ток ", {"ТОК", "ТОМ"}, ""}, // already in the word list: kept as the player's all the same
        {"Й", {"ТОК", "ТОМ"}, "«Й» не добавлено"},
        {"кот!", {"ТОК", "ТОМ"}, "«КОТ!» не добавлено"},
        {"том", {"ТОК", "ТОМ"}, "«ТОМ» уже в списке"},
    };
    for (const Typed& t : typed) {
        dialog.NewWord->setText(QString::fromUtf8(t.text));
        QTest::keyClick(dialog.NewWord, Qt::Key_Return);
        QCOMPARE(listed(), t.listed);
        const QString note = QString::fromUtf8(t.note);
        QVERIFY2(dialog.Note->text().left(note.size()) == note, qPrintable(t.text + dialog.Note->text()));
    }
    QCOMPARE(form_->Label77->caption().toInt(), size + 1); // ТОК was there already
    QVERIFY(form_->Memo2->toPlainText().contains(QStringLiteral("Слово ТОМ добавлено в свои слова")));
    // The list on show was found again, with the new word in it.
    QVERIFY2(results().contains(QStringLiteral("ТОМ")), qPrintable(results().join(' ')));

    // A removal takes the selected word, and the next row takes its place.
    dialog.Words->setCurrentRow(1);
    QCOMPARE(dialog.Words->currentItem()->text(), QStringLiteral("ТОМ"));
    QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
    QCOMPARE(listed(), QStringList{"ТОК"});
    QCOMPARE(dialog.Words->currentRow(), 0);
    QVERIFY(form_->Memo2->toPlainText().contains(QStringLiteral("Слово ТОМ убрано из своих слов")));
    QVERIFY(!results().contains(QStringLiteral("ТОМ")));
    QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
    QCOMPARE(listed(), QStringList());
    QVERIFY(!dialog.RemoveButton->isEnabled());
    QCOMPARE(form_->Label77->caption().toInt(), size);

    // The result rows' menu reaches the dialog, and takes a player's word out.
    QVERIFY(form_->addPlayerWord(cp(QStringLiteral("ТОМ"))));
    const int row = static_cast<int>(results().indexOf(QStringLiteral("ТОМ")));
    QVERIFY(row >= 0 && results().size() > 1);
    std::unique_ptr<QMenu> menu(form_->resultMenu(row));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"Убрать ТОМ из своих слов", "Свои слова… (Ctrl+D)"}));
    std::unique_ptr<QMenu> other(form_->resultMenu(row == 0 ? 1 : 0));
    QCOMPARE(other->actions().size(), 1);

    // Ctrl+D opens it from the keyboard.
    QTimer watch;
    watch.setInterval(0);
    int shown = -1;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* open = qobject_cast<TPlayerWords*>(QApplication::activeModalWidget())) {
            shown = open->Words->count();
            open->reject();
        }
    });
    watch.start();
    pressKey(Qt::Key_D, Qt::ControlModifier);
    watch.stop();
    QCOMPARE(shown, 1);
}

// A game kept by an earlier version under "Zorvanta" moves into the one
// folder; what a killed save left behind goes, unless a save may still own it.
void TestGame::dataFolderTidiedAtStart()
{
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("КОТЫ"));
    const zorvanta::Game played = form_->game();
    form_.reset();
    const QString folder = gamestore::dataFolder();
    // "Zorvanta" for the program; here the test's own name, so no other test's window adopts it.
    const QString name = QCoreApplication::applicationName();
    const QString oldFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                              + name.left(1).toUpper() + name.mid(1);
    QVERIFY(QDir().mkpath(oldFolder));
    QVERIFY(QFile::rename(gamestore::autosavePath(), oldFolder + QStringLiteral("/game.txt")));
    const auto write = [](const QString& path, qint64 secondsAgo) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("zorvanta-game 1\nfirst");
        QVERIFY(file.flush()); // else the close writes, and the time is now
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };
    write(folder + QStringLiteral("/game.txt.Ab12Cd"), 3600);
    write(folder + QStringLiteral("/words.txt.x9Y8z7"), 3600);
    write(folder + QStringLiteral("/game.txt.Qw12Er"), 0); // a save at work in another window

    form_ = std::make_unique<TForm1>();
    QVERIFY(form_->game() == played);
    QVERIFY(!QFileInfo::exists(oldFolder));
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"game.txt", "game.txt.Qw12Er"}));
    const QString log = form_->Memo2->toPlainText();
    QVERIFY2(log.contains(QStringLiteral("Перенесено из %1 в %2: game.txt").arg(oldFolder, folder)), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("game.txt.Ab12Cd, words.txt.x9Y8z7")), qPrintable(log));
}

#include "test_game.moc"

enum class Edit { HisLetter, StrayLetter, Paste };

void TestGame::undoTakesBackTheBoardFirst_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("his letter, words offered") << int(Edit::HisLetter);
    QTest::newRow("a stray letter") << int(Edit::StrayLetter);
    QTest::newRow("a pasted board") << int(Edit::Paste);
}

// Ctrl+Z with a board that differs from the record takes back that
// difference alone; the record's steps and its turn stay as they were.
void TestGame::undoTakesBackTheBoardFirst()
{
    QFETCH(int, edit);
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("КОТЫ"));
    const zorvanta::Game recorded = form_->game();
    const QString board = shownBoard();
    QCOMPARE(recorded.turn(), Player::Opponent);

    switch (Edit(edit)) {
    case Edit::HisLetter:
        clickCell(2, 4);
        clickLetter(QStringLiteral("К"));
        QVERIFY(results().contains(QStringLiteral("ТОК")));
        break;
    case Edit::StrayLetter:
        clickCell(5, 5);
        clickLetter(QStringLiteral("А"));
        break;
    case Edit::Paste:
        QVERIFY(form_->PasteBoard(QStringLiteral("КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*")));
        break;
    }
    QVERIFY(form_->GamePanel->UndoButton->isEnabled());
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->game() == recorded);
    QCOMPARE(shownBoard(), board);

    // His move goes to him, after my КОТЫ.
    clickCell(2, 4);
    clickLetter(QStringLiteral("К"));
    doubleClickResult(QStringLiteral("ТОК"));
    QCOMPARE(form_->game().position(), recorded.position() + 1);
    QCOMPARE(form_->game().steps().back().player, Player::Opponent);
    QCOMPARE(form_->game().score(Player::You), 4);
    QCOMPARE(form_->game().score(Player::Opponent), 3);

    // With the board the record's again, Ctrl+Z takes a step.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->game().position(), recorded.position());
}

// Opening a game over one with steps asks first, and the game it replaces
// stays in a file beside the autosave, from which it opens back.
void TestGame::replacedGameIsAskedForAndKept()
{
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("КОТЫ"));
    const zorvanta::Game played = form_->game();
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    QVERIFY(gamestore::save(other, zorvanta::Game(zorvanta::StartOfNewGame(false))));

    const QList<Box> asked = answering(QMessageBox::No, [this] { form_->OpenGame(); });
    QCOMPARE(asked.size(), 1);
    QVERIFY(form_->game() == played);

    QVERIFY(form_->openGameFrom(other));
    QCOMPARE(form_->game().steps().size(), 0u);
    const QString previous = gamestore::previousPath(form_->autosavePath());
    QVERIFY2(form_->Memo2->toPlainText().contains(previous), qPrintable(form_->Memo2->toPlainText()));
    const gamestore::Loaded kept = gamestore::load(previous);
    QVERIFY(kept.game && *kept.game == played);

    // A new game keeps the one it replaces the same way.
    QVERIFY(form_->openGameFrom(previous));
    QVERIFY(form_->game() == played);
    answering(QMessageBox::Yes, [this] { form_->SpeedButton2Click(); });
    QVERIFY(gamestore::load(previous).game == played);
}

enum class Fresh { Restart, NewGame, Open };

void TestGame::resultsComeWithoutF5_data()
{
    QTest::addColumn<int>("fresh");
    QTest::newRow("restored after a restart") << int(Fresh::Restart);
    QTest::newRow("new game with the start word") << int(Fresh::NewGame);
    QTest::newRow("opened from a file") << int(Fresh::Open);
}

void TestGame::resultsComeWithoutF5()
{
    QFETCH(int, fresh);
    startOn(middleBoard);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("game.txt"));
    QVERIFY(form_->saveGameTo(file));
    switch (Fresh(fresh)) {
    case Fresh::Restart:
        form_.reset();
        form_ = std::make_unique<TForm1>();
        form_->show();
        break;
    case Fresh::NewGame:
        form_->CheckBox1->setChecked(false);
        answering(QMessageBox::Yes, [this] { form_->SpeedButton2Click(); });
        break;
    case Fresh::Open:
        answering(QMessageBox::Yes, [this] { form_->SpeedButton2Click(); });
        QVERIFY(results().isEmpty());
        QVERIFY(form_->openGameFrom(file));
        break;
    }
    // One search, the log cleared before it or a new window's.
    QTRY_COMPARE(solveRuns(), 1);
    if (Fresh(fresh) != Fresh::NewGame) // БОЧКА makes no word of this list
        QVERIFY(!results().isEmpty());
}

void TestGame::handChangeLeavesNoStaleResult_data()
{
    QTest::addColumn<QString>("board"); // pasted; "" puts a stray letter in instead
    QTest::newRow("another board pasted") << QStringLiteral("...../..О../.ОТ../...../.....");
    QTest::newRow("his letter pasted in") << QStringLiteral("...../..О../КОТЫ./...../.....");
    QTest::newRow("a stray letter") << QString();
}

void TestGame::handChangeLeavesNoStaleResult()
{
    QFETCH(QString, board);
    startOn(middleBoard);
    QVERIFY(!results().isEmpty());
    if (board.isEmpty()) {
        clickCell(5, 1);
        clickLetter(QStringLiteral("Я"));
    } else {
        QVERIFY(form_->PasteBoard(board));
    }
    for (const QString& word : results())
        QVERIFY2(!zorvanta::FindMoves(form_->Board, cp(word)).empty() || form_->pendingLetter(), qPrintable(word));
    if (form_->pendingLetter()) // his letter: the words through it, each playable
        for (int row = 0; row < results().size(); ++row) {
            form_->ShowFirstMove(row);
            QVERIFY(form_->shownMoveIndex() >= 0);
        }
}

void TestGame::newestHistoryRowStaysInView()
{
    startOn(middleBoard);
    for (int i = 0; i < 24; ++i) {
        std::string word = cp(QStringLiteral("СЛОВО"));
        word.push_back(static_cast<char>(zorvanta::LetterA + i));
        QVERIFY(form_->ExcludeWord(word));
    }
    QTableWidget* history = form_->GamePanel->History;
    const auto inView = [history](int row) {
        return history->viewport()->rect().contains(history->visualRect(history->model()->index(row, 0)));
    };
    QVERIFY(inView(history->rowCount() - 1));
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(inView(static_cast<int>(form_->game().position()) - 1));
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(inView(static_cast<int>(form_->game().position()) - 1));
}

void TestGame::emptyBoardSaysWhatToDo()
{
    QVERIFY(form_->CheckBox1->isChecked());
    QCOMPARE(zorvanta::CountFilledCells(form_->Board), 0);
    QVERIFY2(form_->GamePanel->Hint->text().contains(QStringLiteral("средн")), qPrintable(form_->GamePanel->Hint->text()));
    QVERIFY(form_->GamePanel->Hint->text().contains(QStringLiteral("Ctrl+V")));
}

void TestGame::enterAfterHisLetterRecordsTheFirstWord()
{
    startOn(middleBoard, Player::Opponent);
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    QCOMPARE(results(), (QStringList{"КОТЫ", "ТЫ"}));
    form_->StringGrid1->setFocus();
    pressKey(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(form_->game().position(), 2u);
    QCOMPARE(form_->game().steps().back().player, Player::Opponent);
    QCOMPARE(fromCp1251(form_->game().steps().back().word), QStringLiteral("КОТЫ"));
}

// Each state's hint is read whole in the panel's four lines.
void TestGame::everyHintFitsItsLines()
{
    QLabel* hint = form_->GamePanel->Hint;
    QStringList seen;
    const auto check = [&] {
        seen << hint->text();
        QVERIFY2(hint->heightForWidth(hint->width()) <= hint->height(), qPrintable(hint->text()));
    };
    check(); // the empty board
    startOn(middleBoard, Player::Opponent);
    check(); // his turn
    clickCell(3, 4);
    clickLetter(QStringLiteral("Ы"));
    check(); // his letter
    clickCell(5, 5);
    clickLetter(QStringLiteral("Ы"));
    check(); // a board being set up
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QTest::mouseClick(form_->GamePanel->PassButton, Qt::LeftButton);
    check(); // my turn
    QCOMPARE(seen.removeDuplicates(), 0);
}

// ТЫ where КОТЫ or ТОКИ was there to play: the review marks that row, names
// the better word, and shows it on the board beside the move played.
void TestGame::reviewMarksTheMoveThatMissedALongerWord()
{
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("ТЫ"));
    form_->reviewDepth = 1; // a depth the machine's load cannot change: 4 letters against 2
    QVERIFY(form_->StartReview());
    QVERIFY(form_->GamePanel->ReviewButton->text().contains(QStringLiteral("Остановить")));
    QTRY_VERIFY(!form_->isReviewing());

    const zorvanta::MoveReview* review = form_->reviewOf(1);
    QVERIFY(review);
    const QString better = fromCp1251(review->best.word);
    QVERIFY2(better == QStringLiteral("КОТЫ") || better == QStringLiteral("ТОКИ"), qPrintable(better));
    QCOMPARE(review->lettersLost, 2);
    QCOMPARE(review->mark, zorvanta::Mark::Inaccuracy);
    const char letter = static_cast<char>(review->best.letter);
    const QString where = QStringLiteral("%1 (%2,%3 %4)").arg(better).arg(review->best.row).arg(review->best.column).arg(fromCp1251({&letter, 1}));
    const QTableWidgetItem* word = form_->GamePanel->History->item(1, 2);
    QCOMPARE(word->text(), QStringLiteral("ТЫ ?!"));
    QVERIFY2(word->toolTip().contains(where), qPrintable(word->toolTip()));
    QVERIFY(form_->GamePanel->ReviewSummary->isVisible());
    QVERIFY(form_->GamePanel->ReviewSummary->text().startsWith(QStringLiteral("Вы: потеряно букв")));

    form_->GamePanel->History->setCurrentCell(1, 0);
    QVERIFY2(form_->Label82->caption().contains(QStringLiteral("лучше: ") + where.section(QLatin1Char('('), 1).chopped(1)
                                                + QLatin1Char(' ') + better),
             qPrintable(form_->Label82->caption()));
    QCOMPARE(form_->StringGrid1->item(review->best.row - 1, review->best.column - 1)
                 ->data(TMoveDelegate::BetterLetterRole)
                 .toString(),
             fromCp1251({&letter, 1}));
}

// Any change of the record drops the review; a review stopped half-way marks
// nothing, and what it would have found later is not taken.
void TestGame::reviewFollowsTheRecord()
{
    startOn(middleBoard);
    doubleClickResult(QStringLiteral("ТЫ"));
    form_->reviewThinkMs = 50;
    QVERIFY(form_->StartReview());
    QTRY_VERIFY(form_->reviewOf(1));
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!form_->reviewOf(1));
    QVERIFY(!form_->GamePanel->ReviewSummary->isVisible());
    QVERIFY(!form_->GamePanel->History->item(1, 2)->text().contains(QLatin1Char('?')));

    pressKey(Qt::Key_Y, Qt::ControlModifier);
    form_->reviewThinkMs = 5000;
    QVERIFY(form_->StartReview());
    pressKey(Qt::Key_F6, Qt::NoModifier); // the same key stops it
    QVERIFY(!form_->isReviewing());
    QTest::qWait(100);
    QVERIFY(!form_->reviewOf(1));
    QVERIFY(!form_->GamePanel->History->item(1, 2)->text().contains(QLatin1Char('?')));
    QVERIFY(form_->GamePanel->ReviewButton->text().startsWith(QStringLiteral("Разбор партии")));
}
