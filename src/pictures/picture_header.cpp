#include "pictures/picture_header.h"

#include <cstring>

namespace vs {

namespace {

long Big16(const std::uint8_t* p) { return static_cast<long>(p[0]) << 8 | p[1]; }
long Big32(const std::uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }

std::optional<PictureSize> PngSize(const std::vector<std::uint8_t>& b) {
  // The signature, then IHDR as the first chunk: length, type, width, height.
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0) return std::nullopt;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return PictureSize{Big32(&b[16]), Big32(&b[20])};
}

// Walks the markers up to the first frame header (SOF0 to SOF15, which are
// 0xC0 to 0xCF but for DHT, JPG and DAC).
std::optional<PictureSize> JpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 2 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    const std::uint8_t m = b[i + 1];
    if (m == 0xFF) {  // a fill byte
      ++i;
      continue;
    }
    i += 2;
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length follows
    if (m == 0xD9 || m == 0xDA || i + 2 > b.size()) return std::nullopt;
    const std::size_t len = static_cast<std::size_t>(Big16(&b[i]));
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (len < 7 || i + 7 > b.size()) return std::nullopt;
      return PictureSize{Big16(&b[i + 5]), Big16(&b[i + 3])};
    }
    if (len < 2) return std::nullopt;
    i += len;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PeekPictureSize(const std::vector<std::uint8_t>& bytes) {
  if (auto s = PngSize(bytes)) return s;
  return JpegSize(bytes);
}

}  // namespace vs
