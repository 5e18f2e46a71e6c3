// Shared GoogleTest scaffolding: a clean game with the recording back end,
// a scratch folder that stands in for the program's folder, test pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/globals.h"
#include "recording_platform.h"
#include "temp_dir.h"

namespace vs {

// An opaque w x h PNG at path, for loaders that only care about sizes.
bool WriteTestPng(const std::string& path, int w, int h);

// Every test starts from program-load state with a fresh recording back end.
class GameTest : public ::testing::Test {
 protected:
  GameTest() { ResetGlobals(); }
  ~GameTest() override { ResetGlobals(); }
  RecordingPlatform plat;
};

}  // namespace vs
