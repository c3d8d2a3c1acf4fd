// SPDX-License-Identifier: MIT
// uzorvanta.h: the main window, its controls, its handlers and the game state it holds.
#pragma once

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game.h"
#include "lookahead.h"
#include "moves.h"
#include "replies.h"
#include "review.h"
#include "solver.h"
#include "tlabel.h"
#include "uDerevo.h"
#include "words.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TGamePanel;
class TMyPanelLetter;
class TReplyThread;
class TReviewThread;
struct DeepVerdict;
class QAction;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the controls, then runs FormCreate: loads "dictionary.txt" from the
    // current directory, builds the trees, creates the palette and resets the game.
    explicit TForm1(QWidget* parent = nullptr);
    // The same, with the word list read from the first of `dictionaryPlaces` that opens.
    explicit TForm1(const QStringList& dictionaryPlaces, QWidget* parent = nullptr);
    enum class DictionarySource { FirstThatOpens, AllMerged };
    // The same, with the word lists read from the first of `dictionaryFiles`
    // that opens, or from all of them merged.
    TForm1(const QStringList& dictionaryFiles, DictionarySource source, QWidget* parent = nullptr);
    ~TForm1() override; // runs FormDestroy

    // --- Controls, in the order the window creates them ----------------------
    TLabel* Label1 = nullptr;  // "Получение списка слов:"
    TLabel* Label2 = nullptr;  // stage 1 percentage, right-aligned
    TLabel* Label3 = nullptr;  // "Расширение списка слов:"
    TLabel* Label4 = nullptr;  // stage 3 percentage
    TLabel* Label5 = nullptr;  // "Поиск по словарю:"
    TLabel* Label6 = nullptr;  // stage 4 percentage
    TLabel* Label8 = nullptr;  // number of results, blue
    TLabel* Label7 = nullptr;  // "Итоговый список:"
    TLabel* Label9 = nullptr;  // elapsed time
    TLabel* Label10 = nullptr; // "Время работы алгоритма:"
    TLabel* Label76 = nullptr; // "Словарь:"
    TLabel* Label77 = nullptr; // dictionary size
    TLabel* Label78 = nullptr; // "Временный список:"
    TLabel* Label79 = nullptr; // size of ExpandedList
    QToolButton* SpeedButton3 = nullptr; // "добавить в исключения"
    TLabel* Label80 = nullptr; // "Слова - исключения"
    TLabel* Label81 = nullptr; // "Слова - кандидаты"
    QTableWidget* StringGrid1 = nullptr; // the board view, 5 x 5
    QPushButton* Button1 = nullptr;      // hidden: stage 1
    QPushButton* Button3 = nullptr;      // hidden: stage 2
    QPushButton* Button4 = nullptr;      // hidden: stage 3
    QPushButton* Button6 = nullptr;      // hidden: stage 4
    QPlainTextEdit* Memo2 = nullptr;     // the run log
    QLineEdit* Edit1 = nullptr;          // the word to exclude
    QTableWidget* StringGrid2 = nullptr; // the exclusion list
    QTableWidget* StringGrid3 = nullptr; // the result list
    QCheckBox* CheckBox1 = nullptr;      // "пустое поле новой игры"
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // "Найти решение"
    QFrame* Panel2 = nullptr;
    QToolButton* SpeedButton5 = nullptr; // "Новая игра"
    QTimer* Timer1 = nullptr;            // 50 ms elapsed-time tick
    TLabel* Label82 = nullptr;           // which move is on show: "ход 2 из 3", or "нет хода"
    TGamePanel* GamePanel = nullptr;     // right of the design area: scores, turn, history, undo

    // --- Game state ------------------------------------------------------------
    zorvanta::Board Board; // the cells and the target cell CurCol, CurRow
    // The two long lists keep their memory from one solve to the next; the
    // others hold a few words each.
    zorvanta::BoardWordList CandidateList;
    zorvanta::WordList MatchList;
    zorvanta::ExpandedWordList ExpandedList;
    zorvanta::WordList ExclusionList;
    zorvanta::WordList ResultList;
    zorvanta::WordList DictionaryWords;
    zorvanta::Trees Trees;
    std::array<QPointer<TMyPanelLetter>, 34> LetterPanels; // 1..33; entry 0 unused
    QElapsedTimer StartTime; // monotonic, so a run across midnight times right

    // --- Start-up, reset, views and shutdown -------------------------------------
    void FormCreate();
    void FormDestroy();
    void ResetGame();
    void ShowBoard();
    void ShowExclusions();
    void ShowResults();

    // --- The solve run -----------------------------------------------------------
    void SpeedButton1Click(); // "Найти решение"
    void Button1Click();      // stage 1
    void Button3Click();      // stage 2
    void Button4Click();      // stage 3
    void Button6Click();      // stage 4
    void Timer1Timer();
    bool isSolving() const { return solving_; }
    // "%3.1f" seconds with the user's locale's decimal separator, then " c";
    // the tenths are rounded half up.
    static QString elapsedTimeText(qint64 milliseconds);
    // Runs at every progress report of a solve (stage 1, 3 or 4) before the
    // window shows it: lets a test look at the window in mid-run, change the
    // board the way the palette does, or make a stage fail.
    std::function<void(int stage, int percentage)> progressObserver;

    // --- Letter entry --------------------------------------------------------------
    void CreateLetterPanels();
    void CreateLetterPanel(int position, int number, int firstLeft, int top, const QString& letter);
    void MyPanelClick(int number); // the 33 panels' click handler, by panel number
    void PutLetter(unsigned char letter); // into the target cell, then ShowBoard
    void StringGrid1KeyDown(int& Key, Qt::KeyboardModifiers Shift); // Key: a Windows virtual key
    void StringGrid1SelectCell(int ACol, int ARow, bool& CanSelect);
    // The board to the clipboard as text, "КОРОВ/АРЕНА/*БОЧК/А*ЛОМ/ТРАВ*" (uzorvanta_clipboard.cpp).
    void CopyBoard();
    // Sets the board's cells from its text; a text that is no board changes
    // nothing, and a message says what is wrong with it.
    bool PasteBoard(const QString& text);

    // --- Word lists, exclusions and new game ----------------------------------------
    void StringGrid3SelectCell(int ACol, int ARow, bool& CanSelect);
    void SpeedButton3Click(); // "добавить в исключения"
    void SpeedButton2Click(); // "Новая игра"
    // Takes the word in exclusion row `row` back out of the exclusions; a row without one is left alone.
    void RemoveExclusion(int row);
    // Sets the result grid's row count (at least 1); a highlight that must move
    // to the new last row picks that row as a click would.
    void SetResultRowCount(int rows);

    // --- The word lists and the player's own words (uzorvanta_dictionary.cpp) ---------
    // Reads the word lists and the player's own words into DictionaryWords,
    // builds the trees and shows the count; the log lines wait for showDictionaryLog.
    void loadDictionary();
    // The player's own words: a plain file in the user's data folder, merged
    // into the dictionary at every load.
    static QString playerWordsFile();
    // Adds a word of capitals А..Я (at most ten) to the player's words, or
    // takes one away, writes the file whole and loads the dictionary again.
    // False when the word is no game word (add), is not there (remove), a
    // solve is running, the player's file was refused, or it cannot be written.
    bool addPlayerWord(const zorvanta::Word& word);
    bool removePlayerWord(const zorvanta::Word& word);
    bool isPlayerWord(const zorvanta::Word& word) const;
    const zorvanta::WordList& playerWords() const { return playerWords_; }
    bool arePlayerWordsRefused() const { return playerWordsRefused_; }
    // Two to ten capitals А..Я: a word the board can hold.
    static bool isGameWord(const zorvanta::Word& word);
    // Ctrl+D, and the result rows' context menu: the player's words in a dialog of their own.
    void openPlayerWords();
    // The context menu of result row `row`: «Убрать из своих слов» when its
    // word is among them, and always «Свои слова…».
    QMenu* resultMenu(int row);
    // The context menu of history row `step`: a move whose word the word list
    // lacked offers «Добавить в словарь», or «Убрать из словаря» once it is
    // among the player's words; nothing for other rows.
    QMenu* historyMenu(int step);

    // --- Moves on the board (uzorvanta_moves.cpp) ------------------------------------
    // Draws move `index` (counted from 0, taken round) of the word in result
    // row `row` over the board view; a row without a word takes any drawing off.
    void ShowMove(int row, int index);
    // The move a newly selected row starts its round with: the best one, once
    // the analysis has found it, else the first.
    void ShowFirstMove(int row);
    void ClearMove();
    // Writes the move on show into its cell as a click on that cell and on
    // the palette would, and adds its word to the exclusions.
    void PlayMove();
    // Enter on the board after his letter: his move with the highlighted word, the first one offered.
    void playFirstOffered();
    int shownMoveRow() const { return moveRow_; }     // -1 when nothing is on show
    int shownMoveIndex() const { return moveIndex_; } // -1 when the word has no move

    // --- The opponent's answers (uzorvanta_replies.cpp) -------------------------------
    // Works out the best move of every result and the opponent's answer to it
    // on a thread of its own; each row takes the colour and the tooltip of its
    // verdict as it comes, and the log gets a line at the end.
    void StartReplies();
    // Gives up the analysis and takes its verdicts off the result grid.
    void StopReplies();
    bool isAnalysingReplies() const { return analysingReplies_; }
    // Whether the analysis thread is still at work, on a job given up or not.
    bool isReplyThreadBusy() const;
    // The verdict on result row `row`, once it has come.
    std::optional<zorvanta::ReplyVerdict> replyVerdict(int row) const;
    // Runs on the analysis thread before each result word, with its row, and
    // before each deeper depth's verdicts go out, with minus the depth: lets
    // a test hold the analysis up or make it fail. Read when an analysis starts.
    std::function<void(int row)> replyObserver;
    // How far the analysis looks: it deepens ply by ply until the game's end,
    // `adviceDepthLimit` plies (0: no limit) or `adviceBudgetMs` since the
    // solve. Read when an analysis starts.
    int adviceDepthLimit = 0;
    int adviceBudgetMs = 2000; // 0: until the position changes
    // Sets adviceBudgetMs, as the panel's choice does, and thinks the list
    // on show over again for the new time.
    void setThinkTime(int ms);
    // The deepest depth finished for every row: 0 until depth 2 is, and
    // whether it sees to the end of the game.
    int adviceDepth() const { return adviceDepth_; }
    bool isAdviceExact() const { return adviceExact_; }

    // --- Sort by advice (uzorvanta_replies.cpp) ---------------------------------------
    // Shows the result rows best first, by the analysis' values, those of
    // equal value in the list's own order; off, the list's order. The rows
    // keep the list's order until every row has its value.
    void setSortByAdvice(bool on);
    bool isSortByAdvice() const { return sortByAdvice_; }
    // Checkable, Ctrl+R: the command behind the switch, for a menu or a checkbox to share.
    QAction* sortByAdviceAction = nullptr;
    // The result word, by its index in ResultList, that grid row `row` shows.
    int resultIndex(int row) const;

    // --- The game record (uzorvanta_game.cpp) -----------------------------------------
    // The window's one record of the game. Board and ExclusionList are drawn
    // from it; Board may then differ by the letters the user has put in since.
    const zorvanta::Game& game() const { return game_; }
    // The one new letter, in a cell the record has empty next to a letter,
    // by which the board on show differs from the record's: the move of the
    // player whose turn it is, waiting for its word.
    struct PendingLetter {
        int row = 0; // 1-based
        int column = 0;
        unsigned char letter = 0;
        bool operator==(const PendingLetter&) const = default;
    };
    std::optional<PendingLetter> pendingLetter() const;
    // A new letter, alone in a cell with no letter beside it: no word can go through it.
    std::optional<PendingLetter> loneLetter() const;
    // Any other difference between the board on show and the record's.
    bool isSettingUp() const;
    void UndoStep();
    void RedoStep();
    void PassTurn();
    void StartFromShownPosition(); // «Начать с этой позиции»
    void ChooseFirstPlayer(zorvanta::Player player);
    // Records the word typed in the word box as the pending letter's move,
    // once it reads along a chain through that letter; else says why.
    bool RecordTypedMove(const QString& text);
    // Excludes a word by hand, as a step of the record; canExclude says why
    // not in a box, before the user is asked to confirm.
    bool canExclude(const zorvanta::Word& word);
    bool ExcludeWord(const zorvanta::Word& word);
    // Takes a word back out of the exclusions, as a step of the record.
    bool IncludeWord(const zorvanta::Word& word);
    // Draws history row `step`'s move on the board view.
    void ShowHistoryStep(int step);
    // Ctrl+S and Ctrl+O: the file dialogs, then these.
    void SaveGameAs();
    void OpenGame();
    bool saveGameTo(const QString& path);
    bool openGameFrom(const QString& path); // a damaged file: a box says where and why, nothing changes
    // Where the game is saved after every change.
    QString autosavePath() const { return autosavePath_; }

    // --- The game's review (uzorvanta_review.cpp) --------------------------------------
    // Values every move of the record in effect against the advice, in the
    // background, and marks the history's rows; false when there is nothing
    // to review or a solve or review runs. Any change of the record drops it.
    bool StartReview();
    void StopReview();
    bool isReviewing() const { return reviewing_; }
    // The review's verdict on step `step` of the record, once it has come.
    const zorvanta::MoveReview* reviewOf(std::size_t step) const;
    // How long the review looks at each position, or to what fixed depth
    // (0: as deep as the time reaches); read when a review starts.
    int reviewThinkMs = 500;
    int reviewDepth = 0;

    // --- Settings (uzorvanta_settings.cpp) ---------------------------------------------
    // «пустое поле новой игры», «лучшие ходы наверху» and the window's place,
    // read at start-up and written when the window closes.
    static QString settingsFile();
    void saveSettings();
    // Where the file dialogs start: the folder last used, else the documents folder, whichever is there.
    QString gameFolder() const;
    void rememberGameFolder(const QString& folder);

