// SPDX-License-Identifier: MIT
// uzorvanta_boxes.cpp: the program's three kinds of modal box.
#include <QMessageBox>

#include "uzorvanta.h"

namespace {
const QString applicationTitle = QStringLiteral("Zorvanta");
}

bool TForm1::Confirm(const QString& message)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), message, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TForm1::ShowMessage(const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle, message, QMessageBox::Ok, this);
    box.exec();
}

void TForm1::ShowError(const QString& message, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle, message + QLatin1Char('.'), QMessageBox::Ok, this);
    box.setInformativeText(details);
    box.exec();
}
