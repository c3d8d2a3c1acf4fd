// SPDX-License-Identifier: MIT
// game.cpp: a game's steps checked and replayed, and its saved text written and read back.
#include "game.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdlib>

namespace zorvanta {

namespace {

// Keeps a game as a start position plus a list of steps, and derives the board, exclusions, scores
// and turn by applying the steps before the current position. A new step goes through check, then
// record, which drops the undone steps, applies the new one and stores it. Undo moves the position
// back and replays from the start, while Redo applies the next stored step. WriteGame puts the
// start and the steps into UTF-8 text with a mark where the undone ones begin. ReadGame parses
// that text line by line and feeds it through the same playing methods, so a loaded game obeys the
// same rules as a played one.
constexpr std::size_t CellCount = BoardSize * BoardSize;

// The bytes are Windows-1251 capitals, one per letter, so size() counts letters. The cast matters
// where char is signed, since these bytes would be negative there.
bool isWord(std::string_view word)
{
    return word.size() >= 2 && word.size() <= static_cast<std::size_t>(MaxWordLength)
           && std::all_of(word.begin(), word.end(), [](char c) { return isCapital(static_cast<unsigned char>(c)); });
}

// Rows and columns count from 1. indexOf does no range check, so a cell that comes from a caller
// has to pass here first.
bool isOnBoard(int row, int column)
{
    return row >= 1 && row <= BoardSize && column >= 1 && column <= BoardSize;
}

// Row-major order: with five cells in a row, row 3 column 1 gives 5 * 2 + 0 = 10, and row 5 column
// 5 gives 24.
std::size_t indexOf(int row, int column)
{
    return static_cast<std::size_t>(BoardSize * (row - 1) + (column - 1));
}

bool hasEmptyCell(const Cells& cells)
{
    return std::find(cells.begin(), cells.end(), Star) != cells.end();
}

// Every fault of a move but a used word, which needs the exclusions.
std::optional<GameError> checkMove(const Cells& cells, const Move& move, std::string_view word)
{
    // The order of the checks decides which fault is reported when there are several, and later
    // checks lean on earlier ones: the range check, for one, has to come before the cell is used
    // as an index.
    if (!isWord(word))
        return GameError::BadWord;
    if (!isOnBoard(move.row, move.column))
        return GameError::CellOutside;
    if (cells[indexOf(move.row, move.column)] != Star)
        return GameError::CellNotEmpty;
    if (!isCapital(move.letter))
        return GameError::BadLetter;

    // Marks the cells the chain has passed, both to refuse a cell used twice and to tell
    // afterwards whether the new letter's cell was among them.
    std::array<bool, CellCount> used{};
    for (std::size_t i = 0; i < move.chain.size(); ++i) {
        const Cell& c = move.chain[i];
        if (!isOnBoard(c.row, c.column) || used[indexOf(c.row, c.column)])
            return GameError::BadChain;
        used[indexOf(c.row, c.column)] = true;
        // The row and column distances must add up to 1, so a step goes to a side neighbour: (2,2)
        // to (2,3) gives 1 and passes, (2,2) to (3,3) gives 2 and fails. The first cell has none
        // before it to compare with.
        if (i > 0 && std::abs(c.row - move.chain[i - 1].row) + std::abs(c.column - move.chain[i - 1].column) != 1)
            return GameError::BadChain;
    }
    // An empty chain is refused here too, as it has marked no cell.
    if (!used[indexOf(move.row, move.column)])
        return GameError::ChainMissesCell;
    // The board still holds Star at the move's own cell, so that cell is let through and any other
    // empty one is refused.
    for (const Cell& c : move.chain)
        if (cells[indexOf(c.row, c.column)] == Star && Cell{move.row, move.column} != c)
            return GameError::ChainCrossesEmpty;
    // Equal lengths are needed before the loop below, which uses one index for both the word and
    // the chain.
    if (move.chain.size() != word.size())
        return GameError::ChainMisreads;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Cell& c = move.chain[i];
        // The new letter has not been put on the board yet, so it is taken from the move; the
        // other letters come from the board.
        const unsigned char letter =
            Cell{move.row, move.column} == c ? move.letter : cells[indexOf(c.row, c.column)];
        if (letter != static_cast<unsigned char>(word[i]))
            return GameError::ChainMisreads;
    }
    return std::nullopt;
}

} // namespace

