// SPDX-License-Identifier: MIT
// treplythread.cpp: the worker loop, after Qt's Mandelbrot example: wait for a job, work it, look for a new one.
#include "treplythread.h"

#include <exception>
#include <new>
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
        zorvanta::AnalysisEvents events;
        events.wordStarts = job.wordStarts;
        events.verdictFound = [&](int row, const zorvanta::ReplyVerdict& verdict) {
            emit verdictFound(job.generation, row, verdict);
        };
        events.depthFound = [&](int depth, bool exact, const std::vector<zorvanta::WordAdvice>& rows) {
            emit depthFound(job.generation, depth, exact, std::vector<DeepVerdict>(rows.begin(), rows.end()));
        };
        // The destructor sets restart_ as well as abort_, so the one flag stops the search.
        const zorvanta::AnalysisSummary summary = zorvanta::AnalyseReplies(
            job.board, trees_, job.exclusionList, job.resultList, &restart_, {job.depthLimit, job.budgetMs, false, zorvanta::AnalysisThreads()}, events);
        if (summary.finished && !restart_ && !abort_)
            emit analysisFinished(job.generation, summary.moves, summary.depth, summary.exact, summary.milliseconds);
    } catch (const std::bad_alloc&) {
        fail(job.generation, QStringLiteral("не хватило памяти"));
    } catch (const std::exception& e) {
        fail(job.generation, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        fail(job.generation, QStringLiteral("неизвестная ошибка"));
    }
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
