// SPDX-License-Identifier: MIT
// boardtext.cpp: reading and writing the board's one-line text.
#include "boardtext.h"

#include <QList>
#include <cassert>

#include "cp1251text.h"

namespace zorvanta {

namespace {

// Turns one line of text into a Board and back. Reading splits the text at row breaks, maps each
// character through cellOf to a capital or a star, checks the counts and only then converts the
// cells to Windows-1251 bytes; the first fault ends it with an error and no board. Writing decodes
// the bytes row by row.
constexpr char32_t CapitalA = 0x410, CapitalYa = 0x42F, SmallA = 0x430, SmallYa = 0x44F;
constexpr char32_t CapitalYo = 0x401, SmallYo = 0x451, CapitalYe = 0x415;

bool isRowBreak(char32_t code)
{
    return code == U'/' || code == U'\n' || code == U'\r';
}

// The capital a cell holds, U'*' for an empty one, 0 for no cell at all.
char32_t cellOf(char32_t code)
{
    if (code == U'*' || code == U'.' || code == U' ')
        return U'*';
    if (code == CapitalYo || code == SmallYo)
        return CapitalYe;
    if (code >= CapitalA && code <= CapitalYa)
        return code;
    // Both ranges run in parallel, 0x20 apart: 0x436 becomes 0x416. Ё lies outside them, hence its
    // own test above.
    if (code >= SmallA && code <= SmallYa)
        return code - (SmallA - CapitalA);
    return 0;
}

} // namespace

BoardTextRead readBoardText(const QString& text)
{
    // UCS-4 keeps a character beyond 16 bits whole, so it counts as one column and is reported as
    // one code.
    QList<uint> codes = text.toUcs4();
    // A final "/" stays: after 25 cells it leaves an empty sixth piece, reported as RowCount 6.
    while (!codes.isEmpty() && (codes.back() == U'\n' || codes.back() == U'\r'))
        codes.removeLast();

    // The pieces between breaks; "\r\n" is one break.
    QList<QList<char32_t>> pieces(1);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t code = codes[i];
        if (isRowBreak(code)) {
            if (code == U'\r' && i + 1 < codes.size() && codes[i + 1] == U'\n')
                ++i;
            pieces.append(QList<char32_t>());
        } else {
            pieces.back().append(code);
        }
    }

    BoardTextRead out;
    BoardTextError& error = out.error;
    QString cells;
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        const QList<char32_t>& piece = pieces[p];
        // Earlier pieces passed the whole-rows check below, so the division is exact: 10 cells
        // read means row 3 starts here.
        const int firstRow = static_cast<int>(cells.size()) / BoardSize + 1;
        if (pieces.size() > 1 && firstRow > BoardSize) {
            error.kind = BoardTextError::Kind::RowCount;
            // Each piece left over counts as one row, whatever its length.
            error.count = BoardSize + static_cast<int>(pieces.size() - p);
            return out;
        }
        for (const char32_t code : piece) {
            const int index = static_cast<int>(cells.size());
            const char32_t cell = cellOf(code);
            if (cell == 0) {
                error.kind = BoardTextError::Kind::BadCharacter;
                // Index 7 gives row 2, column 3.
                error.row = index / BoardSize + 1;
                error.column = index % BoardSize + 1;
                error.character = code;
                return out;
            }
            cells += QChar(static_cast<char16_t>(cell));
        }
        // A single unbroken run skips this check; its length is judged as CellCount after the
        // loop.
        if (pieces.size() > 1 && (piece.isEmpty() || piece.size() % BoardSize != 0)) {
            error.kind = BoardTextError::Kind::RowLength;
            error.row = firstRow;
            error.count = static_cast<int>(piece.size());
            return out;
        }
    }
    if (pieces.size() > 1 && cells.size() != BoardSize * BoardSize) {
        error.kind = BoardTextError::Kind::RowCount;
        error.count = static_cast<int>(cells.size()) / BoardSize;
        return out;
    }
    if (cells.size() != BoardSize * BoardSize) {
        error.kind = BoardTextError::Kind::CellCount;
        error.count = static_cast<int>(cells.size());
        return out;
    }
    const std::optional<std::string> bytes = toCp1251(cells);
    // Cells hold only stars and capitals А to Я, each one byte in Windows-1251, so 25 characters
    // give 25 bytes.
    assert(bytes && bytes->size() == BoardSize * BoardSize);
    Board board;
    std::copy(bytes->begin(), bytes->end(), board.cells.begin());
    out.board = board;
    return out;
}

QString boardText(const Board& board)
{
    QString out;
    for (int row = 0; row < BoardSize; ++row) {
        if (row > 0)
            out += QLatin1Char('/');
        const auto first = board.cells.begin() + BoardSize * row;
        out += fromCp1251(std::string(first, first + BoardSize));
    }
    return out;
}

} // namespace zorvanta
