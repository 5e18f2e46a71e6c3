// PNG and JPEG through stb_image, for the browser build, which has neither
// libpng nor libjpeg. The same contract as DecodePng and DecodeJpeg
// (decoders.h): the same limits, refused from the header before any pixel
// memory is taken, AssetError naming the file, and the same pixels: PNGs
// byte for byte, JPEGs within a step or two of libjpeg's rounding. The
// desktop's unit tests run both side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/image.h"

namespace vs {

Picture StbDecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name);
Picture StbDecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace vs