// The text is a literal, so the view stays valid for the whole run. ReadGame uses it as the reason
// when a step in a file breaks a rule.
std::string_view describe(GameError error)
{
    switch (error) {
    case GameError::CellNotEmpty:
        return "the cell already holds a letter";
    case GameError::CellOutside:
        return "the cell is not on the board";
    case GameError::BadLetter:
        return "the letter is not one of the 32 Russian capitals";
    case GameError::BadChain:
        return "the word's cells are not each on the board, used once and beside the one before";
    case GameError::ChainMissesCell:
        return "the word does not pass through the new letter";
    case GameError::ChainCrossesEmpty:
        return "the word passes through another empty cell";
    case GameError::ChainMisreads:
        return "the word's cells do not spell the word";
    case GameError::WordUsed:
        return "the word has already been used or excluded";
    case GameError::BadWord:
        return "a word is 2 to 10 Russian capitals";
    case GameError::GameOver:
        return "the board is full and the game is over";
    case GameError::NotExcluded:
        return "the word is not among the exclusions";
    case GameError::BadCells:
        return "a cell holds something other than a Russian capital or an empty mark";
    }
    // Reached by a value that matches no case above. With no default label, compilers can warn
    // when a new enumerator is left out of the switch.
    return "unknown error";
}

// --- The record -------------------------------------------------------------------

Game::Game(const GameStart& start) : start_(start)
{
    // The start is a precondition of the caller, checked by assert and so not at all in builds
    // with NDEBUG. ReadGame meets it by parsing the cells and the word before it builds a Game.
    assert(std::all_of(start.cells.begin(), start.cells.end(),
                       [](unsigned char c) { return c == Star || isCapital(c); }));
    assert(start.startWord.empty() || isWord(start.startWord));
    // Fills the derived state from start_, so a new game and a replayed one are set up by the same
    // code.
    replay();
}

// Covers the start word, the words already played and those excluded by hand, which share one
// list. The match is on exact bytes.
bool Game::isExcluded(std::string_view word) const
{
    return std::find(exclusions_.begin(), exclusions_.end(), word) != exclusions_.end();
}

// Worked out from the board each time and not stored, so a SetUp step that brings back an empty
// cell makes the game playable again, and one that fills the board ends it.
bool Game::isOver() const
{
    return !hasEmptyCell(board_.cells);
}

// Changes nothing, so a refused step leaves the game as it was. It judges a step against the
// current position, which is why it has to run before record cuts or applies anything.
std::optional<GameError> Game::check(const Step& step) const
{
    switch (step.kind) {
    case Step::Kind::Move:
        if (isOver())
            return GameError::GameOver;
        if (const std::optional<GameError> error = checkMove(board_.cells, step.move, step.word))
            return error;
        // Comes after checkMove, so a used word with a bad chain is reported for its chain.
        if (isExcluded(step.word))
            return GameError::WordUsed;
        return std::nullopt;
    case Step::Kind::Pass:
        if (isOver())
            return GameError::GameOver;
        return std::nullopt;
    // Excluding, including and setting up have no isOver test, so they stay possible on a full
    // board.
    case Step::Kind::Exclude:
        if (!isWord(step.word))
            return GameError::BadWord;
        if (isExcluded(step.word))
            return GameError::WordUsed;
        return std::nullopt;
    case Step::Kind::Include:
        if (!isWord(step.word))
            return GameError::BadWord;
        if (!isExcluded(step.word))
            return GameError::NotExcluded;
        return std::nullopt;
    case Step::Kind::SetUp:
        if (!std::all_of(step.cells.begin(), step.cells.end(), [](unsigned char c) { return c == Star || isCapital(c); }))
            return GameError::BadCells;
        return std::nullopt;
    }
    return std::nullopt;
}

