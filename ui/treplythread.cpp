// SPDX-License-Identifier: MIT
// treplythread.cpp: the worker loop, after Qt's Mandelbrot example: wait for a job, work it, look for a new one.
#include "treplythread.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <utility>

TReplyThread::TReplyThread(const zorvanta::Trees& trees, QObject* parent) : QThread(parent), trees_(trees) {}

TReplyThread::~TReplyThread()
{
    {
        const std::lock_guard locker(mutex_);
        abort_ = true;
        restart_ = true; // what the search watches
    }
    condition_.notify_one();
    wait();
    // The thread's last act was to let go of the mutex: taking it here
    // orders everything it did before the members go, in a way the thread
    // sanitizer can see too.
    const std::lock_guard locker(mutex_);
}

void TReplyThread::analyse(const zorvanta::Board& board, const zorvanta::WordList& exclusionList,
                           const zorvanta::WordList& resultList, int generation, std::function<void(int)> wordStarts,
                           int depthLimit, int budgetMs)
{
    {
        const std::lock_guard locker(mutex_);
        next_ = Job{board, exclusionList, resultList, generation, std::move(wordStarts), depthLimit, budgetMs};
        pending_ = true;
        busy_ = true;
        restart_ = true;
    }
    if (!isRunning()) {
        // Below the window's thread, so that input and painting come first.
        start(QThread::LowPriority);
    } else {
        condition_.notify_one();
    }
}

void TReplyThread::cancel()
{
    Job dropped; // freed once the lock is let go
    const std::lock_guard locker(mutex_);
    pending_ = false;
    std::swap(next_, dropped);
    restart_ = true;
    // A job dropped before the thread took it leaves it idle: it may be
    // waiting already, and would not wake to say so.
    busy_ = working_;
}

void TReplyThread::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock locker(mutex_);
            working_ = false;
            if (!pending_)
                busy_ = false;
            condition_.wait(locker, [this] { return pending_ || abort_; });
            if (abort_)
                return;
            job = std::move(next_);
            pending_ = false;
            working_ = true;
            restart_ = false;
        }
        work(job);
    }
}

void TReplyThread::work(const Job& job)
{
    // Nothing may leave run(): an error ends the job and is reported.
    try {
        QElapsedTimer timer;
        timer.start();
        qint64 moves = 0;
        const int count = static_cast<int>(job.resultList.size());
        for (int row = 0; row < count; ++row) {
            if (restart_ || abort_)
                return;
            if (job.wordStarts)
                job.wordStarts(row);
            const std::optional<zorvanta::ReplyVerdict> verdict = zorvanta::FindBestMove(
                job.board, trees_, job.exclusionList, job.resultList[static_cast<std::size_t>(row)]);
            // A word with no move has no verdict; the board the window
            // copied always holds its results' moves, so this is no error.
            if (verdict) {
                moves += static_cast<qint64>(verdict->moves);
                emit verdictFound(job.generation, row, *verdict);
            }
        }

        // Deeper, every row at once: the search shares its work between the
        // words, so it cannot go word by word.
        int depth = 2;
        const int empty = zorvanta::BoardSize * zorvanta::BoardSize - zorvanta::CountFilledCells(job.board);
        bool exact = empty <= 2;
        if (!exact && job.depthLimit != 2 && count > 0) {
            zorvanta::Lookahead search(job.board, trees_, job.exclusionList, &restart_);
            search.setDeadline(std::chrono::steady_clock::now()
                               + std::chrono::milliseconds(std::max<qint64>(job.budgetMs - timer.elapsed(), 0)));
            // The shallow depths cost little and order the deeper ones' moves.
            for (int d = 1; d < 3 && search.searchDepth(d); ++d) {
            }
            for (int d = 3; search.depth() == d - 1 && (job.depthLimit == 0 || d <= job.depthLimit); ++d) {
                if (!search.searchDepth(d))
                    break;
                const std::optional<std::vector<DeepVerdict>> rows = deepVerdicts(search, job);
                if (!rows)
                    break;
                depth = d;
                exact = search.isExact();
                if (job.wordStarts)
                    job.wordStarts(-d);
                emit depthFound(job.generation, depth, exact, *rows);
                if (exact)
                    break;
            }
            if (restart_ || abort_)
                return;
        }
        emit analysisFinished(job.generation, moves, depth, exact, timer.elapsed());
    } catch (const std::bad_alloc&) {
        fail(job.generation, QStringLiteral("не хватило памяти"));
    } catch (const std::exception& e) {
        fail(job.generation, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        fail(job.generation, QStringLiteral("неизвестная ошибка"));
    }
}

std::optional<std::vector<DeepVerdict>> TReplyThread::deepVerdicts(zorvanta::Lookahead& search, const Job& job)
{
    const std::vector<zorvanta::RootMove>& moves = search.moves();
    std::vector<DeepVerdict> rows;
    rows.reserve(job.resultList.size());
    std::size_t at = 0;
    for (const zorvanta::Word& word : job.resultList) {
        const std::size_t first = at;
        std::size_t best = at;
        for (; at < moves.size() && moves[at].word == word; ++at)
            if (moves[at].value > moves[best].value)
                best = at;
        if (at == first)
            return std::nullopt;
        std::vector<zorvanta::LineStep> line = search.line(best);
        if (search.isStopped())
            return std::nullopt;
        rows.push_back({moves[best].value, best - first, moves[best].move, std::move(line)});
    }
    return rows;
}

void TReplyThread::fail(int generation, const QString& reason)
{
    // Reporting needs memory too; if even that fails, the job ends unreported
    // rather than taking the program down.
    try {
        emit analysisFailed(generation, reason);
    } catch (...) {
    }
}
