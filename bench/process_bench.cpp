// SPDX-License-Identifier: MIT
// process_bench.cpp: the command-line solver started afresh, timed and measured from outside.
//
// What a user waits for is the whole process: loading the program and the
// dictionary and first touching every page, not just the stages inside it.
// Each run is a new process; wait4 gives its processor time, page faults and
// peak resident size. Usage: process_bench [RUNS [PROGRAM]]: RUNS at least 9,
// 21 by default; PROGRAM another build of the solver, to compare two. Last,
// `--depth 4` on the mid-game board beside plain_alphabeta, a third as many runs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::string solver = ZORVANTA_SOLVE;
const std::string dictionary = std::string(ZORVANTA_DATA_DIR) + "/dictionary.txt";

struct Case {
    const char* name;
    const char* board;
};

constexpr Case Cases[] = {
    // Nothing to solve: the start-up and the dictionary alone.
    {"empty board", "...../...../...../...../....."},
    {"start position", "...../...../БОЧКА/...../....."},
    {"dense board", "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*"},
};

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    long faults = 0;
    long peakKiB = 0;
};

double milliseconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One process from spawn to exit, its output thrown away. posix_spawn shares
// the parent's memory until the exec, so the child's faults are its own.
bool runOnce(std::vector<std::string> args, Run& run)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string program = args.front();

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    const auto end = std::chrono::steady_clock::now();

    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    run.faults = usage.ru_minflt + usage.ru_majflt;
    run.peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    int runs = 21;
    if (argc >= 2) {
        const std::string_view text = argv[1];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), runs);
        if (argc > 3 || ec != std::errc() || end != text.data() + text.size() || runs < 9) {
            std::fprintf(stderr, "usage: process_bench [RUNS [PROGRAM]], RUNS at least 9\n");
            return 2;
        }
    }
    if (argc == 3)
        solver = argv[2];

    std::printf("%s started afresh, %d runs per board, medians\n", solver.c_str(), runs);
    std::printf("%-16s %10s %10s %12s %14s\n", "board", "wall ms", "cpu ms", "page faults", "peak RSS MiB");
    for (const Case& c : Cases) {
        std::vector<double> wall, cpu, peak;
        std::vector<long> faults;
        // One run first, not counted: the program and the dictionary come
        // into the page cache, as they are for every run a user makes after
        // the first.
        Run run;
        if (!runOnce({solver, "--dict", dictionary, c.board}, run)) {
            std::fprintf(stderr, "process_bench: %s --dict %s \"%s\" failed\n", solver.c_str(),
                         dictionary.c_str(), c.board);
            return 1;
        }
        for (int i = 0; i < runs; ++i) {
            if (!runOnce({solver, "--dict", dictionary, c.board}, run)) {
                std::fprintf(stderr, "process_bench: run %d on the %s failed\n", i + 1, c.name);
                return 1;
            }
            wall.push_back(run.wallMs);
            cpu.push_back(run.cpuMs);
            faults.push_back(run.faults);
            peak.push_back(static_cast<double>(run.peakKiB) / 1024.0);
        }
        std::printf("%-16s %10.1f %10.1f %12ld %14.1f\n", c.name, median(wall), median(cpu), median(faults),
                    median(peak));
    }

    // The look-ahead four plies deep beside alpha-beta from the definition,
    // taking turns so that both see the same machine.
    const std::string depth = "4", midGame = "...../..Л../БОЧКА/.ОРТ./..С..";
    const std::vector<std::string> lookahead{solver, "--dict", dictionary, "--depth", depth, midGame};
    const std::vector<std::string> plain{PLAIN_ALPHABETA, dictionary, depth, midGame};
    std::vector<double> lookaheadWall, plainWall, lookaheadCpu, plainCpu, lookaheadPeak, plainPeak;
    const int plainRuns = std::max(runs / 3, 5);
    for (int i = 0; i < plainRuns; ++i) {
        Run a, b;
        if (!runOnce(lookahead, a) || !runOnce(plain, b)) {
            std::fprintf(stderr, "process_bench: the depth %s runs on the mid-game board failed\n", depth.c_str());
            return 1;
        }
        lookaheadWall.push_back(a.wallMs);
        plainWall.push_back(b.wallMs);
        lookaheadCpu.push_back(a.cpuMs);
        plainCpu.push_back(b.cpuMs);
        lookaheadPeak.push_back(static_cast<double>(a.peakKiB) / 1024.0);
        plainPeak.push_back(static_cast<double>(b.peakKiB) / 1024.0);
    }
    std::printf("\n--depth %s on the mid-game board %s, %d runs each, medians\n", depth.c_str(), midGame.c_str(),
                plainRuns);
    std::printf("%-16s %10s %10s %14s\n", "program", "wall ms", "cpu ms", "peak RSS MiB");
    std::printf("%-16s %10.1f %10.1f %14.1f\n", "look-ahead", median(lookaheadWall), median(lookaheadCpu),
                median(lookaheadPeak));
    std::printf("%-16s %10.1f %10.1f %14.1f\n", "plain alpha-beta", median(plainWall), median(plainCpu),
                median(plainPeak));
    std::printf("the look-ahead is %.1f times as fast by the wall clock, %.1f by processor time\n",
                median(plainWall) / median(lookaheadWall), median(plainCpu) / median(lookaheadCpu));
    return 0;
}
