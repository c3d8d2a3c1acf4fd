// SPDX-License-Identifier: MIT
// test_board.cpp: reset, letter entry and counting on the 5x5 board, and its geometry.
#include <gtest/gtest.h>

#include <random>

#include "board.h"
#include "boardwalk.h"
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

// The cells beside a set, taken a row or a column at once, must not wrap
// round from one row's end to the next row's start.
TEST(BesideAny, IsTheUnionOfEachCellsNeighbours)
{
    using walk::besideAny;
    using walk::neighbours;
    for (int cell = 0; cell < walk::Cells; ++cell)
        EXPECT_EQ(besideAny(std::uint32_t{1} << cell), neighbours.around[cell]) << "cell " << cell;
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t cells = random() & ((std::uint32_t{1} << walk::Cells) - 1);
        std::uint32_t beside = 0;
        for (int cell = 0; cell < walk::Cells; ++cell)
            if ((cells >> cell) & 1u)
                beside |= neighbours.around[cell];
        EXPECT_EQ(besideAny(cells), beside) << std::hex << cells;
    }
}

} // namespace
} // namespace zorvanta
