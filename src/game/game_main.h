// Start-up and the frame loop: the spine every other part of the game hangs on.
#pragma once

#include <cstdint>
#include <optional>

namespace vs {

// Everything from creating the containers to scheduling the intro. Throws
// AssetError naming the file if a picture or the font cannot be used: before
// the window opens when the file or its header shows it, after when only
// decoding its pixels does.
void Startup();

// The test at the top of every iteration: Escape held ends the loop before
// the close request is even read.
bool LoopShouldEnd();

// A frame's work before it is shown: sample, update, game step, draw.
void MakeFrame();

// One frame: MakeFrame, wait for the frame timer, show, and rest while
// nothing would change without input.
void RunFrame();

// The clock time of the next change on screen that comes without input,
// judged after MakeFrame: `now` or earlier while something moves or fades,
// TG::kNoChange when only input can change what is shown.
std::int32_t NextChangeAt();

// Start-up with any failure shown to the player: nothing when the frame loop
// may begin, otherwise the process's exit status.
std::optional<int> StartGame();

// Start-up and the loop; returns the process's exit status. A host that
// cannot block (a browser) runs StartGame and then the loop's steps itself.
int GameMain();

// One step of the game-flow state machine.
void UpdGame();

// Board column and row under a window pixel; truncates toward zero, so the
// strip just left of the board still maps to column 0.
int CellX(int mouseX);
int CellY(int mouseY);

}  // namespace vs
