// SPDX-License-Identifier: MIT
// commandline.cpp: argument decoding and checks around QCommandLineParser, and checked writes to stdout.
#include "commandline.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace zorvanta {

namespace {

// An option as the user typed it, for a message: "--fast", or "-x" among "-xy".
QString asTyped(const QString& name, const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
            const QString option = dashes + name;
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return option;
        }
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

bool looksLikeOption(const QString& value)
{
    return value.size() > 1 && value.startsWith(QLatin1Char('-'));
}

} // namespace

DecodedArguments decodeArguments(int argc, char* argv[])
{
    DecodedArguments decoded;
    for (int i = 0; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString argument = utf8(QByteArrayView(argv[i]));
        decoded.arguments << argument;
        if (utf8.hasError())
            decoded.invalid << argument;
    }
    return decoded;
}

QString commandLineProblem(const QCommandLineParser& parser, bool parsed, const QStringList& arguments,
                           const QList<ValueOption>& valueOptions, const QStringList& leftToQt)
{
    for (const QString& name : parser.unknownOptionNames())
        if (!leftToQt.contains(name))
            return QStringLiteral("unknown option \"%1\"").arg(asTyped(name, arguments));

    if (!parsed) {
        // Only the last argument can lack its value.
        const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
        for (const ValueOption& v : valueOptions)
            for (const QString& name : v.option->names())
                if (last == QLatin1String("--") + name || last == QLatin1Char('-') + name)
                    return QStringLiteral("%1 needs %2").arg(last, v.needs);
        // Unknown options left to Qt are the only other failure QGuiApplication may still clear.
        if (parser.unknownOptionNames().isEmpty())
            return parser.errorText();
    }

    for (const ValueOption& v : valueOptions)
        for (const QString& value : parser.values(*v.option))
            if (looksLikeOption(value))
                return QStringLiteral("--%1 needs %2, not the option \"%3\"")
                    .arg(v.option->names().constLast(), v.needs, value);
    return {};
}

QString writeOut(const QByteArray& bytes)
{
    // A reader that went away must end the program with a message and exit 1, not kill it silently.
    std::signal(SIGPIPE, SIG_IGN);
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout)
                             == static_cast<std::size_t>(bytes.size())
                         && std::fflush(stdout) == 0;
    if (written)
        return {};
    const int error = errno;
    std::clearerr(stdout);
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

void complain(const char* program, const QString& message)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    const QByteArray text = utf8(message);
    std::fprintf(stderr, "%s: %s\n", program, text.constData());
}

int writeAnswer(const char* program, const QString& text)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    const QString error = writeOut(utf8(text));
    if (error.isEmpty())
        return 0;
    complain(program, QStringLiteral("cannot write to standard output: ") + error);
    return ExitFailure;
}

} // namespace zorvanta
