// Reading a whole file that the game ships with, without trusting what lies
// at its path: a damaged install can put a folder, a FIFO, a device or a huge
// file where a picture should be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vs {

// Far above the largest file the game reads (the 1024 x 768 background is a
// few hundred kilobytes), far below what would hurt to hold in memory.
constexpr std::int64_t kMaxReadBytes = 16 << 20;

// The bytes of the plain file at `path`. Anything else (missing, not a
// plain file, larger than kMaxReadBytes, a read error, no memory) returns
// nothing and says why in `why`. Never blocks on a FIFO and never reads more
// than kMaxReadBytes + 1 bytes, whatever the file claims its size is.
std::optional<std::vector<std::uint8_t>> ReadPlainFile(const std::string& path,
                                                       std::string& why);

}  // namespace vs
