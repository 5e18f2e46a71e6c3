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
#include <string>
#include <vector>

#include <zlib.h>

#include "build_dir.h"
#include "hostile_pictures.h"
#include "image_write.h"
#include "pictures/decoders.h"
#include "pictures/image.h"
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

}  // namespace
}  // namespace vs
