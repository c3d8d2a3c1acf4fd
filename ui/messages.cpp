// SPDX-License-Identifier: MIT
// messages.cpp: texts the window shows that the core writes in English, or that stand in for the platform's own.
#include "messages.h"

#include <QLocale>
#include <QRegularExpression>
#include <utility>

namespace messages {

namespace {

// Chooses the wording of errors and titles for the window. The texts that replace the platform's
// own follow the default locale through russianLocale(). russian() instead runs a core message
// against the table of patterns, where the first match wins, and carries the captured fragments
// over into the Russian sentence. wordListError() joins the two: it takes out the file-opening
// error, which follows the locale, and hands the rest to russian(), which translates under any
// locale.
bool russianLocale()
{
    // Asked afresh at each call, so a later QLocale::setDefault() changes the next text. Only the
    // language counts, not the territory.
    return QLocale().language() == QLocale::Russian;
}

// The core's reasons, whole or with a part kept as it came (a word of the
// file, a file name, a number). The order matters only where one pattern
// holds another.
const std::pair<const char*, const char*> reasons[] = {
    // A saved game.
    {R"(the file is larger than 64 KiB, far more than any game)", "файл больше 64 КиБ, гораздо больше любой игры"},
    {R"(this is not a saved game: it does not begin with "zorvanta-game 1")",
     "это не сохранённая игра: файл не начинается с «zorvanta-game 1»"},
    {R"(the file's format version( "[^"]*")? is not 1, the version this program reads)",
     "версия формата файла\\1 не 1, а программа читает только версию 1"},
    {R"(expected "first you" or "first opponent")", "ожидалось «first you» или «first opponent»"},
    {R"(who moves first is "you" or "opponent")", "кто ходит первым — «you» или «opponent»"},
    {R"(expected the start position: "start" and five rows of five cells)",
     "ожидалась начальная позиция: «start» и пять рядов по пять клеток"},
    {R"(the start position is five rows of five cells, each a capital А..Я or \*, the rows separated by /)",
     "начальная позиция — пять рядов по пять клеток, в каждой заглавная А..Я или *, ряды через /"},
    {R"(the start word comes once, right after the start position)",
     "начальное слово идёт один раз, сразу после начальной позиции"},
    {R"(the start word is 2 to 10 capitals А..Я)", "начальное слово — от 2 до 10 заглавных А..Я"},
    {R"("redo" stands alone on its line)", "«redo» стоит в строке один"},
    {R"(a second "redo": the steps that can be redone begin only once)",
     "второе «redo»: шаги, которые можно вернуть, начинаются только один раз"},
    {R"(a move is: move, the player, the cell ROW,COLUMN, its letter, the word, and the word's cells ROW,COLUMN)",
     "ход — это move, игрок, клетка РЯД,СТОЛБЕЦ, её буква, слово и клетки слова РЯД,СТОЛБЕЦ"},
    {R"(the player of a move is "you" or "opponent")", "игрок хода — «you» или «opponent»"},
    {R"(the move's cell is ROW,COLUMN, each 1 to 5)", "клетка хода — РЯД,СТОЛБЕЦ, каждый от 1 до 5"},
    {R"(the move's letter is one capital А..Я)", "буква хода — одна заглавная А..Я"},
    {R"(the move's word is 2 to 10 capitals А..Я)", "слово хода — от 2 до 10 заглавных А..Я"},
    {R"(the word's cells are ROW,COLUMN, each 1 to 5, after the word)",
     "клетки слова — РЯД,СТОЛБЕЦ, каждый от 1 до 5, после слова"},
    {R"(the word has more cells than letters)", "у слова клеток больше, чем букв"},
    {R"(it is your turn, not the opponent's)", "сейчас ваш ход, а не соперника"},
    {R"(it is the opponent's turn, not yours)", "сейчас ход соперника, а не ваш"},
    {R"(it is your turn, not yours)", "сейчас ваш ход"},
    {R"(it is the opponent's turn, not the opponent's)", "сейчас ход соперника"},
    {R"(a pass is "pass you" or "pass opponent")", "пропуск — «pass you» или «pass opponent»"},
    {R"((exclude|include) takes one word of 2 to 10 capitals А..Я)", "после \\1 идёт одно слово от 2 до 10 заглавных А..Я"},
    {R"(a position set up is five rows of five cells, each a capital А..Я or \*, the rows separated by /)",
     "расстановка — пять рядов по пять клеток, в каждой заглавная А..Я или *, ряды через /"},
    {R"(unknown step( "[^"]*")?)", "неизвестный шаг\\1"},
    {R"(the file is empty)", "файл пуст"},
    {R"(the file ends before the start position)", "файл кончается до начальной позиции"},
    {R"(no step follows "redo")", "после «redo» нет ни одного шага"},
    // A step the record refuses.
    {R"(the cell already holds a letter)", "в клетке уже есть буква"},
    {R"(the cell is not on the board)", "клетки нет на поле"},
    {R"(the letter is not one of the 32 Russian capitals)", "буква — не одна из 32 русских заглавных"},
    {R"(the word's cells are not each on the board, used once and beside the one before)",
     "клетки слова не все на поле, не по разу или не рядом с предыдущей"},
    {R"(the word does not pass through the new letter)", "слово не проходит через новую букву"},
    {R"(the word passes through another empty cell)", "слово проходит через другую пустую клетку"},
    {R"(the word's cells do not spell the word)", "клетки слова не складываются в это слово"},
    {R"(the word has already been used or excluded)", "слово уже было или исключено"},
    {R"(a word is 2 to 10 Russian capitals)", "слово — от 2 до 10 русских заглавных"},
    {R"(the board is full and the game is over)", "поле заполнено, игра окончена"},
    {R"(the word is not among the exclusions)", "слова нет среди исключений"},
    {R"(a cell holds something other than a Russian capital or an empty mark)",
     "в клетке не русская заглавная и не знак пустой клетки"},
    {R"(unknown error)", "неизвестная ошибка"},
    // A word list.
    {R"((.*): the word list is in UTF-16; save it as UTF-8 or Windows-1251)",
     "\\1: список слов в кодировке UTF-16; сохраните его в UTF-8 или Windows-1251"},
    {R"((.*): line (\d+) holds the byte (\S+), so this is no word list; a word list is text, one word a line, in UTF-8 or Windows-1251)",
     "\\1: в строке \\2 байт \\3, значит, это не список слов; список слов — текст, по слову в строке, в UTF-8 или Windows-1251"},
};

} // namespace

