// SPDX-License-Identifier: MIT
// uzorvanta_entry.cpp: letter entry, picking results, exclusions and new game.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "cp1251text.h"
#include "tmypanelletter.h"
#include "uzorvanta.h"
#include "virtualkeys.h"
#include "wordtext.h"

namespace {

// The 32 capitals А..Я in code order, then the blank key.
const QString PaletteLetters = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ");
constexpr int PaletteSize = 33;
constexpr int PanelSize = 25;
constexpr int PaletteLeft = 152;
constexpr int PanelsPerRow = 12;
constexpr std::array<int, 3> PaletteRowTops = {155, 180, 205};

constexpr unsigned char Space = 0x20;

// Each letter's virtual key is that of the key carrying it on the Russian
// layout, so the letter follows the physical key on a US layout too.
constexpr std::array<std::pair<int, unsigned char>, 35> BoardKeys = {{
    {0x46, 0xC0}, // А  F
    {0xBC, 0xC1}, // Б  ,
    {0x44, 0xC2}, // В  D
    {0x55, 0xC3}, // Г  U
    {0x4C, 0xC4}, // Д  L
    {0x54, 0xC5}, // Е  T
    {0xBA, 0xC6}, // Ж  ;
    {0x50, 0xC7}, // З  P
    {0x42, 0xC8}, // И  B
    {0x51, 0xC9}, // Й  Q
    {0x52, 0xCA}, // К  R
    {0x4B, 0xCB}, // Л  K
    {0x56, 0xCC}, // М  V
    {0x59, 0xCD}, // Н  Y
    {0x4A, 0xCE}, // О  J
    {0x47, 0xCF}, // П  G
    {0x48, 0xD0}, // Р  H
    {0x43, 0xD1}, // С  C
    {0x4E, 0xD2}, // Т  N
    {0x45, 0xD3}, // У  E
    {0x41, 0xD4}, // Ф  A
    {0xDB, 0xD5}, // Х  [
    {0x57, 0xD6}, // Ц  W
    {0x58, 0xD7}, // Ч  X
    {0x49, 0xD8}, // Ш  I
    {0x4F, 0xD9}, // Щ  O
    {0xDD, 0xDA}, // Ъ  ]
    {0x53, 0xDB}, // Ы  S
    {0x4D, 0xDC}, // Ь  M
    {0xDE, 0xDD}, // Э  '
    {0xBE, 0xDE}, // Ю  .
    {0x5A, 0xDF}, // Я  Z
    {0x20, Space}, // the space bar empties the cell
    {0x08, Space}, // and so do Backspace and Delete, the keys a user tries first
    {0x2E, Space},
}};

// Keys the board view still handles itself after the letter table: they move
// the highlight or the focus. Every other key only enters a letter, so a typed
// letter never sets off the view's search for a cell starting with it.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// A key that types a character: an item view takes it for the start of a
// word and moves its highlight to the next row that starts with it.
bool typesCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint()
           && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The Russian letter of the key pressed when the layout is a Latin one, in
// the case the key was typed in, as the board reads that key; empty for a key
// that carries no letter there, or when the layout gives a letter of its own.
QString russianLetterOnLatinKey(const QKeyEvent& event)
{
    const QString text = event.text();
    if (!typesCharacter(event) || text.size() != 1 || text.front().unicode() >= 0x80
        || event.modifiers().testFlag(Qt::KeypadModifier))
        return QString();
    const int key = windowsVirtualKey(event);
    for (const auto& [virtualKey, letter] : BoardKeys) {
        if (virtualKey != key || letter == Space)
            continue;
        const char byte = static_cast<char>(letter);
        const QString capital = fromCp1251({&byte, 1});
        const bool small =
            text.front().isLetter() ? text.front().isLower() : !event.modifiers().testFlag(Qt::ShiftModifier);
        return small ? capital.toLower() : capital;
    }
    return QString();
}

bool isMouseButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick;
}

// A cell's text, column first as the program addresses cells; a cell never written reads empty.
QString gridCellText(const QTableWidget* grid, int col, int row)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

