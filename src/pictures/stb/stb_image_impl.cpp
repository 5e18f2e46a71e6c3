// stb_image's implementation, compiled once, with only the two formats the
// game reads and nothing that touches files.
#include "pictures/image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The callers hold every picture to the game's own limits before this sees
// it; this is only the last line.
#define STBI_MAX_DIMENSIONS vs::kMaxSide
#include <stb_image.h>

#include <cstring>
#include <vector>

#include "pictures/stb/zlib_inflate.h"

// Here, beside stb_image's internals: its inflate state says where the
// deflate data ended, which its public calls keep to themselves.
namespace vs {

namespace {

std::uint32_t Adler32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t a = 1, b = 0;
  while (n > 0) {
    // 5552 bytes is the most that cannot overflow b between reductions.
    const std::size_t k = n < 5552 ? n : 5552;
    for (std::size_t i = 0; i < k; ++i) {
      a += p[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    p += k;
    n -= k;
  }
  return b << 16 | a;
}

struct Run {
  int ok;
  std::size_t produced;
  std::size_t consumed;  // whole bytes taken from the input
  int bitsLeft;          // of those, bits read ahead but not used
};

Run Parse(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t cap) {
  stbi__zbuf z;
  std::memset(&z, 0, sizeof z);
  z.zbuffer = const_cast<stbi_uc*>(in);
  z.zbuffer_end = z.zbuffer + n;
  z.zout_start = z.zout = reinterpret_cast<char*>(out);
  z.zout_end = z.zout_start + cap;
  z.z_expandable = 0;
  const int ok = stbi__parse_zlib(&z, 1);
  return Run{ok, static_cast<std::size_t>(z.zout - z.zout_start),
             static_cast<std::size_t>(z.zbuffer - in), z.num_bits};
}

}  // namespace

Inflated InflateZlib(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t cap) {
  Inflated r;
  Run run = Parse(in, n, out, cap);
  r.produced = run.produced;
  if (!run.ok) {
    r.error = stbi_failure_reason();
    return r;
  }
  // The deflate data ended at bit consumed * 8 - bitsLeft; its Adler-32
  // follows at the next whole byte. Past the input's end stb_image reads
  // zeros without counting them, so a run that took it all is ambiguous
  // when its look-ahead is full: run again with zeros that are counted.
  if (run.consumed == n && run.bitsLeft >= 32) {
    std::vector<std::uint8_t> padded(in, in + n);
    padded.resize(n + 8, 0);
    std::vector<std::uint8_t> again(cap);
    run = Parse(padded.data(), padded.size(), again.data(), cap);
  } else if (run.consumed == n) {
    return r;  // fewer than 32 bits came after the data: no checksum to read
  }
  const std::size_t end = (run.consumed * 8 - static_cast<std::size_t>(run.bitsLeft) + 7) / 8;
  if (end + 4 > n) return r;
  r.complete = true;
  const std::uint32_t stored = std::uint32_t{in[end]} << 24 | std::uint32_t{in[end + 1]} << 16 |
                               std::uint32_t{in[end + 2]} << 8 | in[end + 3];
  r.checkFailed = stored != Adler32(out, r.produced);
  return r;
}

}  // namespace vs
