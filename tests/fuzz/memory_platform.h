// A back end for the fuzz targets: files served from memory, no window, no
// clock; drawing goes into the pending list and is dropped on Show().
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vs {

class MemoryPlatform : public Platform {
 public:
  MemoryPlatform() { InstallPlatform(this); }
  ~MemoryPlatform() override { InstallPlatform(nullptr); }

  std::map<std::string, std::vector<std::uint8_t>> files;

  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }

  void OpenWindow(const char*, int, int) override {}
  int MouseX() override { return 0; }
  int MouseY() override { return 0; }
  int TakeClicks() override { return 0; }
  bool EscapeHeld() override { return false; }
  bool TakeCloseRequest() override { return false; }
  std::int64_t Millis() override { return 0; }
  void SleepServicing(int) override {}
  std::uint64_t WallMillis() override { return 0; }
  void ShowError(const std::string&) override {}
  void Warn(const std::string&) override {}
  [[noreturn]] void Exit(int) override { __builtin_trap(); }

 protected:
  void Present(const DrawList&) override {}
};

}  // namespace vs
