// SPDX-License-Identifier: MIT
// test_window.cpp: the main window's start-up, layout, reset, list views and shutdown.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>
#include <memory>

#include "cp1251text.h"
#include "dictionary_dir.h"
#include "game.h"
#include "messages.h"
#include "scratch_data.h"
#include "tgamepanel.h"
#include "qttranslations.h"
#include "uzorvanta.h"

namespace {

std::string cp(const QString& text)
{
    return toCp1251(text).value();
}

QByteArray lines(std::initializer_list<const char*> words)
{
    QByteArray bytes;
    for (const char* w : words)
        bytes += QByteArray::fromStdString(cp(QString::fromUtf8(w))) + "\r\n";
    return bytes;
}

QString cellText(const QTableWidget* grid, int col, int row)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// The board view as five row texts, an empty cell shown as ".".
QStringList boardRows(const TForm1& form)
{
    QStringList rows;
    for (int r = 0; r < 5; ++r) {
        QString row;
        for (int c = 0; c < 5; ++c) {
            const QString text = cellText(form.StringGrid1, c, r);
            row += text.isEmpty() ? QStringLiteral(".") : text;
        }
        rows << row;
    }
    return rows;
}

int visibleWords(const QTableWidget* grid)
{
    int n = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        n += !cellText(grid, 0, r).isEmpty();
    return n;
}

// The program's boxes, each opened the way the user meets it.
enum class BoxKind { StartUpError, NewGame, FullBoard, Error };

// Answers the next modal box with Escape (OK, or No) and keeps what it showed.
struct BoxSeen {
    QString title, text, informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QRect frame;
    bool seen = false;
    QStringList buttons; // their texts, sorted
};

void answerNextBox(BoxSeen& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(seen); // not up yet
            return;
        }
        seen = {box->windowTitle(), box->text(), box->informativeText(), box->icon(), box->frameGeometry(), true, {}};
        for (const QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { forgetSavedGames(); } // each window here starts as a first start
    void initTestCase();
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
    void startUpShowsDictionarySize_data();
    void startUpShowsDictionarySize();
    void controlsSitAtTheirPlaces();
    void boardCellsFillTheFrame();
    void fontsAreNamed();
    void resetGame_data();
    void resetGame();
    void missingDictionary_data();
    void missingDictionary();
    void dictionaryFromTheFirstPlaceThatOpens();
    void missingDictionaryNamesThePlacesTried();
    void coreReasonsInRussian();
    void newGameBlanksEveryResultRow();
    void everyExclusionIsReachable_data();
    void everyExclusionIsReachable();
    void boxesOpenInTheMiddleOfTheWindowsScreen_data();
    void boxesOpenInTheMiddleOfTheWindowsScreen();
    void shutdownReleasesTheControls();
    void playerWordsOutliveARestart();
    void damagedPlayerWordsAreLeftAlone();
};

void TestWindow::initTestCase()
{
    // The window reads the player's own words from its data folder: a scratch one.
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(TForm1::playerWordsFile());
}

void TestWindow::startUpShowsDictionarySize_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("shown");

    QTest::newRow("words") << lines({"КОТ", "КОШКА", "БОЧКА"}) << "3";
    // 10 bytes stay, 11 are dropped before anything counts them.
    QTest::newRow("long lines dropped") << lines({"АААААААААА", "ББББББББББВ", "ДОМ"}) << "2";
    QTest::newRow("empty lines counted") << lines({"КОТ", "", "", "ДОМ"}) << "4";
    QTest::newRow("no line ending at the end") << QByteArray::fromStdString(cp(QStringLiteral("КОТ\r\nДОМ"))) << "2";
    QTest::newRow("empty file") << QByteArray() << "0";
}

void TestWindow::startUpShowsDictionarySize()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, shown);

    DictionaryDir dir(contents);
    TForm1 form;
    QCOMPARE(form.Label77->caption(), shown);
    QCOMPARE(form.Label77->geometry().right() + 1, 452);
    QCOMPARE(form.DictionaryWords.size(), shown.toULongLong());
}

