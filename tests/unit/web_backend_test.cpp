// The browser back end's C++ against a stand-in page (fake_page.h): the
// loop's turns and when it asks to be called again, the end of the game,
// the pointer mapped from canvas pixels and back, a finger aiming before it
// moves, painting only what changed, and the best score in localStorage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/ttkn.h"
#include "fake_page.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "pictures/image.h"
#include "pictures/picture_header.h"
#include "render/font.h"
#include "present/key_cursor.h"
#include "present/key_marks.h"
#include "scene/tbtn.h"
#include "scene/tg.h"
#include "scene/ttext.h"
#include "temp_dir.h"
#include "web/web_loop.h"
#include "web/web_platform.h"
#include "web/web_presenter.h"

namespace vs {
namespace {

const std::vector<std::int32_t> kWhole = {0, 0, 1024, 768};

// The browser's clock, set by the test; every picture handed over is noted.
class ClockedWebPlatform : public WebPlatform {
 public:
  std::int64_t clock = 1000;
  std::vector<Image*> adopted;
  std::int64_t Millis() override { return clock; }
  std::uint64_t WallMillis() override { return 4242; }
  void Adopt(Image& img) override {
    adopted.push_back(&img);
    WebPlatform::Adopt(img);
  }
};

struct FreshPage {
  FreshPage() { ResetPage(); }
};

class WebBackend : public ::testing::Test {
 protected:
  WebBackend() {
    ResetGlobals();
    dir.LinkGeneratedArt();
    InstallPlatform(&web);
  }
  ~WebBackend() override {
    ResetGlobals();
    InstallPlatform(nullptr);
  }

  // Calls back as the page does: on the next animation frame (a 60 Hz
  // display, every 16.7 ms) or when the timer it was given runs out; stops
  // at `until` or when the game has ended. Returns the last answer.
  int RunUntil(std::int64_t until) {
    while (web.clock < until && next != WebLoop::kEnded) {
      web.clock += next == WebLoop::kNextAnimationFrame ? (++vsyncs % 3 ? 17 : 16) : next;
      next = loop.Turn();
      answers.push_back(next);
    }
    return next;
  }

  void PointAt(int gameX, int gameY) {  // on a canvas of the game's own size
    web.Shared().x = gameX;
    web.Shared().y = gameY;
  }

