// SPDX-License-Identifier: MIT
// treviewthread.h: a game's review, worked out off the window's thread.
#pragma once

#include <QThread>
#include <atomic>

#include "game.h"
#include "review.h"
#include "uDerevo.h"

// One review at a time. The window hands it a copy of the record and a
// generation; progress and the result come back by queued signals carrying
// that generation, so the window drops what belongs to a record it no longer
// has. The thread never touches a widget.
class TReviewThread : public QThread {
    Q_OBJECT

public:
    // `trees` must outlive the thread, and stay as they are while it reviews.
    TReviewThread(const zorvanta::Trees& trees, QObject* parent = nullptr);
    ~TReviewThread() override;

    // Gives up any review under way, then starts on `game`.
    void review(const zorvanta::Game& game, int generation, const zorvanta::ReviewSettings& settings);
    // Gives up the review under way at once and waits for the thread to let go
    // of the trees (a few milliseconds: the searches watch the flag).
    void stop();

signals:
    void progressed(int generation, int done, int total);
    void reviewed(int generation, const zorvanta::GameReview& review);
    void reviewFailed(int generation, const QString& reason);

protected:
    void run() override;

private:
    const zorvanta::Trees& trees_;
    // Written only while the thread is not running.
    zorvanta::Game game_;
    zorvanta::ReviewSettings settings_;
    int generation_ = 0;
    std::atomic<bool> stop_{false};
};
