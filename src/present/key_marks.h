// The key cursor's marks, drawn in code in the brass of the game's trim:
// a frame around the chosen button and corner brackets on the cursor's cell.
// Each comes with its twice-size pixels, for dense screens.
#pragma once

#include <memory>

namespace vs {

class Image;

// How far the button's frame reaches beyond the button on every side: it is
// drawn that much above and left of the button's corner.
inline constexpr int kButtonMarkMargin = 18;

// A frame for a w x h button, (w + 2 margins) x (h + 2 margins).
std::unique_ptr<Image> MakeButtonMark(int w, int h);
// Brackets in the corners of a cell x cell square, over a faint glow.
std::unique_ptr<Image> MakeCellMark(int cell);

}  // namespace vs
