// Something other than a usable plain file where a picture or a font file
// should be: every case must end in an AssetError naming the file, at once,
// through the same loaders start-up uses.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "fixtures.h"
#include "game/game_main.h"
#include "image_write.h"
#include "platform/plain_file.h"
#include "render/font.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that takes no room on disk.
void MakeSparse(const std::string& path, std::int64_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

struct OddFile {
  const char* name;
  std::function<void(const std::string&)> put;
  const char* reason;  // part of the message
};

void PrintTo(const OddFile& o, std::ostream* os) { *os << o.name; }

const OddFile kOddFiles[] = {
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
    // Opening a FIFO for reading waits for a writer, here for ever.
    {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
    {"EndlessDevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "device"},
    {"SparseFourGigabytes", [](const std::string& p) { MakeSparse(p, 4LL << 30); }, "4294967296 bytes"},
    {"OneByteOverTheLimit", [](const std::string& p) { MakeSparse(p, kMaxReadBytes + 1); },
     "16 MB"},
    // Claims to be a plain file of 0 bytes; reading its first byte fails.
    {"ReadError", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
     "Input/output error"},
};

// Which file of a complete set of game files is replaced, and how it is loaded.
struct Target {
  const char* name;
  const char* path;
  std::function<void()> load;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"Picture", "gfx/token.png", [] { LoadImage("gfx/token.png"); }},
    {"FontMetrics", "gfx/font.dat", [] { TFont().G("gfx/font"); }},
    {"FontGlyphs", "gfx/font.png", [] { TFont().G("gfx/font"); }},
};

class OddFiles : public GameTest,
                 public ::testing::WithParamInterface<std::tuple<OddFile, Target>> {
 protected:
  OddFiles() {
    fs::create_directory("gfx");
    WriteTestPng("gfx/token.png", 8, 8);
    WriteTestPng("gfx/font.png", 64, 64);
    std::string dat;
    for (int i = 0; i < 256; ++i) dat += "3 ";
    dat += "4 0 0 1";  // 4-pixel cells: 256 of them in the 64 x 64 picture
    WriteBytes("gfx/font.dat", std::vector<std::uint8_t>(dat.begin(), dat.end()));
  }
  TempDir dir;
};

TEST_P(OddFiles, StopTheLoaderNamingTheFile) {
  const auto& [odd, target] = GetParam();
  TFont().G("gfx/font");  // the set is usable before the file is replaced
  fs::remove(target.path);
  odd.put(target.path);
  try {
    target.load();
    FAIL() << "loaded";
  } catch (const AssetError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(target.path), std::string::npos) << m;
    EXPECT_NE(m.find(odd.reason), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OddFiles,
                         ::testing::Combine(::testing::ValuesIn(kOddFiles),
                                            ::testing::ValuesIn(kTargets)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "As" +
                                  std::get<1>(info.param).name;
                         });

TEST(PlainFile, ReadsUpToTheLimitAndFilesThatUnderstateTheirSize) {
  TempDir dir;
  MakeSparse("limit", kMaxReadBytes);
  std::string why;
  const auto whole = ReadPlainFile("limit", why);
  ASSERT_TRUE(whole) << why;
  EXPECT_EQ(static_cast<std::int64_t>(whole->size()), kMaxReadBytes);
  // Files under /proc say they hold 0 bytes.
  const auto status = ReadPlainFile("/proc/self/status", why);
  ASSERT_TRUE(status) << why;
  EXPECT_GT(status->size(), 0u);
}

// ---------------------------------------------------------------- start-up

TEST_F(GameTest, FolderInPlaceOfAPictureStopsStartUpWithStatusOne) {
  TempDir dir;
  dir.CopyGeneratedArt();
  fs::remove("gfx/token.png");
  fs::create_directory("gfx/token.png");
  EXPECT_EQ(GameMain(), 1);
  EXPECT_FALSE(plat.windowOpen);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find("gfx/token.png"), std::string::npos) << plat.errors[0];
}

// A back end whose window cannot be opened for a reason no loader foresaw.
template <class Thrown>
class ThrowingPlatform : public RecordingPlatform {
 public:
  void OpenWindow(const char*, int, int) override { throw Thrown(); }
};

struct Failure : std::runtime_error {
  Failure() : std::runtime_error("the window system went away") {}
};

template <class Platform>
std::vector<std::string> ErrorsOfStartUp(int& status) {
  TempDir dir;
  dir.LinkGeneratedArt();
  ResetGlobals();
  Platform p;
  status = GameMain();
  ResetGlobals();
  return p.errors;
}

TEST(StartUpFailure, AnyExceptionEndsInAMessageAndStatusOne) {
  int status = 0;
  auto errors = ErrorsOfStartUp<ThrowingPlatform<Failure>>(status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the window system went away"), std::string::npos) << errors[0];

  errors = ErrorsOfStartUp<ThrowingPlatform<std::bad_alloc>>(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.size(), 1u);

  errors = ErrorsOfStartUp<ThrowingPlatform<int>>(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace vs
