// SPDX-License-Identifier: MIT
// uzorvanta_moves.cpp: a result word's moves drawn on the board view, and playing one.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "cp1251text.h"
#include "tmovedelegate.h"
#include "uzorvanta.h"

namespace {

constexpr int MoveRoles[] = {TMoveDelegate::StepRole, TMoveDelegate::LengthRole, TMoveDelegate::LetterRole,
                              TMoveDelegate::BetterLetterRole};

// The result grid's gestures for moves: a click on the highlighted row shows
// the next move, a double click or Enter plays the one on show. Watched beside
// the window's own filter, which picks the word into the word box as before.
class MoveGestures : public QObject {
public:
    // Owned by the grid. The form's own part is destroyed before its
    // children, so the form is looked at only for keys and clicks, which
    // cannot come then.
    MoveGestures(TForm1* form, QTableWidget* grid) : QObject(grid), form_(form), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && watched == grid_)
            return enter(*static_cast<QKeyEvent*>(event));
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched == grid_->viewport())
            return click(*static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    bool enter(const QKeyEvent& key)
    {
        // Plain Enter only: Ctrl+Enter and the like are the window's.
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Nothing is played unseen: a row reached without a selection (the
        // highlight a solve leaves) shows its move first.
        if (form_->shownMoveRow() == grid_->currentRow())
            form_->PlayMove();
        else
            form_->ShowFirstMove(grid_->currentRow());
        return true;
    }

    bool click(const QMouseEvent& mouse)
    {
        const QModelIndex at = grid_->indexAt(mouse.position().toPoint());
        if (mouse.button() != Qt::LeftButton || !at.isValid())
            return false;

        if (mouse.type() == QEvent::MouseButtonPress) {
            shownRow_ = form_->shownMoveRow();
            shownIndex_ = form_->shownMoveIndex();
            // A press on another row selects it, and the selection shows its first move.
            if (at == grid_->currentIndex()) {
                if (at.row() == shownRow_)
                    form_->ShowMove(at.row(), shownIndex_ + 1);
                else
                    form_->ShowFirstMove(at.row());
            }
            return false;
        }
        // A double click begins with a press, which has stepped on to the
        // next move: the move to play is the one the user saw before it.
        // The word box stays as playing leaves it, so the window's own
        // filter does not see this second click.
        if (at != grid_->currentIndex())
            return false;
        if (at.row() == std::exchange(shownRow_, -1) && shownIndex_ >= 0)
            form_->ShowMove(at.row(), shownIndex_);
        form_->PlayMove();
        return true;
    }

    TForm1* form_;
    QTableWidget* grid_;
    int shownRow_ = -1; // the move on show when the last press came
    int shownIndex_ = -1;
};

} // namespace

void TForm1::connectMoves()
{
    // Under the solve's figures, the only free line beside the board.
    Label82 = new TLabel(this, 273, 140, QString());
    Label82->setFontColor(TMoveDelegate::letterColour());
    Label82->hide();

    StringGrid1->setItemDelegate(new TMoveDelegate(StringGrid1));

    StringGrid3->setToolTip(QStringLiteral("Щелчок по слову показывает его ход на поле, ещё один щелчок — следующий ход.\n"
                                           "Двойной щелчок или Enter делает показанный ход и добавляет слово в исключения."));
    connect(StringGrid3, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column >= 0)
            ShowFirstMove(row);
    });
    auto* gestures = new MoveGestures(this, StringGrid3);
    StringGrid3->installEventFilter(gestures);
    StringGrid3->viewport()->installEventFilter(gestures);
}

void TForm1::ShowMove(int row, int index)
{
    ClearMove();
    if (solving_ || row < 0 || row >= static_cast<int>(ResultList.size()))
        return;
    moveWord_ = ResultList[static_cast<std::size_t>(resultIndex(row))];
    moves_ = resultMoves(moveWord_);
    moveRow_ = row;
    if (moves_.empty()) {
        // The board has changed since the solve.
        Label82->setCaption(QStringLiteral("нет хода"));
        Label82->show();
        return;
    }

    const int count = static_cast<int>(moves_.size());
    moveIndex_ = (index % count + count) % count;
    const zorvanta::Move& move = moves_[static_cast<std::size_t>(moveIndex_)];
    const int length = static_cast<int>(move.chain.size());
    for (int step = 1; step <= length; ++step) {
        const zorvanta::Cell cell = move.chain[static_cast<std::size_t>(step - 1)];
        QTableWidgetItem* item = StringGrid1->item(cell.row - 1, cell.column - 1);
        item->setData(TMoveDelegate::StepRole, step);
        item->setData(TMoveDelegate::LengthRole, length);
    }
    const char letter = static_cast<char>(move.letter);
    StringGrid1->item(move.row - 1, move.column - 1)->setData(TMoveDelegate::LetterRole, fromCp1251({&letter, 1}));
    // The best move first comes up out of its turn in the round: saying so
    // keeps «2 из 2» before «1 из 2» from reading like a fault.
    const std::optional<std::size_t> bestIndex = bestMoveIndex(row);
    const bool best = bestIndex && static_cast<int>(*bestIndex) == moveIndex_;
    Label82->setCaption((best ? QStringLiteral("лучший ход, %1 из %2") : QStringLiteral("ход %1 из %2"))
                            .arg(moveIndex_ + 1)
                            .arg(count));
    Label82->show();
}

void TForm1::ClearMove()
{
    moves_.clear();
    moveWord_.clear();
    moveRow_ = -1;
    moveIndex_ = -1;
    Label82->hide();
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        for (int c = 0; c < StringGrid1->columnCount(); ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            for (const int role : MoveRoles)
                if (item && item->data(role).isValid())
                    item->setData(role, QVariant());
        }
    }
}

void TForm1::PlayMove()
{
    if (solving_ || moveRow_ < 0 || moveIndex_ < 0)
        return;
    const zorvanta::Move move = moves_[static_cast<std::size_t>(moveIndex_)];
    const zorvanta::Word word = moveWord_;
    // Playing is the user's explicit act: no confirmation, unlike the button.
    // The results come from the word list, so the word is a known one.
    recordMove(move, word, true);
}

void TForm1::playFirstOffered()
{
    // Only for his letter, whose list is the words through it: a list of my
    // moves is played from the list, where the move is seen before it is played.
    if (solving_ || !resultsPending_ || pendingLetter() != resultsPending_ || ResultList.empty())
        return;
    const int row = std::max(StringGrid3->currentRow(), 0);
    if (shownMoveRow() != row)
        ShowFirstMove(row);
    PlayMove();
}
