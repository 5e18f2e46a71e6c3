// Input scripts: a game's seed and its input, frame by frame, as text short
// enough to write by hand. One instruction a line; '#' starts a comment.
//
//   seed N        the wall-clock value start-up seeds the random source from
//   wait N        N frames with the mouse where it is and no click
//   move X Y      one frame with the mouse at window pixel (X, Y)
//   click X Y [N] one frame with the mouse at (X, Y) and one left click
//                 (N clicks: several in one frame still make one move)
//   key K...      one frame in which the keys K were pressed, in order:
//                 up, down, left, right, tab, backtab (Shift+Tab), enter,
//                 space; the mouse stays where it is
//   escape        one frame with Escape held: the game ends there
//   repeat N      the lines up to the matching "end", N times
//   end
//
// After the last frame the game ends as if Escape were held.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_input.h"
#include "present/key_cursor.h"
#include "headless_game.h"

namespace vs {

// The keys of a "key" line, each with its letter in FrameInput::keys and
// what the key cursor makes of it.
struct KeyLetter {
  const char* name;
  char letter;
  KeyCursor::Key key;
};
inline constexpr KeyLetter kKeyLetters[] = {
    {"up", 'u', KeyCursor::Key::Up},         {"down", 'd', KeyCursor::Key::Down},
    {"left", 'l', KeyCursor::Key::Left},     {"right", 'r', KeyCursor::Key::Right},
    {"tab", 't', KeyCursor::Key::Next},      {"backtab", 'b', KeyCursor::Key::Previous},
    {"enter", 'e', KeyCursor::Key::Press},   {"space", 's', KeyCursor::Key::Press},
};

struct Script {
  std::uint64_t seed = 0;
  std::vector<FrameInput> frames;
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the line of the first mistake.
Script ParseScript(const std::string& text);
Script ReadScriptFile(const std::string& path);
// The shortest text ParseScript reads back as `script`.
std::string ScriptText(const Script& script);

// Plays a script's frames, then holds Escape.
class ScriptPilot : public Pilot {
 public:
  explicit ScriptPilot(const Script& script) : script_(script) {}
  FrameInput Next(int frame) override;

 private:
  const Script& script_;
};

}  // namespace vs
