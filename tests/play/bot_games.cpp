// Plays bot games through the real start-up and frame loop with every rule
// watched, and prints what was played. Games run in sessions (one program
// run each, its own scratch folder and best score); session i is seeded
// with seed + i, so a fault names the command that plays it again.
//
//   bot_games [--games N] [--per-run K] [--seed S]
//
// Exits with status 1 if any rule broke.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bot.h"
#include "fixtures.h"
#include "game/globals.h"
#include "headless_game.h"
#include "rule_watch.h"

namespace {

struct Options {
  long games = 10;
  long perRun = 10;
  std::uint64_t seed = 1;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: bot_games [--games N] [--per-run K] [--seed S]\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Usage();
    char* end = nullptr;
    const unsigned long long v = std::strtoull(argv[++i], &end, 10);
    if (*end != '\0') Usage();
    if (a == "--games") o.games = static_cast<long>(v);
    else if (a == "--per-run" && v > 0) o.perRun = static_cast<long>(v);
    else if (a == "--seed") o.seed = v;
    else Usage();
  }
  return o;
}

struct Totals {
  vs::PlayFigures play;
  std::int64_t frames = 0;
  long faults = 0;

  void Add(const vs::PlayFigures& f, int frames_) {
    play.games += f.games;
    play.moves += f.moves;
    play.clearings += f.clearings;
    play.longestChain = std::max(play.longestChain, f.longestChain);
    play.longestGame = std::max(play.longestGame, f.longestGame);
    play.bestScore = std::max(play.bestScore, f.bestScore);
    frames += frames_;
  }
};

// One program run of `games` games; prints and counts a fault.
void Session(std::uint64_t seed, int games, Totals& totals) {
  vs::TempDir dir;
  dir.LinkGeneratedArt();
  vs::Bot bot(games, seed * 0x9E3779B97F4A7C15ull + 1);
  vs::RuleWatch watch;
  vs::WatchedPilot pilot(bot, watch);
  vs::HeadlessGame game(seed, pilot);
  // Far beyond any real game; only a pilot that stops playing gets here.
  game.maxFrames = 300'000 * (games + 1);
  const int status = game.Run();
  std::string fault;
  if (status == vs::HeadlessGame::kStopped) fault = game.StopReason();
  else if (status != 0) fault = "exit status " + std::to_string(status);
  else if (bot.GamesFinished() != games || vs::state != vs::Quit)
    fault = "ended after " + std::to_string(bot.GamesFinished()) + " games, not by the quit button";
  totals.Add(watch.Figures(), game.Frames());
  if (fault.empty()) return;
  ++totals.faults;
  std::printf("FAULT in game %d of the run with seed %llu: %s\n  again: bot_games --games %d --seed %llu\n",
              bot.GamesFinished() + 1, static_cast<unsigned long long>(seed), fault.c_str(), games,
              static_cast<unsigned long long>(seed));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  Totals totals;
  long left = o.games;
  for (std::uint64_t seed = o.seed; left > 0; ++seed) {
    const long games = std::min(left, o.perRun);
    Session(seed, static_cast<int>(games), totals);
    left -= games;
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const vs::PlayFigures& p = totals.play;
  std::printf(
      "games %lld, moves %lld, frames %lld, clearings %lld, longest chain %d clearings, "
      "longest game %d moves, best score %d, time %.1f s, faults %ld\n",
      static_cast<long long>(p.games), static_cast<long long>(p.moves),
      static_cast<long long>(totals.frames), static_cast<long long>(p.clearings), p.longestChain,
      p.longestGame, p.bestScore, secs, totals.faults);
  return totals.faults == 0 && p.games == o.games ? 0 : 1;
}
