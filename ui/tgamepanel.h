// SPDX-License-Identifier: MIT
// tgamepanel.h: the game beside the board: scores, turn, history, undo, redo and pass.
#pragma once

#include <QFrame>

#include "game.h"

class QButtonGroup;
class QCheckBox;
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

    QLabel* YourScore = nullptr;
    QLabel* OpponentScore = nullptr;
    QLabel* Turn = nullptr;          // whose turn, or the result once the board is full
    QRadioButton* FirstYou = nullptr; // who moves first, shown until the first move or pass
    QRadioButton* FirstOpponent = nullptr;
    QLabel* Hint = nullptr;
    QPushButton* SetUpButton = nullptr; // «Начать с этой позиции»
    QTableWidget* History = nullptr;
    QCheckBox* SortByAdvice = nullptr; // the result rows best first, by the analysis' values
    QPushButton* UndoButton = nullptr;
    QPushButton* RedoButton = nullptr;
    QPushButton* PassButton = nullptr;

public slots:
    void gameChanged();

signals:
    void undoRequested();
    void redoRequested();
    void passRequested();
    void setUpRequested();
    void firstPlayerChosen(zorvanta::Player player);
    // A history row was picked: the index of its step in the record.
    void stepSelected(int step);

private:
    void updatePassButton();

    const zorvanta::Game& game_;
    QWidget* firstPlayerRow_ = nullptr;
    bool passAllowed_ = true;
};
