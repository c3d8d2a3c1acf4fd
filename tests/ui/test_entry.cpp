// SPDX-License-Identifier: MIT
// test_entry.cpp: the letter palette, typing on the board view, picking results, exclusions and new game.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"
#include "virtualkeys.h"

namespace {

// How a test answers the modal boxes an action opens.
enum class Answer { Enter, Escape };

// A copy of what a message box showed, taken while it was open; the box itself may be gone by the
// time the test compares title, text and icon.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `action`, answering every modal box it opens from the keyboard, and
// returns the boxes in the order they came.
QList<Box> answering(Answer answer, const std::function<void()>& action)
{
    // Declared before the timer, so it outlives the timer whose handler appends to it by
    // reference.
    QList<Box> boxes;
    QTimer timer;
    timer.setInterval(0);
    // A modal box runs its own event loop and holds up `action` until it closes, so the answer has
    // to come from a timer: with interval 0 it fires inside that loop.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer also fires when no box is open, or when one has closed but not yet gone; the
        // visibility check keeps such a box from being recorded and answered a second time.
        if (!box || !box->isVisible())
            return;
        // Recorded before the key is sent, since the key closes the box.
        boxes.append({box->windowTitle(), box->text(), box->icon()});
        // Return presses the box's default button and Escape its cancel button. Tests that expect
        // a Yes from Enter therefore also check that Yes is the default.
        QTest::keyClick(box, answer == Answer::Enter ? Qt::Key_Return : Qt::Key_Escape);
    });
    timer.start();
    action();
    timer.stop();
    return boxes;
}

// The text in the one-byte encoding the form's word lists and board use. Text that does not fit
// Windows-1251 comes back as an empty array, which setBoard notices by the length.
QByteArray cp1251(const QString& text)
{
    const std::optional<std::string> bytes = toCp1251(text);
    return bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())) : QByteArray();
}

// Turns the form's encoded words back into Unicode, so that a list can be compared with literals
// in the test and a mismatch prints readably.
QStringList shown(const zorvanta::WordList& words)
{
    QStringList out;
    for (const auto& word : words)
        out << fromCp1251(word);
    return out;
}

} // namespace

// Tests of one real window that lives through the whole run: initTestCase builds it, init brings
// it back to a fresh game before each test row, and cleanupTestCase takes it down. A test usually
// prepares the form's public data, calls the matching Show method, acts with simulated mouse or
// keys, and then compares both the data and what the grids show. Qt Test finds the slots by name,
// so a slot ending in _data supplies the rows of the slot it is named after.
class EntryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void virtualKeys_data();
    void virtualKeys();

    void paletteLayout_data();
    void paletteLayout();
    void everyPanelIsNamedAndTagged();
    void paletteClicks_data();
    void paletteClicks();
    void paletteKeepsFocusAndLightsUp();

    void keys_data();
    void keys();
    void arrowsMoveTheTarget();
    void pageAndHomeKeysMoveTheTarget_data();
    void pageAndHomeKeysMoveTheTarget();

    void copyingTheBoard_data();
    void copyingTheBoard();
    void pastingABoard_data();
    void pastingABoard();

    void newGame_data();
    void newGame();
    void newGameMovesTheHighlightHome();

    void exclusions_data();
    void exclusions();
    void sameWordTwiceIsListedTwice();
    void wordOutsideWindows1251IsRefused();
    void removingExclusions_data();
    void removingExclusions();

    void pickingResults();
    void typingReplacesAPickedWord_data();
    void typingReplacesAPickedWord();
    void wordBoxKeys_data();
    void wordBoxKeys();
    void gridsIgnoreLettersAndOtherButtons_data();
    void gridsIgnoreLettersAndOtherButtons();
    void resultRowCount_data();
    void resultRowCount();
    void excludedWordLeavesTheNextSolve();

private:
    // The 25 cells row by row, "." for an empty one: as the view shows them and as the board holds them.
    QString shownBoard() const;
    QString heldBoard() const;
    // Overwrites the whole board from 25 characters, "." for an empty cell, without going through
    // the keyboard or palette.
    void setBoard(const QString& cells);
    void clickCell(QTableWidget* grid, int row, int column);
    void clickPanel(int number);
    // Sends a key to the board view with its code and its text given apart, as a keyboard layout
    // would deliver them.
    void type(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared ahead of the window so that, even without cleanupTestCase, members destroyed in
    // reverse order would take the window down before its directory.
    std::optional<DictionaryDir> dictionary_;
    std::unique_ptr<TForm1> form_;
};

void EntryTest::initTestCase()
{
    // Must come before the window is made, because the constructor switches the current directory
    // in which the window looks for its word list. These four words are the entire dictionary;
    // excludedWordLeavesTheNextSolve needs КОТ among them.
    dictionary_.emplace(DictionaryDir::lines({"КИТ", "КОД", "КОТ", "ТОК"}));

    // Each key a new search of the view's own, as with slow typing.
    QApplication::setKeyboardInputInterval(0);

    form_ = std::make_unique<TForm1>();
    form_->show();
    // The focus and key tests need an active window, so the run waits for that here instead of
    // failing later in a less obvious place.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// Runs before every test function and again before each of its data rows, so a row may leave
// letters, exclusions or a moved highlight behind.
void EntryTest::init()
{
    // A menu that has come and gone may leave the window inactive on the offscreen platform.
    if (!form_->isActiveWindow()) {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    // Tests such as paletteClicks and exclusions compare against an otherwise empty board or list
    // and rely on this reset.
    form_->ResetGame();
    // The reset is followed by an explicit highlight and focus on the top left cell, since the
    // previous test may have ended in another grid or in the word box.
    form_->StringGrid1->setCurrentCell(0, 0);
    form_->StringGrid1->setFocus();
}

// The window goes first, while its current directory still exists; releasing the directory then
// restores the former current directory and deletes the temporary one.
void EntryTest::cleanupTestCase()
{
    form_.reset();
    dictionary_.reset();
}

// Reads the grid row by row, so the cell at a row and column is character 5 * row + column of the
// result. Row 3, column 1 is character 16.
QString EntryTest::shownBoard() const
{
    QString out;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const QTableWidgetItem* item = form_->StringGrid1->item(row, column);
            // A cell without an item and a cell whose item has no text both count as empty.
            out += item && !item->text().isEmpty() ? item->text() : QStringLiteral(".");
        }
    }
    return out;
}