void TForm1::CreateLetterPanels()
{
    for (int number = 1; number <= PaletteSize; ++number) {
        const int row = (number - 1) / PanelsPerRow;
        CreateLetterPanel(number - PanelsPerRow * row, number, PaletteLeft, PaletteRowTops[static_cast<std::size_t>(row)],
                          PaletteLetters.mid(number - 1, 1));
    }
}

void TForm1::CreateLetterPanel(int position, int number, int firstLeft, int top, const QString& letter)
{
    auto* panel = new TMyPanelLetter(this);
    LetterPanels[static_cast<std::size_t>(number)] = panel;
    panel->setObjectName(QStringLiteral("MyPanelLetter%1").arg(number));
    panel->setCursor(Qt::PointingHandCursor);
    panel->setText(letter);
    panel->setGeometry(firstLeft + PanelSize * (position - 1), top, PanelSize, PanelSize);
    panel->setTag(number);
    panel->setVisible(true);
    connect(panel, &TMyPanelLetter::clicked, this, [this, number] { MyPanelClick(number); });
}

void TForm1::MyPanelClick(int number)
{
    assert(number >= 1 && number <= PaletteSize);
    PutLetter(number < PaletteSize ? static_cast<unsigned char>(0xBF + number) : Space);
}

void TForm1::PutLetter(unsigned char letter)
{
    // Nothing enters the board during a run, however it comes: the results
    // and their colours must belong to the board on show.
    if (solving_)
        return;
    zorvanta::PutLetter(Board, letter);
    ShowBoard();
    // His letter, put in where he put it, brings up the words he may have made with it.
    boardEdited();
}

void TForm1::StringGrid1KeyDown(int& Key, Qt::KeyboardModifiers)
{
    for (const auto& [key, letter] : BoardKeys) {
        if (key == Key) {
            PutLetter(letter);
            return;
        }
    }
}

void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool&)
{
    Board.CurCol = ACol;
    Board.CurRow = ARow;
}

void TForm1::StringGrid3SelectCell(int ACol, int ARow, bool&)
{
    // Selected, so that typing a word of one's own replaces the picked one.
    Edit1->setText(gridCellText(StringGrid3, ACol, ARow));
    Edit1->selectAll();
}

void TForm1::SpeedButton3Click()
{
    // With his letter on the board, the word typed is his move through it.
    if (pendingLetter()) {
        RecordTypedMove(Edit1->text());
        return;
    }
    const std::optional<std::string> text = toCp1251(Edit1->text());
    if (!text) {
        ShowMessage(QStringLiteral("В слове есть знаки, которых нет в кодировке Windows-1251. "
                                   "Слово не добавлено в исключения."));
        return;
    }
    const zorvanta::Word word = zorvanta::upperCase(zorvanta::trimmed(*text));
    if (word.empty())
        return;
    if (!canExclude(word) || !Confirm(QStringLiteral("Добавить в исключения слово?\n\n") + fromCp1251(word)))
        return;
    if (ExcludeWord(word))
        Edit1->clear();
}

void TForm1::RemoveExclusion(int row)
{
    // No confirmation: undo is the safety.
    if (row < 0 || row >= static_cast<int>(ExclusionList.size()))
        return;
    IncludeWord(ExclusionList[static_cast<std::size_t>(row)]);
}

void TForm1::SpeedButton2Click()
{
    if (!Confirm(QStringLiteral("Очистить поле и начать новую игру?")))
        return;
    ResetGame();
    solveAfterChange(); // a start word is there to be played from at once
}

void TForm1::SetResultRowCount(int rows)
{
    rows = std::max(1, rows);
    const int column = StringGrid3->currentColumn();
    const bool highlightMoves = StringGrid3->currentRow() >= rows;
    // The grid moves a highlight off removed rows by itself; hold back its
    // signal so the pick below is the only one. It would also scroll to the
    // moved highlight; a new list stays at its top, where ShowResults put it.
    {
        const QSignalBlocker blocker(StringGrid3);
        const int top = StringGrid3->verticalScrollBar()->value();
        StringGrid3->setRowCount(rows);
        if (highlightMoves)
            StringGrid3->setCurrentCell(rows - 1, column);
        StringGrid3->verticalScrollBar()->setValue(top);
    }
    if (highlightMoves) {
        bool canSelect = true;
        StringGrid3SelectCell(column, rows - 1, canSelect);
    }
}

