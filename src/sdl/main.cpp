// The real program: the SDL2 back end, with its files found from where the
// program itself lies, wherever it is started from.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/game_main.h"
#include "platform/folders.h"
#include "sdl/sdl_platform.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// In the build folder gfx/ and highscore.dat lie beside the program;
// installed, the pictures come from the shared data folder and the best score
// goes to the player's own data folder, as the program's folder is not theirs.
vs::Folders FindFolders() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "vessurin: cannot find the program's folder: %s\n", ec.message().c_str());
    return {};
  }
  vs::FolderClues clues;
  clues.programDir = exe.parent_path().string();
  clues.gfxBeside = fs::is_directory(exe.parent_path() / "gfx", ec);
  clues.xdgDataHome = Env("XDG_DATA_HOME");
  clues.home = Env("HOME");
  return vs::ChooseFolders(clues);
}

}  // namespace

int main(int, char**) {
  // The decoded pictures are freed as soon as they are textures. In mappings
  // of their own they go back to the system at once, rather than raising
  // the heap (and the program's peak memory) by the largest of them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  vs::SdlPlatform platform;
  platform.SetFolders(FindFolders());
  vs::InstallPlatform(&platform);
  return vs::GameMain();
}