void TestWindow::controlsSitAtTheirPlaces()
{
    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;

    // The design area keeps its size; the game panel widens the window to the right only.
    QCOMPARE(form.height(), 452);
    QVERIFY(form.GamePanel);
    QVERIFY(form.GamePanel->x() >= 610);
    QVERIFY(form.rect().contains(form.GamePanel->geometry()));
    QCOMPARE(form.width(), form.GamePanel->geometry().right() + 1 + 8);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.windowTitle(), QStringLiteral("Zorvanta"));

    struct Place {
        QWidget* control;
        QRect box;
    };
    const Place places[] = {
        {form.SpeedButton3, {298, 278, 155, 25}}, {form.StringGrid1, {152, 16, 108, 128}},
        {form.Button1, {160, 152, 137, 16}},      {form.Button3, {160, 168, 137, 16}},
        {form.Button4, {304, 152, 137, 16}},      {form.Button6, {304, 168, 137, 16}},
        {form.Memo2, {154, 331, 297, 112}},       {form.Edit1, {153, 280, 141, 21}},
        {form.StringGrid2, {464, 24, 136, 418}},  {form.StringGrid3, {8, 24, 136, 420}},
        {form.CheckBox1, {152, 309, 149, 17}},    {form.Panel1, {152, 238, 149, 34}},
        {form.SpeedButton4, {4, 4, 140, 25}},     {form.Panel2, {304, 238, 149, 34}},
        {form.SpeedButton5, {4, 4, 140, 25}},
    };
    for (const Place& p : places) {
        QVERIFY2(p.control, "control not created");
        QCOMPARE(p.control->geometry(), p.box);
    }
    QCOMPARE(form.SpeedButton4->parentWidget(), form.Panel1);
    QCOMPARE(form.SpeedButton5->parentWidget(), form.Panel2);

    // Labels size themselves: left ones keep their left edge, right ones end at 452.
    struct LabelPlace {
        TLabel* label;
        int left, top;
        QString design;
    };
    const LabelPlace labels[] = {
        {form.Label1, 273, 20, "Получение списка слов:"}, {form.Label3, 273, 36, "Расширение списка слов:"},
        {form.Label5, 273, 52, "Поиск по словарю:"},      {form.Label7, 273, 108, "Итоговый список:"},
        {form.Label10, 273, 124, "Время работы алгоритма:"}, {form.Label76, 273, 76, "Словарь:"},
        {form.Label78, 273, 92, "Временный список:"},     {form.Label80, 479, 8, "Слова - исключения"},
        {form.Label81, 20, 8, "Слова - кандидаты"},
    };
    for (const LabelPlace& l : labels) {
        QCOMPARE(l.label->pos(), QPoint(l.left, l.top));
        QCOMPARE(l.label->caption(), l.design);
        QVERIFY(!l.label->isRightAligned());
    }
    const std::pair<const TLabel*, int> rightAligned[] = {
        {form.Label2, 20}, {form.Label4, 36}, {form.Label6, 52},  {form.Label8, 108},
        {form.Label9, 124}, {form.Label77, 76}, {form.Label79, 92},
    };
    for (const auto& [label, top] : rightAligned) {
        QVERIFY(label->isRightAligned());
        QCOMPARE(label->y(), top);
        QCOMPARE(label->geometry().right() + 1, 452);
    }

    // No text is cut: every label is as wide as its text needs, and none runs
    // into another on the same line.
    for (TLabel* l : form.findChildren<TLabel*>()) {
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        for (TLabel* other : form.findChildren<TLabel*>())
            if (other != l)
                QVERIFY2(!l->geometry().intersects(other->geometry()),
                         qPrintable(l->text() + " / " + other->text()));
    }

    // Grids: fixed cells, no headers, no editing (the board's cells: boardCellsFillTheFrame).
    QCOMPARE(form.StringGrid1->columnCount(), 5);
    QCOMPARE(form.StringGrid1->rowCount(), 5);
    QCOMPARE(form.StringGrid2->rowCount(), 25);
    QCOMPARE(form.StringGrid3->rowCount(), 25);
    for (QTableWidget* g : {form.StringGrid1, form.StringGrid2, form.StringGrid3})
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QTableWidget* g : {form.StringGrid2, form.StringGrid3}) {
        QCOMPARE(g->rowHeight(0), 18);
        QCOMPARE(g->columnWidth(0), 136);
    }
    QCOMPARE(form.StringGrid2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.StringGrid3->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    for (QPushButton* b : {form.Button1, form.Button3, form.Button4, form.Button6})
        QVERIFY(b->isHidden());
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(form.Timer1->interval(), 50);
    QVERIFY(!form.Timer1->isActive());
    for (QToolButton* b : {form.SpeedButton3, form.SpeedButton4, form.SpeedButton5}) {
        QVERIFY(b->autoRaise());
        QCOMPARE(b->iconSize(), QSize(16, 16));
        QVERIFY2(!b->icon().isNull(), qPrintable(b->text()));
    }

    // Tab goes through the six focusable controls in order, starting at the
    // board, then through the game panel's (one stop for the first player's choice).
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.StringGrid1);
    const QWidget* order[] = {form.Memo2,       form.Edit1,
                              form.StringGrid2, form.StringGrid3,
                              form.CheckBox1,   form.GamePanel->FirstYou,
                              form.GamePanel->History, form.GamePanel->SortByAdvice,
                              form.StringGrid1};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestWindow::boardCellsFillTheFrame()
{
    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTableWidget* board = form.StringGrid1;

    // A two-pixel sunken edge, and inside it five 20 x 24 cells with a line
    // between each two: 104 x 124, the whole inside, and no strip left blank.
    QCOMPARE(board->frameShape(), QFrame::WinPanel);
    QCOMPARE(board->frameShadow(), QFrame::Sunken);
    QCOMPARE(board->frameWidth(), 2);
    QCOMPARE(board->viewport()->geometry(), QRect(2, 2, 104, 124));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            QCOMPARE(board->visualRect(board->model()->index(r, c)), QRect(21 * c, 25 * r, 20, 24));

    // The line after the last cell lies under the edge, and reaching the last
    // cell by the keyboard, a click or the wheel scrolls nothing into view.
    QTest::keyClick(board, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(board->currentRow(), 4);
    QCOMPARE(board->currentColumn(), 4);
    QTest::mouseClick(board->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 120));
    QCOMPARE(board->currentRow(), 4);
    for (const QPoint& delta : {QPoint(0, -120), QPoint(-120, 0)}) {
        QWheelEvent wheel(QPointF(50, 50), board->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), delta,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(board->viewport(), &wheel);
    }
    for (const QScrollBar* bar : {board->horizontalScrollBar(), board->verticalScrollBar()}) {
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(bar->value(), 0);
    }
}

