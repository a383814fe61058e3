// The banking fighter: the bank against its turn and its two gun patterns.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies20to23Test;
using testsupport::clearBullets;
using testsupport::liveBullets;

// The bank moves 3 degrees a call (66 / 22) and leans against the sign of the turn rate. Frames 10
// to 50 hold the turn, so it reaches 66 and stays there. Frame 51 drops the attack mode to 0 and
// takes the first step back, to 63.
TEST_F(Enemies20to23Test, FighterBanksAgainstItsTurnAndLevelsAfter) {
  struct Case {
    float rate, fullBank;
  } cases[] = {{-2.0f, 66.0f}, {2.0f, -66.0f}};
  for (const Case& c : cases) {
    SetUp();
    const int s = spawnEnemyEx(EnemyType::BankingFighter, 1, 0, 0.0f, 5.0f, 0.0f);
    // heading 180 at 0.05; the turn from timer 10 for 40 frames.
    setEnemyParams(s, 180.0f, 0.05f, 10.0f, 40.0f, c.rate, 0.05f, 0, 0, 0, 0);
    for (int f = 1; f <= 9; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], 0.0f);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank / 22.0f);
    EXPECT_EQ(g.enemyAttackMode[s], 1);
    EXPECT_FLOAT_EQ(g.enemyRotZ[s], 180.0f + c.rate);
    for (int f = 11; f <= 50; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank);
    runBankingFighter(s);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank - c.fullBank / 22.0f);
    // From 63 degrees, 21 calls bring the bank level. The other 9 show that it stops at zero
    // instead of swinging past.
    for (int f = 0; f < 30; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], 0.0f);
  }
}

TEST_F(Enemies20to23Test, FighterTurnGunsFireOnTheSlotsPhase) {
  const int s = spawnEnemyExAt(4, EnemyType::BankingFighter, 1, 0, 0.0f, 5.0f, 0.0f);
  setEnemyParams(s, 180.0f, 0.0f, 1.0f, 30.0f, 1.0f, 0.0f, 0, 0, 0, 0);
  std::vector<int> fired;
  for (int f = 1; f <= 31; ++f) {
    // Clearing before each call leaves only this frame's bullets in the list, so a non-empty list
    // marks a firing frame.
    clearBullets();
    runBankingFighter(s);
    const auto b = liveBullets();
    if (b.empty()) continue;
    fired.push_back(f);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].kind, BulletKind::DartB);
    EXPECT_FLOAT_EQ(b[0].speed, 0.08f);
    // The fighter turns by 1 degree a frame, so the heading is compared with the angle after the
    // call.
    EXPECT_FLOAT_EQ(b[0].heading, g.enemyRotZ[s]);
  }
  // a mod 12 == 4 mod 3 (fire tier 2): attack counter 1, 13, 25.
  EXPECT_EQ(fired, (std::vector<int>{1, 13, 25}));
}

TEST_F(Enemies20to23Test, FighterHomingGunsHoldNearThePlayerAndLowOnTheField) {
  g.gameMode = 0;  // fire tier 0: guard 1.2, floor y = -1
  struct Case {
    float playerDx, y;
    // Both limits are inclusive: a gap of exactly 1.2 and a height of exactly -1 still fire. Speed
    // is zero and the player shares the fighter's height, so the gap stays purely horizontal.
    bool fires;
  } cases[] = {{1.1f, 2.0f, false}, {1.2f, 2.0f, true}, {3.0f, -1.5f, false}, {3.0f, -1.0f, true}};
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = 0;
    const int s = spawnEnemyEx(EnemyType::BankingFighter, 2, 0, 0.0f, c.y, 0.0f);
    setEnemyParams(s, 180.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0);
    g.playerX = c.playerDx;
    g.playerY = c.y;
    // Forty calls cover one whole firing period, so a case allowed to fire gives exactly one pair.
    for (int f = 0; f < 40; ++f) runBankingFighter(s);  // slot 0 fires at a mod 40 == 0
    const auto b = liveBullets();
    EXPECT_EQ(b.size(), c.fires ? 2u : 0u) << c.playerDx << " " << c.y;
    if (!b.empty()) {
      EXPECT_EQ(b[0].kind, BulletKind::DartA);
    }
  }
}

}  // namespace