// The same 25 characters taken from the game's data instead of the grid. Tests compare both
// strings with one expectation, so a view that has fallen out of step with the data shows up.
QString EntryTest::heldBoard() const
{
    QString out;
    for (const unsigned char cell : form_->Board.cells)
        out += cell == zorvanta::Star ? QStringLiteral(".") : fromCp1251(std::string(1, static_cast<char>(cell)));
    return out;
}

// Writes the cells directly and then has the form redraw them. A failed check inside this helper
// returns from the helper alone; the test is marked as failed but its next statement still runs.
void EntryTest::setBoard(const QString& cells)
{
    const QByteArray bytes = cp1251(cells);
    // One byte to a letter, so 25 characters must give 25 bytes. Text that cannot be encoded gives
    // 0 and stops here, before the loop could read past the end.
    QCOMPARE(bytes.size(), 25);
    // The cast to unsigned matters for Cyrillic letters: their codes lie above 0x7F and would be
    // negative in a signed char.
    for (int i = 0; i < 25; ++i)
        form_->Board.cells[static_cast<std::size_t>(i)] = bytes[i] == '.' ? zorvanta::Star : static_cast<unsigned char>(bytes[i]);
    form_->ShowBoard();
}

// The rectangle is in viewport coordinates, so the click goes to the viewport and not to the grid,
// whose headers and frame would shift it. Nothing is scrolled here; the cell has to be in view
// already.
void EntryTest::clickCell(QTableWidget* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // An index outside the grid has an empty rectangle, whose centre would be a meaningless place
    // to click.
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Panels are addressed by their own number, 1 to 32 for the letters and 33 for the blank; index
// and number are the same, with no shift by one.
void EntryTest::clickPanel(int number)
{
    TMyPanelLetter* panel = form_->LetterPanels[static_cast<std::size_t>(number)];
    QVERIFY(panel);
    QTest::mouseClick(panel, Qt::LeftButton);
}

void EntryTest::type(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // QTest::keyClick works the text out from the key code. Here a row can pair, for example, code
    // 0x410 with the text "а", or a capital "F" with no Shift as Caps Lock gives it.
    QTest::sendKeyEvent(QTest::Click, form_->StringGrid1, Qt::Key(key), text, modifiers);
}

// Each row gives a key as Qt reports it and the Windows virtual key expected for it. A keycode of
// 0 means that the physical key is not known, so the answer has to come from the key code,
// modifiers and text.
void EntryTest::virtualKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keycode");
    QTest::addColumn<int>("virtualKey");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    // A US layout, with and without Shift.
    QTest::newRow("F") << int(Qt::Key_F) << none << "f" << 0 << 0x46;
    QTest::newRow("Shift+F") << int(Qt::Key_F) << shift << "F" << 0 << 0x46;
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << "," << 0 << 0xBC;
    // With Shift, Qt reports the character produced, here Key_Less, while a virtual key names the
    // key itself. The expected value is thus the 0xBC of the plain comma row.
    QTest::newRow("Shift+comma") << int(Qt::Key_Less) << shift << "<" << 0 << 0xBC;
    QTest::newRow("Shift+semicolon") << int(Qt::Key_Colon) << shift << ":" << 0 << 0xBA;
    QTest::newRow("Shift+[") << int(Qt::Key_BraceLeft) << shift << "{" << 0 << 0xDB;
    QTest::newRow("Shift+apostrophe") << int(Qt::Key_QuoteDbl) << shift << "\"" << 0 << 0xDE;
    QTest::newRow("Shift+4") << int(Qt::Key_Dollar) << shift << "$" << 0 << 0x34;
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << 0 << 0x37;
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << 0 << 0x20;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << 0 << 0x08;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "" << 0 << 0x2E;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << 0 << 0x25;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "" << 0 << 0x28;
    QTest::newRow("F5") << int(Qt::Key_F5) << none << "" << 0 << 0x74;
    // The keypad flag alone tells these keys from the main block: the digit row expects 0x37 for a
    // main 7, the ASCII code of the digit, but a keypad 5 is 0x65 and not 0x35.
    QTest::newRow("keypad period") << int(Qt::Key_Period) << keypad << "." << 0 << 0x6E;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << keypad << "5" << 0 << 0x65;
    // A key that has no counterpart gives 0.
    QTest::newRow("unknown") << int(Qt::Key_unknown) << none << "" << 0 << 0;
    // A Russian layout: the letter gives the key that carries it.
    QTest::newRow("а") << 0x410 << none << "а" << 0 << 0x46;
    // Qt codes a letter key by its capital, U+0411 for Б. That letter sits on the comma key of the
    // Russian layout, hence the same 0xBC as in the comma rows.
    QTest::newRow("Shift+б") << 0x411 << shift << "Б" << 0 << 0xBC;
    QTest::newRow("ж") << 0x416 << none << "ж" << 0 << 0xBA;
    QTest::newRow("й") << 0x419 << none << "й" << 0 << 0x51;
    QTest::newRow("х") << 0x425 << none << "х" << 0 << 0xDB;
    QTest::newRow("ъ") << 0x42A << none << "ъ" << 0 << 0xDD;
    QTest::newRow("э") << 0x42D << none << "э" << 0 << 0xDE;
    QTest::newRow("ю") << 0x42E << none << "ю" << 0 << 0xBE;
    QTest::newRow("я") << 0x42F << none << "я" << 0 << 0x5A;
    QTest::newRow("ё") << 0x401 << none << "ё" << 0 << 0xC0;
    // With key code 0 the text is all there is to go by: ц shares its key with W, whose virtual
    // key is 0x57.
    QTest::newRow("letter by text only") << 0 << none << "ц" << 0 << 0x57;
    // An X keycode names the physical key, whatever the layout prints on it.
    QTest::newRow("ru: period on the slash key") << int(Qt::Key_Period) << none << "." << 61 << 0xBF;
    // The keycode outranks the character. Going by Key_Semicolon the answer would be 0xBA, but
    // keycode 13 is the 4 key, so 0x34 is expected.
    QTest::newRow("ru: Shift+4 gives semicolon") << int(Qt::Key_Semicolon) << shift << ";" << 13 << 0x34;
    QTest::newRow("ru: а on the F key") << 0x410 << none << "а" << 41 << 0x46;
    QTest::newRow("us: F key") << int(Qt::Key_F) << none << "f" << 41 << 0x46;
    QTest::newRow("us: comma key") << int(Qt::Key_Comma) << none << "," << 59 << 0xBC;
    // This keycode names no key of the main block, so the result falls back on the Qt key and
    // matches the plain "Left" row.
    QTest::newRow("keycode outside the main block") << int(Qt::Key_Left) << none << "" << 113 << 0x25;
}

