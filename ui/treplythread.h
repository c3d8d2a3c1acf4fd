// SPDX-License-Identifier: MIT
// treplythread.h: the opponent's answers to a result list, worked out on a thread of their own.
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "analysis.h"
#include "board.h"
#include "lookahead.h"
#include "replies.h"
#include "uDerevo.h"
#include "words.h"

// A row's advice as the window receives it: the core's, under the name the
// window's header declares ahead.
struct DeepVerdict : zorvanta::WordAdvice {
    DeepVerdict() = default;
    DeepVerdict(const zorvanta::WordAdvice& advice) : WordAdvice(advice) {}
};

// One job at a time: the core's analysis of a result list (AnalyseReplies),
// until the game's end, the time budget or a new job. The thread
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
    // before each word with its row, and before each deeper depth's verdicts
    // go out with minus that depth: a test's way to hold the work up or make it fail.
    // The deepening stops after `depthLimit` plies (0: no limit) and once
    // `budgetMs` have passed since the job began; of a depth the budget
    // cuts short, only a move it found better than the best so far counts,
    // sent with the rows of the depth before (WordAdvice::deeper).
    void analyse(const zorvanta::Board& board, const zorvanta::WordList& exclusionList,
                 const zorvanta::WordList& resultList, int generation,
                 std::function<void(int row)> wordStarts = {}, int depthLimit = 0, int budgetMs = 2000);
    // Gives up the job in hand; the thread goes back to waiting.
    void cancel();
    // Whether a job is in hand or waiting to be taken.
    bool isBusy() const { return busy_.load(); }

signals:
    void verdictFound(int generation, int row, const zorvanta::ReplyVerdict& verdict);
    // Every row's verdict `depth` plies ahead, by row; `exact` when that depth
    // sees every line to the end of the game.
    void depthFound(int generation, int depth, bool exact, const std::vector<DeepVerdict>& rows);
    // `depth`: the deepest depth found for every row.
    void analysisFinished(int generation, qint64 moves, int depth, bool exact, qint64 milliseconds);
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
        int depthLimit = 0;
        int budgetMs = 0;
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
    bool working_ = false; // a job taken and not yet done; under mutex_
};
