// SPDX-License-Identifier: MIT
// match.h: games between two advice settings, each side playing its advice's first move, and what they show.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "moves.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// How a side chooses: every move valued `depth` plies ahead, or the window's
// analysis given `thinkMs` milliseconds. `horizon` values a line cut short
// by HorizonValue of its last two depths instead of the last alone;
// `halfLastPly` by H_d, the last move counting half, instead of V_d.
struct AdviceSetting {
    int depth = 0;   // > 0: a fixed depth
    int thinkMs = 0; // > 0: a thinking time
    bool horizon = false;
    int threads = 1; // the analysis's, with a thinking time
    bool exactRows = false; // the analysis values every move exactly, see AnalysisLimits
    bool halfLastPly = false;
    bool keepDeeper = true; // see AnalysisLimits

    bool operator==(const AdviceSetting&) const = default;
};

// The move a setting advises on a position: the first of the highest value,
// in the advice's order; nothing when there is none (a pass).
struct AdvisedMove {
    Word word;
    Move move;
};
std::optional<AdvisedMove> Advise(const Board& board, const Trees& trees, const WordList& exclusionList,
                                  const AdviceSetting& setting);

// One game: A's and B's letters, their moves and the time they took.
struct GameOutcome {
    Word startWord;
    bool aFirst = true;
    int scoreA = 0;
    int scoreB = 0;
    int movesA = 0;
    int movesB = 0;
    double msA = 0; // thinking, over all of A's turns
    double msB = 0;
};

// Plays from `startWord` in the middle row, the word used, until the board
// is full or both sides pass in a row.
GameOutcome PlayGame(const Trees& trees, const Word& startWord, bool aFirst, const AdviceSetting& a,
                     const AdviceSetting& b);

// A sequential probability ratio test between two Elo differences.
struct Sprt {
    double elo0 = 0;
    double elo1 = 10;
    double alpha = 0.05;
    double beta = 0.05;
};

struct MatchPlan {
    AdviceSetting a;
    AdviceSetting b;
    int games = 20;         // rounded up to pairs: each start word is played twice, sides swapped
    std::uint64_t seed = 1;
    int threads = 2;
    std::optional<Sprt> sprt;
};

// The threads a thinking side's analysis gets when `gamesAtOnce` games share
// `cores` cores: those its game leaves, at least one and at most the
// window's `windowThreads`, so that a side thinks as the window would.
constexpr int ThinkingThreads(int cores, int gamesAtOnce, int windowThreads)
{
    const int left = cores / (gamesAtOnce < 1 ? 1 : gamesAtOnce);
    return left < 1 ? 1 : left > windowThreads ? windowThreads : left;
}

// The score of a run of games from A's side, and what it says.
struct MatchScore {
    int games = 0;
    int won = 0;
    int drawn = 0;
    int lost = 0;
    double score() const; // 0..1
    // The score's 95% interval from the games' variance, within [0, 1].
    double lowScore() const;
    double highScore() const;
    // The sequential test's log-likelihood ratio of elo1 against elo0.
    double llr(const Sprt& sprt) const;
};

// The Elo difference a score means; ±infinity at 1 and 0.
double EloOf(double score);

struct MatchResult {
    std::vector<GameOutcome> games; // in the order they were drawn
    MatchScore score;
    // With a sequential test: +1 when it shows elo1, -1 when elo0, 0 when the games ran out first.
    int verdict = 0;
    double llr = 0;
};

// The start words: `count` 5-letter words of `words`, drawn with `seed`.
std::vector<Word> DrawStartWords(const WordList& words, int count, std::uint64_t seed);

// Plays the match on `plan.threads` threads. The games and their order
// depend only on the plan when both settings are fixed depths. A sequential
// test stops at the first game, in the drawn order, after which it is decided.
// `played` hears of each game as it is counted.
MatchResult PlayMatch(const Trees& trees, const WordList& words, const MatchPlan& plan,
                      const std::function<void(const MatchResult&)>& played = {});

} // namespace zorvanta