void EntryTest::virtualKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, keycode);
    QFETCH(int, virtualKey);
    QCOMPARE(windowsVirtualKey(key, Qt::KeyboardModifiers(modifiers), text, quint32(keycode)), virtualKey);
}

// The panels stand twelve to a row, 25 pixels apart, from (152, 155). Panel n is in column (n - 1)
// % 12 and row (n - 1) / 12: panel 32 is in column 7, row 2, at 152 + 175 = 327 and 155 + 50 =
// 205. Ё has no panel, which is why Я is number 32.
void EntryTest::paletteLayout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("first") << 1 << QRect(152, 155, 25, 25) << "А";
    QTest::newRow("end of the first row") << 12 << QRect(427, 155, 25, 25) << "Л";
    QTest::newRow("second row") << 13 << QRect(152, 180, 25, 25) << "М";
    QTest::newRow("end of the second row") << 24 << QRect(427, 180, 25, 25) << "Ч";
    QTest::newRow("third row") << 25 << QRect(152, 205, 25, 25) << "Ш";
    QTest::newRow("last letter") << 32 << QRect(327, 205, 25, 25) << "Я";
    // The blank's caption is one space, not an empty string.
    QTest::newRow("blank") << 33 << QRect(352, 205, 25, 25) << " ";
}

void EntryTest::paletteLayout()
{
    QFETCH(int, number);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TMyPanelLetter* panel = form_->LetterPanels[static_cast<std::size_t>(number)];
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), geometry);
    QCOMPARE(panel->text(), caption);
}

// A panel can be reached by object name, by array index and by tag; the three have to agree, or a
// click would enter a different letter from the one shown.
void EntryTest::everyPanelIsNamedAndTagged()
{
    for (int number = 1; number <= 33; ++number) {
        const QString name = QStringLiteral("MyPanelLetter%1").arg(number);
        auto* panel = form_->findChild<TMyPanelLetter*>(name);
        QVERIFY2(panel, qPrintable(name));
        QCOMPARE(form_->LetterPanels[static_cast<std::size_t>(number)].data(), panel);
        QCOMPARE(panel->parentWidget(), form_.get());
        QCOMPARE(panel->tag(), number);
        QCOMPARE(panel->size(), QSize(25, 25));
        QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
        // Holds only because initTestCase has shown the window: a child of a hidden window does
        // not count as visible.
        QVERIFY(panel->isVisible());
    }
}

// The panels are clicked in the order listed, and `cell` is what the target holds afterwards.
void EntryTest::paletteClicks_data()
{
    QTest::addColumn<QList<int>>("panels");
    QTest::addColumn<QString>("cell");

    QTest::newRow("a letter") << QList<int>{1} << "А";
    QTest::newRow("the last letter") << QList<int>{32} << "Я";
    QTest::newRow("blank on an empty cell") << QList<int>{33} << ".";
    QTest::newRow("blank empties a letter") << QList<int>{5, 33} << ".";
    // Й and then У, both into the same cell: a palette click leaves the target where it is.
    QTest::newRow("second letter replaces the first") << QList<int>{10, 20} << "У";
}

void EntryTest::paletteClicks()
{
    QFETCH(QList<int>, panels);
    QFETCH(QString, cell);
    clickCell(form_->StringGrid1, 3, 1);
    for (const int number : panels)
        clickPanel(number);

    QString expected(25, QLatin1Char('.'));
    // One character replaces one, so the string stays 25 long. Comparing the whole board also
    // proves that no other cell was touched.
    expected.replace(5 * 3 + 1, 1, cell);
    QCOMPARE(shownBoard(), expected);
    QCOMPARE(heldBoard(), expected);
}

void EntryTest::paletteKeepsFocusAndLightsUp()
{
    // Focus may arrive a little after init asked for it, so this first check retries; after the
    // click the plain comparison demands that focus has not moved at all.
    QTRY_COMPARE(QApplication::focusWidget(), form_->StringGrid1);
    clickPanel(7);
    QCOMPARE(QApplication::focusWidget(), form_->StringGrid1);

    TMyPanelLetter* first = form_->LetterPanels[3];
    TMyPanelLetter* second = form_->LetterPanels[4];
    const QColor face = form_->palette().color(QPalette::Button);
    const QColor lit(255, 210, 210);
    // This point lies right of the palette, which ends at x = 452, and above it. The pointer
    // starts there so that no panel is lit by a position left over from an earlier test.
    QTest::mouseMove(form_.get(), QPoint(600, 10));
    QCOMPARE(first->colour(), face);
    QTest::mouseMove(first);
    QTRY_COMPARE(first->colour(), lit);
    QTest::mouseMove(second);
    QTRY_COMPARE(second->colour(), lit);
    // No retry is needed: the pointer leaves the first panel before it enters the second, so once
    // the second is lit the first must be back to its normal colour.
    QCOMPARE(first->colour(), face);
    QTest::mouseMove(form_.get(), QPoint(600, 10));
    QTRY_COMPARE(second->colour(), face);
}

