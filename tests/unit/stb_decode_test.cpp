// The browser build decodes with stb_image; the desktop with libpng and
// libjpeg. Both must take and refuse the same files and give the same
// pixels: PNGs byte for byte, JPEGs within a small rounding difference,
// and exact black (transparent where a picture has no alpha) exactly where
// the desktop finds it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "build_dir.h"
#include "hostile_pictures.h"
#include "image_write.h"
#include "pictures/decoders.h"
#include "pictures/image.h"
#include "pictures/stb/jpeg_check.h"
#include "pictures/stb/png_check.h"
#include "stb_pictures.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

// The largest difference of any sample between the two JPEG decoders on
// the generated art (background.jpg and console.jpg, 1x and 2x), measured:
// 3. Their inverse DCTs and colour conversions round differently.
constexpr int kJpegTolerance = 3;

Bytes ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool IsPng(const Bytes& b) { return b.size() >= 8 && b[0] == 0x89 && b[1] == 'P'; }

struct Verdict {
  bool decoded = false;
  Picture pic;
  std::string message;
};

Verdict Try(const std::function<Picture(const Bytes&, const std::string&)>& decode,
            const Bytes& bytes) {
  Verdict v;
  try {
    v.pic = decode(bytes, "gfx/case.png");
    v.decoded = true;
  } catch (const AssetError& e) {
    v.message = e.what();
  }
  return v;
}

int MaxDifference(const Picture& a, const Picture& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
  return most;
}

std::vector<bool> Transparent(Picture p) {
  MaskBlack(p);
  std::vector<bool> t;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) t.push_back(p.rgba[i] == 0);
  return t;
}

// Both decoders agree on `bytes`: both refuse it, naming the file the same
// way, or both decode it to the same pixels.
void ExpectSameVerdict(const Bytes& bytes, const std::string& what) {
  SCOPED_TRACE(what);
  const Verdict desk = Try(DecodePicture, bytes);
  const Verdict web = Try(StbDecodePicture, bytes);
  ASSERT_EQ(web.decoded, desk.decoded) << "desktop: " << desk.message << "\nweb: " << web.message;
  if (!desk.decoded) {
    const std::string kind = desk.message.substr(0, desk.message.find(" ("));
    EXPECT_EQ(web.message.substr(0, web.message.find(" (")), kind) << web.message;
    return;
  }
  EXPECT_EQ(web.pic.width, desk.pic.width);
  EXPECT_EQ(web.pic.height, desk.pic.height);
  EXPECT_EQ(web.pic.hasAlpha, desk.pic.hasAlpha);
  if (IsPng(bytes))
    EXPECT_TRUE(web.pic.rgba == desk.pic.rgba);
  else
    EXPECT_LE(MaxDifference(web.pic, desk.pic), kJpegTolerance);
  // Where the page decodes the file itself, the program only checks it,
  // inflating nothing: what the desktop decodes passes, with its alpha.
  try {
    if (IsPng(bytes)) {
      const PngParts parts = CheckPng(bytes, "gfx/case.png", false);
      EXPECT_EQ((parts.colour & 4) != 0 || parts.hasTrns, desk.pic.hasAlpha) << "the check alone";
    } else {
      CheckJpeg(bytes, "gfx/case.jpg");
    }
  } catch (const AssetError& e) {
    ADD_FAILURE() << "the check alone refuses it: " << e.what();
  }
}

TEST(StbDecode, GeneratedArtAsTheDesktopDecodesIt) {
  int pictures = 0, jpegMost = 0;
  for (const fs::path& dir : {BuildDir() / "gfx", BuildDir() / "gfx" / "2x"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const fs::path& p = entry.path();
      if (p.extension() != ".png" && p.extension() != ".jpg") continue;
      SCOPED_TRACE(p.string());
      const Bytes bytes = ReadAll(p);
      const Picture desk = DecodePicture(bytes, p.string());
      const Picture web = StbDecodePicture(bytes, p.string());
      ++pictures;
      ASSERT_EQ(web.width, desk.width);
      ASSERT_EQ(web.height, desk.height);
      EXPECT_EQ(web.hasAlpha, desk.hasAlpha);
      if (p.extension() == ".png") {
        EXPECT_TRUE(web.rgba == desk.rgba) << "largest difference " << MaxDifference(web, desk);
      } else {
        const int most = MaxDifference(web, desk);
        jpegMost = std::max(jpegMost, most);
        EXPECT_LE(most, kJpegTolerance);
        EXPECT_TRUE(Transparent(web) == Transparent(desk));
      }
    }
  }
  EXPECT_EQ(pictures, 24);  // 12 pictures at two sizes
  RecordProperty("largest_jpeg_difference", jpegMost);
}

