/*
 * Maps one SDL key event to a key cursor key by keysym, stateless; the caller passes only key-down
 * events, since the type is not checked here.
 */
#include "sdl/sdl_keys.h"

namespace vs {

std::optional<KeyCursor::Key> CursorKey(const SDL_KeyboardEvent& e) {
  using Key = KeyCursor::Key;
  switch (e.keysym.sym) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_TAB: return (e.keysym.mod & KMOD_SHIFT) ? Key::Previous : Key::Next;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Arrows and Tab skip this test, so holding one keeps sending keys.
      if (e.repeat) return std::nullopt;
      return Key::Press;
    default: return std::nullopt;
  }
}

}  // namespace vs
