// uzorvanta.cpp: the main window's controls, start-up, reset, list views and shutdown.
#include "uzorvanta.h"

#include <QCloseEvent>

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zorvanta"));
    setFixedSize(610, 452);
    createControls();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::createControls() {}
void TForm1::FormCreate() {}
void TForm1::FormDestroy() {}
void TForm1::ResetGame() {}
void TForm1::ShowBoard() {}
void TForm1::ShowExclusions() {}
void TForm1::ShowResults() {}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}
