// SPDX-License-Identifier: MIT
// bench_window.cpp: a solve clicked in the real window against the same four stages in the core alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QToolButton>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

#include "cp1251text.h"
#include "dictionary.h"
#include "solver.h"
#include "uzorvanta.h"

namespace {

// A late-game board: three empty cells among 22 letters, over 600,000 expansions.
const QString denseBoard = QStringLiteral("КОРОВАРЕНА*БОЧКА*ЛОМТРАВ*");

// Pages this process has touched for the first time so far.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

zorvanta::Board makeBoard()
{
    const std::string cells = *toCp1251(denseBoard);
    zorvanta::Board board;
    std::copy(cells.begin(), cells.end(), board.cells.begin());
    return board;
}

void BM_CoreStages(benchmark::State& state)
{
    using namespace zorvanta;
    WordList dictionaryWords;
    if (const auto error = LoadDictionary(DictionaryFileName, dictionaryWords)) {
        state.SkipWithError(error->message.c_str());
        return;
    }
    Trees trees;
    BuildTrees(trees, dictionaryWords);
    const Board board = makeBoard();
    const ProgressCallback quiet = [](int) {};
    BoardWordList candidates;
    ExpandedWordList expanded;
    WordList matches, exclusions, results;
    for (auto _ : state) {
        candidates.clear();
        matches.clear();
        expanded.clear();
        CollectCandidates(board, candidates, quiet);
        SortCandidates(candidates);
        ExpandCandidates(candidates, expanded, quiet);
        FilterByDictionary(trees, expanded, candidates, quiet);
        BuildResultList(candidates, matches, exclusions, results);
    }
    state.counters["expanded"] = static_cast<double>(expanded.size());
    state.counters["results"] = static_cast<double>(results.size());
    FreeTrees(trees);
}
BENCHMARK(BM_CoreStages)->Unit(benchmark::kMillisecond)->UseRealTime();

std::unique_ptr<TForm1> startWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    QCoreApplication::processEvents();
    form->Board.cells = makeBoard().cells;
    form->ShowBoard();
    return form;
}

// From the click on "Найти решение" until it returns with the controls enabled
// again, the window's lists kept from the solve before: "faults" is the pages
// each solve touches for the first time.
void BM_WindowSolve(benchmark::State& state)
{
    auto form = startWindow();
    form->SpeedButton4->click(); // the lists' memory, as after a first solve
    long faults = 0;
    for (auto _ : state) {
        const long before = pageFaults();
        form->SpeedButton4->click();
        state.PauseTiming();
        faults += pageFaults() - before;
        if (!form->SpeedButton4->isEnabled())
            state.SkipWithError("the controls stayed locked");
        form->Memo2->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["expanded"] = static_cast<double>(form->ExpandedList.size());
    state.counters["results"] = static_cast<double>(form->ResultList.size());
}
BENCHMARK(BM_WindowSolve)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same click on a window just started, whose lists are still empty.
void BM_WindowFirstSolve(benchmark::State& state)
{
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = startWindow();
        const long before = pageFaults();
        state.ResumeTiming();
        form->SpeedButton4->click();
        state.PauseTiming();
        faults += pageFaults() - before;
        if (!form->SpeedButton4->isEnabled())
            state.SkipWithError("the controls stayed locked");
        form.reset();
        // Freed memory goes back to the system, so the next window's lists
        // come to fresh pages as in a program just started.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowFirstSolve)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads "dictionary.txt" from the current directory.
    QDir::setCurrent(QString::fromUtf8(ZORVANTA_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