void TestWindow::fontsAreNamed()
{
    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    struct Expected {
        QWidget* control;
        const char* family;
        int pixelSize;
        bool bold;
    };
    const Expected fonts[] = {
        {form.Label1, "Liberation Sans", 11, false}, {form.Edit1, "Liberation Sans", 11, false},
        {form.StringGrid3, "Liberation Sans", 11, false}, {form.SpeedButton4, "Liberation Sans", 11, false},
        {form.StringGrid1, "Liberation Sans", 16, true},  {form.Memo2, "Liberation Mono", 11, false},
    };
    for (const Expected& e : fonts) {
        const QFontInfo info(e.control->font());
        QCOMPARE(e.control->font().family(), QString::fromLatin1(e.family));
        QCOMPARE(info.pixelSize(), e.pixelSize);
        QCOMPARE(info.bold(), e.bold);
    }
}

void TestWindow::resetGame_data()
{
    QTest::addColumn<bool>("emptyField");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("ticked") << true << QStringList{".....", ".....", ".....", ".....", "....."};
    QTest::newRow("not ticked") << false << QStringList{".....", ".....", "БОЧКА", ".....", "....."};
}

void TestWindow::resetGame()
{
    QFETCH(bool, emptyField);
    QFETCH(QStringList, rows);

    DictionaryDir dir(lines({"КОТ", "ДОМ"}));
    // Under a dark desktop palette, so that white grids are the window's own doing.
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Base, QColor(32, 32, 32));
    QApplication::setPalette(dark);
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    TForm1 form;

    // Dirty everything a game and a solve touch.
    form.StringGrid1->setCurrentCell(3, 2);
    form.Board.CurCol = 2;
    form.Board.CurRow = 3;
    form.PutLetter(0xC0);
    for (TLabel* l : {form.Label2, form.Label4, form.Label6})
        l->setCaption(QStringLiteral("100 %"));
    for (TLabel* l : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6})
        l->setFontColor(Qt::red);
    form.Label8->setCaption(QStringLiteral("1234"));
    form.Label9->setCaption(QStringLiteral("12.5 c"));
    form.Label79->setCaption(QStringLiteral("4321"));
    form.Edit1->setText(QStringLiteral("КОТ"));
    form.Memo2->setPlainText(QStringLiteral("log"));
    form.ExclusionList = {cp(QStringLiteral("ДОМ"))};
    form.ResultList = {cp(QStringLiteral("КОТ"))};
    form.CandidateList = {zorvanta::BoardWord(cp(QStringLiteral("КО*")))};
    form.ShowExclusions();
    form.ShowResults();
    form.CheckBox1->setChecked(emptyField);

    form.ResetGame();

    QCOMPARE(boardRows(form), rows);
    for (TLabel* l : {form.Label2, form.Label4, form.Label6})
        QCOMPARE(l->caption(), QStringLiteral("0 %"));
    for (TLabel* l : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6})
        QCOMPARE(l->fontColor(), QColor(Qt::black));
    QCOMPARE(form.Label8->caption(), QStringLiteral("0"));
    QCOMPARE(form.Label8->fontColor(), QColor(0, 0, 255));
    for (TLabel* l : {form.Label76, form.Label77, form.Label78, form.Label79})
        QCOMPARE(l->fontColor(), QColor(128, 128, 128));
    for (QTableWidget* g : {form.StringGrid1, form.StringGrid2, form.StringGrid3})
        QCOMPARE(g->palette().color(QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(form.Label9->caption(), QStringLiteral("0 c")); // Latin c
    QCOMPARE(form.Label79->caption(), QStringLiteral("0"));
    QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
    for (TLabel* l : {form.Label2, form.Label8, form.Label9, form.Label79})
        QCOMPARE(l->geometry().right() + 1, 452);
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Memo2->toPlainText().isEmpty());
    // The start word is used: the next solve must not offer it again.
    const zorvanta::WordList used = emptyField ? zorvanta::WordList{} : zorvanta::WordList{cp(QStringLiteral("БОЧКА"))};
    QCOMPARE(form.ExclusionList, used);
    QVERIFY(form.ResultList.empty());
    QCOMPARE(form.CandidateList.size(), 1u); // the last solve's lists stay
    QCOMPARE(visibleWords(form.StringGrid2), emptyField ? 0 : 1);
    QCOMPARE(visibleWords(form.StringGrid3), 0);
    QCOMPARE(form.CheckBox1->isChecked(), emptyField);

    // The target and the highlight go home together.
    QCOMPARE(form.Board.CurCol, 0);
    QCOMPARE(form.Board.CurRow, 0);
    QCOMPARE(form.StringGrid1->currentRow(), 0);
    QCOMPARE(form.StringGrid1->currentColumn(), 0);
    form.PutLetter(0xCA); // К
    QCOMPARE(cellText(form.StringGrid1, 0, 0), QStringLiteral("К"));
}

