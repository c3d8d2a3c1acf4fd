// SPDX-License-Identifier: MIT
// uzorvanta_game.cpp: the window's whole game: its record, both players' moves, undo, and the game kept on disk.
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "cp1251text.h"
#include "gamestore.h"
#include "messages.h"
#include "tgamepanel.h"
#include "tmovedelegate.h"
#include "uDerevo.h"
#include "uzorvanta.h"
#include "wordtext.h"

namespace {

using zorvanta::BoardSize;

// Ctrl+Z and Ctrl+Y in the word box are the box's own while it holds text;
// once it is empty (as recording a word leaves it) they undo and redo the game.
class WordBoxUndo : public QObject {
public:
    explicit WordBoxUndo(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !box_->text().isEmpty())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Filtered out unaccepted, the key goes on to the window's shortcut.
        return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
               || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
    }

private:
    QLineEdit* box_;
};
using zorvanta::Player;
using zorvanta::Star;

QString letterText(unsigned char letter)
{
    const char byte = static_cast<char>(letter);
    return fromCp1251({&byte, 1});
}

QString turnText(Player player)
{
    return player == Player::You ? QStringLiteral("ваш ход") : QStringLiteral("ход соперника");
}

// Where and why a saved game would not read: "строка 3: ...".
QString damageText(const gamestore::Loaded& loaded)
{
    return loaded.line > 0 ? QStringLiteral("строка %1: %2").arg(loaded.line).arg(loaded.reason) : loaded.reason;
}

QString gameFileFilter()
{
    return QStringLiteral("Игры Zorvanta (*.txt);;Все файлы (*)");
}

} // namespace

void TForm1::connectGame()
{
    autosavePath_ = gamestore::autosavePath();
    GamePanel = new TGamePanel(game_, this);
    GamePanel->setGeometry(610, 8, TGamePanel::PanelWidth, 436);
    connect(this, &TForm1::gameChanged, GamePanel, &TGamePanel::gameChanged);
    // Tab reaches the panel after the design area's controls, then goes round to the board.
    setTabOrder(CheckBox1, GamePanel->FirstYou);
    setTabOrder(GamePanel->FirstYou, GamePanel->FirstOpponent);
    setTabOrder(GamePanel->FirstOpponent, GamePanel->History);
    connect(GamePanel, &TGamePanel::undoRequested, this, &TForm1::UndoStep);
    connect(GamePanel, &TGamePanel::redoRequested, this, &TForm1::RedoStep);
    connect(GamePanel, &TGamePanel::passRequested, this, &TForm1::PassTurn);
    connect(GamePanel, &TGamePanel::setUpRequested, this, &TForm1::StartFromShownPosition);
    connect(GamePanel, &TGamePanel::firstPlayerChosen, this, &TForm1::ChooseFirstPlayer);
    connect(GamePanel, &TGamePanel::stepSelected, this, &TForm1::ShowHistoryStep);
    StringGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        resultMenu(StringGrid3->rowAt(at.y()))->popup(StringGrid3->viewport()->mapToGlobal(at));
    });
    GamePanel->History->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GamePanel->History, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = historyMenu(GamePanel->History->rowAt(at.y())))
            menu->popup(GamePanel->History->viewport()->mapToGlobal(at));
    });

    // As with the other commands, each key clicks its button, so a key does
    // nothing while its button is disabled, during a solve too.
    auto addShortcut = [this](const QList<QKeySequence>& keys, auto command) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, command);
    };
    new WordBoxUndo(Edit1);
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { GamePanel->UndoButton->click(); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                [this] { GamePanel->RedoButton->click(); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { GamePanel->PassButton->click(); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SaveGameAs(); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OpenGame(); });
}

// --- The board on show against the record -------------------------------------------

