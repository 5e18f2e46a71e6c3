#include "pictures/stb/png_check.h"

#include <algorithm>
#include <array>

#include "pictures/decoders.h"
#include "pictures/stb/zlib_inflate.h"

namespace vs {

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
  FailPicture(name, "damaged PNG (" + why + ")");
}

int Channels(int colour) {
  switch (colour) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
  }
}

// libpng's own checks of the header, before the game's limits.
bool ValidHeader(const PngParts& p, const std::uint8_t* ihdr) {
  constexpr std::uint32_t kUserMax = 1000000;  // libpng's default user limit
  if (p.width == 0 || p.height == 0 || p.width > kUserMax || p.height > kUserMax) return false;
  const int d = p.depth;
  if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16) return false;
  switch (p.colour) {
    case 0: break;
    case 3: if (d == 16) return false; break;
    case 2: case 4: case 6: if (d < 8) return false; break;
    default: return false;
  }
  return ihdr[10] == 0 && ihdr[11] == 0 && p.interlace <= 1;
}

std::size_t RowBytes(std::size_t width, const PngParts& p) {
  return (width * Channels(p.colour) * p.depth + 7) / 8;
}

// The filtered rows take this many bytes: a filter byte and the packed
// samples of each row, of each of the seven passes when interlaced.
std::size_t ImageBytes(const PngParts& p) {
  if (!p.interlace) return p.height * (1 + RowBytes(p.width, p));
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::size_t total = 0;
  for (int k = 0; k < 7; ++k) {
    if (p.width <= static_cast<std::uint32_t>(x0[k]) || p.height <= static_cast<std::uint32_t>(y0[k]))
      continue;
    const std::size_t w = (p.width - x0[k] + dx[k] - 1) / dx[k];
    const std::size_t h = (p.height - y0[k] + dy[k] - 1) / dy[k];
    total += h * (1 + RowBytes(w, p));
  }
  return total;
}

// What libpng keeps of a tRNS chunk; it drops a bad one with a warning.
void TakeTransparency(PngParts& p, const std::uint8_t* data, std::uint32_t len) {
  if (p.hasTrns) return;  // a second one
  const bool fits = (p.colour == 0 && len == 2) || (p.colour == 2 && len == 6) ||
                    (p.colour == 3 && !p.palette.empty() && len > 0 && len <= p.palette.size() / 3);
  if (!fits) return;
  p.trns.assign(data, data + len);
  p.hasTrns = true;
  if (p.colour == 3 || p.depth == 16) return;
  // libpng compares a colour key with the samples as they are unpacked to
  // 8 bits: the key's low bits, scaled alike. stb_image would scale all of it.
  const int mask = (1 << p.depth) - 1;
  for (std::uint32_t i = 0; i < len; i += 2) {
    p.trns[i] = 0;
    p.trns[i + 1] = static_cast<std::uint8_t>(p.trns[i + 1] & mask);
  }
}

// PLTE as libpng takes it: no more entries than the depth can index.
void TakePalette(PngParts& p, const std::uint8_t* data, std::uint32_t len, const std::string& name) {
  if (p.colour == 0 || p.colour == 4) return;  // ignored in a grey picture
  if (len > 768 || len % 3 != 0) {
    if (p.colour == 3) Damaged(name, "PLTE: invalid");
    return;
  }
  if (len == 0) Damaged(name, "Invalid palette");
  std::uint32_t n = len / 3;
  if (p.colour == 3 && n > (1u << p.depth)) n = 1u << p.depth;
  p.palette.assign(data, data + n * 3);
}

// Inflates no further than the rows reach: data going on past them is left
// unread, as libpng leaves it. A longest deflate step writes 258 bytes, so
// a buffer that much larger than the rows fills only once they are whole.
// Where nothing comes after the rows, libpng wants the stream's end and its
// Adler-32, and drops the last row when that is wrong.
void Inflate(PngParts& p, const std::vector<std::uint8_t>& idat, const std::string& name) {
  const std::size_t need = ImageBytes(p);
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[need + 258]);
  const Inflated z = InflateZlib(idat.data(), idat.size(), out.get(), need + 258);
  if (z.produced < need) Damaged(name, z.error ? z.error : "image data ends before the last row");
  if (z.produced == need && !z.complete) Damaged(name, "Not enough compressed data");
  if (z.produced == need && z.checkFailed) Damaged(name, "IDAT: ADLER32 checksum mismatch");
  p.rows = std::move(out);
  p.rowBytes = need;
}

}  // namespace

