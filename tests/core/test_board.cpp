// SPDX-License-Identifier: MIT
// test_board.cpp: reset, letter entry and counting on the 5x5 board.
#include <gtest/gtest.h>

#include "board.h"
#include "cp1251.h"

namespace zorvanta {
namespace {

using test::cp;

std::string cellsOf(const Board& board)
{
    return std::string(board.cells.begin(), board.cells.end());
}

TEST(ResetBoard, EmptyOrStartWordInTheMiddleRow)
{
    Board board;
    board.cells.fill(0xC0);
    ResetBoard(board, true);
    EXPECT_EQ(cellsOf(board), std::string(25, '*'));
    EXPECT_EQ(CountFilledCells(board), 0);

    ResetBoard(board, false);
    EXPECT_EQ(cellsOf(board), cp("*****" "*****" "БОЧКА" "*****" "*****"));
    EXPECT_EQ(CountFilledCells(board), 5);
}

TEST(PutLetter, WritesTheTargetCellAndASpaceEmptiesIt)
{
    Board board;
    board.CurCol = 3;
    board.CurRow = 1;
    PutLetter(board, ' ');
    EXPECT_EQ(board.cells[8], '*') << "a space on an empty cell leaves it empty";
    PutLetter(board, 0xC0);
    EXPECT_EQ(board.cells[8], 0xC0);
    PutLetter(board, 0xDF);
    EXPECT_EQ(board.cells[8], 0xDF) << "a letter replaces the old one";
    EXPECT_EQ(cellAt(board, 2, 4), 0xDF) << "1-based row 2, column 4";
    PutLetter(board, ' ');
    EXPECT_EQ(board.cells[8], '*');
    EXPECT_EQ(CountFilledCells(board), 0);
}

TEST(CountFilledCells, FullBoard)
{
    Board board;
    board.cells.fill(0xC2);
    EXPECT_EQ(CountFilledCells(board), 25);
}

} // namespace
} // namespace zorvanta