signals:
    // After every change of the record, once the board, the exclusions and the save follow it.
    void gameChanged();

public:
    // --- Boxes: every modal box of the program goes through these ----------------
    bool Confirm(const QString& message);     // "Confirm", question icon, Yes/No, Yes default
    void ShowMessage(const QString& message); // the program's title, no icon, OK
    // The program's title, stop icon, OK; adds the full stop. `details` go below the message.
    void ShowError(const QString& message, const QString& details = QString());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // keys and clicks on the three grids
    void closeEvent(QCloseEvent* event) override;               // a close during a run waits for its end
    void showEvent(QShowEvent* event) override;                 // centre on screen, focus on the board

private:
    void createControls();     // the 32 controls at their places
    void createShortcuts();    // the keys of the three commands and of closing
    void connectLetterEntry(); // the three grids' events
    void connectMoves();       // the move label, the board view's drawing, the result grid's gestures
    void connectReplies();     // the analysis thread and the result grid's colours
    void connectGame();        // the game panel, its keys, and the record's save
    void connectReview();      // the review's thread, its button and key
    // Centres the window, or one of its boxes, on the screen the window is on.
    void centreOnScreen(QWidget* window) const;

    // The solve run's helpers (uzorvanta_solve.cpp).
    void setLockedControlsEnabled(bool enabled);
    void runStage(const std::function<void()>& stage);
    zorvanta::ProgressCallback showProgressIn(TLabel* label, int stage);
    void processPendingEvents();

    QStringList dictionaryPlaces_;
    bool mergeDictionaries_ = false;
    void loadSettings();
    void tidyDataFolder(); // an old folder adopted, a killed save's leftovers removed
    bool positionRestored_ = false;
    QStringList startLog_; // what start-up did to the data folder, for the run log
    void mergePlayerWords();
    void showDictionaryLog();
    bool savePlayerWords(const zorvanta::WordList& words);
    void solveAgain(); // after the player's words changed
    QStringList dictionaryLog_;       // what the lists gave, for the run log
    zorvanta::WordList playerWords_;  // as read from playerWordsFile()
    bool playerWordsRefused_ = false; // the file is there but no word list: left alone
    bool solving_ = false;
    bool stageFailed_ = false;
    QString stageError_;
    QElapsedTimer eventsProcessed_; // since the run last let the window process events
    bool closeRequested_ = false;
    bool shownOnce_ = false;
    bool keepSelectionOnPress_ = false; // the word box took the focus from a click with its word selected

    // The move on show (uzorvanta_moves.cpp).
    std::vector<zorvanta::Move> moves_;
    int moveRow_ = -1;
    zorvanta::Word moveWord_; // the word of the move on show, whatever row it moves to
    int moveIndex_ = -1;

    // The game record (uzorvanta_game.cpp).
    // The one new capital, in a cell the record has empty, by which the board on show differs from the record's.
    std::optional<PendingLetter> newLetter() const;
    void startNewRecord();      // a new game's record, from ResetGame
    void restoreSavedGame();    // at start-up, once the window is built
    void solveWhenShown();      // the start-up solve, once the event loop runs
    // The game about to be replaced by another goes beside the autosave, so it can be opened again.
    void keepReplacedGame();
    // Ctrl+Z with a board that differs from the record: the record's board again, nothing else.
    void backToRecord();
    // After a change of the board that records nothing: the results follow it at once.
    void boardEdited();
    // The board on show and the exclusions follow the record (the board only
    // when `boardFollows`), the record is saved, the panel told, and the
    // results solved again.
    void recordChanged(bool boardFollows);
    void recordMove(const zorvanta::Move& move, const zorvanta::Word& word, bool inDictionary);
    void showBoardState(); // the panel's hint and set-up offer for the board on show
    void solveForPendingLetter();
    void solveAfterChange();
    void clearResults();
    // The moves of a result word as the list on show means them: for the
    // pending letter only, or anywhere on the board on show.
    std::vector<zorvanta::Move> resultMoves(const zorvanta::Word& word) const;
    const zorvanta::Board& boardToSolve() const; // the record's while solving for a pending letter
    void keepPendingResults(); // narrows a pending letter's solve to the words through it
    void autosave();
    // Ctrl+S's or Ctrl+O's dialog; the file chosen, or an empty string.
    QString chooseGameFile(QFileDialog::AcceptMode mode);
    zorvanta::Game game_;
    QString autosavePath_;
    bool storeReady_ = false; // no save until start-up has looked at the last one
    std::optional<PendingLetter> solvingFor_;    // the solve under way is for this letter
    std::optional<PendingLetter> resultsPending_; // the results on show are for this letter

    // The review (uzorvanta_review.cpp).
    void dropReview();
    std::unique_ptr<TReviewThread> reviewThread_;
    int reviewGeneration_ = 0;
    bool reviewing_ = false;
    std::optional<zorvanta::GameReview> review_;
    QElapsedTimer reviewTimer_;

    // The analysis of the opponent's answers (uzorvanta_replies.cpp).
    void showVerdict(int row, const zorvanta::ReplyVerdict& verdict);
    std::unique_ptr<TReplyThread> replyThread_;
    int repliesGeneration_ = 0; // of the analysis whose verdicts are welcome
    bool analysingReplies_ = false;
    std::vector<std::optional<zorvanta::ReplyVerdict>> verdicts_; // by result index
    // A result word's value at the deepest depth it has, in half letters, with its best move and line.
    struct Advice {
        int halves = 0;
        bool bounded = false; // worth `halves` at most, far behind the best
        std::size_t moveIndex = 0;
        std::vector<zorvanta::LineStep> line;
        zorvanta::Move move;
        int deeper = 0; // see zorvanta::WordAdvice
        bool deeperExact = false;
    };
    std::vector<std::optional<Advice>> advice_; // by result index
    int adviceDepth_ = 0;
    bool adviceExact_ = false;
    bool sortByAdvice_ = false;
    std::vector<int> rowOrder_; // the result index of each grid row; empty: the list's order
    void showDeepVerdicts(int depth, bool exact, const std::vector<DeepVerdict>& rows);
    void paintAdvice(int index); // the colour and tooltip of result `index` on its row
    // The highest value among the words that have one: what each row's colour is measured from.
    std::optional<int> bestAdviceValue() const;
    void orderRows();            // by advice or by the list, as the switch says
    int rowOf(int index) const;
    // The best move of the word on grid row `row` at the deepest depth it has, once it has one.
    std::optional<std::size_t> bestMoveIndex(int row) const;
};
