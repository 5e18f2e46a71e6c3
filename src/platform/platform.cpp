#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/plain_file.h"

namespace vs {

namespace {
Platform* installed = nullptr;
}

Platform& Plat() { return *installed; }
Platform* InstalledPlatform() { return installed; }
void InstallPlatform(Platform* platform) { installed = platform; }

Platform::Platform() = default;

void Platform::Show() {
  Present(pending_);
  pending_.Clear();
}

void Platform::DrawImage(const Image& img, int frame, float x, float y) {
  pending_.Add(DrawCmd{&img, frame, x, y, alpha_, rotation_, blend_});
}

// The standard distributions are left to each C++ library, and libstdc++
// and libc++ map the generator's output differently: the desktop and the
// browser builds would deal different boards from the same seed. These
// mappings are the game's own, the same everywhere.
int Platform::RandInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Unbiased: draws from the incomplete last round of `span` values are
  // thrown back (for the game's spans, fewer than one in 700 million).
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t x;
  do x = rng_(); while (x >= limit);
  return static_cast<int>(lo + static_cast<std::int64_t>(x % span));
}

float Platform::RandReal(float lo, float hi) {
  // The top 24 bits: every value a float's mantissa can tell apart in [0, 1).
  const float unit = static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
  const float span = hi - lo;
  const float scaled = span * unit;
  const float v = lo + scaled;
  // Rounding can still land on `hi`; keep it half-open.
  return v < hi ? v : lo;
}

namespace {
bool IsData(const std::string& path) { return path.rfind("gfx/", 0) == 0; }
}  // namespace

std::string Platform::Locate(const std::string& path) const {
  const std::string& folder = IsData(path) ? folders_.data : folders_.save;
  return folder.empty() ? path : folder + "/" + path;
}

std::optional<std::vector<std::uint8_t>> Platform::ReadFile(const std::string& path) {
  readError_.clear();
  return ReadPlainFile(Locate(path), readError_);
}

bool Platform::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string* why) {
  if (!IsData(path) && !folders_.save.empty() && !MakeFolders(folders_.save, why)) return false;
  const std::string target = Locate(path);
  // Write beside the target and rename over it, so a crash or a full disk
  // mid-write leaves the old file intact.
  const std::string tmp = target + ".tmp";
  auto fail = [&](int err) {
    if (why) *why = std::strerror(err);
    std::remove(tmp.c_str());
    return false;
  };
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0 ||
      fsync(fileno(f)) != 0) {
    const int err = errno;
    std::fclose(f);
    return fail(err);
  }
  if (std::fclose(f) != 0) return fail(errno);
  if (std::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno);
  return true;
}

void Platform::Warn(const std::string& message) {
  std::fprintf(stderr, "vessurin: %s\n", message.c_str());
}

}  // namespace vs
