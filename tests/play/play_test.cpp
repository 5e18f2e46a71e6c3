// Whole games through the real start-up and frame loop: the same seed and
// input give the same game frame by frame, hand-written scripts replay
// whole moves, and the rule watch the bot runs under does see broken rules.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/ttkn.h"
#include "bot.h"
#include "fixtures.h"
#include "game/globals.h"
#include "headless_game.h"
#include "input_script.h"
#include "render/tdrop.h"
#include "rule_watch.h"
#include "scene/ttext.h"

namespace vs {
namespace {

// What a frame left behind: enough to tell two games apart.
struct FrameRecord {
  std::int32_t now, state, score, moves;
  std::uint64_t grid;
  bool operator==(const FrameRecord&) const = default;
};

// Every cell's digit, mark and height, folded into one number (FNV-1a).
std::uint64_t GridDigest() {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (const auto& column : grid) {
    for (const auto& t : column) {
      mix(t ? static_cast<std::uint64_t>(t->w) + 1 : 0);
      if (t) {
        mix(static_cast<std::uint64_t>(t->marked));
        mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(t->y * 1024.0f)));
      }
    }
  }
  return h;
}

// Passes a pilot's input on and keeps it as a script, with every frame's
// record beside it.
class Recorder : public Pilot {
 public:
  Recorder(Pilot& inner, std::uint64_t seed) : inner_(inner) { input.seed = seed; }
  FrameInput Next(int frame) override {
    input.frames.push_back(inner_.Next(frame));
    return input.frames.back();
  }
  void Shown(int frame) override {
    frames.push_back({now, state, score, moves, GridDigest()});
    inner_.Shown(frame);
  }
  Script input;
  std::vector<FrameRecord> frames;

 private:
  Pilot& inner_;
};

int TokensOnBoard() {
  int n = 0;
  for (const auto& column : grid)
    for (const auto& t : column) n += t != nullptr;
  return n;
}

class PlayTest : public ::testing::Test {
 protected:
  PlayTest() { dir.LinkGeneratedArt(); }

  // Runs a script under the rule watch; returns the exit status.
  int Replay(const Script& script, std::vector<FrameRecord>* frames = nullptr) {
    ScriptPilot player(script);
    RuleWatch fresh;
    watch = fresh;
    WatchedPilot watched(player, watch);
    Recorder recorder(watched, script.seed);
    HeadlessGame game(script.seed, recorder);
    const int status = game.Run();
    EXPECT_EQ(game.StopReason(), "");
    if (frames) *frames = recorder.frames;
    framesRun = game.Frames();
    end = {moves, score, record, TokensOnBoard(), state};
    return status;
  }

  TempDir dir;
  RuleWatch watch;
  int framesRun = 0;
  // The game as the last replay left it.
  struct {
    std::int32_t moves, score, record;
    int tokens;
    std::int32_t state;
  } end{};
};

TEST_F(PlayTest, SameSeedAndScriptGiveTheSameGameFrameByFrame) {
  // A whole game played by the bot, its input kept as a script.
  Bot bot(1, 77);
  RuleWatch botWatch;
  WatchedPilot watched(bot, botWatch);
  Recorder played(watched, 4242);
  {
    HeadlessGame game(4242, played);
    ASSERT_EQ(game.Run(), 0) << game.StopReason();
  }
  ASSERT_EQ(botWatch.Figures().games, 1);
  ASSERT_GT(botWatch.Figures().clearings, 0);
  // The game's clock: exactly 60 frames a second from start-up on.
  for (std::size_t n = 0; n < played.frames.size(); ++n)
    ASSERT_EQ(played.frames[n].now, HeadlessGame::FrameTime(static_cast<std::int64_t>(n)));

  // Written out and read back, the script holds the same input.
  const Script script = ParseScript(ScriptText(played.input));
  ASSERT_EQ(script.seed, 4242u);
  ASSERT_EQ(script.frames, played.input.frames);

  std::vector<FrameRecord> first, second;
  std::remove("highscore.dat");
  EXPECT_EQ(Replay(script, &first), 0);
  std::remove("highscore.dat");
  EXPECT_EQ(Replay(script, &second), 0);
  EXPECT_EQ(first.size(), played.frames.size());
  for (std::size_t n = 0; n < std::min(first.size(), second.size()); ++n) {
    ASSERT_EQ(first[n], played.frames[n]) << "frame " << n;
    ASSERT_EQ(second[n], first[n]) << "frame " << n;
  }
  EXPECT_EQ(second.size(), first.size());

  // Another seed deals another board under the same clicks.
  Script other = script;
  other.seed += 1;
  std::remove("highscore.dat");
  std::vector<FrameRecord> third;
  Replay(other, &third);
  EXPECT_NE(third, first);
}

