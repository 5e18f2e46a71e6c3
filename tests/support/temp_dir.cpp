/*
 * Makes a uniquely named folder under the system's temporary one and works inside it until
 * destruction, which goes back and deletes it. The working directory belongs to the whole process,
 * so nested folders must end in reverse order. Pictures come in as a link or as a copy.
 */
#include "temp_dir.h"

#include <filesystem>
#include <stdexcept>

#include <stdlib.h>

#include "build_dir.h"

namespace vs {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vessurin-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  oldCwd_ = fs::current_path().string();
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Leaves the folder before deleting it; the error_code forms keep the destructor from throwing.
  fs::current_path(oldCwd_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::LinkGeneratedArt() const { LinkArt((BuildDir() / "gfx").string()); }

void TempDir::LinkArt(const std::string& gfx) const {
  // Relative to the folder the caller named it from, not to this one.
  fs::create_directory_symlink(fs::absolute(fs::path(oldCwd_) / gfx), fs::path(path_) / "gfx");
}

void TempDir::CopyGeneratedArt(const std::string& except) const {
  const fs::path from = BuildDir() / "gfx";
  const fs::path to = fs::path(path_) / "gfx";
  // If gfx is a link from LinkArt, this removes the link and not the pictures behind it.
  fs::remove_all(to);
  fs::create_directory(to);
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path rel = fs::relative(e.path(), from);
    // except is a path relative to gfx and should name a file.
    if (rel == except) continue;
    if (e.is_directory())
      fs::create_directory(to / rel);
    else
      fs::copy_file(e.path(), to / rel);
  }
}

}  // namespace vs
