// SPDX-License-Identifier: MIT
// paths.cpp: stage 1, the depth-first walk over the board's chains of cells.
#include "solver.h"

namespace zorvanta {

namespace {

// After the same one of these letters a chain holding the "*" stops.
bool stopsDoubled(unsigned char c)
{
    // Soft sign, hard sign, Ы and Э by their single-byte Cyrillic codes, so the test works on raw
    // board bytes with no decoding.
    return c == 0xDA || c == 0xDB || c == 0xDC || c == 0xDD; // Ъ Ы Ь Э
}

} // namespace

void AddCandidate(BoardWordList& candidateList, std::string_view word)
{
    candidateList.emplace_back(word);
}

// Tries to add the cell at (row, column) to a chain of `length` cells holding `stars` empty ones,
// then walks on from it. Stepping back onto the previous cell counts as a repetition, so each
// chain of two or more cells with an empty one is handed over at least once, and again for every
// other neighbour already in it.
void WalkPath(PathWalk& walk, int maxRow, int maxColumn, int row, int column, int length, int stars)
{
    const unsigned char cell = cellAt(walk.board, row, column);
    const std::string_view chain(walk.word.data(), static_cast<std::size_t>(length));

    // Repetition and length limit.
    const std::uint32_t cellBit = std::uint32_t{1} << (BoardSize * (row - 1) + (column - 1));
    // The length test comes first: it keeps the writes below inside the buffers, the last one
    // going to cells[MaxWordLength].
    if (length == MaxWordLength || (walk.cells[length] & cellBit) != 0) {
        if (stars != 0)
            AddCandidate(walk.candidateList, chain);
        return;
    }

    if (cell == Star) {
        ++stars;
        if (stars == 2) {
            // A lone empty cell beside another one is no word, so a chain of one cell is dropped
            // here.
            if (length >= 2)
                AddCandidate(walk.candidateList, chain);
            return;
        }
    } else if (length >= 3 && stars == 1 && cell == walk.path[length - 1].letter && stopsDoubled(cell)) {
        // Once А*Ь stands, a second Ь ends the walk: А*Ь is handed over and А*ЬЬ is never built.
        AddCandidate(walk.candidateList, chain);
        return;
    }

    // Nothing is undone on return: these slots lie past the caller's length, and the next
    // neighbour tried overwrites them.
    walk.path[length] = {static_cast<unsigned char>(row), static_cast<unsigned char>(column), cell};
    walk.word[length] = static_cast<char>(cell);
    walk.cells[length + 1] = walk.cells[length] | cellBit;
    ++length;

    if (column < maxColumn)
        WalkPath(walk, maxRow, maxColumn, row, column + 1, length, stars);
    if (row < maxRow)
        WalkPath(walk, maxRow, maxColumn, row + 1, column, length, stars);
    if (column > 1)
        WalkPath(walk, maxRow, maxColumn, row, column - 1, length, stars);
    if (row > 1)
        WalkPath(walk, maxRow, maxColumn, row - 1, column, length, stars);
}

void CollectCandidates(const Board& board, BoardWordList& candidateList, const ProgressCallback& progress)
{
    const int cells = BoardSize * BoardSize;
    int done = 0;
    for (int column = 1; column <= BoardSize; ++column) {
        for (int row = 1; row <= BoardSize; ++row) {
            // A fresh walk per start cell, so no chain carries over from the start before.
            PathWalk walk{board, candidateList};
            WalkPath(walk, BoardSize, BoardSize, row, column, 0, 0);
            ++done;
            if (progress)
                progress(Percentage(done, cells));
        }
    }
}

} // namespace zorvanta
