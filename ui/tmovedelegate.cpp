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
    painter->drawText(cell.rect, Qt::AlignCenter, letter.isEmpty() ? cell.text : letter);
    painter->restore();
}
