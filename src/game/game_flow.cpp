#include "game/game_main.h"
#include "game/globals.h"

namespace vs {

void UpdGame() {
  // The game-flow states are stepped here once they exist.
}

}  // namespace vs
