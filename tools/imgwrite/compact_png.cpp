#include "compact_png.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <libdeflate.h>

#include "indexed.h"

namespace vs {

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// Only the filters that cost a decoder one add a byte: None, Sub and Up.
// Average and Paeth squeeze a little more but decode several times slower,
// and the game decodes these files on every start.
enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2 };

// How a row is coded: bytes a pixel, and how far a colour sample may land
// from the drawing's (0: exactly on it).
struct Coding {
  int bpp;
  int tolerance;
};

// The multiple of 2 * tolerance + 1 nearest `d`: never more than the
// tolerance away.
int Rounded(int d, int tolerance) {
  const int step = 2 * tolerance + 1;
  return (d >= 0 ? (d + tolerance) / step : -((tolerance - d) / step)) * step;
}

// Filters `row` against the rows as the decoder will have them (`above`,
// and the row's own samples to the left as written), into `out`, and leaves
// the samples the decoder will get in `decoded`. With a tolerance each
// colour difference is rounded to a multiple of 2 * tolerance + 1, so that
// a gentle gradient codes as runs of one value; alpha, and every sample of
// a clear pixel, stay exact.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, Coding c,
               Filter f, std::uint8_t* out, std::uint8_t* decoded) {
  for (std::size_t i = 0; i < n; ++i) {
    const int left = i >= static_cast<std::size_t>(c.bpp) ? decoded[i - c.bpp] : 0;
    const int up = above ? above[i] : 0;
    const int base = f == kSub ? left : f == kUp ? up : 0;
    const int want = row[i] - base;
    const std::size_t pixel = i - i % c.bpp;
    // (A tolerance comes only with RGBA.)
    const bool exact = c.tolerance == 0 || i % 4 == 3 || row[pixel + 3] == 0;
    int d = exact ? want : Rounded(want, c.tolerance);
    if (base + d < 0 || base + d > 255) d = want;
    out[i] = static_cast<std::uint8_t>(d);
    decoded[i] = static_cast<std::uint8_t>(base + d);
  }
}

// The usual guess at the filter that deflates best: the one leaving the
// smallest differences.
long Cost(const std::uint8_t* filtered, std::size_t n) {
  long sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += std::abs(static_cast<std::int8_t>(filtered[i]));
  return sum;
}

// The rows as PNG's deflate stream sees them, each after its filter byte.
// `fixed` is the filter for every row, or -1 to choose row by row.
Bytes Filtered(const Bytes& raw, int height, Coding c, int fixed) {
  const std::size_t stride = raw.size() / height;
  Bytes out(raw.size() + height);
  Bytes decoded(raw.size()), trial(stride), trialDecoded(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &raw[y * stride];
    const std::uint8_t* above = y > 0 ? &decoded[(y - 1) * stride] : nullptr;
    std::uint8_t* dst = &out[y * (stride + 1)];
    Filter best = fixed >= 0 ? static_cast<Filter>(fixed) : kNone;
    if (fixed < 0) {
      long bestCost = -1;
      for (Filter f : {kNone, kSub, kUp}) {
        FilterRow(row, above, stride, c, f, trial.data(), trialDecoded.data());
        const long cost = Cost(trial.data(), stride);
        if (bestCost < 0 || cost < bestCost) bestCost = cost, best = f;
      }
    }
    dst[0] = best;
    FilterRow(row, above, stride, c, best, dst + 1, &decoded[y * stride]);
  }
  return out;
}

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

Bytes Zlib(const Bytes& data, int level) {
  std::unique_ptr<libdeflate_compressor, FreeCompressor> c(libdeflate_alloc_compressor(level));
  if (!c) throw std::runtime_error("cannot start libdeflate");
  Bytes z(libdeflate_zlib_compress_bound(c.get(), data.size()));
  z.resize(libdeflate_zlib_compress(c.get(), data.data(), data.size(), z.data(), z.size()));
  if (z.empty()) throw std::runtime_error("deflate failed");
  return z;
}

// The filter choice that deflates smallest, found with a quick deflate
// (whose ranking of the choices matched the strongest level's on every
// picture of the game but two shadows, by 40 bytes), then deflated at
// libdeflate's strongest level, which takes several times as long.
Bytes SmallestStream(const Bytes& raw, int height, Coding c) {
  Bytes best;
  std::size_t bestSize = 0;
  for (int fixed : {-1, int{kNone}, int{kSub}, int{kUp}}) {
    Bytes rows = Filtered(raw, height, c, fixed);
    const std::size_t size = Zlib(rows, 6).size();
    if (best.empty() || size < bestSize) best = std::move(rows), bestSize = size;
  }
  return Zlib(best, 12);
}

Bytes Header(int width, int height, std::uint8_t colourType) {
  Bytes h;
  Put32(h, static_cast<std::uint32_t>(width));
  Put32(h, static_cast<std::uint32_t>(height));
  for (std::uint8_t b : {std::uint8_t{8}, colourType, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}})
    h.push_back(b);
  return h;
}

Bytes Png(const Bytes& ihdr, const Bytes* plte, const Bytes* trns, const Bytes& idat) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(out, "IHDR", ihdr);
  if (plte) Chunk(out, "PLTE", *plte);
  if (trns) Chunk(out, "tRNS", *trns);
  Chunk(out, "IDAT", idat);
  Chunk(out, "IEND", {});
  return out;
}

Bytes PalettePng(int width, int height, const Indexed& p) {
  Bytes plte, trns;
  for (const auto& c : p.palette) plte.insert(plte.end(), c.begin(), c.begin() + 3);
  for (const auto& c : p.palette)
    if (c[3] < 255) trns.push_back(c[3]);
  // Without a tRNS chunk the picture would have no alpha, and a picture
  // without alpha has its exact black punched out; one opaque entry keeps it
  // a picture with alpha.
  if (trns.empty()) trns.push_back(255);
  return Png(Header(width, height, 3), &plte, &trns, SmallestStream(p.indices, height, {1, 0}));
}

}  // namespace

std::vector<std::uint8_t> EncodeCompactPng(int width, int height, const std::uint8_t* rgba,
                                           PngColours colours) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("empty picture");
  if (auto exact = ExactPalette(width, height, rgba)) return PalettePng(width, height, *exact);
  if (colours == PngColours::Reduced)
    return PalettePng(width, height, ReducedPalette(width, height, rgba));
  const Bytes raw(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
  const int tolerance = colours == PngColours::Close ? kCloseTolerance : 0;
  return Png(Header(width, height, 6), nullptr, nullptr, SmallestStream(raw, height, {4, tolerance}));
}

}  // namespace vs
