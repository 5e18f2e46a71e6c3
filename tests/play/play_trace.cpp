// Plays one input script through the real start-up and frame loop, under
// the rule watch, and prints what every shown frame drew as a hash of its
// draw list, then the score and the exit status:
//
//   play_trace SCRIPT [GFX]
//
//   frame 0 3f1c...         one line a frame: its number and FrameHash
//   ...
//   end score 15 status 0
//
// GFX is the folder of the generated pictures (gfx/ in the working
// directory if left out). It is never looked for beside the program: under
// Node the program's own path is not to be had. Two builds of the game that
// print the same lines drew the same game; tests/play/compare_traces.sh
// holds them side by side. Exits with 1 if the game did not end by Escape
// with status 0 or a rule broke, 2 on a bad command line or script.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "frame_hash.h"
#include "game/globals.h"
#include "headless_game.h"
#include "input_script.h"
#include "rule_watch.h"
#include "temp_dir.h"

namespace {

// The headless game, printing each frame's hash as it is shown.
class TracedGame : public vs::HeadlessGame {
 public:
  using HeadlessGame::HeadlessGame;

 protected:
  void Present(const vs::DrawList& frame) override {
    std::printf("frame %d %016" PRIx64 "\n", Frames(), vs::FrameHash(frame));
    HeadlessGame::Present(frame);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: play_trace SCRIPT [GFX]\n");
    return 2;
  }
  vs::Script script;
  try {
    script = vs::ReadScriptFile(argv[1]);
  } catch (const vs::ScriptError& e) {
    std::fprintf(stderr, "play_trace: %s\n", e.what());
    return 2;
  }
  // A scratch folder of its own: no best score from an earlier run.
  vs::TempDir dir;
  dir.LinkArt(argc > 2 ? argv[2] : "gfx");

  vs::ScriptPilot player(script);
  vs::RuleWatch watch;
  vs::WatchedPilot watched(player, watch);
  TracedGame game(script.seed, watched);
  const int status = game.Run();
  std::printf("end score %d status %d\n", static_cast<int>(vs::score), status);
  // What a player would have been shown: a build that cannot read its
  // pictures ends here, and says why.
  for (const std::string& m : game.errors)
    std::fprintf(stderr, "play_trace: error: %s\n", m.c_str());
  for (const std::string& m : game.warnings)
    std::fprintf(stderr, "play_trace: warning: %s\n", m.c_str());
  if (status == vs::HeadlessGame::kStopped)
    std::fprintf(stderr, "play_trace: stopped: %s\n", game.StopReason().c_str());
  return status == 0 ? 0 : 1;
}
