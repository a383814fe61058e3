// The enemy-bullet table: spawners, link records, and the two passes' kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "combat/combat.h"
#include "combat/enemy_bullets.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/render.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

// Tests place bullets through the spawners or straight into the arrays, run a pass per frame and
// read the tables back. On a fresh table the first spawn lands in entry 1 and the first linked
// spawn takes record 0, which is why those two numbers appear throughout.
class EnemyBulletTest : public testsupport::RecordingGameTest {
 protected:
  // The fixture is constructed before SetUp is called, so both flags are already in place when the
  // base class sets up.
  EnemyBulletTest() {
    startValues = false;
    quadBuffers = false;
  }
  // Also called again inside a test to start a case afresh.
  void SetUp() override {
    RecordingGameTest::SetUp();
    endShipHitFrame();
    // The ship far from everything and not hittable unless a test says so.
    g.playerX = 0.0f;
    g.playerY = -7.0f;
    g.playerBlink = 1;
  }
  // The bullet tables are global, so whatever a test leaves in them is wiped before the next test
  // starts.
  void TearDown() override {
    RecordingGameTest::TearDown();
    resetGameState();
  }
  // Counts quads since the last clearCalls(), so a test that wants the figure for one frame clears
  // the recording first.
  int draws() const {
    int n = 0;
    for (const RecordedCall& c : rec->calls())
      if (c.op == CallOp::DrawPrimitive) ++n;
    return n;
  }
  // Kind 0 means a free entry, so countKind(0) gives the number of unused ones, the reserved slots
  // included.
  static int countKind(int kind) {
    int n = 0;
    for (int i = 0; i < kBulletSlots; ++i) n += g.bulletKind[i] == kind;
    return n;
  }
  // Spawns a bullet with a link record at z 0. The meaning of each parameter depends on the kind:
  // index 3 is the scale for a proximity shell and the picture for a homing comet.
  static void linked(int kind, float x, float y, float heading, float speed,
                     std::vector<float> p) {
    // Missing parameters become 0, so a test lists just the leading ones it cares about.
    p.resize(10, 0.0f);
    spawnLinkedBullet(x, y, 0.0f, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                      heading, speed, 0.0f, 0.0f, kind);
  }
  // Goes from the bullet to its link record and reads one of the ten parameters. It makes sense
  // only while the entry holds a kind that owns a record: once an entry is reused, the same call
  // reads the new bullet's record.
  static float param(int entry, int k) { return g.bulletLinks[g.bulletLink[entry]].params[k].f; }
  // One game frame for the bullets: the mesh pass, then the sprite pass.
  static void frame() {
    updateDrawMeshBullets();
    updateDrawSpriteBullets();
  }
};

// ---- Spawners --------------------------------------------------------------------------

TEST_F(EnemyBulletTest, SpawnersFillBank0Slots1To499ThenBanks1And2) {
  // Entry 0 of each bank is skipped, so the first bullet goes to entry 1, and 498 more fill the
  // bank up to slot 499. The next one must jump to 513, which is bank 1 slot 1.
  spawnEnemyBullet(1.0f, 2.0f, 3.0f, 45.0f, 0.5f, BulletKind::Pellet);
  EXPECT_EQ(g.bulletKind[0], 0);
  EXPECT_EQ(g.bulletKind[1], BulletKind::Pellet);
  for (int n = 1; n < 499; ++n) spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::Needle);
  EXPECT_EQ(g.bulletKind[499], BulletKind::Needle);
  EXPECT_EQ(g.bulletKind[500], 0);
  spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::DartA);
  EXPECT_EQ(g.bulletKind[513], BulletKind::DartA);
  // One bullet more than fits: bank 1 has 498 places left and bank 2 has 499, 997 in all for 998
  // requests. The table then holds 3 x 499 = 1497.
  for (int n = 0; n < 2 * 499; ++n) spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::DartB);
  EXPECT_EQ(countKind(0), kBulletSlots - 1497);
  for (int bank = 0; bank < 3; ++bank) {
    EXPECT_EQ(g.bulletKind[bank * 512], 0);
    for (int slot = 500; slot < 512; ++slot) EXPECT_EQ(g.bulletKind[bank * 512 + slot], 0);
  }

  // A full table writes nothing, through any spawner.
  struct Snapshot {
    int kind[kBulletSlots], age[kBulletSlots], link[kBulletSlots];
    float x[kBulletSlots], y[kBulletSlots], heading[kBulletSlots], speed[kBulletSlots];
    BulletLinkRecord links[kLinkRecords];
  };
  // Copies the columns and all the link records, so a spawner that claims a record before it finds
  // the bullet table full is caught too.
  auto take = [] {
    Snapshot s;
    std::memcpy(s.kind, g.bulletKind, sizeof s.kind);
    std::memcpy(s.age, g.bulletAge, sizeof s.age);
    std::memcpy(s.link, g.bulletLink, sizeof s.link);
    std::memcpy(s.x, g.bulletX, sizeof s.x);
    std::memcpy(s.y, g.bulletY, sizeof s.y);
    std::memcpy(s.heading, g.bulletHeading, sizeof s.heading);
    std::memcpy(s.speed, g.bulletSpeed, sizeof s.speed);
    std::memcpy(s.links, g.bulletLinks, sizeof s.links);
    return s;
  };
  static Snapshot before, after;
  before = take();
  spawnEnemyBullet(5, 5, 5, 5, 5, BulletKind::Pellet);
  spawnEnemyBulletAhead(5, 5, 5, 1, 5, 5, BulletKind::Pellet);
  spawnEnemyBulletOffset(5, 5, 5, 1, 1, 5, 5, BulletKind::Pellet);
  linked(BulletKind::ProximityShell, 5, 5, 0, 0, {1, 2, 3});
  spawnBulletWithVelocity(5, 5, 5, BulletKind::Debris, 1, 2, 3, 4, 5);
  after = take();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  // A freed entry in bank 2 is found again.
  g.bulletKind[2 * 512 + 17] = 0;
  spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::SmallBullet);
  EXPECT_EQ(g.bulletKind[2 * 512 + 17], BulletKind::SmallBullet);
}

