#pragma once

#include <gtest/gtest.h>

namespace support {

// Every engine test starts from a fresh engine: no objects in any scene, no registered scenes,
// time at zero on the virtual clock with scale 1, no tweens, no frame hooks, no log sink or file,
// the shared random generator seeded with 1. The same reset runs again after the case, so nothing
// a case leaves behind (objects whose hooks would fire, a frozen time scale) reaches the next one.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `frames` whole frames of `seconds` each.
  static void Tick(int frames = 1, float seconds = 1.0f / 60);

  static void ResetEngine();
};

}  // namespace support
