/*
 * Checks fonts from raw metrics bytes to placed glyphs. The parser is tested on bytes alone;
 * loading is tested by writing a metrics file and a picture under gfx and calling G(), for usable
 * and unusable pairs. Measuring and placement use the font built in memory by MakeTestFont() and
 * read the glyphs back from the platform's pending draw commands.
 */
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "fixtures.h"
#include "font_fixture.h"
#include "game/game_main.h"
#include "image_write.h"
#include "render/font.h"

namespace vs {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// ---------------------------------------------------------------- parser

struct ParseCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<std::int32_t> numbers;
};

class FontMetricsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FontMetricsParse, TakesDigitRunsOnly) {
  EXPECT_EQ(ParseFontMetrics(GetParam().bytes), GetParam().numbers);
}

// A number too big for 32 bits becomes kMax and parsing goes on, so "2147483648,1" still yields
// the 1. 4294967296 is 2^32, which wrapping arithmetic would turn into 0, so that case tells
// saturation from overflow.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FontMetricsParse,
    ::testing::Values(
        ParseCase{"CommaAndCrLf", Bytes("7,8\r\n9"), {7, 8, 9}},
        ParseCase{"MinusOnlySeparates", Bytes("12-5"), {12, 5}},
        ParseCase{"LastNumberAtEndOfFile", Bytes("3\n41"), {3, 41}},
        ParseCase{"RunsOfSeparatorsAndLeadingZeros", Bytes(" \t 007 ,,x 10 \n"), {7, 10}},
        ParseCase{"HighBytesSeparate", {'1', 0xC3, 0xA4, '2', 0xFF}, {1, 2}},
        ParseCase{"Empty", {}, {}},
        ParseCase{"NoDigits", Bytes("-- ,\r\n"), {}},
        ParseCase{"LargestThatFits", Bytes("2147483647"), {kMax}},
        ParseCase{"OneTooBigSaturates", Bytes("2147483648,1"), {kMax, 1}},
        ParseCase{"FarTooLongSaturates", Bytes("99999999999999999999999999999 5"), {kMax, 5}},
        ParseCase{"TooLongAtEndOfFile", Bytes("4294967296"), {kMax}}),
    [](const auto& info) { return std::string(info.param.name); });

// 260 is 256 widths plus cell size, ox, oy and spacing. The text holds 0 to 299, so the last
// number kept is 259.
TEST(FontMetricsParse, KeepsTheFirst260Numbers) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + "\n";
  const auto numbers = ParseFontMetrics(Bytes(text));
  ASSERT_EQ(numbers.size(), 260u);
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), 259);
}

// ---------------------------------------------------------------- loading

// A picture of cols x rows cells of `cell` pixels.
void WriteCellPicture(const std::string& path, int cell, int cols, int rows) {
  // A failed ASSERT leaves only this helper, not the test that called it; the same goes for
  // WriteDat().
  ASSERT_TRUE(WriteTestPng(path, cell * cols, cell * rows));
}

// Metrics with widths[c] = c % 13 + 4, then the layout numbers, then extras.
std::string MetricsText(int cellsize, int ox, int oy, int spacing, int extra = 0) {
  std::string t;
  // Widths run from 4 to 16 and repeat every 13 codes. As 13 does not divide 16, widths shifted by
  // a whole row of cells would be noticed.
  for (int c = 0; c < 256; ++c) t += std::to_string(c % 13 + 4) + "\r\n";
  // No newline follows the spacing: without extras the file ends on its last digit, and with them
  // it reads "3 900 901".
  t += std::to_string(cellsize) + "\n" + std::to_string(ox) + "\n" + std::to_string(oy) +
       "\n" + std::to_string(spacing);
  for (int i = 0; i < extra; ++i) t += " " + std::to_string(900 + i);
  return t;
}

class FontLoad : public GameTest {
 protected:
  // The path is relative, and dir is constructed before this body runs, so the folder is made
  // wherever TempDir has left the working directory.
  FontLoad() { std::filesystem::create_directory("gfx"); }
  void WriteDat(const std::string& text) {
    ASSERT_TRUE(WriteBytes("gfx/font.dat", Bytes(text)));
  }
  TempDir dir;
};

TEST_F(FontLoad, ReadsMetricsThenCells) {
  // 40 numbers past the spacing must change nothing.
  WriteDat(MetricsText(4, 1, 2, 3, 40));
  WriteCellPicture("gfx/font.png", 4, 16, 16);
  TFont f;
  EXPECT_EQ(&f.G("gfx/font"), &f);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(f.widths[c], c % 13 + 4) << c;
  EXPECT_EQ(f.cellsize, 4);
  EXPECT_EQ(f.ox, 1);
  EXPECT_EQ(f.oy, 2);
  EXPECT_EQ(f.spacing, 3);
  ASSERT_NE(f.img.get(), nullptr);
  EXPECT_EQ(f.img->Frames(), 256);
  EXPECT_EQ(f.img->CellW(), 4);
  EXPECT_EQ(f.img->CellH(), 4);
  // Cells run row by row: cell 17 is the second of the second row.
  EXPECT_EQ(f.img->FrameRect(17).x, 4);
  EXPECT_EQ(f.img->FrameRect(17).y, 4);
}

