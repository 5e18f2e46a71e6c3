// The best score's file, highscore.dat: read once at start-up, written when
// a game ends with a new record.
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_flow.h"
#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

namespace {
constexpr const char* kRecordFile = "highscore.dat";
}  // namespace

// Four bytes, little-endian. A shorter file cannot hold a score and counts
// as none; bytes after the fourth are ignored.
void LoadRecord() {
  const auto bytes = Plat().ReadFile(kRecordFile);
  if (!bytes || bytes->size() < 4) return;
  const auto& b = *bytes;
  record = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                     static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 |
                                     static_cast<std::uint32_t>(b[3]) << 24);
}

// The platform replaces the file as a whole, so a crash or a full disk
// mid-save leaves the previous best score readable. A failure is said once
// on stderr; the new record still stands in memory for this run.
void SaveRecord() {
  const auto v = static_cast<std::uint32_t>(record);
  const std::vector<std::uint8_t> bytes{
      static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
      static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  std::string why;
  if (!Plat().WriteFile(kRecordFile, bytes, &why))
    Plat().Warn("cannot save the best score to " + Plat().Locate(kRecordFile) + ": " + why);
}

}  // namespace vs