// Does no checking: the step must have passed check in this same state. Replay and Redo can rely
// on that because they apply the stored steps in the order in which they were accepted.
void Game::apply(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Move:
        board_.cells[indexOf(step.move.row, step.move.column)] = step.move.letter;
        // A played word joins the exclusions, which is what stops either player from using it
        // again.
        exclusions_.push_back(step.word);
        // A word scores one point per letter, so a word of five letters adds 5. The points go to
        // the player stored in the step, which Play took from turn_.
        scores_[static_cast<int>(step.player)] += static_cast<int>(step.word.size());
        turn_ = otherPlayer(turn_);
        break;
    case Step::Kind::Pass:
        turn_ = otherPlayer(turn_);
        break;
    case Step::Kind::Exclude:
        exclusions_.push_back(step.word);
        break;
    case Step::Kind::Include:
        // The word must be in the list, since erasing at end() is undefined; check refuses an
        // Include of a word that is not there. One erase is enough because check lets no word in
        // twice.
        exclusions_.erase(std::find(exclusions_.begin(), exclusions_.end(), step.word));
        break;
    case Step::Kind::SetUp:
        // Replaces the letters alone: scores, exclusions and the turn carry on from before.
        board_.cells = step.cells;
        break;
    }
}

// Takes a step that has passed check. After it the position is at the end of the list, so nothing
// is left to redo.
void Game::record(Step step)
{
    // Drops the undone steps, which were made from a position that the new step replaces. With 5
    // steps and position 3, the last two go and the new step becomes the fourth.
    steps_.resize(position_);
    apply(step);
    steps_.push_back(std::move(step));
    ++position_;
}

// Rebuilds everything derived from start_ and the first position_ steps. A new field that apply
// changes has to be reset here as well, or Undo would count its effect twice.
void Game::replay()
{
    board_ = Board();
    board_.cells = start_.cells;
    exclusions_.clear();
    // The start word lies on the board from the beginning, so it counts as used before the first
    // step.
    if (!start_.startWord.empty())
        exclusions_.push_back(start_.startWord);
    scores_ = {};
    turn_ = start_.firstPlayer;
    for (std::size_t i = 0; i < position_; ++i)
        apply(steps_[i]);
}

// The player is whoever has the turn; a caller cannot name another. inDictionary is stored for the
// record and plays no part in check, so a word that is in no dictionary can be played.
std::optional<GameError> Game::Play(const Move& move, std::string_view word, bool inDictionary)
{
    Step step;
    step.kind = Step::Kind::Move;
    step.player = turn_;
    step.move = move;
    step.word = Word(word);
    step.inDictionary = inDictionary;
    if (const std::optional<GameError> error = check(step))
        return error;
    record(std::move(step));
    return std::nullopt;
}

std::optional<GameError> Game::Pass()
{
    Step step;
    step.kind = Step::Kind::Pass;
    step.player = turn_;
    if (const std::optional<GameError> error = check(step))
        return error;
    record(std::move(step));
    return std::nullopt;
}

// Leaves the turn alone, as do Include and SetUp, so these can come between two moves. The step is
// recorded, so Undo takes it back like a move.
std::optional<GameError> Game::Exclude(std::string_view word)
{
    Step step;
    step.kind = Step::Kind::Exclude;
    step.word = Word(word);
    if (const std::optional<GameError> error = check(step))
        return error;
    record(std::move(step));
    return std::nullopt;
}

std::optional<GameError> Game::Include(std::string_view word)
{
    Step step;
    step.kind = Step::Kind::Include;
    step.word = Word(word);
    if (const std::optional<GameError> error = check(step))
        return error;
    record(std::move(step));
    return std::nullopt;
}

std::optional<GameError> Game::SetUp(const Cells& cells)
{
    Step step;
    step.kind = Step::Kind::SetUp;
    step.cells = cells;
    if (const std::optional<GameError> error = check(step))
        return error;
    record(std::move(step));
    return std::nullopt;
}

// Possible as long as no move or pass is in effect; exclusions and set-up positions do not hinder
// it. Returns false when it is too late, and true when the player is now, or already was, the
// first.
bool Game::setFirstPlayer(Player player)
{
    const auto takesTurn = [](const Step& s) { return s.kind == Step::Kind::Move || s.kind == Step::Kind::Pass; };
    if (std::any_of(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(position_), takesTurn))
        return false;
    // Returns before the undone steps are touched, so choosing the same player again loses no
    // redo.
    if (player == start_.firstPlayer)
        return true;
    // Moves that could be redone were made with the other player first, so
    // they go, as they would after any new step.
    if (std::any_of(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end(), takesTurn))
        steps_.resize(position_);
    start_.firstPlayer = player;
    // Sets turn_ to the new first player; the exclusions and set-ups before the position are
    // applied again.
    replay();
    return true;
}

