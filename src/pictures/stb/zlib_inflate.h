// stb_image's inflate into a buffer of fixed size, which also tells where
// the deflate data ended, so that the Adler-32 after it can be checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vs {

struct Inflated {
  std::size_t produced = 0;     // bytes written to `out`
  const char* error = nullptr;  // why it stopped early: damaged data, or `out` full
  bool complete = false;        // the data ended, and the Adler-32 after it is there...
  bool checkFailed = false;     // ... but wrong
};

// A zlib stream (header, deflate data, Adler-32) into out[0, cap).
Inflated InflateZlib(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t cap);

}  // namespace vs