std::optional<TForm1::PendingLetter> TForm1::newLetter() const
{
    const zorvanta::Board& recorded = game_.board();
    std::optional<PendingLetter> pending;
    for (int i = 0; i < BoardSize * BoardSize; ++i) {
        const unsigned char shown = Board.cells[static_cast<std::size_t>(i)];
        const unsigned char was = recorded.cells[static_cast<std::size_t>(i)];
        if (shown == was)
            continue;
        if (was != Star || pending)
            return std::nullopt;
        pending = PendingLetter{i / BoardSize + 1, i % BoardSize + 1, shown};
    }
    if (!pending || !zorvanta::isCapital(pending->letter))
        return std::nullopt;
    return pending;
}

std::optional<TForm1::PendingLetter> TForm1::pendingLetter() const
{
    const zorvanta::Board& recorded = game_.board();
    const std::optional<PendingLetter> pending = newLetter();
    if (!pending)
        return std::nullopt;
    // A word through the new letter needs a letter beside it; a lone letter is a position being set up.
    const int r = pending->row, c = pending->column;
    const auto filled = [&](int row, int column) {
        return row >= 1 && row <= BoardSize && column >= 1 && column <= BoardSize
               && zorvanta::cellAt(recorded, row, column) != Star;
    };
    if (!filled(r - 1, c) && !filled(r + 1, c) && !filled(r, c - 1) && !filled(r, c + 1))
        return std::nullopt;
    return pending;
}

std::optional<TForm1::PendingLetter> TForm1::loneLetter() const
{
    if (zorvanta::CountFilledCells(game_.board()) == 0)
        return std::nullopt; // the first letter of a position being set up
    // pendingLetter() takes a letter with a neighbour; only one without is left here.
    const std::optional<PendingLetter> lone = newLetter();
    return lone && !pendingLetter() ? lone : std::nullopt;
}

bool TForm1::isSettingUp() const
{
    return Board.cells != game_.board().cells && !pendingLetter();
}

void TForm1::showBoardState()
{
    if (!GamePanel)
        return;
    const std::optional<PendingLetter> pending = pendingLetter();
    const bool differs = Board.cells != game_.board().cells;
    const bool settingUp = differs && !pending;
    GamePanel->setSetUpOffered(settingUp);
    GamePanel->setPassAllowed(!settingUp && !pending);
    GamePanel->setBoardDiffers(differs);

    QString hint;
    if (zorvanta::CountFilledCells(Board) == 0) {
        // Nothing to find on it, and the search says nothing there: the hint does.
        hint = QStringLiteral("Поле пустое: впишите начальное слово в среднюю строку или вставьте поле "
                              "(Ctrl+V). Или снимите флажок «пустое поле новой игры» и нажмите Ctrl+N.");
    } else if (game_.isOver()) {
        hint = QStringLiteral("Поле заполнено, игра окончена. Новая игра — Ctrl+N; «Отменить» вернёт последний ход.");
    } else if (pending) {
        hint = QStringLiteral("%1 в клетке %2,%3 — %4. Enter записывает первое слово списка слева, двойной "
                              "щелчок — любое; нет его слова в списке — впишите в поле и нажмите Enter.")
                   .arg(letterText(pending->letter))
                   .arg(pending->row)
                   .arg(pending->column)
                   .arg(turnText(game_.turn()));
    } else if (const std::optional<PendingLetter> lone = loneLetter()) {
        hint = QStringLiteral("%1 в клетке %2,%3 не касается ни одной буквы поля, а слово читается по соседним "
                              "клеткам: через неё слова не составить. Ход ставит букву рядом с буквой поля; "
                              "для новой расстановки — «Начать с этой позиции».")
                   .arg(letterText(lone->letter))
                   .arg(lone->row)
                   .arg(lone->column);
    } else if (settingUp) {
        hint = QStringLiteral("Поле отличается от записанной игры. «Начать с этой позиции» записывает его "
                              "(исключения остаются), F5 ищет слова на нём, Ctrl+Z возвращает записанное.");
    } else if (game_.turn() == Player::You) {
        hint = QStringLiteral("Ваш ход: двойной щелчок или Enter по слову в списке слева делает показанный ход.");
    } else {
        hint = QStringLiteral("Ход соперника: щёлкните клетку, куда он поставил букву, и выберите эту букву внизу.");
    }
    GamePanel->setHint(hint);
}

