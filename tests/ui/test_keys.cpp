// SPDX-License-Identifier: MIT
// test_keys.cpp: the commands' keys, wherever the focus is, their tooltips, and their rest during a solve.
#include <QApplication>
#include <QStandardPaths>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "scratch_data.h"
#include "uzorvanta.h"

namespace {

// Answers every modal box that opens while it lives with `answer`, noting its text.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            box->button(answer)->click();
        });
        timer_.start();
    }

    QStringList texts;

private:
    QTimer timer_;
};

enum class Focus { Board, WordBox, Log };
enum class Command { Solve, NewGame, Exclude, Close };

const QString newGameQuestion = QStringLiteral("Очистить поле и начать новую игру?");
const QString excludeQuestion = QStringLiteral("Добавить в исключения слово?\n\nКОТ");

} // namespace

Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Command)

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void keys_data();
    void keys();
    void tooltipsNameTheKeys_data();
    void tooltipsNameTheKeys();
    void keysRestDuringASolve();

private:
    QWidget* focusWidget(Focus focus) const;
    int runs() const { return static_cast<int>(form->Memo2->toPlainText().count(QStringLiteral("1й список"))); }

    std::optional<DictionaryDir> dictionary;
    std::unique_ptr<TForm1> form;
};

void TestKeys::initTestCase()
{
    // The window reads the player's own words from its data folder: a scratch one.
    QStandardPaths::setTestModeEnabled(true);
    dictionary.emplace(DictionaryDir::lines({"КОТ", "ТОК", "ЮБОЧКА"}));
}

void TestKeys::init()
{
    forgetSavedGames(); // each test's window starts as a first start
    form = std::make_unique<TForm1>();
    // The start word in the middle row: a board with something to find.
    form->CheckBox1->setChecked(false);
    form->ResetGame();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestKeys::cleanup()
{
    form.reset();
}

void TestKeys::cleanupTestCase()
{
    dictionary.reset();
}

QWidget* TestKeys::focusWidget(Focus focus) const
{
    switch (focus) {
    case Focus::Board:
        return form->StringGrid1;
    case Focus::WordBox:
        return form->Edit1;
    case Focus::Log:
        return form->Memo2;
    }
    return nullptr;
}

void TestKeys::keys_data()
{
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Command>("command");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
    QTest::newRow("F5 on the board") << Focus::Board << int(Qt::Key_F5) << none << Command::Solve;
    QTest::newRow("F5 in the word box") << Focus::WordBox << int(Qt::Key_F5) << none << Command::Solve;
    QTest::newRow("Ctrl+Return on the board") << Focus::Board << int(Qt::Key_Return) << ctrl << Command::Solve;
    // The word box takes a plain Enter for itself, but not with Ctrl.
    QTest::newRow("Ctrl+Return in the word box") << Focus::WordBox << int(Qt::Key_Return) << ctrl << Command::Solve;
    QTest::newRow("Ctrl+keypad Enter in the log") << Focus::Log << int(Qt::Key_Enter) << ctrlKeypad
                                                  << Command::Solve;
    QTest::newRow("Ctrl+N on the board") << Focus::Board << int(Qt::Key_N) << ctrl << Command::NewGame;
    QTest::newRow("Ctrl+N in the log") << Focus::Log << int(Qt::Key_N) << ctrl << Command::NewGame;
    QTest::newRow("Enter in the word box") << Focus::WordBox << int(Qt::Key_Return) << none << Command::Exclude;
    QTest::newRow("keypad Enter in the word box") << Focus::WordBox << int(Qt::Key_Enter)
                                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << Command::Exclude;
    QTest::newRow("Ctrl+Q on the board") << Focus::Board << int(Qt::Key_Q) << ctrl << Command::Close;
    QTest::newRow("Ctrl+Q in the word box") << Focus::WordBox << int(Qt::Key_Q) << ctrl << Command::Close;
}

void TestKeys::keys()
{
    QFETCH(Focus, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Command, command);

    form->Edit1->setText(QStringLiteral("кот"));
    form->PutLetter(0xC0); // А in the top-left cell, which only a new game clears
    QWidget* target = focusWidget(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    // Yes to every question, so that each command goes through.
    BoxAnswerer answerer(QMessageBox::Yes);
    QTest::keyClick(target, Qt::Key(key), modifiers);

    const QStringList expectedQuestions = command == Command::NewGame ? QStringList{newGameQuestion}
                                          : command == Command::Exclude ? QStringList{excludeQuestion}
                                                                        : QStringList();
    QCOMPARE(answerer.texts, expectedQuestions);
    // A new game with the start word is searched at once, as a solve would be.
    const bool searched = command == Command::Solve || command == Command::NewGame;
    QCOMPARE(runs(), searched ? 1 : 0);
    if (searched)
        QCOMPARE(form->ResultList.size(), 1u); // ЮБОЧКА
    // The start word is excluded from the start, and again by a new game.
    QCOMPARE(form->ExclusionList.size(), command == Command::Exclude ? 2u : 1u);
    // The new game emptied the word box; the other commands leave it as it was or take its word.
    QCOMPARE(form->Edit1->text().isEmpty(), command == Command::NewGame || command == Command::Exclude);
    QCOMPARE(form->isVisible(), command != Command::Close);
    // No key of a command reaches the board as a letter.
    QCOMPARE(fromCp1251(std::string(form->Board.cells.begin(), form->Board.cells.end())),
             command == Command::NewGame ? QStringLiteral("**********БОЧКА**********")
                                         : QStringLiteral("А*********БОЧКА**********"));
}

void TestKeys::tooltipsNameTheKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("find the solution") << "SpeedButton4" << QStringList{"F5", "Ctrl+Enter"};
    QTest::newRow("new game") << "SpeedButton5" << QStringList{"Ctrl+N"};
    QTest::newRow("add to the exclusions") << "SpeedButton3" << QStringList{"Enter"};
    QTest::newRow("the word box") << "Edit1" << QStringList{"Enter"};
}

void TestKeys::tooltipsNameTheKeys()
{
    QFETCH(QString, control);
    QFETCH(QStringList, keys);

    const QMap<QString, QWidget*> controls = {{"SpeedButton4", form->SpeedButton4},
                                              {"SpeedButton5", form->SpeedButton5},
                                              {"SpeedButton3", form->SpeedButton3},
                                              {"Edit1", form->Edit1}};
    const QString tip = controls.value(control)->toolTip();
    for (const QString& key : keys)
        QVERIFY2(tip.contains(key), qPrintable(tip));
}

// Every key pressed in mid-run does what a click on its disabled button does:
// nothing. Closing waits for the end of the run, as the close button does.
void TestKeys::keysRestDuringASolve()
{
    form->Edit1->setText(QStringLiteral("кот"));
    BoxAnswerer answerer(QMessageBox::Yes);
    bool pressed = false;
    form->progressObserver = [&](int stage, int) {
        if (stage != 1 || pressed)
            return;
        pressed = true;
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::keyClick(form.get(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(form->isVisible());
    };
    QTest::keyClick(form->StringGrid1, Qt::Key_F5);
    form->progressObserver = nullptr;

    QVERIFY(pressed);
    QCOMPARE(answerer.texts, QStringList());
    QCOMPARE(runs(), 1);
    QCOMPARE(form->ExclusionList.size(), 1u); // the start word only
    QCOMPARE(form->Edit1->text(), QStringLiteral("кот"));
    QCOMPARE(form->ResultList.size(), 1u);
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
