// A frame's drawing as plain data: what the game asked to draw, in order.
// The SDL2 back end renders it when the frame is shown; the recording back
// end keeps it for tests to inspect.
#pragma once

#include <vector>

namespace vs {

class Image;

enum class BlendMode { Solid, Alpha };

struct DrawCmd {
  const Image* image;
  int frame;
  float x, y;        // where the image's handle lands
  float alpha;       // 0.0 to 1.0
  float rotation;    // degrees, clockwise on screen, about the handle
  BlendMode blend;

  bool operator==(const DrawCmd&) const = default;
};

class DrawList {
 public:
  // Room for a busy frame up front, so steady-state frames never allocate.
  DrawList() { cmds_.reserve(4096); }

  void Add(const DrawCmd& cmd) { cmds_.push_back(cmd); }
  void Clear() { cmds_.clear(); }  // keeps the capacity
  const std::vector<DrawCmd>& Cmds() const { return cmds_; }
  std::size_t Size() const { return cmds_.size(); }
  const DrawCmd& operator[](std::size_t i) const { return cmds_[i]; }

 private:
  std::vector<DrawCmd> cmds_;
};

}  // namespace vs