TEST_F(EnemyBulletTest, SpawnersStartPointsAndFields) {
  g.bulletVelX[1] = 7.0f;  // fields a spawner does not name stay as they were
  g.bulletAge[1] = 33;
  // With an offset distance of 0, the offset direction of 123 degrees has no effect, and the start
  // point must be exact. The bullet's own heading, 10, is a separate argument.
  spawnEnemyBulletOffset(1.0f, 2.0f, 0.5f, 123.0f, 0.0f, 10.0f, 0.3f, BulletKind::Pellet);
  EXPECT_EQ(g.bulletX[1], 1.0f);
  EXPECT_EQ(g.bulletY[1], 2.0f);
  EXPECT_EQ(g.bulletZ[1], 0.5f);
  EXPECT_EQ(g.bulletHeading[1], 10.0f);
  EXPECT_EQ(g.bulletSpeed[1], 0.3f);
  EXPECT_EQ(g.bulletAge[1], 0);
  EXPECT_EQ(g.bulletVelX[1], 7.0f);

  spawnEnemyBulletOffset(1.0f, 2.0f, 0.0f, 90.0f, 2.0f, 0.0f, 0.0f, BulletKind::Pellet);
  EXPECT_EQ(g.bulletX[2], 1.0f + headingX(90.0f, 2.0f));
  EXPECT_EQ(g.bulletY[2], 2.0f + headingY(90.0f, 2.0f));

  // Here one heading serves both for the offset and for the flight. A distance of 3 moves the
  // start point along it, while -3 is treated as no offset, not as a step backwards.
  spawnEnemyBulletAhead(1.0f, 2.0f, 0.0f, 3.0f, 180.0f, 0.1f, BulletKind::Needle);
  EXPECT_EQ(g.bulletX[3], 1.0f + headingX(180.0f, 3.0f));
  EXPECT_EQ(g.bulletY[3], 2.0f + headingY(180.0f, 3.0f));
  spawnEnemyBulletAhead(1.0f, 2.0f, 0.0f, -3.0f, 180.0f, 0.1f, BulletKind::Needle);
  EXPECT_EQ(g.bulletX[4], 1.0f);
  EXPECT_EQ(g.bulletY[4], 2.0f);

  // Debris has no link record: the link field takes a plain number, the heading field its scale
  // and the speed field its lifetime in frames. Code that follows bulletLink must therefore check
  // the kind first.
  spawnBulletWithVelocity(1.0f, 2.0f, 3.0f, BulletKind::Debris, 4, 0.75f, 12, -3, 5);
  EXPECT_EQ(g.bulletLink[5], 4);
  EXPECT_EQ(g.bulletHeading[5], 0.75f);
  EXPECT_EQ(g.bulletSpeed[5], 12.0f);
  EXPECT_EQ(g.bulletVelX[5], -3.0f);
  EXPECT_EQ(g.bulletVelY[5], 5.0f);
}

TEST_F(EnemyBulletTest, LinkedSpawnTakesARecordAndCopiesItsParameters) {
  float nan;
  // A NaN with extra bits set. It never compares equal to itself, so the check below looks at the
  // raw bits, and they must come through the copy unchanged.
  const uint32_t bits = 0x7fc01234u;
  std::memcpy(&nan, &bits, 4);
  // Marks record 0 as taken, so that the spawn must pick record 1. This makes the record number
  // differ from the one a fresh table would give.
  g.bulletLinks[0].state = 1;
  spawnLinkedBullet(1, 2, 3, 0.5f, nan, 3, 4, 5, 6, 7, 8, 9, 10.5f, 45, 0.2f, 0, 0,
                    BulletKind::ProximityShell);
  EXPECT_EQ(g.bulletLink[1], 1);
  EXPECT_EQ(g.bulletLinks[1].state, 1);
  EXPECT_EQ(g.bulletLinks[1].params[0].f, 0.5f);
  EXPECT_EQ(static_cast<uint32_t>(g.bulletLinks[1].params[1].i), bits);
  EXPECT_EQ(g.bulletLinks[1].params[9].f, 10.5f);
  // A bomb laser's record gets state 2 instead of 1, which is what keeps it through the wipe at
  // the end of this test.
  linked(BulletKind::BombLaser, 0, 0, 0, 2.0f, {1, 2});
  EXPECT_EQ(g.bulletLinks[2].state, 2);

  // Records 502..511 are never handed out; with 0..501 taken, nothing is
  // written into the free entry the spawn found.
  for (int r = 0; r < kLinkSpawnRecords; ++r)
    if (g.bulletLinks[r].state == 0) g.bulletLinks[r].state = 1;
  // Entry 3 is the next free one. Odd values are planted in it so that a spawn which fills the
  // entry before it looks for a record would be noticed.
  g.bulletLink[3] = 77;
  g.bulletX[3] = -4.0f;
  linked(BulletKind::ProximityShell, 1, 1, 0, 0, {1});
  EXPECT_EQ(g.bulletKind[3], 0);
  EXPECT_EQ(g.bulletLink[3], 77);
  EXPECT_EQ(g.bulletX[3], -4.0f);
  EXPECT_EQ(g.bulletLinks[502].state, 0);

  // The wipe frees state 1 only.
  bulletWipe();
  EXPECT_EQ(g.bulletLinks[1].state, 0);
  EXPECT_EQ(g.bulletLinks[2].state, 2);
  EXPECT_EQ(g.bulletKind[2], BulletKind::BombLaser);
}

// ---- Sprite kinds ------------------------------------------------------------------------

TEST_F(EnemyBulletTest, SpinningBulletAtSpeedZeroStaysAndSpins) {
  // With speed 0 the position must stay exactly as spawned, while the picture turns 124 degrees a
  // frame.
  spawnEnemyBullet(2.0f, 3.0f, 0.25f, 0.0f, 0.0f, BulletKind::SpinningBullet);
  for (int age = 1; age <= 4; ++age) {
    rec->clearCalls();
    updateDrawSpriteBullets();
    EXPECT_EQ(g.bulletX[1], 2.0f);
    EXPECT_EQ(g.bulletY[1], 3.0f);
    Matrix want, m;
    matrixScaling(&want, 0.25f, 0.25f, 1.0f);
    // The angle is not wrapped: age 4 gives 496 degrees, not 136. The matrices are compared byte
    // for byte, so the factors must also be multiplied in the same order: scale, turn, move.
    matrixRotationZ(&m, static_cast<float>(age * 124) * kDegToRad);
    matrixMultiply(&want, &want, &m);
    matrixTranslation(&m, 2.0f, 3.0f, 0.25f);
    matrixMultiply(&want, &want, &m);
    EXPECT_EQ(std::memcmp(&rec->transform(D3DTS_WORLD), &want, sizeof want), 0) << age;
    EXPECT_EQ(draws(), 1);
  }
  // The pass marks live entries in this array; an unused entry stays 0.
  EXPECT_EQ(g.bulletLiveFlag[1], 1);
  EXPECT_EQ(g.bulletLiveFlag[2], 0);
}

