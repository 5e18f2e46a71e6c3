#include "present/key_cursor.h"

#include <algorithm>

#include "pictures/image.h"
#include "present/key_marks.h"
#include "present/screen_fit.h"

namespace vs {

using Screen = KeyTargets::Screen;

struct KeyCursor::Marks {
  std::unique_ptr<Image> button;
  std::unique_ptr<Image> cell;
};

KeyCursor::KeyCursor(KeyTargetQuery query) : query_(query) {}

KeyCursor::~KeyCursor() = default;

void KeyCursor::MouseAt(int x, int y) {
  mouse_ = Point{x, y};
  keys_ = false;
}

// Follows the game from screen to screen: a menu that appears starts on its
// first button, which on the menu is the one that starts a game.
KeyTargets KeyCursor::Look() {
  if (!query_) return KeyTargets{};
  const KeyTargets t = query_(col_, row_);
  if (t.screen != screen_) {
    if (t.screen == Screen::Menu || t.screen == Screen::Over) chosen_ = 0;
    if (t.screen == Screen::Board && keys_) StartOnBoard(t);
    screen_ = t.screen;
  }
  chosen_ = std::clamp(chosen_, 0, std::max(0, t.buttons - 1));
  return t;
}

// Where the mouse last was, if that was over the board; else the middle.
void KeyCursor::StartOnBoard(const KeyTargets& t) {
  if (t.cell <= 0) return;
  const int dx = mouse_.x - t.boardX, dy = mouse_.y - t.boardY;
  if (dx >= 0 && dy >= 0 && dx < t.cols * t.cell && dy < t.rows * t.cell) {
    col_ = dx / t.cell;
    row_ = dy / t.cell;
  } else {
    col_ = (t.cols - 1) / 2;
    row_ = t.rows / 2;
  }
}

bool KeyCursor::Press(Key key) {
  const KeyTargets t = Look();
  bool used = true;
  if (t.screen == Screen::Board) {
    if (!keys_) StartOnBoard(t);
    PressOnBoard(key, t);
    used = key != Key::Next && key != Key::Previous;
  } else if (t.buttons > 0) {
    used = PressOnButtons(key, t);
  } else if (key == Key::Press) {
    ++clicks_;  // a click where the cursor stands, as the mouse's would be
  } else {
    used = key != Key::Next && key != Key::Previous;
  }
  if (!used) return false;
  if (!keys_) at_ = mouse_;  // where nothing is to be reached, the pointer stays put
  keys_ = true;
  Place(t);
  return true;
}

// No wrapping around: the cursor stops at the board's edges.
void KeyCursor::PressOnBoard(Key key, const KeyTargets& t) {
  switch (key) {
    case Key::Up: row_ = std::max(0, row_ - 1); break;
    case Key::Down: row_ = std::min(t.rows - 1, row_ + 1); break;
    case Key::Left: col_ = std::max(0, col_ - 1); break;
    case Key::Right: col_ = std::min(t.cols - 1, col_ + 1); break;
    case Key::Press: ++clicks_; break;
    default: break;
  }
}

// Tab past either end is left to whoever wants it (a page moves the focus
// on); the arrows just stop there.
bool KeyCursor::PressOnButtons(Key key, const KeyTargets& t) {
  const int last = t.buttons - 1;
  switch (key) {
    case Key::Up:
    case Key::Left: chosen_ = std::max(0, chosen_ - 1); return true;
    case Key::Down:
    case Key::Right: chosen_ = std::min(last, chosen_ + 1); return true;
    case Key::Previous:
      if (chosen_ == 0) return false;
      --chosen_;
      return true;
    case Key::Next:
      if (chosen_ == last) return false;
      ++chosen_;
      return true;
    case Key::Press: ++clicks_; return true;
  }
  return false;
}

// The middle of the chosen button or of the cursor's cell, kept on the
// screen; where there is neither, the cursor stays where it was.
void KeyCursor::Place(const KeyTargets& t) {
  if (t.screen == Screen::Board && col_ >= 0) {
    at_ = Point{t.boardX + col_ * t.cell + t.cell / 2, t.boardY + row_ * t.cell + t.cell / 2};
  } else if (t.buttons > 0) {
    const KeyTargets::Rect& b = t.button[chosen_];
    at_ = Point{b.x + b.w / 2, b.y + b.h / 2};
  }
  at_.x = std::clamp(at_.x, 0, kGameScreen.w - 1);
  at_.y = std::clamp(at_.y, 0, kGameScreen.h - 1);
}

KeyCursor::Point KeyCursor::Pointer() {
  const KeyTargets t = Look();
  if (!keys_) return mouse_;
  Place(t);
  return at_;
}

int KeyCursor::TakeClicks() {
  const int n = clicks_;
  clicks_ = 0;
  return n;
}

const DrawList& KeyCursor::WithMarks(const DrawList& frame) {
  marksDrawn_ = 0;
  if (!keys_) return frame;
  const KeyTargets t = Look();
  const bool onButton = t.buttons > 0;
  const bool onCell = t.screen == Screen::Board && col_ >= 0 && !t.cellLit;
  if (!onButton && !onCell) return frame;
  if (!marks_) marks_ = std::make_unique<Marks>();
  if (onButton && !marks_->button) marks_->button = MakeButtonMark(t.button[0].w, t.button[0].h);
  if (!onButton && !marks_->cell) marks_->cell = MakeCellMark(t.cell);
  marked_.Clear();
  for (const DrawCmd& c : frame.Cmds()) marked_.Add(c);
  DrawCmd mark{nullptr, 0, 0.0f, 0.0f, 1.0f, 0.0f, BlendMode::Alpha};
  if (onButton) {
    const KeyTargets::Rect& b = t.button[chosen_];
    mark.image = marks_->button.get();
    mark.x = static_cast<float>(b.x - kButtonMarkMargin);
    mark.y = static_cast<float>(b.y - kButtonMarkMargin);
  } else {
    mark.image = marks_->cell.get();
    mark.x = static_cast<float>(t.boardX + col_ * t.cell);
    mark.y = static_cast<float>(t.boardY + row_ * t.cell);
  }
  marked_.Add(mark);
  marksDrawn_ = 1;
  return marked_;
}

}  // namespace vs