// Loads twice into the same font. The second file has three numbers and so no cell size; the
// picture can still be cut because the 4 from the first load stays. A fresh font has 0 there,
// which is why OnlyWidthsSoNoCellSize below fails.
TEST_F(FontLoad, ShortMetricsFileLeavesTheRestAsItWas) {
  WriteDat(MetricsText(4, 1, 2, 3));
  WriteCellPicture("gfx/font.png", 4, 16, 16);
  TFont f;
  f.G("gfx/font");
  WriteDat("50 60 70");
  f.G("gfx/font");
  EXPECT_EQ(f.widths[0], 50);
  EXPECT_EQ(f.widths[1], 60);
  EXPECT_EQ(f.widths[2], 70);
  EXPECT_EQ(f.widths[3], 3 % 13 + 4);
  EXPECT_EQ(f.widths[255], 255 % 13 + 4);
  EXPECT_EQ(f.cellsize, 4);
  EXPECT_EQ(f.spacing, 3);
}

TEST_F(FontLoad, PictureWiderThan16CellsStillCutsRowByRow) {
  WriteDat(MetricsText(2, 0, 0, 0));
  WriteCellPicture("gfx/font.png", 2, 20, 13);  // 260 cells, 20 a row
  TFont f;
  f.G("gfx/font");
  // Cell 21 is the second of the second row: 21 % 20 = 1, times 2 pixels. A fixed 16 cells a row
  // would give x = 10 instead.
  EXPECT_EQ(f.img->FrameRect(21).x, 2);
  EXPECT_EQ(f.img->FrameRect(21).y, 2);
}

// Each way a font can be unusable, and the file the message must name.
struct BadFont {
  const char* name;
  const char* dat;        // nullptr: no metrics file
  int cols, rows;         // 0: no picture
  const char* pngBytes;   // non-null: these bytes instead of a picture
  const char* blamed;     // named in the message
  const char* told = nullptr;  // the file a player is told of, when another
};

// FontLoad already brings the test base class, so only the parameter interface is added here.
class FontLoadFails : public FontLoad, public ::testing::WithParamInterface<BadFont> {};

TEST_P(FontLoadFails, ThrowsNamingTheFileAndLeavesTheFontAlone) {
  const BadFont& b = GetParam();
  // Null means that no file is written; non-null text is written even when it is empty. Picture
  // bytes take precedence over cols and rows.
  if (b.dat) WriteDat(b.dat);
  if (b.pngBytes) ASSERT_TRUE(WriteBytes("gfx/font.png", Bytes(b.pngBytes)));
  else if (b.cols > 0) WriteCellPicture("gfx/font.png", 4, b.cols, b.rows);

  TFont f;
  // A mark no metrics file here would leave: their first width is 4. If G() stored widths before
  // it had checked everything, the 77 would be gone after the throw.
  f.widths[0] = 77;
  try {
    f.G("gfx/font");
    FAIL() << "loaded an unusable font";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(b.blamed), std::string::npos) << e.what();
    // The page names only this one.
    EXPECT_EQ(e.file, b.told ? b.told : b.blamed) << e.what();
  }
  EXPECT_EQ(f.img.get(), nullptr);
  EXPECT_EQ(f.widths[0], 77);
  EXPECT_EQ(f.cellsize, 0);
}

// BadFont keeps bare c_str() pointers into these strings, so they must outlive the tests and stay
// unchanged. kGood comes first because later ones search it.
const std::string kGood = MetricsText(4, 1, 2, 3);
// The search can match only the layout numbers, since each width ends in "\r\n" and never in a
// bare "\n". Cutting there leaves exactly the 256 widths.
const std::string k256Widths = MetricsText(4, 1, 2, 3).substr(0, kGood.find("4\n1\n2\n3"));
const std::string kCellZero = MetricsText(0, 1, 2, 3);
const std::string kCellLargerThanPicture = MetricsText(100, 1, 2, 3);
// Replaces just the cell size. The parser saturates it, so the loader meets kMax as the cell size.
const std::string kCellAbsurd = MetricsText(4, 1, 2, 3).replace(kGood.find("4\n1\n2\n3"), 1, "99999999999");