// A hand-written script of whole moves, and what it must come to.
struct ReplayCase {
  const char* script;
  int moves;
  int score;
  int clearings;
  int longestChain;
  int tokens;          // on the board at the end
  std::int32_t state;  // at the end
  int games;           // played to the game-over screen
  int record;
  bool quits;          // by the quit button, before the script runs out
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.script; }

class ScriptReplay : public PlayTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ScriptReplay, WholeMoves) {
  const ReplayCase& c = GetParam();
  const Script script = ReadScriptFile(std::string(VESSURIN_PLAY_SCRIPTS) + "/" + c.script);
  EXPECT_EQ(Replay(script), 0);
  EXPECT_EQ(end.moves, c.moves);
  EXPECT_EQ(end.score, c.score);
  EXPECT_EQ(watch.Figures().clearings, c.clearings);
  EXPECT_EQ(watch.Figures().longestChain, c.longestChain);
  EXPECT_EQ(end.tokens, c.tokens);
  EXPECT_EQ(end.state, c.state);
  EXPECT_EQ(watch.Figures().games, c.games);
  EXPECT_EQ(end.record, c.record);
  EXPECT_EQ(framesRun < static_cast<int>(script.frames.size()), c.quits);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptReplay,
    ::testing::Values(
        // A move that clears nothing: one new token drops, nothing scores.
        ReplayCase{"drop.txt", 1, 0, 0, 0, 61, Play, 0, 0, false},
        // 3 tokens, then 4 that fell together: 1 x (1 x 3) + 2 x (1 x 4).
        ReplayCase{"chain.txt", 1, 11, 2, 2, 53, Play, 0, 0, false},
        // Fifteen moves, one clearing; the score becomes the record.
        ReplayCase{"game_over.txt", 15, 12, 1, 1, 0, Quit, 1, 12, true},
        // The same game by keys alone, and by the clicks the keys make.
        ReplayCase{"keys.txt", 15, 12, 1, 1, 0, Quit, 1, 12, true},
        ReplayCase{"keys_clicks.txt", 15, 12, 1, 1, 0, Quit, 1, 12, true}),
    [](const auto& info) {
      std::string name = info.param.script;
      return name.substr(0, name.find('.'));
    });

// A shown frame folded as FrameHash folds it, but with each picture named
// by its place in start-up's loading order: a second game in the same
// process loads its pictures again, under new ids.
std::uint64_t LoadOrderHash(const DrawList& frame) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto bits = [](float f) { return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)); };
  for (const DrawCmd& c : frame.Cmds()) {
    mix(static_cast<std::uint64_t>(c.image->Id() - bgimg->Id()));
    mix(static_cast<std::uint64_t>(c.frame));
    for (float f : {c.x, c.y, c.alpha, c.rotation}) mix(bits(f));
    mix(static_cast<std::uint64_t>(c.blend));
  }
  return h;
}

// The headless game, keeping every shown frame's hash.
class HashedGame : public HeadlessGame {
 public:
  using HeadlessGame::HeadlessGame;
  std::vector<std::uint64_t> hashes;

 protected:
  void Present(const DrawList& frame) override {
    hashes.push_back(LoadOrderHash(frame));
    HeadlessGame::Present(frame);
  }
};

std::vector<std::uint64_t> Hashes(const std::string& name) {
  const Script script = ReadScriptFile(std::string(VESSURIN_PLAY_SCRIPTS) + "/" + name);
  ScriptPilot player(script);
  HashedGame game(script.seed, player);
  EXPECT_EQ(game.Run(), 0) << name << ": " << game.StopReason();
  return game.hashes;
}

TEST_F(PlayTest, KeysPlayFrameByFrameTheGameOfTheirClicks) {
  const std::vector<std::uint64_t> keys = Hashes("keys.txt");
  std::remove("highscore.dat");
  const std::vector<std::uint64_t> clicks = Hashes("keys_clicks.txt");
  ASSERT_GT(keys.size(), 3000u);
  ASSERT_EQ(keys.size(), clicks.size());
  for (std::size_t n = 0; n < keys.size(); ++n) ASSERT_EQ(keys[n], clicks[n]) << "frame " << n;
}

