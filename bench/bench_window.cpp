// SPDX-License-Identifier: MIT
// bench_window.cpp: a solve clicked in the real window against the same four stages in the core alone,
// the analysis of the opponent's answers that follows it, and a move of a recorded game.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

#include "cp1251text.h"
#include "dictionary.h"
#include "findwords.h"
#include "gamestore.h"
#include "review.h"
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

// A field of /proc/self/status in kB: VmRSS now, VmHWM the peak.
long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Makes the peak resident size start again from the present one.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void waitForReplies(TForm1& form)
{
    while (form.isAnalysingReplies())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// One analysis of the window's results, timed; called and returning with the
// timing paused. Returns what it added to the resident size at its peak, in kB.
long timedReplies(benchmark::State& state, TForm1& form)
{
    const bool peakReset = resetPeak();
    const long before = statusKilobytes("VmRSS:");
    state.ResumeTiming();
    form.StartReplies();
    waitForReplies(form);
    state.PauseTiming();
    if (!peakReset)
        state.SkipWithError("cannot reset the peak resident size");
    return statusKilobytes("VmHWM:") - before;
}

// The answers to every result of the dense board, from the start of the
// analysis until the last verdict is on its row: at most 150 ms. "peak_kb"
// is what it adds to the resident size at its peak, the window's lists and
// trees already there.
void BM_WindowReplies(benchmark::State& state)
{
    auto form = startWindow();
    form->SpeedButton4->click();
    waitForReplies(*form);
    long added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        added = std::max(added, timedReplies(state, *form));
        if (form->Memo2->toPlainText().count(QStringLiteral("Анализ ответов: ")) == 0)
            state.SkipWithError("the analysis logged nothing");
        form->Memo2->clear();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(form->ResultList.size());
    state.counters["peak_kb"] = static_cast<double>(added);
}
BENCHMARK(BM_WindowReplies)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on a window just started, whose analysis thread does not exist
// yet: its start and its own memory count too. The results are put in place
// directly, so the peak is the analysis's alone, not the stages'.
void BM_WindowFirstReplies(benchmark::State& state)
{
    long added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = startWindow();
        form->ResultList = zorvanta::FindWords(form->Board, form->Trees, {});
        added = std::max(added, timedReplies(state, *form));
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak_kb"] = static_cast<double>(added);
}
BENCHMARK(BM_WindowFirstReplies)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the start of the analysis on the mid-game board, the solve done,
// until every row has its colour three plies ahead: at most 300 ms.
void BM_WindowAdviceDepthThree(benchmark::State& state)
{
    auto form = startWindow();
    const std::string cells = *toCp1251(QStringLiteral("*******Л**БОЧКА*ОРТ***С**"));
    std::copy(cells.begin(), cells.end(), form->Board.cells.begin());
    form->ShowBoard();
    form->adviceDepthLimit = 3; // so that no deeper search runs on between the rounds
    form->SpeedButton4->click();
    waitForReplies(*form);
    for (auto _ : state) {
        form->StartReplies();
        while (form->adviceDepth() < 3 && form->isAnalysingReplies())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        state.PauseTiming();
        if (form->adviceDepth() < 3)
            state.SkipWithError("the advice never reached three plies");
        waitForReplies(*form);
        form->Memo2->clear();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(form->ResultList.size());
}
BENCHMARK(BM_WindowAdviceDepthThree)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a board change in mid-analysis until the analysis thread is idle
// again: at most 50 ms.
void BM_WindowRepliesStop(benchmark::State& state)
{
    auto form = startWindow();
    form->SpeedButton4->click();
    waitForReplies(*form);
    std::atomic<bool> started{false};
    form->replyObserver = [&started](int row) {
        if (row == 20)
            started = true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        started = false;
        form->StartReplies();
        while (!started)
            ;
        state.ResumeTiming();
        form->PutLetter(0xC0); // А into the target cell
        while (form->isReplyThreadBusy())
            ;
        state.PauseTiming();
        form->Board.cells = makeBoard().cells;
        form->ShowBoard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowRepliesStop)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A move played from the result list, as a double click plays it, on the
// dense board recorded as the game's position: the move recorded, the solve
// that follows it and the save, until the call returns with the new list on
// show. The analysis that then starts runs on its own thread and is not timed.
void BM_WindowMoveSolveSave(benchmark::State& state)
{
    auto form = startWindow();
    form->StartFromShownPosition();
    for (auto _ : state) {
        state.PauseTiming();
        form->ShowMove(0, 0);
        if (form->shownMoveIndex() < 0)
            state.SkipWithError("the first result has no move");
        const std::size_t steps = form->game().position();
        state.ResumeTiming();
        form->PlayMove();
        state.PauseTiming();
        if (form->game().position() != steps + 1)
            state.SkipWithError("the move was not recorded");
        form->UndoStep();
        form->Memo2->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(form->ResultList.size());
}
BENCHMARK(BM_WindowMoveSolveSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A game from the start word played on by the first word the stages find,
// each move of the player whose turn it is, for `steps` steps or to the end.
zorvanta::Game playedGame(const zorvanta::Trees& trees, std::size_t steps)
{
    zorvanta::Game game(zorvanta::StartOfNewGame(false));
    while (game.position() < steps && !game.isOver()) {
        const zorvanta::WordList words = zorvanta::FindWords(game.board(), trees, game.exclusions());
        bool played = false;
        for (const zorvanta::Word& word : words) {
            const std::vector<zorvanta::Move> moves = zorvanta::FindMoves(game.board(), word);
            if (!moves.empty() && !game.Play(moves.front(), word)) {
                played = true;
                break;
            }
        }
        if (!played)
            game.Pass();
    }
    return game;
}

// One save of a 20-step game, as the window makes after every change.
void BM_GameSave(benchmark::State& state)
{
    const zorvanta::Game game = [] {
        auto form = startWindow();
        return playedGame(form->Trees, 20);
    }();
    const QString path = gamestore::autosavePath();
    for (auto _ : state)
        if (!gamestore::save(path, game))
            state.SkipWithError("the save failed");
    state.counters["bytes"] = static_cast<double>(zorvanta::WriteGame(game).size());
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the window's construction until it is ready, with no saved game
// (range 0) and with a saved 20-step game to restore (range 1). Their
// difference is what restoring costs.
void BM_WindowStartUp(benchmark::State& state)
{
    const QString path = gamestore::autosavePath();
    QFile::remove(path);
    if (state.range(0) == 1) {
        auto form = startWindow();
        const zorvanta::Game game = playedGame(form->Trees, 20);
        if (game.position() != 20 || !gamestore::save(path, game))
            state.SkipWithError("no 20-step game to restore");
        state.counters["full_game_bytes"] =
            static_cast<double>(zorvanta::WriteGame(playedGame(form->Trees, 1000)).size());
    }
    const QByteArray saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>();
        state.PauseTiming();
        if (form->game().position() != (state.range(0) == 1 ? 20u : 0u))
            state.SkipWithError("the window did not start as expected");
        form.reset();
        // The window just started saves nothing, but put the file back as it was all the same.
        if (saved.isEmpty()) {
            QFile::remove(path);
        } else {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(saved);
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    QFile::remove(path);
}
BENCHMARK(BM_WindowStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 20-step game reviewed as the window does, 0.5 s a position, both cores.
void BM_ReviewGame(benchmark::State& state)
{
    auto form = startWindow();
    const zorvanta::Game game = playedGame(form->Trees, 20);
    for (auto _ : state)
        if (!zorvanta::ReviewGame(game, form->Trees, {}))
            state.SkipWithError("the review gave up");
    state.counters["moves"] = static_cast<double>(game.position());
}
BENCHMARK(BM_ReviewGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// How long a click on the board waits for the window's thread while a review
// keeps both cores busy: from the event posted until the board has its new
// target cell.
void BM_WindowClickDuringReview(benchmark::State& state)
{
    auto form = startWindow();
    form->StartFromShownPosition();
    const zorvanta::Game game = playedGame(form->Trees, 20);
    const QString file = QDir::temp().filePath(QStringLiteral("zorvanta-bench-review.txt"));
    if (!gamestore::save(file, game) || !form->openGameFrom(file))
        state.SkipWithError("no game to review");
    QFile::remove(file);
    form->reviewThinkMs = 60000;
    if (!form->StartReview())
        state.SkipWithError("the review did not start");
    int cell = 0;
    for (auto _ : state) {
        cell = (cell + 1) % 25;
        bool done = false;
        QMetaObject::invokeMethod(
            form.get(),
            [&] {
                form->StringGrid1->setCurrentCell(cell / 5, cell % 5);
                done = true;
            },
            Qt::QueuedConnection);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.PauseTiming();
        // The user's clicks come far apart; the review runs on between them.
        QThread::msleep(20);
        state.ResumeTiming();
    }
    if (!form->isReviewing())
        state.SkipWithError("the review ended before the clicks did");
    form->StopReview();
}
BENCHMARK(BM_WindowClickDuringReview)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window saves its game as it goes: into Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    // The window reads "dictionary.txt" from the current directory.
    QDir::setCurrent(QString::fromUtf8(ZORVANTA_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
