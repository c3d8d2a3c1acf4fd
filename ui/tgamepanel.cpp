// SPDX-License-Identifier: MIT
// tgamepanel.cpp: the game beside the board: scores, turn, history, undo, redo and pass.
#include "tgamepanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "cp1251text.h"

namespace {

using zorvanta::Game;
using zorvanta::Player;
using zorvanta::Step;

// Shows a game record beside the board and turns clicks into signals for the window. gameChanged()
// is the centre: it reads game_ and rewrites the scores, the turn, the first-player choice, the
// history and the step buttons. setPassAllowed() and setBoardDiffers() keep a flag and refresh one
// button; setReview() keeps verdicts by step index, which gameChanged() draws again at each
// rewrite. Signals of the history and the first-player buttons are blocked meanwhile, so a redraw
// isn't taken for a user's choice. The record must outlive the panel, which holds a reference to
// it.
QString playerName(Player player)
{
    return player == Player::You ? QStringLiteral("вы") : QStringLiteral("соперник");
}

QString wordText(const std::string& word)
{
    return fromCp1251(word);
}

// Whether anyone has moved or passed yet: until then the first player can still change.
bool hasBegun(const Game& game)
{
    // Only steps before position() are in effect. Undone ones beyond it don't count, so undoing
    // back to the start brings the choice of first player back; exclusions and set-ups don't count
    // as a beginning either.
    const auto& steps = game.steps();
    return std::any_of(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(game.position()),
                       [](const Step& s) { return s.kind == Step::Kind::Move || s.kind == Step::Kind::Pass; });
}

QLabel* boldLabel(int pixelSize)
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The widgets are made without parents and pass to the panel once the layouts holding them are
// attached to its main layout. gameChanged() comes last because it writes to widgets made all
// along the way.
TGamePanel::TGamePanel(const Game& game, QWidget* parent) : QFrame(parent), game_(game)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    YourScore = boldLabel(15);
    OpponentScore = boldLabel(15);
    OpponentScore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* scores = new QHBoxLayout;
    scores->addWidget(YourScore);
    scores->addWidget(OpponentScore);

    Turn = boldLabel(12);

