// Where the program's files live: the choice of folders from the program's
// location and the environment, and the platform reading and writing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "build_dir.h"
#include "fixtures.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "platform/folders.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  FolderClues clues;
  Folders expected;
};

class ChooseFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ChooseFoldersTest, Decides) {
  EXPECT_EQ(ChooseFolders(GetParam().clues), GetParam().expected);
}

const FolderCase kFolderCases[] = {
    // The build folder: everything beside the program, whatever the environment says.
    {"BuildFolder", {"/src/vs/build", true, "/x/data", "/home/p"}, {"/src/vs/build", "/src/vs/build"}},
    {"Installed", {"/usr/games", false, "", "/home/p"},
     {"/usr/share/games/vessurin", "/home/p/.local/share/vessurin"}},
    {"InstalledXdg", {"/usr/games", false, "/x/data", "/home/p"},
     {"/usr/share/games/vessurin", "/x/data/vessurin"}},
    // A package unpacked somewhere else finds its data under the same root.
    {"OtherRoot", {"/tmp/root/usr/games", false, "", "/home/p"},
     {"/tmp/root/usr/share/games/vessurin", "/home/p/.local/share/vessurin"}},
    {"TrailingSlashes", {"/opt/v/games/", false, "/x/data/", "/home/p/"},
     {"/opt/v/share/games/vessurin", "/x/data/vessurin"}},
    // A relative XDG_DATA_HOME is invalid and ignored.
    {"RelativeXdg", {"/usr/games", false, "data", "/home/p"},
     {"/usr/share/games/vessurin", "/home/p/.local/share/vessurin"}},
    {"NoHome", {"/usr/games", false, "", ""}, {"/usr/share/games/vessurin", ""}},
    // Nothing known about the program: the working directory, as in the tests.
    {"Unknown", {"", false, "/x/data", "/home/p"}, {"", ""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseFoldersTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Installed layout in a scratch folder: the working directory holds nothing,
// the pictures are the build's, the save folder does not exist yet.
class InstalledFilesTest : public GameTest {
 protected:
  InstalledFilesTest() : save(fs::path(dir.Path()) / "home/.local/share/vessurin") {
    plat.SetFolders({BuildDir().string(), save.string()});
  }
  TempDir dir;
  fs::path save;
};

TEST_F(InstalledFilesTest, FirstSaveCreatesThePrivateFolderAndALaterRunReadsIt) {
  Startup();  // the pictures come from the data folder alone
  ASSERT_TRUE(plat.errors.empty());
  record = 0x01020304;
  SaveRecord();
  EXPECT_TRUE(plat.warnings.empty());
  EXPECT_EQ(Slurp(save / "highscore.dat"), std::string("\x04\x03\x02\x01", 4));
  struct stat st {};
  ASSERT_EQ(stat(save.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(fs::path(dir.Path()) / "highscore.dat"));
  record = 0;
  LoadRecord();
  EXPECT_EQ(record, 0x01020304);
}

TEST_F(InstalledFilesTest, ASaveFolderThatCannotBeMadeIsNamed) {
  std::ofstream(fs::path(dir.Path()) / "home") << "a file, not a folder";
  std::string why;
  EXPECT_FALSE(plat.WriteFile("highscore.dat", {1, 2, 3, 4}, &why));
  EXPECT_NE(why.find(dir.Path() + "/home/.local"), std::string::npos) << why;
}

TEST(Locate, PicturesFromTheDataFolderEverythingElseFromTheSaveFolder) {
  RecordingPlatform plat;
  EXPECT_EQ(plat.Locate("gfx/token.png"), "gfx/token.png");
  EXPECT_EQ(plat.Locate("highscore.dat"), "highscore.dat");
  plat.SetFolders({"/usr/share/games/vessurin", "/home/p/.local/share/vessurin"});
  EXPECT_EQ(plat.Locate("gfx/token.png"), "/usr/share/games/vessurin/gfx/token.png");
  EXPECT_EQ(plat.Locate("highscore.dat"), "/home/p/.local/share/vessurin/highscore.dat");
}

}  // namespace
}  // namespace vs
