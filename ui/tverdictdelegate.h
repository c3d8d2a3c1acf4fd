// SPDX-License-Identifier: MIT
// tverdictdelegate.h: a result row in the colour of its verdict, which the row's highlight leaves in place.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The verdict's colour lives in the item's background role. A selected row
// keeps it and shows the highlight as a frame, as the board view does for a
// move on show, so the verdict stays readable on the row the user is on.
class TVerdictDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The colour of a move `behindHalves` half letters behind the best move's
    // value at the same depth: green for the best or up to one letter behind,
    // yellow for less than zorvanta::FarBehind (three), red for that or more.
    // Measured on boards from the start to the last cells, from two plies
    // ahead to five, these bounds leave all three colours on a typical list at
    // every depth. Pale enough for black text, apart enough to tell at a glance.
    static QColor colour(int behindHalves);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
