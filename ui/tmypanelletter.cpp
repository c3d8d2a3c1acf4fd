// SPDX-License-Identifier: MIT
// tmypanelletter.cpp: the palette key's look, hover colour and click.
#include "tmypanelletter.h"

#include <QMouseEvent>

TMyPanelLetter::TMyPanelLetter(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    // A click enters a letter into the board view's cell, so the view keeps the focus.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setColour(buttonFace());
}

QColor TMyPanelLetter::colour() const
{
    return palette().color(QPalette::Window);
}

void TMyPanelLetter::setColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QColor TMyPanelLetter::buttonFace() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::Button) : QPalette().color(QPalette::Button);
}

void TMyPanelLetter::enterEvent(QEnterEvent* event)
{
    // A locked key does not light up: it would promise a click that does nothing.
    if (isEnabled())
        setColour(hoverColour());
    QLabel::enterEvent(event);
}

void TMyPanelLetter::leaveEvent(QEvent* event)
{
    setColour(buttonFace());
    QLabel::leaveEvent(event);
}

void TMyPanelLetter::changeEvent(QEvent* event)
{
    // The pointer may have come or gone while the key was locked, and a
    // locked key does not light up: the colour follows where the pointer is now.
    if (event->type() == QEvent::EnabledChange)
        setColour(isEnabled() && underMouse() ? hoverColour() : buttonFace());
    QLabel::changeEvent(event);
}

void TMyPanelLetter::hideEvent(QHideEvent* event)
{
    // Nor does a key hidden under the pointer: it comes back unlit.
    setColour(buttonFace());
    QLabel::hideEvent(event);
}

void TMyPanelLetter::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a left press and release on the panel, as with a button: releasing
// elsewhere takes it back.
void TMyPanelLetter::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}
