/*
 * Holds the one shared state; resetting assigns in place, so references stay bound.
 */
#include "game/globals.h"

namespace vs {

Globals gv;

void ResetGlobals() { gv = Globals{}; }

}  // namespace vs
