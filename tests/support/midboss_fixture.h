// The fixtures the mid-boss tests share, two mid-bosses each. Their suites
// are both named MidBossTest, each test file naming its own by an alias.
#pragma once

#include "tests/support/enemy_fixture.h"

namespace testsupport {

// The twin gun and the roamer: game mode 1 at Normal, score factor 1, the
// player at (0, -6), seed 11.
class TwinGunAndRoamerTest : public RecordingGameTest {
 protected:
  void SetUp() override;

  // As the stage 1 script spawns it.
  int twinGun();
};

// The pod carrier and the riser: the standard fight, seed 7.
class PodAndRiserTest : public EnemyTest {
 protected:
  void SetUp() override;

  // The pod carrier in slot 0, run until its body timer reads t.
  void podBossUntil(int t);
  void passPodBoss();
};

}  // namespace testsupport
