// SPDX-License-Identifier: MIT
// chainword.h: fuzzer bytes read as words along the board's chains, so a small word list holds words the board can make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board.h"
#include "words.h"

namespace zorvanta::fuzz {

inline unsigned char letterByte(std::uint8_t b)
{
    return static_cast<unsigned char>(LetterA + (b & 0x1F));
}

// The first byte picks a start cell, the second the letter an empty cell
// reads as, and each further byte a step right, down, left or up (staying put
// at the edge).
inline Word chainWord(const Board& board, std::string_view item)
{
    if (item.size() < 2)
        return {};
    int cell = static_cast<unsigned char>(item[0]) % 25;
    const unsigned char fill = letterByte(static_cast<std::uint8_t>(item[1]));
    Word w;
    for (std::size_t i = 1; i < item.size() && w.size() < static_cast<std::size_t>(MaxWordLength); ++i) {
        if (i > 1) {
            const int row = cell / 5, column = cell % 5;
            switch (static_cast<unsigned char>(item[i]) & 3) {
            case 0: cell += column < 4 ? 1 : 0; break;
            case 1: cell += row < 4 ? 5 : 0; break;
            case 2: cell -= column > 0 ? 1 : 0; break;
            default: cell -= row > 0 ? 5 : 0;
            }
        }
        const unsigned char c = board.cells[static_cast<std::size_t>(cell)];
        w.push_back(static_cast<char>(c == Star ? fill : c));
    }
    return w;
}

} // namespace zorvanta::fuzz
