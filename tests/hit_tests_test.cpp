// Shots against enemies, bullets against the ship, and what a hit does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/enemy_bullets.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "platform/recording_device.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

// Writes shots, enemies and bullets straight into the slot tables of the global state g, runs a
// hit test and reads back what changed. The first tests cover shots against enemies: shape bounds,
// bad indices, group marks and the kill multiplier. The later ones cover bullets and points
// against the ship, where a hit ends in a bomb, a spent shield, a counted hit or destruction. The
// last follow the bullet wipe, the frame-long cover after a shield hit and the return of link
// records. SetUp gives a vulnerable ship at the origin, and the case tables call it again for each
// row.
class HitTest : public testsupport::RecordingGameTest {
 protected:
  // gtest constructs the fixture before it calls SetUp, so both switches are already off when the
  // base SetUp runs.
  HitTest() {
    startValues = false;
    quadBuffers = false;
  }
  // Also called again inside a test to start a case afresh.
  void SetUp() override {
    RecordingGameTest::SetUp();
    // A hit taken by the shield covers the ship for the rest of its frame, so that frame is ended
    // before a case begins.
    endShipHitFrame();
    // A ship in play, past its first frames, at the origin.
    g.playerState = PlayerState::Playing;
    // At a counter of 0 or 1 the ship cannot be hit, so the default has to lie above them.
    g.playerStateCounter = 10;
  }
  void TearDown() override {
    RecordingGameTest::TearDown();
    // The state is global and outlives the fixture, so it is cleared for whichever test runs next.
    resetGameState();
  }

  // Age 1 matters because a shot of age 0 hits nothing. With damage 7 against 100 hit points, the
  // remainder tells how many hits landed: 93 after one, 86 after two.
  static void placeShot(int s, int hitClass, float x, float y) {
    g.shotKind[s] = 1;
    g.shotAge[s] = 1;
    g.shotHitClass[s] = hitClass;
    g.shotDamage[s] = 7;
    g.shotX[s] = x;
    g.shotY[s] = y;
  }
  static void placeEnemy(int e, float x, float y) {
    g.enemyType[e] = 1;
    g.enemyHittable[e] = 1;
    g.enemyHp[e] = 100;
    g.enemyX[e] = x;
    g.enemyY[e] = y;
  }
  // i is the flat index over the bullet tables: slot j of table t sits at t * 512 + j, while
  // hitTestBulletVsPlayer takes t and j separately.
  static void placeBullet(int i, int kind, float x, float y) {
    g.bulletKind[i] = kind;
    g.bulletX[i] = x;
    g.bulletY[i] = y;
  }
};

// ---- Shot shapes -----------------------------------------------------------------------

enum class Test_ { Box, Circle, At };

// One shot position and its expected result. Classes 5 and 6 are bounded sideways and above but
// reach an enemy far over them, and class 7 has no sideways bound. Classes 3 and 4 must come
// within the smaller piercing reach of a circle. A circle is round, not square: class 1 at (1.25,
// 1.25) misses since 3.125 exceeds 1.5 squared, 2.25.
struct ShapeCase {
  Test_ test;
  int hitClass;
  float dx, dy;  // shot position minus the tested centre
  bool hits;
};