// --- Changing the record ----------------------------------------------------------------

void TForm1::keepReplacedGame()
{
    // Before start-up has looked at the last save, the game on hand is the blank one it begins with.
    if (!storeReady_ || game_.steps().empty())
        return;
    const QString path = gamestore::previousPath(autosavePath_);
    QString error;
    if (gamestore::save(path, game_, &error))
        Memo2->appendPlainText(QStringLiteral("Прежняя игра сохранена в %1; открыть её снова — Ctrl+O.").arg(path));
    else
        Memo2->appendPlainText(QStringLiteral("Прежняя игра не сохранена в %1: %2").arg(path, error));
}

void TForm1::startNewRecord()
{
    keepReplacedGame();
    game_ = zorvanta::Game(zorvanta::StartOfNewGame(CheckBox1->isChecked()));
    Board.cells = game_.board().cells;
    ExclusionList = game_.exclusions();
    resultsPending_.reset();
    autosave();
    emit gameChanged();
}

void TForm1::recordChanged(bool boardFollows)
{
    resultsPending_.reset();
    if (boardFollows) {
        Board.cells = game_.board().cells;
        ShowBoard();
    }
    ExclusionList = game_.exclusions();
    ShowExclusions();
    autosave();
    emit gameChanged();
    showBoardState();
    solveAfterChange();
}

void TForm1::recordMove(const zorvanta::Move& move, const zorvanta::Word& word, bool inDictionary)
{
    // A move played from a solve of a board set up by hand keeps that board:
    // the set-up is recorded first, then the move, each a step of its own.
    zorvanta::Game next = game_;
    if (!resultsPending_ && Board.cells != game_.board().cells)
        next.SetUp(Board.cells);
    if (const std::optional<zorvanta::GameError> error = next.Play(move, word, inDictionary)) {
        ShowMessage(QStringLiteral("Ход не записан: %1.").arg(messages::russian(zorvanta::describe(*error))));
        return;
    }
    game_ = std::move(next);
    // The move's cell is the target, as if the letter had been put in by hand.
    Board.CurCol = move.column - 1;
    Board.CurRow = move.row - 1;
    StringGrid1->setCurrentCell(move.row - 1, move.column - 1);
    Edit1->clear();
    recordChanged(true);
}

void TForm1::backToRecord()
{
    resultsPending_.reset();
    Board.cells = game_.board().cells;
    ShowBoard();
    Memo2->appendPlainText(QStringLiteral("Поле возвращено к записанной игре."));
    solveAfterChange();
}

void TForm1::UndoStep()
{
    if (solving_)
        return;
    // A board that differs from the record (his letter still waiting for its
    // word, a stray letter, a paste) is undone first, on its own: a recorded
    // step goes only at the next undo, so the turn stays with the record.
    if (Board.cells != game_.board().cells)
        backToRecord();
    else if (game_.Undo())
        recordChanged(true);
}

void TForm1::RedoStep()
{
    if (!solving_ && game_.Redo())
        recordChanged(true);
}

void TForm1::PassTurn()
{
    if (!solving_ && !game_.Pass())
        recordChanged(true);
}

void TForm1::StartFromShownPosition()
{
    if (!solving_ && !game_.SetUp(Board.cells))
        recordChanged(true);
}

void TForm1::ChooseFirstPlayer(Player player)
{
    if (game_.setFirstPlayer(player)) {
        autosave();
        emit gameChanged();
        showBoardState();
    }
}

