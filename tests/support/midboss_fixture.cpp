/*
 * Prepares repeatable mid-boss fights on top of the recording fixture and steps the pod carrier by
 * hand. Each SetUp runs the base first, so its own values stand, and seeds the random numbers
 * last, so nothing done during set-up shifts the sequence.
 */
#include "tests/support/midboss_fixture.h"

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace testsupport {

void TwinGunAndRoamerTest::SetUp() {
  RecordingGameTest::SetUp();
  buildUprightMatrix();
  g.gameMode = 1;
  g.difficulty = Difficulty::Normal;
  g.scoreFactor = 1.0f;
  g.playerX = 0.0f;
  g.playerY = -6.0f;
  seedRand15(11);
}

int TwinGunAndRoamerTest::twinGun() {
  return spawnEnemyEx(EnemyType::TwinGunMidBoss, 1, 1, 0.0f, 9.0f, 0.0f);
}

void PodAndRiserTest::SetUp() {
  RecordingGameTest::SetUp();
  buildUprightMatrix();
  standardFight();
  seedRand15(7);
}

void PodAndRiserTest::podBossUntil(int t) {
  spawnEnemyAt(0, EnemyType::PodMidBoss, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < t; ++i) passPodBoss();
}

void PodAndRiserTest::passPodBoss() {
  // The body in slot 0 runs first, so pods and cores act on the state it has just left.
  runPodMidBoss(0);
  for (int s = 1; s < kEnemySlots; ++s) {
    if (g.enemyType[s] == EnemyType::PodMidBossPod) runPodMidBossPod(s);
    if (g.enemyType[s] == EnemyType::PodMidBossCore) runPodMidBossCore(s);
  }
}

}  // namespace testsupport
