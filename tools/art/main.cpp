// Generates every picture of the game and its bitmap font into one folder,
// and the same pictures at twice the size, for high-density screens, into
// its 2x/ folder (font.dat only once: the game's text metrics do not change
// with the pixels); or, with --icons, the icons: icon-48.png, icon-128.png,
// icon-256.png for the desktop, and for the page's manifest icon-192.png,
// icon-512.png and icon-maskable-512.png as well.
// Usage: vessurin_art [--icons] OUTPUT_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "pictures.h"

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: %s [--icons] OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  try {
    std::filesystem::create_directories(dir);
    if (icons) {
      for (int size : {48, 128, 192, 256, 512})
        art::MakeIcon(dir + "/icon-" + std::to_string(size) + ".png", size);
      art::MakeMaskableIcon(dir + "/icon-maskable-512.png", 512);
      return 0;
    }
    for (const art::Output& out : {art::Output{dir, 1}, art::Output{dir + "/2x", 2}}) {
      std::filesystem::create_directories(out.dir);
      art::MakeBackground(out);
      art::MakeTokens(out);
      art::MakeConsole(out);
      art::MakeBase(out);
      art::MakeButton(out);
      art::MakeHowTo(out);
      art::MakeFont(out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
