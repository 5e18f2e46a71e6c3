// One function per picture file (or group of files that belong together),
// each writing one set of the pictures.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

// A set of pictures: the folder it goes to and how many pixels make one unit
// of the game's 1024 x 768 screen. Every set has the same files, each
// `scale` times as wide and as high as at scale 1.
struct Output {
  std::string dir;
  int scale = 1;
  std::string Path(const std::string& name) const { return dir + "/" + name; }
};

void MakeBackground(const Output& out);
void MakeTokens(const Output& out);    // token.png, sh_token.png
void MakeConsole(const Output& out);   // console.jpg and its two shadows
void MakeBase(const Output& out);      // base.png, sh_base.png
void MakeButton(const Output& out);    // button.png, sh_button.png
void MakeHowTo(const Output& out);
// font.png; font.dat too at scale 1 only, as the game lays text out in its
// units whatever the pixels.
void MakeFont(const Output& out);
// The icon, size x size pixels with a clear background.
void MakeIcon(const std::string& path, int size);
// The same for a phone's home screen, which cuts its own shape out of it:
// opaque to every edge, the tokens well inside.
void MakeMaskableIcon(const std::string& path, int size);

// The looks of a token, in the order of the rows of token.png.
enum class Look { Plain = 0, Hover = 1, Marked = 2 };

// Draws one token into the 64 x 64 square at (x, y), scaled to `size`.
void DrawToken(cairo_t* cr, double x, double y, double size, int digit, Look look);

}  // namespace art
