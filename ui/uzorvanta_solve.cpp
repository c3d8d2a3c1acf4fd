// uzorvanta_solve.cpp: the solve run, its progress display and its timing.
#include "uzorvanta.h"

#include <QCloseEvent>

void TForm1::SpeedButton1Click() {}
void TForm1::Button1Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button6Click() {}
void TForm1::Timer1Timer() {}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}
