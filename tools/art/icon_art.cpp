// The desktop icon: four of the game's own tokens, three equal ones touching
// so that the rule of the game is in the picture, drawn afresh at each size
// rather than scaled down from the largest.
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace art {

void MakeIcon(const std::string& path, int size) {
  Canvas icon(size, size);
  const double half = size / 2.0;
  DrawToken(icon.cr(), 0, 0, half, 7, Look::Plain);
  DrawToken(icon.cr(), half, 0, half, 4, Look::Plain);
  DrawToken(icon.cr(), 0, half, half, 4, Look::Plain);
  DrawToken(icon.cr(), half, half, half, 4, Look::Hover);
  icon.SavePng(path);
}

}  // namespace art
