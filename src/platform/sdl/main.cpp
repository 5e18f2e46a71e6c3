// The real program: the SDL2 back end, started from the program's own folder.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/game_main.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// gfx/ and highscore.dat live beside the program, wherever it is started from.
void EnterProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) std::filesystem::current_path(exe.parent_path(), ec);
  if (ec) std::fprintf(stderr, "vessurin: cannot enter the program's folder: %s\n",
                       ec.message().c_str());
}

}  // namespace

int main(int, char**) {
  EnterProgramFolder();
  vs::SdlPlatform platform;
  vs::InstallPlatform(&platform);
  return vs::GameMain();
}