void TestWindow::missingDictionary_data()
{
    QTest::addColumn<bool>("directoryInstead");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder by that name") << true;
}

void TestWindow::missingDictionary()
{
    QFETCH(bool, directoryInstead);

    DictionaryDir dir(std::nullopt);
    if (directoryInstead)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dictionary.txt")));

    BoxSeen box;
    answerNextBox(box);
    TForm1 form;

    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Zorvanta"));
    QCOMPARE(box.text, QStringLiteral("Cannot open file dictionary.txt."));
    QCOMPARE(box.informativeText, QString()); // one place only: the message names it
    QCOMPARE(box.icon, QMessageBox::Critical);

    // Start-up went on with an empty dictionary and a fresh game.
    QCOMPARE(form.Label77->caption(), QStringLiteral("0"));
    QCOMPARE(form.Label9->caption(), QStringLiteral("0 c"));
    QCOMPARE(boardRows(form), QStringList(5, QStringLiteral(".....")));
    QVERIFY(!zorvanta::WordExists(form.Trees, cp(QStringLiteral("КОТ")), 3));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.CheckBox1->setChecked(false);
    form.ResetGame();
    QCOMPARE(boardRows(form)[2], QStringLiteral("БОЧКА"));
}

void TestWindow::dictionaryFromTheFirstPlaceThatOpens()
{
    DictionaryDir dir(std::nullopt);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b")));
    QFile file(dir.path() + QStringLiteral("/b/words.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines({"КОТ", "ДОМ"}));
    file.close();

    // No error box: one would hold the constructor until the test's watchdog ends it.
    TForm1 form({QStringLiteral("dictionary.txt"), dir.path() + QStringLiteral("/a/words.txt"),
                 dir.path() + QStringLiteral("/b/words.txt")});
    QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
    QVERIFY(zorvanta::WordExists(form.Trees, cp(QStringLiteral("ДОМ")), 3));
}

void TestWindow::missingDictionaryNamesThePlacesTried()
{
    DictionaryDir dir(std::nullopt);
    const QString other = dir.path() + QStringLiteral("/share/zorvanta/dictionary.txt");

    BoxSeen box;
    answerNextBox(box);
    TForm1 form({QStringLiteral("dictionary.txt"), other});

    QVERIFY(box.seen);
    // The first line as with the current directory alone; the places below it.
    QCOMPARE(box.text, QStringLiteral("Cannot open file dictionary.txt."));
    const QStringList details = box.informativeText.split('\n');
    QCOMPARE(details.mid(0, 3), (QStringList{QStringLiteral("Список искали в:"),
                                             dir.path() + QStringLiteral("/dictionary.txt"), other}));
    QVERIFY2(box.informativeText.contains(QStringLiteral("--dict ФАЙЛ")), qPrintable(box.informativeText));
    QCOMPARE(form.Label77->caption(), QStringLiteral("0"));
}

void TestWindow::newGameBlanksEveryResultRow()
{
    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;

    // More results than the 223 rows an older display used to blank.
    for (int i = 0; i < 300; ++i)
        form.ResultList.push_back(cp(QStringLiteral("СЛОВО%1").arg(i)));
    form.ShowResults();
    form.SetResultRowCount(300);
    QCOMPARE(form.StringGrid3->rowCount(), 300);
    QCOMPARE(visibleWords(form.StringGrid3), 300);
    QCOMPARE(cellText(form.StringGrid3, 0, 299), QStringLiteral("СЛОВО299"));

    // The picked row shows, as long as there is a word in it.
    const auto highlightShows = [](const QTableWidget* grid) {
        return grid->palette().color(QPalette::Highlight) != grid->palette().color(QPalette::Base);
    };
    QVERIFY(highlightShows(form.StringGrid3));

    form.ResetGame();
    QCOMPARE(form.StringGrid3->rowCount(), 300); // the row count stays
    QCOMPARE(visibleWords(form.StringGrid3), 0);
    // An empty list has no blank row that looks picked, nor have the empty exclusions.
    QVERIFY(!highlightShows(form.StringGrid3));
    QVERIFY(!highlightShows(form.StringGrid2));

    // A shorter list shows only its own words.
    form.ResultList = {cp(QStringLiteral("КОТ"))};
    form.ShowResults();
    QCOMPARE(visibleWords(form.StringGrid3), 1);
    QVERIFY(highlightShows(form.StringGrid3));
}

void TestWindow::everyExclusionIsReachable_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bar");

    // 23 whole rows fit in the grid's height, of the 25 it has.
    QTest::newRow("23: all in view") << 23 << false;
    QTest::newRow("24: one past the view") << 24 << true;
    QTest::newRow("25: the design rows") << 25 << true;
    QTest::newRow("26: the grid grows") << 26 << true;
    QTest::newRow("40") << 40 << true;
}

void TestWindow::everyExclusionIsReachable()
{
    QFETCH(int, count);
    QFETCH(bool, bar);

    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableWidget* grid = form.StringGrid2;
    QScrollBar* scrollBar = grid->verticalScrollBar();

    for (int i = 0; i < count; ++i)
        form.ExclusionList.push_back(cp(QStringLiteral("СЛОВО%1").arg(i)));
    form.ShowExclusions();
    QCOMPARE(grid->rowCount(), std::max(25, count));
    QCOMPARE(visibleWords(grid), count);
    QCOMPARE(grid->item(count - 1, 0)->text(), QStringLiteral("СЛОВО%1").arg(count - 1));

    // The last word is in view as the grid stands or, once scrolled to the end, with the bar.
    if (bar)
        QTRY_VERIFY(scrollBar->isVisible());
    else
        QVERIFY(!scrollBar->isVisible());
    scrollBar->setValue(scrollBar->maximum());
    const QRect last = grid->visualItemRect(grid->item(count - 1, 0));
    QVERIFY(last.top() >= 0);
    QVERIFY2(last.bottom() < grid->viewport()->height(), qPrintable(QString::number(last.bottom())));

    // Back to the design look once a new game empties the list.
    form.ResetGame();
    QCOMPARE(grid->rowCount(), 25);
    QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!scrollBar->isVisible());
    QCOMPARE(visibleWords(grid), 0);
}

