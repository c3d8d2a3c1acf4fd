// SPDX-License-Identifier: MIT
// tmovedelegate.cpp: the chain's tint and the new letter on the board view.
#include "tmovedelegate.h"

#include <QPainter>

QColor TMoveDelegate::tint(int step, int length)
{
    const QColor first(255, 140, 40);
    const QColor last(255, 230, 195);
    const double t = length > 1 ? double(step - 1) / double(length - 1) : 0.0;
    const auto mix = [t](int a, int b) { return a + qRound(t * (b - a)); };
    return QColor(mix(first.red(), last.red()), mix(first.green(), last.green()), mix(first.blue(), last.blue()));
}

void TMoveDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int step = index.data(StepRole).toInt();
    const QString better = index.data(BetterLetterRole).toString();
    if (step <= 0 && !better.isEmpty()) {
        // Off the move played: the better letter takes the empty cell, in its own colours.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        painter->save();
        painter->fillRect(cell.rect, betterTint());
        painter->setFont(cell.font);
        painter->setPen(betterColour());
        painter->drawText(cell.rect, Qt::AlignCenter, better);
        painter->restore();
        return;
    }
    if (step <= 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString letter = index.data(LetterRole).toString();

    painter->save();
    painter->fillRect(cell.rect, tint(step, index.data(LengthRole).toInt()));
    // The tint takes the place of the highlight, which stays as a frame: the
    // target cell must still show.
    if (cell.state & QStyle::State_Selected) {
        painter->setPen(QPen(cell.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.rect.adjusted(1, 1, -1, -1));
    }
    painter->setFont(cell.font);
    painter->setPen(letter.isEmpty() ? cell.palette.color(QPalette::Text) : letterColour());
    // A little lower than off the chain, clear of the order number above it.
    painter->drawText(cell.rect.adjusted(0, 1, 0, 0), Qt::AlignCenter, letter.isEmpty() ? cell.text : letter);

    // The tints of neighbouring cells differ too little to read the order at
    // a glance: the cell's place in the word says it outright, small, in the
    // strip the letter leaves free above it.
    QFont small = cell.font;
    small.setBold(false);
    small.setPixelSize(orderPixelSize);
    painter->setFont(small);
    painter->setPen(orderColour());
    painter->drawText(cell.rect.adjusted(1, -2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(step));
    // A better letter for the same cell stands small in the corner opposite the order.
    if (!better.isEmpty()) {
        small.setBold(true);
        small.setPixelSize(orderPixelSize + 2);
        painter->setFont(small);
        painter->setPen(betterColour());
        painter->drawText(cell.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, better);
    }
    painter->restore();
}
