// A stand-in for the page's side of the browser back end (page_bridge.h):
// it keeps what the back end hands over, and a localStorage of its own, so
// that the back end's C++ runs in the unit tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "web/page_bridge.h"

namespace vs {

struct FakePage {
  struct Drawn {
    std::vector<PageDraw> draws;
    std::vector<std::int32_t> rects;
    std::vector<PagePart> parts;
  };

  PageInput* shared = nullptr;
  std::map<int, std::pair<int, int>> uploaded;  // picture id: its size
  int uploads = 0;
  // The page's own decoding of each file it decoded: its size, or nothing
  // when it could not decode it. Files not in here the program decodes.
  std::map<std::string, std::optional<std::pair<int, int>>> decoded;
  struct KeptDecoding {
    std::string name;
    bool maskBlack;
  };
  std::map<int, KeptDecoding> kept;  // picture id: the decoding it draws from
  std::vector<Drawn> frames;
  std::vector<std::pair<int, std::string>> stops;
  std::vector<std::string> warnings;
  std::map<std::string, std::vector<std::uint8_t>> storage;
  std::string storageFailure;  // non-empty: every write fails with it
};

// The one page, fresh for each test that asks for it.
FakePage& Page();
void ResetPage();

}  // namespace vs
