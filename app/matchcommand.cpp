// SPDX-License-Identifier: MIT
// matchcommand.cpp: `match A B`: games between two advice settings, with the score, its interval and the Elo difference.
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "commandline.h"
#include "cp1251text.h"
#include "analysis.h"
#include "match.h"
#include "solvecommands.h"

namespace zorvanta::solver {

namespace {

// "depth:N", "half:N" (H_N, the last ply counting half), "mean:N" (the mean
// of depths N - 1 and N), "think:MS" (the window's analysis), "thinkexact:MS"
// (the same, every move valued exactly), "thinkwhole:MS" (the same by V_d, the
// last ply counting whole), "thinkdrop:MS" (the same, a depth the time cuts
// short dropped whole) or "thinkmean:MS" (by the mean of V_d at its last two
// depths).
std::optional<AdviceSetting> readSetting(const QString& text)
{
    // Splits at the first colon: for "depth:2" the kind is "depth" and the number text is "2".
    // Text with no colon is refused.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const std::string number = text.mid(colon + 1).toStdString();
    int n = 0;
    // from_chars skips no leading space and takes no plus sign. Checking that it stopped at the
    // end refuses "2x", its error code covers an empty or overflowing number, and n < 1 refuses
    // zero and negatives.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size() || n < 1)
        return std::nullopt;
    const QString kind = text.left(colon);
    AdviceSetting setting;
    if (kind == QLatin1String("depth") || kind == QLatin1String("mean") || kind == QLatin1String("half")) {
        setting.depth = n;
        setting.horizon = kind == QLatin1String("mean");
        setting.halfLastPly = kind == QLatin1String("half");
    } else if (kind == QLatin1String("think") || kind == QLatin1String("thinkmean")
               || kind == QLatin1String("thinkexact") || kind == QLatin1String("thinkwhole")
               || kind == QLatin1String("thinkdrop")) {
        setting.thinkMs = n;
        setting.horizon = kind == QLatin1String("thinkmean");
        // "thinkwhole" and "thinkmean" are the two timed kinds left out here, so their last ply
        // counts whole.
        setting.halfLastPly = kind == QLatin1String("think") || kind == QLatin1String("thinkexact")
                              || kind == QLatin1String("thinkdrop");
        setting.keepDeeper = kind != QLatin1String("thinkdrop");
        setting.exactRows = kind == QLatin1String("thinkexact");
    } else {
        return std::nullopt;
    }
    return setting;
}

std::string settingText(const AdviceSetting& s)
{
    // A positive depth marks a fixed-depth setting; the timed kinds never set it in readSetting.
    // So "mean:3" reads "mean of depths 2 and 3" and "half:3" reads "depth 3, the last ply half".
    if (s.depth > 0)
        return (s.horizon ? "mean of depths " + std::to_string(s.depth - 1) + " and " : "depth ")
               + std::to_string(s.depth) + (s.halfLastPly ? ", the last ply half" : "");
    // The order of the tests matters: "thinkmean" also has halfLastPly false, so horizon must be
    // asked first or it would be described as "the last ply whole".
    return "think " + std::to_string(s.thinkMs)
           + (s.horizon         ? " ms, the mean of the last two depths"
              : !s.halfLastPly  ? " ms, the last ply whole"
              : s.exactRows     ? " ms, every move exact"
              : !s.keepDeeper   ? " ms, a depth cut short dropped"
                                : " ms")
           + (s.threads > 1 ? " on " + std::to_string(s.threads) + " threads" : "");
}

std::string eloText(double elo)
{
    if (std::isinf(elo))
        return elo > 0 ? "+inf" : "-inf";
    char text[32];
    // The sign is printed for gains too, and the value is rounded to a whole number: 34.6 becomes
    // "+35".
    std::snprintf(text, sizeof text, "%+.0f", elo);
    return text;
}

} // namespace

int match(const Options& options)
{
    // Three, because the first positional argument is the command itself; the settings are at 1
    // and 2.
    if (options.positional.size() != 3)
        return badInput(QStringLiteral("match takes two settings, A and B, e.g. match depth:2 depth:1"));
    std::optional<AdviceSetting> settings[2];
    for (int i = 0; i < 2; ++i) {
        settings[i] = readSetting(options.positional[i + 1]);
        if (!settings[i])
            return badInput(QStringLiteral("a setting is depth:N, half:N, mean:N, think:MS, thinkexact:MS, thinkwhole:MS, thinkdrop:MS or thinkmean:MS, not \"%1\"")
                                .arg(options.positional[i + 1]));
    }
    if (!options.exclusions.empty() || options.moves || options.think > 0)
        return badInput(QStringLiteral("a match takes no --exclude, --moves, --replies, --depth or --think"));

    Trees trees;
    WordList words;
    if (!loadTrees(options, trees, &words))
        return ExitFailure;

    // One word is drawn only to learn whether a game can start at all, and the draw is thrown
    // away.
    if (DrawStartWords(words, 1, options.seed).empty()) {
        complain(Program, QStringLiteral("the word list has no 5-letter word to start a game with"));
        return ExitFailure;
    }
    MatchPlan plan;
    plan.a = *settings[0];
    plan.b = *settings[1];
    plan.games = options.games;
    plan.seed = options.seed;
    plan.threads = options.threads;
    plan.sprt = options.sprt;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // Both sides get the same thread count, so neither gains thinking power from it. This must
    // come before settingText below, which prints the count when it is above one.
    for (AdviceSetting* s : {&plan.a, &plan.b})
        s->threads = ThinkingThreads(cores, plan.threads, AnalysisThreads());
    std::string out = "A: " + settingText(plan.a) + "; B: " + settingText(plan.b) + "; seed "
                      + std::to_string(plan.seed) + "\n";
    // Sends what has gathered in `out` and empties it even on failure, so each call prints only
    // text added since the last one.
    const auto write = [&out] {
        const QString error = writeOut(QByteArray::fromStdString(out));
        out.clear();
        if (!error.isEmpty())
            complain(Program, QStringLiteral("cannot write to standard output: ") + error);
        return error.isEmpty();
    };
    if (!write())
        return ExitFailure;
    // Once a write fails this stays false and the && skips later writes, so the complaint appears
    // once. The callback cannot stop the match; the failure is acted on after PlayMatch returns.
    bool written = true;
    // A game a line, as it is counted, so a long match shows how far it got.
    const MatchResult result = PlayMatch(trees, words, plan, [&](const MatchResult& so) {
        const GameOutcome& g = so.games.back();
        out += "game " + std::to_string(so.games.size()) + ": " + fromCp1251(g.startWord).toStdString() + ", "
               + (g.aFirst ? "A" : "B") + " first: A " + std::to_string(g.scoreA) + ", B "
               + std::to_string(g.scoreB) + "\n";
        written = written && write();
    });
    if (!written)
        return ExitFailure;

    const MatchScore& s = result.score;
    int margin = 0, movesA = 0, movesB = 0;
    double msA = 0, msB = 0;
    for (const GameOutcome& g : result.games) {
        // Positive when A is ahead. Moves and times are summed over all games, so the time per
        // move below weighs every move equally: 1000 ms for 10 moves and 300 ms for 20 give 43.3
        // ms, not the mean of 100 and 15.
        margin += g.scoreA - g.scoreB;
        movesA += g.movesA;
        movesB += g.movesB;
        msA += g.msA;
        msB += g.msB;
    }
    char line[256];
    std::snprintf(line, sizeof line, "games %d, A won-drew-lost %d-%d-%d, score %.1f%% (95%%: %.1f%%-%.1f%%)\n",
                  s.games, s.won, s.drawn, s.lost, 100 * s.score(), 100 * s.lowScore(), 100 * s.highScore());
    out += line;
    // The interval's ends are converted separately, so the Elo range need not be symmetric about
    // the middle value.
    out += "Elo difference " + eloText(EloOf(s.score())) + " (95%: " + eloText(EloOf(s.lowScore())) + " to "
           + eloText(EloOf(s.highScore())) + ")\n";
    // The cast keeps the fraction: a margin of 15 over 20 games prints +0.75. With no games the
    // mean is given as zero.
    std::snprintf(line, sizeof line, "mean margin %+.2f letters for A\n",
                  s.games > 0 ? static_cast<double>(margin) / s.games : 0.0);
    out += line;
    if (options.sprt) {
        const Sprt& t = *options.sprt;
        // The pair in brackets holds the lower and upper bounds for the log-likelihood ratio: with
        // alpha and beta both 0.05 they are -2.94 and 2.94. The verdict comes from the match
        // result and is not worked out again here.
        std::snprintf(line, sizeof line, "SPRT elo0 %g, elo1 %g, alpha %g, beta %g: LLR %.2f (%.2f, %.2f): %s\n",
                      t.elo0, t.elo1, t.alpha, t.beta, result.llr, std::log(t.beta / (1 - t.alpha)),
                      std::log((1 - t.beta) / t.alpha),
                      result.verdict > 0   ? "elo1 accepted"
                      : result.verdict < 0 ? "elo0 accepted"
                                           : "undecided");
        out += line;
    }
    // Last, as the only line that differs from run to run.
    std::snprintf(line, sizeof line, "time per move: A %.1f ms, B %.1f ms\n", movesA > 0 ? msA / movesA : 0.0,
                  movesB > 0 ? msB / movesB : 0.0);
    out += line;
    // The whole summary has gathered in `out` since the last game line and goes out in this one
    // write, whose success decides the exit code.
    return write() ? 0 : ExitFailure;
}

} // namespace zorvanta::solver
