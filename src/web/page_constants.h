// What the page's scripts know of the program, as the script the build
// prepends to them (page_constants.js): the game's size, the idle timer,
// what the loop answers, the 2x art's states, the stop kinds, and where
// each field of PageInput and PageDraw lies (page_bridge.h).
#pragma once

#include <string>

namespace vs {

// Defines `vsConstants`, as the compiler that built this program lays
// the shared structs out.
std::string PageConstantsScript();

}  // namespace vs
