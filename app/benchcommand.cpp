// SPDX-License-Identifier: MIT
// benchcommand.cpp: `bench`: a fixed set of boards solved again and again, with the times, the list sizes and a signature.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "commandline.h"
#include "findwords.h"
#include "lookahead.h"
#include "replies.h"
#include "solve.h"
#include "solvecommands.h"

namespace zorvanta::solver {

namespace {

struct BenchBoard {
    const char* name;
    const char* rows;
};

// Fixed for good: the total of words found over these boards is the signature
// that tells a change of speed from a change of results.
constexpr BenchBoard BenchBoards[] = {
    {"start position", "...../...../БОЧКА/...../....."},
    {"mid-game", "...../..Л../БОЧКА/.ОРТ./..С.."},
    {"dense late game", "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*"},
    {"centre only", "ВВВВВ/ВВВВВ/ВВ*ВВ/ВВВВВ/ВВВВВ"},
};


// The bench's report, written a board at a time so that a long run shows how far it got.
class Report {
public:
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        char line[512];
        const int n = std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text_.append(line, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1)));
    }

    // False, after saying why, when the text could not be written.
    bool flush()
    {
        const QString error = writeOut(QByteArray::fromRawData(text_.data(), static_cast<qsizetype>(text_.size())));
        text_.clear();
        if (error.isEmpty())
            return true;
        complain(Program, QStringLiteral("cannot write to standard output: ") + error);
        return false;
    }

private:
    std::string text_;
};

} // namespace

int bench(const Options& options)
{
    int runs = 20;
    if (options.positional.size() > 2)
        return badInput(QStringLiteral("bench takes at most one argument, the number of runs"));
    if (options.positional.size() == 2) {
        const std::string text = options.positional[1].toStdString();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), runs);
        if (ec != std::errc() || end != text.data() + text.size() || runs < 1)
            return badInput(QStringLiteral("the number of runs must be a positive whole number, not \"%1\"")
                                .arg(options.positional[1]));
    }
    if (!options.exclusions.empty())
        return badInput(QStringLiteral("the bench takes no --exclude"));
    if (options.replies)
        return badInput(QStringLiteral("the bench takes no --replies"));
    if (options.depth > 0)
        return badInput(QStringLiteral("the bench takes no --depth"));
    if (options.think > 0)
        return badInput(QStringLiteral("the bench takes no --think"));
    if (options.matchOptions)
        return badInput(QStringLiteral("--games, --seed, --threads and --sprt belong to match"));
    if (options.moves)
        return badInput(QStringLiteral("the bench takes no --moves"));

    Trees trees;
    const std::optional<LoadedTrees> loaded = loadTrees(options, trees);
    if (!loaded)
        return ExitFailure;

    Report report;
    report.add("dictionary %s: %zu words; %d runs per board, median times in ms\n",
               loaded->fileName.toUtf8().constData(), loaded->dictionarySize, runs);
    if (!report.flush())
        return ExitFailure;
    std::size_t signature = 0;
    for (const BenchBoard& b : BenchBoards) {
        const BoardText board = readBoard(QString::fromUtf8(b.rows), true);
        assert(board.error.isEmpty());
        // Wall-clock time is what the user waits for; processor time shows
        // what the stages cost when other programs share the processor.
        std::vector<double> wall[5], cpu[5]; // stages 1..4, then the whole run
        SolveLists lists;
        for (int r = 0; r < runs; ++r) {
            // Fresh lists each run, as a one-off solve has them.
            lists = SolveLists{};
            const Stamp start = now();
            Stamp last = start;
            const auto stageDone = [&](int stage) {
                const Stamp t = now();
                wall[stage - 1].push_back(t.wall - last.wall);
                cpu[stage - 1].push_back(t.cpu - last.cpu);
                last = t;
            };
            // A callback that does nothing still makes every stage work out its percentages.
            SolveBoard(board.board, trees, {}, lists, [](int) {}, stageDone);
            wall[4].push_back(last.wall - start.wall);
            cpu[4].push_back(last.cpu - start.cpu);
        }
        signature += lists.resultList.size();

        // The same result list in one walk, then every move of it answered,
        // as the window's analysis does after a solve.
        std::vector<double> searchWall, searchCpu, repliesWall, repliesCpu;
        std::size_t moves = 0;
        for (int r = 0; r < runs; ++r) {
            const Stamp start = now();
            const WordList found = FindWords(board.board, trees, {});
            const Stamp searched = now();
            moves = 0;
            for (const Word& w : found)
                if (const std::optional<ReplyVerdict> verdict = FindBestMove(board.board, trees, {}, w))
                    moves += verdict->moves;
            const Stamp answered = now();
            if (found != lists.resultList) {
                complain(Program, QStringLiteral("the one-walk search differs from the stages on ")
                                      + QString::fromUtf8(b.rows));
                return ExitFailure;
            }
            searchWall.push_back(searched.wall - start.wall);
            searchCpu.push_back(searched.cpu - start.cpu);
            repliesWall.push_back(answered.wall - searched.wall);
            repliesCpu.push_back(answered.cpu - searched.cpu);
        }

        report.add("\n%s  %s\n", b.name, b.rows);
        report.add("  lists   stage 1 %zu, stage 2 %zu, stage 3 %zu, hits %zu, distinct %zu, results %zu\n",
                   lists.firstCount, lists.secondCount, lists.thirdCount, lists.candidateList.size(),
                   lists.matchList.size(), lists.resultList.size());
        for (const auto& [label, times] : {std::pair{"median ", wall}, std::pair{"cpu    ", cpu}})
            report.add("  %s stage 1 %.3f, stage 2 %.3f, stage 3 %.3f, stage 4 %.3f, whole %.3f\n", label,
                       median(times[0]), median(times[1]), median(times[2]), median(times[3]), median(times[4]));
        report.add("  search  median %.3f, cpu %.3f\n", median(searchWall), median(searchCpu));
        report.add("  replies %zu moves, median %.3f, cpu %.3f\n", moves, median(repliesWall), median(repliesCpu));

        // Every move valued three plies ahead, deepening from one as the window does.
        std::vector<double> deepWall, deepCpu;
        for (int r = 0; r < runs; ++r) {
            const Stamp start = now();
            Lookahead search(board.board, trees, {});
            for (int d = 1; d <= 3; ++d)
                search.searchDepth(d);
            const Stamp searched = now();
            deepWall.push_back(searched.wall - start.wall);
            deepCpu.push_back(searched.cpu - start.cpu);
        }
        report.add("  depth 3 median %.3f, cpu %.3f\n", median(deepWall), median(deepCpu));
        if (!report.flush())
            return ExitFailure;
    }
    report.add("\nTotal words found: %zu\n", signature);
    FreeTrees(trees);
    return report.flush() ? 0 : ExitFailure;
}

} // namespace zorvanta::solver