TEST_F(EnemyBulletTest, NeedleGrazingDiagonallyHitsAtAPointAheadOfItsCentre) {
  // Undoes the fixture's protection so that the ship can be hit at all.
  g.playerBlink = 0;
  g.playerState = PlayerState::Playing;
  g.playerStateCounter = 10;
  g.playerY = 0.0f;
  // Pointing up, its centre 0.235 from the ship: the centre test misses,
  // the point 0.18 ahead (0.07 away) hits.
  const float hx = headingX(0.0f, 0.18f), hy = headingY(0.0f, 0.18f);
  // Worked backwards from the point that should hit: the lead of 0.18 is subtracted, so that point
  // falls at (0.05, -0.05), about 0.07 from the ship at the origin.
  spawnEnemyBullet(0.05f - hx, -hy - 0.05f, 0.0f, 0.0f, 0.0f, BulletKind::Needle);
  updateDrawSpriteBullets();
  EXPECT_EQ(g.playerState, PlayerState::Destroyed);
}

TEST_F(EnemyBulletTest, ShellEndsInOneBlastAndLeavesTheEntryToIt) {
  // Fuse out and past the edge on the same frame: one blast.
  linked(BulletKind::ProximityShell, 8.95f, 0.0f, 90.0f, 0.1f, {0, 0, 0, 2.0f, 1.0f});
  const float vx = headingX(90.0f, 0.1f);
  g.bulletKind[2] = BulletKind::Pellet;  // keep entry 2 out of the way
  updateDrawSpriteBullets();
  EXPECT_EQ(countKind(BulletKind::Blast), 1);
  EXPECT_EQ(countKind(BulletKind::ProximityShell), 0);
  EXPECT_EQ(g.sndExplosion6, 1);
  // The blast took the shell's own entry and record; the shell's last steps
  // did not touch it.
  ASSERT_EQ(g.bulletKind[1], BulletKind::Blast);
  // A proximity shell moves first and blasts afterwards, so its blast stands at the moved
  // position. A homing shell does it the other way round.
  EXPECT_EQ(g.bulletX[1], 8.95f + vx);
  // Anything the shell still did after spawning its blast would show here as a leftover heading of
  // 90 or an age above 0.
  EXPECT_EQ(g.bulletHeading[1], 0.0f);
  EXPECT_EQ(g.bulletAge[1], 0);
  EXPECT_EQ(g.bulletLinks[g.bulletLink[1]].state, 1);
  // The shell's scale of 2, its parameter 3, becomes parameter 1 of the blast.
  EXPECT_EQ(param(1, 1), 2.0f);
}

TEST_F(EnemyBulletTest, MinesEndingRules) {
  // A timed mine drifting past y = 8 before its wait is over: no blast.
  linked(BulletKind::TimedMine, 0.0f, 7.95f, 0.0f, 0.1f, {50, 50, 1.0f});
  updateDrawSpriteBullets();
  EXPECT_EQ(g.bulletKind[1], 0);
  EXPECT_EQ(g.bulletLinks[0].state, 0);
  EXPECT_EQ(countKind(BulletKind::Blast), 0);

  // A delayed mine armed at age 37 blasts 19 frames later.
  SetUp();
  g.playerY = 5.0f;
  // The ship waits 5 away until frame 37, then is placed 0.5 from the mine, which arms it on that
  // same frame.
  linked(BulletKind::DelayedMine, 0.0f, 0.0f, 0.0f, 0.0f, {1.5f, 1.0f});
  int armedAt = 0, blastAt = 0;
  for (int f = 1; f <= 100 && blastAt == 0; ++f) {
    if (f == 37) g.playerY = 0.5f;
    updateDrawSpriteBullets();
    // Parameter 9 turns to 1 when the mine is armed. The kind is tested first because the entry
    // may later belong to the blast, whose parameters mean something else.
    if (armedAt == 0 && g.bulletKind[1] == BulletKind::DelayedMine && param(1, 9) == 1.0f)
      armedAt = f;
    if (countKind(BulletKind::Blast) == 1) blastAt = f;
  }
  EXPECT_EQ(armedAt, 37);
  EXPECT_EQ(blastAt, 37 + 19);
}