// Steps do not store what they replaced, so going back means replaying all but the last one from
// the start.
bool Game::Undo()
{
    if (!canUndo())
        return false;
    --position_;
    replay();
    return true;
}

bool Game::Redo()
{
    if (!canRedo())
        return false;
    // No check is needed: the state here is the one in which the step was first accepted.
    apply(steps_[position_]);
    ++position_;
    return true;
}

GameStart StartOfNewGame(bool emptyField, Player firstPlayer)
{
    Board board;
    ResetBoard(board, emptyField);
    GameStart start;
    start.cells = board.cells;
    // Takes the middle row as the start word: with five cells in a row that is indexes 10 to 14,
    // row 3. An empty field has no such word, so startWord stays empty and nothing is excluded at
    // the start.
    if (!emptyField)
        start.startWord = Word(board.cells.begin() + 2 * BoardSize, board.cells.begin() + 3 * BoardSize);
    start.firstPlayer = firstPlayer;
    return start;
}

// --- The saved game ---------------------------------------------------------------

namespace {

// WriteGame puts these on the first line and ReadGame accepts no other name or number, so a change
// of format needs a new Version and a reader that knows it.
constexpr std::string_view Header = "zorvanta-game";
constexpr int Version = 1;
constexpr std::size_t MaxText = 64 * 1024;

// The 32 capitals А..Я are U+0410..U+042F, in the order of Windows-1251's
// 0xC0..0xDF, and all of them are two bytes in UTF-8: D0 90..D0 AF.
constexpr unsigned char Utf8Lead = 0xD0, Utf8First = 0x90, Utf8Last = 0xAF;

void putLetter(std::string& out, unsigned char letter)
{
    if (letter == Star) {
        out += '*';
        return;
    }
    assert(isCapital(letter));
    out += static_cast<char>(Utf8Lead);
    // The two alphabets run in parallel, so the distance from А carries over: Б is one past
    // LetterA and becomes D0 91. takeLetter does the reverse.
    out += static_cast<char>(Utf8First + (letter - LetterA));
}

void putWord(std::string& out, std::string_view word)
{
    for (char c : word)
        putLetter(out, static_cast<unsigned char>(c));
}

// A slash goes before cells 5, 10, 15 and 20, which parts the five rows with none at either end.
// readCells expects exactly this.
void putCells(std::string& out, const Cells& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0 && i % BoardSize == 0)
            out += '/';
        putLetter(out, cells[i]);
    }
}

void putCell(std::string& out, int row, int column)
{
    out += std::to_string(row);
    out += ',';
    out += std::to_string(column);
}

// These names are part of the file format, and readPlayer has to accept the same ones.
std::string_view playerName(Player player)
{
    return player == Player::You ? "you" : "opponent";
}

} // namespace

// Writes the undone steps too, so that redo survives saving. The order of the lines is the one
// ReadGame demands: header, first player, start position, start word if there is one, then the
// steps.
std::string WriteGame(const Game& game)
{
    std::string out;
    out += Header;
    out += ' ';
    out += std::to_string(Version);
    out += "\nfirst ";
    out += playerName(game.start().firstPlayer);
    out += "\nstart ";
    putCells(out, game.start().cells);
    out += '\n';
    if (!game.start().startWord.empty()) {
        out += "startword ";
        putWord(out, game.start().startWord);
        out += '\n';
    }
    for (std::size_t i = 0; i < game.steps().size(); ++i) {
        // Marks where the undone steps begin: with 3 steps and position 2, "redo" stands before
        // the third. When nothing is undone, the index does not reach the position and no mark is
        // written.
        if (i == game.position())
            out += "redo\n";
        const Step& step = game.steps()[i];
        switch (step.kind) {
        case Step::Kind::Move:
            out += "move ";
            out += playerName(step.player);
            out += ' ';
            putCell(out, step.move.row, step.move.column);
            out += ' ';
            putLetter(out, step.move.letter);
            out += ' ';
            putWord(out, step.word);
            // The chain goes last because its length varies; ReadGame takes all that follows the
            // word as cells, up to an optional "new".
            for (const Cell& c : step.move.chain) {
                out += ' ';
                putCell(out, c.row, c.column);
            }
            if (!step.inDictionary)
                out += " new";
            break;
        case Step::Kind::Pass:
            out += "pass ";
            out += playerName(step.player);
            break;
        case Step::Kind::Exclude:
            out += "exclude ";
            putWord(out, step.word);
            break;
        case Step::Kind::Include:
            out += "include ";
            putWord(out, step.word);
            break;
        case Step::Kind::SetUp:
            out += "setup ";
            putCells(out, step.cells);
            break;
        }
        out += '\n';
    }
    return out;
}

