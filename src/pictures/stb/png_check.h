// A PNG file taken apart and checked as libpng checks it, for a decoder
// (stb_image) that trusts its input more: chunk CRCs, chunk order, the
// header's values, the transparency chunk libpng would keep, and image data
// inflated no further than the rows need, however long it goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vs {

struct PngParts {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  std::vector<std::uint8_t> palette;  // PLTE's RGB triples, as many as the depth allows
  std::vector<std::uint8_t> trns;     // tRNS where libpng keeps it; empty otherwise
  bool hasTrns = false;
  // The filtered rows, inflated: rowBytes bytes. Left uninitialised until
  // inflated into, as zeroing megabytes only to overwrite them shows in
  // the browser's start-up.
  std::unique_ptr<std::uint8_t[]> rows;
  std::size_t rowBytes = 0;
};

// Throws AssetError naming `name`: "damaged PNG (...)" for a broken file, the
// size problem for one beyond the game's limits (found from the header,
// before anything is inflated).
// Without `inflate`, the image data is only gathered, not inflated: for a
// host that decodes the picture itself, which finds damage in it.
PngParts CheckPng(const std::vector<std::uint8_t>& bytes, const std::string& name,
                  bool inflate = true);

// The same picture as a clean PNG: the parts above, the rows in stored
// (uncompressed) deflate blocks, no CRCs. What stb_image reads of it is
// exactly what libpng read of the original.
std::vector<std::uint8_t> CleanPng(const PngParts& parts);

}  // namespace vs
