// Plays bot games through the real start-up and frame loop with every rule
// watched, and prints what was played. Games run in sessions (one program
// run each, its own scratch folder and best score); session i is seeded
// with seed + i, so a fault names the command that plays it again.
//
//   bot_games [--games N] [--per-run K] [--seed S] [--jobs J] [--gfx DIR]
//
// --jobs J shares the sessions among J processes (the figures are summed).
// --gfx DIR plays with the pictures in DIR instead of the build folder's
// gfx/: a program run by Node cannot find its build folder from its own path.
// Exits with status 1 if any rule broke.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "bot.h"
#include "game/globals.h"
#include "headless_game.h"
#include "rule_watch.h"
#include "temp_dir.h"

namespace {

struct Options {
  long games = 10;
  long perRun = 10;
  std::uint64_t seed = 1;
  long jobs = 1;
  std::string gfx;  // empty: the build folder's
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: bot_games [--games N] [--per-run K] [--seed S] [--jobs J] [--gfx DIR]\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Usage();
    if (a == "--gfx") {
      o.gfx = argv[++i];
      continue;
    }
    char* end = nullptr;
    const unsigned long long v = std::strtoull(argv[++i], &end, 10);
    if (*end != '\0') Usage();
    if (a == "--games") o.games = static_cast<long>(v);
    else if (a == "--per-run" && v > 0) o.perRun = static_cast<long>(v);
    else if (a == "--seed") o.seed = v;
    else if (a == "--jobs" && v > 0 && v <= 64) o.jobs = static_cast<long>(v);
    else Usage();
  }
  return o;
}

struct Totals {
  vs::PlayFigures play;
  std::int64_t frames = 0;
  long faults = 0;

  void Add(const Totals& t) {
    Add(t.play, t.frames);
    faults += t.faults;
  }

  void Add(const vs::PlayFigures& f, std::int64_t frames_) {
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
void Session(const Options& o, std::uint64_t seed, int games, Totals& totals) {
  vs::TempDir dir;
  if (o.gfx.empty()) dir.LinkGeneratedArt();
  else dir.LinkArt(o.gfx);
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

// The sessions whose index is `job` modulo `jobs`.
Totals Play(const Options& o, long job, long jobs) {
  Totals totals;
  long left = o.games;
  for (long i = 0; left > 0; ++i) {
    const long games = std::min(left, o.perRun);
    if (i % jobs == job)
      Session(o, o.seed + static_cast<std::uint64_t>(i), static_cast<int>(games), totals);
    left -= games;
  }
  return totals;
}

// Each job plays its share in a child process and sends back its totals.
Totals PlayInParallel(const Options& o) {
  std::vector<std::pair<pid_t, int>> children;
  for (long job = 0; job < o.jobs; ++job) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    const pid_t pid = fork();
    if (pid < 0) std::exit(2);
    if (pid == 0) {
      close(fds[0]);
      const Totals t = Play(o, job, o.jobs);
      const bool sent = write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
      std::fflush(stdout);
      _exit(sent ? 0 : 2);
    }
    close(fds[1]);
    children.push_back({pid, fds[0]});
  }
  Totals totals;
  for (auto [pid, fd] : children) {
    Totals t;
    int status = 0;
    const bool got = read(fd, &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fd);
    waitpid(pid, &status, 0);
    if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      totals.Add(t);
    } else {
      // A sanitizer report ends the process that made it, and it said why.
      std::printf("FAULT: a job died (status %d) before it reported\n", status);
      ++totals.faults;
    }
  }
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  const Totals totals = o.jobs > 1 ? PlayInParallel(o) : Play(o, 0, 1);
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
