#include "pictures/stb/jpeg_check.h"

#include <cstdio>
#include <utility>

#include "pictures/decoders.h"

namespace vs {

namespace {

// As many scans as the desktop's decoder allows (jpeg_decode.cpp).
constexpr int kMaxScans = 100;

[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
  FailPicture(name, "damaged JPEG (" + why + ")");
}

std::string Hex(int marker) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02x", marker);
  return s;
}

class MarkerWalk {
 public:
  MarkerWalk(const std::vector<std::uint8_t>& b, const std::string& name) : b_(b), name_(name) {}

  std::vector<ByteSpan> Run() {
    at_ = 2;  // past SOI, which the caller has checked
    for (;;) {
      const std::size_t start = at_;
      const int m = NextMarker();
      if (m == 0xD9) break;  // EOI
      if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no segment follows
      if (m == 0xD8) Damaged(name_, "Invalid JPEG file structure: two SOI markers");
      if (!Known(m)) Damaged(name_, "Unsupported marker type " + Hex(m));
      const std::size_t len = Length();
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xCC) Frame(m, len);
      if (m == 0xCC) Conditioning(len);
      if (m == 0xDA) Scan(len);
      else at_ += len;
      if (m == 0xCC || m == 0xDC) unread_.push_back(ByteSpan{start, at_});
    }
    if (!sawFrame_) Damaged(name_, "Invalid JPEG file structure: missing SOF marker");
    return std::move(unread_);
  }

 private:
  static bool Known(int m) {
    return (m >= 0xC0 && m <= 0xCF) || m == 0xDA || m == 0xDB || m == 0xDC || m == 0xDD ||
           (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
  }

  // The next marker: 0xFF, any fill bytes, the code. Anything else first is
  // data libjpeg would warn about, and the desktop refuses on any warning.
  int NextMarker() {
    if (at_ >= b_.size()) Damaged(name_, "Premature end of JPEG file");
    if (b_[at_] != 0xFF) Damaged(name_, "Corrupt JPEG data: extraneous bytes before marker");
    while (at_ < b_.size() && b_[at_] == 0xFF) ++at_;
    if (at_ >= b_.size()) Damaged(name_, "Premature end of JPEG file");
    return b_[at_++];
  }

  // A segment's length, its own two bytes included; `at_` is left past them.
  std::size_t Length() {
    if (b_.size() - at_ < 2) Damaged(name_, "Premature end of JPEG file");
    const std::size_t len = std::size_t{b_[at_]} << 8 | b_[at_ + 1];
    if (len < 2) Damaged(name_, "Bogus marker length");
    if (b_.size() - at_ < len) Damaged(name_, "Premature end of JPEG file");
    at_ += 2;
    return len - 2;
  }

  // Only what both decoders take: Huffman-coded, baseline, extended or
  // progressive, 8-bit, grey or three colour components.
  void Frame(int m, std::size_t len) {
    if (sawFrame_) Damaged(name_, "Invalid JPEG file structure: two SOF markers");
    sawFrame_ = true;
    if (m > 0xC2) Damaged(name_, "Unsupported JPEG process: SOF type " + Hex(m));
    if (len < 6) Damaged(name_, "Bogus marker length");
    const std::uint8_t* f = &b_[at_];
    const long h = long{f[1]} << 8 | f[2];
    const long w = long{f[3]} << 8 | f[4];
    if (f[0] != 8) Damaged(name_, "Unsupported JPEG data precision " + std::to_string(f[0]));
    if (!WithinLimits(w, h)) {
      if (w <= 0 || h <= 0) Damaged(name_, "Empty JPEG image (DNL not supported)");
      FailPicture(name_, SizeProblem(w, h));
    }
    if (f[5] != 1 && f[5] != 3) Damaged(name_, "Unsupported color conversion request");
  }

  // libjpeg checks the conditioning values even where no arithmetic coding
  // follows: table indices 0 to 15 for DC, 16 to 31 for AC, and a DC
  // table's lower bound no greater than its upper.
  void Conditioning(std::size_t len) {
    const std::uint8_t* d = b_.data() + at_;
    for (std::size_t i = 0; i + 1 < len; i += 2) {
      if (d[i] >= 32) Damaged(name_, "Bogus DAC index " + std::to_string(d[i]));
      if (d[i] < 16 && (d[i + 1] & 0x0F) > (d[i + 1] >> 4)) {
        char v[8];
        std::snprintf(v, sizeof v, "0x%x", d[i + 1]);
        Damaged(name_, std::string("Bogus DAC value ") + v);
      }
    }
    if (len % 2) Damaged(name_, "Bogus marker length");
  }

  // The scan's header, then its entropy-coded data up to the next marker
  // that is neither a stuffed 0xFF nor a restart.
  void Scan(std::size_t len) {
    if (!sawFrame_) Damaged(name_, "Invalid JPEG file structure: SOS before SOF");
    if (++scans_ > kMaxScans) Damaged(name_, "more than " + std::to_string(kMaxScans) + " scans");
    at_ += len;
    for (;;) {
      while (at_ < b_.size() && b_[at_] != 0xFF) ++at_;
      if (b_.size() - at_ < 2) Damaged(name_, "Premature end of JPEG file");
      const std::uint8_t next = b_[at_ + 1];
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at_ += 2;
        continue;
      }
      if (next == 0xFF) {  // fill bytes before a marker, or more data
        ++at_;
        continue;
      }
      return;  // the marker ending the scan
    }
  }

  const std::vector<std::uint8_t>& b_;
  const std::string& name_;
  std::size_t at_ = 0;
  bool sawFrame_ = false;
  int scans_ = 0;
  std::vector<ByteSpan> unread_;
};

}  // namespace

std::vector<ByteSpan> CheckJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return MarkerWalk(bytes, name).Run();
}

std::vector<std::uint8_t> WithoutSpans(const std::vector<std::uint8_t>& bytes,
                                       const std::vector<ByteSpan>& spans) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  std::size_t from = 0;
  for (const ByteSpan& s : spans) {
    out.insert(out.end(), bytes.begin() + static_cast<long>(from),
               bytes.begin() + static_cast<long>(s.begin));
    from = s.end;
  }
  out.insert(out.end(), bytes.begin() + static_cast<long>(from), bytes.end());
  return out;
}

}  // namespace vs