TEST_F(EnemyBulletTest, CometShedsDebrisAndOutOfRangePicturesDrawNothing) {
  const struct {
    float picture;
    // The comet hands its picture number to its debris, so a number from 0 to 5 gives two quads
    // and one outside that range gives none. The value 1e10 does not fit an int, so the range has
    // to be tested before any conversion.
    int drawsPerFrame;
  } cases[] = {{0.0f, 2}, {5.0f, 2}, {6.0f, 0}, {-1.0f, 0}, {1e10f, 0}};
  for (const auto& c : cases) {
    SetUp();
    linked(BulletKind::HomingComet, 0.0f, 0.0f, 0.0f, 0.01f, {0.5f, 0, 0, c.picture, 3.0f});
    rec->clearCalls();
    // The debris is drawn on the frame it appears, because the pass works upward through the
    // entries and reaches entry 2 after the comet in entry 1.
    updateDrawSpriteBullets();  // the comet, then its first debris in entry 2
    // The picture affects drawing only: the debris is shed even when nothing can be shown. It gets
    // the comet's parameter 0 as its scale and parameter 4 as its lifetime.
    EXPECT_EQ(g.bulletKind[2], BulletKind::Debris) << c.picture;
    EXPECT_EQ(g.bulletHeading[2], 0.5f);
    EXPECT_EQ(g.bulletSpeed[2], 3.0f);
    EXPECT_EQ(draws(), c.drawsPerFrame) << c.picture;
  }
  // Debris lives int(lifetime) frames.
  SetUp();
  spawnBulletWithVelocity(0, 0, 0, BulletKind::Debris, 2, 0.5f, 3, 0, 0);
  int frames = 0;
  while (g.bulletKind[1] == BulletKind::Debris && frames < 10) {
    updateDrawSpriteBullets();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
}

TEST_F(EnemyBulletTest, BombLaserFliesStraightForFourFramesAndLaysTrail) {
  // The target is 8 to the left, but the laser first goes straight up. It covers its speed of 2 in
  // ten steps of 0.2 and leaves one trail piece for each.
  linked(BulletKind::BombLaser, 0.0f, 0.0f, 0.0f, 2.0f, {-8.0f, 0.0f});
  updateDrawSpriteBullets();
  EXPECT_EQ(countKind(BulletKind::BombLaserTrail), 10);
  EXPECT_EQ(g.bulletHeading[1], 0.0f);
  EXPECT_EQ(g.bulletTurnDelta, 0.0f);
  EXPECT_NEAR(g.bulletY[1], 2.0f, 1e-5f);
  EXPECT_EQ(g.bulletLiveFlag[1], 0) << "the bomb's lasers are not counted";
  // Runs until the laser ends, with 200 frames as a limit. The wipe does not free a record in
  // state 2, so the laser has to release it itself when it ends.
  for (int f = 0; f < 200 && g.bulletKind[1] == BulletKind::BombLaser; ++f) frame();
  EXPECT_NE(g.bulletKind[1], BulletKind::BombLaser);
  EXPECT_EQ(g.bulletLinks[0].state, 0);
  EXPECT_EQ(g.sndExplosion6, 1);
}

TEST_F(EnemyBulletTest, CurvingCometKeepsItsOwnBoundsOffUntilLongAfterItsTurn) {
  // Scale 1: the player test's bound is 9.5 + 0.8 = 10.3; the comet's own is
  // 10, held off until age > 1 + 1 + 100.
  const struct {
    float x;
    int age;  // before the frame
    // At x = 10.1 the comet is inside the 10.3 bound but outside its own 10. Starting from age 101
    // the frame runs at 102, which is not above 102, so it stays; from 102 it runs at 103 and is
    // freed. At 10.4 the wider bound removes it at once.
    bool freed;
  } cases[] = {{10.1f, 0, false}, {10.1f, 101, false}, {10.1f, 102, true}, {10.4f, 0, true}};
  for (const auto& c : cases) {
    SetUp();
    linked(BulletKind::CurvingComet, c.x, 0.0f, 0.0f, 0.0f, {1.0f, 5, 0, 1, 1, 1, 0, 0, 0});
    // Set directly to reach the late ages without running a hundred frames.
    g.bulletAge[1] = c.age;
    updateDrawSpriteBullets();
    EXPECT_EQ(g.bulletKind[1] == 0, c.freed) << c.x << " age " << c.age + 1;
    EXPECT_EQ(g.bulletLinks[0].state == 0, c.freed) << c.x << " age " << c.age + 1;
  }
}

TEST_F(EnemyBulletTest, BombLaserTrailWidthOverItsTwelveFrames) {
  spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::BombLaserTrail);
  const float step = 0.015f;
  // The trail keeps its width in the speed column. It starts at 0.01, gains five steps to 0.085 at
  // age 6, holds at 7, then falls to 0.025 at age 11. The same additions are repeated here because
  // the widths are compared exactly.
  float want = 0.01f;
  for (int age = 1; age <= 12; ++age) {
    if (age >= 2 && age <= 6) want += step;
    if (age >= 8) want -= step;
    rec->clearCalls();
    updateDrawSpriteBullets();
    EXPECT_EQ(draws(), 1) << age;
    // On frame 12 the entry is freed, so the width is no longer compared, although the trail is
    // still drawn once more.
    if (age < 12) {
      EXPECT_EQ(g.bulletSpeed[1], want) << age;
    }
    EXPECT_EQ(g.bulletLiveFlag[1], 0) << age;
  }
  EXPECT_EQ(g.bulletKind[1], 0);
}

// ---- Mesh kinds ----------------------------------------------------------------------------

TEST_F(EnemyBulletTest, MeshKindLifetimes) {
  // Each row runs one kind alone in entry 1 and counts mesh passes until the entry changes. Rows
  // without parameters use the plain spawner and take no link record.
  struct Case {
    const char* what;
    int kind;
    std::vector<float> params;
    // The small blast reads this column as its size and not as a direction.
    float heading;  // the small blast keeps its size here
    int lifetime;
  } cases[] = {
      {"homing orb 30 + 120 + 30", BulletKind::HomingOrb, {30, 1, 0, 120}, 0, 180},
      {"homing orb with fractional parameters", BulletKind::HomingOrb, {10.5f, 1, 0, 0.25f}, 0,
       22},
      {"homing orb without growth frames", BulletKind::HomingOrb, {0, 1, 0, 5}, 0, 6},
      {"blast", BulletKind::Blast, {0, 2.0f}, 0, 65},
      {"small blast", BulletKind::SmallBlast, {}, 1.0f, 50},
      {"bomb blast", BulletKind::BombBlast, {}, 0, 20},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.params.empty()) {
      spawnEnemyBullet(0, 0, 0, c.heading, 0, c.kind);
    } else {
      linked(c.kind, 0, 0, c.heading, 0, c.params);
    }
    int frames = 0;
    while (g.bulletKind[1] == c.kind && frames < 1000) {
      updateDrawMeshBullets();
      ++frames;
      // Parameter 9 holds the orb's current scale. A growth time of 0 frames must not be divided
      // by, or the scale would stop being finite.
      if (c.kind == BulletKind::HomingOrb) {
        ASSERT_TRUE(std::isfinite(param(1, 9))) << c.what;
      }
    }
    EXPECT_EQ(frames, c.lifetime) << c.what;
    EXPECT_EQ(g.bulletLinks[0].state, 0) << c.what;
  }
}

TEST_F(EnemyBulletTest, BlastScaleOverItsLife) {
  // Parameter 1 is the full size and parameter 0 the running scale. It reaches 2.01 at age 40,
  // holds through 59, then loses 0.075 x 2.0 = 0.15 on each of the last six frames: 2.01 - 0.9 =
  // 1.11.
  linked(BulletKind::Blast, 0, 0, 0, 0, {0, 2.0f});
  std::vector<float> scale(66);
  for (int age = 1; age <= 65; ++age) {
    updateDrawMeshBullets();
    // Record 0 is read directly rather than through the entry, because the blast is gone after
    // frame 65 while the freed record still holds its last scale.
    scale[age] = g.bulletLinks[0].params[0].f;
  }
  EXPECT_NEAR(scale[40], 2.01f, 1e-5f);
  EXPECT_EQ(scale[59], scale[40]);
  EXPECT_NEAR(scale[65], 1.11f, 1e-5f);
  EXPECT_EQ(g.bulletKind[1], 0);
}

