// SPDX-License-Identifier: MIT
// uzorvanta_clipboard.cpp: the board copied as text and a board pasted from text.
#include <QClipboard>
#include <QGuiApplication>

#include "boardtext.h"
#include "uzorvanta.h"

namespace {

// A character the user can see in quotes; one he cannot, by its code.
QString shownCharacter(char32_t code)
{
    const QString character = QString::fromUcs4(&code, 1);
    if (character.front().isPrint())
        return QStringLiteral("«%1»").arg(character);
    return QStringLiteral("с кодом U+%1").arg(QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

// What is wrong with a pasted text, for the user: where, and what a board looks like.
QString pasteProblem(const zorvanta::BoardTextError& error)
{
    using Kind = zorvanta::BoardTextError::Kind;
    QString what;
    switch (error.kind) {
    case Kind::BadCharacter:
        what = QStringLiteral("в строке %1 знак %2 — %3, а не буква поля.")
                   .arg(error.row)
                   .arg(error.column)
                   .arg(shownCharacter(error.character));
        break;
    case Kind::RowLength:
        what = QStringLiteral("в строке %1 клеток: %2, а нужно 5.").arg(error.row).arg(error.count);
        break;
    case Kind::RowCount:
        what = QStringLiteral("строк: %1, а нужно 5.").arg(error.count);
        break;
    case Kind::CellCount:
        what = error.count == 0 ? QStringLiteral("в буфере обмена нет текста.")
                                : QStringLiteral("клеток: %1, а нужно 25 — пять строк по пять.").arg(error.count);
        break;
    }
    return QStringLiteral("Поле не вставлено: ") + what
           + QStringLiteral("\n\nПоле пишут пятью строками по пять русских букв, через «/» или с новой строки; "
                            "пустая клетка — «*», «.» или пробел. Например:\nКОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*");
}

} // namespace

void TForm1::CopyBoard()
{
    QGuiApplication::clipboard()->setText(zorvanta::boardText(Board));
}

bool TForm1::PasteBoard(const QString& text)
{
    if (solving_)
        return false;
    const zorvanta::BoardTextRead read = zorvanta::readBoardText(text);
    if (!read.board) {
        ShowMessage(pasteProblem(read.error));
        return false;
    }
    // The cells only: the target stays where the highlight shows it.
    Board.cells = read.board->cells;
    ShowBoard();
    boardEdited();
    return true;
}
