#include "frame_hash.h"

#include <cstring>

#include "pictures/image.h"

namespace vs {

namespace {

class Fnv1a {
 public:
  // Byte by byte, low byte first: the same number on any machine.
  void Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h_ = (h_ ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
  }
  void Add(std::int32_t v) { Add(static_cast<std::uint32_t>(v)); }
  void Add(float f) {
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);  // no std::bit_cast in every C++ library yet
    Add(bits);
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t FrameHash(const DrawList& frame) {
  Fnv1a h;
  for (const DrawCmd& c : frame.Cmds()) {
    h.Add(static_cast<std::int32_t>(c.image->Id()));
    h.Add(static_cast<std::int32_t>(c.frame));
    h.Add(c.x);
    h.Add(c.y);
    h.Add(c.alpha);
    h.Add(c.rotation);
    h.Add(static_cast<std::int32_t>(c.blend));
  }
  return h.Value();
}

}  // namespace vs
