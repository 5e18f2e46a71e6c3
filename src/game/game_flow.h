// The game flow: the state machine stepped once a frame, the screen
// transitions that slide the furniture in and out, the clearing of marked
// sets, and the best score on disk.
#pragma once

#include <cstdint>

namespace vs {

// When the state machine next steps on its own (see TG::ChangesAt): never in
// the states that wait for a click, at the next frame in the others.
std::int32_t FlowChangesAt();

// Screen transitions: d = +1 brings the group in, -1 takes it out along the
// same offsets. They only schedule tweens, relative to atime.
void ConTrans(int d);
void MenuTrans(int d);
void BaseTrans(int d);
void OverTrans(int d);

// Deals the queue, resets the scoring terms and schedules the new game's
// screens and the serpentine fill of rows 5 to 10.
void StartNewGame();
// Takes the menu and the consoles out; the program ends once nothing moves.
void StartLeaving();

// Removes every marked token, lets the tokens above fall, scores the
// clearing and raises its formula over the cleared place.
void ClearMarked();

// The best score: read once at start-up, written when a game beats it.
void LoadRecord();
void SaveRecord();

}  // namespace vs
