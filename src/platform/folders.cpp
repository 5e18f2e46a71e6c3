#include "platform/folders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace vs {

namespace {

namespace fs = std::filesystem;

std::string Normal(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The XDG rules ignore a relative $XDG_DATA_HOME, and an empty one means unset.
std::string UserDataHome(const FolderClues& c) {
  if (!c.xdgDataHome.empty() && c.xdgDataHome.front() == '/') return c.xdgDataHome;
  if (!c.home.empty()) return Normal(fs::path(c.home) / ".local/share");
  return {};
}

}  // namespace

Folders ChooseFolders(const FolderClues& c) {
  if (c.programDir.empty()) return {};
  if (c.gfxBeside) return {c.programDir, c.programDir};
  const std::string data = Normal(fs::path(c.programDir) / "../share/games/vessurin");
  const std::string userData = UserDataHome(c);
  // With no home at all there is no per-user place; the working directory is
  // the last one left.
  return {data, userData.empty() ? std::string() : Normal(fs::path(userData) / "vessurin")};
}

bool MakeFolders(const std::string& path, std::string* why) {
  // Component by component, so that each new folder gets 0700 (the best
  // score is nobody else's business) rather than whatever the umask allows.
  std::string prefix;
  for (const auto& part : fs::path(path)) {
    prefix = (fs::path(prefix) / part).string();
    if (part == "/" || part.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      if (why) *why = "cannot create " + prefix + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (why) *why = path + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace vs
