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
    // Pale enough for black text, apart enough to tell at a glance: green when
    // the word outscores the opponent's best answer, yellow when they are
    // as long, red when the answer is longer.
    static QColor colour(int balance);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