TEST_F(EnemyBulletTest, RingEmitterFiresWhenAgeMatchesItsSlot) {
  // Fills the lower entries so that the emitter lands in slot 87. Its firing frames 37, 87 and 137
  // are 50 apart and share the remainder 87 mod 50 = 37, so emitters in different slots fire at
  // different times.
  for (int i = 1; i < 87; ++i) g.bulletKind[i] = 9999;  // unknown kind: both passes skip it
  spawnEnemyBullet(0, 0, 0, 0, 0, BulletKind::RingEmitter);
  ASSERT_EQ(g.bulletKind[87], BulletKind::RingEmitter);
  std::vector<int> fired;
  for (int f = 1; f <= 140; ++f) {
    // The emitter picks one of two rings, of different bullet kinds, so both kinds are counted
    // together and either ring size is accepted.
    const int before = countKind(BulletKind::Pellet) + countKind(BulletKind::SpinningBullet);
    updateDrawMeshBullets();
    const int after = countKind(BulletKind::Pellet) + countKind(BulletKind::SpinningBullet);
    if (after > before) {
      fired.push_back(f);
      EXPECT_TRUE(after - before == 18 || after - before == 20);
    }
  }
  EXPECT_EQ(fired, (std::vector<int>{37, 87, 137}));
}

TEST_F(EnemyBulletTest, BurstBallThatFreesItselfLeavesItsFirstChildAlone) {
  spawnEnemyBullet(2.0f, 1.0f, 0.5f, 90.0f, 0.05f, BulletKind::BurstBall);
  // The next frame brings the ball to age 60, when it bursts into 40 bullets.
  g.bulletAge[1] = 59;
  // Spawners leave the velocity columns alone, so the child in entry 1 inherits these values. If
  // the ball's own move still ran after the burst, it would push the child off the start point
  // checked below.
  g.bulletVelX[1] = 0.3f;
  g.bulletVelY[1] = 0.3f;
  updateDrawMeshBullets();
  EXPECT_EQ(countKind(BulletKind::BurstBall), 0);
  EXPECT_EQ(countKind(BulletKind::BigBullet), 40);
  // The first child landed in the ball's entry, where the ball stood.
  ASSERT_EQ(g.bulletKind[1], BulletKind::BigBullet);
  EXPECT_EQ(g.bulletX[1], 2.0f);
  EXPECT_EQ(g.bulletY[1], 1.0f);
  EXPECT_EQ(g.bulletHeading[1], 1.0f);  // slot 1 + bank 0 - 9 * 0
  EXPECT_EQ(g.bulletAge[1], 0);
  // On the right of the centre line, each child turns 9 degrees less than the one before: 1, -8,
  // -17 and so on.
  EXPECT_EQ(g.bulletHeading[2], 1.0f - 9.0f);
}

// A handler that frees its entry and then spawns may see its first child land
// in that entry; its remaining steps (move, clamp, turn, draw, test) must
// leave the child as spawned.
TEST_F(EnemyBulletTest, HandlersThatFreeThemselvesLeaveTheirFirstChildAlone) {
  struct Case {
    const char* what;
    // Places the parent in entry 1. The lambdas below capture nothing, so they convert to this
    // plain function pointer.
    void (*place)();
    int frames;
    bool spritePass;
    int childKind;
    float childHeading, childSpeed;
  } cases[] = {
      {"ring emitter past its bound, firing that frame",
       [] {
         // The emitter sits in slot 1 and so fires at age 1, its first frame. The random choice of
         // ring is fixed by the seed, as the expected child kind, heading and speed depend on it.
         seedRand15(1);  // first draw 41: the pellet ring, first heading 0
         spawnEnemyBullet(9.0f, 1.0f, 0.0f, 90.0f, 0.05f, BulletKind::RingEmitter);
         g.bulletVelX[1] = 0.3f;
         g.bulletVelY[1] = 0.3f;
       },
       1, false, BulletKind::Pellet, 0.0f, 0.02f},
      {"ring bomb bursting",
       [] { linked(BulletKind::RingBomb, 6.9f, 1.0f, 90.0f, 0.5f, {3, 6}); }, 6, false,
       BulletKind::BigBullet, 0.0f, 0.02f},
      {"homing shell whose fuse runs out",
       [] { linked(BulletKind::HomingShell, 2.0f, 1.0f, 90.0f, 0.3f, {0, 0, 0, 1.0f, 1.0f, 45.0f}); },
       1, true, BulletKind::Blast, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    g.playerY = 5.0f;
    c.place();
    float x = 0.0f, y = 0.0f;
    for (int f = 0; f < c.frames; ++f) {
      // Stored before every frame, so after the loop x and y hold the place where the parent began
      // its last one.
      x = g.bulletX[1];
      y = g.bulletY[1];
      if (c.spritePass) {
        updateDrawSpriteBullets();
      } else {
        updateDrawMeshBullets();
      }
    }
    ASSERT_EQ(g.bulletKind[1], c.childKind) << c.what;
    // Each spawns before it moves: the child stands where the parent began
    // its last frame.
    EXPECT_EQ(g.bulletX[1], x) << c.what;
    EXPECT_EQ(g.bulletY[1], y) << c.what;
    EXPECT_EQ(g.bulletHeading[1], c.childHeading) << c.what;
    EXPECT_EQ(g.bulletSpeed[1], c.childSpeed) << c.what;
    // An age of 1 would mean that the parent's remaining steps, or the pass itself, had gone on to
    // treat the child as the bullet being handled.
    EXPECT_EQ(g.bulletAge[1], 0) << c.what;
  }
}

TEST_F(EnemyBulletTest, RingBombBurstsByDifficultyWithIntegerHeadings) {
  const struct {
    // The count follows 40 + 10 x difficulty.
    int difficulty, count;
  } cases[] = {{-1, 30}, {0, 40}, {1, 50}};
  for (const auto& c : cases) {
    SetUp();
    g.difficulty = c.difficulty;
    linked(BulletKind::RingBomb, 6.9f, 0.0f, 90.0f, 0.5f, {3, 6});
    for (int f = 0; f < 6; ++f) updateDrawMeshBullets();
    EXPECT_EQ(countKind(BulletKind::BigBullet), c.count);
    EXPECT_EQ(g.bulletLinks[0].state, 0);
    if (c.difficulty == 1) {
      // With 50 bullets the spacing is 360 / 50 = 7.2 degrees, and each heading is cut to a whole
      // number: -7.2 gives -7, -21.6 gives -21 and -28.8 gives -28. The gaps are therefore uneven.
      const float want[] = {0, -7, -14, -21, -28, -36};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(g.bulletHeading[1 + i], want[i]);
    }
  }
  // Slowing and bursting on the same frame: no division by zero.
  SetUp();
  // The two parameters are the frame the slowing starts and the frame of the burst. When they are
  // equal, the slowing has no length to divide by.
  linked(BulletKind::RingBomb, 0.0f, 0.0f, 90.0f, 0.5f, {4, 4});
  for (int f = 0; f < 4; ++f) updateDrawMeshBullets();
  EXPECT_EQ(countKind(BulletKind::BigBullet), 40);
  // Every entry is scanned, since a bad value in the bomb could have been copied to its children.
  for (int i = 0; i < kBulletSlots; ++i) {
    ASSERT_TRUE(std::isfinite(g.bulletX[i]) && std::isfinite(g.bulletY[i])) << i;
    ASSERT_TRUE(std::isfinite(g.bulletSpeed[i])) << i;
  }
}

TEST_F(EnemyBulletTest, RingBombSlidesAlongTheSideLine) {
  // Headings run counterclockwise from straight up, so 300 points up and to the right. The x
  // coordinate is stopped at the side line at 7 while y goes on gaining 0.25 a frame.
  linked(BulletKind::RingBomb, 6.9f, 0.0f, 300.0f, 0.5f, {100, 200});
  const float dy = headingY(300.0f, 0.5f);
  for (int f = 0; f < 5; ++f) updateDrawMeshBullets();
  EXPECT_EQ(g.bulletX[1], 7.0f);
  EXPECT_NEAR(g.bulletY[1], 5.0f * dy, 1e-5f);
}

}  // namespace

