// SPDX-License-Identifier: MIT
// uzorvanta_settings.cpp: what the window remembers between starts, and its data folder kept tidy.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "gamestore.h"
#include "tgamepanel.h"
#include "uzorvanta.h"

namespace {
const QString emptyBoardKey = QStringLiteral("newGame/emptyBoard");
const QString bestMovesFirstKey = QStringLiteral("results/bestMovesFirst");
const QString geometryKey = QStringLiteral("window/geometry");
const QString gameFolderKey = QStringLiteral("files/lastFolder");
const QString thinkTimeKey = QStringLiteral("analysis/thinkMs");
} // namespace

QString TForm1::settingsFile()
{
    // A file named outright, rather than QSettings' organisation and
    // application: the program has no organisation, and a test's file follows
    // QStandardPaths into its own scope.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/zorvanta.conf");
}

void TForm1::loadSettings()
{
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    CheckBox1->setChecked(settings.value(emptyBoardKey, true).toBool());
    sortByAdviceAction->setChecked(settings.value(bestMovesFirstKey, false).toBool());
    // Only the panel's choices count; anything else keeps the two seconds.
    if (const int ms = settings.value(thinkTimeKey, 2000).toInt(); GamePanel->ThinkTime->findData(ms) >= 0)
        setThinkTime(ms);
    // Qt checks the place against the screens there are now, and says whether it took it.
    positionRestored_ = restoreGeometry(settings.value(geometryKey).toByteArray());
}

void TForm1::saveSettings()
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(emptyBoardKey, CheckBox1->isChecked());
    settings.setValue(bestMovesFirstKey, sortByAdviceAction->isChecked());
    settings.setValue(thinkTimeKey, adviceBudgetMs);
    settings.setValue(geometryKey, saveGeometry());
}

void TForm1::tidyDataFolder()
{
    const QString folder = gamestore::dataFolder();
    // Earlier versions were named with a capital, and kept the game in a
    // folder of that name, apart from where the word list is looked for.
    const QString name = QCoreApplication::applicationName();
    const QString oldFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                              + name.left(1).toUpper() + name.mid(1);
    if (const QStringList moved = gamestore::adoptOldFolder(oldFolder, folder); !moved.isEmpty())
        startLog_ << QStringLiteral("Перенесено из %1 в %2: %3").arg(oldFolder, folder, moved.join(QStringLiteral(", ")));
    if (const QStringList removed = gamestore::removeLeftovers(folder); !removed.isEmpty())
        startLog_ << QStringLiteral("Удалены остатки прерванного сохранения: %1").arg(removed.join(QStringLiteral(", ")));
}

QString TForm1::gameFolder() const
{
    // A folder since removed, or on a disc no longer there, is never offered.
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    for (const QString& folder : {settings.value(gameFolderKey).toString(),
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void TForm1::rememberGameFolder(const QString& folder)
{
    QSettings(settingsFile(), QSettings::IniFormat).setValue(gameFolderKey, folder);
}