// Box: halfWidth 1.8, halfHeight 2.5, shot half sizes 0.2, 0.5 (reach 2.0, 3.0).
// Circles: radius 1.0, shot radius 0.5 (R 1.5; piercing inner reach 1.0).
const ShapeCase kShapeCases[] = {
    {Test_::Box, 1, 2.0f, 3.0f, true},        {Test_::Box, 1, -2.0f, -3.0f, true},
    {Test_::Box, 1, 2.0625f, 0.0f, false},    {Test_::Box, 1, 0.0f, 3.0625f, false},
    {Test_::Box, 3, 2.0f, -3.0f, true},       {Test_::Box, 4, 0.0f, 3.0625f, false},
    {Test_::Box, 5, 2.0f, -50.0f, true},      {Test_::Box, 6, 0.0f, 2.5f, true},
    {Test_::Box, 5, 0.0f, 2.5625f, false},    {Test_::Box, 6, 2.0625f, 0.0f, false},
    {Test_::Box, 7, 50.0f, 2.5f, true},       {Test_::Box, 7, -50.0f, -50.0f, true},
    {Test_::Box, 7, 0.0f, 2.5625f, false},    {Test_::Box, 0, 0.0f, 0.0f, false},
    {Test_::Box, 2, 0.0f, 0.0f, false},       {Test_::Box, 8, 0.0f, 0.0f, false},
    {Test_::Circle, 1, 1.5f, 0.0f, true},     {Test_::Circle, 1, 0.0f, -1.5f, true},
    {Test_::Circle, 1, 1.5625f, 0.0f, false}, {Test_::Circle, 1, 1.25f, 1.25f, false},
    {Test_::Circle, 3, 1.0f, 0.0f, true},     {Test_::Circle, 4, 0.0f, -1.0f, true},
    {Test_::Circle, 3, 1.25f, 0.0f, false},   {Test_::Circle, 4, 0.0f, 1.0625f, false},
    {Test_::Circle, 5, 1.5f, -40.0f, true},   {Test_::Circle, 6, 0.0f, 1.0f, true},
    {Test_::Circle, 5, 0.0f, 1.0625f, false}, {Test_::Circle, 6, 1.5625f, 0.0f, false},
    {Test_::Circle, 7, 60.0f, 1.5f, true},    {Test_::Circle, 7, -60.0f, -1.5f, true},
    {Test_::Circle, 7, 0.0f, 1.5625f, false}, {Test_::Circle, 7, 0.0f, -1.5625f, false},
    {Test_::Circle, 0, 0.0f, 0.0f, false},    {Test_::Circle, 2, 0.0f, 0.0f, false},
    {Test_::At, 1, -1.5f, 0.0f, true},        {Test_::At, 1, 1.25f, -1.25f, false},
    {Test_::At, 3, 0.0f, 1.0f, true},         {Test_::At, 4, 1.25f, 0.0f, false},
    {Test_::At, 5, 1.5f, -9.0f, true},        {Test_::At, 6, 0.0f, 1.0625f, false},
    {Test_::At, 7, 70.0f, -1.5f, true},       {Test_::At, 7, 0.0f, 1.5625f, false},
    {Test_::At, -1, 0.0f, 0.0f, false},
};

TEST_F(HitTest, ShapeTableByClassWithInclusiveBounds) {
  for (const ShapeCase& c : kShapeCases) {
    SetUp();
    const std::string what = "test " + std::to_string(static_cast<int>(c.test)) + " class " +
                             std::to_string(c.hitClass) + " at " + std::to_string(c.dx) + ", " +
                             std::to_string(c.dy);
    // The At test's circle lies away from the enemy slot it damages.
    const float cx = c.test == Test_::At ? -3.0f : 2.0f;
    const float cy = c.test == Test_::At ? 1.0f : -1.0f;
    placeEnemy(4, 2.0f, -1.0f);
    placeShot(9, c.hitClass, cx + c.dx, cy + c.dy);
    switch (c.test) {
      case Test_::Box: hitTestShotVsEnemyBox(9, 4, 1.8f, 2.5f, 0.2f, 0.5f); break;
      case Test_::Circle: hitTestShotVsEnemy(9, 4, 1.0f, 0.5f); break;
      case Test_::At: hitTestShotVsEnemyAt(9, 4, cx, cy, 1.0f, 0.5f); break;
    }
    // Hit points and flash are checked together, so a test that flashes the enemy without damaging
    // it fails, and so does the reverse.
    EXPECT_EQ(g.enemyHp[4], c.hits ? 93 : 100) << what;
    EXPECT_EQ(g.enemyHitFlash[4], c.hits ? 100 : 0) << what;
  }
}

