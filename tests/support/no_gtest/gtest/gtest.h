// Found first by the code that must build without GoogleTest (see
// build_without_gtest in tests/CMakeLists.txt): reaching GoogleTest from
// there fails here, in the desktop build, rather than in one that lacks it.
#error "this code must build without GoogleTest: include temp_dir.h, not fixtures.h"