// `before` and `after` are the contents of the target cell. Rows that start with К and end with К
// show that a key without a board letter leaves the cell alone, which an empty cell could not tell
// from being emptied.
void EntryTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("F") << int(Qt::Key_F) << "f" << none << "." << "А";
    QTest::newRow("Shift+F") << int(Qt::Key_F) << "F" << shift << "." << "А";
    // Caps Lock shows up as a capital in the text without the Shift modifier.
    QTest::newRow("Caps Lock F") << int(Qt::Key_F) << "F" << none << "." << "А";
    QTest::newRow("comma") << int(Qt::Key_Comma) << "," << none << "К" << "Б";
    QTest::newRow("Shift+comma") << int(Qt::Key_Less) << "<" << shift << "." << "Б";
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << ";" << none << "." << "Ж";
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << "[" << none << "." << "Х";
    QTest::newRow("Shift+]") << int(Qt::Key_BraceRight) << "}" << shift << "." << "Ъ";
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << "'" << none << "." << "Э";
    QTest::newRow("period") << int(Qt::Key_Period) << "." << none << "." << "Ю";
    QTest::newRow("Z") << int(Qt::Key_Z) << "z" << none << "." << "Я";
    QTest::newRow("ru а") << 0x410 << "а" << none << "." << "А";
    QTest::newRow("ru Shift+а") << 0x410 << "А" << shift << "." << "А";
    QTest::newRow("ru б") << 0x411 << "б" << none << "." << "Б";
    QTest::newRow("ru ж") << 0x416 << "ж" << none << "." << "Ж";
    QTest::newRow("ru ъ") << 0x42A << "ъ" << none << "." << "Ъ";
    QTest::newRow("ru ю") << 0x42E << "ю" << none << "." << "Ю";
    QTest::newRow("ru Shift+я") << 0x42F << "Я" << shift << "К" << "Я";
    QTest::newRow("space empties") << int(Qt::Key_Space) << " " << none << "К" << ".";
    QTest::newRow("space on empty") << int(Qt::Key_Space) << " " << none << "." << ".";
    // Neither ё nor the grave key that carries it enters a letter; the board does not turn it into
    // Е here, unlike a pasted text.
    QTest::newRow("ru ё") << 0x401 << "ё" << none << "К" << "К";
    QTest::newRow("grave") << int(Qt::Key_QuoteLeft) << "`" << none << "К" << "К";
    QTest::newRow("digit") << int(Qt::Key_5) << "5" << none << "К" << "К";
    QTest::newRow("Backspace empties") << int(Qt::Key_Backspace) << "\b" << none << "К" << ".";
    QTest::newRow("Delete empties") << int(Qt::Key_Delete) << "" << none << "К" << ".";
    QTest::newRow("Delete on empty") << int(Qt::Key_Delete) << "" << none << "." << ".";
    QTest::newRow("slash") << int(Qt::Key_Slash) << "/" << none << "К" << "К";

    // The other letter keys, each with the letter the key table gives it.
    const std::pair<const char*, const char*> usKeys[] = {
        {"d", "В"}, {"u", "Г"}, {"l", "Д"}, {"t", "Е"}, {"p", "З"}, {"b", "И"}, {"q", "Й"}, {"r", "К"},
        {"k", "Л"}, {"v", "М"}, {"y", "Н"}, {"j", "О"}, {"g", "П"}, {"h", "Р"}, {"c", "С"}, {"n", "Т"},
        {"e", "У"}, {"a", "Ф"}, {"w", "Ц"}, {"x", "Ч"}, {"i", "Ш"}, {"o", "Щ"}, {"s", "Ы"}, {"m", "Ь"},
    };
    for (const auto& [text, letter] : usKeys) {
        // Qt's letter key codes run on from Key_A in alphabetical order: for "d" the offset is 3,
        // which gives Key_D.
        const int key = Qt::Key_A + (text[0] - 'a');
        QTest::newRow(QByteArray(text).toUpper().constData()) << key << text << none << "." << letter;
    }
    QTest::newRow("]") << int(Qt::Key_BracketRight) << "]" << none << "." << "Ъ";
    // The letters left out have rows of their own above, ё among them. The key code is that of the
    // capital, while the text stays small as typed without Shift.
    for (const QChar small : QStringLiteral("вгдезийклмнопрстуфхцчшщыьэ")) {
        const QChar capital = small.toUpper();
        QTest::newRow(("ru " + QString(small)).toUtf8().constData())
            << int(capital.unicode()) << QString(small) << none << "." << QString(capital);
    }
}

void EntryTest::keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, before);
    QFETCH(QString, after);

    // Letters in the target's column would catch the view's own search by first letter.
    QString board = QStringLiteral("..А.." "..Б.." "....." "..Я.." "..Ю..");
    // Character 12 is row 2, column 2, the middle of the board and the cell clicked below.
    board.replace(12, 1, before);
    setBoard(board);
    clickCell(form_->StringGrid1, 2, 2);
    QTest::qWait(2); // past the search interval, so a key that reached the view would start a new search
    type(key, text, Qt::KeyboardModifiers(modifiers));

    board.replace(12, 1, after);
    QCOMPARE(shownBoard(), board);
    QCOMPARE(heldBoard(), board);
    // Entering a letter does not move the target on, and a search by the view would have moved it
    // to one of the other letters in column 2.
    QCOMPARE(form_->StringGrid1->currentRow(), 2);
    QCOMPARE(form_->StringGrid1->currentColumn(), 2);
}

void EntryTest::arrowsMoveTheTarget()
{
    clickCell(form_->StringGrid1, 0, 0);
    QTest::keyClick(form_->StringGrid1, Qt::Key_Right);
    QTest::keyClick(form_->StringGrid1, Qt::Key_Right);
    QTest::keyClick(form_->StringGrid1, Qt::Key_Down);
    type(Qt::Key_F, QStringLiteral("f"));
    QTest::keyClick(form_->StringGrid1, Qt::Key_Left);
    type(0x418, QStringLiteral("и"));
    QTest::keyClick(form_->StringGrid1, Qt::Key_End);
    type(Qt::Key_Z, QStringLiteral("z"));

    // Two steps right and one down reach row 1, column 2, where F enters А. One step left, и goes
    // into column 1, and End jumps to column 4 for the Я of the Z key.
    const QString expected = QStringLiteral("....." ".ИА.Я" "....." "....." ".....");
    QCOMPARE(shownBoard(), expected);
    QCOMPARE(heldBoard(), expected);
}

void EntryTest::pageAndHomeKeysMoveTheTarget_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // From row 1, column 3: all five rows are in view, so a page is the whole board.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 3;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 4 << 3;
    QTest::newRow("Home") << int(Qt::Key_Home) << 1 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 1 << 4;
}

void EntryTest::pageAndHomeKeysMoveTheTarget()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, column);

    clickCell(form_->StringGrid1, 1, 3);
    QTest::keyClick(form_->StringGrid1, Qt::Key(key));
    QCOMPARE(form_->StringGrid1->currentRow(), row);
    QCOMPARE(form_->StringGrid1->currentColumn(), column);
    // The highlight alone would not prove that the board's own target followed; the letter has to
    // land in the same cell. After Page Down that is character 5 * 4 + 3 = 23.
    type(Qt::Key_F, QStringLiteral("f"));

    QString expected(25, QLatin1Char('.'));
    expected.replace(5 * row + column, 1, QStringLiteral("А"));
    QCOMPARE(shownBoard(), expected);
    QCOMPARE(heldBoard(), expected);
}

void EntryTest::copyingTheBoard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "\x03" << int(Qt::ControlModifier);
    // On a Russian layout the key of Latin C reports the Cyrillic С, U+0421, which is a board
    // letter too. With Ctrl it has to copy and not be entered.
    QTest::newRow("ru Ctrl+С") << 0x421 << "\x03" << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << "" << int(Qt::ControlModifier);
}