PngParts CheckPng(const std::vector<std::uint8_t>& bytes, const std::string& name, bool inflate) {
  PngParts p;
  std::vector<std::uint8_t> idat;
  bool sawHeader = false, sawPalette = false, sawData = false, dataEnded = false;
  std::size_t at = 8;  // past the signature, which the caller has checked
  for (;;) {
    if (bytes.size() - at < 12) Damaged(name, "ends early");
    const std::uint32_t len = Big32(&bytes[at]);
    const std::uint8_t* type = &bytes[at + 4];
    const std::string typeName(reinterpret_cast<const char*>(type), 4);
    if (len > 0x7FFFFFFFu) Damaged(name, "PNG unsigned integer out of range");
    for (int i = 0; i < 4; ++i)
      if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
        Damaged(name, "invalid chunk type");
    if (bytes.size() - at - 12 < len) Damaged(name, "ends early");
    const std::uint8_t* data = type + 4;
    const bool crcOk = Crc(type, 4 + std::size_t{len}) == Big32(data + len);
    const bool critical = (type[0] & 0x20) == 0;
    at += 12 + std::size_t{len};
    if (!sawHeader && typeName != "IHDR") Damaged(name, "missing IHDR");
    if (critical && !crcOk) Damaged(name, typeName + ": CRC error");
    if (typeName != "IDAT" && sawData) dataEnded = true;
    if (typeName == "IHDR") {
      if (sawHeader) Damaged(name, "IHDR: out of place");
      if (len != 13) Damaged(name, "IHDR: invalid");
      sawHeader = true;
      p.width = Big32(data);
      p.height = Big32(data + 4);
      p.depth = data[8];
      p.colour = data[9];
      p.interlace = data[12];
      if (!ValidHeader(p, data)) Damaged(name, "Invalid IHDR data");
      if (!WithinLimits(p.width, p.height)) FailPicture(name, SizeProblem(p.width, p.height));
    } else if (typeName == "PLTE") {
      if (sawPalette) Damaged(name, "PLTE: duplicate");
      sawPalette = true;
      if (!sawData) TakePalette(p, data, len, name);
    } else if (typeName == "IDAT") {
      if (p.colour == 3 && p.palette.empty()) Damaged(name, "Missing PLTE before IDAT");
      if (dataEnded) Damaged(name, "Too many IDATs found");
      sawData = true;
      if (inflate) idat.insert(idat.end(), data, data + len);
    } else if (typeName == "IEND") {
      break;
    } else if (typeName == "tRNS") {
      if (crcOk && !sawData) TakeTransparency(p, data, len);
    } else if (critical) {
      Damaged(name, typeName + ": unknown critical chunk");
    }
  }
  if (!sawData) Damaged(name, "image data ends before the last row");
  if (inflate) Inflate(p, idat, name);
  return p;
}

std::vector<std::uint8_t> CleanPng(const PngParts& p) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, 0);  // stb_image reads no CRC
  };
  std::vector<std::uint8_t> ihdr;
  PutBig32(ihdr, p.width);
  PutBig32(ihdr, p.height);
  ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(p.depth), static_cast<std::uint8_t>(p.colour),
                           0, 0, static_cast<std::uint8_t>(p.interlace)});
  chunk("IHDR", ihdr);
  if (p.colour == 3) {
    // All 256 entries: an index past the file's palette shows black, as
    // libpng's zeroed palette does (stb_image would read stale memory).
    std::vector<std::uint8_t> palette = p.palette;
    palette.resize(256 * 3, 0);
    chunk("PLTE", palette);
  }
  if (p.hasTrns) chunk("tRNS", p.trns);
  // The rows in a zlib stream of stored blocks of at most 65535 bytes each,
  // written straight into the IDAT chunk.
  const std::size_t n = p.rowBytes;
  const std::size_t blocks = n / 65535 + 1;
  const std::size_t zlen = 2 + n + 5 * blocks + 4;
  out.reserve(out.size() + 12 + zlen + 12);
  PutBig32(out, static_cast<std::uint32_t>(zlen));
  out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
  for (std::size_t k = 0, at = 0; k < blocks; ++k) {
    const std::size_t len = std::min<std::size_t>(65535, n - at);
    out.push_back(k + 1 == blocks ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(len));
    out.push_back(static_cast<std::uint8_t>(len >> 8));
    out.push_back(static_cast<std::uint8_t>(~len));
    out.push_back(static_cast<std::uint8_t>(~len >> 8));
    out.insert(out.end(), p.rows.get() + at, p.rows.get() + at + len);
    at += len;
  }
  PutBig32(out, 0);  // the Adler-32, which stb_image does not read either
  PutBig32(out, 0);  // the chunk's CRC
  chunk("IEND", {});
  return out;
}

}  // namespace vs
