// The best score survives the process being killed at any moment of a save.
// A child saves rising records through the game's own SaveRecord() in a loop
// and is killed with SIGKILL after a random delay, again and again in one
// folder. After every kill the file must be whole: four bytes holding a value
// the child wrote, no older than the last save it finished.
//
// VESSURIN_KILLS sets how many kills (100 by default); VESSURIN_KILL_SEED
// replays the delays of an earlier run (its seed is printed).
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <thread>

#include "fixtures.h"
#include "game/game_flow.h"

namespace vs {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFile = "highscore.dat";
constexpr const char* kScratch = "highscore.dat.tmp";

// Written by the child, read by the parent after the kill: shared memory
// outlives the process that wrote it.
struct Progress {
  std::atomic<int> started;  // the value of the save in flight or last begun
  std::atomic<int> saved;    // the value of the last save that returned
  std::atomic<int> failed;   // the value of a save that reported a failure
};

unsigned long EnvNumber(const char* name, unsigned long fallback) {
  const char* s = std::getenv(name);
  return s && *s ? std::strtoul(s, nullptr, 10) : fallback;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The child: saves from, from + 1, ... until it is killed. A save that fails
// (a leftover in the way, say) ends it on its own, which the parent sees.
[[noreturn]] void SaveForever(RecordingPlatform& plat, Progress& p, int from) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that stopped early
  for (int v = from;; ++v) {
    p.started.store(v);
    record = v;
    SaveRecord();
    if (!plat.warnings.empty()) {
      p.failed.store(v);
      _exit(1);
    }
    p.saved.store(v);
  }
}

// Microseconds one save takes here, so the kill delays spread over a few
// saves whatever the disk.
long MeasureSaveMicros() {
  const auto t0 = Clock::now();
  constexpr int kSaves = 10;
  for (int i = 1; i <= kSaves; ++i) {
    record = i;
    SaveRecord();
  }
  fs::remove(kFile);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
  return std::max<long>(1, us.count() / kSaves);
}

class RecordKill : public GameTest {
 protected:
  RecordKill() {
    void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) throw std::runtime_error("mmap failed");
    progress = new (mem) Progress{};
  }
  ~RecordKill() override { munmap(progress, sizeof(Progress)); }

  // Starts a child saving from `from` and kills it `delayUs` after its first
  // save began; false when it ended on its own, a save having failed.
  bool KillAfter(int from, long delayUs) {
    progress->started = progress->saved = progress->failed = 0;
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) SaveForever(plat, *progress, from);
    // Timed from the first save rather than from the fork, whose cost varies
    // far more than a save on a fast disk takes.
    int status = 0;
    while (progress->started == 0)
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  Progress* progress = nullptr;
};

// "Once one existed" means: once a save has returned in some child, or the
// file has been seen after an earlier kill. Before that the very first save
// may be cut short and leave no file, which reads as no best score yet.
TEST_F(RecordKill, EveryKillLeavesAWholeFileWithAValueThatWasWritten) {
  const unsigned long kills = EnvNumber("VESSURIN_KILLS", 100);
  const unsigned long seed = EnvNumber("VESSURIN_KILL_SEED", std::random_device{}());
  std::cout << "kill seed " << seed << " (VESSURIN_KILL_SEED=" << seed << " replays it)\n";
  SCOPED_TRACE("VESSURIN_KILL_SEED=" + std::to_string(seed));
  TempDir dir;
  const long saveUs = MeasureSaveMicros();
  std::mt19937_64 rng(seed);
  // Anywhere in the first few saves.
  std::uniform_int_distribution<long> delay(0, 3 * saveUs);

  int next = 1;        // the first value the next child writes
  int lastBegun = 0;   // the highest value any save began with
  int lowest = 0;      // no value on disk may be older than this
  bool mustExist = false;
  int midSave = 0, scratchLeft = 0, planted = 0;
  for (unsigned long k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    // Now and then a stale scratch file from some other crash, with junk in it.
    if (k % 10 == 5) {
      std::ofstream(kScratch, std::ios::binary) << "stale scratch file";
      ++planted;
    }
    const bool killed = KillAfter(next, delay(rng));
    ASSERT_TRUE(killed) << "the child stopped on its own: saving " << progress->failed.load()
                        << " failed";
    const int started = progress->started, saved = progress->saved;
    lastBegun = std::max(lastBegun, started);
    next = lastBegun + 1;
    if (saved > 0) {
      lowest = saved;
      mustExist = true;
    }
    if (started > saved) ++midSave;
    if (fs::exists(kScratch)) ++scratchLeft;

    if (!fs::exists(kFile)) {
      ASSERT_FALSE(mustExist) << kFile << " is gone after a save had been made";
      continue;
    }
    const std::vector<std::uint8_t> b = Bytes(kFile);
    ASSERT_EQ(b.size(), 4u) << "a torn " << kFile;
    const int value = b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
    ASSERT_GE(value, std::max(lowest, 1)) << "an older best score than the last one saved";
    ASSERT_LE(value, lastBegun) << "a value no save wrote";
    lowest = value;
    mustExist = true;
  }
  std::cout << kills << " kills (delays up to " << 3 * saveUs << " us, one save "
            << saveUs << " us): " << midSave << " mid-save, " << scratchLeft
            << " left a scratch file, " << planted << " stale scratch files planted; last value "
            << lowest << "\n";
  // Kills that never caught a save in flight would prove nothing.
  EXPECT_GT(midSave, static_cast<int>(kills / 2));
}

}  // namespace
}  // namespace vs
