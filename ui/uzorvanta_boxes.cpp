// SPDX-License-Identifier: MIT
// uzorvanta_boxes.cpp: the program's three kinds of modal box.
#include <QMessageBox>
#include <functional>

#include "messages.h"
#include "uzorvanta.h"

namespace {
const QString applicationTitle = QStringLiteral("Zorvanta");

// Qt puts a box over its parent window; the program's boxes open in the middle
// of the screen instead. The box knows its size only once it is being shown,
// and it is placed then, before it reaches the screen.
class CentredBox : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, TForm1* form,
               std::function<void(QWidget*)> place)
        : QMessageBox(icon, title, text, buttons, form), place_(std::move(place))
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        place_(this);
    }

private:
    std::function<void(QWidget*)> place_;
};
} // namespace

bool TForm1::Confirm(const QString& message)
{
    CentredBox box(QMessageBox::Question, messages::confirmTitle(), message, QMessageBox::Yes | QMessageBox::No,
                   this, [this](QWidget* b) { centreOnScreen(b); });
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TForm1::ShowMessage(const QString& message)
{
    CentredBox box(QMessageBox::NoIcon, applicationTitle, message, QMessageBox::Ok, this,
                   [this](QWidget* b) { centreOnScreen(b); });
    box.exec();
}

void TForm1::ShowError(const QString& message, const QString& details)
{
    CentredBox box(QMessageBox::Critical, applicationTitle, message + QLatin1Char('.'), QMessageBox::Ok, this,
                   [this](QWidget* b) { centreOnScreen(b); });
    box.setInformativeText(details);
    box.exec();
}
