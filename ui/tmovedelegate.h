// SPDX-License-Identifier: MIT
// tmovedelegate.h: draws a move on the board view from its cells' move data, leaving their texts alone.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The board view's cells keep showing the board; a move on show lives in
// these roles of their items, so everything that reads the cells' texts still
// reads the board.
class TMoveDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum Role {
        StepRole = Qt::UserRole + 1, // int: the cell's place in the chain, 1 first; none off the chain
        LengthRole,                  // int: the chain's length, on every cell of it
        LetterRole,                  // QString: the letter the move writes, on its empty cell only
        BetterLetterRole,            // QString: the letter a better move would have written there
    };

    // The new letter, and the chain's tint, strongest at its first cell and
    // fading towards its last, so the word's reading order shows.
    static QColor letterColour() { return QColor(200, 0, 120); }
    // A better move's letter, where the review shows one beside the move played.
    static QColor betterColour() { return QColor(0, 130, 60); }
    static QColor betterTint() { return QColor(200, 240, 210); }
    static QColor tint(int step, int length);
    // Each chain cell's place in the word, in its top-left corner.
    static QColor orderColour() { return QColor(70, 30, 0); }
    static constexpr int orderPixelSize = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
