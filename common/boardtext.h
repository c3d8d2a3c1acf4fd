// SPDX-License-Identifier: MIT
// boardtext.h: the board as one line of text, as the command-line solver takes it and the window copies it.
#pragma once

#include <QString>
#include <optional>

#include "board.h"

namespace zorvanta {

// What keeps a text from being a board, and where; each program words it.
struct BoardTextError {
    enum class Kind {
        BadCharacter, // `character` at `row`, `column` is neither a letter nor an empty cell
        RowLength,    // row `row` has `count` cells
        RowCount,     // the rows make `count` rows
        CellCount,    // no row breaks, and `count` cells
    };
    Kind kind = Kind::CellCount;
    int row = 0;    // 1-based
    int column = 0; // 1-based, the character's place in its row
    char32_t character = 0;
    int count = 0;
};

struct BoardTextRead {
    std::optional<Board> board; // the cells; the target cell at 0, 0
    BoardTextError error;       // when there is no board
};

// Five rows of five cells, split by "/" or line ends, or the 25 cells in one
// run; "*", "." or a space for an empty cell; Russian letters, small ones as
// capitals and Ё as Е, since the word list writes Е. A piece between two
// breaks may hold several whole rows, and line ends after the last row are
// allowed, as a copied line brings them.
BoardTextRead readBoardText(const QString& text);

// The rows split by "/", "*" for an empty cell: "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*".
QString boardText(const Board& board);

} // namespace zorvanta