TEST(ScriptReader, ReadsEveryInstruction) {
  const Script s = ParseScript(
      "seed 12  # the board\n"
      "\n"
      "move 10 20\n"
      "wait 2\n"
      "click 30 40\n"
      "repeat 2\n"
      "  wait 1  # where the last pass left the mouse\n"
      "  click 50 60 2\n"
      "end\n"
      "key down space tab backtab\n"
      "key enter left right up\n"
      "escape\n");
  EXPECT_EQ(s.seed, 12u);
  const std::vector<FrameInput> want{
      {10, 20, 0, false}, {10, 20, 0, false}, {10, 20, 0, false}, {30, 40, 1, false},
      {30, 40, 0, false}, {50, 60, 2, false}, {50, 60, 0, false}, {50, 60, 2, false},
      {50, 60, 0, false, "dstb"}, {50, 60, 0, false, "elru"}, {50, 60, 0, true}};
  EXPECT_EQ(s.frames, want);
  EXPECT_EQ(ParseScript(ScriptText(s)).frames, want);
}

TEST(ScriptReader, NamesTheLineOfAMistake) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"wait\n", "line 1: a number"},
      {"wait 1\nklick 1 2\n", "line 2: unknown instruction \"klick\""},
      {"click 1 2 0\n", "line 1: a number"},
      {"move 1 2 3\n", "line 1: unexpected \"3\""},
      {"repeat 2\nwait 1\n", "\"repeat\" without \"end\""},
      {"end\n", "line 1: \"end\" without \"repeat\""},
      {"wait -1\n", "line 1: a number"},
      {"repeat 1\nseed 3\nend\n", "line 2: \"seed\" inside \"repeat\""},
      {"key\n", "line 1: \"key\" names no key"},
      {"wait 1\nkey up home\n", "line 2: unknown key \"home\""},
      {"repeat 100000\nwait 100000\nend\n", "line 2: the script is longer than a day"},
  };
  for (const auto& [text, want] : cases) {
    try {
      ParseScript(text);
      ADD_FAILURE() << "no error for: " << text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
  }
}

// Breaks one rule in the middle of a bot game, after a frame and before the
// watch looks at it.
class Saboteur : public Pilot {
 public:
  Saboteur(Pilot& inner, std::function<void()> harm) : inner_(inner), harm_(std::move(harm)) {}
  FrameInput Next(int frame) override { return inner_.Next(frame); }
  void Shown(int frame) override {
    if (!done_ && state == Play && moves >= 3) {
      harm_();
      done_ = true;
    }
    inner_.Shown(frame);
  }

 private:
  Pilot& inner_;
  std::function<void()> harm_;
  bool done_ = false;
};

struct Sabotage {
  const char* name;
  std::function<void()> harm;
  const char* reported;
};

void PrintTo(const Sabotage& s, std::ostream* os) { *os << s.name; }

class WatchSees : public PlayTest, public ::testing::WithParamInterface<Sabotage> {};

TEST_P(WatchSees, ABrokenRule) {
  Bot bot(1, 5);
  WatchedPilot watched(bot, watch);
  Saboteur saboteur(watched, GetParam().harm);
  HeadlessGame game(101, saboteur);
  EXPECT_EQ(game.Run(), HeadlessGame::kStopped);
  EXPECT_NE(game.StopReason().find(GetParam().reported), std::string::npos) << game.StopReason();
}

std::shared_ptr<TTkn> AnyToken() {
  for (const auto& column : grid)
    for (const auto& t : column)
      if (t) return t;
  return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WatchSees,
    ::testing::Values(
        Sabotage{"TokenOutOfGlist", [] { glist.Remove(AnyToken().get()); }, "not in glist"},
        Sabotage{"TokenInTwoCells",
                 [] {
                   auto t = AnyToken();
                   std::make_shared<TTkn>()->G(t->ix, t->iy, t->w);  // listed, in no cell
                 },
                 "glist holds"},
        Sabotage{"ScoreWithoutClearing", [] { score += 5; }, "the score rose by 5"},
        Sabotage{"ScoreFalls", [] { score -= 1; }, "the score fell"},
        Sabotage{"SkippedState", [] { state = Over; }, "to Over in one frame"},
        Sabotage{"NextNumberZero", [] { nextnums[2] = 0; }, "a next number is 0"},
        Sabotage{"RecordMoves", [] { record += 1; }, "the record is"},
        // However many drops a real clearing has in the air just then: one more.
        Sabotage{"DropFromNowhere", [] { std::make_shared<TDrop>()->G(0, 0, 1, 0); },
                 " drops, but "},
        Sabotage{"LabelThatStays",
                 [] {
                   atime = now - 5000;
                   std::make_shared<TText>()->G(u"(=1)", 0, 0, 1)->A(0, 3000, 0, 0, 2, 1);
                 },
                 "is still in glist"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
