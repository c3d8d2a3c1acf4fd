// SPDX-License-Identifier: MIT
// bench_core.cpp: loading the bundled dictionary, walking the board's chains, searching it for words,
// finding the moves of a result list, answering each of them, valuing every move plies ahead, and saving a
// whole game and reading it back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "analysis.h"
#include "cp1251.h"
#include "dictionary.h"
#include "findwords.h"
#include "lookahead.h"
#include "game.h"
#include "moves.h"
#include "replies.h"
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
        benchmark::DoNotOptimize(trees.nodes.data());
        FreeTrees(trees);
    }
}
BENCHMARK(BM_LoadAndBuildDictionary)->Unit(benchmark::kMillisecond);

// What the programs do: the reader that also takes UTF-8 lists looks the file
// over once more before it splits it.
void BM_ReadAndBuildDictionary(benchmark::State& state)
{
    for (auto _ : state) {
        WordList words;
        WordListReport report;
        if (const auto error = ReadWordList(dictionaryPath, words, report)) {
            state.SkipWithError(error->message.c_str());
            return;
        }
        Trees trees;
        BuildTrees(trees, words);
        benchmark::DoNotOptimize(trees.nodes.data());
        FreeTrees(trees);
    }
}
BENCHMARK(BM_ReadAndBuildDictionary)->Unit(benchmark::kMillisecond);

// The backward trie the look-ahead builds at its first position: what the
// first analysis after a start pays once.
void BM_BuildBackwardTrie(benchmark::State& state)
{
    WordList words;
    if (const auto error = LoadDictionary(dictionaryPath, words)) {
        state.SkipWithError(error->message.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Trees trees;
        BuildTrees(trees, words);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BackwardOf(trees).nodes.data());
        state.PauseTiming();
        FreeTrees(trees);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBackwardTrie)->Unit(benchmark::kMillisecond);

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

const Trees& bundledTrees()
{
    static const Trees trees = [] {
        WordList words;
        LoadDictionary(dictionaryPath, words);
        Trees t;
        BuildTrees(t, words);
        return t;
    }();
    return trees;
}

// Rows of five, "*" for an empty cell.
Board boardOf(const char* rows)
{
    Board board;
    const std::string bytes = test::cp(rows);
    for (std::size_t i = 0; i < board.cells.size(); ++i)
        board.cells[i] = static_cast<unsigned char>(bytes[i]);
    return board;
}

const char* const StartPosition = "*************************";
const char* const DenseBoard = "КОРОВАРЕНА*БОЧКА*ЛОМТРАВ*";

Board startPosition()
{
    Board board = boardOf(StartPosition);
    ResetBoard(board, false);
    return board;
}

void BM_SolveBoardDense(benchmark::State& state)
{
    const Board board = boardOf(DenseBoard);
    SolveLists lists;
    for (auto _ : state) {
        SolveBoard(board, bundledTrees(), {}, lists, [](int) {});
        benchmark::DoNotOptimize(lists.resultList.data());
    }
    state.counters["words"] = static_cast<double>(lists.resultList.size());
}
BENCHMARK(BM_SolveBoardDense)->Unit(benchmark::kMillisecond);

template <typename Search>
void searchBench(benchmark::State& state, const Board& board, Search search)
{
    std::size_t words = 0;
    for (auto _ : state) {
        words = search(board, bundledTrees());
        benchmark::ClobberMemory();
    }
    state.counters["words"] = static_cast<double>(words);
}

std::size_t findWords(const Board& board, const Trees& trees)
{
    return FindWords(board, trees, {}).size();
}

std::size_t findFirstWord(const Board& board, const Trees& trees)
{
    return FindFirstWord(board, trees, {}).has_value();
}

void BM_FindWordsDense(benchmark::State& state) { searchBench(state, boardOf(DenseBoard), findWords); }
void BM_FindWordsStart(benchmark::State& state) { searchBench(state, startPosition(), findWords); }
void BM_FindFirstWordDense(benchmark::State& state) { searchBench(state, boardOf(DenseBoard), findFirstWord); }
void BM_FindFirstWordStart(benchmark::State& state) { searchBench(state, startPosition(), findFirstWord); }
BENCHMARK(BM_FindWordsDense)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordsStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFirstWordDense)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFirstWordStart)->Unit(benchmark::kMicrosecond);

// The moves of every result of the dense late-game board, as the window finds
// them one row at a time: all of them together must take at most 1 ms.
void BM_FindMovesDenseBoard(benchmark::State& state)
{
    const Board board = boardOf(DenseBoard);
    SolveLists lists;
    SolveBoard(board, bundledTrees(), {}, lists);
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

// The whole analysis of a board, as the window runs it after a solve: every
// move of every result answered, and each word's best move. At most 150 ms
// for the dense board, 10 ms for the start position.
void repliesBench(benchmark::State& state, const Board& board)
{
    const WordList results = FindWords(board, bundledTrees(), {});
    std::size_t moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Word& w : results) {
            const std::optional<ReplyVerdict> verdict = FindBestMove(board, bundledTrees(), {}, w);
            moves += verdict ? verdict->moves : 0;
            benchmark::DoNotOptimize(verdict);
        }
    }
    state.counters["results"] = static_cast<double>(results.size());
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_RepliesDense(benchmark::State& state) { repliesBench(state, boardOf(DenseBoard)); }
void BM_RepliesStart(benchmark::State& state) { repliesBench(state, startPosition()); }
BENCHMARK(BM_RepliesDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepliesStart)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const MidGameBoard = "*******Л**БОЧКА*ОРТ***С**";

