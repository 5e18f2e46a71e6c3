/*
 * Climbs from the running program's own path, which Linux gives through /proc, to the nearest
 * folder holding CMakeCache.txt. The search runs once per process, and a failed one throws.
 */
#include "build_dir.h"

#include <stdexcept>

namespace vs {

namespace fs = std::filesystem;

namespace {

fs::path FindBuildDir() {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt")) return dir;
    // The root is its own parent, so without this stop the climb would never end.
    if (dir == dir.root_path()) break;
  }
  throw std::runtime_error("no build folder (CMakeCache.txt) above " + exe.string());
}

}  // namespace

const fs::path& BuildDir() {
  static const fs::path dir = FindBuildDir();
  return dir;
}

}  // namespace vs