// The pictures have cells of 4 pixels, so 16 x 16 cells are 64 pixels wide and a cell size of 100
// cannot fit. 15 x 17 makes 255 cells, one short of the 256 needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontLoadFails,
    ::testing::Values(
        BadFont{"MetricsMissing", nullptr, 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"OnlyWidthsSoNoCellSize", k256Widths.c_str(), 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"EmptyMetrics", "", 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"CellSizeZero", kCellZero.c_str(), 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"CellLargerThanPicture", kCellLargerThanPicture.c_str(), 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"CellAbsurdlyLarge", kCellAbsurd.c_str(), 16, 16, nullptr, "gfx/font.dat"},
        BadFont{"PictureMissing", kGood.c_str(), 0, 0, nullptr, "gfx/font.png"},
        BadFont{"PictureUndecodable", kGood.c_str(), 0, 0, "not a picture", "gfx/font.png"},
        // A picture that decodes is cut by the metrics' cell size: they are told of.
        BadFont{"PictureOneCellShort", kGood.c_str(), 15, 17, nullptr, "gfx/font.png",
                "gfx/font.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

// Start-up gets a decodable background but no font files, and the one error it reports must name
// the metrics.
TEST_F(FontLoad, UnusableFontStopsStartUpWithStatus1) {
  std::vector<std::uint8_t> rgb(4 * 4 * 3, 100);
  ASSERT_TRUE(WriteBytes("gfx/background.jpg", EncodeJpeg(4, 4, rgb.data(), 90)));
  EXPECT_EQ(GameMain(), 1);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find("gfx/font.dat"), std::string::npos) << plat.errors[0];
  EXPECT_FALSE(plat.windowOpen);
}

// ---------------------------------------------------------------- measuring

class FontDraw : public GameTest {
 protected:
  std::shared_ptr<TFont> f = MakeTestFont();
  // Picks glyphs by their image's address. Commands are pending only until the frame is shown, so
  // call this after Dr() and before any frame ends.
  std::vector<DrawCmd> Glyphs() const { return DrawsOf(plat.Pending(), f->img.get()); }
};

TEST_F(FontDraw, WidthOfOneCharacterIsItsGlyph) {
  f->widths['i'] = 4;
  f->widths[215] = 12;
  EXPECT_FLOAT_EQ(f->GetWidth(u"i"), 4 - 2);
  EXPECT_FLOAT_EQ(f->GetWidth(u"×"), 12 - 2);
  // Advances are width - ox + spacing; the last glyph brings no spacing.
  EXPECT_FLOAT_EQ(f->GetWidth(u"i×i"), (2 + 1) + (10 + 1) + 2);
}

TEST_F(FontDraw, CodesAbove255AreNeitherMeasuredNorDrawn) {
  // Both sides are 15. A skipped code that still added its spacing would make the left one 16.
  EXPECT_FLOAT_EQ(f->GetWidth(u"A€B"), f->GetWidth(u"AB"));
  f->Dr(u"A€B", 102, 50, 0);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].frame, 'A');
  EXPECT_EQ(g[1].frame, 'B');
  EXPECT_FLOAT_EQ(g[1].x, g[0].x + 8);  // closed up as if the € were absent
}

TEST_F(FontDraw, NothingToDrawDrawsNothing) {
  f->Dr(u"", 100, 100, 1);
  // Both codes lie above 255, so this text is not empty but has no glyph, and alignments 1 and 2
  // must cope with that.
  f->Dr(u"€\u2603", 100, 100, 2);
  EXPECT_TRUE(Glyphs().empty());
}

TEST_F(FontDraw, LatinOneCharactersAreSingleCodes) {
  // Each of these is one 16-bit unit; as UTF-8 "ä" and "×" would be two bytes each.
  f->Dr(u"Nä×", 0, 0, 0);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].frame, 'N');
  EXPECT_EQ(g[1].frame, 228);
  EXPECT_EQ(g[2].frame, 215);
}

// ---------------------------------------------------------------- placement

struct Placement {
  const char* name;
  int x, align;
  // The first cell's left edge, with ox already taken off. It is a whole pixel: centring gives 100
  // - 7.5 = 92.5, cut to 92, and 4 - 7.5 = -3.5, cut to -3 where rounding down would give -4.
  float firstX;
};

class FontPlacement : public FontDraw, public ::testing::WithParamInterface<Placement> {};

TEST_P(FontPlacement, FirstCellAndAdvance) {
  const Placement& p = GetParam();
  EXPECT_EQ(f->Dr(u"AB", p.x, 50, p.align), 0);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_FLOAT_EQ(g[0].x, p.firstX);
  // The advance is width 9 - ox 2 + spacing 1 = 8, whatever the alignment; the 3 taken from y
  // below is the font's oy.
  EXPECT_FLOAT_EQ(g[1].x, p.firstX + 8);
  EXPECT_FLOAT_EQ(g[0].y, 50 - 3);
  EXPECT_FLOAT_EQ(g[1].y, 50 - 3);
}

// "AB" measures 15; ox is 2, so x = 102 puts x - ox at 100.
INSTANTIATE_TEST_SUITE_P(
    Aligns, FontPlacement,
    ::testing::Values(Placement{"Left", 102, 0, 100},
                      Placement{"Centred", 102, 1, 92},       // 100 - 7.5
                      Placement{"Right", 102, 2, 85},
                      Placement{"ThreeIsLeft", 102, 3, 100},
                      Placement{"MinusOneIsLeft", 102, -1, 100},
                      Placement{"CentredTruncatesTowardZero", 6, 1, -3},  // 4 - 7.5
                      Placement{"RightOffTheLeftEdge", 2, 2, -15}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
