// SPDX-License-Identifier: MIT
// solvecommand.cpp: the solver's main command: the lists' sizes, the result list and, on request, every move with its value.
#include <cassert>
#include <optional>
#include <string>

#include "analysis.h"
#include "analysislog.h"
#include "commandline.h"
#include "cp1251text.h"
#include "findwords.h"
#include "lookahead.h"
#include "moves.h"
#include "replies.h"
#include "solve.h"
#include "solvecommands.h"

namespace zorvanta::solver {

namespace {

const QString FullBoardMessage = QStringLiteral("Поле заполнено. Искать решение бессмысленно :)");

// A move as --moves prints it: the word, the empty cell, its letter and the word's cells.
std::string moveText(const Word& word, const Move& move)
{
    std::string text = word + '\t' + std::to_string(move.row) + ',' + std::to_string(move.column) + '\t'
                       + static_cast<char>(move.letter) + '\t';
    for (const Cell& c : move.chain) {
        if (&c != &move.chain.front())
            text += ' ';
        text += std::to_string(c.row) + ',' + std::to_string(c.column);
    }
    return text;
}

// The window's analysis for --think: a row per word in the advice's order,
// with its best move's value and line, then the window's log line. A row far
// behind the best has only a bound, "<=" before it, and the answer that holds it there.
QString thinkText(const Board& board, const Trees& trees, const WordList& exclusions, const WordList& resultList,
                  int thinkMs)
{
    const AnalysisSummary summary = AnalyseReplies(board, trees, exclusions, resultList, nullptr, {0, thinkMs, false, AnalysisThreads()});
    std::string rows;
    QString deeper;
    if (summary.rows.size() == resultList.size())
        for (const std::size_t i : AdviceOrder(summary.rows)) {
            const WordAdvice& row = summary.rows[i];
            rows += moveText(resultList[i], row.move) + '\t' + (row.bounded ? "<=" : "")
                    + halvesText(row.halves, QStringLiteral(".")).toStdString() + '\t' + lineText(row.line) + '\n';
            if (row.deeper != 0)
                deeper = deeperLogLine(row.deeper, row.deeperExact,
                                       fromCp1251(lineText({{row.move.row, row.move.column, row.move.letter, resultList[i]}})))
                         + QLatin1Char('\n');
        }
    return fromCp1251(rows) + deeper
           + analysisLogLine(summary.moves, summary.depth, summary.exact, summary.milliseconds) + QLatin1Char('\n');
}

} // namespace

int solve(const Options& options)
{
    const QString& boardText = options.positional.front();
    const BoardText board = readBoard(boardText, !options.invalid.contains(boardText));
    if (!board.error.isEmpty())
        return badInput(board.error);

    Trees trees;
    if (!loadTrees(options, trees))
        return ExitFailure;

    const int filled = CountFilledCells(board.board);
    if (filled == 0)
        return 0;
    if (filled == BoardSize * BoardSize)
        return writeAnswer(Program, FullBoardMessage + QLatin1Char('\n'));

    SolveLists lists;
    SolveBoard(board.board, trees, options.exclusions, lists);

    QString out;
    out += QStringLiteral("1й список: ") + QString::number(lists.firstCount) + QLatin1Char('\n');
    out += QStringLiteral("2й список: ") + QString::number(lists.secondCount) + QLatin1Char('\n');
    out += QStringLiteral("3й список: ") + QString::number(lists.thirdCount) + QLatin1Char('\n');
    out += QStringLiteral("Итоговый список: ") + QString::number(lists.resultList.size()) + QLatin1Char('\n');
    // One conversion for the whole list: each converter costs more to set up than a word to convert.
    std::string words;
    for (const Word& w : lists.resultList) {
        words += w;
        words += '\n';
    }
    std::optional<Lookahead> lookahead;
    if (options.depth > 0) {
        lookahead.emplace(board.board, trees, options.exclusions);
        lookahead->setThreads(AnalysisThreads()); // the values are the same, sooner
        // Each depth orders the next one's moves, which pays for itself.
        for (int d = 1; d <= options.depth; ++d)
            lookahead->searchDepth(d);
    }
    std::size_t moveIndex = 0;
    if (options.moves) {
        for (const Word& w : lists.resultList) {
            for (const Move& m : FindMoves(board.board, w)) {
                words += moveText(w, m);
                if (options.replies) {
                    const std::optional<Word> reply = FindReply(board.board, trees, options.exclusions, w, m);
                    words += '\t' + (reply ? *reply : Word("-")) + '\t' + std::to_string(reply ? reply->size() : 0);
                }
                if (lookahead) {
                    // The search lists the same moves in the same order.
                    assert(lookahead->moves()[moveIndex].word == w && lookahead->moves()[moveIndex].move == m);
                    words += '\t' + std::to_string(lookahead->moves()[moveIndex].value) + '\t'
                             + lineText(lookahead->line(moveIndex));
                }
                ++moveIndex;
                words += '\n';
            }
        }
    }
    out += fromCp1251(words);
    if (options.think > 0)
        out += thinkText(board.board, trees, options.exclusions, lists.resultList, options.think);
    return writeAnswer(Program, out);
}

} // namespace zorvanta::solver
