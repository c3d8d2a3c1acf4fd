// SPDX-License-Identifier: MIT
// tlabel.cpp: self-sizing labels.
#include "tlabel.h"

#include <QEvent>
#include <QHash>
#include <QPalette>

namespace {

// A solve rewrites the percentages hundreds of times, always among the same
// hundred and one captions, and measuring a caption costs as much as laying
// out its text. Labels differ in nothing else that sets their size, so the
// sizes measured by any of them serve all, by font and caption.
QHash<QString, QSize>& measuredSizes()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

} // namespace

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

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        measuredSizes().clear();
    QLabel::changeEvent(event);
}

void TLabel::fitToCaption()
{
    const int right = x() + width();
    // Polishing may change the font, so it comes before the font is read.
    ensurePolished();
    const QString key = font().key() + QLatin1Char('\n') + text();
    QSize hint = measuredSizes().value(key);
    if (!hint.isValid()) {
        hint = sizeHint();
        measuredSizes().insert(key, hint);
    }
    if (rightAligned_)
        setGeometry(right - hint.width(), y(), hint.width(), hint.height());
    else
        resize(hint);
}