void TForm1::connectLetterEntry()
{
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        bool canSelect = true;
        if (row >= 0 && column >= 0)
            StringGrid1SelectCell(column, row, canSelect);
    });
    connect(StringGrid3, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        bool canSelect = true;
        if (row >= 0 && column >= 0)
            StringGrid3SelectCell(column, row, canSelect);
    });
    // A click on the highlighted cell moves nothing, so the views raise no
    // signal for it: their mouse presses are watched in eventFilter, as are
    // the lists' keys. The board view's keys and presses come there already.
    for (QTableWidget* grid : {StringGrid2, StringGrid3}) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    Edit1->installEventFilter(this);

    // The menu acts on the row under the pointer and selects nothing, as no
    // other button than the left one does on the lists.
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int row = StringGrid2->indexAt(pos).row();
        if (row < 0 || row >= static_cast<int>(ExclusionList.size()))
            return;
        QMenu menu(this);
        const QAction* remove = menu.addAction(QStringLiteral("Убрать из исключений"));
        if (menu.exec(StringGrid2->viewport()->mapToGlobal(pos)) == remove)
            RemoveExclusion(row);
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (StringGrid1 && watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (solving_)
            return true; // neither a letter nor a move of the target while the board is being read
        int key = windowsVirtualKey(*keyEvent);
        // By the key, so that a Russian layout's Ctrl+С copies too.
        const bool ctrl = (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
        if (keyEvent->matches(QKeySequence::Copy) || (ctrl && key == 'C')) {
            CopyBoard();
            return true;
        }
        if (keyEvent->matches(QKeySequence::Paste) || (ctrl && key == 'V')) {
            PasteBoard(QGuiApplication::clipboard()->text());
            return true;
        }
        // His letter is in: Enter records the first word offered through it.
        if ((keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
            && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            playFirstOffered();
            return true;
        }
        StringGrid1KeyDown(key, keyEvent->modifiers());
        return !isNavigationKey(keyEvent->key());
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Words are Russian: a Latin layout types them as the board does.
        if (const QString letter = russianLetterOnLatinKey(*static_cast<QKeyEvent*>(event)); !letter.isEmpty()) {
            Edit1->insert(letter);
            return true;
        }
    }
    // The first click into the box keeps a picked word whole and selected,
    // where the box would put the cursor into it. The focus comes before the
    // press that brought it, and says whether to.
    if (watched == Edit1 && event->type() == QEvent::FocusIn)
        keepSelectionOnPress_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
                                && Edit1->hasSelectedText() && Edit1->selectedText() == Edit1->text();
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress && std::exchange(keepSelectionOnPress_, false))
        return true;
    if (watched == StringGrid2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = StringGrid2->currentIndex();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && current.isValid()
            && StringGrid2->selectionModel()->isSelected(current)) {
            RemoveExclusion(current.row());
            return true;
        }
    }
    // A typed character must not move the lists' highlight: only a click or
    // a navigation key picks a row there.
    if ((watched == StringGrid2 || watched == StringGrid3) && event->type() == QEvent::KeyPress
        && typesCharacter(*static_cast<QKeyEvent*>(event)))
        return true;
    // Only the left button picks a cell; the others do nothing on the grids.
    if (isMouseButtonEvent(event->type()) && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3})
            if (grid && watched == grid->viewport())
                return true;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (QTableWidget* grid : {StringGrid1, StringGrid3}) {
            if (!grid || watched != grid->viewport() || !grid->isEnabled())
                continue;
            const QModelIndex pressed = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!pressed.isValid() || pressed != grid->currentIndex())
                continue; // a new cell: the view's signal reports it
            bool canSelect = true;
            if (grid == StringGrid1)
                StringGrid1SelectCell(pressed.column(), pressed.row(), canSelect);
            else
                StringGrid3SelectCell(pressed.column(), pressed.row(), canSelect);
        }
    }
    return QWidget::eventFilter(watched, event);
}
