// SPDX-License-Identifier: MIT
// plain_alphabeta.cpp: every move's value by alpha-beta straight from the definition, the yardstick for the look-ahead.
//
// No table, no ordering but the list's, no lists carried from a position to
// the next: each position asks FindWords and FindMoves afresh, as the
// definition reads. Started as a process beside `zorvanta-solve --depth N`,
// it shows what the look-ahead's tables and ordering are worth.
// Usage: plain_alphabeta DICTIONARY DEPTH BOARD, BOARD in UTF-8 capitals and ".".
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "dictionary.h"
#include "findwords.h"
#include "moves.h"
#include "uDerevo.h"

namespace {

using namespace zorvanta;

constexpr int Infinity = 1000;

// The value of the position at `depth`, within the window (alpha, beta): a
// value outside it is only a bound, which is all the parent needs.
int alphaBeta(const Board& board, const Trees& trees, WordList& exclusions, int depth, int alpha, int beta)
{
    if (depth == 0 || CountFilledCells(board) == BoardSize * BoardSize)
        return 0;
    const WordList words = FindWords(board, trees, exclusions);
    if (words.empty())
        return -alphaBeta(board, trees, exclusions, depth - 1, -beta, -alpha);
    int best = -Infinity;
    for (const Word& word : words) {
        const int length = static_cast<int>(word.size());
        exclusions.push_back(word);
        for (const Move& move : FindMoves(board, word)) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            best = std::max(best, length - alphaBeta(next, trees, exclusions, depth - 1, length - beta,
                                                      length - std::max(alpha, best)));
            if (best >= beta)
                break;
        }
        exclusions.pop_back();
        if (best >= beta)
            break;
    }
    return best;
}

// The board's UTF-8 text: Cyrillic capitals, "." or "*" for an empty cell, "/" between rows.
bool readBoard(std::string_view text, Board& board)
{
    std::size_t cell = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '/')
            continue;
        if (cell >= board.cells.size())
            return false;
        if (c == '.' || c == '*') {
            board.cells[cell++] = Star;
        } else if (i + 1 < text.size()) {
            // U+0410..U+042F, А..Я, are D0 90..D0 BF and Windows-1251 C0..DF.
            const auto d = static_cast<unsigned char>(text[++i]);
            if (c != 0xD0 || d < 0x90 || d > 0xAF)
                return false;
            board.cells[cell++] = static_cast<unsigned char>(0xC0 + (d - 0x90));
        } else {
            return false;
        }
    }
    return cell == board.cells.size();
}

} // namespace

int main(int argc, char* argv[])
{
    int depth = 0;
    Board board;
    const std::string_view depthText = argc == 4 ? argv[2] : "";
    const auto [end, ec] = std::from_chars(depthText.data(), depthText.data() + depthText.size(), depth);
    if (argc != 4 || ec != std::errc() || end != depthText.data() + depthText.size() || depth < 1
        || !readBoard(argv[3], board)) {
        std::fprintf(stderr, "usage: plain_alphabeta DICTIONARY DEPTH BOARD\n");
        return 2;
    }
    WordList words;
    if (LoadDictionary(argv[1], words)) {
        std::fprintf(stderr, "plain_alphabeta: cannot read %s\n", argv[1]);
        return 1;
    }
    Trees trees;
    BuildTrees(trees, words);
    // Every move with its exact value: a full window each, as the look-ahead gives them.
    WordList exclusions;
    long total = 0, moves = 0;
    for (const Word& word : FindWords(board, trees, exclusions)) {
        exclusions.push_back(word);
        for (const Move& move : FindMoves(board, word)) {
            Board next = board;
            next.cells[static_cast<std::size_t>(BoardSize * (move.row - 1) + (move.column - 1))] = move.letter;
            total += static_cast<long>(word.size()) - alphaBeta(next, trees, exclusions, depth - 1, -Infinity, Infinity);
            ++moves;
        }
        exclusions.pop_back();
    }
    // The sum of the values, to set beside the solver's.
    std::printf("%ld moves, values totalling %ld\n", moves, total);
    return 0;
}
