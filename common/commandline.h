// SPDX-License-Identifier: MIT
// commandline.h: what the two programs' command lines share: decoding, checking and writing the answers.
#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvanta {

// Exit codes shared by both programs.
constexpr int ExitFailure = 1;  // no dictionary, or the answer could not be written
constexpr int ExitBadUsage = 2; // the command line is wrong

struct DecodedArguments {
    QStringList arguments; // the program's name first, as the parser wants them
    QStringList invalid;   // the arguments that were not valid UTF-8, as decoded
};

// argv through Qt's UTF-8 decoder; an invalid sequence becomes U+FFFD and its
// argument is noted, so the program can say which of its inputs was broken.
DecodedArguments decodeArguments(int argc, char* argv[]);

// An option that takes a value, and what that value is: "a file name".
struct ValueOption {
    const QCommandLineOption* option;
    QString needs;
};

// The first thing wrong with the command line that `parser` has just read
// from `arguments` (`parsed` being what parse() answered), put for the user:
// an unknown option, an option without its value, or a value that is itself
// an option ("--exclude --dict" takes no word). Options named in `leftToQt`
// are taken by QGuiApplication later and are not reported here. Empty when
// nothing is wrong.
QString commandLineProblem(const QCommandLineParser& parser, bool parsed, const QStringList& arguments,
                           const QList<ValueOption>& valueOptions, const QStringList& leftToQt = {});

// Writes `bytes` to standard output and flushes it. On failure returns the
// reason, as the system words it; a closed pipe is one, not a signal.
QString writeOut(const QByteArray& bytes);

// "<program>: <message>" and a line end on standard error.
void complain(const char* program, const QString& message);

// Writes `text` to standard output in UTF-8. Returns the exit code: 0, or
// ExitFailure after saying on standard error why the text did not go out.
int writeAnswer(const char* program, const QString& text);

} // namespace zorvanta
