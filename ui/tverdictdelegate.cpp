// SPDX-License-Identifier: MIT
// tverdictdelegate.cpp: the verdict colours and the highlight drawn as a frame over them.
#include "tverdictdelegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "analysis.h"

QColor TVerdictDelegate::colour(int behindHalves)
{
    if (behindHalves <= 2)
        return QColor(198, 239, 206);
    if (behindHalves < 2 * zorvanta::FarBehind)
        return QColor(255, 235, 156);
    return QColor(255, 199, 206);
}

void TVerdictDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & QStyle::State_Selected) || !index.data(Qt::BackgroundRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem row = option;
    row.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, row, index);

    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    // The result list's one column is as wide as the whole grid, a little
    // wider than its viewport: the frame keeps to what shows.
    QRect frame = option.rect;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        frame &= view->viewport()->rect();
    painter->save();
    painter->setPen(QPen(option.palette.color(group, QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(frame).adjusted(1, 1, -1, -1));
    painter->restore();
}
