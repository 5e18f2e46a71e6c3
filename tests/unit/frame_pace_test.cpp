// A slow machine keeps the game's pace. The same game is played twice, with
// frames 60 a second and with frames 50 ms apart, the clicks at the same
// clock times: every tween, fall, fade, one-second wait, drop and rising
// label ends at the same clock time in both, give or take the one slow frame
// in which its end is seen; and every frame the two runs both show (each
// multiple of 50 ms) is the same picture.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"

namespace vs {
namespace {

class FramePace : public GameRun {
 protected:
  static constexpr std::int64_t kStartClick = 4000;  // the menu has settled by then
  static constexpr std::int64_t kMoveClick = 12000;  // the fill has landed by then

  // A draw command with its picture named by when the run first drew it:
  // each run loads its own pictures, at addresses of its own.
  struct Shot {
    int image;
    DrawCmd cmd;
    bool operator==(const Shot& o) const {
      DrawCmd c = o.cmd;
      c.image = cmd.image;
      return image == o.image && cmd == c;
    }
  };
  struct Run {
    std::vector<std::pair<std::string, std::int64_t>> ends;
    std::map<std::int64_t, std::vector<Shot>> shared;  // frames at multiples of 50 ms
    std::map<const Image*, int> images;
  };
  void Keep() {
    std::vector<Shot>& frame = run_.shared[plat.clock];
    for (const DrawCmd& c : plat.lastFrame) {
      const int n = static_cast<int>(run_.images.size());
      frame.push_back({run_.images.try_emplace(c.image, n).first->second, c});
    }
  }

  // Frame k at k * 50 ms, or at k * 1000 / 60 ms truncated: 60 a second,
  // and every third one on a multiple of 50 ms.
  std::int64_t NextTime() const { return slow_ ? 50 * (k_ + 1) : (k_ + 1) * 1000 / 60; }
  void Step() {
    FrameAt(NextTime());
    ++k_;
    if (plat.clock % 50 == 0) Keep();
  }
  template <class Pred>
  void Until(const char* what, Pred done) {
    while (!done() && plat.clock < 60000) Step();
    run_.ends.emplace_back(what, plat.clock);
  }
  // A click in the frame at t, a multiple of 50 ms; the mouse leaves the
  // board right after, so no hover waits on when a run noticed something.
  void ClickOn(std::int64_t t, int px, int py) {
    while (NextTime() < t) Step();
    plat.mouseX = px;
    plat.mouseY = py;
    plat.clicks = 1;
    Step();
    ASSERT_EQ(plat.clock, t);
    plat.mouseX = 1000;
    plat.mouseY = 0;
  }
  static bool TokensMove() {
    for (const auto& g : glist)
      if (dynamic_cast<TTkn*>(g.get()) && g->anim) return true;
    return false;
  }

  Run Play(bool slow) {
    ResetGlobals();
    slow_ = slow;
    k_ = 0;
    run_ = Run{};
    plat.mouseX = 1000;
    Start(0);
    Until("consoles closed", [] { return conleft->anim == 0; });
    Until("menu in", [] { return !TG::IsAnyAnimating(); });
    ClickOn(kStartClick, 500, 530);
    Until("score display in", [] { return hud->anim == 0; });
    Until("fill landed", [] { return !TG::IsAnyAnimating(); });
    EXPECT_LT(plat.clock, kMoveClick - 500);
    while (NextTime() <= kMoveClick - 500) Step();  // both runs repaint the board after the same frame
    const auto [px, py] = OneClearingMove();
    ClickOn(kMoveClick, px, py);
    Until("one second marked, cleared", [] { return state != Clear; });
    Until("columns above landed", [] { return !TokensMove(); });
    Until("drops gone", [] { return droplist.Empty(); });
    Until("labels gone", [] { return Labels().empty(); });
    return run_;
  }

  bool slow_ = false;
  std::int64_t k_ = 0;
  Run run_;
};

TEST_F(FramePace, FiftyMillisecondFramesKeepEveryEndTime) {
  const Run fast = Play(false);
  const Run slow = Play(true);
  ASSERT_EQ(fast.ends.size(), slow.ends.size());
  for (std::size_t i = 0; i < fast.ends.size(); ++i) {
    const auto& [what, at] = fast.ends[i];
    // The slow run sees an end in its first frame at or after it; a 60 Hz
    // frame falls on each of those times too, so it never sees it later.
    EXPECT_GE(slow.ends[i].second, at) << what;
    EXPECT_LT(slow.ends[i].second, at + 50) << what;
  }
  EXPECT_EQ(fast.ends[0].second, 1000);                // the intro's consoles
  EXPECT_EQ(fast.ends[4].second, kMoveClick + 1000);  // the marked set's second

  // From there on, when the game notices a landing begins to tell the runs
  // apart (a frame or two later the score display's terms change).
  const std::int64_t apart = fast.ends[5].second;
  int compared = 0;
  for (const auto& [t, frame] : fast.shared) {
    if (t >= apart) break;
    auto other = slow.shared.find(t);
    ASSERT_NE(other, slow.shared.end()) << t;
    ASSERT_EQ(frame, other->second) << "the runs show different frames at " << t << " ms";
    ++compared;
  }
  EXPECT_GT(compared, 250);
}

}  // namespace
}  // namespace vs
