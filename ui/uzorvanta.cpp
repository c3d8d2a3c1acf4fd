// SPDX-License-Identifier: MIT
// uzorvanta.cpp: the main window's controls, start-up, reset, list views and shutdown.
#include "uzorvanta.h"
#include "treviewthread.h"

#include <algorithm>
#include <new>
#include <string_view>

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "board.h"
#include "cp1251text.h"
#include "dictionary.h"
#include "dictionaryplaces.h"
#include "tgamepanel.h"
#include "treplythread.h"

namespace {

// The form's fonts are named explicitly so the window measures the same on
// every machine; these two match the widths of the classic 8-point faces.
QFont formFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont boardFont()
{
    QFont font = formFont();
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

QFont logFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::Monospace);
    return font;
}

const QColor clBlack(0, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clGray(128, 128, 128);
const QColor clWhite(255, 255, 255);

// The exclusion grid's design row count; it grows only past this.
constexpr int ExclusionRows = 25;

void setGridColour(QTableWidget* grid, const QColor& colour)
{
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, colour);
    grid->setPalette(p);
}

// The grids keep a current row even when their list is empty; a blank row
// shown picked would look like a word to act on, so an empty list shows none.
void showHighlight(QTableWidget* grid, bool shown)
{
    QPalette p = grid->palette();
    const QPalette window = grid->parentWidget()->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Highlight, shown ? window.color(group, QPalette::Highlight) : p.color(group, QPalette::Base));
        p.setColor(group, QPalette::HighlightedText,
                   shown ? window.color(group, QPalette::HighlightedText) : p.color(group, QPalette::Text));
    }
    grid->setPalette(p);
}

// Writes a grid cell, addressed column first as the program does; a cell
// never written reads empty, so blanking one needs no item.
void setCellText(QTableWidget* grid, int col, int row, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, col)) {
        item->setText(text);
        return;
    }
    if (!text.isEmpty())
        grid->setItem(row, col, new QTableWidgetItem(text));
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(QStringList{QString::fromLatin1(zorvanta::DictionaryFileName)}, parent) {}

TForm1::TForm1(const QStringList& dictionaryPlaces, QWidget* parent)
    : TForm1(dictionaryPlaces, DictionarySource::FirstThatOpens, parent)
{
}