bool TForm1::canExclude(const zorvanta::Word& word)
{
    zorvanta::Game trial = game_;
    const std::optional<zorvanta::GameError> error = trial.Exclude(word);
    if (!error)
        return true;
    ShowMessage(*error == zorvanta::GameError::WordUsed
                    ? QStringLiteral("Слово %1 уже в исключениях.").arg(fromCp1251(word))
                    : QStringLiteral("Исключить можно только слово из русских букв, от 2 до %1 букв. "
                                     "Слово не добавлено в исключения.")
                          .arg(zorvanta::MaxWordLength));
    return false;
}

bool TForm1::ExcludeWord(const zorvanta::Word& word)
{
    if (!canExclude(word) || game_.Exclude(word))
        return false;
    // A hand exclusion changes no letter: a board being set up stays on show.
    recordChanged(false);
    return true;
}

bool TForm1::IncludeWord(const zorvanta::Word& word)
{
    if (solving_ || game_.Include(word))
        return false;
    recordChanged(false);
    return true;
}

bool TForm1::RecordTypedMove(const QString& text)
{
    const std::optional<PendingLetter> pending = pendingLetter();
    if (!pending)
        return false;
    const std::optional<std::string> bytes = toCp1251(text);
    const zorvanta::Word word = bytes ? zorvanta::upperCase(zorvanta::trimmed(*bytes)) : zorvanta::Word();
    const QString shown = bytes ? fromCp1251(word) : text.trimmed();
    const QString where = QStringLiteral("%1 в клетке %2,%3").arg(letterText(pending->letter)).arg(pending->row).arg(pending->column);
    if (word.empty())
        return false;
    if (game_.isExcluded(word)) {
        ShowMessage(QStringLiteral("Слово %1 уже было в этой игре или исключено. Ход не записан.").arg(shown));
        return false;
    }
    std::vector<zorvanta::Move> moves = zorvanta::FindMoves(game_.board(), word);
    std::erase_if(moves, [&](const zorvanta::Move& m) {
        return m.row != pending->row || m.column != pending->column || m.letter != pending->letter;
    });
    if (moves.empty()) {
        ShowMessage(QStringLiteral("Слово %1 не читается по соседним клеткам через букву %2. Ход не записан.")
                        .arg(shown, where));
        return false;
    }
    const bool known = zorvanta::WordExists(Trees, word, static_cast<int>(word.size()));
    recordMove(moves.front(), word, known);
    return true;
}

// --- Solving after a change ---------------------------------------------------------------

void TForm1::clearResults()
{
    ResultList.clear();
    ShowResults();
    Label8->setCaption(QStringLiteral("0"));
    SetResultRowCount(1);
}

void TForm1::solveAfterChange()
{
    if (solving_)
        return;
    const int filled = zorvanta::CountFilledCells(Board);
    if (filled == 0 || filled == BoardSize * BoardSize) {
        clearResults(); // nothing to find, and the old list belongs to another board
        return;
    }
    if (pendingLetter())
        solveForPendingLetter();
    else if (Board.cells == game_.board().cells)
        SpeedButton1Click();
}

void TForm1::boardEdited()
{
    if (solving_)
        return;
    // Results of another board could name words this one cannot make: the
    // record's board and his letter are solved again, a board being set up
    // waits for F5 with no list.
    if (pendingLetter()) {
        solveForPendingLetter();
        return;
    }
    resultsPending_.reset();
    if (Board.cells == game_.board().cells)
        solveAfterChange();
    else
        clearResults();
}

void TForm1::solveForPendingLetter()
{
    const std::optional<PendingLetter> pending = pendingLetter();
    if (!pending && resultsPending_) {
        // The words through a letter no longer on show: no list is better than that one.
        resultsPending_.reset();
        clearResults();
    }
    if (solving_ || !pending)
        return;
    solvingFor_ = pending;
    SpeedButton1Click();
    solvingFor_.reset();
}

const zorvanta::Board& TForm1::boardToSolve() const
{
    return solvingFor_ ? game_.board() : Board;
}

