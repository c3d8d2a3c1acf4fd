// SPDX-License-Identifier: MIT
// board.cpp: new-game reset and letter entry on the board.
#include "board.h"

#include <algorithm>

namespace zorvanta {

void ResetBoard(Board& board, bool emptyField)
{
    static constexpr unsigned char startWord[BoardSize] = {0xC1, 0xCE, 0xD7, 0xCA, 0xC0}; // БОЧКА
    board.cells.fill(Star);
    // Offset 10 starts the middle row: the word takes cells 10 to 14, the rest stay Star.
    if (!emptyField)
        std::copy(std::begin(startWord), std::end(startWord), board.cells.begin() + 2 * BoardSize);
}

void PutLetter(Board& board, unsigned char letter)
{
    // Column 5 in row 1 would give index 10, inside the array but in the next row.
    assert(board.CurCol >= 0 && board.CurCol < BoardSize);
    assert(board.CurRow >= 0 && board.CurRow < BoardSize);
    // A space stored as it is would count as a letter in CountFilledCells.
    board.cells[BoardSize * board.CurRow + board.CurCol] = letter == ' ' ? Star : letter;
}

int CountFilledCells(const Board& board)
{
    return static_cast<int>(std::count_if(board.cells.begin(), board.cells.end(),
                                          [](unsigned char c) { return c != Star; }));
}

} // namespace zorvanta
