// The fixtures the tests of the ordinary enemy types share. Each keeps the
// name its suite has always had.
#pragma once

#include <vector>

#include "tests/support/enemy_fixture.h"

namespace testsupport {

// Types 1 and 3 to 9: game mode 1 at Normal, shot power 1, score factor 1.5,
// the player at (0, -5), seed 1.
class EnemiesTest : public EnemyTest {
 protected:
  void SetUp() override;

  int place(int slot, int type, int move, int attack, float x, float y, float z = 0.0f);
  void setTier(int gameMode, int difficulty);
};

// Types 10 to 19 and their parts: score factor 1, kill multiplier 1, shot
// power 1, the player at (0, -7).
class Enemies10To19Test : public EnemyTest {
 protected:
  void SetUp() override;

  // fireTier = gameMode + 2 x difficulty.
  static void setTier(int ft);
  static int place(int slot, int type, int move, int attack, float x, float y,
                   std::vector<float> p = {});
  static float effectScaleOf(int kind);
  // Runs frames until a bullet appears (at most limit); returns the frame, 0 if none.
  static int framesUntilFire(int limit);
};

// Types 20 to 23 and the doors, run by their own routines: game mode 2 at
// Normal, shot power 1, score factor 1, the player at (0, -6).
class Enemies20to23Test : public RecordingGameTest {
 protected:
  void SetUp() override;

  // The slot's routine, for these types only.
  static void runSlot(int s);
  // One enemy pass over every slot, as the frame runs it.
  static void frame();
};

}  // namespace testsupport