// ---- Exact frames ------------------------------------------------------------------------

namespace exact {

// Multiplies from left to right, so the first factor listed is the first one applied to the model.
// The pass is compared without a tolerance, so rows have to list the factors in the pass's own
// order.
Matrix product(std::initializer_list<Matrix> factors) {
  Matrix out;
  matrixIdentity(&out);
  for (const Matrix& f : factors) matrixMultiply(&out, &out, &f);
  return out;
}
Matrix S(float s) {
  Matrix m;
  return *matrixScaling(&m, s, s, s);
}
// Takes degrees and converts them in one multiplication, so large unwrapped angles can be passed
// as they are.
Matrix RX(float degrees) {
  Matrix m;
  return *matrixRotationX(&m, degrees * kDegToRad);
}
Matrix RY(float degrees) {
  Matrix m;
  return *matrixRotationY(&m, degrees * kDegToRad);
}
Matrix RZ(float degrees) {
  Matrix m;
  return *matrixRotationZ(&m, degrees * kDegToRad);
}
Matrix T(float x, float y, float z) {
  Matrix m;
  return *matrixTranslation(&m, x, y, z);
}

}  // namespace exact

// Each mesh kind placed in bank 1 slot 7 (entry 519): the turn rates read the
// slot within its bank, the orbs turn by the raw age, the others by age mod 360.
TEST_F(EnemyBulletTest, MeshKindWorldMatrices) {
  using namespace exact;
  // Placed by hand, as a spawner would start at entry 1. There the slot and the entry number would
  // be the same, and a turn rate taken from the wrong one would go unnoticed.
  constexpr int e = 512 + 7;
  struct Case {
    const char* what;
    int kind;
    // One less than the age drawn. At 400 the orbs use 400 x 50 degrees and so on, while the other
    // kinds wrap to 40; the bomb blast is drawn at 11. The orbs also ignore the entry's z of 0.5
    // and are drawn at 0.
    int ageBefore;
    Matrix (*want)();
  } cases[] = {
      {"homing orb", BulletKind::HomingOrb, 399,
       [] { return product({S(0.75f), RX(400 * 50.0f), RY(400 * 75.0f), RZ(400 * 100.0f),
                            T(1.0f, 2.0f, 0.0f)}); }},
      {"orb shot", BulletKind::OrbShot, 399,
       [] { return product({S(0.75f), RX(400 * 50.0f), RY(400 * 75.0f), RZ(400 * 100.0f),
                            T(1.0f, 2.0f, 0.0f)}); }},
      {"blast", BulletKind::Blast, 399,
       [] { return product({S(0.75f - 0.075f * 2.0f), RY(40 * 2 * 10.0f), RX(40 * 3 * 10.0f),
                            RZ(40 * 2 * 10.0f), T(1.0f, 2.0f, 0.5f)}); }},
      {"bomb blast", BulletKind::BombBlast, 10,
       [] { return product({S(0.75f + 0.09f), RY(11 * 2 * 5.0f), RX(11 * 3 * 5.0f),
                            RZ(11 * 2 * 5.0f), T(1.0f, 2.0f, 0.5f)}); }},
      {"ring emitter", BulletKind::RingEmitter, 399,
       [] { return product({S(1.5f), RX(40 * 2 * 10.0f), RY(40 * 1 * 10.0f), RZ(40 * 10.0f),
                            T(1.0f, 2.0f, 0.5f)}); }},
      {"beam ball", BulletKind::BeamBall, 399,
       [] { return product({S(0.3f), RZ(40 * 10.0f), T(1.0f, 2.0f, 0.5f)}); }},
  };
  for (const Case& c : cases) {
    SetUp();
    g.beamWidth = 0.3f;
    g.bulletKind[e] = c.kind;
    g.bulletAge[e] = c.ageBefore;
    g.bulletX[e] = 1.0f;
    g.bulletY[e] = 2.0f;
    g.bulletZ[e] = 0.5f;
    g.bulletHeading[e] = 0.0f;
    // A bomb blast keeps its scale in the speed column and adds 0.09 before drawing. For the other
    // kinds this must stay 0, or they would leave (1, 2).
    g.bulletSpeed[e] = c.kind == BulletKind::BombBlast ? 0.75f : 0.0f;
    g.bulletVelX[e] = g.bulletVelY[e] = 0.0f;
    // Gives the entry a live record of its own, since no spawner has run to assign one.
    g.bulletLink[e] = 3;
    g.bulletLinks[3].state = 1;
    // Orbs: 0.75 is the grown scale (homing orb: no growth, homing or
    // shrink left at this age); blast: 0.75 before its shrink step.
    const float p[10] = {c.kind == BulletKind::HomingOrb ? 1.0f : 0.75f, 2.0f, 0, 1000.0f};
    for (int k = 0; k < 10; ++k) g.bulletLinks[3].params[k].f = p[k];
    g.bulletLinks[3].params[9].f = 0.75f;
    updateDrawMeshBullets();
    const Matrix want = c.want();
    const Matrix& got = rec->transform(D3DTS_WORLD);
    // Compared exactly, so a changed order of multiplication can fail even when the picture would
    // look the same.
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(got.m[r][k], want.m[r][k]) << c.what << " " << r << k;
  }
}

