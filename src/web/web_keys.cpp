// The page's keys and pointer as the key cursor sees them.
#include "web/web_platform.h"

namespace vs {

// Compared in the game's pixels: a finger's lift, once taken, moves the
// pointer away without any new event of the page's.
void WebPlatform::NoticeMouse() {
  const Point at = Pointer();
  const KeyCursor::Point now{static_cast<int>(at.x), static_cast<int>(at.y)};
  if (now == seen_ && input_.clicks == 0 && input_.lifts == 0) return;
  seen_ = now;
  keys_.MouseAt(now.x, now.y);
}

bool WebPlatform::Key(int key) {
  if (key < static_cast<int>(KeyCursor::Key::Up) || key > static_cast<int>(KeyCursor::Key::Press))
    return false;
  // What the pointer did before the key came first.
  NoticeMouse();
  return keys_.Press(static_cast<KeyCursor::Key>(key));
}

}  // namespace vs
