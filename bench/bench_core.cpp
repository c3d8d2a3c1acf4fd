// SPDX-License-Identifier: MIT
// bench_core.cpp: loading the bundled dictionary and walking the board's chains.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "dictionary.h"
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
        benchmark::DoNotOptimize(trees.nodes.data());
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
    WordList candidates;
    for (auto _ : state) {
        candidates.clear();
        CollectCandidates(board, candidates, [](int) {});
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["entries"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_CollectCandidatesCentre)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvanta

BENCHMARK_MAIN();
