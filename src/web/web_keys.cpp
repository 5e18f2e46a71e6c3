// The page's keys and pointer as the key cursor sees them.
#include "web/web_platform.h"

namespace vs {

void WebPlatform::NoticeMouse() {
  if (input_.x == seenX_ && input_.y == seenY_ && input_.clicks == 0) return;
  seenX_ = input_.x;
  seenY_ = input_.y;
  keys_.MouseAt(Game(input_.x, true), Game(input_.y, false));
}

bool WebPlatform::Key(int key) {
  if (key < static_cast<int>(KeyCursor::Key::Up) || key > static_cast<int>(KeyCursor::Key::Press))
    return false;
  // What the pointer did before the key came first.
  NoticeMouse();
  return keys_.Press(static_cast<KeyCursor::Key>(key));
}

}  // namespace vs
