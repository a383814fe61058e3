// What every boss fight shares: set up on its first frame in slot 0, with the
// HUD's values, and a phase clock that starts afresh whatever the last fight
// left in it; a body killed at the end of its last fight phase dies once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

struct BossCase {
  int type;
  int hp;
  int phaseClockAfterFirstFrame;  // boss 5 sets 0 there; the others count as from 0
};

class BossFights : public testsupport::RecordingGameTest,
                   public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossFights, FirstFrameSetsTheHudValuesAndAFreshPhaseClock) {
  g.gameMode = GameMode::Stage1;
  g.bossPhaseTimer = 12345;  // left by an earlier fight or a game that ended in one
  spawnEnemyAt(0, GetParam().type, 0.0f, 12.0f, 0.0f);
  updateDrawEnemies();
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.bossHpMax, GetParam().hp);
  EXPECT_EQ(g.enemyHp[0], GetParam().hp);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_EQ(g.bossPhaseTimer, GetParam().phaseClockAfterFirstFrame);
  updateDrawEnemies();
  EXPECT_EQ(g.bossPhaseTimer, GetParam().phaseClockAfterFirstFrame + 1);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BossFights,
                         ::testing::Values(BossCase{EnemyType::Boss1Body, 100000, 1},
                                           BossCase{EnemyType::Boss2Body, 190000, 1},
                                           BossCase{EnemyType::Boss3Body, 250000, 1},
                                           BossCase{EnemyType::Boss4Body, 300000, 1},
                                           BossCase{EnemyType::Boss5Body, 370000, 0}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

struct LastPhaseCase {
  const char* name;
  int type;
  int difficulty;
  int lastPhase;
  int killFrameClock;  // bossPhaseTimer on the kill frame: the limit or the frame before
  int points;          // paid at score factor 1
  int dyingFrames;
  bool deathRing;      // the end is bossDeathClear (the ring and sndExplosion4)
};
void PrintTo(const LastPhaseCase& c, std::ostream* os) { *os << c.name; }

class BossLastPhase : public testsupport::EnemyTest,
                      public ::testing::WithParamInterface<LastPhaseCase> {};

// Killed on the frame before its last phase's time limit, or on that very
// frame: the dying phase that follows pays no second bonus, runs once for its
// full length and ends the stage. Each body keeps its own phase branch, so
// each is checked.
TEST_P(BossLastPhase, KillAtTheTimeLimitDiesOnceAndClearsTheStage) {
  const LastPhaseCase& c = GetParam();
  g.gameMode = GameMode::Stage1;
  g.difficulty = c.difficulty;
  standardFight();
  spawnEnemyAt(0, c.type, 0.0f, 5.0f, 0.0f);
  frames(1);
  g.enemyPhase[0] = c.lastPhase;
  g.enemyTimer[0] = 500;
  g.enemyAttackMode[0] = 0;
  g.enemyAttackCounter[0] = 0;
  g.enemyHittable[0] = 1;
  g.bossPhaseTimer = c.killFrameClock - 1;
  g.enemyHp[0] = 0;
  const int scoreBefore = g.score;
  const int killsBefore = g.killCount;
  frames(1);
  ASSERT_EQ(g.enemyPhase[0], c.lastPhase + 1);
  int dying = 0, otherPhase = 0, clears = 0;
  while (g.enemyType[0] == c.type && dying < 1000) {
    g.sndExplosion4 = 0;
    frames(1);
    ++dying;
    if (g.enemyType[0] == c.type && g.enemyPhase[0] != c.lastPhase + 1) ++otherPhase;
    clears += g.sndExplosion4;
  }
  EXPECT_EQ(dying, c.dyingFrames);
  EXPECT_EQ(otherPhase, 0);
  EXPECT_EQ(g.score - scoreBefore, c.points);
  EXPECT_EQ(g.killCount, killsBefore);
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(g.bossPresent, 0);
  EXPECT_EQ(clears, c.deathRing ? 1 : 0);
  EXPECT_EQ(testsupport::countEffects(EffectKind::DeathRing), c.deathRing ? 1 : 0);
}

constexpr int kEasy = Difficulty::Easy, kNormal = Difficulty::Normal;
using Last = LastPhaseCase;
INSTANTIATE_TEST_SUITE_P(
    Bodies, BossLastPhase,
    ::testing::Values(
        Last{"Boss1Before", EnemyType::Boss1Body, kNormal, 2, 15499, 50000, 120, true},
        Last{"Boss1At", EnemyType::Boss1Body, kNormal, 2, 15500, 50000, 120, true},
        Last{"Boss2Before", EnemyType::Boss2Body, kNormal, 2, 15499, 60000, 120, true},
        Last{"Boss2At", EnemyType::Boss2Body, kNormal, 2, 15500, 60000, 120, true},
        Last{"Boss3Before", EnemyType::Boss3Body, kNormal, 3, 14999, 71200, 240, false},
        Last{"Boss3At", EnemyType::Boss3Body, kNormal, 3, 15000, 71200, 240, false},
        Last{"Boss4EasyBefore", EnemyType::Boss4Body, kEasy, 2, 20499, 80000, 120, true},
        Last{"Boss4EasyAt", EnemyType::Boss4Body, kEasy, 2, 20500, 80000, 120, true},
        Last{"Boss4FlyOffBefore", EnemyType::Boss4Body, kNormal, 2, 20499, 80000, 300, false},
        Last{"Boss4FlyOffAt", EnemyType::Boss4Body, kNormal, 2, 20500, 80000, 300, false},
        Last{"Boss5Before", EnemyType::Boss5Body, kNormal, 3, 24999, 100000, 120, true},
        Last{"Boss5At", EnemyType::Boss5Body, kNormal, 3, 25000, 100000, 120, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
