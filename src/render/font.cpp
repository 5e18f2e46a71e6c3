#include "render/font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/platform.h"

namespace vs {

std::vector<std::int32_t> ParseFontMetrics(const std::vector<std::uint8_t>& bytes) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::vector<std::int32_t> numbers;
  std::int64_t value = 0;
  bool inNumber = false;
  for (std::uint8_t b : bytes) {
    if (b >= '0' && b <= '9') {
      // Saturate rather than wrap: a runaway digit string must not turn into
      // a small or negative width.
      value = std::min(kMax, value * 10 + (b - '0'));
      inNumber = true;
    } else if (inNumber) {
      numbers.push_back(static_cast<std::int32_t>(value));
      if (numbers.size() == kFontMetricNumbers) return numbers;
      value = 0;
      inNumber = false;
    }
  }
  if (inNumber) numbers.push_back(static_cast<std::int32_t>(value));
  return numbers;
}

TFont& TFont::G(const std::string& base) {
  const std::string datPath = base + ".dat";
  const std::string pngPath = base + ".png";
  auto bytes = Plat().ReadFile(datPath);
  if (!bytes)
    throw AssetError("cannot use font metrics " + datPath + ": " + Plat().ReadError(), datPath);
  const std::vector<std::int32_t> numbers = ParseFontMetrics(*bytes);

  // Work on copies, so a font that fails to load is left untouched.
  std::array<std::int32_t, 256> w = widths;
  std::int32_t cs = cellsize, dx = ox, dy = oy, sp = spacing;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    const std::int32_t v = numbers[n];
    if (n < 256) w[n] = v;
    else if (n == 256) cs = v;
    else if (n == 257) dx = v;
    else if (n == 258) dy = v;
    else if (n == 259) sp = v;
  }
  if (cs <= 0)
    throw AssetError("cannot use font metrics " + datPath + ": no cell size (" +
                         std::to_string(numbers.size()) +
                         " numbers read, the cell size is the 257th)",
                     datPath);

  std::unique_ptr<Image> cells;
  try {
    cells = LoadCells(pngPath, cs, cs, 0, 256);
  } catch (const CellFitError& e) {
    // The picture decoded; the cell size it is cut by comes from the metrics.
    throw AssetError("cannot use font metrics " + datPath + ": cell size " + std::to_string(cs) +
                         " does not fit " + pngPath + " (" + e.detail + ")",
                     datPath);
  }
  img = std::move(cells);
  widths = w;
  cellsize = cs;
  ox = dx;
  oy = dy;
  spacing = sp;
  return *this;
}

float TFont::GetWidth(std::u16string_view text) const {
  // Summed in 64 bits: the metrics are not checked, and a wild width must
  // not overflow.
  std::int64_t sum = 0;
  for (char16_t c : text)
    if (c <= 255) sum += Advance(c);
  return static_cast<float>(sum - spacing);
}

int TFont::Dr(std::u16string_view text, int x, int y, int align) const {
  if (!img) return 0;
  std::int64_t px = static_cast<std::int64_t>(x) - ox;
  if (align == 1 || align == 2) {
    const double w = GetWidth(text);
    const double start = static_cast<double>(px) - (align == 1 ? w * 0.5 : w);
    px = static_cast<std::int64_t>(std::trunc(start));
  }
  const std::int64_t py = static_cast<std::int64_t>(y) - oy;
  for (char16_t c : text) {
    if (c > 255) continue;
    Plat().DrawImage(*img, c, static_cast<float>(px), static_cast<float>(py));
    px += Advance(c);
  }
  return 0;
}

}  // namespace vs