namespace {

// One line split at its blanks, with the reason for refusing it once known.
class LineReader {
public:
    // Splits at spaces and tabs, runs of them counting as one. The fields are views into the line,
    // so they are valid as long as the text given to ReadGame is.
    explicit LineReader(std::string_view line)
    {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > start)
                fields_.push_back(line.substr(start, i - start));
        }
    }

    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    // Has no bounds check, so callers look at size() first.
    std::string_view operator[](std::size_t i) const { return fields_[i]; }

private:
    std::vector<std::string_view> fields_;
};

// А..Я from UTF-8, or Star for "*" when `star` allows it; nullopt for anything else.
std::optional<unsigned char> takeLetter(std::string_view& text, bool star)
{
    if (star && !text.empty() && text.front() == '*') {
        text.remove_prefix(1);
        return Star;
    }
    if (text.size() < 2 || static_cast<unsigned char>(text[0]) != Utf8Lead)
        return std::nullopt;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < Utf8First || second > Utf8Last)
        return std::nullopt;
    text.remove_prefix(2);
    return static_cast<unsigned char>(LetterA + (second - Utf8First));
}

std::optional<Word> readWord(std::string_view text)
{
    Word word;
    while (!text.empty()) {
        const std::optional<unsigned char> letter = takeLetter(text, false);
        // The length is tested before the letter is added, so an eleventh letter is refused
        // instead of stored. A "*" fails as well, as a word has no empty cells.
        if (!letter || word.size() == static_cast<std::size_t>(MaxWordLength))
            return std::nullopt;
        word += static_cast<char>(*letter);
    }
    if (word.size() < 2)
        return std::nullopt;
    return word;
}

std::optional<Cells> readCells(std::string_view text)
{
    Cells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0 && i % BoardSize == 0) {
            if (text.empty() || text.front() != '/')
                return std::nullopt;
            text.remove_prefix(1);
        }
        const std::optional<unsigned char> letter = takeLetter(text, true);
        if (!letter)
            return std::nullopt;
        cells[i] = *letter;
    }
    // Anything after the last cell, even one more slash, makes the whole position invalid.
    if (!text.empty())
        return std::nullopt;
    return cells;
}

std::optional<Cell> readCell(std::string_view text)
{
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    Cell cell;
    const auto number = [](std::string_view digits, int& value) {
        // One digit: a board has five rows, and this keeps "007" and "+1" out.
        if (digits.size() != 1 || digits[0] < '1' || digits[0] > '0' + BoardSize)
            return false;
        value = digits[0] - '0';
        return true;
    };
    // The column text runs to the end of the field, so "3,4" reads as row 3, column 4, while
    // "3,4,5" fails because "4,5" is not one digit.
    if (!number(text.substr(0, comma), cell.row) || !number(text.substr(comma + 1), cell.column))
        return std::nullopt;
    return cell;
}

// A word of the file, quoted, for a reason; nothing when it is long or not plain ASCII.
std::string quoted(std::string_view text)
{
    if (text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return {};
    // The space in front belongs to the quotation, so a message to which nothing is added still
    // reads well.
    return " \"" + std::string(text) + '"';
}

std::optional<Player> readPlayer(std::string_view text)
{
    if (text == "you")
        return Player::You;
    if (text == "opponent")
        return Player::Opponent;
    return std::nullopt;
}

} // namespace

