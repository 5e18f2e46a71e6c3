// PNG and JPEG encoders. The output depends only on the input: no time
// stamps or other varying chunks, so generated files are identical every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vs {

// pixels: rows top to bottom, `channels` bytes a pixel (3 = RGB, 4 = RGBA,
// straight alpha).
std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::uint8_t* pixels);
// Huffman tables: the standard ones, or ones fitted to the picture, which
// take the encoder a second pass and save about a tenth of the bytes for the
// very same pixels.
enum class JpegHuffman { Standard, Fitted };
// pixels: RGB, 3 bytes a pixel. quality 1 to 100.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::uint8_t* pixels,
                                     int quality, JpegHuffman huffman = JpegHuffman::Standard);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vs
