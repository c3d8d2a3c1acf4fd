// SPDX-License-Identifier: MIT
// boardwalk.h: the board's geometry and the stage rules every walk along its chains shares.
#pragma once

#include <array>
#include <cstdint>

#include "board.h"
#include "words.h"

namespace zorvanta::walk {

constexpr int Cells = BoardSize * BoardSize;

// The neighbours of each cell: right, down, left, up, where they exist, in
// the order the four stages step, so every walk finds chains in their order.
struct Neighbours {
    std::array<std::array<std::int8_t, 4>, Cells> cell{};
    std::array<std::int8_t, Cells> count{};
    std::array<std::uint32_t, Cells> around{}; // the same as a set of cells

    constexpr Neighbours()
    {
        for (int i = 0; i < Cells; ++i) {
            const int row = i / BoardSize, column = i % BoardSize;
            const auto add = [&](int r, int c) {
                if (r >= 0 && r < BoardSize && c >= 0 && c < BoardSize) {
                    cell[i][count[i]++] = static_cast<std::int8_t>(r * BoardSize + c);
                    around[i] |= std::uint32_t{1} << (r * BoardSize + c);
                }
            };
            add(row, column + 1);
            add(row + 1, column);
            add(row, column - 1);
            add(row - 1, column);
        }
    }
};
inline constexpr Neighbours neighbours;

// The cells beside any of `cells`, as a set: each cell's bit moved a row or
// a column, the bits that would wrap round to the row's other end left out.
constexpr std::uint32_t besideAny(std::uint32_t cells)
{
    constexpr std::uint32_t board = (std::uint32_t{1} << Cells) - 1;
    constexpr std::uint32_t firstColumn = 0x0108421; // cells 0, 5, 10, 15, 20
    constexpr std::uint32_t lastColumn = firstColumn << (BoardSize - 1);
    return (((cells & ~lastColumn) << 1) | ((cells & ~firstColumn) >> 1) | (cells << BoardSize)
            | (cells >> BoardSize))
           & board;
}

constexpr std::uint32_t letterBit(unsigned char c) { return std::uint32_t{1} << (c - LetterA); }

// The letters the empty cell may take as the first letter of a word: all
// but Й, Ъ, Ы and Ь, as in stage 3.
constexpr std::uint32_t FirstLetterMask = ~(letterBit(0xC9) | letterBit(0xDA) | letterBit(0xDB) | letterBit(0xDC));

// After the same one of these letters a chain holding the empty cell stops (stage 1).
constexpr bool stopsDoubled(unsigned char c)
{
    return c == 0xDA || c == 0xDB || c == 0xDC || c == 0xDD; // Ъ Ы Ь Э
}

// Whether a chain whose trie node has children for `letters` can go on into
// a cell holding `b`: an empty one when it has none yet, or a letter the
// node has a child for. Checked before stepping in, it saves the step.
constexpr bool mayEnter(unsigned char b, std::uint32_t letters, bool hasStar)
{
    if (b == Star)
        return !hasStar;
    const unsigned s = b - LetterA;
    return s < 32 && ((letters >> s) & 1u) != 0;
}

} // namespace zorvanta::walk
