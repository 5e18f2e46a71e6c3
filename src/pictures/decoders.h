// The two picture decoders behind DecodePicture. Both throw AssetError naming
// `name`, and both refuse a picture from its header, before any pixel memory
// is taken, when it is larger than kMaxPixels or kMaxSide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/image.h"

namespace vs {

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name);
Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name);

[[noreturn]] void FailPicture(const std::string& name, const std::string& why);
bool WithinLimits(long w, long h);
// Why a w x h picture is refused.
std::string SizeProblem(long w, long h);

}  // namespace vs