QString confirmTitle()
{
    return russianLocale() ? QStringLiteral("Подтверждение") : QStringLiteral("Confirm");
}

QString cannotOpenFile(const QString& file)
{
    // The parentheses make the name follow either wording: + binds tighter than ?:, so without
    // them the Russian text would come without the name.
    return (russianLocale() ? QStringLiteral("Не удаётся открыть файл ") : QStringLiteral("Cannot open file ")) + file;
}

QString outOfMemory()
{
    return russianLocale() ? QStringLiteral("Недостаточно памяти") : QStringLiteral("Out of memory");
}

// Recognises the opening error by its English beginning and builds it again with cannotOpenFile().
// For "Cannot open file words.txt" the prefix is 17 characters, so mid(17) leaves "words.txt".
QString wordListError(const QString& message)
{
    // Must match the incoming English wording, final space included; otherwise the error goes to
    // russian(), whose table has no entry for it, and stays English.
    static const QString cannotOpen = QStringLiteral("Cannot open file ");
    if (message.startsWith(cannotOpen))
        return cannotOpenFile(message.mid(cannotOpen.size()));
    // The temporary UTF-8 string lives until the end of this full expression, long enough for the
    // view russian() receives; the result is a QString of its own.
    return russian(message.toStdString());
}

QString russian(std::string_view coreMessage)
{
    const QString text = QString::fromUtf8(coreMessage.data(), static_cast<qsizetype>(coreMessage.size()));
    for (const auto& [english, russianText] : reasons) {
        // The anchors make an entry cover the message from end to end, so a known phrase inside a
        // longer unknown message doesn't replace the whole of it. Table entries are regular
        // expressions: a literal * has to be written \*, and a round bracket captures.
        const QRegularExpression pattern(QLatin1Char('^') + QString::fromUtf8(english) + QLatin1Char('$'));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            continue;
        QString out = QString::fromUtf8(russianText);
        // The parts kept: a quoted word of the file comes in «», as the Russian texts quote.
        for (int i = match.lastCapturedIndex(); i >= 1; --i) {
            // The leading space belongs to the captured part, so the test looks for a space and a
            // quote. For the four characters space, quote, 5, quote, mid(2, 1) takes the 5, and
            // the result is a space and «5».
            QString part = match.captured(i);
            if (part.startsWith(QStringLiteral(" \"")) && part.endsWith(QLatin1Char('"')))
                part = QStringLiteral(" «") + part.mid(2, part.size() - 3) + QStringLiteral("»");
            // Counting down puts group 1 in last. In the word-list entries that is a file name,
            // which may itself hold a backslash and a digit: with C:\2024\list.txt put in first,
            // the pass for group 2 would overwrite the \2 inside the path.
            out.replace(QStringLiteral("\\%1").arg(i), part);
        }
        return out;
    }
    // No entry matched and the message goes back in English, so a new core error needs a table
    // entry to appear in Russian.
    return text;
}

} // namespace messages
