// The build folder a test program was built into: it holds the generated
// gfx/ and the art generator.
#pragma once

#include <filesystem>

namespace vs {

// Found from the running program's own path, not compiled in, so that a test
// file's object is the same whichever build folder compiled it and the
// compiler cache can share it between builds and clones.
const std::filesystem::path& BuildDir();

}  // namespace vs