void TForm1::keepPendingResults()
{
    resultsPending_ = solvingFor_;
    if (!solvingFor_)
        return;
    const PendingLetter pending = *solvingFor_;
    std::erase_if(ResultList, [&](const zorvanta::Word& word) {
        const std::vector<zorvanta::Move> moves = zorvanta::FindMoves(game_.board(), word);
        return std::none_of(moves.begin(), moves.end(), [&](const zorvanta::Move& m) {
            return m.row == pending.row && m.column == pending.column && m.letter == pending.letter;
        });
    });
    std::stable_sort(ResultList.begin(), ResultList.end(),
                     [](const zorvanta::Word& a, const zorvanta::Word& b) { return a.size() > b.size(); });
}

std::vector<zorvanta::Move> TForm1::resultMoves(const zorvanta::Word& word) const
{
    if (!resultsPending_)
        return zorvanta::FindMoves(Board, word);
    // Meant for a letter no longer on show: no move until the next solve.
    if (pendingLetter() != resultsPending_)
        return {};
    std::vector<zorvanta::Move> moves = zorvanta::FindMoves(game_.board(), word);
    std::erase_if(moves, [this](const zorvanta::Move& m) {
        return m.row != resultsPending_->row || m.column != resultsPending_->column || m.letter != resultsPending_->letter;
    });
    return moves;
}

// --- The history on the board view --------------------------------------------------------

void TForm1::ShowHistoryStep(int index)
{
    ClearMove();
    if (solving_ || index < 0 || static_cast<std::size_t>(index) >= game_.steps().size())
        return;
    const zorvanta::Step& step = game_.steps()[static_cast<std::size_t>(index)];
    if (step.kind != zorvanta::Step::Kind::Move)
        return;
    const int length = static_cast<int>(step.move.chain.size());
    for (int n = 1; n <= length; ++n) {
        const zorvanta::Cell cell = step.move.chain[static_cast<std::size_t>(n - 1)];
        QTableWidgetItem* item = StringGrid1->item(cell.row - 1, cell.column - 1);
        item->setData(TMoveDelegate::StepRole, n);
        item->setData(TMoveDelegate::LengthRole, length);
    }
    StringGrid1->item(step.move.row - 1, step.move.column - 1)->setData(TMoveDelegate::LetterRole, letterText(step.move.letter));
    QString caption = QStringLiteral("шаг %1: %2").arg(index + 1).arg(fromCp1251(step.word));
    // The review's better move beside it, its letter in a colour of its own.
    if (const zorvanta::MoveReview* review = reviewOf(static_cast<std::size_t>(index));
        review && review->lettersLost > 0 && !review->best.isPass()) {
        StringGrid1->item(review->best.row - 1, review->best.column - 1)
            ->setData(TMoveDelegate::BetterLetterRole, letterText(review->best.letter));
        // The word alone may not tell them apart: the same word can go elsewhere.
        caption = QStringLiteral("шаг %1; лучше: %2,%3 %4 %5")
                      .arg(index + 1)
                      .arg(review->best.row)
                      .arg(review->best.column)
                      .arg(letterText(review->best.letter), fromCp1251(review->best.word));
    }
    Label82->setCaption(caption);
    Label82->show();
}

// --- The game on disk ------------------------------------------------------------------------

void TForm1::autosave()
{
    if (!storeReady_)
        return;
    QString error;
    if (!gamestore::save(autosavePath_, game_, &error))
        Memo2->appendPlainText(QStringLiteral("Игра не сохранена в %1: %2").arg(autosavePath_, error));
}

void TForm1::solveWhenShown()
{
    // Start-up runs inside the constructor; the search waits for the event
    // loop, and is left to whatever changed the game or the board by then.
    if (zorvanta::CountFilledCells(Board) == 0)
        return;
    QTimer::singleShot(0, this, [this, restored = game_, cells = Board.cells] {
        if (!solving_ && game_ == restored && Board.cells == cells && ResultList.empty())
            solveAfterChange();
    });
}