    firstPlayerRow_ = new QWidget;
    FirstYou = new QRadioButton(QStringLiteral("я"));
    FirstOpponent = new QRadioButton(QStringLiteral("соперник"));
    // Checked before the connections below exist, so building the panel announces no choice.
    FirstYou->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(FirstYou);
    group->addButton(FirstOpponent);
    auto* firstRow = new QHBoxLayout(firstPlayerRow_);
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->addWidget(new QLabel(QStringLiteral("Первым ходит:")));
    firstRow->addWidget(FirstYou);
    firstRow->addWidget(FirstOpponent);
    firstRow->addStretch();
    // Switching from one button to the other toggles both, one on and one off. The test lets only
    // the one switched on speak, so a choice gives one signal.
    connect(FirstYou, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit firstPlayerChosen(Player::You);
    });
    connect(FirstOpponent, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit firstPlayerChosen(Player::Opponent);
    });

    Hint = new QLabel;
    Hint->setWordWrap(true);
    Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Four lines always, so the history below does not jump as the hint changes.
    Hint->setFixedHeight(4 * Hint->fontMetrics().lineSpacing() + 2);

    SetUpButton = new QPushButton(QStringLiteral("Начать с этой позиции"));
    SetUpButton->setToolTip(QStringLiteral("Записать поле как оно показано; исключения остаются, "
                                           "«Отменить» вернёт прежнее поле"));
    SetUpButton->hide();
    connect(SetUpButton, &QPushButton::clicked, this, &TGamePanel::setUpRequested);

    History = new QTableWidget(0, 5);
    History->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Кто"), QStringLiteral("Слово"),
                                        QStringLiteral("Ход"), QStringLiteral("Очки")});
    History->verticalHeader()->hide();
    History->verticalHeader()->setDefaultSectionSize(17);
    History->horizontalHeader()->setMinimumSectionSize(1);
    History->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each column as wide as its longest text; the word takes what is left.
    // The bar is always there, so a long game's bar takes nothing from the
    // columns and every row fits without a sideways one.
    History->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics metrics(font()); // the window's, which the table takes once it is laid out
    // A cell and a letter: whichever letter is widest in this font (Ж, Ш, Щ, Ю, ...).
    QStringList moves;
    for (char16_t letter = u'А'; letter <= u'Я'; ++letter)
        moves << QStringLiteral("5,5 ") + QChar(letter);
    // One list per column, in the order of the headings. The second takes in the words
    // historyRow() puts there for exclusions, the third is empty because that column stretches,
    // and the last is a word of ten letters at a point each.
    const QStringList widest[] = {{QStringLiteral("99")},
                                  {QStringLiteral("возвращено"), QStringLiteral("исключено"), QStringLiteral("соперник")},
                                  {},
                                  moves,
                                  {QStringLiteral("10")}};
    // A cell's text has a few pixels each side; a header's label has the style's margins.
    const int headerMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, History) + 6;
    for (int c = 0; c < 5; ++c) {
        int width = metrics.horizontalAdvance(History->horizontalHeaderItem(c)->text()) + headerMargins;
        for (const QString& text : widest[c])
            width = std::max(width, metrics.horizontalAdvance(text) + 8);
        History->horizontalHeader()->resizeSection(c, width);
    }
    // Comes after the loop, because from here on the header computes this column's width itself
    // and the width set above no longer counts. The others stay Fixed, so the user can't drag
    // them.
    History->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    History->setEditTriggers(QAbstractItemView::NoEditTriggers);
    History->setSelectionMode(QAbstractItemView::SingleSelection);
    History->setSelectionBehavior(QAbstractItemView::SelectRows);
    History->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    History->setWordWrap(false);
    History->setToolTip(QStringLiteral("Щелчок по ходу показывает его на поле"));
    // Room for a context menu on the history later: its own policy stays the default for now.
    connect(History, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Row -1 means no current cell. The signal also comes for a move to another column of the
        // same row, so a receiver may get the same step twice running.
        if (row >= 0)
            emit stepSelected(row);
    });

    UndoButton = new QPushButton(QStringLiteral("Отменить"));
    RedoButton = new QPushButton(QStringLiteral("Вернуть"));
    RedoButton->setToolTip(QStringLiteral("Вернуть отменённый шаг (Ctrl+Shift+Z, Ctrl+Y)"));
    PassButton = new QPushButton(QStringLiteral("Пропуск хода"));
    PassButton->setToolTip(QStringLiteral("Записать пропуск хода того, чья очередь (Ctrl+P)"));
    // Without a focus policy of their own, the buttons leave the keyboard with the widget that had
    // it before the click.
    for (QPushButton* b : {UndoButton, RedoButton, PassButton, SetUpButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(UndoButton, &QPushButton::clicked, this, &TGamePanel::undoRequested);
    connect(RedoButton, &QPushButton::clicked, this, &TGamePanel::redoRequested);
    connect(PassButton, &QPushButton::clicked, this, &TGamePanel::passRequested);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(UndoButton);
    buttons->addWidget(RedoButton);
    buttons->addWidget(PassButton);

    ReviewButton = new QPushButton;
    ReviewButton->setFocusPolicy(Qt::NoFocus);
    ReviewButton->setCursor(Qt::PointingHandCursor);
    connect(ReviewButton, &QPushButton::clicked, this, &TGamePanel::reviewRequested);
    ReviewSummary = new QLabel;
    ReviewSummary->setWordWrap(true);
    ReviewSummary->hide();
    setReviewProgress(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(scores);
    layout->addWidget(Turn);
    layout->addWidget(firstPlayerRow_);
    layout->addWidget(Hint);
    layout->addWidget(SetUpButton);
    layout->addWidget(History, 1);
    layout->addWidget(ReviewSummary);
    SortByAdvice = new QCheckBox(QStringLiteral("лучшие ходы наверху (Ctrl+R)"));
    layout->addWidget(SortByAdvice);
    ThinkTime = new QComboBox;
    for (const auto& [text, ms] : {std::pair{"0,5 с", 500}, {"2 с", 2000}, {"10 с", 10000}, {"пока я не сыграю", 0}})
        ThinkTime->addItem(QString::fromUtf8(text), ms);
    // Index 1 is the item of 2000 ms; an item added before it would shift the default.
    ThinkTime->setCurrentIndex(1);
    ThinkTime->setFocusPolicy(Qt::NoFocus);
    ThinkTime->setToolTip(QStringLiteral("Сколько думать над оценками ходов. «Пока я не сыграю»: глубже и глубже, "
                                         "пока позиция не изменится"));
    auto* thinkRow = new QHBoxLayout;
    thinkRow->setSpacing(4);
    thinkRow->addWidget(new QLabel(QStringLiteral("Время анализа:")));
    thinkRow->addWidget(ThinkTime, 1);
    layout->addLayout(thinkRow);
    layout->addLayout(buttons);
    layout->addWidget(ReviewButton);

    gameChanged();
}

QString TGamePanel::resultText(const Game& game)
{
    const int you = game.score(Player::You);
    const int opponent = game.score(Player::Opponent);
    if (you == opponent)
        return QStringLiteral("Ничья, %1 : %2").arg(you).arg(opponent);
    // A tie has returned above, so one side is strictly ahead. With you at 47 and the opponent at
    // 52 the text names the opponent and reads 52 : 47, the winner's score first.
    const Player winner = you > opponent ? Player::You : Player::Opponent;
    return QStringLiteral("Победа: %1, %2 : %3")
        .arg(playerName(winner))
        .arg(std::max(you, opponent))
        .arg(std::min(you, opponent));
}

// Undone steps read the same as those in effect; gameChanged() greys them. index must be below the
// number of steps, since nothing here checks it.
QStringList TGamePanel::historyRow(const Game& game, std::size_t index)
{
    const Step& step = game.steps()[index];
    const QString number = QString::number(index + 1);
    const QString who = step.player == Player::You ? QStringLiteral("Вы") : QStringLiteral("Соперник");
    switch (step.kind) {
    case Step::Kind::Move: {
        const char letter = static_cast<char>(step.move.letter);
        QString word = wordText(step.word);
        if (!step.inDictionary)
            word += QStringLiteral(" *"); // not in our word list
        // A CP1251 letter is one byte, so the size of the word is its points: five letters give 5.
        return {number, who, word,
                QStringLiteral("%1,%2 %3").arg(step.move.row).arg(step.move.column).arg(fromCp1251({&letter, 1})),
                QString::number(step.word.size())};
    }
    case Step::Kind::Pass:
        return {number, who, QStringLiteral("пропуск"), QString(), QStringLiteral("0")};
    case Step::Kind::Exclude:
        return {number, QStringLiteral("исключено"), wordText(step.word), QString(), QString()};
    case Step::Kind::Include:
        return {number, QStringLiteral("возвращено"), wordText(step.word), QString(), QString()};
    case Step::Kind::SetUp:
        return {number, QString(), QStringLiteral("расстановка"), QString(), QString()};
    }
    return {number};
}

void TGamePanel::gameChanged()
{
    YourScore->setText(QStringLiteral("Вы — %1").arg(game_.score(Player::You)));
    OpponentScore->setText(QStringLiteral("Соперник — %1").arg(game_.score(Player::Opponent)));
    if (game_.isOver())
        Turn->setText(QStringLiteral("Игра окончена. ") + resultText(game_));
    else
        Turn->setText(game_.turn() == Player::You ? QStringLiteral("Ваш ход") : QStringLiteral("Ход соперника"));

    const bool begun = hasBegun(game_);
    firstPlayerRow_->setVisible(!begun);
    if (!begun) {
        // setChecked() would emit toggled and so firstPlayerChosen, asking the window to set what
        // the record already says. The blockers last to the end of this block.
        const QSignalBlocker you(FirstYou), opponent(FirstOpponent);
        (game_.start().firstPlayer == Player::You ? FirstYou : FirstOpponent)->setChecked(true);
    }

    // Steps undone stay in view, greyed, until a new step drops them.
    const QSignalBlocker blocker(History);
    const int rows = static_cast<int>(game_.steps().size());
    History->clearContents();
    History->setRowCount(rows);
    const QColor undone = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = historyRow(game_, static_cast<std::size_t>(r));
        for (int c = 0; c < cells.size(); ++c) {
            // Empty texts get an item as well: showVerdict() sets a tooltip on each column's item
            // and doesn't test for null. The table owns the item from setItem() on.
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // With 5 steps and position() at 3, rows 0 to 2 are in effect and rows 3 and 4,
            // undone, go grey.
            if (static_cast<std::size_t>(r) >= game_.position())
                item->setForeground(undone);
            History->setItem(r, c, item);
        }
        // Works on freshly made items only: showVerdict() adds its sign to the text in place, so a
        // second call on the same item would add it twice.
        if (const auto it = reviewed_.find(static_cast<std::size_t>(r)); it != reviewed_.end())
            showVerdict(r, it->second);
    }
    // With no current cell, a click on the row that was current before counts as a change and is
    // announced again. The blocker on History holds until the method returns, so this reset itself
    // stays silent.
    History->setCurrentCell(-1, -1);
    // The newest step in effect is in row position() - 1, which isn't the last row when steps are
    // undone. At position 0 there is none, and the row would be -1.
    if (game_.position() > 0) {
        // The view lays new rows out later; until it has, its scroll range
        // ends short of them and scrolling to the newest would stop a row early.
        History->doItemsLayout();
        History->scrollToItem(History->item(static_cast<int>(game_.position()) - 1, 0));
    }

    updateUndoButton();
    RedoButton->setEnabled(game_.canRedo());
    updatePassButton();
}

void TGamePanel::showVerdict(int row, const zorvanta::MoveReview& review)
{
    // The sign after the word, as chess notation marks a move; the tint says how bad at a glance.
    static const QColor tints[] = {QColor(), QColor(255, 244, 200), QColor(255, 214, 160), QColor(255, 180, 180)};
    // The enum's values index tints here and signs in markSign(), so both arrays must follow its
    // order, with None at 0.
    const zorvanta::Mark mark = review.mark;
    QTableWidgetItem* word = History->item(row, 2);
    if (mark != zorvanta::Mark::None)
        word->setText(word->text() + QLatin1Char(' ') + markSign(mark));
    const QString tip = moveVerdict(review);
    for (int c = 0; c < History->columnCount(); ++c) {
        QTableWidgetItem* item = History->item(row, c);
        item->setToolTip(tip);
        if (mark != zorvanta::Mark::None)
            item->setBackground(tints[static_cast<int>(mark)]);
    }
}

// None gives an empty string, by which moveVerdict() tells a loss without a mark from a marked
// one.
QString TGamePanel::markName(zorvanta::Mark mark)
{
    switch (mark) {
    case zorvanta::Mark::None:
        break;
    case zorvanta::Mark::Inaccuracy:
        return QStringLiteral("неточность");
    case zorvanta::Mark::Mistake:
        return QStringLiteral("ошибка");
    case zorvanta::Mark::Blunder:
        return QStringLiteral("грубая ошибка");
    }
    return QString();
}

QString TGamePanel::markSign(zorvanta::Mark mark)
{
    static const char* const signs[] = {"", "?!", "?", "??"};
    return QString::fromLatin1(signs[static_cast<int>(mark)]);
}

namespace {

QString stepText(const zorvanta::LineStep& step)
{
    if (step.isPass())
        return QStringLiteral("пропуск");
    const char letter = static_cast<char>(step.letter);
    return QStringLiteral("%1 (%2,%3 %4)")
        .arg(fromCp1251(step.word))
        .arg(step.row)
        .arg(step.column)
        .arg(fromCp1251({&letter, 1}));
}

QString depthText(const zorvanta::MoveReview& review)
{
    return review.exact ? QStringLiteral("до конца игры") : QStringLiteral("на %1 п. вперёд").arg(review.depth);
}

} // namespace

// Has three outcomes: no letters lost, which quotes no better move; a loss without a mark; and a
// marked loss, which opens with the mark's name. A loss of 1 without a mark begins "Почти лучший
// ход: потеряно букв 1".
QString TGamePanel::moveVerdict(const zorvanta::MoveReview& review)
{
    if (review.lettersLost == 0)
        return QStringLiteral("Лучший ход: оценка %1 (%2).").arg(review.playedValue).arg(depthText(review));
    const QString mark = markName(review.mark);
    return QStringLiteral("%1: потеряно букв %2. Лучше %3: оценка %4 против %5 (%6).")
        .arg(mark.isEmpty() ? QStringLiteral("Почти лучший ход") : mark)
        .arg(review.lettersLost)
        .arg(stepText(review.best))
        .arg(review.bestValue)
        .arg(review.playedValue)
        .arg(depthText(review));
}

QString TGamePanel::sideSummary(Player player, const zorvanta::SideReview& side)
{
    const auto count = [&](zorvanta::Mark m) { return side.marks[static_cast<std::size_t>(m)]; };
    // The last % is plain text: no digit follows it, so arg() leaves it alone, and an accuracy of
    // 50 reads "точность 50%".
    return QStringLiteral("%1: потеряно букв %2; ?! %3, ? %4, ?? %5; точность %6%")
        .arg(player == Player::You ? QStringLiteral("Вы") : QStringLiteral("Соперник"))
        .arg(side.lettersLost)
        .arg(count(zorvanta::Mark::Inaccuracy))
        .arg(count(zorvanta::Mark::Mistake))
        .arg(count(zorvanta::Mark::Blunder))
        .arg(side.accuracy());
}

// Verdicts stay until the next call and go by step index, not by what the step holds. If other
// steps take those indexes, the caller has to pass a new review or null, or the old verdicts are
// drawn on them.
void TGamePanel::setReview(const zorvanta::GameReview* review)
{
    // Cleared first because emplace() doesn't replace a key it already has, so an old verdict
    // would win over the new one. The reviews are copied, and the pointer is needed only during
    // the call.
    reviewed_.clear();
    if (review)
        for (const zorvanta::MoveReview& m : review->moves)
            reviewed_.emplace(m.step, m);
    ReviewSummary->setVisible(review != nullptr);
    if (review)
        ReviewSummary->setText(sideSummary(Player::You, review->sides[0]) + QLatin1Char('\n')
                               + sideSummary(Player::Opponent, review->sides[1]));
    // The history's height follows the summary before it scrolls to its newest row.
    layout()->activate();
    // Rebuilds the rows from plain text, which draws the new verdicts and, when review is null,
    // removes the old signs, tints and tooltips.
    gameChanged();
}

void TGamePanel::setReviewProgress(bool running, int done, int total)
{
    ReviewButton->setText(running ? QStringLiteral("Остановить разбор: %1 из %2").arg(done).arg(total)
                                  : QStringLiteral("Разбор партии (F6)"));
    ReviewButton->setToolTip(running ? QStringLiteral("Остановить разбор партии (F6)")
                                     : QStringLiteral("Оценить каждый ход партии и показать, где был ход лучше (F6)"));
}

void TGamePanel::setHint(const QString& hint)
{
    Hint->setText(hint);
}

void TGamePanel::setSetUpOffered(bool offered)
{
    SetUpButton->setVisible(offered);
}

// The flag is kept because the button also depends on the game: gameChanged() applies it again
// after a step, and a finished game keeps the button off even when passes are allowed.
void TGamePanel::setPassAllowed(bool allowed)
{
    passAllowed_ = allowed;
    updatePassButton();
}

void TGamePanel::setBoardDiffers(bool differs)
{
    boardDiffers_ = differs;
    updateUndoButton();
}

void TGamePanel::updateUndoButton()
{
    // Either reason is enough. With no step to undo but a changed board the button stays enabled,
    // and its tooltip then speaks of the board, since that difference is taken back first.
    UndoButton->setEnabled(game_.canUndo() || boardDiffers_);
    UndoButton->setToolTip(boardDiffers_ ? QStringLiteral("Вернуть поле к записанной игре (Ctrl+Z)")
                                         : QStringLiteral("Отменить последний шаг игры (Ctrl+Z)"));
}

void TGamePanel::updatePassButton()
{
    PassButton->setEnabled(passAllowed_ && !game_.isOver());
}