void EntryTest::copyingTheBoard()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);

    const QString board = QStringLiteral("КОРОВ" "АРЕНА" ".БОЧК" "А.ЛОМ" "ТРАВ.");
    setBoard(board);
    // A known text beforehand, so that a key that copies nothing cannot pass on what an earlier
    // row left in the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    type(key, text, Qt::KeyboardModifiers(modifiers));
    // The copied form separates rows with "/" and writes an empty cell as "*", where these tests
    // write ".".
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*"));
    QCOMPARE(heldBoard(), board); // no letter С went in
}

void EntryTest::pastingABoard_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("board");   // afterwards, "." for an empty cell
    QTest::addColumn<QString>("message"); // a part of the box's text; none when no box opens

    // The board as pastingABoard sets it up; rows with a refused text expect to find it unchanged.
    const QString before = QStringLiteral("К") + QString(24, '.');
    // Text in the form that copying produces goes back in as the same board. QString() is null and
    // means that no box may open.
    QTest::newRow("copied back") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*" << "КОРОВАРЕНА.БОЧКА.ЛОМТРАВ." << QString();
    // The space after ёлка is the fifth cell of its row and comes out empty. Small letters become
    // capitals and ё becomes Е.
    QTest::newRow("lines, small letters, Ё, spaces") << "ёлка \r\n.....\n.....\n.....\n.....\n"
                                                     << "ЕЛКА....................." << QString();
    // The O is Latin and looks just like the Cyrillic letter, so the message has to name its
    // place: in "*БOЧК" it is the third character of row 3.
    QTest::newRow("Latin letter") << "КОРОВ/АРЕНА/*БOЧК/А*ЛОМ/ТРАВ*" << before << "в строке 3 знак 3 — «O»";
    // Without row separators the text is counted off in fives, so the sixth character is row 2,
    // character 1. A tab cannot be seen in a message and is named by its code.
    QTest::newRow("tab") << "КОРОВ\tАРЕНА" << before << "в строке 2 знак 1 — с кодом U+0009";
    QTest::newRow("short row") << "КОРОВ/АРЕН/*БОЧК/А*ЛОМ/ТРАВ*" << before << "в строке 2 клеток: 4, а нужно 5";
    QTest::newRow("four rows") << "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ" << before << "строк: 4, а нужно 5";
    // A single line is measured against the whole board, so six letters are reported as 6 of 25
    // and not as a row of the wrong length.
    QTest::newRow("a word") << "корова" << before << "клеток: 6, а нужно 25";
    QTest::newRow("nothing") << "" << before << "в буфере обмена нет текста";
}

// Ctrl+V on the board; a text that is no board changes nothing and says why.
void EntryTest::pastingABoard()
{
    QFETCH(QString, pasted);
    QFETCH(QString, board);
    QFETCH(QString, message);

    setBoard(QStringLiteral("К") + QString(24, '.'));
    // The target is put away from the top left corner, so that the last check would notice a paste
    // that sends it home.
    clickCell(form_->StringGrid1, 1, 2);
    QGuiApplication::clipboard()->setText(pasted);
    const QList<Box> boxes = answering(Answer::Enter, [this] { type(Qt::Key_V, "\x16", Qt::ControlModifier); });

    QCOMPARE(shownBoard(), board);
    QCOMPARE(heldBoard(), board);
    // The count is checked before boxes[0] is read; the comparison ends the test when no box came.
    QCOMPARE(boxes.size(), message.isNull() ? 0 : 1);
    if (!message.isNull())
        QVERIFY2(boxes[0].text.contains(message), qPrintable(boxes[0].text));
    // The target stays where the highlight is.
    QCOMPARE(std::pair(form_->Board.CurRow, form_->Board.CurCol), std::pair(1, 2));
}

void EntryTest::newGame_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("exclusions");
    QTest::addColumn<QString>("word");

    // Enter has to mean Yes, so this row also fixes which button is the default. The board,
    // exclusions and word are the state afterwards; refusing has to keep all three.
    QTest::newRow("Yes") << int(Answer::Enter) << QString(25, QLatin1Char('.')) << QStringList() << "";
    QTest::newRow("No") << int(Answer::Escape) << "АБВ......................" << QStringList{"КОТ"} << "кит";
}

