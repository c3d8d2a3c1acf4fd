// SPDX-License-Identifier: MIT
// treplythread.h: the opponent's answers to a result list, worked out on a thread of their own.
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "board.h"
#include "replies.h"
#include "uDerevo.h"
#include "words.h"

// One job at a time: the verdict on every word of a result list. The thread
// works on its own copy of the board, the exclusions and the list, and shares
// only the trees, which nobody changes while it lives. Its findings cross to
// the window by queued signals, each with the generation of the job it
// belongs to, so the window can drop what comes from a job it has given up.
class TReplyThread : public QThread {
    Q_OBJECT

public:
    // `trees` must stay as they are until the thread is destroyed.
    explicit TReplyThread(const zorvanta::Trees& trees, QObject* parent = nullptr);
    // Gives up the job in hand and waits for the thread to end.
    ~TReplyThread() override;

    // Gives up the job in hand, if any, and answers every move of
    // `resultList` on `board`. `wordStarts`, when given, runs on the thread
    // before each word with its row: a test's way to hold the work up or make it fail.
    void analyse(const zorvanta::Board& board, const zorvanta::WordList& exclusionList,
                 const zorvanta::WordList& resultList, int generation,
                 std::function<void(int row)> wordStarts = {});
    // Gives up the job in hand; the thread goes back to waiting.
    void cancel();
    // Whether a job is in hand or waiting to be taken.
    bool isBusy() const { return busy_.load(); }

signals:
    void verdictFound(int generation, int row, const zorvanta::ReplyVerdict& verdict);
    void analysisFinished(int generation, qint64 moves, qint64 milliseconds);
    // The job ended early on an error: memory running out, say.
    void analysisFailed(int generation, const QString& reason);

protected:
    void run() override;

private:
    struct Job {
        zorvanta::Board board;
        zorvanta::WordList exclusionList;
        zorvanta::WordList resultList;
        int generation = 0;
        std::function<void(int)> wordStarts;
    };
    void work(const Job& job);
    void fail(int generation, const QString& reason);

    const zorvanta::Trees& trees_;
    // The standard library's rather than Qt's: ThreadSanitizer sees these,
    // whereas Qt's wait condition works inside a Qt library built without it.
    std::mutex mutex_;
    std::condition_variable condition_;
    Job next_;             // guarded by mutex_
    bool pending_ = false; // guarded by mutex_: next_ waits to be taken
    // Looked at between words, so a job given up stops within one word's work.
    std::atomic<bool> restart_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> busy_{false};
};
