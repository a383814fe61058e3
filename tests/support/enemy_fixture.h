// The set-up and table readers the enemy, mid-boss and boss tests share.
#pragma once

#include <vector>

#include "tests/support/game_fixture.h"

namespace testsupport {

// A live enemy bullet as the tests read it back.
struct LiveBullet {
  int kind;
  float x, y, z, heading, speed;
};

// The live bullets in slot order; kind != 0 keeps only that kind.
std::vector<LiveBullet> liveBullets(int kind = 0);
// Frees every bullet slot (the link records are left alone).
void clearBullets();
// Frees every bullet slot and every bullet link record.
void clearBulletsAndLinks();
int countBullets(int kind);
int countEffects(int kind);
int countEnemies(int type);
// The number of effects of `kind`; *scale gets the last one's scale.
int effectsOf(int kind, float* scale = nullptr);

class EnemyTest : public RecordingGameTest {
 protected:
  // The plain fight most boss tests start from: score factor 1, kill
  // multiplier 1, the player alive at (0, -6).
  static void standardFight();
  // n passes of the enemy table as the frame runs it.
  static void frames(int n);
};

}  // namespace testsupport