void EntryTest::newGame()
{
    QFETCH(int, answer);
    QFETCH(QString, board);
    QFETCH(QStringList, exclusions);
    QFETCH(QString, word);

    setBoard(QStringLiteral("АБВ......................"));
    // Setting the list does not touch the grid, hence the call to ShowExclusions that follows;
    // without it the check of the first row after "No" would find nothing.
    form_->ExclusionList = {cp1251(QStringLiteral("КОТ")).toStdString()};
    form_->ShowExclusions();
    form_->Edit1->setText(QStringLiteral("кит"));

    const QList<Box> boxes =
        answering(Answer(answer), [this] { QTest::mouseClick(form_->SpeedButton5, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Confirm"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QCOMPARE(boxes[0].text, QStringLiteral("Очистить поле и начать новую игру?"));

    QCOMPARE(shownBoard(), board);
    QCOMPARE(heldBoard(), board);
    QCOMPARE(shown(form_->ExclusionList), exclusions);
    const QTableWidgetItem* firstExclusion = form_->StringGrid2->item(0, 0);
    // A missing item counts as an empty text, and value(0) of an empty list is empty as well, so
    // one comparison serves both rows.
    QCOMPARE(firstExclusion ? firstExclusion->text() : QString(), exclusions.value(0));
    QCOMPARE(form_->Edit1->text(), word);
}

void EntryTest::newGameMovesTheHighlightHome()
{
    clickCell(form_->StringGrid1, 3, 4);
    // The handler is called directly, without a mouse click, but its question still opens and must
    // be answered for the call to return.
    QCOMPARE(answering(Answer::Enter, [this] { form_->SpeedButton2Click(); }).size(), 1);
    QCOMPARE(form_->StringGrid1->currentRow(), 0);
    QCOMPARE(form_->StringGrid1->currentColumn(), 0);
    clickPanel(1); // А lands in the highlighted cell
    QCOMPARE(shownBoard(), QStringLiteral("А........................"));

    // The cell highlighted before the new game is a target again once clicked.
    clickCell(form_->StringGrid1, 3, 4);
    type(Qt::Key_Z, QStringLiteral("z"));
    // Row 3, column 4 is character 19, so 18 empty cells lie between the two letters.
    QCOMPARE(shownBoard(), QStringLiteral("А..................Я....."));
}

// `asked` is the word after trimming and capitalising, as the question shows it and the list
// stores it. `left` tells whether the box was cleared: it is after a Yes, while a refusal keeps
// the text exactly as typed.
void EntryTest::exclusions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked"); // the word the box shows; none when no box opens
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("left"); // Edit1 afterwards

    const int yes = int(Answer::Enter);
    const int no = int(Answer::Escape);
    QTest::newRow("spaces trimmed") << " \t кот  " << yes << "КОТ" << QStringList{"КОТ"} << "";
    QTest::newRow("Latin small letters") << "Cat" << yes << "CAT" << QStringList{"CAT"} << "";
    QTest::newRow("Cyrillic small letters, ё as Е") << "ёжик" << yes << "ЕЖИК" << QStringList{"ЕЖИК"} << "";
    QTest::newRow("Ё as Е") << "ЁЛОЧКА" << yes << "ЕЛОЧКА" << QStringList{"ЕЛОЧКА"} << "";
    QTest::newRow("capitals as typed") << "КОД" << yes << "КОД" << QStringList{"КОД"} << "";
    QTest::newRow("inner space kept") << "a b" << yes << "A B" << QStringList{"A B"} << "";
    QTest::newRow("No keeps the text") << "кот" << no << "КОТ" << QStringList() << "кот";
    // `asked` is null here, which the test tells apart from an empty word: no box may open at all,
    // and even the blanks stay in the edit.
    QTest::newRow("blank asks nothing") << "  \t " << yes << QString() << QStringList() << "  \t ";
    QTest::newRow("empty asks nothing") << "" << yes << QString() << QStringList() << "";
}

void EntryTest::exclusions()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(QStringList, excluded);
    QFETCH(QString, left);

    form_->Edit1->setText(typed);
    const QList<Box> boxes =
        answering(Answer(answer), [this] { QTest::mouseClick(form_->SpeedButton3, Qt::LeftButton); });
    // A null `asked` means no question. The other branch checks the count first, because it goes
    // on to read boxes[0].
    if (asked.isNull()) {
        QCOMPARE(boxes.size(), 0);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Confirm"));
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QCOMPARE(boxes[0].text, QStringLiteral("Добавить в исключения слово?\n\n") + asked);
    }
    QCOMPARE(shown(form_->ExclusionList), excluded);
    const QTableWidgetItem* firstExclusion = form_->StringGrid2->item(0, 0);
    QCOMPARE(firstExclusion ? firstExclusion->text() : QString(), excluded.value(0));
    QCOMPARE(form_->Edit1->text(), left);
}

// Adding does not look for duplicates: the second time asks again and appends a second row.
void EntryTest::sameWordTwiceIsListedTwice()
{
    for (int i = 0; i < 2; ++i) {
        form_->Edit1->setText(QStringLiteral("кот"));
        QCOMPARE(answering(Answer::Enter, [this] { form_->SpeedButton3Click(); }).size(), 1);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(shown(form_->ExclusionList), (QStringList{"КОТ", "КОТ"}));
    QCOMPARE(form_->StringGrid2->item(1, 0)->text(), QStringLiteral("КОТ"));
}

// U+263A has no Windows-1251 code, so the word could not be stored. The form has to say so in a
// box that is not the usual question, add nothing, and leave the text for the user to correct.
void EntryTest::wordOutsideWindows1251IsRefused()
{
    form_->Edit1->setText(QStringLiteral("кот\u263A"));
    const QList<Box> boxes = answering(Answer::Enter, [this] { form_->SpeedButton3Click(); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].title != QStringLiteral("Confirm"));
    QVERIFY2(boxes[0].text.contains(QStringLiteral("Windows-1251")), qPrintable(boxes[0].text));
    QVERIFY(form_->ExclusionList.empty());
    QCOMPARE(form_->Edit1->text(), QStringLiteral("кот\u263A"));
}

// `row` is the highlighted row for the keys and the row under the pointer for the menu. With three
// words in the list, row 4 is an empty one, where keys do nothing and no menu opens.
void EntryTest::removingExclusions_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("menu"); // what the menu offered; empty when none opened

    const QStringList all{"КОТ", "КОД", "ТОК"};
    const QStringList remove{"Убрать из исключений"};
    QTest::newRow("Delete") << "Delete" << 1 << QStringList{"КОТ", "ТОК"} << QStringList();
    QTest::newRow("Backspace") << "Backspace" << 0 << QStringList{"КОД", "ТОК"} << QStringList();
    QTest::newRow("Delete on the last word") << "Delete" << 2 << QStringList{"КОТ", "КОД"} << QStringList();
    QTest::newRow("Delete on an empty row") << "Delete" << 4 << all << QStringList();
    QTest::newRow("menu") << "menu" << 2 << QStringList{"КОТ", "КОД"} << remove;
    QTest::newRow("menu dismissed") << "menu, Escape" << 1 << all << remove;
    QTest::newRow("no menu on an empty row") << "menu" << 4 << all << QStringList();
}

// Keys on the highlighted row, the menu on the row under the pointer; no
// confirmation, and the right click moves no highlight.
void EntryTest::removingExclusions()
{
    QFETCH(QString, gesture);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(QStringList, menu);

    QTableWidget* grid = form_->StringGrid2;
    form_->ExclusionList.clear();
    for (const char* word : {"КОТ", "КОД", "ТОК"})
        form_->ExclusionList.push_back(cp1251(QString::fromUtf8(word)).toStdString());
    form_->ShowExclusions();
    // For the menu the highlight stays on row 0 while the click goes to another row. The right
    // word leaves the list only if the pointer decides, and the last check shows that the
    // highlight did not follow.
    const int highlight = gesture.startsWith("menu") ? 0 : row;
    grid->setCurrentCell(highlight, 0);
    grid->setFocus();

    QStringList offered;
    QTimer menuWatch;
    menuWatch.setInterval(0);
    // An open menu has to be answered from the event loop, as `answering` does for boxes: the
    // watcher looks for an active popup whenever the loop is idle.
    connect(&menuWatch, &QTimer::timeout, this, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A filled `offered` means that the menu has been answered once; a popup still closing is
        // not clicked again.
        if (!popup || !popup->isVisible() || !offered.isEmpty())
            return;
        // The texts are read before the menu is dismissed or used, because its actions may not
        // outlive it.
        for (const QAction* action : popup->actions())
            offered << action->text();
        if (gesture.endsWith("Escape"))
            QTest::keyClick(popup, Qt::Key_Escape);
        else
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                              popup->actionGeometry(popup->actions().value(0)).center());
    });
    menuWatch.start();
    // Wrapped in `answering` although no box is expected: a confirmation that did open would be
    // closed and counted, where it would otherwise hang the test.
    const QList<Box> boxes = answering(Answer::Enter, [&] {
        if (gesture.startsWith("menu")) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            // The click goes to the window and not to the grid, so the point is converted to
            // window coordinates. Qt turns a right click into a context menu request at window
            // level, which a mouse event sent straight to the widget would bypass.
            const QPoint at = grid->viewport()->mapTo(form_.get(), cell.center());
            QTest::mouseClick(form_->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        } else {
            QTest::keyClick(grid, gesture == "Delete" ? Qt::Key_Delete : Qt::Key_Backspace);
        }
    });
    menuWatch.stop();

    QCOMPARE(boxes.size(), 0);
    QCOMPARE(offered, menu);
    QCOMPARE(shown(form_->ExclusionList), left);
    // Four rows for at most three words: the rows after the remaining words have to be blank, so a
    // removed word may not linger at the end of the grid.
    for (int i = 0; i < 4; ++i) {
        const QTableWidgetItem* item = grid->item(i, 0);
        QCOMPARE(item ? item->text() : QString(), left.value(i));
    }
    // The highlight keeps its row number after a removal, even when the last word went and that
    // row is now empty.
    QCOMPARE(grid->currentRow(), highlight);
}

