// SPDX-License-Identifier: MIT
// uzorvanta_review.cpp: the game's review: started and stopped from the panel, drawn into its history.
#include <QAction>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tgamepanel.h"
#include "treviewthread.h"
#include "uzorvanta.h"

// Runs a review of the game on a worker object and passes its progress and result to the panel and
// the log. A run starts in StartReview and ends by its result, by failure, by StopReview or by
// dropReview when the game changes. The handlers act on a signal only if it carries the current
// reviewGeneration_ and reviewing_ is still set, so late signals of an ended run change nothing.
void TForm1::connectReview()
{
    reviewThread_ = std::make_unique<TReviewThread>(Trees);
    connect(reviewThread_.get(), &TReviewThread::progressed, this, [this](int generation, int done, int total) {
        if (generation == reviewGeneration_ && reviewing_)
            GamePanel->setReviewProgress(true, done, total);
    });
    connect(reviewThread_.get(), &TReviewThread::reviewed, this,
            [this](int generation, const zorvanta::GameReview& review) {
                if (generation != reviewGeneration_ || !reviewing_)
                    return; // for a record no longer on show, or stopped
                reviewing_ = false;
                review_ = review;
                GamePanel->setReviewProgress(false);
                // The pointer leads into review_, the window's own copy, not to the signal's
                // argument. Wherever review_ is reset, setReview(nullptr) must follow.
                GamePanel->setReview(&*review_);
                Memo2->appendPlainText(QStringLiteral("Разбор партии готов за %1:\n%2\n%3")
                                           .arg(elapsedTimeText(reviewTimer_.elapsed()))
                                           .arg(TGamePanel::sideSummary(zorvanta::Player::You, review.sides[0]))
                                           .arg(TGamePanel::sideSummary(zorvanta::Player::Opponent, review.sides[1])));
            });
    connect(reviewThread_.get(), &TReviewThread::reviewFailed, this, [this](int generation, const QString& reason) {
        if (generation != reviewGeneration_ || !reviewing_)
            return;
        reviewing_ = false;
        GamePanel->setReviewProgress(false);
        Memo2->appendPlainText(QStringLiteral("Разбор партии прерван: %1.").arg(reason));
    });
    connect(GamePanel, &TGamePanel::reviewRequested, this, [this] {
        if (reviewing_)
            StopReview();
        else
            StartReview();
    });
    // After the panel has drawn the new record: a review belongs to the record it was made of.
    connect(this, &TForm1::gameChanged, this, &TForm1::dropReview);

    auto* key = new QAction(this);
    key->setShortcut(QKeySequence(Qt::Key_F6));
    key->setShortcutContext(Qt::WindowShortcut);
    addAction(key);
    // Going through the button gives the key the same start-or-stop toggle, and click() does
    // nothing while the button is disabled.
    connect(key, &QAction::triggered, this, [this] { GamePanel->ReviewButton->click(); });
}

bool TForm1::StartReview()
{
    // A solve processes events as it runs, so a request can arrive in the middle of one; it is
    // refused here.
    if (solving_ || reviewing_ || !reviewThread_)
        return false;
    int moves = 0;
    // Steps from position() onwards are left out, and so are kinds other than moves and passes:
    // with position 3, a move, a pass and another kind give 2.
    for (std::size_t i = 0; i < game_.position(); ++i)
        moves += game_.steps()[i].kind == zorvanta::Step::Kind::Move || game_.steps()[i].kind == zorvanta::Step::Kind::Pass;
    if (moves == 0) {
        Memo2->appendPlainText(QStringLiteral("Разбирать нечего: в партии ещё нет ходов."));
        return false;
    }
    review_.reset();
    GamePanel->setReview(nullptr);
    reviewing_ = true;
    reviewTimer_.start();
    zorvanta::ReviewSettings settings;
    settings.thinkMs = reviewThinkMs;
    // The number rises before the call, so a run started at 4 carries 5 and signals marked 4 no
    // longer match.
    reviewThread_->review(game_, ++reviewGeneration_, settings);
    GamePanel->setReviewProgress(true, 0, moves);
    Memo2->appendPlainText(QStringLiteral("Разбор партии: ходов %1, по %2 на каждый.")
                               .arg(moves)
                               .arg(elapsedTimeText(reviewThinkMs)));
    return true;
}

void TForm1::StopReview()
{
    if (!reviewing_)
        return;
    ++reviewGeneration_;
    reviewThread_->stop();
    reviewing_ = false;
    GamePanel->setReviewProgress(false);
    Memo2->appendPlainText(QStringLiteral("Разбор партии остановлен."));
}

// Unlike StopReview, this writes nothing to the log and also discards a finished review.
void TForm1::dropReview()
{
    if (reviewing_) {
        ++reviewGeneration_;
        reviewThread_->stop();
        reviewing_ = false;
        GamePanel->setReviewProgress(false);
    }
    if (review_) {
        review_.reset();
        GamePanel->setReview(nullptr);
    }
}

// Matches the stored step number, not the place in the list. The pointer is good only until
// review_ is reset or replaced.
const zorvanta::MoveReview* TForm1::reviewOf(std::size_t step) const
{
    if (!review_)
        return nullptr;
    for (const zorvanta::MoveReview& m : review_->moves)
        if (m.step == step)
            return &m;
    return nullptr;
}
