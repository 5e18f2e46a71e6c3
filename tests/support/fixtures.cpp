#include "fixtures.h"

#include <filesystem>
#include <stdexcept>

#include <unistd.h>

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
  fs::current_path(oldCwd_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::LinkGeneratedArt() const {
  fs::create_directory_symlink(fs::path(VESSURIN_BIN_DIR) / "gfx", fs::path(path_) / "gfx");
}

}  // namespace vs