  FreshPage page;  // before the platform binds to it
  TempDir dir;
  ClockedWebPlatform web;
  WebLoop loop{web};
  int next = 0;
  int vsyncs = 0;
  std::vector<int> answers;
};

TEST_F(WebBackend, FramesChangingRideAnimationFramesASettledScreenATimer) {
  next = loop.Start();
  EXPECT_EQ(next, 16);  // the first frame is made; it shows at the first tick
  EXPECT_EQ(web.Shared().frames, 1);
  EXPECT_TRUE(Page().frames.empty());
  web.clock = 1010;
  EXPECT_EQ(loop.Turn(), 6);  // early: nothing shown, nothing made
  EXPECT_EQ(web.Shared().frames, 1);
  web.clock = 1016;
  EXPECT_EQ(loop.Turn(), WebLoop::kNextAnimationFrame);
  ASSERT_EQ(Page().frames.size(), 1u);
  EXPECT_EQ(Page().frames[0].rects, kWhole);  // the first frame is painted whole
  EXPECT_EQ(web.Shared().presented, 1);

  // The intro slides in over 2 s; by 4 s the menu has settled.
  RunUntil(5000);
  const std::size_t drawn = Page().frames.size();
  answers.clear();
  RunUntil(6000);
  EXPECT_EQ(Page().frames.size(), drawn);  // a settled menu draws nothing...
  for (int a : answers) ASSERT_GT(a, 0);   // ...and asks for timers, no animation frames

  // Two seconds still, it steps ten times a second instead of sixty...
  RunUntil(9000);
  answers.clear();
  const int idleFrames = web.Shared().frames;
  RunUntil(10000);
  for (int a : answers) ASSERT_EQ(a, WebLoop::kIdleMs);
  EXPECT_EQ(web.Shared().frames - idleFrames, 10);
  EXPECT_EQ(Page().frames.size(), drawn);

  // ...until the page sees input and calls at once: the next frame comes
  // on the next tick, and a click on SPIEL STARTEN starts the game.
  PointAt(512, 532);
  web.Shared().clicks = 1;
  web.Shared().input = 1;
  next = WebLoop::kNextAnimationFrame;
  answers.clear();
  RunUntil(10100);
  ASSERT_FALSE(answers.empty());
  EXPECT_LT(answers.front(), WebLoop::kIdleMs);
  EXPECT_GT(Page().frames.size(), drawn);
}

// A tap a few milliseconds after a settled step, with the frame timer's
// next tick still well off: the page's next animation frame takes it, and
// the loop goes on at that tick, never after the idle timer.
TEST_F(WebBackend, InputOnASettledScreenIsTakenOnTheNextAnimationFrame) {
  next = loop.Start();
  RunUntil(9000);
  // Each idle step moves the tick's phase by 100 % 16 ms: wait for a step
  // that leaves the tick at least 6 ms away.
  for (int i = 0; i < 8 && frametimer.MsUntilDue() < 6; ++i) RunUntil(web.clock + 1);
  ASSERT_EQ(next, WebLoop::kIdleMs);
  const int toTick = frametimer.MsUntilDue();
  ASSERT_GE(toTick, 6);
  const int made = web.Shared().frames;

  web.clock += 2;
  PointAt(512, 532);  // SPIEL STARTEN
  web.Shared().clicks = 1;
  web.Shared().input = 1;
  web.clock += 1;  // the animation frame the page asked for
  next = loop.Turn();
  EXPECT_EQ(web.Shared().frames, made + 1);  // taken now, before the tick
  EXPECT_EQ(web.Shared().clicks, 0);
  EXPECT_NE(state, Menu);                     // the menu begins to go
  EXPECT_EQ(next, toTick - 3);                // and the next frame comes at the tick
}

// What the page's checks wait on: `resting` is set by the turn that shows a
// frame the game made at rest (NextChangeAt() said only input would change
// it), a turn after the one that made it, and cleared by input until the
// frame that took the input is shown. While it is set, nothing new is drawn.
TEST_F(WebBackend, RestingSaysTheCanvasShowsWhatOnlyInputWouldChange) {
  bool madeAtRest = false;  // the game's word on the frame made last, shown next
  bool nudged = false;      // input that no frame made since has taken
  int restingTurns = 0;     // turns that showed a frame and left it set
  const auto run = [&](std::int64_t until) {
    while (web.clock < until && next != WebLoop::kEnded) {
      web.clock += next == WebLoop::kNextAnimationFrame ? (++vsyncs % 3 ? 17 : 16) : next;
      const int made = web.Shared().frames;
      const std::size_t drawn = Page().frames.size();
      const std::int32_t was = web.Shared().resting;
      next = loop.Turn();
      if (web.Shared().frames == made) {  // early: nothing shown, nothing made
        ASSERT_EQ(web.Shared().resting, was) << "at " << web.clock;
        continue;
      }
      ASSERT_EQ(web.Shared().resting, madeAtRest && !nudged ? 1 : 0) << "at " << web.clock;
      if (was) {
        ASSERT_EQ(Page().frames.size(), drawn) << "drawn while resting, at " << web.clock;
      }
      restingTurns += web.Shared().resting;
      madeAtRest = NextChangeAt() == TG::kNoChange;
      nudged = false;
    }
  };
  const auto nudge = [&] {  // as the page's event handlers do
    web.Shared().input = 1;
    web.Shared().resting = 0;
    nudged = true;
    next = WebLoop::kNextAnimationFrame;
  };

  next = loop.Start();
  EXPECT_EQ(web.Shared().resting, 0);  // the first frame is made, not shown
  run(1500);
  EXPECT_EQ(restingTurns, 0);  // the intro still moves
  run(5000);
  EXPECT_EQ(web.Shared().resting, 1);  // the menu has settled

  // A pointer moving over the menu: not resting until its frame is shown.
  for (int i = 0; i < 3; ++i) {
    PointAt(300 + 40 * i, 532);
    nudge();
    const int made = web.Shared().frames;
    while (web.Shared().frames == made) run(web.clock + 1);
    EXPECT_EQ(web.Shared().resting, 0) << "motion " << i;
    run(web.clock + 200);
    EXPECT_EQ(web.Shared().resting, 1) << "motion " << i;
  }

  // SPIEL STARTEN: the screens change and the board fills, and only then
  // does the game rest again, waiting for a move.
  restingTurns = 0;
  web.Shared().clicks = 1;
  nudge();
  run(web.clock + 1500);
  EXPECT_EQ(restingTurns, 0);
  run(web.clock + 8000);
  EXPECT_EQ(state, Play);
  EXPECT_EQ(web.Shared().resting, 1);
}

TEST_F(WebBackend, EscapeEndsTheLoopAndThePageSaysSo) {
  next = loop.Start();
  RunUntil(2000);
  web.Shared().escapePressed = 1;  // pressed and released between two frames
  EXPECT_EQ(RunUntil(3000), WebLoop::kEnded);
  ASSERT_EQ(Page().stops.size(), 1u);
  EXPECT_EQ(Page().stops[0].first, PageStop::kEnded);
  web.clock += 100;
  EXPECT_EQ(loop.Turn(), WebLoop::kEnded);
  EXPECT_EQ(Page().stops.size(), 1u);
}

// Input while the screen is still moving (a pointer dragged across the
// intro, one move on each animation frame of a 120 Hz display) is taken at
// the frame timer's ticks: 60 frames a second, not 120.
TEST_F(WebBackend, InputWhileTheScreenMovesKeepsTheFrameTimersPace) {
  next = loop.Start();
  RunUntil(2300);  // the menu's screens slide in for more than a second from here
  while (next != WebLoop::kNextAnimationFrame) RunUntil(web.clock + 1);
  const int made = web.Shared().frames;
  const std::size_t drawn = Page().frames.size();
  for (int i = 0; i < 60; ++i) {  // half a second
    web.clock += i % 3 ? 8 : 9;
    PointAt(100 + i, 300);
    web.Shared().input = 1;
    next = loop.Turn();
    ASSERT_EQ(next, WebLoop::kNextAnimationFrame) << "still at " << web.clock;
  }
  EXPECT_NEAR(web.Shared().frames - made, 30, 1);
  EXPECT_LE(Page().frames.size() - drawn, 31u);
}

TEST_F(WebBackend, TheQuitButtonEndsTheLoopOnceTheScreensHaveSlidAway) {
  next = loop.Start();
  RunUntil(5000);
  PointAt(512, 632);  // SPIEL BEENDEN
  web.Shared().clicks = 1;
  EXPECT_EQ(RunUntil(9000), WebLoop::kEnded);
  EXPECT_GT(web.clock, 5800);  // not at once: the menu and consoles slide out first
  ASSERT_EQ(Page().stops.size(), 1u);
  EXPECT_EQ(Page().stops[0].first, PageStop::kEnded);
}

// The page says it in German, naming the file that is missing or unusable
// (the font's metrics, not its picture, when they hold no cell size); the
// desktop's English message goes to the console.
TEST_F(WebBackend, AnUnusableFileStopsStartUpSayingSoInGerman) {
  struct Case {
    const char* what;
    const char* removed;  // under gfx/, or nothing
    const char* metrics;  // written as gfx/font.dat, or nothing
    std::string shown;    // on the page
    std::string detail;   // the start of the desktop's message, on the console
  };
  std::string widthsOnly;
  for (int c = 0; c < 256; ++c) widthsOnly += "8\n";
  const Case cases[] = {
      {"a picture missing", "token.png", nullptr, "Die Datei gfx/token.png fehlt.",
       "cannot use picture gfx/token.png: No such file or directory"},
      {"the font's metrics missing", "font.dat", nullptr, "Die Datei gfx/font.dat fehlt.",
       "cannot use font metrics gfx/font.dat: No such file or directory"},
      {"metrics without a cell size", nullptr, widthsOnly.c_str(),
       "Die Datei gfx/font.dat ist beschädigt.",
       "cannot use font metrics gfx/font.dat: no cell size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPage();
    Page().shared = &web.Shared();
    ResetGlobals();
    dir.CopyGeneratedArt(c.removed ? c.removed : "");
    if (c.metrics) std::ofstream("gfx/font.dat", std::ios::binary) << c.metrics;
    WebLoop fresh{web};
    EXPECT_EQ(fresh.Start(), WebLoop::kEnded);
    ASSERT_EQ(Page().stops.size(), 1u);
    EXPECT_EQ(Page().stops[0].first, PageStop::kFailed);
    EXPECT_EQ(Page().stops[0].second, c.shown);
    ASSERT_EQ(Page().warnings.size(), 1u);
    EXPECT_EQ(Page().warnings[0].rfind("vessurin: " + c.detail, 0), 0u) << Page().warnings[0];
    EXPECT_EQ(fresh.Turn(), WebLoop::kEnded);
    EXPECT_TRUE(Page().frames.empty());
  }
}

// The page decodes the art itself, as it arrives: the program still reads
// and checks every file, and takes the page's decoding of it only at the
// size its header gives.
class PageDecoding : public WebBackend {
 protected:
  // Every picture under gfx/ (or gfx/2x/) "decoded" by the page at its size.
  void PageDecodesAll(const std::string& folder = "gfx/") {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (!e.is_regular_file()) continue;
      const std::string name = folder + e.path().filename().string();
      std::ifstream in(name, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      if (const auto size = PeekPictureSize(bytes))
        Page().decoded[name] = std::pair<int, int>(size->width, size->height);
    }
  }
  // A new page and game over a copy of the art, which a case may damage,
  // the page having decoded all of it.
  void AfreshOnCopiedArt() {
    ResetPage();
    Page().shared = &web.Shared();
    ResetGlobals();
    dir.CopyGeneratedArt();
    PageDecodesAll();
  }
  // The first picture kept as the decoding of `name`.
  int KeptAs(const std::string& name) {
    for (const auto& [id, a] : Page().kept)
      if (a.name == name) return id;
    return -1;
  }
};

TEST_F(PageDecoding, EveryPictureIsTheBrowsersDecodingAndNoPixelsCross) {
  PageDecodesAll();
  next = loop.Start();
  RunUntil(1100);
  EXPECT_TRUE(Page().stops.empty());
  ASSERT_FALSE(Page().frames.empty());
  EXPECT_EQ(Page().uploads, 0);
  // Exact black turns transparent in the JPEGs, which have no alpha.
  ASSERT_EQ(KeptAs("gfx/background.jpg"), bgimg->Id());
  EXPECT_TRUE(Page().kept[bgimg->Id()].maskBlack);
  EXPECT_TRUE(Page().kept[KeptAs("gfx/console.jpg")].maskBlack);
  EXPECT_FALSE(Page().kept[KeptAs("gfx/token.png")].maskBlack);
  EXPECT_EQ(static_cast<int>(Page().frames[0].draws[0].picture), bgimg->Id());
}

TEST_F(PageDecoding, WhatThePageOrTheProgramRefusesStopsStartUpNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string file;
    std::string detail;  // the start of the desktop's message, on the console
  };
  const Case cases[] = {
      {"the page could not decode it",
       [] { Page().decoded["gfx/token.png"] = std::nullopt; }, "gfx/token.png",
       "cannot use picture gfx/token.png: damaged PNG (its image data cannot be decoded)"},
      {"the page decoded another size",
       [] { Page().decoded["gfx/console.jpg"] = std::pair<int, int>(512, 767); },
       "gfx/console.jpg",
       "cannot use picture gfx/console.jpg: damaged (its header and its pixels disagree on its size)"},
      // A chunk's checksum is the program's to check, whatever the page made of it.
      {"the file is damaged where the page does not look",
       [] {
         std::fstream f("gfx/token.png", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(29);  // IHDR's CRC
         f.put('\x55');
       },
       "gfx/token.png", "cannot use picture gfx/token.png: damaged PNG ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AfreshOnCopiedArt();
    c.arrange();
    WebLoop fresh{web};
    EXPECT_EQ(fresh.Start(), WebLoop::kEnded);
    ASSERT_EQ(Page().stops.size(), 1u);
    EXPECT_EQ(Page().stops[0].second, "Die Datei " + c.file + " ist beschädigt.");
    ASSERT_EQ(Page().warnings.size(), 1u);
    EXPECT_EQ(Page().warnings[0].rfind("vessurin: " + c.detail, 0), 0u) << Page().warnings[0];
    EXPECT_TRUE(Page().frames.empty());
  }
}

// Where the page decodes nothing, the program's own decodings cross as
// pixels: once the page holds the 2x copies, the program keeps no pixels
// of either art (tens of MB; the 2x background alone 12.6).
TEST_F(WebBackend, TheSwitchFreesTheProgramsOwnDecodings) {
  next = loop.Start();
  RunUntil(1100);
  ASSERT_FALSE(web.adopted.empty());
  const int before = Page().uploads;
  web.Shared().denseArrived = DenseArtState::kArrived;
  RunUntil(web.clock + 100);
  ASSERT_EQ(web.Shared().denseArrived, DenseArtState::kTaken);
  ASSERT_FALSE(Page().frames.empty());
  // The background: its whole 2048 x 1536 picture onto the game's 1024 x 768.
  const PageDraw& d = Page().frames.back().draws[0];
  EXPECT_EQ(Page().uploaded[static_cast<int>(d.picture)], (std::pair<int, int>{2048, 1536}));
  EXPECT_EQ(d.srcW, 2048.0f);
  EXPECT_EQ(d.w, 1024.0f);
  for (const Image* img : web.adopted) {
    SCOPED_TRACE(img->Source());
    EXPECT_EQ(img->PixelScale(), 2);
    EXPECT_EQ(Page().uploaded[img->Id()].first, 2 * img->Pixels().width);
    EXPECT_TRUE(img->Pixels().rgba.empty());
    EXPECT_TRUE(img->DensePixels().rgba.empty());
  }
  EXPECT_EQ(Page().uploads - before, static_cast<int>(Page().uploaded.size()));  // each once
}

// On a dense screen the page starts the game from the 1x art and fetches
// gfx/2x/ afterwards: once all of it is there, the next frame is painted
// whole from the twice-size pictures, the page's own decodings of them.
TEST_F(PageDecoding, TheTwiceSizeArtTakesOverOnceItHasArrived) {
  web.Shared().canvasW = 2048;
  web.Shared().canvasH = 1536;
  PageDecodesAll();
  next = loop.Start();
  RunUntil(3000);
  ASSERT_EQ(KeptAs("gfx/background.jpg"), bgimg->Id());
  EXPECT_EQ(web.Shared().artScale, 1);
  EXPECT_EQ(Page().frames.back().draws[0].srcW, 1024.0f);  // the background's

  PageDecodesAll("gfx/2x/");
  web.Shared().denseArrived = DenseArtState::kArrived;
  while (web.Shared().denseArrived == DenseArtState::kArrived) RunUntil(web.clock + 1);
  const std::size_t before = Page().frames.size();  // the switch made the next one
  RunUntil(web.clock + 100);
  EXPECT_TRUE(Page().stops.empty());
  EXPECT_EQ(web.Shared().denseArrived, DenseArtState::kTaken);
  EXPECT_EQ(web.Shared().artScale, 2);
  EXPECT_EQ(KeptAs("gfx/2x/background.jpg"), bgimg->Id());
  EXPECT_EQ(KeptAs("gfx/token.png"), -1);  // every picture, not only the first
  ASSERT_GT(Page().frames.size(), before);
  const FakePage::Drawn& first = Page().frames[before];
  EXPECT_EQ(first.rects, kWhole);
  EXPECT_EQ(first.draws[0].srcW, 2048.0f);
  EXPECT_EQ(first.draws[0].w, 1024.0f);  // still drawn onto the game's 1024 x 768
  EXPECT_EQ(Page().uploads, 0);
}

// A refused twice-size file stops the game naming it, as it would have
// stopped start-up; the game does not go on with half its pictures sharp,
// and the page hears that the 2x art was refused, not taken: it keeps
// nothing of it for offline play.
TEST_F(PageDecoding, ARefusedTwiceSizeFileStopsTheGameNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string shown;   // on the page
    std::string detail;  // the start of the desktop's message, on the console
  };
  const Case cases[] = {
      {"missing", [] { std::filesystem::remove("gfx/2x/howto.png"); },
       "Die Datei gfx/2x/howto.png fehlt.", "cannot use picture gfx/2x/howto.png: "},
      {"the page could not decode it", [] { Page().decoded["gfx/2x/token.png"] = std::nullopt; },
       "Die Datei gfx/2x/token.png ist beschädigt.",
       "cannot use picture gfx/2x/token.png: damaged PNG"},
      {"the page decoded another size",
       [] { Page().decoded["gfx/2x/console.jpg"] = std::pair<int, int>(1024, 1534); },
       "Die Datei gfx/2x/console.jpg ist beschädigt.",
       "cannot use picture gfx/2x/console.jpg: damaged (its header and its pixels disagree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AfreshOnCopiedArt();
    WebLoop fresh{web};
    web.Shared().denseArrived = DenseArtState::kNotYet;
    ASSERT_NE(fresh.Start(), WebLoop::kEnded);
    PageDecodesAll("gfx/2x/");
    c.arrange();
    web.Shared().denseArrived = DenseArtState::kArrived;
    int answer = 0;
    for (int i = 0; i < 10 && answer != WebLoop::kEnded; ++i) {
      web.clock += 17;
      answer = fresh.Turn();
    }
    EXPECT_EQ(answer, WebLoop::kEnded);
    EXPECT_EQ(web.Shared().denseArrived, DenseArtState::kRefused);
    ASSERT_EQ(Page().stops.size(), 1u);
    EXPECT_EQ(Page().stops[0].first, PageStop::kFailed);
    EXPECT_EQ(Page().stops[0].second, c.shown);
    ASSERT_EQ(Page().warnings.size(), 1u);
    EXPECT_EQ(Page().warnings[0].rfind("vessurin: " + c.detail, 0), 0u) << Page().warnings[0];
  }
}

TEST_F(WebBackend, TheCanvasRepaintsWholeWhenItLostItsPictureOrIsSmall) {
  next = loop.Start();
  RunUntil(5000);
  const std::size_t drawn = Page().frames.size();
  web.Shared().canvasLost = 1;  // resized: cleared by the browser
  RunUntil(5100);
  ASSERT_EQ(Page().frames.size(), drawn + 1);  // the same frame, painted again
  EXPECT_EQ(Page().frames.back().rects, kWhole);
  // On a canvas smaller than the game, tiles would not line up with its
  // pixels: every frame that changes is painted whole.
  web.Shared().canvasW = 800;
  web.Shared().canvasH = 600;
  web.Shared().x = 400;  // the start button, in the smaller canvas's pixels
  web.Shared().y = 415;
  web.Shared().clicks = 1;
  RunUntil(5400);
  ASSERT_GT(Page().frames.size(), drawn + 1);
  for (std::size_t i = drawn + 1; i < Page().frames.size(); ++i)
    EXPECT_EQ(Page().frames[i].rects, kWhole) << "frame " << i;
}

// Each canvas pixel stands for the game pixel under its centre.
TEST_F(WebBackend, PointerMapsCanvasPixelsToTheGame) {
  struct Case {
    int canvasW, canvasH, x, y, gameX, gameY;
  };
  for (const Case c : {Case{1024, 768, 0, 0, 0, 0}, Case{1024, 768, 1023, 767, 1023, 767},
                       Case{2048, 1536, 1, 1, 0, 0}, Case{2048, 1536, 2, 3, 1, 1},
                       Case{2048, 1536, 2047, 1535, 1023, 767}, Case{512, 384, 0, 0, 1, 1},
                       Case{512, 384, 10, 383, 21, 767},
                       // Upright, the menu's column across the width, and
                       // above it a band that is no part of the game.
                       Case{1170, 2532, 0, 1266, 160, 384}, Case{1170, 2532, 1169, 1266, 863, 384},
                       Case{1170, 2532, 585, 10, WebPlatform::kNowhere, WebPlatform::kNowhere}}) {
    web.Shared().canvasW = c.canvasW;
    web.Shared().canvasH = c.canvasH;
    web.Shared().x = c.x;
    web.Shared().y = c.y;
    EXPECT_EQ(web.MouseX(), c.gameX) << c.canvasW << " wide, x " << c.x;
    EXPECT_EQ(web.MouseY(), c.gameY) << c.canvasH << " high, y " << c.y;
  }
  web.Shared().clicks = 2;
  EXPECT_EQ(web.TakeClicks(), 2);
  EXPECT_EQ(web.TakeClicks(), 0);
  web.Shared().escapePressed = 1;  // pressed and released again
  EXPECT_TRUE(web.EscapeHeld());
  EXPECT_FALSE(web.EscapeHeld());
  web.Shared().escapeHeld = 1;
  EXPECT_TRUE(web.EscapeHeld());
  EXPECT_TRUE(web.EscapeHeld());
  EXPECT_FALSE(web.TakeCloseRequest());
  EXPECT_THROW(web.Exit(0), ExitRequest);
}

// A finger aims before it moves: the token under it is hovered while it is
// down and follows it; the move is the lift's, at the lift's place even when
// another finger has come down before a frame took it; and once the lift is
// taken the pointer is gone, so nothing stays hovered.
TEST_F(WebBackend, AFingerMovesTheTokenWhereItLiftsAndLeavesNothingHovered) {
  const auto centre = [](int c, int r) { return std::pair{96 + 64 * c + 32, 64 * r + 32}; };
  const auto touch = [&](int c, int r) {
    std::tie(web.Shared().x, web.Shared().y) = centre(c, r);
    web.Shared().away = 0;
  };
  const auto lift = [&](int c, int r) {
    std::tie(web.Shared().liftX, web.Shared().liftY) = centre(c, r);
    web.Shared().lifts += 1;
    web.Shared().away = 1;
  };
  const auto frames = [&](int n) {
    for (const int until = web.Shared().frames + n; web.Shared().frames < until;) RunUntil(web.clock + 1);
  };
  const auto hovered = [] {
    std::vector<std::pair<int, int>> at;
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r)
        if (grid[c][r] && grid[c][r]->h) at.emplace_back(c, r);
    return at;
  };
  using Cells = std::vector<std::pair<int, int>>;
  next = loop.Start();
  RunUntil(5000);
  touch(8, 8);  // SPIEL STARTEN
  lift(8, 8);
  RunUntil(14000);
  ASSERT_EQ(state, Play);
  ASSERT_EQ(web.MouseX(), WebPlatform::kNowhere);
  EXPECT_EQ(hovered(), Cells{});

  touch(4, 10);
  frames(2);
  EXPECT_EQ(hovered(), (Cells{{4, 10}}));
  touch(5, 10);  // slid over
  frames(2);
  EXPECT_EQ(hovered(), (Cells{{5, 10}}));
  EXPECT_EQ(moves, 0);

  // It lifts over (6, 10), and a second tap comes down on (2, 10) before a
  // frame has taken the lift.
  const int step = nextnums[0];
  const int was6 = grid[6][10]->w, was2 = grid[2][10]->w;
  lift(6, 10);
  touch(2, 10);
  frames(1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(grid[6][10]->w, (was6 + step) % 10);
  EXPECT_EQ(grid[2][10]->w, was2);

  for (int i = 0; i < 600 && state != Play; ++i) frames(1);  // the move's clearing, if any
  lift(2, 10);
  const int made = moves;
  RunUntil(web.clock + 4000);
  EXPECT_EQ(moves, made + 1);
  ASSERT_EQ(state, Play);
  EXPECT_EQ(web.MouseX(), WebPlatform::kNowhere);
  EXPECT_EQ(web.MouseY(), WebPlatform::kNowhere);
  EXPECT_EQ(hovered(), Cells{});
}

// On a phone held upright the board spans the canvas, and beside the
// board's edge, below it on the page, the score display shows the screen's
// top right. A clearing at the last column in an upper row, late in a game
// (wide labels), sends its two rising labels to the page whole inside the
// board, moved in by as much as they reached past its edge: no glyph is cut
// there, and none reaches the score display's part to show a second time.
TEST_F(WebBackend, ALabelAtTheBoardsEdgeShowsOnceAndWholeOnAnUprightPhone) {
  const auto cell = [](int c, int r) { return std::pair{96 + 64 * c + 32, 64 * r + 32}; };
  next = loop.Start();
  RunUntil(5000);
  std::tie(web.Shared().liftX, web.Shared().liftY) = cell(8, 8);  // SPIEL STARTEN
  web.Shared().lifts = 1;
  RunUntil(14000);
  ASSERT_EQ(state, Play);

  web.Shared().canvasW = 1170;
  web.Shared().canvasH = 2532;
  RunUntil(web.clock + 100);
  ASSERT_EQ(web.Placed().Count(), 3);
  // The move makes the last column's three top tokens 3s.
  grid[9][5]->w = 3;
  grid[9][6]->w = 3;
  grid[9][7]->w = 2;
  nextnums[0] = 1;
  factor = 3;
  bonus = 11;
  Point aim;
  ASSERT_TRUE(web.Placed().ToCanvas(Point{cell(9, 7).first + 0.5, cell(9, 7).second + 0.5}, &aim));
  web.Shared().liftX = static_cast<int>(aim.x);
  web.Shared().liftY = static_cast<int>(aim.y);
  web.Shared().lifts = 1;
  RunUntil(web.clock + 1600);  // marked for a second, then cleared: the labels rise

  const TFont& f = *font;
  const FakePage::Drawn& shown = Page().frames.back();
  ASSERT_EQ(shown.parts.size(), 3u);
  const auto inside = [](const PagePart& p, float x0, float y0, float x1, float y1) {
    return x0 >= p.fromX0 && x1 <= p.fromX1 && y0 >= p.fromY0 && y1 <= p.fromY1;
  };
  const auto touches = [](const PagePart& p, float x0, float y0, float x1, float y1) {
    return x0 < p.fromX1 && p.fromX0 < x1 && y0 < p.fromY1 && p.fromY0 < y1;
  };
  // The lines of text the page got, told apart by their heights.
  struct Glyph {
    const PageDraw* draw;
    int code;
  };
  std::map<float, std::vector<Glyph>> lines;
  for (const PageDraw& d : shown.draws) {
    if (d.picture != static_cast<float>(f.img->Id())) continue;
    int code = 0;
    while (code < 255 && (f.img->FrameRect(code).x != d.srcX || f.img->FrameRect(code).y != d.srcY))
      ++code;
    lines[d.y].push_back({&d, code});
  }
  int labels = 0;
  for (const auto& g : glist) {
    const auto* label = dynamic_cast<const TText*>(g.get());
    if (!label || g == txtover || g == txtscore || g == txtrecord) continue;
    ++labels;
    SCOPED_TRACE(std::string(label->txt.begin(), label->txt.end()));
    // Where the game draws it: centred above the cleared tokens.
    const float width = f.GetWidth(label->txt);
    const float left = std::trunc(label->x - f.ox - width / 2) + f.ox;
    ASSERT_GT(left + width, upright::kScores.x0) << "it reaches the score display's side";
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
      std::u16string text;
      for (const Glyph& glyph : l.second) text += static_cast<char16_t>(glyph.code);
      return text == label->txt;
    });
    ASSERT_NE(line, lines.end()) << "every glyph drawn, each once";
    float x0 = 1e9f, x1 = -1e9f;
    for (const Glyph& glyph : line->second) {
      const PageDraw& d = *glyph.draw;
      const float g0 = d.x - d.handleX + f.ox, g1 = d.x - d.handleX + f.widths[glyph.code];
      const float top = d.y - d.handleY, bottom = top + d.h;
      x0 = std::min(x0, g0);
      x1 = std::max(x1, g1);
      EXPECT_TRUE(inside(shown.parts[0], g0, top, g1, bottom)) << "glyph at " << d.x;
      for (std::size_t p = 1; p < shown.parts.size(); ++p)
        EXPECT_FALSE(touches(shown.parts[p], g0, top, g1, bottom)) << "glyph at " << d.x << ", part " << p;
    }
    EXPECT_EQ(x1 - x0, width) << "whole";
    EXPECT_EQ(x1, upright::kBoard.x1) << "moved in by no more than it reached past";
  }
  EXPECT_EQ(labels, 2) << "the formula and the points";
}

// The page's keys (vs_key) reach the key cursor: the chosen button's mark
// is painted over the game's frame, and the mouse moving takes it away.
TEST_F(WebBackend, KeysMarkTheChosenButtonUntilThePointerMoves) {
  next = loop.Start();
  RunUntil(5000);  // the menu has settled
  const auto markDrawn = [] {
    const std::vector<PageDraw>& last = Page().frames.back().draws;
    return !last.empty() && Page().uploaded[static_cast<int>(last.back().picture)] ==
                                std::pair{TBtn::kWidth + 2 * kButtonMarkMargin,
                                          TBtn::kHeight + 2 * kButtonMarkMargin};
  };
  auto input = [&] {  // what the page does after an event
    web.Shared().input = 1;
    next = WebLoop::kNextAnimationFrame;
  };
  EXPECT_TRUE(web.Key(static_cast<int>(KeyCursor::Key::Down)));
  EXPECT_FALSE(web.Key(static_cast<int>(KeyCursor::Key::Next)));  // past the last: the page's
  EXPECT_FALSE(web.Key(99));
  input();
  RunUntil(web.clock + 100);
  ASSERT_FALSE(Page().frames.empty());
  EXPECT_TRUE(markDrawn());
  EXPECT_EQ(web.MouseY(), 632);  // SPIEL BEENDEN's middle

  PointAt(20, 20);
  input();
  RunUntil(web.clock + 100);
  EXPECT_FALSE(markDrawn());
  EXPECT_EQ(web.MouseY(), 20);
}

TEST_F(WebBackend, TheBestScoreIsKeptInLocalStorage) {
  Page().storage["vessurin/highscore.dat"] = {0x39, 0x30, 0, 0};
  LoadRecord();
  EXPECT_EQ(record, 12345);
  record = 70000;
  SaveRecord();
  EXPECT_EQ(Page().storage["vessurin/highscore.dat"], (std::vector<std::uint8_t>{0x70, 0x11, 1, 0}));
  EXPECT_TRUE(Page().warnings.empty());
  // Storage that cannot be written: one warning, and the game goes on.
  Page().storageFailure = "The quota has been exceeded.";
  record = 80000;
  SaveRecord();
  ASSERT_EQ(Page().warnings.size(), 1u);
  EXPECT_EQ(Page().warnings[0],
            "vessurin: cannot save the best score to highscore.dat: The quota has been exceeded.");
  EXPECT_EQ(record, 80000);
  Page().storage.clear();
  record = 0;
  LoadRecord();  // nothing stored: no record
  EXPECT_EQ(record, 0);
}

// Three pictures of 64 x 64, drawn as the game would.
// What a new game deals on a page that set `seed` before the program
// started: the queue of next numbers, then the sixty digits of the board.
std::vector<int> DealtOn(std::int32_t seed) {
  ResetGlobals();
  ResetPage();
  TempDir dir;
  dir.LinkGeneratedArt();
  WebPlatform web;  // the back end's own seeding, not a test's clock
  web.Shared().seed = seed;
  InstallPlatform(&web);
  WebLoop loop{web};
  loop.Start();
  StartNewGame();
  std::vector<int> dealt(nextnums.begin(), nextnums.end());
  for (int r = 5; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) dealt.push_back(grid[c][r] ? grid[c][r]->w : -1);
  InstallPlatform(nullptr);
  ResetGlobals();
  return dealt;
}

// The browser checks play a known game to its end from a seed of their own.
TEST(WebSeed, APagesSeedDealsTheSameGameEveryTime) {
  const std::vector<int> dealt = DealtOn(385);
  ASSERT_EQ(dealt.size(), 65u);
  EXPECT_EQ(DealtOn(385), dealt);
  EXPECT_NE(DealtOn(386), dealt);
}

class TilePainting : public ::testing::Test {
 protected:
  TilePainting() : a(Solid(), 64, 64, 0, 1), b(Solid(), 64, 64, 0, 1), c(Solid(), 64, 64, 0, 1) {
    ResetPage();
  }
  static Picture Solid() {
    Picture p;
    p.width = p.height = 64;
    p.rgba.assign(64 * 64 * 4, 200);
    return p;
  }
  void Frame(float bx, float by) {
    list.Clear();
    list.Add(DrawCmd{&a, 0, 0, 0, 1, 0, BlendMode::Alpha});
    list.Add(DrawCmd{&b, 0, bx, by, 0.5f, 30, BlendMode::Alpha});
    list.Add(DrawCmd{&c, 0, 900, 700, 1, 0, BlendMode::Alpha});
  }
  std::vector<int> DrawnIds() const {
    std::vector<int> ids;
    for (const PageDraw& d : Page().frames.back().draws) ids.push_back(static_cast<int>(d.picture));
    return ids;
  }
  Image a, b, c;
  DrawList list;
  WebPresenter presenter;
  const Placement fit = Placement::Fit(kGameScreen);
};

TEST_F(TilePainting, OnlyTheTilesThatChangedAndTheDrawsReachingThem) {
  Frame(100, 100);
  EXPECT_TRUE(presenter.Present(list, fit, false));
  EXPECT_EQ(Page().frames.back().rects, kWhole);
  EXPECT_EQ(DrawnIds(), (std::vector<int>{a.Id(), b.Id(), c.Id()}));
  EXPECT_FALSE(presenter.Present(list, fit, false));  // the same frame: nothing sent
  EXPECT_EQ(Page().frames.size(), 1u);

  Frame(300, 100);
  EXPECT_TRUE(presenter.Present(list, fit, false));
  const std::vector<std::int32_t>& rects = Page().frames.back().rects;
  ASSERT_FALSE(rects.empty());
  for (std::size_t i = 0; i < rects.size(); i += 4) {  // near where b was and is, nowhere else
    EXPECT_LT(rects[i + 1], 200);
    EXPECT_LT(rects[i], 400);
  }
  EXPECT_EQ(DrawnIds(), (std::vector<int>{b.Id()}));  // a and c lie far from the change
  // The draw as the page gets it: alpha as SDL keeps it, in 255ths.
  const PageDraw& d = Page().frames.back().draws[0];
  EXPECT_EQ(d.x, 300.0f);
  EXPECT_FLOAT_EQ(d.alpha, 128.0f / 255.0f);
  EXPECT_EQ(d.degrees, 30.0f);
  EXPECT_EQ(Page().uploads, 3);  // each picture once

  presenter.Invalidate();
  EXPECT_TRUE(presenter.Present(list, fit, false));
  EXPECT_EQ(Page().frames.back().rects, kWhole);

  // The same frame placed otherwise (a phone turned upright): painted whole,
  // in the new parts.
  const Placement upright = Placement::Upright(Extent{1170, 2532}, 1);
  EXPECT_TRUE(presenter.Present(list, upright, false));
  EXPECT_EQ(Page().frames.back().rects, kWhole);
  const std::vector<PagePart>& parts = Page().frames.back().parts;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].fromX0, 96.0f);
  EXPECT_EQ(parts[0].toX1, 1170.0f);
  EXPECT_EQ(parts[2].fromY0, 362.0f);
  EXPECT_FALSE(presenter.Present(list, upright, false));
}

}  // namespace
}  // namespace vs
