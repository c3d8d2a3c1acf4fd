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
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "cp1251text.h"
#include "uzorvanta.h"

namespace {

std::string cp(const QString& text)
{
    return toCp1251(text).value();
}

// Runs the test body in a fresh directory holding the given "dictionary.txt"
// (or none), so the window reads that file at start-up.
class DictionaryDir {
public:
    explicit DictionaryDir(const std::optional<QByteArray>& contents)
    {
        QVERIFY(dir_.isValid());
        if (contents) {
            QFile file(dir_.filePath(QStringLiteral("dictionary.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*contents);
        }
        QDir::setCurrent(dir_.path());
    }
    ~DictionaryDir() { QDir::setCurrent(previous_); }

    QString path() const { return dir_.path(); }

private:
    QString previous_ = QDir::currentPath();
    QTemporaryDir dir_;
};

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

// Answers the next modal box with OK and keeps what it showed.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

void answerNextBox(BoxSeen& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(seen); // not up yet
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), true};
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsDictionarySize_data();
    void startUpShowsDictionarySize();
    void controlsSitAtTheirPlaces();
    void fontsAreNamed();
    void resetGame_data();
    void resetGame();
    void missingDictionary_data();
    void missingDictionary();
    void newGameBlanksEveryResultRow();
    void everyExclusionIsReachable();
    void shutdownReleasesTheControls();
};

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

    QCOMPARE(form.size(), QSize(610, 452));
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

    // Grids: fixed cells, no headers, no editing.
    QCOMPARE(form.StringGrid1->columnCount(), 5);
    QCOMPARE(form.StringGrid1->rowCount(), 5);
    QCOMPARE(form.StringGrid1->columnWidth(4), 20);
    QCOMPARE(form.StringGrid1->rowHeight(4), 24);
    QCOMPARE(form.StringGrid2->rowCount(), 25);
    QCOMPARE(form.StringGrid3->rowCount(), 25);
    for (QTableWidget* g : {form.StringGrid1, form.StringGrid2, form.StringGrid3}) {
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(g->rowHeight(0), g == form.StringGrid1 ? 24 : 18);
        QCOMPARE(g->columnWidth(0), g == form.StringGrid1 ? 20 : 136);
    }
    QCOMPARE(form.StringGrid2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.StringGrid3->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The whole board shows without scrolling.
    QVERIFY(form.StringGrid1->viewport()->width() >= 100);
    QVERIFY(form.StringGrid1->viewport()->height() >= 120);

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

    // Tab goes through the six focusable controls in order, starting at the board.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.StringGrid1);
    const QWidget* order[] = {form.Memo2, form.Edit1, form.StringGrid2, form.StringGrid3, form.CheckBox1,
                              form.StringGrid1};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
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
    QCOMPARE(form.Label9->caption(), QStringLiteral("0 c")); // Latin c
    QCOMPARE(form.Label79->caption(), QStringLiteral("0"));
    QCOMPARE(form.Label77->caption(), QStringLiteral("2"));
    for (TLabel* l : {form.Label2, form.Label8, form.Label9, form.Label79})
        QCOMPARE(l->geometry().right() + 1, 452);
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Memo2->toPlainText().isEmpty());
    QVERIFY(form.ExclusionList.empty());
    QVERIFY(form.ResultList.empty());
    QCOMPARE(form.CandidateList.size(), 1u); // the last solve's lists stay
    QCOMPARE(visibleWords(form.StringGrid2), 0);
    QCOMPARE(visibleWords(form.StringGrid3), 0);
    QCOMPARE(form.CheckBox1->isChecked(), emptyField);

    // The target goes home while the highlight stays put.
    QCOMPARE(form.Board.CurCol, 0);
    QCOMPARE(form.Board.CurRow, 0);
    QCOMPARE(form.StringGrid1->currentRow(), 3);
    QCOMPARE(form.StringGrid1->currentColumn(), 2);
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

    form.ResetGame();
    QCOMPARE(form.StringGrid3->rowCount(), 300); // the row count stays
    QCOMPARE(visibleWords(form.StringGrid3), 0);

    // A shorter list shows only its own words.
    form.ResultList = {cp(QStringLiteral("КОТ"))};
    form.ShowResults();
    QCOMPARE(visibleWords(form.StringGrid3), 1);
}

void TestWindow::everyExclusionIsReachable()
{
    DictionaryDir dir(lines({"КОТ"}));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    for (int i = 0; i < 30; ++i)
        form.ExclusionList.push_back(cp(QStringLiteral("СЛОВО%1").arg(i)));
    form.ShowExclusions();
    QCOMPARE(form.StringGrid2->rowCount(), 30);
    QCOMPARE(visibleWords(form.StringGrid2), 30);
    QTRY_VERIFY(form.StringGrid2->verticalScrollBar()->isVisible());

    // Scrolled to the end, the last word is in view.
    form.StringGrid2->verticalScrollBar()->setValue(form.StringGrid2->verticalScrollBar()->maximum());
    const QRect last = form.StringGrid2->visualItemRect(form.StringGrid2->item(29, 0));
    QVERIFY(last.top() >= 0);
    QVERIFY(last.bottom() < form.StringGrid2->viewport()->height());
    QCOMPARE(form.StringGrid2->item(29, 0)->text(), QStringLiteral("СЛОВО29"));

    // Back to the design look once a new game empties the list.
    form.ResetGame();
    QCOMPARE(form.StringGrid2->rowCount(), 25);
    QCOMPARE(form.StringGrid2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(visibleWords(form.StringGrid2), 0);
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

QTEST_MAIN(TestWindow)
#include "test_window.moc"
