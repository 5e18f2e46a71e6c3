// A JPEG file's markers walked and checked as libjpeg reads them, for a
// decoder (stb_image) that decodes a cut-off file as if the rest were
// zeros and knows no limit on the number of scans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vs {

// Throws AssetError naming `name`: "damaged JPEG (...)" for a broken or
// unsupported file, the size problem for one beyond the game's limits
// (from the frame header, before any scan is looked at).
void CheckJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace vs
