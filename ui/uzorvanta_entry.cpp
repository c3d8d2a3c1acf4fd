// uzorvanta_entry.cpp: letter entry, picking results, exclusions and new game.
#include "uzorvanta.h"

void TForm1::CreateLetterPanels() {}
void TForm1::CreateLetterPanel(int, int, int, int, const QString&) {}
void TForm1::MyPanelClick(int) {}
void TForm1::PutLetter(unsigned char letter)
{
    zorvanta::PutLetter(Board, letter);
    ShowBoard();
}
void TForm1::StringGrid1KeyDown(int&, Qt::KeyboardModifiers) {}
void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool&)
{
    Board.CurCol = ACol;
    Board.CurRow = ARow;
}
void TForm1::StringGrid3SelectCell(int, int, bool&) {}
void TForm1::SpeedButton3Click() {}
void TForm1::SpeedButton2Click() {}
void TForm1::SetResultRowCount(int) {}
void TForm1::connectLetterEntry() {}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}
