// Composes screenshots of the menu, a game and the game-over screen from the
// generated pictures, drawn by the game's own classes (tokens, buttons, labels,
// the font) through a back end that paints the frame's draw list in software.
// Panels and the score display are placed here by hand at their screen spots.
// Usage: art_preview PROGRAM_DIR OUT_DIR   (PROGRAM_DIR holds gfx/)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/ttkn.h"
#include "game/globals.h"
#include "image_write.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "render/font.h"
#include "scene/tbtn.h"
#include "scene/ttext.h"

namespace vs {
namespace {

constexpr int kW = 1024, kH = 768;

// Paints each shown frame into an RGB buffer: handles, cells and alpha as the
// game draws them; nothing in these scenes is rotated.
class PaintPlatform : public Platform {
 public:
  PaintPlatform() { InstallPlatform(this); }
  ~PaintPlatform() override { InstallPlatform(nullptr); }

  void Save(const std::string& path) const {
    std::vector<std::uint8_t> out(rgb_.size());
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb_[i], 0.0, 255.0)));
    if (!WriteBytes(path, EncodePng(kW, kH, 3, out.data())))
      throw std::runtime_error("cannot write " + path);
  }

  void OpenWindow(const char*, int, int) override {}
  int MouseX() override { return 0; }
  int MouseY() override { return 0; }
  int TakeClicks() override { return 0; }
  bool EscapeHeld() override { return false; }
  bool TakeCloseRequest() override { return false; }
  std::int64_t Millis() override { return 0; }
  void SleepServicing(int) override {}
  std::uint64_t WallMillis() override { return 0; }
  void ShowError(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
  [[noreturn]] void Exit(int status) override { std::exit(status); }

 protected:
  void Present(const DrawList& frame) override {
    for (const DrawCmd& c : frame.Cmds()) Paint(c);
  }

 private:
  void Paint(const DrawCmd& c) {
    if (!c.image->HasFrame(c.frame)) return;
    const Picture& p = c.image->Pixels();
    const Image::Rect r = c.image->FrameRect(c.frame);
    const int x0 = static_cast<int>(std::floor(c.x)) - c.image->HandleX();
    const int y0 = static_cast<int>(std::floor(c.y)) - c.image->HandleY();
    for (int j = 0; j < r.h; ++j)
      for (int i = 0; i < r.w; ++i) {
        const int sx = x0 + i, sy = y0 + j;
        if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
        const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(r.y + j) * p.width + r.x + i) * 4];
        const double a = s[3] / 255.0 * c.alpha;
        double* d = &rgb_[(static_cast<std::size_t>(sy) * kW + sx) * 3];
        for (int k = 0; k < 3; ++k) d[k] = s[k] * a + d[k] * (1 - a);
      }
  }

  std::vector<double> rgb_ = std::vector<double>(static_cast<std::size_t>(kW) * kH * 3, 0.0);
};

// A picture with its shadows, where the panels of the game will stand.
struct Panel : TG {
  struct Shadow {
    const Image* img;
    float dx, dy;
  };
  const Image* face = nullptr;
  std::vector<Shadow> shadows;

  static std::shared_ptr<Panel> At(const Image& face, float px, float py,
                                   std::vector<Shadow> shadows = {}) {
    auto p = std::make_shared<Panel>();
    p->face = &face;
    p->x = px;
    p->y = py;
    p->shadows = std::move(shadows);
    p->Lst();
    return p;
  }
  void DS() override {
    for (const Shadow& s : shadows) Plat().DrawImage(*s.img, 0, x + s.dx, y + s.dy);
  }
  void DF() override { Plat().DrawImage(*face, 0, x, y); }
};