void TestWindow::boxesOpenInTheMiddleOfTheWindowsScreen_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("screen"); // the window's: -1 not shown yet, 0 the primary one, 1 the other

    QTest::newRow("error at start-up") << int(BoxKind::StartUpError) << -1;
    QTest::newRow("new game, primary screen") << int(BoxKind::NewGame) << 0;
    QTest::newRow("new game, other screen") << int(BoxKind::NewGame) << 1;
    QTest::newRow("full board, other screen") << int(BoxKind::FullBoard) << 1;
    QTest::newRow("error, other screen") << int(BoxKind::Error) << 1;
}

void TestWindow::boxesOpenInTheMiddleOfTheWindowsScreen()
{
    QFETCH(int, box);
    QFETCH(int, screen);

    // ctest runs this program on two offscreen screens (two_screens.json).
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* other = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            other = s;
    if (!other)
        QSKIP("needs the two offscreen screens that ctest sets up");
    const QScreen* expected = screen == 1 ? other : primary;

    BoxSeen seen;
    if (BoxKind(box) == BoxKind::StartUpError) {
        DictionaryDir dir(std::nullopt);
        answerNextBox(seen);
        TForm1 form;
        // The window, not placed yet, lies on the other screen, so a box put
        // by the window's place would open there.
        QCOMPARE(QGuiApplication::screenAt(form.geometry().center()), other);
        QVERIFY(seen.seen);
        QCOMPARE(seen.frame.center(), expected->availableGeometry().center());
        // The window itself opens on the same screen, centred too.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.screen(), expected);
        QCOMPARE(form.frameGeometry().center(), expected->availableGeometry().center());
        return;
    }

    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.screen(), QGuiApplication::primaryScreen());
    form.move(expected->availableGeometry().topLeft() + QPoint(5, 5)); // off the middle
    QTRY_COMPARE(form.screen(), expected);

    answerNextBox(seen);
    switch (BoxKind(box)) {
    case BoxKind::NewGame:
        form.SpeedButton2Click();
        break;
    case BoxKind::FullBoard:
        form.Board.cells.fill(0xC0); // А everywhere
        form.SpeedButton1Click();
        break;
    default:
        form.ShowError(QStringLiteral("Ошибка"));
    }
    QVERIFY(seen.seen);
    QCOMPARE(seen.frame.center(), expected->availableGeometry().center());
}

