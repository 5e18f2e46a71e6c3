// The rules a whole game must keep, checked after every frame: the grid's
// own check, the object lists, the game flow's transitions, the queue, the
// score against its clearings, the best score on disk, that every move
// and every game comes to an end, and that a frame the loop would rest
// after is followed by the same frame. Also counts what was played.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "frame_input.h"
#include "headless_game.h"

namespace vs {

class TTkn;

struct PlayFigures {
  std::int64_t games = 0;      // games played to the game-over screen
  std::int64_t moves = 0;
  std::int64_t clearings = 0;
  int longestChain = 0;        // most clearings after one move
  int longestGame = 0;         // most moves in one game
  int bestScore = 0;
};

class RuleWatch {
 public:
  // A game with more moves than this is a fault, not a long game.
  int maxMoves = 2000;
  // Frames the game may spend between two waits for the player (a move
  // with all its clearings, a screen change) before it counts as stuck.
  int maxBusyFrames = 6000;

  // Looks at the game after a frame that ran with input `in`; returns the
  // first broken rule, or "" when all hold.
  std::string AfterFrame(const FrameInput& in);
  const PlayFigures& Figures() const { return figures_; }

 private:
  std::string CheckLists();
  std::string CheckFlow(const FrameInput& in);
  std::string CheckScore();
  std::string CheckGameEnd();
  std::string CheckRest(const FrameInput& in);
  // Rising labels made this frame, and the points their "(=N)" halves carry.
  int NewPoints(int* clearings) const;
  void Remember();

  bool started_ = false;        // the first frame has been seen
  bool inGame_ = false;         // a game has started since the program did
  std::int32_t prevState_ = 0;
  std::int32_t prevScore_ = 0;
  std::int32_t prevMoves_ = 0;
  // What the previous frame drew, with what input, and when it said the
  // next change without input was due (NextChangeAt).
  std::uint64_t prevDrawn_ = 0;
  FrameInput prevInput_;
  std::int32_t restUntil_ = 0;
  std::int64_t pointsInGame_ = 0;
  std::int32_t best_ = 0;       // the best score the program should know
  int busyFrames_ = 0;
  int clearingsThisMove_ = 0;
  // Which cells held a token at the end of the previous frame.
  std::vector<bool> occupied_ = std::vector<bool>(110, false);
  std::vector<const TTkn*> tokens_;  // sorted, as of the previous frame
  struct Burst {
    std::int32_t at;
    int tokens;
  };
  std::deque<Burst> bursts_;  // tokens that left the grid in the last second
  PlayFigures figures_;
};

// A pilot under watch: every frame is checked before the pilot sees it, and
// the first broken rule stops the run with that rule as the reason.
class WatchedPilot : public Pilot {
 public:
  WatchedPilot(Pilot& inner, RuleWatch& watch) : inner_(inner), watch_(watch) {}
  FrameInput Next(int frame) override;
  void Shown(int frame) override;

 private:
  Pilot& inner_;
  RuleWatch& watch_;
  FrameInput last_;
};

}  // namespace vs
