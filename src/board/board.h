// Operations on the board as a whole.
#pragma once

#include <string>

namespace vs {

// Marks every orthogonally connected set of three or more equal digits.
// When it marks anything it sets marktime = now and state = Clear and
// returns 1; otherwise it changes nothing and returns 0.
int MarkGroups();

// Drops one new random token onto each of n different random columns (n is
// clamped to 0..10). A full column drawn still counts toward n.
void DropTkns(int n);

// The first way in which grid breaks its rules, or "" when it keeps them:
// columns packed from the bottom, each token stored at the cell it names,
// resting tokens exactly on their cell, digits 0 to 9, every token in glist.
std::string CheckGrid();

}  // namespace vs
