// SPDX-License-Identifier: MIT
// uzorvanta_dictionary.cpp: the word lists the window reads at start-up, and the player's own words merged into them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <new>

#include "cp1251text.h"
#include "dictionary.h"
#include "dictionaryplaces.h"
#include "gamestore.h"
#include "messages.h"
#include "tplayerwords.h"
#include "treplythread.h"
#include "uzorvanta.h"

namespace {

// Where the word list came from: "QT_LOGGING_RULES=zorvanta.dictionary.info=true" shows it.
Q_LOGGING_CATEGORY(lcDictionary, "zorvanta.dictionary", QtWarningMsg)

} // namespace

bool TForm1::isGameWord(const zorvanta::Word& word)
{
    return word.size() >= 2 && word.size() <= static_cast<std::size_t>(zorvanta::MaxWordLength)
           && std::all_of(word.begin(), word.end(), [](char c) {
                  const auto b = static_cast<unsigned char>(c);
                  return b >= zorvanta::LetterA && b <= zorvanta::LetterYa;
              });
}

QString TForm1::playerWordsFile()
{
    return gamestore::dataFolder() + QStringLiteral("/words.txt");
}

void TForm1::loadDictionary()
{
    DictionaryWords.clear();
    Trees = zorvanta::Trees{};
    dictionaryLog_.clear();
    // A dictionary that will not open, or that memory will not hold, is
    // reported, and start-up goes on with none: every command still works and
    // a solve simply finds no word.
    try {
        const zorvanta::DictionarySearch search =
            mergeDictionaries_ ? zorvanta::loadDictionaries(dictionaryPlaces_, DictionaryWords)
                               : zorvanta::loadDictionaryFrom(dictionaryPlaces_, DictionaryWords);
        if (search.loaded.isEmpty()) {
            QString details;
            if (search.tried.size() > 1) {
                details = QStringLiteral("Список искали в:\n") + search.tried.join(QLatin1Char('\n'))
                          + QStringLiteral("\n\nЧтобы взять другой список слов, запустите программу с --dict ФАЙЛ.");
            }
            // Also on the terminal, for a user who started the program from one.
            qCWarning(lcDictionary).noquote()
                << search.error + QStringLiteral("; tried ") + search.tried.join(QStringLiteral(", "));
            ShowError(messages::wordListError(search.error), details);
        } else {
            qCInfo(lcDictionary).noquote() << "read" << search.loaded << "with" << DictionaryWords.size() << "lines";
            dictionaryLog_ = search.log;
            mergePlayerWords();
        }
        zorvanta::BuildTrees(Trees, DictionaryWords);
    } catch (const std::bad_alloc&) {
        // Start-up goes on with no dictionary, not with the part that was
        // read, and its memory is free again. A build cut short may leave the
        // trees half made; a fresh value is empty whatever it left.
        zorvanta::WordList().swap(DictionaryWords);
        Trees = zorvanta::Trees{};
        ShowError(messages::outOfMemory());
    }
    Label77->setCaption(QString::number(DictionaryWords.size()));
}

void TForm1::mergePlayerWords()
{
    playerWords_.clear();
    playerWordsRefused_ = false;
    const QString file = playerWordsFile();
    if (!QFileInfo::exists(file))
        return;
    zorvanta::WordListReport report;
    if (const auto error = zorvanta::ReadWordList(QFile::encodeName(file).toStdString(), playerWords_, report)) {
        // Kept as it is: writing the player's list over would lose what it holds.
        playerWordsRefused_ = true;
        ShowError(messages::wordListError(QString::fromStdString(error->message)),
                  QStringLiteral("Свои слова не учитываются, пока файл не исправлен."));
        return;
    }
    const std::size_t repeats = zorvanta::MergeWords(DictionaryWords, playerWords_);
    dictionaryLog_ << QStringLiteral("Свои слова: %1, из них уже в словаре: %2").arg(report.kept).arg(repeats);
}

void TForm1::showDictionaryLog()
{
    for (const QString& line : std::as_const(dictionaryLog_))
        Memo2->appendPlainText(line);
}

bool TForm1::addPlayerWord(const zorvanta::Word& word)
{
    if (!isGameWord(word) || playerWordsRefused_ || solving_)
        return false;
    if (std::find(playerWords_.begin(), playerWords_.end(), word) != playerWords_.end())
        return true;
    zorvanta::WordList words = playerWords_;
    words.push_back(word);
    if (!savePlayerWords(words))
        return false;
    Memo2->appendPlainText(QStringLiteral("Слово %1 добавлено в свои слова").arg(fromCp1251(word)));
    solveAgain();
    return true;
}

bool TForm1::removePlayerWord(const zorvanta::Word& word)
{
    if (playerWordsRefused_ || solving_)
        return false;
    zorvanta::WordList words = playerWords_;
    const auto kept = std::remove(words.begin(), words.end(), word);
    if (kept == words.end())
        return false;
    words.erase(kept, words.end());
    if (!savePlayerWords(words))
        return false;
    Memo2->appendPlainText(QStringLiteral("Слово %1 убрано из своих слов").arg(fromCp1251(word)));
    solveAgain();
    return true;
}

void TForm1::solveAgain()
{
    // The new trees took the analysis' colours away, and a word may have come
    // or gone: a list on show is found again, as after a step.
    if (!ResultList.empty())
        solveAfterChange();
}

void TForm1::openPlayerWords()
{
    if (solving_)
        return;
    TPlayerWords dialog(this);
    dialog.exec();
}

QMenu* TForm1::resultMenu(int row)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row >= 0 && row < static_cast<int>(ResultList.size())) {
        const zorvanta::Word word = ResultList[static_cast<std::size_t>(resultIndex(row))];
        if (isPlayerWord(word))
            menu->addAction(QStringLiteral("Убрать %1 из своих слов").arg(fromCp1251(word)), this,
                            [this, word] { removePlayerWord(word); });
    }
    menu->addAction(QStringLiteral("Свои слова… (Ctrl+D)"), this, &TForm1::openPlayerWords);
    return menu;
}

bool TForm1::isPlayerWord(const zorvanta::Word& word) const
{
    return std::find(playerWords_.begin(), playerWords_.end(), word) != playerWords_.end();
}

bool TForm1::savePlayerWords(const zorvanta::WordList& words)
{
    const QString file = playerWordsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // UTF-8, so the player can read and mend the file in any editor; the
    // reader takes it as it takes any list a player brings.
    QByteArray text;
    for (const zorvanta::Word& w : words)
        text += fromCp1251(w).toUtf8() + '\n';
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        ShowError(QStringLiteral("Не удаётся записать файл ") + file, out.errorString());
        return false;
    }
    // The analysis reads the trees: it lets go of them before they are built
    // again. A review's values were of the old word list.
    dropReview();
    StopReplies();
    while (isReplyThreadBusy())
        QThread::msleep(1);
    loadDictionary();
    return true;
}

QMenu* TForm1::historyMenu(int step)
{
    if (step < 0 || static_cast<std::size_t>(step) >= game_.steps().size())
        return nullptr;
    const zorvanta::Step& s = game_.steps()[static_cast<std::size_t>(step)];
    // The record keeps the mark it was played with, so the entry stays
    // to take the word out again.
    if (s.kind != zorvanta::Step::Kind::Move || s.inDictionary)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const zorvanta::Word word = s.word;
    if (isPlayerWord(word))
        menu->addAction(QStringLiteral("Убрать из словаря"), this, [this, word] { removePlayerWord(word); });
    else
        menu->addAction(QStringLiteral("Добавить в словарь"), this, [this, word] { addPlayerWord(word); });
    return menu;
}
