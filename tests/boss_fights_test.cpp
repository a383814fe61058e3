// What every boss fight shares: set up on its first frame in slot 0, with the
// HUD's values, and a phase clock that starts afresh whatever the last fight
// left in it.
#include <gtest/gtest.h>

#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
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

}  // namespace