// Every colour type, depth, interlacing and kind of transparency chunk,
// with samples from a fixed noise: the same pixels from both.
struct Kind {
  int colour, depth;
};

Bytes Noise(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  return b;
}

TEST(StbDecode, EveryKindOfPngAsTheDesktopDecodesIt) {
  const Kind kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                        {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  std::uint32_t seed = 1;
  for (const Kind k : kinds) {
    for (const bool interlaced : {false, true}) {
      for (int trnsCase = 0; trnsCase < 4; ++trnsCase) {
        PngRecipe r{13, 7, k.colour, k.depth, interlaced, {}, {}, {}};
        const std::size_t rowBytes = (13u * channels[k.colour] * k.depth + 7) / 8;
        r.rows = Noise(rowBytes * 7, ++seed);
        // Some repeated samples, so that a colour key has pixels to match.
        for (std::size_t i = 0; i + 1 < rowBytes; i += 3) r.rows[i] = 0;
        if (k.colour == 3) r.palette = Noise(3 * std::min(1 << k.depth, 256), ++seed);
        const int keyLen = (k.colour == 2 ? 3 : 1) * 2;
        switch (trnsCase) {
          case 1:  // a key on sample value 0 (or the first few palette entries)
            r.trns = k.colour == 3 ? Bytes{0, 77, 200} : Bytes(static_cast<std::size_t>(keyLen), 0);
            break;
          case 2:  // a key beyond what the depth can hold, or a palette's worth too many
            r.trns = k.colour == 3 ? Bytes(257, 9) : Bytes(static_cast<std::size_t>(keyLen), 1);
            break;
          case 3:  // the wrong length
            r.trns = Bytes(static_cast<std::size_t>(keyLen + 1), 0);
            break;
          default: break;
        }
        const std::string what = "colour " + std::to_string(k.colour) + ", depth " +
                                 std::to_string(k.depth) + (interlaced ? ", interlaced" : "") +
                                 ", tRNS case " + std::to_string(trnsCase);
        ExpectSameVerdict(WritePng(r), what);
      }
    }
  }
}

// The pieces of a PNG, to build damaged ones from.
Bytes Deflated(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

struct Chunk {
  std::string type;
  Bytes data;
};

std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> out;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t len = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                            std::size_t{png[at + 2]} << 8 | png[at + 3];
    out.push_back({std::string(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8)),
                   Bytes(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + len))});
    at += 12 + len;
  }
  return out;
}

