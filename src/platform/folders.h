// Where the program's files live: the pictures it ships with and the best
// score it writes. Decided once at start-up from the program's own location
// and the environment, so the same binary runs from its build folder and
// installed under /usr (or under any other root a package is unpacked into).
#pragma once

#include <string>

namespace vs {

struct Folders {
  std::string data;  // holds gfx/; empty: the working directory
  std::string save;  // holds highscore.dat; empty: the working directory
  bool operator==(const Folders&) const = default;
};

struct FolderClues {
  std::string programDir;   // folder of the running executable; empty if unknown
  bool gfxBeside = false;   // programDir/gfx exists
  std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
  std::string home;         // $HOME, empty when unset
};

// Beside the program when its pictures are there (the build folder);
// otherwise the installed data folder <programDir>/../share/games/vessurin and
// a per-user save folder under $XDG_DATA_HOME (default ~/.local/share).
Folders ChooseFolders(const FolderClues& clues);

// mkdir -p with mode 0700 for every folder it creates. On failure returns
// false and, when `why` is given, names the folder and the reason.
bool MakeFolders(const std::string& path, std::string* why);

}  // namespace vs
