// SPDX-License-Identifier: MIT
// treviewthread.cpp: a game's review, worked out off the window's thread.
#include "treviewthread.h"

#include <exception>
#include <new>

TReviewThread::TReviewThread(const zorvanta::Trees& trees, QObject* parent) : QThread(parent), trees_(trees) {}

TReviewThread::~TReviewThread()
{
    stop();
}

void TReviewThread::review(const zorvanta::Game& game, int generation, const zorvanta::ReviewSettings& settings)
{
    stop();
    game_ = game;
    settings_ = settings;
    generation_ = generation;
    stop_ = false;
    // Below the window's thread, so that input and painting come first.
    start(QThread::LowPriority);
}

void TReviewThread::stop()
{
    stop_ = true;
    wait();
}

void TReviewThread::run()
{
    // Nothing may leave run(): an error ends the review and is reported.
    try {
        const std::optional<zorvanta::GameReview> review = zorvanta::ReviewGame(
            game_, trees_, settings_, &stop_,
            [this](int done, int total) { emit progressed(generation_, done, total); });
        if (review)
            emit reviewed(generation_, *review);
    } catch (const std::bad_alloc&) {
        emit reviewFailed(generation_, QStringLiteral("не хватило памяти"));
    } catch (const std::exception& e) {
        emit reviewFailed(generation_, QString::fromLocal8Bit(e.what()));
    }
}
