// The desktop's keys for the key cursor: arrows, Tab and Shift+Tab, Space
// and Enter (either one).
#pragma once

#include <SDL.h>

#include <optional>

#include "present/key_cursor.h"

namespace vs {

// Nothing for a key the cursor does not use, and for the repeats of a held
// Space or Enter: one press is one click.
std::optional<KeyCursor::Key> CursorKey(const SDL_KeyboardEvent& e);

}  // namespace vs
