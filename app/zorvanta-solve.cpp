// SPDX-License-Identifier: MIT
// zorvanta-solve.cpp: the command-line solver, for scripting and for checking results without the window.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary.h"
#include "solve.h"
#include "wordtext.h"

namespace {

using namespace zorvanta;

constexpr int ExitBadInput = 2;
constexpr int ExitNoDictionary = 1;
constexpr int ExitNoMemory = 1;

constexpr const char* Usage =
    "usage: zorvanta-solve [--dict FILE] [--exclude WORD]... BOARD\n"
    "       zorvanta-solve [--dict FILE] bench [N]\n"
    "BOARD: the 25 cells row by row, \".\" or \"*\" for an empty cell, rows may be\n"
    "separated by \"/\", e.g. ...../...../БОЧКА/...../.....\n";

constexpr const char* FullBoardMessage = "Поле заполнено. Искать решение бессмысленно :)";

// --- UTF-8 at the edge ------------------------------------------------------

constexpr char32_t Invalid = 0xFFFFFFFF;

// The code points of `text`, or nothing when it is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = Invalid;
        if (b < 0x80)
            code = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, code = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, code = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, code = b & 0x07;
        else
            return std::nullopt;
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return std::nullopt; // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (c & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt; // overlong forms and surrogates
        out.push_back(code);
        i += 1 + extra;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

constexpr char32_t CapitalA = 0x410, CapitalYa = 0x42F, SmallA = 0x430, SmallYa = 0x44F;
constexpr char32_t CapitalYo = 0x401, SmallYo = 0x451;

// A word of the core, which holds ASCII and the capitals А..Я only, as UTF-8.
std::string toUtf8(std::string_view word)
{
    std::string out;
    for (const char c : word) {
        const auto b = static_cast<unsigned char>(c);
        appendUtf8(out, isCapital(b) ? CapitalA + (b - LetterA) : b < 0x80 ? b : U'?');
    }
    return out;
}

std::string describe(char32_t code)
{
    std::string out = "\"";
    appendUtf8(out, code);
    out += '"';
    return out;
}

// --- Reading the command line -------------------------------------------------

struct BoardText {
    Board board;
    std::string error; // empty when the board was read
};

// "." or "*" for an empty cell, Cyrillic letters otherwise (small ones taken as
// capitals), and a "/" allowed once after each of the first four rows.
BoardText readBoard(std::string_view utf8)
{
    BoardText out;
    const auto codes = decodeUtf8(utf8);
    if (!codes) {
        out.error = "the board is not valid UTF-8";
        return out;
    }
    int cells = 0;
    bool afterSlash = false;
    for (const char32_t code : *codes) {
        if (code == U'/') {
            if (afterSlash || cells == 0 || cells % BoardSize != 0 || cells >= BoardSize * BoardSize) {
                out.error = "a \"/\" may only stand between two rows of five cells";
                return out;
            }
            afterSlash = true;
            continue;
        }
        afterSlash = false;
        const std::string where = " in cell " + std::to_string(cells + 1);
        unsigned char cell = 0;
        if (code == U'.' || code == U'*')
            cell = Star;
        else if (code >= CapitalA && code <= CapitalYa)
            cell = static_cast<unsigned char>(LetterA + (code - CapitalA));
        else if (code >= SmallA && code <= SmallYa)
            cell = static_cast<unsigned char>(LetterA + (code - SmallA));
        else if (code == CapitalYo || code == SmallYo)
            out.error = "the letter Ё" + where + " is not used in the game; write Е";
        else if ((code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z'))
            out.error = "the Latin letter " + describe(code) + where + " is not a board letter; use Cyrillic";
        else if (code >= U'0' && code <= U'9')
            out.error = "the digit " + describe(code) + where + " is not a board letter";
        else if (code < 0x20 || code == 0x7F)
            out.error = "a control character" + where + " is not a board letter";
        else
            out.error = describe(code) + where + " is not a board letter; use Cyrillic letters and \".\"";
        if (!out.error.empty())
            return out;
        if (cells < BoardSize * BoardSize)
            out.board.cells[cells] = cell;
        ++cells;
    }
    if (cells != BoardSize * BoardSize)
        out.error = "the board has " + std::to_string(cells) + " cells; it needs 25, row by row";
    return out;
}

struct ExclusionText {
    Word word;
    std::string error;
};

// Trimmed of blanks and control characters as the window's word box is, and
// upper-cased, small Cyrillic and Latin letters alike.
ExclusionText readExclusion(std::string_view utf8)
{
    ExclusionText out;
    const auto codes = decodeUtf8(utf8);
    if (!codes) {
        out.error = "the word to exclude is not valid UTF-8";
        return out;
    }
    Word bytes;
    for (const char32_t code : *codes) {
        if (code >= CapitalA && code <= SmallYa) // А..Я and а..я are contiguous in both codes
            bytes.push_back(static_cast<char>(LetterA + (code - CapitalA)));
        else if (code == CapitalYo)
            bytes.push_back(static_cast<char>(0xA8)); // Ё in Windows-1251
        else if (code == SmallYo)
            bytes.push_back(static_cast<char>(0xB8)); // ё
        else if (code < 0x80)
            bytes.push_back(static_cast<char>(code));
        else {
            out.error = "the word to exclude holds " + describe(code) + ", which is neither Russian nor Latin";
            return out;
        }
    }
    out.word = upperCase(trimmed(bytes));
    return out;
}

struct Options {
    std::string dictionary = DictionaryFileName;
    WordList exclusions;
    std::vector<std::string> positional;
};

int badInput(const std::string& message)
{
    std::cerr << "zorvanta-solve: " << message << "\n" << Usage;
    return ExitBadInput;
}

// --- Solving ------------------------------------------------------------------

std::optional<std::string> loadTrees(const std::string& fileName, Trees& trees, std::size_t* size = nullptr)
{
    WordList words;
    if (const auto error = LoadDictionary(fileName, words))
        return error->message;
    BuildTrees(trees, words);
    if (size)
        *size = words.size();
    return std::nullopt;
}

int solve(const Options& options)
{
    const BoardText board = readBoard(options.positional.front());
    if (!board.error.empty())
        return badInput(board.error);

    Trees trees;
    if (const auto error = loadTrees(options.dictionary, trees)) {
        std::cerr << *error << '\n';
        return ExitNoDictionary;
    }

    const int filled = CountFilledCells(board.board);
    if (filled == BoardSize * BoardSize)
        std::cout << FullBoardMessage << '\n';
    if (filled == 0 || filled == BoardSize * BoardSize)
        return 0;

    SolveLists lists;
    SolveBoard(board.board, trees, options.exclusions, lists);

    std::string out;
    out += "1й список: " + std::to_string(lists.firstCount) + '\n';
    out += "2й список: " + std::to_string(lists.secondCount) + '\n';
    out += "3й список: " + std::to_string(lists.thirdCount) + '\n';
    out += "Итоговый список: " + std::to_string(lists.resultList.size()) + '\n';
    for (const Word& w : lists.resultList)
        out += toUtf8(w) + '\n';
    std::cout << out << std::flush;
    return 0;
}

// --- The bench ----------------------------------------------------------------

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

// Milliseconds on the wall clock and of this thread's processor time.
struct Stamp {
    double wall;
    double cpu;
};

Stamp now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double, std::milli>(wall).count(), t.tv_sec * 1e3 + t.tv_nsec / 1e6};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int bench(const Options& options)
{
    int runs = 20;
    if (options.positional.size() > 2)
        return badInput("bench takes at most one argument, the number of runs");
    if (options.positional.size() == 2) {
        const std::string& text = options.positional[1];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), runs);
        if (ec != std::errc() || end != text.data() + text.size() || runs < 1)
            return badInput("the number of runs must be a positive whole number, not \"" + text + "\"");
    }
    if (!options.exclusions.empty())
        return badInput("the bench takes no --exclude");