Bytes Join(const std::vector<Chunk>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Chunk& c : chunks) {
    const Bytes one = PngChunk(c.type, c.data);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

std::size_t Find(const std::vector<Chunk>& chunks, const std::string& type) {
  for (std::size_t i = 0; i < chunks.size(); ++i)
    if (chunks[i].type == type) return i;
  return chunks.size();
}

TEST(StbDecode, DamagedPngsRefusedAsTheDesktopRefusesThem) {
  const Bytes px = Noise(40 * 30 * 4, 5);
  const Bytes good = EncodePng(40, 30, 4, px.data());
  const std::vector<Chunk> parts = Chunks(good);
  const std::size_t idat = Find(parts, "IDAT");
  ASSERT_LT(idat, parts.size());
  std::vector<std::pair<std::string, Bytes>> cases;
  auto edit = [&](const std::string& name, const std::function<void(std::vector<Chunk>&)>& f) {
    std::vector<Chunk> c = parts;
    f(c);
    cases.push_back({name, Join(c)});
  };
  for (std::size_t cut : {std::size_t{8}, std::size_t{20}, std::size_t{33}, good.size() / 2,
                          good.size() - 12, good.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  for (std::size_t at = 8; at < good.size(); at += 23) {
    Bytes b = good;
    b[at] ^= 0x10;
    cases.push_back({"bit flipped at " + std::to_string(at), b});
  }
  edit("no IEND", [](auto& c) { c.pop_back(); });
  edit("no IDAT", [&](auto& c) { c.erase(c.begin() + static_cast<long>(idat)); });
  edit("IDAT split by a text", [&](auto& c) {
    Chunk second{"IDAT", Bytes(c[idat].data.begin() + 10, c[idat].data.end())};
    c[idat].data.resize(10);
    c.insert(c.begin() + static_cast<long>(idat) + 1, {Chunk{"tEXt", {'a', 0, 'b'}}, second});
  });
  edit("IDAT split in two", [&](auto& c) {
    Chunk second{"IDAT", Bytes(c[idat].data.begin() + 10, c[idat].data.end())};
    c[idat].data.resize(10);
    c.insert(c.begin() + static_cast<long>(idat) + 1, second);
  });
  edit("two IHDR", [](auto& c) { c.insert(c.begin() + 1, c[0]); });
  edit("unknown critical chunk", [&](auto& c) { c.insert(c.begin() + 1, Chunk{"ABCD", {1, 2}}); });
  edit("unknown ancillary chunk", [&](auto& c) { c.insert(c.begin() + 1, Chunk{"abCD", {1, 2}}); });
  edit("depth 3", [](auto& c) { c[0].data[8] = 3; });
  edit("colour type 5", [](auto& c) { c[0].data[9] = 5; });
  edit("interlace method 2", [](auto& c) { c[0].data[12] = 2; });
  edit("width 0", [](auto& c) { c[0].data[0] = c[0].data[1] = c[0].data[2] = c[0].data[3] = 0; });
  edit("palette in an RGBA picture", [](auto& c) { c.insert(c.begin() + 1, Chunk{"PLTE", {1, 2, 3}}); });
  edit("empty palette", [](auto& c) { c.insert(c.begin() + 1, Chunk{"PLTE", {}}); });
  edit("transparency in an RGBA picture", [](auto& c) { c.insert(c.begin() + 1, Chunk{"tRNS", {0, 0}}); });
  edit("bytes after IEND", [](auto& c) { c.push_back(Chunk{"zzzz", {1}}); });
  edit("bad filter type", [&](auto& c) { c[idat].data = Deflated(Bytes(30 * (40 * 4 + 1), 7)); });
  {
    // Indices past the end of the palette, which libpng shows black.
    PngRecipe r{9, 4, 3, 8, false, Noise(36, 3), Noise(3 * 256, 4), {0, 50}};
    std::vector<Chunk> c = Chunks(WritePng(r));
    c[Find(c, "PLTE")].data.resize(3 * 5);
    cases.push_back({"palette shorter than its indices", Join(c)});
    c[Find(c, "PLTE")].data.resize(3 * 5 - 1);
    cases.push_back({"palette of a length not a multiple of 3", Join(c)});
    c.erase(c.begin() + static_cast<long>(Find(c, "PLTE")));
    cases.push_back({"no palette", Join(c)});
  }
  {
    Bytes z = DeflatedZeros(16 * 65);
    z.back() ^= 1;
    cases.push_back({"wrong Adler-32", RgbaPng(16, 16, z)});
    z.resize(z.size() - 4);
    cases.push_back({"no Adler-32", RgbaPng(16, 16, z)});
  }
  cases.push_back({"stream ends before the rows", RgbaPng(16, 16, DeflatedZeros(100))});
  cases.push_back({"stream goes on past the rows", RgbaPng(16, 16, EndlessZeros(16, 16, 1 << 16))});
  cases.push_back({"exact rows", RgbaPng(16, 16, DeflatedZeros(16 * 65))});
  cases.push_back({"not zlib", RgbaPng(16, 16, Bytes(100, 0x42))});
  for (const auto& [name, bytes] : cases) ExpectSameVerdict(bytes, name);
}

// A 9 x 5 palette picture whose PLTE and tRNS are replaced afterwards by
// `palette` entries and `trns` entries (noise), whatever the depth allows.
Bytes PalettePng(int depth, std::size_t palette, std::size_t trns, std::uint32_t seed) {
  const std::size_t rowBytes = (9u * depth + 7) / 8;
  const std::size_t indexed = std::min(palette, std::size_t{1} << depth);
  PngRecipe r{9, 5, 3, depth, false, Noise(rowBytes * 5, seed), Noise(3 * indexed, seed + 1), {}};
  if (depth == 8)  // indices within the palette
    for (auto& v : r.rows) v = static_cast<std::uint8_t>(v % palette);
  std::vector<Chunk> c = Chunks(WritePng(r));
  c[Find(c, "PLTE")].data = Noise(3 * palette, seed + 2);
  if (trns > 0) c.insert(c.begin() + static_cast<long>(Find(c, "IDAT")), Chunk{"tRNS", Noise(trns, seed + 3)});
  return Join(c);
}

TEST(StbDecode, PaletteTransparencyAsTheDesktopTakesIt) {
  struct Case {
    std::string what;
    Bytes png;
    bool alpha;  // whether the transparency is kept
  };
  std::vector<Case> cases;
  std::uint32_t seed = 40;
  for (int depth : {1, 2, 4, 8}) {
    const std::size_t all = std::size_t{1} << depth;
    const std::string d = "depth " + std::to_string(depth);
    seed += 4;
    cases.push_back({d + ": a transparency entry for every colour", PalettePng(depth, all, all, seed), true});
    if (depth == 8) continue;
    // libpng cuts the palette to what the depth can index, then drops a
    // transparency chunk longer than that.
    cases.push_back({d + ": a long palette, as many entries as it can index",
                     PalettePng(depth, 256, all, seed), true});
    cases.push_back({d + ": a long palette and one entry too many",
                     PalettePng(depth, 256, all + 1, seed), false});
    cases.push_back({d + ": a long palette and as long a transparency",
                     PalettePng(depth, 256, 256, seed), false});
  }
  cases.push_back({"a short palette, all of it transparent", PalettePng(8, 5, 5, 7), true});
  for (const Case& c : cases) {
    EXPECT_EQ(Try(DecodePicture, c.png).pic.hasAlpha, c.alpha) << c.what << " on the desktop";
    ExpectSameVerdict(c.png, c.what);
  }
}

// libpng drops an ancillary chunk whose CRC is wrong, and with a tRNS chunk
// the transparency: the picture is opaque, its black masked. The same chunk
// whole, for contrast, is kept.
TEST(StbDecode, TransparencyWithABadChecksumDroppedAsTheDesktopDropsIt) {
  auto badCrc = [](const std::vector<Chunk>& chunks, const std::string& type) {
    Bytes png = Join(chunks);
    for (std::size_t at = 8; at + 12 <= png.size();) {
      const std::size_t len = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                              std::size_t{png[at + 2]} << 8 | png[at + 3];
      if (std::string(png.begin() + static_cast<long>(at + 4),
                      png.begin() + static_cast<long>(at + 8)) == type)
        png[at + 8 + len + 3] ^= 0x01;
      at += 12 + len;
    }
    return png;
  };
  const struct {
    const char* what;
    PngRecipe recipe;
  } cases[] = {
      {"palette", {9, 4, 3, 8, false, Noise(36, 21), Noise(3 * 256, 22), {0, 60, 120}}},
      {"RGB colour key", {9, 4, 2, 8, false, Bytes(9 * 4 * 3, 0), {}, {0, 0, 0, 0, 0, 0}}},
      {"grey colour key", {9, 4, 0, 8, false, Bytes(9 * 4, 0), {}, {0, 0}}},
  };
  for (const auto& c : cases) {
    const std::vector<Chunk> chunks = Chunks(WritePng(c.recipe));
    ASSERT_LT(Find(chunks, "tRNS"), chunks.size()) << c.what;
    const std::string whole = std::string(c.what) + ", tRNS whole";
    const std::string broken = std::string(c.what) + ", tRNS with a bad CRC";
    EXPECT_TRUE(Try(DecodePicture, Join(chunks)).pic.hasAlpha) << whole << " on the desktop";
    EXPECT_FALSE(Try(DecodePicture, badCrc(chunks, "tRNS")).pic.hasAlpha)
        << broken << " on the desktop";
    ExpectSameVerdict(Join(chunks), whole);
    ExpectSameVerdict(badCrc(chunks, "tRNS"), broken);
  }
}

// The filtered bytes of each of the seven passes of an interlaced w x h
// picture of `bytesPerPixel` (whole) bytes, empty passes left out.
std::vector<std::size_t> PassBytes(int w, int h, int bytesPerPixel) {
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::vector<std::size_t> out;
  for (int k = 0; k < 7; ++k) {
    if (w <= x0[k] || h <= y0[k]) continue;
    const int pw = (w - x0[k] + dx[k] - 1) / dx[k], ph = (h - y0[k] + dy[k] - 1) / dy[k];
    out.push_back(static_cast<std::size_t>(ph) * (1 + static_cast<std::size_t>(pw) * bytesPerPixel));
  }
  return out;
}

TEST(StbDecode, NarrowInterlacedPngsAsTheDesktopDecodesThem) {
  const Kind kinds[] = {{0, 8}, {3, 2}, {6, 8}};
  std::uint32_t seed = 90;
  for (const Kind k : kinds)
    for (const std::uint32_t w : {1u, 2u, 4u})
      for (const std::uint32_t h : {1u, 2u, 5u, 8u}) {
        const int channels = k.colour == 6 ? 4 : 1;
        const std::size_t rowBytes = (w * channels * k.depth + 7) / 8;
        PngRecipe r{w, h, k.colour, k.depth, true, Noise(rowBytes * h, ++seed), {}, {}};
        if (k.colour == 3) r.palette = Noise(3 * 4, ++seed);
        ExpectSameVerdict(WritePng(r), "colour " + std::to_string(k.colour) + ", " +
                                           std::to_string(w) + " x " + std::to_string(h));
      }
}

// Image data in a whole zlib stream, checksum and all, that holds fewer
// rows than the seven passes need: refused by both.
TEST(StbDecode, InterlacedDataEndingCleanlyEarlyRefusedAsOnTheDesktop) {
  for (const auto& [w, h] : {std::pair{8, 8}, std::pair{5, 5}, std::pair{16, 9}}) {
    PngRecipe r{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0, 8, true,
                Noise(static_cast<std::size_t>(w * h), 3), {}, {}};
    const std::vector<Chunk> parts = Chunks(WritePng(r));
    const std::vector<std::size_t> passes = PassBytes(w, h, 1);
    std::size_t all = 0;
    for (std::size_t n : passes) all += n;
    const std::size_t lastRow = 1 + static_cast<std::size_t>(w);  // pass 7 takes whole rows
    const struct {
      const char* where;
      std::size_t bytes;
      bool whole;
    } ends[] = {
        {"before the last pass", all - passes.back(), false},
        {"a row into the last pass", all - passes.back() + lastRow, false},
        {"a row short", all - lastRow, false},
        {"with the last row", all, true},
    };
    for (const auto& e : ends) {
      std::vector<Chunk> c = parts;
      c[Find(c, "IDAT")].data = Deflated(Bytes(e.bytes, 0));
      const std::string what = std::to_string(w) + " x " + std::to_string(h) + ", ending " + e.where;
      EXPECT_EQ(Try(DecodePicture, Join(c)).decoded, e.whole) << what << " on the desktop";
      ExpectSameVerdict(Join(c), what);
    }
  }
}

TEST(StbDecode, GreyAndRestartMarkedJpegsAsTheDesktopDecodesThem) {
  const std::pair<const char*, JpegRecipe> cases[] = {
      {"grey", {16, 16, 1, 0}},
      {"grey, odd size", {33, 17, 1, 0}},
      {"grey, restart markers", {40, 24, 1, 2}},
      {"a restart marker every MCU", {48, 40, 3, 1}},
      {"a restart marker every three MCUs", {50, 35, 3, 3}},
  };
  for (const auto& [name, recipe] : cases) {
    const Bytes jpeg = WriteJpeg(recipe);
    ExpectSameVerdict(jpeg, name);
    if (recipe.restartInterval > 0) {
      // A marker D0 to D7 inside the scan: the encoder wrote what was asked.
      bool restart = false;
      for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        restart = restart || (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7);
      EXPECT_TRUE(restart) << name;
    }
  }
}

TEST(StbDecode, DamagedJpegsRefusedAsTheDesktopRefusesThem) {
  const Bytes rgb = Noise(48 * 40 * 3, 9);
  const Bytes good = EncodeJpeg(48, 40, rgb.data(), 85);
  const Bytes progressive = ProgressiveJpeg(48, 40);
  std::vector<std::pair<std::string, Bytes>> cases = {
      {"baseline", good},
      {"progressive", progressive},
      {"huge", WithJpegSize(good, 5000, 40)},
      {"too many scans", ProgressiveJpeg(64, 64, true)},
  };
  for (const Bytes* j : {&good, &progressive}) {
    for (std::size_t cut : {std::size_t{3}, std::size_t{30}, j->size() / 3, j->size() / 2, j->size() - 2,
                            j->size() - 1})
      cases.push_back({"cut at " + std::to_string(cut), Bytes(j->begin(), j->begin() + static_cast<long>(cut))});
  }
  Bytes twoSoi = good;
  twoSoi.insert(twoSoi.begin() + 2, {0xFF, 0xD8});
  cases.push_back({"two SOI", twoSoi});
  Bytes junk = good;
  junk.insert(junk.begin() + 2, {0x12, 0x34});
  cases.push_back({"bytes before a marker", junk});
  Bytes reserved = good;
  reserved.insert(reserved.begin() + 2, {0xFF, 0x4F, 0x00, 0x02});
  cases.push_back({"reserved marker", reserved});
  Bytes trailing = good;
  trailing.insert(trailing.end(), {1, 2, 3});
  cases.push_back({"bytes after EOI", trailing});
  for (const auto& [name, bytes] : cases) ExpectSameVerdict(bytes, name);
}

// Segments libjpeg reads and goes past: the arithmetic coder's conditioning
// (DAC), whose values it checks though no arithmetic-coded file is taken,
// and the line count (DNL), which it ignores. stb_image knows neither.
Bytes Inserted(Bytes jpeg, std::size_t at, const Bytes& segment) {
  jpeg.insert(jpeg.begin() + static_cast<long>(at), segment.begin(), segment.end());
  return jpeg;
}

// Where the n-th marker `code` starts (0xFF 0x00 stuffs a data byte).
std::size_t MarkerAt(const Bytes& jpeg, std::uint8_t code, int n = 1) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code && --n == 0) return i;
  throw std::runtime_error("no such marker");
}

TEST(StbDecode, ConditioningAndLineCountSegmentsAsTheDesktopReadsThem) {
  const Bytes rgb = Noise(37 * 21 * 3, 11);
  const Bytes base = EncodeJpeg(37, 21, rgb.data(), 90);
  const Bytes prog = ProgressiveJpeg(48, 40);
  const Bytes dac = {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x10};  // DC table 0: L 0, U 1
  const struct {
    const char* what;
    Bytes jpeg;
    bool taken;
  } cases[] = {
      {"DAC before the frame", Inserted(base, 2, dac), true},
      {"DAC before the scan", Inserted(base, MarkerAt(base, 0xDA), dac), true},
      {"DAC between scans", Inserted(prog, MarkerAt(prog, 0xDA, 2), dac), true},
      {"DAC after the scan", Inserted(base, MarkerAt(base, 0xD9), dac), true},
      {"DAC for a DC and an AC table",
       Inserted(base, 2, {0xFF, 0xCC, 0x00, 0x06, 0x01, 0x33, 0x11, 0x05}), true},
      {"empty DAC", Inserted(base, 2, {0xFF, 0xCC, 0x00, 0x02}), true},
      {"DNL before the frame", Inserted(base, 2, {0xFF, 0xDC, 0x00, 0x04, 0x00, 0x15}), true},
      {"DNL after the scan, another height",
       Inserted(base, MarkerAt(base, 0xD9), {0xFF, 0xDC, 0x00, 0x04, 0x00, 0x07}), true},
      {"DNL of an odd length between scans",
       Inserted(prog, MarkerAt(prog, 0xDA, 2), {0xFF, 0xDC, 0x00, 0x05, 0x00, 0x28, 0x00}), true},
      {"DAC with a DC lower bound above its upper",
       Inserted(base, 2, {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x01}), false},
      {"DAC for table 32", Inserted(base, 2, {0xFF, 0xCC, 0x00, 0x04, 0x20, 0x01}), false},
      {"DAC of an odd length", Inserted(base, 2, {0xFF, 0xCC, 0x00, 0x05, 0x00, 0x10, 0x00}),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Try(DecodePicture, c.jpeg).decoded, c.taken) << c.what << " on the desktop";
    ExpectSameVerdict(c.jpeg, c.what);
    // Where the browser decodes, only the check stands between the file and
    // the game, and the browser's decoder does not read these segments.
    if (!c.taken) EXPECT_THROW(CheckJpeg(c.jpeg, "gfx/case.jpg"), AssetError) << c.what;
  }
}

}  // namespace
}  // namespace vs