TEST_F(HitTest, ShotTestPreconditions) {
  struct Case {
    const char* what;
    void (*prepare)();
  } cases[] = {
      {"shot of age 0", [] { g.shotAge[9] = 0; }},
      {"free shot slot", [] { g.shotKind[9] = 0; }},
      {"enemy not hittable", [] { g.enemyHittable[4] = 0; }},
      {"group A already marked", [] { g.enemyHitMarkA[4] = 1; }},
  };
  for (const Case& c : cases) {
    SetUp();
    placeEnemy(4, 0.0f, 0.0f);
    // Class 3 stays in its slot after a hit and belongs to group A. The one shot therefore serves
    // all three tests, and lying at the enemy's centre it can be stopped only by the prepared
    // change.
    placeShot(9, 3, 0.0f, 0.0f);
    c.prepare();
    hitTestShotVsEnemy(9, 4, 1.0f, 0.5f);
    hitTestShotVsEnemyBox(9, 4, 1.8f, 2.5f, 0.2f, 0.5f);
    hitTestShotVsEnemyAt(9, 4, 0.0f, 0.0f, 1.0f, 0.5f);
    EXPECT_EQ(g.enemyHp[4], 100) << c.what;
  }
}

// Every scalar and every table of the state block: the plain values ahead of
// its models.
std::vector<unsigned char> plainState() {
  // The copy ends where meshShip1 begins, so it relies on the declaration order: a plain value
  // declared after that member would go unchecked.
  const auto* first = reinterpret_cast<const unsigned char*>(&g);
  const auto* end = reinterpret_cast<const unsigned char*>(&g.meshShip1);
  return std::vector<unsigned char>(first, end);
}

// The offset of the first byte that differs from `before`; -1 when none does.
long firstChange(const std::vector<unsigned char>& before) {
  const std::vector<unsigned char> now = plainState();
  // Both copies span the same members and have equal length, so mismatch cannot run past the end
  // of now.
  const auto at = std::mismatch(before.begin(), before.end(), now.begin());
  return at.first == before.end() ? -1 : static_cast<long>(at.first - before.begin());
}

TEST_F(HitTest, SlotIndexOutsideEitherTableChangesNothing) {
  // A busy frame: every shot lies on every enemy and every enemy is still
  // flashing from an earlier hit, so a test that read or wrote past a table's
  // end would find something to hit.
  for (int e = 0; e < kEnemySlots; ++e) {
    placeEnemy(e, 0.5f, 0.5f);
    g.enemyHitFlash[e] = 100;
    g.enemyHitFlashCounter[e] = 3;
  }
  for (int s = 0; s < kShotSlots; ++s) placeShot(s, 1, 0.5f, 0.5f);
  g.killMultiplier = 1;
  const std::vector<unsigned char> before = plainState();
  struct Case {
    int shot, enemy;
  };
  // Each index is tried just before its table, just past its end and at one extreme of int while
  // the other is valid. The last two cases have both wrong at once.
  const Case cases[] = {{-1, 4},          {kShotSlots, 4}, {INT_MIN, 4}, {9, -1},
                        {9, kEnemySlots}, {9, INT_MAX},    {-1, -1},     {kShotSlots, kEnemySlots}};
  for (const Case& c : cases) {
    for (Test_ test : {Test_::Box, Test_::Circle, Test_::At}) {
      SCOPED_TRACE(testing::Message() << "shot " << c.shot << " enemy " << c.enemy << " test "
                                      << static_cast<int>(test));
      switch (test) {
        case Test_::Box: hitTestShotVsEnemyBox(c.shot, c.enemy, 1.8f, 2.5f, 0.2f, 0.5f); break;
        case Test_::Circle: hitTestShotVsEnemy(c.shot, c.enemy, 1.0f, 0.5f); break;
        case Test_::At: hitTestShotVsEnemyAt(c.shot, c.enemy, 0.5f, 0.5f, 1.0f, 0.5f); break;
      }
      // Comparing the whole block, not just slots 9 and 4, also catches a write that lands in a
      // neighbouring table.
      EXPECT_EQ(firstChange(before), -1) << "the first changed byte of the state block";
    }
  }
  // The same busy frame with valid slots does hit: the cases above had
  // something to hit.
  hitTestShotVsEnemy(9, 4, 1.0f, 0.5f);
  EXPECT_EQ(g.enemyHp[4], 93);
  EXPECT_EQ(g.shotKind[9], 0);
}

