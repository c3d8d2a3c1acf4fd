// SPDX-License-Identifier: MIT
// match.cpp: games played on threads of their own, counted in the order drawn, and their score's statistics.
#include "match.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "analysis.h"
#include "findwords.h"
#include "game.h"
#include "lookahead.h"

namespace zorvanta {

namespace {

std::optional<AdvisedMove> firstOfDepth(const Board& board, const Trees& trees, const WordList& exclusionList,
                                        const AdviceSetting& setting)
{
    Lookahead search(board, trees, exclusionList);
    search.setHalfLastPly(setting.halfLastPly);
    if (search.moves().empty())
        return std::nullopt;
    std::vector<int> last;
    for (int d = 1; d <= setting.depth; ++d) {
        if (d == setting.depth)
            for (const RootMove& m : search.moves())
                last.push_back(m.value);
        search.searchDepth(d);
    }
    const std::vector<RootMove>& moves = search.moves();
    std::size_t best = 0;
    const auto worth = [&](std::size_t i) {
        return setting.horizon && setting.depth > 1 && !search.isExact() ? HorizonValue(moves[i].value, last[i])
                                                                          : moves[i].value;
    };
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (worth(i) > worth(best))
            best = i;
    return AdvisedMove{moves[best].word, moves[best].move};
}

} // namespace

std::optional<AdvisedMove> Advise(const Board& board, const Trees& trees, const WordList& exclusionList,
                                  const AdviceSetting& setting)
{
    if (setting.depth > 0)
        return firstOfDepth(board, trees, exclusionList, setting);
    const WordList resultList = FindWords(board, trees, exclusionList);
    if (resultList.empty())
        return std::nullopt;
    const AnalysisSummary summary =
        AnalyseReplies(board, trees, exclusionList, resultList, nullptr, {0, setting.thinkMs, setting.horizon, setting.threads, setting.exactRows, setting.halfLastPly, setting.keepDeeper});
    if (summary.rows.size() != resultList.size())
        return std::nullopt;
    const std::size_t row = AdviceOrder(summary.rows).front();
    return AdvisedMove{resultList[row], summary.rows[row].move};
}

GameOutcome PlayGame(const Trees& trees, const Word& startWord, bool aFirst, const AdviceSetting& a,
                     const AdviceSetting& b)
{
    GameStart start;
    for (std::size_t i = 0; i < startWord.size() && i < BoardSize; ++i)
        start.cells[2 * BoardSize + i] = static_cast<unsigned char>(startWord[i]);
    start.startWord = startWord;
    Game game(start);
    GameOutcome outcome;
    outcome.startWord = startWord;
    outcome.aFirst = aFirst;
    // The side that moves first is the record's "You".
    const Player sideA = aFirst ? Player::You : Player::Opponent;
    int passes = 0;
    while (!game.isOver() && passes < 2) {
        const bool aMoves = game.turn() == sideA;
        const auto started = std::chrono::steady_clock::now();
        const std::optional<AdvisedMove> move = Advise(game.board(), trees, game.exclusions(), aMoves ? a : b);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        (aMoves ? outcome.msA : outcome.msB) += ms;
        if (move && !game.Play(move->move, move->word)) {
            ++(aMoves ? outcome.movesA : outcome.movesB);
            passes = 0;
        } else {
            // A move the record refuses would be the advice's fault; it passes rather than loop.
            game.Pass();
            ++passes;
        }
    }
    outcome.scoreA = game.score(sideA);
    outcome.scoreB = game.score(otherPlayer(sideA));
    return outcome;
}

double MatchScore::score() const
{
    return games == 0 ? 0.5 : (won + 0.5 * drawn) / games;
}

namespace {

// The variance of one game's score around the mean.
double gameVariance(const MatchScore& m)
{
    if (m.games == 0)
        return 0;
    const double s = m.score();
    return (m.won * (1 - s) * (1 - s) + m.drawn * (0.5 - s) * (0.5 - s) + m.lost * s * s) / m.games;
}

double scoreOfElo(double elo)
{
    return 1 / (1 + std::pow(10.0, -elo / 400));
}

constexpr double Z95 = 1.959964;

} // namespace

double MatchScore::lowScore() const
{
    return games == 0 ? 0 : std::max(0.0, score() - Z95 * std::sqrt(gameVariance(*this) / games));
}

double MatchScore::highScore() const
{
    return games == 0 ? 1 : std::min(1.0, score() + Z95 * std::sqrt(gameVariance(*this) / games));
}

double MatchScore::llr(const Sprt& sprt) const
{
    // The normal approximation of the trinomial likelihood ratio, as
    // engine-testing frameworks take it: N (s1 - s0) (2s - s0 - s1) / (2 var).
    // The games are counted with one more of each outcome: a handful of
    // games alike would otherwise show a variance near nought, and wide
    // bounds crossed after five of them. Over a real match the one game
    // each side counts for nothing.
    if (games == 0)
        return 0;
    const MatchScore counted{games + 3, won + 1, drawn + 1, lost + 1};
    const double variance = gameVariance(counted);
    const double s0 = scoreOfElo(sprt.elo0), s1 = scoreOfElo(sprt.elo1);
    return counted.games * (s1 - s0) * (2 * counted.score() - s0 - s1) / (2 * variance);
}

double EloOf(double score)
{
    if (score <= 0)
        return -std::numeric_limits<double>::infinity();
    if (score >= 1)
        return std::numeric_limits<double>::infinity();
    return -400 * std::log10(1 / score - 1);
}

std::vector<Word> DrawStartWords(const WordList& words, int count, std::uint64_t seed)
{
    WordList fives;
    for (const Word& w : words)
        if (w.size() == BoardSize)
            fives.push_back(w);
    std::sort(fives.begin(), fives.end());
    fives.erase(std::unique(fives.begin(), fives.end()), fives.end());
    std::vector<Word> drawn;
    if (fives.empty())
        return drawn;
    // The engine's own draw rather than a distribution's, whose results the
    // standard leaves to each library: the same seed, the same words anywhere.
    std::mt19937_64 random(seed);
    for (int i = 0; i < count; ++i)
        drawn.push_back(fives[random() % fives.size()]);
    return drawn;
}

MatchResult PlayMatch(const Trees& trees, const WordList& words, const MatchPlan& plan,
                      const std::function<void(const MatchResult&)>& played)
{
    const int pairs = std::max(1, (plan.games + 1) / 2);
    const std::vector<Word> starts = DrawStartWords(words, pairs, plan.seed);
    const int games = 2 * static_cast<int>(starts.size());
    std::vector<std::optional<GameOutcome>> outcomes(static_cast<std::size_t>(games));
    MatchResult result;
    std::mutex mutex;
    std::atomic<int> next{0};
    std::atomic<bool> decided{false};

    // Counts the games done, in the drawn order, as far as they go without a gap.
    const auto count = [&](int index, const GameOutcome& outcome) {
        const std::lock_guard locker(mutex);
        outcomes[static_cast<std::size_t>(index)] = outcome;
        while (!decided && result.games.size() < outcomes.size() && outcomes[result.games.size()]) {
            const GameOutcome& g = *outcomes[result.games.size()];
            result.games.push_back(g);
            MatchScore& s = result.score;
            ++s.games;
            if (g.scoreA > g.scoreB)
                ++s.won;
            else if (g.scoreA == g.scoreB)
                ++s.drawn;
            else
                ++s.lost;
            if (plan.sprt) {
                result.llr = s.llr(*plan.sprt);
                const double lower = std::log(plan.sprt->beta / (1 - plan.sprt->alpha));
                const double upper = std::log((1 - plan.sprt->beta) / plan.sprt->alpha);
                result.verdict = result.llr >= upper ? 1 : result.llr <= lower ? -1 : 0;
                if (result.verdict != 0)
                    decided = true;
            }
            if (played)
                played(result);
        }
    };
    const auto work = [&] {
        for (int index = next++; index < games && !decided; index = next++)
            count(index, PlayGame(trees, starts[static_cast<std::size_t>(index / 2)], index % 2 == 0, plan.a, plan.b));
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, plan.threads); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return result;
}

} // namespace zorvanta