TEST_F(EnemyBulletTest, TimedMineTravelsWaitsShrinksAndBlasts) {
  // Two frames of travel, 30 of wait: still from age 3, shrinking from 12,
  // the blast at 32.
  linked(BulletKind::TimedMine, 0.0f, 0.0f, 0.0f, 0.1f, {2.0f, 30.0f, 1.5f});
  const float vy = headingY(0.0f, 0.1f);
  // Starts at the mine's normal size and loses 0.018 a frame from age 12. By age 32 that is 21
  // steps, leaving about 0.022.
  float shrinking = 0.4f;
  for (int age = 1; age <= 32; ++age) {
    updateDrawSpriteBullets();
    float want;
    if (age >= 12) {
      shrinking -= 0.018f;
      want = shrinking;
    } else {
      // While it is not shrinking, the mine alternates between 0.3 on odd ages and 0.4 on even
      // ones.
      want = age % 2 == 0 ? 0.4f : 0.4f - 0.1f;
    }
    EXPECT_EQ(rec->transform(D3DTS_WORLD).m[0][0], want) << age;
    EXPECT_EQ(countKind(BulletKind::Blast), age == 32 ? 1 : 0) << age;
    if (age < 32) {
      // Two moves are made, at ages 1 and 2, and y stays fixed after that. Age 32 is left out
      // because by then the blast may own the entry.
      EXPECT_EQ(g.bulletY[1], age == 1 ? vy : vy + vy) << age;
    }
  }
}

TEST_F(EnemyBulletTest, CurvingCometStraightTurningThenStraight) {
  // Straight before age 3 at 0.1, turning 10 degrees a frame at 0.2 for ages 3
  // to 5, then straight on at 0.05.
  linked(BulletKind::CurvingComet, 0.0f, 0.0f, 0.0f, 0.1f,
         {0.5f, 3.0f, 0, 1.0f, 3.0f, 2.0f, 10.0f, 0.2f, 0.05f});
  float x = 0.0f, y = 0.0f, heading = 0.0f;
  for (int age = 1; age <= 7; ++age) {
    float step = 0.1f;
    if (age >= 3 && age <= 5) {
      // The turn comes before the move, so age 3 already flies along 10 degrees. The comet leaves
      // the turn at 30 and keeps that heading.
      heading += 10.0f;
      step = 0.2f;
    } else if (age > 5) {
      step = 0.05f;
    }
    // The expected path is built with the game's own move function, step by step, so that even the
    // rounding agrees.
    moveByHeading(heading, step, &x, &y);
    updateDrawSpriteBullets();
    EXPECT_EQ(g.bulletHeading[1], heading) << age;
    EXPECT_EQ(g.bulletX[1], x) << age;
    EXPECT_EQ(g.bulletY[1], y) << age;
  }
}

// From age 5 the step shrinks with the turn still to make, in three bands;
// the band edges 45 and 90 belong to the wider turn.
TEST_F(EnemyBulletTest, BombLaserStepByTurnDelta) {
  const struct {
    float tx, ty;
    // A value of -1 means that the delta is not checked against a fixed number. The two exact rows
    // are the ones on the band edges, where a slight error would choose the wrong band.
    float d;  // the turn delta the target gives from heading 0
    float a, b;  // step = (a v - d v / b) x 0.1
  } cases[] = {
      {-5.0f, 0.0f, 90.0f, 0.3f, 600.0f},
      {headingX(100.0f, 5.0f), headingY(100.0f, 5.0f), -1.0f, 0.3f, 600.0f},
      {-5.0f, 5.0f, 45.0f, 0.5f, 360.0f},
      {headingX(60.0f, 5.0f), headingY(60.0f, 5.0f), -1.0f, 0.5f, 360.0f},
      {headingX(30.0f, 5.0f), headingY(30.0f, 5.0f), -1.0f, 1.0f, 180.0f},
  };
  for (const auto& c : cases) {
    SetUp();
    linked(BulletKind::BombLaser, 0.0f, 0.0f, 0.0f, 2.0f, {c.tx, c.ty});
    // The next frame is age 5, the first on which the laser steers.
    g.bulletAge[1] = 4;
    const float d = headingTo(0.0f, 0.0f, c.tx, c.ty);
    if (c.d >= 0.0f) {
      ASSERT_EQ(d, c.d);
    }
    const float v = 2.0f;
    // For a delta of 90 and v = 2 this gives (0.6 - 0.3) x 0.1 = 0.03, and for 45 it gives (1 -
    // 0.25) x 0.1 = 0.075. The wider the turn, the shorter the step, which keeps the curve tight.
    const float step = (c.a * v - d * v / c.b) * 0.1f;
    float x = 0.0f, y = 0.0f;
    // Each of the ten steps turns 2 degrees before it moves, which is why the heading ends the
    // frame at 20 whatever the band.
    for (int k = 1; k <= 10; ++k) moveByHeading(2.0f * static_cast<float>(k), step, &x, &y);
    updateDrawSpriteBullets();
    EXPECT_EQ(g.bulletTurnDelta, d) << c.tx << "," << c.ty;
    EXPECT_EQ(g.bulletHeading[1], 20.0f) << d;
    EXPECT_NEAR(g.bulletX[1], x, 1e-6f) << d;
    EXPECT_NEAR(g.bulletY[1], y, 1e-6f) << d;
  }
}

