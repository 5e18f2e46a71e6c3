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
void InstallPlatform(Platform* platform) { installed = platform; }

Platform::Platform() = default;

void Platform::Show() {
  Present(pending_);
  pending_.Clear();
}

void Platform::DrawImage(const Image& img, int frame, float x, float y) {
  pending_.Add(DrawCmd{&img, frame, x, y, alpha_, rotation_, blend_});
}

int Platform::RandInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

float Platform::RandReal(float lo, float hi) {
  // uniform_real_distribution<float> can round up to `hi`; keep it half-open.
  float v = std::uniform_real_distribution<float>(lo, hi)(rng_);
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
