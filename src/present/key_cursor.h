// Playing by keys, the same for every back end: the keys are turned into the
// pointer's place and its clicks, which is all the game reads, so a game
// played by keys is the game played by the same clicks. Over the board the
// arrows move a cursor from cell to cell and Space or Enter clicks on the
// cell's centre; on a menu they choose a button and press it. Moving or
// clicking the mouse hands the pointer back to the mouse, a key takes it
// again. While keys are in use the cursor gets a mark of its own over the
// finished frame where the game's own looks do not show it: the chosen
// button, and a cell whose token shows no hover look (or that has none).
#pragma once

#include <memory>

#include "platform/draw_list.h"
#include "present/key_targets.h"

namespace vs {

class Image;

class KeyCursor {
 public:
  enum class Key { Up, Down, Left, Right, Next, Previous, Press };
  struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };

  explicit KeyCursor(KeyTargetQuery query);
  ~KeyCursor();

  // The mouse moved to, or clicked at, (x, y) in game pixels: the pointer is
  // the mouse's from now on.
  void MouseAt(int x, int y);
  // A key went down. Returns whether it did anything here, so that a page
  // can leave the others (Tab past the last button) to the browser.
  bool Press(Key key);
  bool InUse() const { return keys_; }

  // Where the game's pointer is now: the mouse's place, or the cursor's.
  Point Pointer();
  // Clicks made by keys since the last call.
  int TakeClicks();

  // The finished frame with the cursor's mark over it, or the frame itself
  // when there is nothing to mark (always, for a player who never touched a
  // key). The list returned lives until the next call.
  const DrawList& WithMarks(const DrawList& frame);
  // The last WithMarks() added this many draws at its end.
  int MarksDrawn() const { return marksDrawn_; }

  // The cell the cursor is on; (-1, -1) before keys first reached the board.
  int Column() const { return col_; }
  int Row() const { return row_; }

 private:
  struct Marks;

  KeyTargets Look();
  void PressOnBoard(Key key, const KeyTargets& t);
  bool PressOnButtons(Key key, const KeyTargets& t);
  void StartOnBoard(const KeyTargets& t);
  void Place(const KeyTargets& t);

  KeyTargetQuery query_;
  bool keys_ = false;            // the keys hold the pointer
  Point mouse_;                  // the mouse's last place
  Point at_;                     // the cursor's last place
  int col_ = -1, row_ = -1;      // the cursor's cell
  int chosen_ = 0;               // the chosen button, counted from the top
  KeyTargets::Screen screen_ = KeyTargets::Screen::None;
  int clicks_ = 0;
  std::unique_ptr<Marks> marks_;  // drawn once keys first need them
  DrawList marked_;              // the frame and its mark
  int marksDrawn_ = 0;
};

}  // namespace vs
