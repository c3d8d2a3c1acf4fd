// uzorvanta.cpp: the main window.
#include "uzorvanta.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zorvanta"));
    setFixedSize(610, 452);
}