TEST_F(HitTest, GroupMarksLetEachGroupHitOncePerFrame) {
  placeEnemy(4, 0.0f, 0.0f);
  placeShot(1, 3, 0.0f, 0.0f);
  placeShot(2, 3, 0.1f, 0.0f);  // same group A
  placeShot(3, 5, 0.0f, 0.0f);  // beam, group A too
  placeShot(4, 4, 0.0f, 0.0f);  // group B
  placeShot(5, 7, 0.0f, 0.0f);  // big orb, group B
  // Shot 1 takes mark A, which shuts out 2 and 3; shot 4 takes mark B, which shuts out 5. Two hits
  // of 7 leave 86.
  for (int s = 1; s <= 5; ++s) hitTestShotVsEnemy(s, 4, 1.0f, 0.5f);
  EXPECT_EQ(g.enemyHp[4], 100 - 2 * 7);
  EXPECT_EQ(g.enemyHitMarkA[4], 1);
  EXPECT_EQ(g.enemyHitMarkB[4], 1);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(g.shotKind[s], 1) << "piercing shots stay";
}

TEST_F(HitTest, OrdinaryShotIsRemovedAtOnceAndOnlySomeTestsSound) {
  struct Case {
    Test_ test;
    int sound;
  } cases[] = {{Test_::Box, 1}, {Test_::Circle, 0}, {Test_::At, 1}};
  for (const Case& c : cases) {
    SetUp();
    placeEnemy(4, 0.0f, 0.0f);
    // Enemy 5 shares the spot and carries no mark of its own, so nothing but the removal of the
    // shot can spare it.
    placeEnemy(5, 0.0f, 0.0f);
    placeShot(9, 1, 0.0f, 0.0f);
    for (int e = 4; e <= 5; ++e) {
      if (c.test == Test_::Box) hitTestShotVsEnemyBox(9, e, 1.8f, 2.5f, 0.2f, 0.5f);
      if (c.test == Test_::Circle) hitTestShotVsEnemy(9, e, 1.0f, 0.5f);
      if (c.test == Test_::At) hitTestShotVsEnemyAt(9, e, 0.0f, 0.0f, 1.0f, 0.5f);
    }
    EXPECT_EQ(g.enemyHp[4], 93);
    EXPECT_EQ(g.enemyHp[5], 100) << "the removed shot cannot hit a second enemy";
    EXPECT_EQ(g.shotKind[9], 0);
    EXPECT_EQ(g.shotX[9], -50.0f);
    EXPECT_EQ(g.sndShotHit, c.sound);
  }
}

// While the power shot is active the multiplier is twice its level, so level 3 gives 6. A running
// bomb, or no active power shot, brings it to 1 whatever the level.
TEST_F(HitTest, KillMultiplierOfADamagingHit) {
  struct Case {
    int powerShotActive, level, bombActive, expected;
  } cases[] = {{1, 3, 0, 6}, {1, 2, 0, 4}, {1, 1, 0, 2}, {1, 3, 1, 1}, {0, 3, 0, 1}};
  for (const Case& c : cases) {
    SetUp();
    g.powerShotActive = c.powerShotActive;
    g.powerShotLevel = c.level;
    g.bombActive = c.bombActive;
    placeEnemy(4, 0.0f, 0.0f);
    placeShot(9, 1, 0.0f, 0.0f);
    hitTestShotVsEnemy(9, 4, 1.0f, 0.5f);
    EXPECT_EQ(g.killMultiplier, c.expected);
  }
}

