// A JPEG file's markers walked and checked as libjpeg reads them, for a
// decoder (stb_image) that decodes a cut-off file as if the rest were
// zeros and knows no limit on the number of scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vs {

// A run of bytes in the file, [begin, end).
struct ByteSpan {
  std::size_t begin, end;
};

// Throws AssetError naming `name`: "damaged JPEG (...)" for a broken or
// unsupported file, the size problem for one beyond the game's limits
// (from the frame header, before any scan is looked at).
// Returns the segments libjpeg reads past that stb_image refuses: the
// arithmetic coder's conditioning (DAC), of no use to the Huffman-coded
// files taken, and the line count (DNL), which libjpeg ignores.
std::vector<ByteSpan> CheckJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name);

// The file without those segments, for stb_image.
std::vector<std::uint8_t> WithoutSpans(const std::vector<std::uint8_t>& bytes,
                                       const std::vector<ByteSpan>& spans);

}  // namespace vs
