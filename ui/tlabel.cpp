// SPDX-License-Identifier: MIT
// tlabel.cpp: self-sizing labels.
#include "tlabel.h"

#include <QPalette>

TLabel::TLabel(QWidget* parent, int left, int top, const QString& caption, bool rightAligned)
    : QLabel(caption, parent), rightAligned_(rightAligned)
{
    setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    // Filled with the window's colour, so it looks the same, but opaque: a new
    // caption repaints the label alone, not the window under it with all its
    // other controls, and a solve changes its percentages hundreds of times.
    setAutoFillBackground(true);
    move(left, top);
    fitToCaption();
}

void TLabel::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    fitToCaption();
}

void TLabel::setFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Disabled, QPalette::WindowText, color);
    setPalette(p);
}

QColor TLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLabel::fitToCaption()
{
    const int right = x() + width();
    const QSize hint = sizeHint();
    if (rightAligned_)
        setGeometry(right - hint.width(), y(), hint.width(), hint.height());
    else
        resize(hint);
}
