/*
 * Steps an item carrier and the capsule it drops one frame per call and reads the outcome from the
 * global state g. runItemCarrier covers the firing and, once health is zero, the drop;
 * runItemCapsule covers movement, pick-up and drawing. The enemy slot carries everything between
 * calls, so a test keeps the slot number and may change position, mode or health between frames.
 * Tests that loop over cases call SetUp again, or the score and items of one case would count in
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/game_fixture.h"

namespace {

class ItemCapsuleTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    buildUprightMatrix();
    g.difficulty = Difficulty::Normal;
    g.scoreFactor = 1.0f;
    g.shotPower = 0;
    // The pick-up tests count from this value: 3 means a bomb capsule was taken, 2 that it was
    // not.
    g.bombs = 2;
    g.shieldOn = 0;
    g.score = 0;
    g.playerX = 0.0f;
    g.playerY = -20.0f;  // far away unless a test moves it
    seedRand15(7);
  }

  // A carrier of the given item kind, killed on its second frame.
  int killCarrierAt(int slot, float kind) {
    // Health is zeroed between the two runs because a carrier holds 2000 after its first frame;
    // the second run then finds zero and takes the death path.
    const int s = spawnEnemyExAt(slot, EnemyType::ItemCarrier, 1, 1, 1.0f, 2.0f, 0.0f);
    setEnemyParams(s, 180.0f, 0.0f, 10.0f, 0.0f, 0, 0, 0, 0, 0, kind);
    runItemCarrier(s);
    g.enemyHp[s] = 0;
    runItemCarrier(s);
    return s;
  }

  // The kind is stored as the move mode: 1 bounces, 2 sinks and 3 chases the player. Mode 4 is the
  // bonus number a capsule can turn into. The slot search starts at 35, and the slot found is
  // returned.
  int capsule(int kind, float x, float y) {
    return spawnEnemyExFrom(35, EnemyType::ItemCapsule, kind, 0, x, y, 0.0f);
  }
};

// The kind parameter is a float cut to an integer, so 2.7 drops kind 2 and not 3.
TEST_F(ItemCapsuleTest, CarrierDeathDropsTheTruncatedKindFromSlot35) {
  g.killMultiplier = 2;
  g.scoreFactor = 1.5f;
  const int s = spawnEnemyExAt(3, EnemyType::ItemCarrier, 1, 1, 1.0f, 2.0f, 0.0f);
  setEnemyParams(s, 180.0f, 0.0f, 10.0f, 0.0f, 0, 0, 0, 0, 0, 2.7f);
  runItemCarrier(s);
  EXPECT_EQ(g.enemyHp[s], 2000);
  g.enemyHp[s] = 0;
  // Set again just before the killing frame, so the score and the multiplier mark come from a
  // known value; the kill then leaves the multiplier at 1.
  g.killMultiplier = 2;
  runItemCarrier(s);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[35], EnemyType::ItemCapsule);
  EXPECT_EQ(g.enemyMoveMode[35], 2);  // B
  EXPECT_EQ(g.enemyAttackMode[35], 0);
  EXPECT_FLOAT_EQ(g.enemyX[35], 1.0f);
  EXPECT_EQ(g.score, 6660);
  EXPECT_EQ(g.killCount, 1);
  EXPECT_EQ(g.sndExplosion3, 1);
  EXPECT_EQ(g.killMultiplier, 1);
  int explosions = 0, marks = 0;
  for (int e = 0; e < kEffectSlots; ++e) {
    if (g.effectKind[e] == EffectKind::Explosion && g.effectScale[e] == 1.8f) ++explosions;
    if (g.effectKind[e] == EffectKind::MultiplierMark2) ++marks;
  }
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(marks, 1);
}

// The carrier still holds its slot while the drop looks for a free one, so the capsule lands in
// 36. Freeing the carrier first would offer slot 35 to the capsule.
TEST_F(ItemCapsuleTest, CarrierInTheCapsuleRangeDoesNotDropIntoItsOwnSlot) {
  killCarrierAt(35, 1.0f);
  EXPECT_EQ(g.enemyType[35], 0);
  EXPECT_EQ(g.enemyType[36], EnemyType::ItemCapsule);
}

// The search for a free slot does not wrap round below 35, and it overwrites no enemy that is
// already there.
TEST_F(ItemCapsuleTest, DropIsLostWhenSlots35To39AreTaken) {
  for (int i = 35; i < kEnemySlots; ++i) g.enemyType[i] = 2;
  killCarrierAt(4, 1.0f);
  for (int i = 35; i < kEnemySlots; ++i) EXPECT_EQ(g.enemyType[i], 2);
  for (int i = 0; i < 35; ++i) EXPECT_NE(g.enemyType[i], EnemyType::ItemCapsule);
}

TEST_F(ItemCapsuleTest, CarrierFireRateDependsOnDifficultyOnly) {
  struct Case {
    int difficulty, period;
    float speed;
  } cases[] = {{Difficulty::Easy, 100, 0.08f}, {Difficulty::Normal, 80, 0.1f},
               {Difficulty::Hard, 60, 0.12f}};
  // Each case runs for 5 + 2 * period frames, nine short of a third volley. On Normal that is 165
  // frames, with shots on 14 and 94 and the next one due on 174.
  for (const Case& c : cases) {
    SetUp();
    // Must follow SetUp, which puts the difficulty back to Normal.
    g.difficulty = c.difficulty;
    g.gameMode = 5;
    g.playerX = 0.0f;
    g.playerY = -6.0f;
    const int s = spawnEnemyEx(EnemyType::ItemCarrier, 1, 1, 0.0f, 4.0f, 0.0f);
    setEnemyParams(s, 180.0f, 0.0f, 5.0f, 0.0f, 0, 0, 0, 0, 0, 1.0f);
    std::vector<int> frames;
    for (int f = 1; f <= 5 + 2 * c.period; ++f) {
      // Slots 1 and 4 are where a volley of three can begin, so a change in their sum marks a
      // shot. The sum is read afresh each frame, which keeps the clearing on frame 14 from
      // counting as one.
      const int before = g.bulletKind[1] + g.bulletKind[4];
      runItemCarrier(s);
      if (g.bulletKind[1] + g.bulletKind[4] != before) frames.push_back(f);
      if (f == 14) {
        EXPECT_EQ(g.bulletKind[1], BulletKind::SpinningBullet);
        // Heading 180 points straight down, where the player is; the outer bullets go to 155 and
        // 205.
        EXPECT_FLOAT_EQ(g.bulletHeading[1], 180.0f - 25.0f);
        EXPECT_FLOAT_EQ(g.bulletHeading[3], 180.0f + 25.0f);
        EXPECT_FLOAT_EQ(g.bulletSpeed[2], c.speed);
        for (int i = 1; i <= 3; ++i) g.bulletKind[i] = 0;
      }
    }
    // the entry's last frame (5) restores attack 1 and runs it: counter 10 on frame 14
    EXPECT_EQ(frames, (std::vector<int>{14, 14 + c.period})) << c.difficulty;
  }
}

TEST_F(ItemCapsuleTest, PickUpByKindAndState) {
  struct Case {
    int kind, shotPower, shieldOn;
    int power, bombs, shield, score;
    // The request flag expected to be raised, or null when the pick-up turns into a bonus and none
    // of the three item sounds is asked for.
    uint8_t* sound;
    bool becomesBonus;
  } cases[] = {
      {1, 1, 0, 2, 2, 0, 0, &g.sndPowerUp, false},
      {1, 2, 0, 2, 2, 0, 10000, nullptr, true},
      {2, 0, 0, 0, 3, 0, 0, &g.sndBombUp, false},
      {3, 0, 0, 0, 2, 1, 0, &g.sndShield, false},
      {3, 0, 1, 0, 2, 1, 10000, nullptr, true},
  };
  for (const Case& c : cases) {
    SetUp();
    g.shotPower = c.shotPower;
    g.shieldOn = c.shieldOn;
    g.playerState = 0;  // collected in any player state
    g.playerX = 2.0f;
    g.playerY = 3.0f;
    const int s = capsule(c.kind, 2.0f, 3.0f);
    runItemCapsule(s);
    EXPECT_EQ(g.shotPower, c.power) << c.kind;
    EXPECT_EQ(g.bombs, c.bombs) << c.kind;
    EXPECT_EQ(g.shieldOn, c.shield) << c.kind;
    EXPECT_EQ(g.score, c.score) << c.kind;
    EXPECT_EQ(g.sndPowerUp + g.sndBombUp + g.sndShield, c.sound ? 1 : 0) << c.kind;
    if (c.sound) {
      EXPECT_EQ(*c.sound, 1);
    }
    if (c.becomesBonus) {
      EXPECT_EQ(g.enemyType[s], EnemyType::ItemCapsule);
      EXPECT_EQ(g.enemyMoveMode[s], 4);
      // the number stays for 60 frames where it was collected
      const float x = g.enemyX[s];
      // The player is still on top of the number during these frames, so the unchanged score below
      // also shows that the 10000 points are paid once.
      for (int f = 1; f < 60; ++f) runItemCapsule(s);
      EXPECT_EQ(g.enemyType[s], EnemyType::ItemCapsule);
      runItemCapsule(s);
      EXPECT_EQ(g.enemyType[s], 0);
      EXPECT_FLOAT_EQ(g.enemyX[s], x);
      EXPECT_EQ(g.score, c.score);
    } else {
      EXPECT_EQ(g.enemyType[s], 0) << c.kind;
    }
  }
}

// The reach is a box and not a circle: a player 1.0 away on both axes is about 1.41 away in a
// straight line and still collects.
TEST_F(ItemCapsuleTest, PickUpBoundsAreInclusiveOnBothAxes) {
  struct Case {
    float dx, dy;
    bool taken;
  } cases[] = {{1.0f, 1.0f, true}, {-1.0f, -1.0f, true}, {1.0f, 1.01f, false},
               {1.01f, 0.0f, false}};
  for (const Case& c : cases) {
    SetUp();
    const int s = capsule(2, 0.0f, 0.0f);
    // the sinking capsule moves 0.01 down on its first frame
    g.playerX = c.dx;
    // The capsule moves before the pick-up check, so the same step is taken off here to make dy
    // the gap at the moment of the check.
    g.playerY = c.dy - 0.01f;
    runItemCapsule(s);
    EXPECT_EQ(g.bombs, c.taken ? 3 : 2) << c.dx << " " << c.dy;
  }
}

TEST_F(ItemCapsuleTest, SinkingCapsuleTurnsBackAtTheBottomAndLeavesAtTheTop) {
  const int s = capsule(2, 0.0f, -7.45f);
  int turned = 0;
  for (int f = 1; f <= 10 && turned == 0; ++f) {
    const float before = g.enemyY[s];
    runItemCapsule(s);
    if (g.enemyParamI8[s] == 1) {
      turned = f;
    } else {
      EXPECT_LT(g.enemyY[s], before) << "sinking on frame " << f;
      EXPECT_GE(g.enemyY[s], -7.5f) << f;
    }
  }
  // From -7.45 to -7.5 takes five steps of 0.01; rounding may add another, so only the lower bound
  // is fixed.
  ASSERT_GE(turned, 5);
  // The letter index is the kind minus one.
  EXPECT_EQ(g.enemyParamI9[s], 1);
  // The frame that reaches the bottom also makes the first step back up: the
  // capsule never rests at -7.5.
  float x = 0.0f, y = -7.5f;
  moveByHeading(0.0f, 0.01f, &x, &y);
  EXPECT_EQ(g.enemyY[s], y);
  int frames = 0;
  // The cap ends the loop if the capsule never leaves. The climb from -7.5 to 9.0 at 0.01 a frame
  // takes about 1650 frames.
  while (g.enemyType[s] != 0 && frames < 5000) {
    runItemCapsule(s);
    ++frames;
  }
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_NEAR(g.enemyY[s], 9.0f, 0.02f);
  EXPECT_NEAR(frames, 1650, 2);
}

TEST_F(ItemCapsuleTest, BouncingCapsuleStaysInsideThenLeavesTowardThePlayer) {
  g.playerX = 0.0f;
  g.playerY = -30.0f;  // never collected
  const int s = capsule(1, 0.0f, 0.0f);
  for (int f = 1; f < 5000; ++f) {
    runItemCapsule(s);
    ASSERT_LE(std::abs(g.enemyX[s]), 8.0f) << f;
    ASSERT_LE(std::abs(g.enemyY[s]), 8.0f) << f;
  }
  // Saved before the call because the new heading is worked out from the position the capsule has
  // before it moves.
  const float x = g.enemyX[s], y = g.enemyY[s];
  runItemCapsule(s);  // frame 5000: aimed afresh
  EXPECT_FLOAT_EQ(g.enemyParamF3[s], headingTo(x, y, g.playerX, g.playerY));
  int frames = 0;
  while (g.enemyType[s] != 0 && frames < 500) {
    runItemCapsule(s);
    ++frames;
  }
  EXPECT_EQ(g.enemyType[s], 0);
  // The player is far below, so the aimed capsule has to leave through the bottom edge.
  EXPECT_LE(g.enemyY[s], -9.0f + 0.1f);
}

TEST_F(ItemCapsuleTest, ChasingCapsuleFollowsThePlayerFor2500Frames) {
  g.playerX = 3.0f;
  g.playerY = -40.0f;
  const int s = capsule(3, 0.0f, 0.0f);
  runItemCapsule(s);
  EXPECT_FLOAT_EQ(g.enemyParamF3[s], headingTo(0.0f, 0.0f, 3.0f, -40.0f));
  for (int f = 2; f <= 2500; ++f) {
    // Five units is beyond the pick-up reach of 1, and moving the player along with the capsule
    // keeps that gap on every frame.
    g.playerX = g.enemyX[s] + 5.0f;  // keep it chasing sideways, out of reach
    g.playerY = g.enemyY[s];
    runItemCapsule(s);
  }
  const float last = g.enemyParamF3[s];
  // The player jumps to the opposite side, so a capsule that still aimed would change its heading
  // here.
  g.playerX = -50.0f;
  runItemCapsule(s);
  EXPECT_FLOAT_EQ(g.enemyParamF3[s], last);
}

TEST_F(ItemCapsuleTest, CapsuleAndLetterDrawAndBonusDoesNot) {
  platform::Mesh capsuleMesh, letterMesh;
  fakeModel(g.meshItemCapsule, capsuleMesh, 1);
  fakeModel(g.meshItemLetter[2], letterMesh, 1);
  const int s = capsule(3, 1.0f, 2.0f);
  rec->clearCalls();
  runItemCapsule(s);
  std::vector<const void*> drawn;
  const platform::Matrix* letterWorld = nullptr;
  for (const auto& c : rec->calls()) {
    if (c.op == platform::CallOp::DrawSubset) drawn.push_back(c.object);
    // The letter is drawn after the capsule, so the last transform recorded is the letter's: half
    // size, flattened in z and placed at the capsule's x.
    if (c.op == platform::CallOp::SetTransform) letterWorld = &c.matrix;
  }
  EXPECT_EQ(drawn, (std::vector<const void*>{&capsuleMesh, &letterMesh}));
  ASSERT_NE(letterWorld, nullptr);
  EXPECT_FLOAT_EQ(letterWorld->m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(letterWorld->m[2][2], 0.0f);
  EXPECT_FLOAT_EQ(letterWorld->m[3][0], g.enemyX[s]);

  g.enemyMoveMode[s] = 4;
  g.enemyMoveCounter[s] = 0;
  rec->clearCalls();
  runItemCapsule(s);
  for (const auto& c : rec->calls()) EXPECT_NE(c.op, platform::CallOp::DrawSubset);
  ASSERT_FALSE(rec->calls().empty());
  // The bonus number ends by switching lighting on, so that state holds for whatever is drawn
  // next.
  EXPECT_EQ(rec->calls().back().op, platform::CallOp::SetRenderState);
  EXPECT_EQ(rec->calls().back().a, platform::D3DRS_LIGHTING);
  EXPECT_EQ(rec->calls().back().b, 1u);
}

// Only 3647 points fit below the largest 32-bit signed value, so adding 10000 has to stop at
// 2147483647 and not wrap to a negative score.
TEST_F(ItemCapsuleTest, BonusAtTheTopOfTheScoreRangeStopsThere) {
  g.score = 2147480000;
  g.shotPower = 2;
  g.playerX = 2.0f;
  g.playerY = 3.0f;
  runItemCapsule(capsule(1, 2.0f, 3.0f));
  EXPECT_EQ(g.score, 2147483647);
}

TEST_F(ItemCapsuleTest, LetterIndexOutsideTheSetDrawsNoLetter) {
  platform::Mesh capsuleMesh, letterMesh;
  fakeModel(g.meshItemCapsule, capsuleMesh, 1);
  fakeModel(g.meshItemLetter[0], letterMesh, 1);
  const int s = capsule(1, 1.0f, 2.0f);
  runItemCapsule(s);
  // Valid letters are 0 to 2. These values lie just below, just above and far outside that range,
  // and the capsule itself must still be drawn.
  for (const int letter : {-1, 3, 1 << 30}) {
    g.enemyParamI9[s] = letter;
    rec->clearCalls();
    runItemCapsule(s);
    std::vector<const void*> drawn;
    for (const auto& c : rec->calls())
      if (c.op == platform::CallOp::DrawSubset) drawn.push_back(c.object);
    EXPECT_EQ(drawn, (std::vector<const void*>{&capsuleMesh})) << letter;
  }
}

}  // namespace