GameRead ReadGame(std::string_view text)
{
    GameRead result;
    // Clears the game before it returns, so the result holds either a game or an error.
    const auto fail = [&](int line, std::string reason) {
        result.game.reset();
        result.error = {line, std::move(reason)};
        return result;
    };
    // Comes before any parsing, so the size of the text bounds the work and memory spent on it.
    if (text.size() > MaxText)
        return fail(0, "the file is larger than 64 KiB, far more than any game");
    // Editors on some systems open a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    GameStart start;
    Game game;
    // The first three lines have a fixed order, and each moves this one stage on; Steps then lasts
    // to the end of the text.
    enum class Expect { Header, First, Start, Steps } expect = Expect::Header;
    std::optional<std::size_t> redoFrom; // where the steps that can be redone begin
    int redoLine = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number matches what an editor shows.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line end; the rest of the text is then taken whole, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const LineReader fields(line);
        if (fields.empty())
            continue;
        const std::string_view keyword = fields[0];

        switch (expect) {
        case Expect::Header: {
            if (keyword != Header || fields.size() != 2)
                return fail(lineNumber, "this is not a saved game: it does not begin with \"zorvanta-game 1\"");
            if (fields[1] != std::to_string(Version))
                return fail(lineNumber, "the file's format version" + quoted(fields[1])
                                            + " is not 1, the version this program reads");
            expect = Expect::First;
            continue;
        }
        case Expect::First: {
            if (keyword != "first")
                return fail(lineNumber, "expected \"first you\" or \"first opponent\"");
            const std::optional<Player> player = fields.size() == 2 ? readPlayer(fields[1]) : std::nullopt;
            if (!player)
                return fail(lineNumber, "who moves first is \"you\" or \"opponent\"");
            start.firstPlayer = *player;
            expect = Expect::Start;
            continue;
        }
        case Expect::Start: {
            if (keyword != "start")
                return fail(lineNumber, "expected the start position: \"start\" and five rows of five cells");
            const std::optional<Cells> cells = fields.size() == 2 ? readCells(fields[1]) : std::nullopt;
            if (!cells)
                return fail(lineNumber, "the start position is five rows of five cells, each a capital А..Я or *, "
                                        "the rows separated by /");
            start.cells = *cells;
            game = Game(start);
            expect = Expect::Steps;
            continue;
        }
        case Expect::Steps:
            break;
        }

        if (keyword == "startword") {
            // Building the game anew would lose its steps, so the start word is refused once a
            // step has been read.
            if (!game.steps().empty() || !game.start().startWord.empty())
                return fail(lineNumber, "the start word comes once, right after the start position");
            const std::optional<Word> word = fields.size() == 2 ? readWord(fields[1]) : std::nullopt;
            if (!word)
                return fail(lineNumber, "the start word is 2 to 10 capitals А..Я");
            start.startWord = *word;
            // Rebuilds the game so that the start word is among the exclusions before the first
            // step is tried.
            game = Game(start);
            continue;
        }
        if (keyword == "redo") {
            if (fields.size() != 1)
                return fail(lineNumber, "\"redo\" stands alone on its line");
            if (redoFrom)
                return fail(lineNumber, "a second \"redo\": the steps that can be redone begin only once");
            // Keeps the number of steps read so far and goes on playing the later ones, so the
            // undone steps are checked like the others. The position is moved back after the last
            // line.
            redoFrom = game.steps().size();
            redoLine = lineNumber;
            continue;
        }

        std::optional<GameError> error;
        if (keyword == "move") {
            // move PLAYER R,C LETTER WORD CELL... [new]
            const bool marked = fields.size() > 5 && fields[fields.size() - 1] == "new";
            // One past the last cell of the chain: with 8 fields of which the last is "new", this
            // is 7 and the cells are fields 5 and 6.
            const std::size_t chainEnd = fields.size() - (marked ? 1 : 0);
            // Seven fields are the five fixed ones and two cells, the least that a word of two
            // letters needs. If one of the seven is "new", a single cell remains and Play refuses
            // the move.
            if (fields.size() < 7)
                return fail(lineNumber, "a move is: move, the player, the cell ROW,COLUMN, its letter, the word, "
                                        "and the word's cells ROW,COLUMN");
            const std::optional<Player> player = readPlayer(fields[1]);
            if (!player)
                return fail(lineNumber, "the player of a move is \"you\" or \"opponent\"");
            const std::optional<Cell> cell = readCell(fields[2]);
            if (!cell)
                return fail(lineNumber, "the move's cell is ROW,COLUMN, each 1 to 5");
            std::string_view letterText = fields[3];
            const std::optional<unsigned char> letter = takeLetter(letterText, false);
            // The letter must use up its whole field, so two letters written together are refused.
            if (!letter || !letterText.empty())
                return fail(lineNumber, "the move's letter is one capital А..Я");
            const std::optional<Word> word = readWord(fields[4]);
            if (!word)
                return fail(lineNumber, "the move's word is 2 to 10 capitals А..Я");
            Move move{cell->row, cell->column, *letter, {}};
            for (std::size_t i = 5; i < chainEnd; ++i) {
                const std::optional<Cell> c = readCell(fields[i]);
                if (!c)
                    return fail(lineNumber, "the word's cells are ROW,COLUMN, each 1 to 5, after the word");
                // More cells than letters can never read the word; stop before they cost memory.
                if (move.chain.size() == static_cast<std::size_t>(MaxWordLength))
                    return fail(lineNumber, "the word has more cells than letters");
                move.chain.push_back(*c);
            }
            // Play takes the player from the turn, so a wrong name in the file would go unnoticed
            // without this test. On a full board it is skipped, and Play gives the truer reason,
            // that the game is over.
            if (!game.isOver() && *player != game.turn())
                return fail(lineNumber, "it is " + std::string(game.turn() == Player::You ? "your" : "the opponent's")
                                            + " turn, not " + (*player == Player::You ? "yours" : "the opponent's"));
            error = game.Play(move, *word, !marked);
        } else if (keyword == "pass") {
            const std::optional<Player> player = fields.size() == 2 ? readPlayer(fields[1]) : std::nullopt;
            if (!player)
                return fail(lineNumber, "a pass is \"pass you\" or \"pass opponent\"");
            if (!game.isOver() && *player != game.turn())
                return fail(lineNumber, "it is " + std::string(game.turn() == Player::You ? "your" : "the opponent's")
                                            + " turn, not " + (*player == Player::You ? "yours" : "the opponent's"));
            error = game.Pass();
        } else if (keyword == "exclude" || keyword == "include") {
            const std::optional<Word> word = fields.size() == 2 ? readWord(fields[1]) : std::nullopt;
            if (!word)
                return fail(lineNumber, std::string(keyword) + " takes one word of 2 to 10 capitals А..Я");
            error = keyword == "exclude" ? game.Exclude(*word) : game.Include(*word);
        } else if (keyword == "setup") {
            const std::optional<Cells> cells = fields.size() == 2 ? readCells(fields[1]) : std::nullopt;
            if (!cells)
                return fail(lineNumber, "a position set up is five rows of five cells, each a capital А..Я or *, "
                                        "the rows separated by /");
            error = game.SetUp(*cells);
        } else {
            return fail(lineNumber, "unknown step" + quoted(keyword));
        }
        // Faults against the rules of the game arrive here from whichever method was called, while
        // faults in the wording of a line have already returned above.
        if (error)
            return fail(lineNumber, std::string(describe(*error)));
    }

    // The text has run out, and the stage reached tells whether enough was read. A start position
    // with no steps after it is a complete game.
    switch (expect) {
    case Expect::Header:
        return fail(0, "the file is empty");
    case Expect::First:
    case Expect::Start:
        return fail(0, "the file ends before the start position");
    case Expect::Steps:
        break;
    }
    if (redoFrom) {
        if (*redoFrom == game.steps().size())
            return fail(redoLine, "no step follows \"redo\"");
        // Steps past this position stay in the list for Redo. The replay has to follow at once,
        // because the board, scores, exclusions and turn still include them.
        game.position_ = *redoFrom;
        game.replay();
    }
    result.game = std::move(game);
    return result;
}

} // namespace zorvanta
