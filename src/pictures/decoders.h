// The two picture decoders behind DecodePicture. Both throw AssetError naming
// `name`, and both refuse a picture from its header, before any pixel memory
// is taken, when it is larger than kMaxPixels or kMaxSide. Which code is
// behind them in which build (libpng and libjpeg, stb_image, or only the
// checks before the browser's own decoding), and why: the table in
// docs/architecture.md; the top CMakeLists.txt chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/image.h"

namespace vs {

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name);
Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name);

// The checks a file passes before a host's own decoding of it is trusted:
// the picture's size and whether it has alpha, without its pixels. What the
// decoder above would refuse from the file's structure is refused alike;
// damage only decoding finds is the host decoder's to find.
Picture CheckPngForHost(const std::vector<std::uint8_t>& bytes, const std::string& name);
Picture CheckJpegForHost(const std::vector<std::uint8_t>& bytes, const std::string& name);

[[noreturn]] void FailPicture(const std::string& name, const std::string& why);
bool WithinLimits(long w, long h);
// Why a w x h picture is refused.
std::string SizeProblem(long w, long h);

}  // namespace vs