void TestWindow::shutdownReleasesTheControls()
{
    DictionaryDir dir(lines({"КОТ", "КОШКА", "БОЧКА"}));
    auto form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QPointer<QTableWidget> grid = form->StringGrid1;
    const QPointer<QToolButton> button = form->SpeedButton4;
    form.reset(); // the sanitizer build checks that nothing else is left behind
    QVERIFY(grid.isNull());
    QVERIFY(button.isNull());
}

// A word the player adds is there after a restart, counted once with the
// list's own words, until he takes it out again.
void TestWindow::playerWordsOutliveARestart()
{
    const auto cleanUp = qScopeGuard([] { QFile::remove(TForm1::playerWordsFile()); });
    DictionaryDir dir(lines({"КОТ", "ДОМ"}));
    const std::string lob = cp(QStringLiteral("ЛОБ")), kot = cp(QStringLiteral("КОТ"));
    {
        TForm1 form;
        QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
        QVERIFY(!zorvanta::WordExists(form.Trees, lob, 3));
        QVERIFY(form.addPlayerWord(lob));
        QVERIFY(form.addPlayerWord(kot)); // already a word of the list: counted once
        QVERIFY(!form.addPlayerWord(cp(QStringLiteral("ЁЖ")))); // no game word
        QCOMPARE(form.Label77->caption(), QStringLiteral("3"));
        QVERIFY(zorvanta::WordExists(form.Trees, lob, 3));
    }
    QFile file(TForm1::playerWordsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("ЛОБ\nКОТ\n"));
    file.close();
    {
        TForm1 form;
        QCOMPARE(form.Label77->caption(), QStringLiteral("3"));
        QVERIFY(zorvanta::WordExists(form.Trees, lob, 3));
        QVERIFY(form.isPlayerWord(lob));
        QVERIFY(form.Memo2->toPlainText().contains(QStringLiteral("Свои слова: 2, из них уже в словаре: 1")));
        QVERIFY(form.removePlayerWord(lob));
        QVERIFY(!form.removePlayerWord(lob));
        QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
        QVERIFY(!zorvanta::WordExists(form.Trees, lob, 3));
    }
    TForm1 form;
    QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
    QVERIFY(!form.isPlayerWord(lob));
    QVERIFY(form.isPlayerWord(kot));
}