// Every move of the board valued `depth` plies ahead, deepening from one as
// the window does. Mid-game: depth 3 at most 50 ms, 4 at most 250 ms, 5 at
// most 5 s; the start position at depth 4 at most 100 ms; the dense board to
// the end of the game (three empty cells) at most 100 ms.
void lookaheadBench(benchmark::State& state, const Board& board, int depth, int threads = 1)
{
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        Lookahead search(board, bundledTrees(), {});
        search.setThreads(threads);
        for (int d = 1; d <= depth; ++d)
            search.searchDepth(d);
        nodes = search.nodes();
        benchmark::DoNotOptimize(search.moves().data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_LookaheadMidGame(benchmark::State& state)
{
    lookaheadBench(state, boardOf(MidGameBoard), static_cast<int>(state.range(0)));
}
// The same on two threads, as `--depth` searches.
void BM_LookaheadMidGameTwoThreads(benchmark::State& state)
{
    lookaheadBench(state, boardOf(MidGameBoard), static_cast<int>(state.range(0)), 2);
}
void BM_LookaheadStart(benchmark::State& state) { lookaheadBench(state, startPosition(), 4); }
void BM_LookaheadDenseToTheEnd(benchmark::State& state) { lookaheadBench(state, boardOf(DenseBoard), 3); }
BENCHMARK(BM_LookaheadMidGame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookaheadMidGame)->Arg(5)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookaheadMidGameTwoThreads)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookaheadMidGameTwoThreads)
    ->Arg(5)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LookaheadStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookaheadDenseToTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's advice to the end of the game: the best move exactly and the
// colours of every row, on two threads, from five and six empty cells. Six:
// at most 2 s; eight (not benchmarked, some minutes): at most 30 s.
void BM_AdviceToTheEnd(benchmark::State& state)
{
    const char* const board = state.range(0) == 5 ? "КОРОВА*ЕНАЮБОЧКА*ЛО*ТР*В*" : "КОРОВА*ЕНА*БОЧКА*ЛО*ТР*В*";
    const Board b = boardOf(board);
    const WordList results = FindWords(b, bundledTrees(), {});
    for (auto _ : state) {
        const AnalysisSummary summary =
            AnalyseReplies(b, bundledTrees(), {}, results, nullptr, {0, 0, false, AnalysisThreads()});
        if (!summary.exact)
            state.SkipWithError("the analysis stopped short of the end");
        benchmark::DoNotOptimize(summary.rows.data());
    }
}
BENCHMARK(BM_AdviceToTheEnd)->Arg(5)->Arg(6)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the stop flag set to the search given up, deep in the mid-game board's
// depth 5: at most 20 ms.
void BM_LookaheadStop(benchmark::State& state)
{
    const Board board = boardOf(MidGameBoard);
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        Lookahead search(board, bundledTrees(), {}, &stop);
        std::chrono::steady_clock::time_point stopped;
        std::thread worker([&] {
            for (int d = 1; d <= 5 && search.searchDepth(d); ++d) {
            }
            stopped = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto asked = std::chrono::steady_clock::now();
        stop = true;
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(stopped - asked).count());
    }
}
BENCHMARK(BM_LookaheadStop)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseManualTime();
// A game played to the last cell from the start word, each player taking the
// longest word he can, and a word the list lacks (a board letter and a new one
// beside it) when there is none; every third move a word struck out by hand.
// Long words and "new" marks make its text about as long as a game's gets.
Game fullGame()
{
    Game game(StartOfNewGame(false));
    for (int turn = 0; !game.isOver(); ++turn) {
        const WordList found = FindWords(game.board(), bundledTrees(), game.exclusions());
        if (found.size() > 1 && turn % 3 == 0)
            game.Exclude(found.back());
        if (!found.empty()) {
            game.Play(FindMoves(game.board(), found.front()).front(), found.front());
            continue;
        }
        // Copied: a move changes the board it would otherwise refer to.
        const Board board = game.board();
        bool played = false;
        for (int cell = 0; cell < BoardSize * BoardSize && !played; ++cell) {
            const int beside = cell % BoardSize > 0 ? cell - 1 : cell + 1;
            if (board.cells[cell] != Star || board.cells[beside] == Star)
                continue;
            const Cell at{cell / BoardSize + 1, cell % BoardSize + 1};
            const Cell from{beside / BoardSize + 1, beside % BoardSize + 1};
            for (unsigned char letter = LetterA; letter <= LetterYa && !played; ++letter) {
                const Word word{static_cast<char>(board.cells[beside]), static_cast<char>(letter)};
                played = !game.Play({at.row, at.column, letter, {from, at}}, word, false);
            }
        }
        if (!played)
            game.Pass();
    }
    return game;
}

// Saving the full game and reading it back, as the window does on every
// change and at start-up. The text must stay within 4 KB.
void BM_WriteAndReadFullGame(benchmark::State& state)
{
    const Game game = fullGame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteGame(game);
        const GameRead read = ReadGame(text);
        if (!read.game || !(*read.game == game)) {
            state.SkipWithError("the full game did not read back equal");
            return;
        }
        bytes = text.size();
        benchmark::DoNotOptimize(read.game->board().cells.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["steps"] = static_cast<double>(game.steps().size());
}
BENCHMARK(BM_WriteAndReadFullGame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvanta

BENCHMARK_MAIN();
