// SPDX-License-Identifier: MIT
// bench_core.cpp: loading the bundled dictionary, walking the board's chains and finding the moves of a result list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "dictionary.h"
#include "moves.h"
#include "solve.h"
#include "solver.h"
#include "uDerevo.h"

namespace zorvanta {
namespace {

const std::string dictionaryPath = std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt";

void BM_LoadAndBuildDictionary(benchmark::State& state)
{
    for (auto _ : state) {
        WordList words;
        if (const auto error = LoadDictionary(dictionaryPath, words)) {
            state.SkipWithError(error->message.c_str());
            return;
        }
        Trees trees;
        BuildTrees(trees, words);
        benchmark::DoNotOptimize(trees.pool.data());
        FreeTrees(trees);
    }
}
BENCHMARK(BM_LoadAndBuildDictionary)->Unit(benchmark::kMillisecond);

// The only empty cell in the centre, В everywhere else: 82,968 entries.
void BM_CollectCandidatesCentre(benchmark::State& state)
{
    Board board;
    board.cells.fill(0xC2);
    board.cells[12] = Star;
    BoardWordList candidates;
    for (auto _ : state) {
        candidates.clear();
        CollectCandidates(board, candidates, [](int) {});
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["entries"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_CollectCandidatesCentre)->Unit(benchmark::kMillisecond);

// The moves of every result of the dense late-game board, as the window finds
// them one row at a time: all of them together must take at most 1 ms.
void BM_FindMovesDenseBoard(benchmark::State& state)
{
    WordList words;
    if (const auto error = LoadDictionary(dictionaryPath, words)) {
        state.SkipWithError(error->message.c_str());
        return;
    }
    Trees trees;
    BuildTrees(trees, words);
    // КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*
    static constexpr unsigned char cells[] = {
        0xCA, 0xCE, 0xD0, 0xCE, 0xC2, 0xC0, 0xD0, 0xC5, 0xCD, 0xC0, Star, 0xC1, 0xCE,
        0xD7, 0xCA, 0xC0, Star, 0xCB, 0xCE, 0xCC, 0xD2, 0xD0, 0xC0, 0xC2, Star};
    Board board;
    std::copy(std::begin(cells), std::end(cells), board.cells.begin());
    SolveLists lists;
    SolveBoard(board, trees, {}, lists);
    FreeTrees(trees);

    std::size_t moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Word& w : lists.resultList) {
            const std::vector<Move> found = FindMoves(board, w);
            moves += found.size();
            benchmark::DoNotOptimize(found.data());
        }
    }
    state.counters["results"] = static_cast<double>(lists.resultList.size());
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_FindMovesDenseBoard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvanta

BENCHMARK_MAIN();
