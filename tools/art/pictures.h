// One function per picture file (or group of files that belong together),
// each writing into the output folder `dir`.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

void MakeBackground(const std::string& dir);
void MakeTokens(const std::string& dir);    // token.png, sh_token.png
void MakeConsole(const std::string& dir);   // console.jpg and its two shadows
void MakeBase(const std::string& dir);      // base.png, sh_base.png
void MakeButton(const std::string& dir);    // button.png, sh_button.png
void MakeHowTo(const std::string& dir);
void MakeFont(const std::string& dir);      // font.png, font.dat
// The desktop icon, size x size pixels with a clear background.
void MakeIcon(const std::string& path, int size);

// The looks of a token, in the order of the rows of token.png.
enum class Look { Plain = 0, Hover = 1, Marked = 2 };

// Draws one token into the 64 x 64 square at (x, y), scaled to `size`.
void DrawToken(cairo_t* cr, double x, double y, double size, int digit, Look look);

}  // namespace art
