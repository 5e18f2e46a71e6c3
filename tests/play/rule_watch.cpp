#include "rule_watch.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "board/board.h"
#include "board/ttkn.h"
#include "frame_hash.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "platform/platform.h"
#include "render/tdrop.h"
#include "scene/panels.h"
#include "scene/tbtn.h"
#include "scene/thud.h"
#include "scene/ttext.h"

namespace vs {

namespace {

constexpr std::uint32_t Bit(std::int32_t s) { return 1u << s; }

// One UpdGame step from each state: where the game-flow table lets it go,
// and whether it may stay (Moved and Check always leave in their step).
struct Step {
  std::uint32_t to;
  bool stays;
};
constexpr std::array<Step, 9> kSteps{{
    {Bit(Settle) | Bit(Quit), true},                            // Menu
    {0, true},                                                  // Play
    {Bit(Clear) | Bit(Settle), false},                          // Moved
    {Bit(Clear) | Bit(Ending) | Bit(Settle) | Bit(Play), false},  // Check
    {Bit(Check) | Bit(Settle), true},                           // Clear
    {Bit(Check), true},                                         // Settle
    {Bit(Over), true},                                          // Ending
    {Bit(Menu), true},                                          // Over
    {0, true},                                                  // Quit
}};

// Whether a frame that began in `from` may end in `to`: the update pass can
// turn Play into Moved (the move), then UpdGame takes exactly one step.
bool FrameAllowed(std::int32_t from, std::int32_t to) {
  if (from < 0 || from > Quit || to < 0 || to > Quit) return false;
  auto step = [to](std::int32_t s) {
    return (kSteps[s].stays && to == s) || (kSteps[s].to & Bit(to)) != 0;
  };
  return step(from) || (from == Play && step(Moved));
}

// The player waits for these; any other state must pass on by itself.
bool Waiting(std::int32_t s) { return s == Menu || s == Play || s == Over; }

const char* StateName(std::int32_t s) {
  static constexpr std::array<const char*, 9> kNames{
      "Menu", "Play", "Moved", "Check", "Clear", "Settle", "Ending", "Over", "Quit"};
  return s >= 0 && s <= Quit ? kNames[s] : "an unknown state";
}

std::string N(std::int64_t v) { return std::to_string(v); }

bool IsFurniture(const TG* g) {
  const std::array<const TG*, 11> furniture{conleft.get(), conright.get(), btnstart.get(),
                                            btnquit.get(), btnok.get(),    base.get(),
                                            hud.get(),     txtover.get(),  txtscore.get(),
                                            txtrecord.get(), man.get()};
  return std::find(furniture.begin(), furniture.end(), g) != furniture.end();
}

// The points a "(=N)" label carries, or -1 for any other text.
int LabelPoints(const std::u16string& txt) {
  if (txt.size() < 4 || txt.compare(0, 2, u"(=") != 0 || txt.back() != u')') return -1;
  int v = 0;
  for (std::size_t i = 2; i + 1 < txt.size(); ++i) {
    if (txt[i] < u'0' || txt[i] > u'9') return -1;
    v = v * 10 + (txt[i] - u'0');
  }
  return v;
}

std::int32_t SavedRecord() {
  std::ifstream f(Plat().Locate("highscore.dat"), std::ios::binary);
  unsigned char b[4] = {};
  if (!f.read(reinterpret_cast<char*>(b), 4)) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | b[1] << 8 | b[2] << 16 |
                                   static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

std::string RuleWatch::AfterFrame(const FrameInput& in) {
  if (!started_) {
    // Start-up has run: the menu, and the best score read from disk.
    started_ = true;
    prevState_ = Menu;
    prevScore_ = score;
    prevMoves_ = moves;
    best_ = record;
    restUntil_ = now;  // no claim before the first frame
  }
  std::string fault = CheckLists();
  if (fault.empty()) fault = CheckFlow(in);
  if (fault.empty()) fault = CheckScore();
  if (fault.empty()) fault = CheckGameEnd();
  if (fault.empty()) fault = CheckRest(in);
  if (!fault.empty()) return "at " + N(now) + " ms in " + StateName(state) + ": " + fault;
  Remember();
  return "";
}

std::string RuleWatch::CheckLists() {
  if (std::string g = CheckGrid(); !g.empty()) return "grid: " + g;
  std::size_t furniture = 0;
  std::vector<const TTkn*> listed;
  for (const auto& g : glist) {
    // The furniture comes first, in creation order, and never leaves.
    if (furniture < 11) {
      if (!IsFurniture(g.get())) return "glist entry " + N(furniture) + " is not furniture";
      ++furniture;
    } else if (auto* t = dynamic_cast<const TTkn*>(g.get())) {
      listed.push_back(t);
    } else if (auto* label = dynamic_cast<const TText*>(g.get()); label && !IsFurniture(label)) {
      // A rising label leaves with the end of its 3-second tween.
      if (label->ate - label->ats != 3000 || now < label->ats || now >= label->ate)
        return "a label from " + N(label->ats) + " ms is still in glist";
    } else {
      return "glist holds an object that is no token, no label and no new furniture";
    }
  }
  if (furniture < 11) return "glist holds " + N(furniture) + " pieces of furniture";

  std::vector<const TTkn*> inGrid;
  for (const auto& column : grid)
    for (const auto& t : column)
      if (t) inGrid.push_back(t.get());
  std::sort(listed.begin(), listed.end());
  std::sort(inGrid.begin(), inGrid.end());
  if (std::adjacent_find(listed.begin(), listed.end()) != listed.end())
    return "a token is in glist twice";
  if (std::adjacent_find(inGrid.begin(), inGrid.end()) != inGrid.end())
    return "a token is in two cells";
  if (listed != inGrid)
    return "glist holds " + N(listed.size()) + " tokens, the grid " + N(inGrid.size());

  // Tokens leave the grid only by bursting into drops, and drops are out of
  // sight within a second.
  std::vector<const TTkn*> gone;
  std::set_difference(tokens_.begin(), tokens_.end(), inGrid.begin(), inGrid.end(),
                      std::back_inserter(gone));
  if (!gone.empty()) bursts_.push_back({now, static_cast<int>(gone.size())});
  while (!bursts_.empty() && now - bursts_.front().at >= 1000) bursts_.pop_front();
  std::size_t burst = 0;
  for (const Burst& b : bursts_) burst += static_cast<std::size_t>(b.tokens);
  if (droplist.Size() > burst)
    return N(droplist.Size()) + " drops, but " + N(burst) + " tokens burst in the last second";
  for (const auto& d : droplist)
    if (now - d->sz < 0 || now - d->sz >= 1000) return "a drop from " + N(d->sz) + " ms still falls";
  tokens_ = std::move(inGrid);
  return "";
}

std::string RuleWatch::CheckFlow(const FrameInput& in) {
  if (!FrameAllowed(prevState_, state))
    return std::string("went from ") + StateName(prevState_) + " to " + StateName(state) +
           " in one frame";
  const bool newGame = prevState_ == Menu && state == Settle;
  if (newGame) {
    if (moves != 0) return "a new game starts with " + N(moves) + " moves";
  } else {
    // A click on a token while the game waits for a move is a move; every
    // other click (on a token still falling, beside the board) is none.
    const int c = CellX(in.x), r = CellY(in.y);
    const bool onToken = c >= 0 && c < kCols && r >= 0 && r < kRows && occupied_[c * kRows + r];
    const int expected = prevState_ == Play && in.clicks > 0 && onToken ? 1 : 0;
    if (moves - prevMoves_ != expected)
      return "moves went from " + N(prevMoves_) + " to " + N(moves) + " on " + N(in.clicks) +
             " clicks at (" + N(in.x) + ", " + N(in.y) + ")";
  }
  if (moves > maxMoves) return "the game is longer than " + N(maxMoves) + " moves";
  if (inGame_ || newGame)
    for (std::int32_t n : nextnums)
      if (n < 1 || n > 9) return "a next number is " + N(n);
  busyFrames_ = Waiting(state) ? 0 : busyFrames_ + 1;
  if (busyFrames_ > maxBusyFrames)
    return "no wait for the player for " + N(busyFrames_) + " frames";
  return "";
}

int RuleWatch::NewPoints(int* clearings) const {
  int points = 0;
  *clearings = 0;
  for (const auto& g : glist) {
    auto* label = dynamic_cast<const TText*>(g.get());
    if (!label || label->ats != now || IsFurniture(label)) continue;
    if (const int p = LabelPoints(label->txt); p >= 0) {
      points += p;
      ++*clearings;
    }
  }
  return points;
}

std::string RuleWatch::CheckScore() {
  int clearings = 0;
  const int points = NewPoints(&clearings);
  if (prevState_ == Menu && state == Settle) {
    if (score != 0) return "a new game starts with score " + N(score);
    pointsInGame_ = 0;
  } else if (score < prevScore_) {
    return "the score fell from " + N(prevScore_) + " to " + N(score);
  } else if (score - prevScore_ != points) {
    return "the score rose by " + N(score - prevScore_) + ", the clearings' labels say " +
           N(points);
  }
  pointsInGame_ += points;
  if (score != pointsInGame_)
    return "the score is " + N(score) + ", its clearings made " + N(pointsInGame_);
  if (moves != prevMoves_) clearingsThisMove_ = 0;
  clearingsThisMove_ += clearings;
  figures_.clearings += clearings;
  figures_.longestChain = std::max(figures_.longestChain, clearingsThisMove_);
  return "";
}

std::string RuleWatch::CheckGameEnd() {
  if (prevState_ == Ending && state == Over) {
    ++figures_.games;
    figures_.longestGame = std::max(figures_.longestGame, static_cast<int>(moves));
    figures_.bestScore = std::max(figures_.bestScore, static_cast<int>(score));
    best_ = std::max(best_, score);
    if (best_ > 0 && SavedRecord() != best_)
      return "highscore.dat holds " + N(SavedRecord()) + ", the best score is " + N(best_);
  }
  if (record != best_) return "the record is " + N(record) + ", the best score " + N(best_);
  return "";
}

// The desktop's loop sleeps through the frames before the change the last
// frame said was due: with the player still, those frames must show and do
// nothing new, or the sleep would freeze a fade or stall the game.
std::string RuleWatch::CheckRest(const FrameInput& in) {
  const bool still = in.x == prevInput_.x && in.y == prevInput_.y && in.clicks == 0 && !in.escape;
  const bool held = still && now < restUntil_;  // the last frame's claim holds for this one
  const std::int32_t claim = NextChangeAt();
  // A frame is hashed only where a claim compares it: most frames of a game
  // move something, and hashing every one was most of a bot game's time.
  // A frame held to a claim had one made before it, so that frame was hashed.
  const std::uint64_t drawn = held || claim > now ? FrameHash(Plat().Pending()) : 0;
  std::string fault;
  if (held && (drawn != prevDrawn_ || state != prevState_))
    fault = "the last frame said nothing would change before " + N(restUntil_) +
            " ms without input, but this one " +
            (drawn != prevDrawn_ ? "drew something else" : "changed the state");
  prevDrawn_ = drawn;
  prevInput_ = in;
  restUntil_ = claim;
  return fault;
}

void RuleWatch::Remember() {
  if (prevState_ == Menu && state == Settle) inGame_ = true;
  else if (moves > prevMoves_) figures_.moves += moves - prevMoves_;
  prevState_ = state;
  prevScore_ = score;
  prevMoves_ = moves;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) occupied_[c * kRows + r] = grid[c][r] != nullptr;
}

FrameInput WatchedPilot::Next(int frame) {
  last_ = inner_.Next(frame);
  return last_;
}

// The rules hold for the pointer and the clicks the game read, which keys
// may have put where the mouse is not.
void WatchedPilot::Shown(int frame) {
  FrameInput read = last_;
  read.x = mx;
  read.y = my;
  read.clicks = mhit;
  if (std::string fault = watch_.AfterFrame(read); !fault.empty()) throw PlayStopped(fault);
  inner_.Shown(frame);
}

}  // namespace vs