// ---- Bullets against the ship -------------------------------------------------------------

TEST_F(HitTest, BulletExactlyRadiusAwayHitsAndDestroysTheShip) {
  g.playerX = 1.0f;
  g.playerY = -2.0f;
  // The distance is 1.25 - 1 = 0.25, equal to the radius passed, so the bound is inclusive. Floats
  // hold these values exactly, which lets the test sit right on the edge.
  placeBullet(7, BulletKind::Pellet, 1.25f, -2.0f);
  hitTestBulletVsPlayer(0, 7, 0.25f);
  EXPECT_EQ(g.playerState, PlayerState::Destroyed);
  EXPECT_EQ(g.playerStateCounter, 0);
  EXPECT_EQ(g.playerBlink, 1);
  EXPECT_EQ(g.sndExplosion1, 1);
  EXPECT_EQ(g.effectKind[0], EffectKind::DeathRing);
  EXPECT_EQ(g.effectKind[1], EffectKind::PlayerExplosion);
  EXPECT_EQ(g.bulletKind[7], BulletKind::Pellet) << "the bullet itself stays";
}

// Blinking, a counter of 0 or 1 and a running bomb each protect the ship, but they must stop only
// the hit. If they also skipped the field check, bullets past the edge would keep their slots for
// as long as the protection lasts.
TEST_F(HitTest, ShipThatCannotBeHitStillLetsOffFieldBulletsGo) {
  struct Case {
    const char* what;
    int blink, counter, bomb;
  } cases[] = {
      {"blinking", 1, 10, 0},
      {"counter 0", 0, 0, 0},
      {"counter 1", 0, 1, 0},
      {"bomb running after the blink was cleared", 0, 150, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    g.playerBlink = c.blink;
    g.playerStateCounter = c.counter;
    g.bombActive = c.bomb;
    placeBullet(7, BulletKind::Pellet, 0.0f, 0.0f);
    placeBullet(8, BulletKind::Pellet, 9.75f, 0.0f);  // exactly 9.5 + r
    hitTestBulletVsPlayer(0, 7, 0.25f);
    hitTestBulletVsPlayer(0, 8, 0.25f);
    hitTestPointVsPlayer(0.0f, 0.0f, 0.5f);
    EXPECT_EQ(g.playerState, PlayerState::Playing) << c.what;
    EXPECT_EQ(g.bulletKind[7], BulletKind::Pellet) << c.what;
    EXPECT_EQ(g.bulletKind[8], 0) << c.what;
  }
}

TEST_F(HitTest, OffFieldBoundsOnEachSide) {
  const struct {
    float x, y;
    bool removed;
  } cases[] = {{9.75f, 0.0f, true},  {-9.75f, 0.0f, true}, {0.0f, 9.75f, true},
               {0.0f, -9.75f, true}, {9.625f, 9.625f, false}, {-9.625f, -9.625f, false}};
  // The limit is 9.5 + 0.25 = 9.75, inclusive and taken on each axis by itself. The corner at
  // (9.625, 9.625) stays although it is about 13.6 from the centre.
  for (const auto& c : cases) {
    SetUp();
    // Table 2, slot 3 is flat index 1027; using a table other than 0 shows that the table number
    // takes part in the lookup.
    placeBullet(2 * 512 + 3, BulletKind::Pellet, c.x, c.y);
    hitTestBulletVsPlayer(2, 3, 0.25f);
    EXPECT_EQ(g.bulletKind[2 * 512 + 3] == 0, c.removed) << c.x << ", " << c.y;
  }
}

// The order is bomb, shield, hit count, destruction. A bomb saves the ship if the latch is set,
// the button has been held for at most 6 frames and a bomb is left; it costs one bomb and leaves
// the shield unspent.
TEST_F(HitTest, OnPlayerHitTakesTheFirstCaseThatApplies) {
  struct Case {
    const char* what;
    int bombLatch, bombHeld, bombs, shield, hitCountMode;
    int state, bombsAfter, bombActive, shieldAfter, hits;
  } cases[] = {
      {"fresh bomb press saves the ship", 1, 4, 2, 1, 1, 1, 1, 1, 1, 0},
      {"bomb press of 6 frames still counts", 1, 6, 1, 0, 0, 1, 0, 1, 0, 0},
      {"bomb press of 7 frames is too old", 1, 7, 2, 0, 0, 0, 2, 0, 0, 0},
      {"no bombs left: shield", 1, 2, 0, 1, 1, 1, 0, 0, 0, 0},
      {"shield before hit counting", 0, 0, 3, 1, 1, 1, 3, 0, 0, 0},
      {"hit-count mode", 0, 0, 5, 0, 1, 1, 2, 0, 0, 1},
      {"destroyed", 0, 0, 3, 0, 0, 0, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    g.bombLatch = c.bombLatch;
    g.bombHeldFrames = c.bombHeld;
    g.bombs = c.bombs;
    g.shieldOn = c.shield;
    g.hitCountMode = c.hitCountMode;
    placeBullet(20, BulletKind::Needle, 5.0f, 5.0f);
    onPlayerHit();
    EXPECT_EQ(g.playerState, c.state) << c.what;
    // A counted hit also changes the bombs, here from 5 to 2, while a shield hit leaves them as
    // they were.
    EXPECT_EQ(g.bombs, c.bombsAfter) << c.what;
    EXPECT_EQ(g.bombActive, c.bombActive) << c.what;
    EXPECT_EQ(g.shieldOn, c.shieldAfter) << c.what;
    EXPECT_EQ(g.hitCount, c.hits) << c.what;
    // A hit taken by the shield starts no blink, so its cover ends with the frame. The other
    // outcomes set the blink, the bomb row included although it has a shield.
    EXPECT_EQ(g.playerBlink, c.shield && !c.bombActive ? 0 : 1) << c.what;
    // The far needle goes when the shield or the hit count absorbs the hit. A saving bomb and a
    // destroyed ship both leave it in place.
    const bool wiped = !c.bombActive && (c.shield || c.hitCountMode);
    EXPECT_EQ(g.bulletKind[20] == 0, wiped) << c.what;
  }
}

TEST_F(HitTest, WipeKeepsTheBombsPiecesAndTheirRecords) {
  const int kinds[] = {BulletKind::Pellet, BulletKind::BombLaser, BulletKind::BombLaserTrail,
                       BulletKind::BombBlast, BulletKind::ProximityShell, 12345};
  // Steps of 250 put the kinds at slots 100 to 1350, two in each table of 512, so a wipe that
  // stopped after the first table would fail. The unknown kind 12345 must go as well.
  for (int k = 0; k < 6; ++k) g.bulletKind[100 + k * 250] = kinds[k];
  // Records in state 1 are freed and the one in state 2 is kept. Records 0 and 511 check both ends
  // of the list.
  g.bulletLinks[0].state = 1;
  g.bulletLinks[1].state = 2;
  g.bulletLinks[511].state = 1;
  bulletWipe();
  const int after[] = {0, BulletKind::BombLaser, BulletKind::BombLaserTrail, BulletKind::BombBlast,
                       0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g.bulletKind[100 + k * 250], after[k]) << kinds[k];
  EXPECT_EQ(g.bulletLinks[0].state, 0);
  EXPECT_EQ(g.bulletLinks[1].state, 2);
  EXPECT_EQ(g.bulletLinks[511].state, 0);
}

TEST_F(HitTest, ShieldHitEndsEveryHitOnTheShipThatFrame) {
  // A needle right on the ship: its centre test takes the shield, and its
  // point tests must not take the ship as well.
  g.shieldOn = 1;
  // Slot 1 still has its reset position, which is the origin where the ship stands.
  g.bulletKind[1] = BulletKind::Needle;
  g.bulletSpeed[1] = 0.0f;
  updateDrawSpriteBullets();
  EXPECT_EQ(g.shieldOn, 0);
  EXPECT_EQ(g.playerState, PlayerState::Playing);
  EXPECT_EQ(g.bulletKind[1], 0) << "the shield wiped the needle";

  // The next frame hits normally.
  g.modeClock += 1;
  // With modeClock advanced, the earlier shield hit no longer covers the ship. The wipe emptied
  // the slot, so the needle is put back at age 0.
  g.bulletKind[1] = BulletKind::Needle;
  g.bulletAge[1] = 0;
  updateDrawSpriteBullets();
  EXPECT_EQ(g.playerState, PlayerState::Destroyed);
}

TEST_F(HitTest, ShieldTakenByAPointTestAlsoCoversTheLaterBulletPasses) {
  g.shieldOn = 1;
  hitTestPointVsPlayer(0.0f, 0.0f, 0.5f);  // e.g. the vortex, before the bullet passes
  ASSERT_EQ(g.shieldOn, 0);
  // This motionless bullet lies on the ship after the shield is gone. modeClock has not moved, so
  // both passes belong to the frame of the point test and must respect its hit.
  spawnEnemyBullet(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, BulletKind::BigBullet);
  updateDrawMeshBullets();
  updateDrawSpriteBullets();
  EXPECT_EQ(g.playerState, PlayerState::Playing);
}

TEST_F(HitTest, OffFieldRemovalHandsTheLinkRecordBack) {
  // 600 linked bullets pushed off the field one after another: each must
  // give its record back, or spawns stop after 502.
  for (int n = 0; n < 600; ++n) {
    spawnLinkedBullet(0.0f, 0.0f, 0.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.1f, 0.0f, 0.0f,
                      BulletKind::CurvingComet);
    ASSERT_EQ(g.bulletKind[1], BulletKind::CurvingComet) << "spawn " << n;
    // 11 lies beyond the limit of 9.5 + 0.4 = 9.9, so the hit test removes the bullet and slot 1
    // is free for the next spawn.
    g.bulletX[1] = 11.0f;
    hitTestBulletVsPlayer(0, 1, 0.4f);
    ASSERT_EQ(g.bulletKind[1], 0);
  }
  spawnLinkedBullet(0.0f, 0.0f, 0.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.1f, 0.0f, 0.0f,
                    BulletKind::HomingOrb);
  EXPECT_EQ(g.bulletKind[1], BulletKind::HomingOrb);
  // The orb just spawned is still live, and record 0 is left out of the check; the records from 1
  // up must be free again.
  for (int r = 1; r < kLinkRecords; ++r) EXPECT_EQ(g.bulletLinks[r].state, 0) << r;
}

TEST_F(HitTest, OffFieldDebrisLeavesTheRecordItsPictureNumberNames) {
  g.bulletLinks[3].state = 1;
  placeBullet(5, BulletKind::Debris, -11.0f, 0.0f);
  // For debris this field holds a picture number, not a record. Freeing record 3 on its removal
  // would take the record from a bullet that still uses it.
  g.bulletLink[5] = 3;
  hitTestBulletVsPlayer(0, 5, 0.4f);
  EXPECT_EQ(g.bulletKind[5], 0);
  EXPECT_EQ(g.bulletLinks[3].state, 1);
  // A bullet test outside the table is ignored.
  hitTestBulletVsPlayer(3, 0, 0.4f);
  // Table 0, slot 512 would be flat index 512, the first slot of table 1, so the slot needs its
  // own bound and a check on the flat index is not enough.
  hitTestBulletVsPlayer(0, 512, 0.4f);
  hitTestBulletVsPlayer(-1, 0, 0.4f);
}

}  // namespace
