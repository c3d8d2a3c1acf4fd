// SPDX-License-Identifier: MIT
// tlabel.h: a label that sizes itself to its caption, as the form's labels do.
#pragma once

#include <QColor>
#include <QLabel>

// A right-aligned label keeps its right edge where it is when its caption
// changes; a left-aligned one keeps its left edge.
class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(QWidget* parent, int left, int top, const QString& caption, bool rightAligned = false);

    void setCaption(const QString& caption);
    QString caption() const { return text(); }

    void setFontColor(const QColor& color);
    QColor fontColor() const;

    bool isRightAligned() const { return rightAligned_; }

protected:
    void changeEvent(QEvent* event) override; // a new style measures anew

private:
    void fitToCaption();

    bool rightAligned_;
};