// The score display's texts and queue at their places beside the board.
struct ScoreColumn : TG {
  void DF() override {
    const int hx = static_cast<int>(x);
    font->Dr(u"Punkte", hx, 64, 0);
    font->Dr(u"12345", hx + 224, 128, 2);
    font->Dr(u"Bonis", hx, 192, 0);
    font->Dr(u"×3", hx + 92, 256, 0);
    font->Dr(u"+123", hx + 224, 256, 2);
    font->Dr(u"2×(        )", hx + 242, 256, 2);
    font->Dr(u"Nächste", hx, 336, 0);
    const int next[5] = {5, 1, 8, 3, 9};
    for (int i = 0; i < 5; ++i) Plat().DrawImage(*TTkn::tknimg, next[i], x + 160, 376.0f + 80 * i);
    Plat().DrawImage(*TTkn::tknimg, next[0] + 10, x + 160, 376);
  }
};

struct Art {
  std::unique_ptr<Image> console = LoadImage("gfx/console.jpg");
  std::unique_ptr<Image> shLeft = LoadImage("gfx/sh_console_lf.png");
  std::unique_ptr<Image> shRight = LoadImage("gfx/sh_console_rt.png");
  std::unique_ptr<Image> base = LoadImage("gfx/base.png");
  std::unique_ptr<Image> shBase = LoadImage("gfx/sh_base.png");
  std::unique_ptr<Image> howto = LoadImage("gfx/howto.png");

  void Consoles(float left, float right) const {
    for (float x : {left, right})
      Panel::At(*console, x, 0, {{shLeft.get(), -20, 0}, {shRight.get(), 512, 0}});
  }
};

// Fresh objects for one screen, drawn over the background and saved.
void Shoot(PaintPlatform& plat, const std::string& path) {
  plat.DrawImage(*bgimg, 0, 0, 0);
  TG::DrA();
  plat.Show();
  plat.Save(path);
}

void MenuScreen(const Art& art) {
  art.Consoles(-352, 864);
  std::make_shared<TBtn>()->G(u"SPIEL STARTEN", 160, 500);
  std::make_shared<TBtn>()->G(u"SPIEL BEENDEN", 160, 600);
  std::make_shared<TText>()->G(u"Rekord: 123", 512, 450, 1);
  Panel::At(*art.howto, 160, 0);
}

void OverScreen(const Art& art) {
  art.Consoles(-352, 864);
  std::make_shared<TBtn>()->G(u"OK", 160, 500);
  std::make_shared<TText>()->G(u"Spiel vorbei", 512, 300, 1);
  std::make_shared<TText>()->G(u"Punkte: 4711", 512, 400, 1);
}

void GameScreen(const Art& art) {
  art.Consoles(-416, 736);
  Panel::At(*art.base, 96, 704, {{art.shBase.get(), -12, -11}});
  auto hud = std::make_shared<ScoreColumn>();
  hud->x = 768;
  hud->Lst();
  // Rows 5 to 10 full, a short stack in two columns; one hovered token and a
  // marked group halfway through its fade.
  unsigned seed = 7;
  now = 10000;
  marktime = now - 500;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      seed = seed * 1103515245u + 12345u;
      if (!(r >= 5 || (r == 4 && (c == 2 || c == 7)) || (r == 3 && c == 7))) continue;
      auto t = std::make_shared<TTkn>()->G(c, r, static_cast<int>((seed >> 16) % 10));
      t->y = static_cast<float>(r * 64);
      grid[c][r] = t;
    }
  grid[3][7]->h = 1;
  for (auto [c, r] : {std::pair{5, 9}, {6, 9}, {6, 10}}) {
    grid[c][r]->w = 4;
    grid[c][r]->marked = 1;
  }
}

}  // namespace
}  // namespace vs

int main(int argc, char** argv) {
  using namespace vs;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string out = std::filesystem::absolute(argv[2]).string();
    std::filesystem::current_path(argv[1]);
    struct Scene {
      const char* file;
      void (*build)(const Art&);
    };
    for (Scene s : {Scene{"menu.png", MenuScreen}, Scene{"game.png", GameScreen},
                    Scene{"over.png", OverScreen}}) {
      ResetGlobals();
      PaintPlatform plat;
      bgimg = LoadImage("gfx/background.jpg");
      font = std::make_shared<TFont>();
      font->G("gfx/font");
      TBtn::Ld();
      TTkn::Ld();
      const Art art;
      s.build(art);
      Shoot(plat, out + "/" + s.file);
      ResetGlobals();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
