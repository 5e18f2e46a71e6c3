// Generates every picture of the game and its bitmap font into one folder.
// Usage: vessurin_art OUTPUT_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    art::MakeBackground(dir);
    art::MakeTokens(dir);
    art::MakeConsole(dir);
    art::MakeBase(dir);
    art::MakeButton(dir);
    art::MakeHowTo(dir);
    art::MakeFont(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