// A player's file that is no word list is reported and never written over.
void TestWindow::damagedPlayerWordsAreLeftAlone()
{
    const auto cleanUp = qScopeGuard([] { QFile::remove(TForm1::playerWordsFile()); });
    DictionaryDir dir(lines({"КОТ", "ДОМ"}));
    QVERIFY(QDir().mkpath(QFileInfo(TForm1::playerWordsFile()).absolutePath()));
    const QByteArray damaged("ЛОБ\n\x01\x02", 8);
    QFile file(TForm1::playerWordsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    BoxSeen box;
    answerNextBox(box);
    TForm1 form;
    QVERIFY(box.seen);
    QVERIFY2(box.text.contains(QStringLiteral("в строке 2 байт 0x01")), qPrintable(box.text));
    QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
    QVERIFY(!form.addPlayerWord(cp(QStringLiteral("СОН"))));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

void TestWindow::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("missing"); // the missing word list's message

    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << QStringList{"&Да", "&Нет"}
                             << "Подтверждение" << "Не удаётся открыть файл dictionary.txt.";
    QTest::newRow("C") << QLocale::c() << QStringList{"&No", "&Yes"} << "Confirm"
                       << "Cannot open file dictionary.txt.";
}

// The confirmation's buttons are Qt's texts: in Russian on a Russian desktop,
// beside the program's own question, and as they were under the C locale.
void TestWindow::qtTextsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, buttons);
    QFETCH(QString, title);
    QFETCH(QString, missing);

    // The texts that stand for the platform's follow the same locale as Qt's own.
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QTranslator* translator = installQtTranslations(*qApp, locale);
    const auto remove = qScopeGuard([translator] {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    if (locale.language() == QLocale::Russian)
        QVERIFY2(translator, "Qt's Russian translation is missing: scripts/install-deps.sh installs it");
    else
        QVERIFY(!translator);

    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    BoxSeen box;
    answerNextBox(box);
    QVERIFY(!form.Confirm(QStringLiteral("Очистить поле и начать новую игру?")));
    QVERIFY(box.seen);
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.title, title);

    DictionaryDir empty(std::nullopt);
    BoxSeen error;
    answerNextBox(error);
    TForm1 without;
    QVERIFY(error.seen);
    QCOMPARE(error.text, missing);
}

// Why the core refused a saved game or a step, as the window shows it: in
// Russian, a word of the file kept as it came.
void TestWindow::coreReasonsInRussian()
{
    for (int e = 0; e <= int(zorvanta::GameError::BadCells); ++e) {
        const QString shown = messages::russian(zorvanta::describe(zorvanta::GameError(e)));
        QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown));
    }
    const zorvanta::Game game(zorvanta::StartOfNewGame(false));
    const std::string whole = zorvanta::WriteGame(game);
    const struct {
        std::string text;
        QString reason;
    } damaged[] = {
        {"", "файл пуст"},
        {"hello\n", "это не сохранённая игра: файл не начинается с «zorvanta-game 1»"},
        {"zorvanta-game 7\n", "версия формата файла «7» не 1, а программа читает только версию 1"},
        {whole + "jump you\n", "неизвестный шаг «jump»"},
        {whole + "pass opponent\n", "сейчас ваш ход, а не соперника"},
        {whole + "exclude 123\n", "после exclude идёт одно слово от 2 до 10 заглавных А..Я"},
    };
    for (const auto& d : damaged) {
        const zorvanta::GameRead read = zorvanta::ReadGame(d.text);
        QVERIFY(!read.game);
        QCOMPARE(messages::russian(read.error.reason), d.reason);
    }
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
