// SPDX-License-Identifier: MIT
// moves.cpp: tracing a word over the board through exactly one empty cell.
#include "moves.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace zorvanta {

namespace {

constexpr int Cells = BoardSize * BoardSize;

// The word traced from every start cell; cells are indices 5*r + c here and
// become 1-based only when a move is kept.
class Tracer {
public:
    Tracer(const Board& board, std::string_view word) : board_(board), word_(word) {}

    std::vector<Move> moves()
    {
        for (int cell = 0; cell < Cells; ++cell)
            extend(cell, 0);
        std::sort(moves_.begin(), moves_.end(), [](const Move& a, const Move& b) {
            return std::tie(a.row, a.column, a.letter) < std::tie(b.row, b.column, b.letter);
        });
        return std::move(moves_);
    }

private:
    void extend(int cell, int length)
    {
        const unsigned char byte = board_.cells[static_cast<std::size_t>(cell)];
        const auto wanted = static_cast<unsigned char>(word_[static_cast<std::size_t>(length)]);
        const bool empty = byte == Star;
        if (empty) {
            // A second empty cell, or a cell and letter that have their move
            // already: nothing new lies further down.
            if (emptyAt_ >= 0 || isKept(cell, wanted))
                return;
            emptyAt_ = length;
        } else if (byte != wanted) {
            return;
        }
        used_[static_cast<std::size_t>(cell)] = true;
        chain_[static_cast<std::size_t>(length)] = cell;
        ++length;

        if (length == static_cast<int>(word_.size())) {
            if (emptyAt_ >= 0) {
                keep(length);
                kept_ = true;
            }
        } else {
            // Once a chain through this empty cell is kept, the other ways on
            // from here give the same cell and letter: back up to the cell.
            const int row = cell / BoardSize, column = cell % BoardSize;
            if (column + 1 < BoardSize && !used_[static_cast<std::size_t>(cell + 1)])
                extend(cell + 1, length);
            if (!kept_ && row + 1 < BoardSize && !used_[static_cast<std::size_t>(cell + BoardSize)])
                extend(cell + BoardSize, length);
            if (!kept_ && column > 0 && !used_[static_cast<std::size_t>(cell - 1)])
                extend(cell - 1, length);
            if (!kept_ && row > 0 && !used_[static_cast<std::size_t>(cell - BoardSize)])
                extend(cell - BoardSize, length);
        }

        used_[static_cast<std::size_t>(cell)] = false;
        if (empty) {
            emptyAt_ = -1;
            kept_ = false;
        }
    }

    bool isKept(int cell, unsigned char letter) const
    {
        const Cell at{cell / BoardSize + 1, cell % BoardSize + 1};
        return std::any_of(moves_.begin(), moves_.end(), [&](const Move& m) {
            return m.row == at.row && m.column == at.column && m.letter == letter;
        });
    }

    void keep(int length)
    {
        const int cell = chain_[static_cast<std::size_t>(emptyAt_)];
        Move move{cell / BoardSize + 1, cell % BoardSize + 1,
                  static_cast<unsigned char>(word_[static_cast<std::size_t>(emptyAt_)]), {}};
        move.chain.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const int c = chain_[static_cast<std::size_t>(i)];
            move.chain.push_back({c / BoardSize + 1, c % BoardSize + 1});
        }
        moves_.push_back(std::move(move));
    }

    const Board& board_;
    std::string_view word_;
    std::array<bool, Cells> used_{};
    std::array<int, MaxWordLength> chain_{};
    int emptyAt_ = -1;  // where in the chain its empty cell stands, -1 before it has one
    bool kept_ = false; // the chain's empty cell and letter have their move
    std::vector<Move> moves_;
};

} // namespace

std::vector<Move> FindMoves(const Board& board, std::string_view word)
{
    if (word.size() < 2 || word.size() > static_cast<std::size_t>(MaxWordLength))
        return {};
    if (!std::all_of(word.begin(), word.end(), [](char c) { return isCapital(static_cast<unsigned char>(c)); }))
        return {};
    return Tracer(board, word).moves();
}

} // namespace zorvanta