void EntryTest::pickingResults()
{
    QTableWidget* results = form_->StringGrid3;
    results->setCurrentCell(0, 0);
    form_->ResultList = {cp1251(QStringLiteral("КОТ")).toStdString(), cp1251(QStringLiteral("КОД")).toStdString(),
                         cp1251(QStringLiteral("ТОК")).toStdString()};
    form_->ShowResults();
    // Two rows more than there are words, so that row 4 exists and can be clicked while holding
    // nothing.
    form_->SetResultRowCount(5);

    clickCell(results, 1, 0);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("КОД"));
    // Different text in the box makes the next click visible: row 1 is already current, so a form
    // that reacted just to a change of row would leave "typed" standing.
    form_->Edit1->setText(QStringLiteral("typed"));
    clickCell(results, 1, 0);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("КОД")); // the highlighted row, clicked again
    QTest::keyClick(results, Qt::Key_Down);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("ТОК"));
    clickCell(results, 4, 0);
    // Picking a row without a word empties the box; the word picked before does not stay.
    QCOMPARE(form_->Edit1->text(), QString());
}

void EntryTest::typingReplacesAPickedWord_data()
{
    QTest::addColumn<QString>("gesture"); // how the user gets from the result list to the box
    QTest::addColumn<QString>("text");

    QTest::newRow("click into the box") << "click" << "ток";
    // Entering the box by click or Tab selects the picked word, so the first letter typed replaces
    // it.
    QTest::newRow("Tab into the box") << "Tab" << "ток";
    // Once the box has the focus, a click puts the cursor where the user means it.
    QTest::newRow("second click") << "two clicks" << "КОДток";
}

void EntryTest::typingReplacesAPickedWord()
{
    QFETCH(QString, gesture);
    QFETCH(QString, text);

    form_->ResultList = {cp1251(QStringLiteral("КОТ")).toStdString(), cp1251(QStringLiteral("КОД")).toStdString()};
    form_->ShowResults();
    form_->SetResultRowCount(2);
    // Starting on row 0 makes the click on row 1 a real change of row.
    form_->StringGrid3->setCurrentCell(0, 0);
    form_->StringGrid3->setFocus();
    clickCell(form_->StringGrid3, 1, 0);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("КОД"));

    QLineEdit* box = form_->Edit1;
    // Near the right edge, well past a three letter word, so that a click that places the cursor
    // puts it after the last letter. The second click then gives КОД followed by ток.
    const QPoint end(box->width() - 4, box->height() / 2);
    if (gesture == "Tab") {
        // Stands in for pressing Tab: the focus reason is what tells the box how it was entered.
        box->setFocus(Qt::TabFocusReason);
    } else {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, end);
        if (gesture == "two clicks")
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, end);
    }
    QTRY_COMPARE(QApplication::focusWidget(), box);
    for (const QChar c : QStringLiteral("ток"))
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    QCOMPARE(box->text(), text);
}

void EntryTest::wordBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // A Latin layout: the letter of the same key on the Russian one, in the case typed.
    QTest::newRow("F") << int(Qt::Key_F) << "f" << none << "а";
    QTest::newRow("Shift+F") << int(Qt::Key_F) << "F" << shift << "А";
    // The case follows the text and not the Shift modifier: a capital R with no Shift is Caps Lock
    // and gives a capital К.
    QTest::newRow("Caps Lock R") << int(Qt::Key_R) << "R" << none << "К";
    QTest::newRow("comma") << int(Qt::Key_Comma) << "," << none << "б";
    QTest::newRow("Shift+comma") << int(Qt::Key_Less) << "<" << shift << "Б";
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << "[" << none << "х";
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << "'" << none << "э";
    QTest::newRow("period") << int(Qt::Key_Period) << "." << none << "ю";
    // What carries no letter, and a Russian layout, type as they are.
    QTest::newRow("digit") << int(Qt::Key_5) << "5" << none << "5";
    QTest::newRow("slash") << int(Qt::Key_Slash) << "/" << none << "/";
    QTest::newRow("space") << int(Qt::Key_Space) << " " << none << " ";
    // On the main block the same code and text give ю; the keypad flag keeps the period a period.
    QTest::newRow("keypad period") << int(Qt::Key_Period) << "." << int(Qt::KeypadModifier) << ".";
    QTest::newRow("ru ж") << 0x416 << "ж" << none << "ж";
    QTest::newRow("ru ё") << 0x401 << "ё" << none << "ё";
}

void EntryTest::wordBoxKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);

    QLineEdit* box = form_->Edit1;
    box->setText(QStringLiteral("к"));
    box->setFocus();
    // Moves the cursor behind the к and drops any selection, so that the typed character is added
    // and does not replace it.
    box->end(false);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->text(), QStringLiteral("к") + typed);
    // Keys with Ctrl stay the box's own.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has to select everything. Taken for a letter it would have typed ф, which shares its
    // key, and left nothing selected.
    QCOMPARE(box->selectedText(), box->text());
}