    Trees trees;
    std::size_t dictionarySize = 0;
    if (const auto error = loadTrees(options.dictionary, trees, &dictionarySize)) {
        std::cerr << *error << '\n';
        return ExitNoDictionary;
    }

    std::printf("dictionary %s: %zu words; %d runs per board, median times in ms\n",
                options.dictionary.c_str(), dictionarySize, runs);
    std::size_t signature = 0;
    for (const BenchBoard& b : BenchBoards) {
        const BoardText board = readBoard(b.rows);
        assert(board.error.empty());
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
        std::printf("\n%s  %s\n", b.name, b.rows);
        std::printf("  lists   stage 1 %zu, stage 2 %zu, stage 3 %zu, hits %zu, distinct %zu, results %zu\n",
                    lists.firstCount, lists.secondCount, lists.thirdCount, lists.candidateList.size(),
                    lists.matchList.size(), lists.resultList.size());
        for (const auto& [label, times] : {std::pair{"median ", wall}, std::pair{"cpu    ", cpu}})
            std::printf("  %s stage 1 %.3f, stage 2 %.3f, stage 3 %.3f, stage 4 %.3f, whole %.3f\n", label,
                        median(times[0]), median(times[1]), median(times[2]), median(times[3]), median(times[4]));
    }
    std::printf("\nTotal words found: %zu\n", signature);
    FreeTrees(trees);
    return 0;
}

int run(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
                return std::string(arg.substr(name.size() + 1));
            if (i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--dict" || arg.starts_with("--dict=")) {
            const auto file = value("--dict");
            if (!file || file->empty())
                return badInput("--dict needs a file name");
            options.dictionary = *file;
        } else if (arg == "--exclude" || arg.starts_with("--exclude=")) {
            const auto word = value("--exclude");
            if (!word)
                return badInput("--exclude needs a word");
            const ExclusionText exclusion = readExclusion(*word);
            if (!exclusion.error.empty())
                return badInput(exclusion.error);
            // A blank word is ignored, as the window's exclusion command ignores it.
            if (!exclusion.word.empty())
                options.exclusions.push_back(exclusion.word);
        } else if (arg.size() > 1 && arg.front() == '-') {
            return badInput("unknown option \"" + std::string(arg) + "\"");
        } else {
            options.positional.emplace_back(arg);
        }
    }

    if (options.positional.empty())
        return badInput("no board given");
    if (options.positional.front() == "bench")
        return bench(options);
    if (options.positional.size() > 1)
        return badInput("one board only, as a single argument (\"" + options.positional[1] + "\" is extra)");
    return solve(options);
}

} // namespace

int main(int argc, char* argv[])
{
    // A large word list or board can exhaust memory anywhere; that is an
    // error for the user to read, not an abort. The message needs no memory.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zorvanta-solve: out of memory\n", stderr);
        return ExitNoMemory;
    }
}
