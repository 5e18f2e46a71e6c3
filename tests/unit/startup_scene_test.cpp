// What start-up builds: the files it reads and in which order, the eleven
// pieces of furniture at their homes, the intro, and a refusal to start,
// naming the file, when any picture or font file is missing or unusable.
#include <filesystem>
#include <fstream>

#include "game_fixture.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

class StartupScene : public GameRun {};

TEST_F(StartupScene, ReadsPicturesFontAndBestScoreInOrder) {
  Start();
  const std::vector<std::string> expected{
      "gfx/background.jpg", "gfx/font.dat",       "gfx/font.png",        "gfx/console.jpg",
      "gfx/sh_console_lf.png", "gfx/sh_console_rt.png", "gfx/button.png", "gfx/sh_button.png",
      "gfx/base.png",       "gfx/sh_base.png",    "gfx/howto.png",       "gfx/token.png",
      "gfx/sh_token.png",   "gfx/token.png",      "highscore.dat"};
  EXPECT_EQ(plat.reads, expected);
}

TEST_F(StartupScene, FurnitureIsCreatedInOrderAtItsHomes) {
  Start();
  struct Home {
    std::shared_ptr<TG> obj;
    float x, y;
  };
  const std::vector<Home> homes{
      {conleft, -612, 0},  {conright, 1124, 0},  {btnstart, 160, -300}, {btnquit, 160, -200},
      {btnok, 160, -300},  {base, 96, 804},      {hud, 1124, 0},        {txtover, 512, -500},
      {txtscore, 512, -400}, {txtrecord, 512, -350}, {man, 160, -800}};
  ASSERT_EQ(glist.Size(), homes.size());
  auto it = glist.begin();
  for (const Home& h : homes) {
    EXPECT_EQ(*it, h.obj);
    // Where each stands before any tween has moved it.
    EXPECT_EQ(h.obj->anim ? h.obj->axs : h.obj->x, h.x);
    EXPECT_EQ(h.obj->anim ? h.obj->ays : h.obj->y, h.y);
    ++it;
  }
  EXPECT_EQ(btnstart->txt, u"SPIEL STARTEN");
  EXPECT_EQ(btnquit->txt, u"SPIEL BEENDEN");
  EXPECT_EQ(btnok->txt, u"OK");
  EXPECT_EQ(txtover->txt, u"Spiel vorbei");
  EXPECT_EQ(txtover->ha, 1);
}

// The consoles close in over the first second, then the menu falls in, quit
// button first, one object every 200 ms; no record line without a record.
TEST_F(StartupScene, IntroClosesTheConsolesThenBringsTheMenu) {
  Start(500);
  struct Tween {
    std::shared_ptr<TG> obj;
    int ats, ate;
    float axe, aye;
  };
  for (const Tween& t : std::vector<Tween>{{conleft, 500, 1500, -352, 0},
                                           {conright, 500, 1500, 864, 0},
                                           {btnquit, 1500, 2300, 160, 600},
                                           {btnstart, 1700, 2500, 160, 500},
                                           {man, 2100, 2900, 160, 0}}) {
    EXPECT_EQ(t.obj->anim, 1);
    EXPECT_EQ(t.obj->ats, t.ats);
    EXPECT_EQ(t.obj->ate, t.ate);
    EXPECT_EQ(t.obj->axe, t.axe);
    EXPECT_EQ(t.obj->aye, t.aye);
    EXPECT_EQ(t.obj->curve, 0);
    EXPECT_EQ(t.obj->arem, 0);
  }
  EXPECT_EQ(txtrecord->anim, 0);
  EXPECT_EQ(txtrecord->txt, u"Rekord: 0");
  EXPECT_EQ(state, Menu);
}

TEST_F(StartupScene, AStoredRecordBringsItsLineIn) {
  std::ofstream("highscore.dat", std::ios::binary).write("\x39\x30\0\0", 4);  // 12345
  Start();
  EXPECT_EQ(record, 12345);
  EXPECT_EQ(txtrecord->txt, u"Rekord: 12345");
  EXPECT_EQ(txtrecord->ats, 1400);
  EXPECT_EQ(txtrecord->aye, 450);
}

// Every file start-up needs, missing or holding garbage, stops it before the
// window opens with status 1 and a message that names the file.
struct BadFile {
  const char* name;
  bool garbage;  // else missing
};

class StartupRefuses : public GameTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StartupRefuses, NamingTheFile) {
  TempDir dir;
  dir.CopyGeneratedArt(GetParam().name);
  const std::string path = std::string("gfx/") + GetParam().name;
  if (GetParam().garbage) std::ofstream(path, std::ios::binary) << "not a usable file";
  EXPECT_EQ(GameMain(), 1);
  EXPECT_FALSE(plat.windowOpen);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find(path), std::string::npos) << plat.errors[0];
}

std::vector<BadFile> AllBadFiles() {
  std::vector<BadFile> v;
  for (const char* n : {"background.jpg", "token.png", "sh_token.png", "console.jpg",
                        "sh_console_lf.png", "sh_console_rt.png", "base.png", "sh_base.png",
                        "howto.png", "button.png", "sh_button.png", "font.png", "font.dat"})
    for (bool garbage : {false, true}) v.push_back({n, garbage});
  return v;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, StartupRefuses, ::testing::ValuesIn(AllBadFiles()),
                         [](const auto& info) {
                           std::string s = info.param.name;
                           for (char& c : s)
                             if (c == '.') c = '_';
                           return s + (info.param.garbage ? "_garbage" : "_missing");
                         });

}  // namespace
}  // namespace vs
