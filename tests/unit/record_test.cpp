// The best score on disk: four bytes, little-endian, read once and replaced
// whole when a game beats it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixtures.h"
#include "game/game_flow.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::vector<std::uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

struct Stored {
  const char* what;
  std::vector<std::uint8_t> bytes;  // empty: no file at all
  int record;
};

class LoadRecordReads : public GameTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(LoadRecordReads, TheFirstFourBytesLittleEndian) {
  TempDir dir;
  if (!GetParam().bytes.empty()) Put("highscore.dat", GetParam().bytes);
  LoadRecord();
  EXPECT_EQ(record, GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRecordReads,
    ::testing::Values(Stored{"none", {}, 0}, Stored{"one", {1, 0, 0, 0}, 1},
                      Stored{"lowbytefirst", {0, 1, 0, 0}, 256},
                      Stored{"eightbytes", {5, 0, 0, 0, 9, 9, 9, 9}, 5},
                      // Too short to hold a score: as if there were none.
                      Stored{"twobytes", {7, 0}, 0},
                      Stored{"negative", {0xff, 0xff, 0xff, 0xff}, -1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameTest, SaveRecordWritesExactlyFourBytesOverALongerFile) {
  TempDir dir;
  Put("highscore.dat", {1, 2, 3, 4, 5, 6, 7, 8});
  record = 70000;
  SaveRecord();
  EXPECT_EQ(Bytes("highscore.dat"), (std::vector<std::uint8_t>{0x70, 0x11, 0x01, 0x00}));
  EXPECT_FALSE(fs::exists("highscore.dat.tmp"));
  EXPECT_TRUE(plat.warnings.empty());
  ResetGlobals();
  LoadRecord();
  EXPECT_EQ(record, 70000);
}

// A save that cannot be made keeps the old best score on disk, says why on
// stderr once, and shows nothing.
TEST_F(GameTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  TempDir dir;
  Put("highscore.dat", {9, 0, 0, 0});
  fs::create_directory("highscore.dat.tmp");  // the save's scratch file cannot be made
  record = 500;
  SaveRecord();
  EXPECT_EQ(Bytes("highscore.dat"), (std::vector<std::uint8_t>{9, 0, 0, 0}));
  ASSERT_EQ(plat.warnings.size(), 1u);
  EXPECT_NE(plat.warnings[0].find("highscore.dat"), std::string::npos);
  EXPECT_NE(plat.warnings[0].find("directory"), std::string::npos) << plat.warnings[0];
  EXPECT_TRUE(plat.errors.empty());
  EXPECT_EQ(record, 500);
}

}  // namespace
}  // namespace vs
