// A shown frame's draw list folded into one number, the same in every build
// of the game: pictures are named by their ids, not their addresses, and
// positions, alpha and rotation by their exact bit patterns, so two builds
// agree only when they drew exactly the same.
#pragma once

#include <cstdint>

#include "platform/draw_list.h"

namespace vs {

// 64-bit FNV-1a over each command's picture id, frame, x, y, alpha,
// rotation and blend mode, in drawing order.
std::uint64_t FrameHash(const DrawList& frame);

}  // namespace vs
