// Composes screenshots of the menu, a game and the game-over screen from the
// generated pictures, drawn the way the game draws them (shadows first, then
// faces, exact black see-through in the JPEGs, text through the bitmap font).
// Usage: art_preview GFX_DIR OUT_DIR
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_write.h"
#include "platform/image.h"

namespace {

std::string gfx;

const vs::Picture& Pic(const std::string& name) {
  static std::map<std::string, vs::Picture> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::ifstream in(gfx + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + name);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  vs::Picture p = vs::DecodePicture(bytes, name);
  vs::MaskBlack(p);
  return cache.emplace(name, std::move(p)).first->second;
}

struct Screen {
  static constexpr int W = 1024, H = 768;
  std::vector<double> rgb = std::vector<double>(W * H * 3, 0.0);

  // Cell (cx, cy, cw, ch) of a picture with its top-left corner at (x, y).
  void Draw(const vs::Picture& p, int x, int y, int cx = 0, int cy = 0, int cw = -1, int ch = -1) {
    if (cw < 0) cw = p.width;
    if (ch < 0) ch = p.height;
    for (int j = 0; j < ch; ++j)
      for (int i = 0; i < cw; ++i) {
        const int sx = x + i, sy = y + j;
        if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
        const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(cy + j) * p.width + cx + i) * 4];
        const double a = s[3] / 255.0;
        double* d = &rgb[(static_cast<std::size_t>(sy) * W + sx) * 3];
        for (int k = 0; k < 3; ++k) d[k] = s[k] * a + d[k] * (1 - a);
      }
  }
  void Draw(const std::string& name, int x, int y) { Draw(Pic(name), x, y); }
  void Token(int frame, int x, int y) {
    Draw(Pic("token.png"), x, y, (frame % 10) * 64, (frame / 10) * 64, 64, 64);
  }

  void Save(const std::string& path) const {
    std::vector<std::uint8_t> out(W * H * 3);
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::uint8_t>(std::lround(std::min(255.0, std::max(0.0, rgb[i]))));
    if (!vs::WriteBytes(path, vs::EncodePng(W, H, 3, out.data())))
      throw std::runtime_error("cannot write " + path);
  }
};

struct Font {
  std::vector<int> n;
  Font() {
    std::ifstream in(gfx + "/font.dat");
    int v;
    while (in >> v) n.push_back(v);
    if (n.size() < 260) throw std::runtime_error("short font.dat");
  }
  int cell() const { return n[256]; }
  int ox() const { return n[257]; }
  int oy() const { return n[258]; }
  int sp() const { return n[259]; }
  double Width(const std::u16string& t) const {
    double w = 0;
    for (char16_t c : t)
      if (c <= 255) w += n[c] - ox() + sp();
    return w - sp();
  }
  void Dr(Screen& s, const std::u16string& t, int x, int y, int align) const {
    int px = x - ox();
    if (align == 1) px = static_cast<int>(px - Width(t) * 0.5);
    if (align == 2) px = static_cast<int>(px - Width(t));
    const int py = y - oy();
    for (char16_t c : t) {
      if (c > 255) continue;
      s.Draw(Pic("font.png"), px, py, (c % 16) * cell(), (c / 16) * cell(), cell(), cell());
      px += n[c] - ox() + sp();
    }
  }
};

void Consoles(Screen& s, int left, int right, bool faces) {
  for (int x : {left, right}) {
    if (faces) {
      s.Draw("console.jpg", x, 0);
    } else {
      s.Draw("sh_console_lf.png", x - 20, 0);
      s.Draw("sh_console_rt.png", x + 512, 0);
    }
  }
}

void Button(Screen& s, const Font& f, const std::u16string& cap, int x, int y, bool face) {
  if (!face) return s.Draw("sh_button.png", x - 12, y - 11);
  s.Draw("button.png", x, y);
  f.Dr(s, cap, x + 352, y + 48, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s GFX_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  gfx = argv[1];
  const std::string out = argv[2];
  try {
    const Font font;

    Screen menu;
    menu.Draw("background.jpg", 0, 0);
    Consoles(menu, -352, 864, false);
    Button(menu, font, u"SPIEL STARTEN", 160, 500, false);
    Button(menu, font, u"SPIEL BEENDEN", 160, 600, false);
    Consoles(menu, -352, 864, true);
    Button(menu, font, u"SPIEL STARTEN", 160, 500, true);
    Button(menu, font, u"SPIEL BEENDEN", 160, 600, true);
    font.Dr(menu, u"Rekord: 123", 512, 450, 1);
    menu.Draw("howto.png", 160, 0);
    menu.Save(out + "/menu.png");

    Screen over;
    over.Draw("background.jpg", 0, 0);
    Consoles(over, -352, 864, false);
    Button(over, font, u"OK", 160, 500, false);
    Consoles(over, -352, 864, true);
    Button(over, font, u"OK", 160, 500, true);
    font.Dr(over, u"Spiel vorbei", 512, 300, 1);
    font.Dr(over, u"Punkte: 4711", 512, 400, 1);
    over.Save(out + "/over.png");

    Screen game;
    game.Draw("background.jpg", 0, 0);
    Consoles(game, -416, 736, false);
    game.Draw("sh_base.png", 96 - 12, 704 - 11);
    // Board: rows 5 to 10 full, a short stack in two columns.
    int frame[10][11] = {};
    bool filled[10][11] = {};
    unsigned seed = 7;
    for (int r = 0; r < 11; ++r)
      for (int c = 0; c < 10; ++c) {
        seed = seed * 1103515245u + 12345u;
        const bool on = r >= 5 || (r == 4 && (c == 2 || c == 7)) || (r == 3 && c == 7);
        filled[c][r] = on;
        frame[c][r] = static_cast<int>((seed >> 16) % 10);
      }
    frame[3][7] += 10;                                             // hovered
    for (auto [c, r] : {std::pair{5, 9}, {6, 9}, {6, 10}}) frame[c][r] = 20 + 4;  // marked group
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 11; ++r)
        if (filled[c][r]) game.Draw("sh_token.png", c * 64 + 96 - 12, r * 64 - 11);
    Consoles(game, -416, 736, true);
    game.Draw("base.png", 96, 704);
    const int x = 768;
    font.Dr(game, u"Punkte", x, 64, 0);
    font.Dr(game, u"12345", x + 224, 128, 2);
    font.Dr(game, u"Bonis", x, 192, 0);
    font.Dr(game, u"×3", x + 92, 256, 0);
    font.Dr(game, u"+123", x + 224, 256, 2);
    font.Dr(game, u"2×(        )", x + 242, 256, 2);
    font.Dr(game, u"Nächste", x, 336, 0);
    const int next[5] = {5, 1, 8, 3, 9};
    for (int i = 0; i < 5; ++i) {
      game.Token(next[i], x + 160, 376 + 80 * i);
      if (i == 0) game.Token(next[i] + 10, x + 160, 376);
    }
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 11; ++r)
        if (filled[c][r]) game.Token(frame[c][r], c * 64 + 96, r * 64);
    game.Save(out + "/game.png");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
