// SPDX-License-Identifier: MIT
// zorvanta.cpp: the window program's entry point.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <optional>

#include "commandline.h"
#include "dictionaryplaces.h"
#include "qttranslations.h"
#include "uzorvanta.h"

namespace {

using namespace zorvanta;

constexpr const char* Program = "zorvanta";

// The options QGuiApplication and QApplication take out of the command line
// themselves. They are known only once the application object exists, and
// that needs a display, so until then they are let through unchecked.
const QStringList qtOptions = {
    QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),        QStringLiteral("qmljsdebugger"),      QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),       QStringLiteral("reverse"),
    QStringLiteral("session"),       QStringLiteral("display"),            QStringLiteral("geometry"),
    QStringLiteral("style"),         QStringLiteral("stylesheet"),         QStringLiteral("widgetcount"),
};

int refuse(const QString& message)
{
    complain(Program, message);
    complain(Program, QStringLiteral("try \"zorvanta --help\""));
    return ExitBadUsage;
}

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption dict{QStringLiteral("dict"),
                            QStringLiteral("Read the word list from <FILE>: one word a line, in UTF-8 or "
                                           "Windows-1251. Given again, the lists are merged."),
                            QStringLiteral("FILE")};

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Finds every word the next move can make on the 5x5 board of the Russian word game."));
        parser.addOption(dict);
        // Qt's own options are single words after one dash: "-platform offscreen".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }

    // What is wrong with `arguments`, leaving aside the options named in `leftToQt`.
    QString problem(const QStringList& arguments, const QStringList& leftToQt = {})
    {
        const bool parsed = parser.parse(arguments);
        QString found = commandLineProblem(parser, parsed, arguments, {{&dict, QStringLiteral("a file name")}},
                                           leftToQt);
        if (found.isEmpty() && parser.values(dict).contains(QString()))
            found = QStringLiteral("--dict needs a file name");
        return found;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Lower case, as the data folder is named where the word list is looked for:
    // the saved game, the player's words and a word list of his own share one folder.
    QCoreApplication::setApplicationName(QStringLiteral("zorvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVANTA_VERSION));

    // --help and --version answer before QApplication exists, since it needs a display.
    CommandLine commandLine;
    const QStringList arguments = decodeArguments(argc, argv).arguments;
    if (const QString problem = commandLine.problem(arguments, qtOptions); !problem.isEmpty())
        return refuse(problem);
    if (commandLine.parser.isSet(commandLine.help) || commandLine.parser.isSet(QStringLiteral("help-all"))) {
        // The help names the program as it was started, which Qt reads from the application object.
        QCoreApplication app(argc, argv);
        QString text = commandLine.parser.helpText();
        text += QStringLiteral("\nWithout --dict, the word list is the first of these files that opens:\n");
        for (const QString& place : dictionaryPlaces(programDir()))
            text += QStringLiteral("  ") + place + QLatin1Char('\n');
        return writeAnswer(Program, text);
    }
    if (commandLine.parser.isSet(commandLine.version))
        return writeAnswer(Program, QStringLiteral("zorvanta " ZORVANTA_VERSION "\n"));

    QApplication app(argc, argv);
    // Qt has taken its own options out by now: whatever is left must be ours.
    if (const QString problem = commandLine.problem(QCoreApplication::arguments()); !problem.isEmpty())
        return refuse(problem);
    if (const QStringList extra = commandLine.parser.positionalArguments(); !extra.isEmpty())
        return refuse(QStringLiteral("unexpected argument \"%1\"").arg(extra.constFirst()));

    // Qt's own buttons and menus in the language of the program's texts.
    installQtTranslations(app);
    QApplication::setDesktopFileName(QStringLiteral(ZORVANTA_APP_ID));
    // The window is laid out to the pixel and colours some texts black: one
    // style with its own light palette keeps it so on every desktop theme.
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/zorvanta-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/zorvanta-32.png"), QSize(32, 32));
    QApplication::setWindowIcon(icon);

    const QStringList dictionaries = commandLine.parser.values(commandLine.dict);
    TForm1 Form1(dictionaries.isEmpty() ? dictionaryPlaces(QCoreApplication::applicationDirPath()) : dictionaries,
                 dictionaries.isEmpty() ? TForm1::DictionarySource::FirstThatOpens
                                        : TForm1::DictionarySource::AllMerged);
    Form1.show();
    return app.exec();
}