void TForm1::restoreSavedGame()
{
    storeReady_ = true;
    const gamestore::Loaded loaded = gamestore::load(autosavePath_);
    if (loaded.missing) {
        solveWhenShown(); // a new game's start word
        return;
    }
    if (loaded.game) {
        game_ = *loaded.game;
        Board.cells = game_.board().cells;
        ShowBoard();
        ExclusionList = game_.exclusions();
        ShowExclusions();
        emit gameChanged();
        showBoardState();
        Memo2->appendPlainText(QStringLiteral("Игра восстановлена: шагов %1, вы — %2, соперник — %3.")
                                   .arg(game_.position())
                                   .arg(game_.score(Player::You))
                                   .arg(game_.score(Player::Opponent)));
        solveWhenShown();
        return;
    }
    const QString where = damageText(loaded);
    const QString aside = gamestore::moveAside(autosavePath_);
    if (aside.isEmpty()) {
        // Left where it is, and not written over, so nothing is lost; this game goes unsaved.
        storeReady_ = false;
        Memo2->appendPlainText(QStringLiteral("Сохранённая игра повреждена (%1) и не перенесена; "
                                              "эта игра не будет сохраняться.").arg(where));
        ShowError(QStringLiteral("Сохранённая игра не прочитана: ") + where,
                  QStringLiteral("Файл оставлен на месте: %1\nПока он там, эта игра не будет сохраняться.")
                      .arg(autosavePath_));
        return;
    }
    Memo2->appendPlainText(QStringLiteral("Сохранённая игра повреждена (%1), файл перенесён в %2. Начата новая игра.")
                               .arg(where, aside));
    autosave();
    ShowError(QStringLiteral("Сохранённая игра не прочитана: ") + where,
              QStringLiteral("Файл сохранён как %1\nНачата новая игра.").arg(aside));
}

bool TForm1::saveGameTo(const QString& path)
{
    QString error;
    if (gamestore::save(path, game_, &error))
        return true;
    ShowError(QStringLiteral("Игра не сохранена"), path + QStringLiteral(": ") + error);
    return false;
}

bool TForm1::openGameFrom(const QString& path)
{
    const gamestore::Loaded loaded = gamestore::load(path);
    if (!loaded.game) {
        ShowError(loaded.missing ? QStringLiteral("Файл не открыт: его нет") : QStringLiteral("Игра не прочитана: ") + damageText(loaded),
                  path);
        return false;
    }
    keepReplacedGame();
    game_ = *loaded.game;
    Memo2->appendPlainText(QStringLiteral("Игра открыта из %1.").arg(path));
    recordChanged(true);
    return true;
}

void TForm1::SaveGameAs()
{
    if (solving_)
        return;
    const QString path = chooseGameFile(QFileDialog::AcceptSave);
    if (!path.isEmpty() && saveGameTo(path))
        Memo2->appendPlainText(QStringLiteral("Игра сохранена в %1.").arg(path));
}

void TForm1::OpenGame()
{
    if (solving_)
        return;
    // Steps undone count too: they could still be redone.
    if (!game_.steps().empty()
        && !Confirm(QStringLiteral("Открыть игру из файла? Текущая игра будет заменена; она останется "
                                   "в файле game-previous.txt в папке данных программы.")))
        return;
    const QString path = chooseGameFile(QFileDialog::AcceptOpen);
    if (!path.isEmpty())
        openGameFrom(path);
}

QString TForm1::chooseGameFile(QFileDialog::AcceptMode mode)
{
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(this, saving ? QStringLiteral("Сохранить игру") : QStringLiteral("Открыть игру"),
                       gameFolder(), gameFileFilter());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without one gets the suffix the filter shows, so the file is there the next time.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (saving)
        dialog.selectFile(QStringLiteral("game.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    // A desktop's own dialog may leave the suffix off all the same.
    if (saving && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".txt");
        if (QFileInfo::exists(path) && !Confirm(QStringLiteral("Файл %1 уже есть. Заменить его?").arg(path)))
            return QString();
    }
    rememberGameFolder(QFileInfo(path).absolutePath());
    return path;
}