void EntryTest::gridsIgnoreLettersAndOtherButtons_data()
{
    QTest::addColumn<int>("grid"); // 1 the board view, 2 the exclusions, 3 the results
    QTest::addColumn<QString>("gesture");

    // Each would move the highlight off row 0 if it reached the view: the
    // clicks aim at row 2, and a word further down starts with the letter.
    QTest::newRow("results: letter") << 3 << "т";
    QTest::newRow("results: right click") << 3 << "right click";
    QTest::newRow("results: middle click") << 3 << "middle click";
    QTest::newRow("results: right double click") << 3 << "right double click";
    QTest::newRow("exclusions: letter") << 2 << "т";
    // A Latin letter needs a word of its own to find, which is the "TOK" the test adds on row 3 of
    // the exclusions.
    QTest::newRow("exclusions: Latin letter") << 2 << "t";
    QTest::newRow("exclusions: right click") << 2 << "right click";
    QTest::newRow("board: right click") << 1 << "right click";
    QTest::newRow("board: middle click") << 1 << "middle click";
    QTest::newRow("board: right double click") << 1 << "right double click";
}

void EntryTest::gridsIgnoreLettersAndOtherButtons()
{
    QFETCH(int, grid);
    QFETCH(QString, gesture);

    form_->ResultList = {cp1251(QStringLiteral("КОТ")).toStdString(), cp1251(QStringLiteral("КОД")).toStdString(),
                         cp1251(QStringLiteral("ТОК")).toStdString()};
    form_->ShowResults();
    form_->ExclusionList = form_->ResultList;
    // Written in Latin letters, unlike the ТОК above it, so the search for "t" would have a match
    // to jump to.
    form_->ExclusionList.push_back("TOK");
    form_->ShowExclusions();
    QTableWidget* const grids[] = {form_->StringGrid1, form_->StringGrid2, form_->StringGrid3};
    QTableWidget* view = grids[grid - 1];
    view->setCurrentCell(0, 0);
    view->setFocus();
    // Picking a result would overwrite this, so the text also shows whether a click was taken for
    // a choice.
    form_->Edit1->setText(QStringLiteral("kept"));

    const QPoint row2 = view->visualRect(view->model()->index(2, 0)).center();
    QTest::qWait(2); // past the search interval: a letter that reached the view would start a search
    if (gesture == QStringLiteral("right click")) {
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, row2);
    } else if (gesture == QStringLiteral("middle click")) {
        QTest::mouseClick(view->viewport(), Qt::MiddleButton, Qt::NoModifier, row2);
    } else if (gesture == QStringLiteral("right double click")) { // as the platform sends one
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, row2);
        QTest::mouseDClick(view->viewport(), Qt::RightButton, Qt::NoModifier, row2);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, row2);
    } else { // the key carrying that character: Qt codes a letter key by its capital
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key(gesture.toUpper().front().unicode()), gesture,
                            Qt::NoModifier);
    }

    QCOMPARE(view->currentRow(), 0);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("kept"));
    // The board's own target is checked as well as the highlight, because the two are held apart
    // and a stray click could move either.
    QCOMPARE(form_->Board.CurRow, 0);
    QCOMPARE(form_->Board.CurCol, 0);
}

// `row` and `picked` are the highlight and the word box after the list has been replaced by one of
// `words` entries.
void EntryTest::resultRowCount_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("picked");

    // A highlight beyond the end moves to the last word: from row 4 with two words to row 1, whose
    // word КОД goes into the box. With no words it moves to row 0 and the box is emptied.
    QTest::newRow("fewer words than the highlighted row") << 4 << 2 << 1 << "КОД";
    QTest::newRow("as many words as the highlighted row") << 3 << 3 << 2 << "ТОК";
    QTest::newRow("no words") << 4 << 0 << 0 << "";
    // Where the highlighted row still exists it stays put, and the box keeps what the user had in
    // it.
    QTest::newRow("more words") << 1 << 5 << 1 << "kept";
    QTest::newRow("highlight on the first row") << 0 << 0 << 0 << "kept";
    // The list was scrolled down to its highlight; the new one shows from its top all the same.
    QTest::newRow("fewer words, highlight scrolled to") << 40 << 30 << 29 << "СЛОВО29";
    QTest::newRow("more words, highlight scrolled to") << 40 << 50 << 40 << "kept";
}

void EntryTest::resultRowCount()
{
    QFETCH(int, highlight);
    QFETCH(int, words);
    QFETCH(int, row);
    QFETCH(QString, picked);

    QTableWidget* results = form_->StringGrid3;
    results->setCurrentCell(0, 0);
    // Enough rows for the highlight at 40 and for the view to scroll down to it.
    form_->SetResultRowCount(60);
    results->setCurrentCell(highlight, 0);
    form_->Edit1->setText(QStringLiteral("kept"));

    const QStringList first{"КОТ", "КОД", "ТОК", "КИТ", "ТИК"};
    form_->ResultList.clear();
    // The first five words come from the short list, later ones are numbered by their row, so that
    // row 29 holds СЛОВО29.
    for (int i = 0; i < words; ++i)
        form_->ResultList.push_back(
            cp1251(i < first.size() ? first[i] : QStringLiteral("СЛОВО%1").arg(i)).toStdString());
    // The new words go in before the row count changes: the highlight may move during that change,
    // and the word it then puts in the box has to come from the new list.
    form_->ShowResults();
    form_->SetResultRowCount(words);

    // An empty list still shows one blank row.
    QCOMPARE(results->rowCount(), std::max(1, words));
    QCOMPARE(results->currentRow(), row);
    QCOMPARE(form_->Edit1->text(), picked);
    QCOMPARE(results->verticalScrollBar()->value(), 0);
}

void EntryTest::excludedWordLeavesTheNextSolve()
{
    setBoard(QStringLiteral("КО..." "....." "....." "....." "....."));
    form_->SpeedButton1Click();
    const QStringList first = shown(form_->ResultList);
    // КО on the board plus one Т makes КОТ. Checked first because, had it not been found, its
    // absence after the exclusion would prove nothing.
    QVERIFY2(first.contains(QStringLiteral("КОТ")), qPrintable(first.join(' ')));

    form_->Edit1->setText(QStringLiteral("кот"));
    QCOMPARE(answering(Answer::Enter, [this] { form_->SpeedButton3Click(); }).size(), 1);
    form_->SpeedButton1Click();
    QStringList expected = first;
    expected.removeAll(QStringLiteral("КОТ"));
    // The whole list is compared, so the other words have to remain, and in the same order.
    QCOMPARE(shown(form_->ResultList), expected);
}

// Supplies main with a QApplication and runs the slots. The moc output is included below it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EntryTest)
#include "test_entry.moc"