TEST_F(EnemyBulletTest, FanEmitterAndBurstBallHeadings) {
  // A fan at age 3 aims around the point (0, 0.3 - 8).
  spawnEnemyBullet(2.0f, 1.0f, 0.0f, 0.0f, 0.0f, BulletKind::FanEmitter);
  g.bulletAge[1] = 2;
  updateDrawMeshBullets();
  // The aim point climbs 0.1 per frame of age from y = -8, so age 3 aims at -7.7. It does not
  // depend on where the ship is.
  const float h = headingTo(2.0f, 1.0f, 0.0f, 3.0f * 0.1f - 8.0f);
  const float want[4] = {h + 45.0f, h + 15.0f, h - 15.0f, h - 45.0f};
  // The emitter stays in entry 1, so its four darts take entries 2 to 5 and entry 6 must remain
  // free.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g.bulletKind[2 + k], BulletKind::DartA);
    EXPECT_EQ(g.bulletHeading[2 + k], want[k]) << k;
    EXPECT_EQ(g.bulletSpeed[2 + k], 0.02f) << k;
  }
  EXPECT_EQ(g.bulletKind[6], 0);

  // A burst ball left of the centre line (bank 1, slot 7) turns the other way.
  SetUp();
  // With the ball this far up the table, all 40 children fit below it in entries 1 to 40.
  const int e = 512 + 7;
  g.bulletKind[e] = BulletKind::BurstBall;
  g.bulletAge[e] = 59;
  g.bulletX[e] = -2.0f;
  updateDrawMeshBullets();
  for (int i = 0; i < 40; ++i) {
    // The first heading is slot 7 + bank 1 = 8, and each child adds 9 degrees, where a ball right
    // of the centre line subtracts them. The speeds repeat in groups of five, from 0.03 to 0.07.
    EXPECT_EQ(g.bulletHeading[1 + i], static_cast<float>(8 + 9 * i)) << i;
    EXPECT_EQ(g.bulletSpeed[1 + i], 0.03f + 0.01f * static_cast<float>(i % 5)) << i;
  }
}

// The frame on which each shell or mine ends in its blast, by the rule that
// ends it; the target shell has no ship rule.
TEST_F(EnemyBulletTest, ShellAndMineEndingFrames) {
  struct Case {
    const char* what;
    int kind;
    float x, y, heading, speed;
    std::vector<float> params;
    float shipX, shipY;
    // For rows that end by distance, the bullet rises 0.1 a frame and blasts once it is closer
    // than 0.5. With the ship at 0.95, frame 4 leaves 0.55 and frame 5 leaves 0.45. The target
    // shell reaches 0.45 from its point at 1.45 on frame 10, and the mine comes that near to the
    // ship on frame 6.
    int blastFrame;  // 0: none within 30 frames
  } cases[] = {
      {"proximity shell, fuse", BulletKind::ProximityShell, 0, 0, 0, 0, {5, 5, 0, 1.0f, 7}, 0, -7,
       7},
      {"proximity shell, ship within s/2", BulletKind::ProximityShell, 0, 0, 0, 0.1f,
       {5, 5, 0, 1.0f, 100}, 0, 0.95f, 5},
      {"target shell ignores the ship", BulletKind::TargetShell, 0, 0, 0, 0.1f,
       {5, 5, 0, 1.0f, 100}, 0, 0.95f, 0},
      {"target shell reaches its point", BulletKind::TargetShell, 0, 0, 0, 0.1f,
       {0, 1.45f, 0, 1.0f, 100}, 0, -7, 10},
      {"shell at the bottom bound", BulletKind::TargetShell, 0, -7.85f, 180, 0.1f,
       {5, 5, 0, 1.0f, 100}, 0, 7, 2},
      {"homing shell, fuse", BulletKind::HomingShell, 0, 0, 0, 0, {0, 0, 0, 1.0f, 4, 5}, 0, -7,
       4},
      {"proximity mine", BulletKind::ProximityMine, 0, 0, 0, 0.1f, {1.0f, 0.5f}, 0, 1.05f, 6},
  };
  for (const Case& c : cases) {
    SetUp();
    g.playerX = c.shipX;
    g.playerY = c.shipY;
    linked(c.kind, c.x, c.y, c.heading, c.speed, c.params);
    int blastAt = 0;
    // Stops at the first blast, so the counts below describe the very frame on which the bullet
    // ended.
    for (int f = 1; f <= 30 && blastAt == 0; ++f) {
      updateDrawSpriteBullets();
      if (countKind(BulletKind::Blast) > 0) blastAt = f;
    }
    EXPECT_EQ(blastAt, c.blastFrame) << c.what;
    if (blastAt != 0) {
      EXPECT_EQ(countKind(BulletKind::Blast), 1) << c.what;
      EXPECT_EQ(countKind(c.kind), 0) << c.what;
    }
  }
}

TEST_F(EnemyBulletTest, HomingShellTurnsByItsRateThenMoves) {
  // The ship is due left, a heading of 90, so the shell can use its full 5 degrees on each of the
  // three frames.
  g.playerX = -5.0f;
  g.playerY = 0.0f;
  linked(BulletKind::HomingShell, 0.0f, 0.0f, 0.0f, 0.1f, {0, 0, 0, 1.0f, 100, 5.0f});
  float x = 0.0f, y = 0.0f, heading = 0.0f;
  for (int age = 1; age <= 3; ++age) {
    // The turn is worked out from the position before the move; taking it afterwards would aim
    // from a different point and the path would drift from the expected one.
    heading = turnTowardPoint(x, y, heading, -5.0f, 0.0f, 5.0f);
    moveByHeading(heading, 0.1f, &x, &y);
    updateDrawSpriteBullets();
    EXPECT_EQ(g.bulletHeading[1], 5.0f * static_cast<float>(age)) << age;
    EXPECT_EQ(g.bulletX[1], x) << age;
    EXPECT_EQ(g.bulletY[1], y) << age;
  }
}

TEST_F(EnemyBulletTest, PassesSetTheirStates) {
  // Both tables are empty here, so the states must be set even when there is nothing to draw. The
  // mesh pass switches lighting on and then off again; the sprite pass switches it off itself and
  // selects the quad vertex format, so it does not rely on the mesh pass having run.
  updateDrawMeshBullets();
  updateDrawSpriteBullets();
  std::vector<RecordedCall> calls;
  for (const RecordedCall& c : rec->calls())
    if (c.op == CallOp::SetRenderState || c.op == CallOp::SetVertexShader) calls.push_back(c);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].a, static_cast<uint32_t>(D3DRS_LIGHTING));
  EXPECT_EQ(calls[0].b, 1u);
  EXPECT_EQ(calls[1].a, static_cast<uint32_t>(D3DRS_LIGHTING));
  EXPECT_EQ(calls[1].b, 0u);
  EXPECT_EQ(calls[2].a, static_cast<uint32_t>(D3DRS_LIGHTING));
  EXPECT_EQ(calls[2].b, 0u);
  EXPECT_EQ(calls[3].op, CallOp::SetVertexShader);
  EXPECT_EQ(calls[3].a, static_cast<uint32_t>(kQuadFvf));
}
