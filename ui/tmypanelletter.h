// SPDX-License-Identifier: MIT
// tmypanelletter.h: one key of the letter palette, a small raised panel that lights up under the pointer.
#pragma once

#include <QColor>
#include <QLabel>

class TMyPanelLetter : public QLabel {
    Q_OBJECT

public:
    // The light red of the panel under the pointer.
    static QColor hoverColour() { return QColor(255, 210, 210); }

    explicit TMyPanelLetter(QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QColor colour() const;
    void setColour(const QColor& colour);

    // The button-face colour every panel has while the pointer is elsewhere.
    QColor buttonFace() const;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tag_ = 0;
    bool pressed_ = false;
};
