// SPDX-License-Identifier: MIT
// review.h: a game's moves set against the advice: what each move was worth, what was better, the letters lost.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "game.h"
#include "lookahead.h"
#include "uDerevo.h"

namespace zorvanta {

// How hard each position is looked at: a fixed depth, or deepening for a
// time. The positions are shared out among `threads` searches at once.
struct ReviewSettings {
    int depth = 0;       // plies; 0: deepen for thinkMs
    int thinkMs = 500;   // per position, when depth is 0
    int threads = 2;
    std::size_t tableBytes = Lookahead::DefaultTableBytes; // per search
};

// How bad a move was, by the letters it lost against the best one.
enum class Mark : unsigned char { None, Inaccuracy, Mistake, Blunder };
// 0: none; 1 or 2: an inaccuracy; 3 to 5: a mistake; 6 or more: a blunder.
Mark MarkFor(int lettersLost);

// One move or pass of the record, from the position before it. Values are in
// letters, from the mover's side, at `depth` plies (see lookahead.h): the
// played move's and the best one's, found by the same search.
struct MoveReview {
    std::size_t step = 0; // its index in Game::steps()
    Player player = Player::You;
    LineStep played;      // a pass has an empty word
    int playedValue = 0;
    LineStep best;        // the first best move in the advice's order; a pass when no move was there
    int bestValue = 0;
    int depth = 0;
    bool exact = false;   // the depth reached the end of the game
    int lettersLost = 0;  // best minus played, never below 0
    Mark mark = Mark::None;
};

// One side's moves taken together.
struct SideReview {
    int moves = 0;
    int lettersLost = 0;
    std::array<int, 4> marks{}; // by Mark
    int accurate = 0;           // moves within one letter of the best
    // The share of accurate moves in percent; 100 with no move.
    int accuracy() const { return moves == 0 ? 100 : (accurate * 100 + moves / 2) / moves; }
};

struct GameReview {
    std::vector<MoveReview> moves; // in the record's order
    std::array<SideReview, 2> sides; // by Player
};

// Reviews the moves and passes in effect. Hand exclusions, inclusions and
// set-ups are no one's move; they change the positions that follow. Nothing
// when `stop` was seen; `progress` gets the number of positions done so far,
// from whichever search finished one, one call at a time.
std::optional<GameReview> ReviewGame(const Game& game, const Trees& trees, const ReviewSettings& settings,
                                     const std::atomic<bool>* stop = nullptr,
                                     const std::function<void(int done, int total)>& progress = {});

} // namespace zorvanta
