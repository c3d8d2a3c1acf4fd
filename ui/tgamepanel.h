// SPDX-License-Identifier: MIT
// tgamepanel.h: the game beside the board: scores, turn, history, undo, redo and pass.
#pragma once

#include <QFrame>

#include <map>

#include "game.h"
#include "review.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Observes the window's game record: gameChanged() redraws everything from
// it. The panel never changes the record; it asks the window to, by its signals.
class TGamePanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 290;

    TGamePanel(const zorvanta::Game& game, QWidget* parent);

    // How a result reads in the panel and the log: «Победа: вы, 52 : 47», «Ничья, 40 : 40».
    static QString resultText(const zorvanta::Game& game);
    // One history row's cells: number, who, word, cell and letter, points.
    static QStringList historyRow(const zorvanta::Game& game, std::size_t step);

    // What the user should do now, in a sentence or two.
    void setHint(const QString& hint);
    // The board on show differs from the record by more than one letter.
    void setSetUpOffered(bool offered);
    // A pass needs the board on show to be the record's.
    void setPassAllowed(bool allowed);
    // The board on show differs from the record: undo first takes that difference back.
    void setBoardDiffers(bool differs);

    // The review of the record on show, drawn into the history; none takes it off.
    void setReview(const zorvanta::GameReview* review);
    // A review under way: its button stops it and counts the positions done.
    void setReviewProgress(bool running, int done = 0, int total = 0);
    // How a mark reads: «неточность», «ошибка», «грубая ошибка»; and its sign in the history: ?!, ?, ??.
    static QString markName(zorvanta::Mark mark);
    static QString markSign(zorvanta::Mark mark);
    // One side's review in a line: «Вы: потеряно букв 6; ошибок 1, грубых 1; точность 50%».
    static QString sideSummary(zorvanta::Player player, const zorvanta::SideReview& side);
    // What the review says of one move, for its tooltip and the board's caption.
    static QString moveVerdict(const zorvanta::MoveReview& review);

    QLabel* YourScore = nullptr;
    QLabel* OpponentScore = nullptr;
    QLabel* Turn = nullptr;          // whose turn, or the result once the board is full
    QRadioButton* FirstYou = nullptr; // who moves first, shown until the first move or pass
    QRadioButton* FirstOpponent = nullptr;
    QLabel* Hint = nullptr;
    QPushButton* SetUpButton = nullptr; // «Начать с этой позиции»
    QTableWidget* History = nullptr;
    QCheckBox* SortByAdvice = nullptr; // the result rows best first, by the analysis' values
    // How long the analysis thinks: its items carry the milliseconds, 0 for
    // "until the position changes".
    QComboBox* ThinkTime = nullptr;
    QPushButton* UndoButton = nullptr;
    QPushButton* RedoButton = nullptr;
    QPushButton* PassButton = nullptr;
    QPushButton* ReviewButton = nullptr; // «Разбор партии», or stops the review under way
    QLabel* ReviewSummary = nullptr;     // a line per side once a review has come

public slots:
    void gameChanged();

signals:
    void undoRequested();
    void redoRequested();
    void passRequested();
    void setUpRequested();
    void reviewRequested();
    void firstPlayerChosen(zorvanta::Player player);
    // A history row was picked: the index of its step in the record.
    void stepSelected(int step);

private:
    void updatePassButton();
    void updateUndoButton();
    void showVerdict(int row, const zorvanta::MoveReview& review); // the history row's mark and tooltip

    const zorvanta::Game& game_;
    QWidget* firstPlayerRow_ = nullptr;
    bool passAllowed_ = true;
    bool boardDiffers_ = false;
    std::map<std::size_t, zorvanta::MoveReview> reviewed_; // by step
};
