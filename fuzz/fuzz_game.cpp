// SPDX-License-Identifier: MIT
// fuzz_game.cpp: arbitrary bytes as a saved game: refused with a line inside the text, or read and written back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "game.h"

namespace {

using namespace zorvanta;

using fuzz::fail;

// What the record derives, compared in full.
bool samePosition(const Game& a, const Game& b)
{
    return a.board().cells == b.board().cells && a.exclusions() == b.exclusions()
           && a.score(Player::You) == b.score(Player::You) && a.score(Player::Opponent) == b.score(Player::Opponent)
           && a.turn() == b.turn() && a.isOver() == b.isOver();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GameRead read = ReadGame(text);
    if (!read.game) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (read.error.line < 0 || read.error.line > lines)
            fail("a refusal names a line the text does not have");
        if (read.error.reason.empty())
            fail("a refusal without a reason");
        return 0;
    }
    const Game& game = *read.game;

    const std::string written = WriteGame(game);
    const GameRead again = ReadGame(written);
    if (!again.game)
        fail(("the written game is refused: " + again.error.reason).c_str());
    if (!(*again.game == game) || !samePosition(*again.game, game))
        fail("the written game reads back different");
    if (WriteGame(*again.game) != written)
        fail("writing the game again changes its text");

    // Every exclusion once: a step that repeated one would have been refused.
    WordList sorted = game.exclusions();
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        fail("a word excluded twice", *std::adjacent_find(sorted.begin(), sorted.end()));

    // Undone to the start and redone to the end, the record passes the same
    // positions as the text's own undo position. Each undo replays the game,
    // so only games of a size people play are walked.
    if (game.steps().size() > 200)
        return 0;
    Game walked = game;
    while (walked.Undo()) {
    }
    if (!samePosition(walked, Game(game.start())))
        fail("undoing every step does not give the start");
    while (walked.position() < game.position())
        walked.Redo();
    if (!(walked == game) || !samePosition(walked, game))
        fail("redoing to the undo position does not give the game back");
    return 0;
}