TForm1::TForm1(const QStringList& dictionaryFiles, DictionarySource source, QWidget* parent)
    : QWidget(parent), dictionaryPlaces_(dictionaryFiles), mergeDictionaries_(source == DictionarySource::AllMerged)
{
    setWindowTitle(QStringLiteral("Zorvanta"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The design area keeps its 610 x 452; the game panel widens the window to the right.
    setFixedSize(610 + TGamePanel::PanelWidth + 8, 452);
    setFont(formFont());
    createControls();
    createShortcuts();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::createControls()
{
    auto label = [this](int left, int top, int width, const char* caption, bool rightAligned = false) {
        if (!rightAligned)
            return new TLabel(this, left, top, QString::fromUtf8(caption));
        // Placed at its design box first, so the right edge it keeps is the design one.
        auto* l = new TLabel(this, left, top, QString(), true);
        l->setGeometry(left, top, width, 13);
        l->setCaption(QString::fromUtf8(caption));
        return l;
    };
    auto speedButton = [](QWidget* parent, QRect box, const char* caption, const QString& icon) {
        auto* b = new QToolButton(parent);
        b->setGeometry(box);
        b->setText(QString::fromUtf8(caption));
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    auto grid = [this](QRect box, int cols, int rows, int colWidth, int rowHeight) {
        auto* g = new QTableWidget(rows, cols, this);
        g->setGeometry(box);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->horizontalHeader()->setMinimumSectionSize(1);
        g->verticalHeader()->setMinimumSectionSize(1);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->horizontalHeader()->setDefaultSectionSize(colWidth);
        g->verticalHeader()->setDefaultSectionSize(rowHeight);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
        g->setTabKeyNavigation(false); // Tab leaves the grid, as in every other control
        g->setWordWrap(false);
        g->setCornerButtonEnabled(false);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setCurrentCell(0, 0);
        return g;
    };
    auto hiddenButton = [this](QRect box, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setGeometry(box);
        b->setCursor(Qt::PointingHandCursor);
        b->hide();
        return b;
    };
    auto panel = [this](QRect box) {
        auto* p = new QFrame(this);
        p->setGeometry(box);
        // A lowered outer and a raised inner bevel, one pixel each.
        p->setFrameStyle(QFrame::Box | QFrame::Sunken);
        p->setLineWidth(1);
        p->setMidLineWidth(0);
        return p;
    };

    Label1 = label(273, 20, 123, "Получение списка слов:");
    Label2 = label(435, 20, 17, "0 %", true);
    Label3 = label(273, 36, 132, "Расширение списка слов:");
    Label4 = label(435, 36, 17, "0 %", true);
    Label5 = label(273, 52, 97, "Поиск по словарю:");
    Label6 = label(435, 52, 17, "0 %", true);
    Label8 = label(428, 108, 24, "0000", true);
    Label8->setFontColor(clBlue);
    Label7 = label(273, 108, 92, "Итоговый список:");
    Label9 = label(437, 124, 15, "0 с", true);
    Label10 = label(273, 124, 133, "Время работы алгоритма:");
    Label76 = label(273, 76, 46, "Словарь:");
    Label76->setFontColor(clGray);
    Label77 = label(428, 76, 24, "0000", true);
    Label77->setFontColor(clGray);
    Label78 = label(273, 92, 101, "Временный список:");
    Label78->setFontColor(clGray);
    Label79 = label(428, 92, 24, "0000", true);
    Label79->setFontColor(clGray);
    SpeedButton3 = speedButton(this, QRect(298, 278, 155, 25), "добавить в исключения",
                               QStringLiteral(":/icons/exclude.png"));
    Label80 = label(479, 8, 101, "Слова - исключения");
    Label81 = label(20, 8, 95, "Слова - кандидаты");

    // Inside the classic sunken edge, two pixels deep, the five 20 x 24 cells
    // and the four lines between them fill the 104 x 124 left exactly. Qt
    // counts each line in the section before it, so the sections are 21 x 25
    // and the fifth line falls just past the viewport, out of sight; the view
    // must not scroll that one pixel into view.
    StringGrid1 = grid(QRect(152, 16, 108, 128), 5, 5, 21, 25);
    StringGrid1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    for (QScrollBar* bar : {StringGrid1->horizontalScrollBar(), StringGrid1->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, bar, [bar] { bar->setRange(0, 0); });
    StringGrid1->setFont(boardFont());
    StringGrid1->setCursor(Qt::PointingHandCursor);
    for (int r = 0; r < zorvanta::BoardSize; ++r) {
        for (int c = 0; c < zorvanta::BoardSize; ++c) {
            // Centred: the widest capitals fill the narrow cell edge to edge.
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, cell);
        }
    }

    Button1 = hiddenButton(QRect(160, 152, 137, 16), "Получить список слов");
    Button3 = hiddenButton(QRect(160, 168, 137, 16), "Сортировать список слов");
    Button4 = hiddenButton(QRect(304, 152, 137, 16), "Расширить список слов");
    Button6 = hiddenButton(QRect(304, 168, 137, 16), "Поиск по словарю");

    Memo2 = new QPlainTextEdit(QStringLiteral("Memo2"), this);
    Memo2->setGeometry(154, 331, 297, 112);
    Memo2->setFont(logFont());
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setTabChangesFocus(true);

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setGeometry(153, 280, 141, 21);

    StringGrid2 = grid(QRect(464, 24, 136, 418), 1, ExclusionRows, 136, 18);

    StringGrid3 = grid(QRect(8, 24, 136, 420), 1, 25, 136, 18);
    StringGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid3->setCursor(Qt::PointingHandCursor);

    CheckBox1 = new QCheckBox(QString::fromUtf8("пустое поле новой игры"), this);
    CheckBox1->setGeometry(152, 309, 149, 17);
    CheckBox1->setChecked(true);
    CheckBox1->setCursor(Qt::PointingHandCursor);

    Panel1 = panel(QRect(152, 238, 149, 34));
    SpeedButton4 = speedButton(Panel1, QRect(4, 4, 140, 25), "Найти решение", QStringLiteral(":/icons/solve.png"));
    Panel2 = panel(QRect(304, 238, 149, 34));
    SpeedButton5 = speedButton(Panel2, QRect(4, 4, 140, 25), "Новая игра", QStringLiteral(":/icons/newgame.png"));

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);

    setTabOrder(StringGrid1, Memo2);
    setTabOrder(Memo2, Edit1);
    setTabOrder(Edit1, StringGrid2);
    setTabOrder(StringGrid2, StringGrid3);
    setTabOrder(StringGrid3, CheckBox1);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
    connectLetterEntry();
    connectMoves();
    connectReplies();
    connectGame();
    connectReview();
}

void TForm1::FormCreate()
{
    CandidateList.clear();
    MatchList.clear();
    ExpandedList.clear();
    ExclusionList.clear();
    ResultList.clear();
    DictionaryWords.clear();

    tidyDataFolder();
    loadDictionary();

    setGridColour(StringGrid2, clWhite);
    setGridColour(StringGrid3, clWhite);
    CreateLetterPanels();
    // Before the reset, whose new game follows «пустое поле новой игры».
    loadSettings();
    ResetGame();
    // After the reset, which clears the log.
    for (const QString& line : std::as_const(startLog_))
        Memo2->appendPlainText(line);
    showDictionaryLog();
    restoreSavedGame();
}

void TForm1::ResetGame()
{
    Label2->setCaption(QStringLiteral("0 %"));
    Label4->setCaption(QStringLiteral("0 %"));
    Label6->setCaption(QStringLiteral("0 %"));
    Label8->setCaption(QStringLiteral("0"));
    Label9->setCaption(QStringLiteral("0 c")); // Latin c, as the elapsed-time display writes it
    for (TLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6})
        l->setFontColor(clBlack);
    Edit1->clear();
    Memo2->clear();
    ResultList.clear();
    // The highlight goes home with the target, so the next letter lands in
    // the cell that shows as highlighted.
    Board.CurCol = 0;
    Board.CurRow = 0;
    StringGrid1->setCurrentCell(0, 0);
    setGridColour(StringGrid1, clWhite);
    Label79->setCaption(QStringLiteral("0"));
    startNewRecord();
    ShowBoard();
    ShowExclusions();
    ShowResults();
}

void TForm1::ShowBoard()
{
    // A move, and the opponent's answer to it, hold only on the board they were found on.
    ClearMove();
    StopReplies();
    for (int r = 0; r < zorvanta::BoardSize; ++r) {
        for (int c = 0; c < zorvanta::BoardSize; ++c) {
            const unsigned char cell = Board.cells[zorvanta::BoardSize * r + c];
            const char byte = static_cast<char>(cell);
            setCellText(StringGrid1, c, r, cell == zorvanta::Star ? QString() : fromCp1251({&byte, 1}));
        }
    }
    showBoardState();
}

void TForm1::ShowExclusions()
{
    // The grid grows with the list, so no excluded word is out of the user's
    // reach. Fewer whole rows fit in its height than it has, so the bar comes
    // as soon as a word would be out of view; until then the grid looks as
    // designed, without one.
    StopReplies(); // the answers were found with the words excluded before
    const int count = static_cast<int>(ExclusionList.size());
    const int rows = std::max(ExclusionRows, count);
    const int rowsInView =
        StringGrid2->maximumViewportSize().height() / StringGrid2->verticalHeader()->defaultSectionSize();
    StringGrid2->setRowCount(rows);
    StringGrid2->setVerticalScrollBarPolicy(count > rowsInView ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < rows; ++i)
        setCellText(StringGrid2, 0, i, QString());
    for (int i = 0; i < count; ++i)
        setCellText(StringGrid2, 0, i, fromCp1251(ExclusionList[static_cast<std::size_t>(i)]));
    showHighlight(StringGrid2, count > 0);
}

void TForm1::ShowResults()
{
    // Every row is blanked, however many an earlier solve left. The rows the
    // list needs are made here, since the solve sets the shown count afterwards.
    const int count = static_cast<int>(ResultList.size());
    if (StringGrid3->rowCount() < count)
        StringGrid3->setRowCount(count);
    for (int i = 0; i < StringGrid3->rowCount(); ++i)
        setCellText(StringGrid3, 0, i, QString());
    for (int i = 0; i < count; ++i)
        setCellText(StringGrid3, 0, i, fromCp1251(ResultList[static_cast<std::size_t>(resultIndex(i))]));
    showHighlight(StringGrid3, count > 0);
    // A new list starts with its longest words in view.
    StringGrid3->scrollToTop();
}

void TForm1::FormDestroy()
{
    // The analysis reads the trees: it ends before they go.
    replyThread_.reset();
    reviewThread_.reset();
    // Swapped out rather than cleared, so their memory goes too.
    zorvanta::BoardWordList().swap(CandidateList);
    zorvanta::WordList().swap(MatchList);
    ExpandedList = zorvanta::ExpandedWordList();
    zorvanta::WordList().swap(DictionaryWords);
    zorvanta::WordList().swap(ExclusionList);
    zorvanta::WordList().swap(ResultList);
    // Found by the names the palette gives them; LetterPanels then empties itself.
    for (int n = 1; n <= 33; ++n)
        delete findChild<QWidget*>(QStringLiteral("MyPanelLetter%1").arg(n), Qt::FindDirectChildrenOnly);
    zorvanta::FreeTrees(Trees);
}

void TForm1::centreOnScreen(QWidget* window) const
{
    // Until it is first shown the window stands nowhere the user has seen:
    // it opens on the primary screen, and so do boxes from before that.
    const QScreen* s = shownOnce_ ? screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    if (!positionRestored_)
        centreOnScreen(this);
    shownOnce_ = true;
    StringGrid1->setFocus(Qt::ActiveWindowFocusReason);
}
