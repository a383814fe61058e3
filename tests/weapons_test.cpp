// The shot burst's volleys, the power shot's start, end and wipe, and the
// bomb's damage window, lasers and blink.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "combat/weapons.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/recording_device.h"
#include "render/render.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

class WeaponsTest : public testsupport::RecordingGameTest {
 protected:
  // The base set-up has to run first, since it prepares the state that these values then change.
  // The position must agree with X and Y below, which the expected shots are built from.
  void SetUp() override {
    RecordingGameTest::SetUp();
    g.gameMode = GameMode::Stage1;
    g.playerState = PlayerState::Playing;
    g.playerStateCounter = 10;
    g.playerX = 1.0f;
    g.playerY = -5.0f;
  }
};

struct Shot {
  int kind;
  float x, y, z, heading, speed;
};

// Lists the occupied slots in slot order; kind 0 marks a free one. The order matters, because
// expectShots compares by position.
std::vector<Shot> shotsInTable() {
  std::vector<Shot> out;
  for (int i = 0; i < kShotSlots; ++i)
    if (g.shotKind[i] != 0)
      out.push_back({g.shotKind[i], g.shotX[i], g.shotY[i], g.shotZ[i], g.shotHeading[i],
                     g.shotSpeed[i]});
  return out;
}

void expectShots(const std::vector<Shot>& want, const std::string& label) {
  const std::vector<Shot> got = shotsInTable();
  // A fatal failure returns from this helper alone, so the calling test goes on with its next
  // case. It also keeps the loop from reading past the end of got.
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(label + " shot " + std::to_string(i));
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_FLOAT_EQ(got[i].x, want[i].x);
    EXPECT_FLOAT_EQ(got[i].y, want[i].y);
    EXPECT_FLOAT_EQ(got[i].z, want[i].z);
    EXPECT_FLOAT_EQ(got[i].heading, want[i].heading);
    EXPECT_FLOAT_EQ(got[i].speed, want[i].speed);
  }
}

// ---- Shot burst ------------------------------------------------------------------------------

struct BurstCase {
  const char* label;
  // frame is the burst frame to be run, counted from 1, and liveShots is the shot count the burst
  // sees before it fires.
  int ship, power, powerShot, frame, liveShots;
  std::vector<Shot> shots;
};

constexpr float X = 1.0f, Y = -5.0f, Z = -0.0011f;

TEST_F(WeaponsTest, BurstVolleysByShipPowerAndFrame) {
  // Expected shots are listed in the order they enter the table, and an empty list means a frame
  // without fire. For ship 2, powers 1 and 2 turn the stream by the frame modulo 3, so frame 1
  // gives 1 degree and frame 2 gives 2. Power 0 does not turn it: frame 5 stays at 0 although 5
  // mod 3 is 2.
  const std::vector<BurstCase> cases = {
      {"ship 1 power 0, frame 1: strong sides",
       1, 0, 0, 1, 0,
       {{7, X, Y + 1.0f, Z, 0, 0.9f}, {9, X - 0.2f, Y - 0.1f, Z, 9, 0.9f},
        {9, X + 0.2f, Y - 0.1f, Z, -9, 0.9f}}},
      {"ship 1 power 0, frame 4: ordinary sides",
       1, 0, 0, 4, 0,
       {{7, X, Y + 1.0f, Z, 0, 0.9f}, {8, X - 0.2f, Y - 0.1f, Z, 9, 0.9f},
        {8, X + 0.2f, Y - 0.1f, Z, -9, 0.9f}}},
      {"ship 1 frame 13 is not a strong frame although 13 mod 12 = 1",
       1, 1, 0, 13, 0,
       {{4, X, Y + 1.0f, Z, 0, 0.9f}, {5, X - 0.3f, Y - 0.1f, Z, 6, 0.9f},
        {5, X + 0.3f, Y - 0.1f, Z, -6, 0.9f}, {5, X - 0.3f, Y - 0.1f, Z, 18, 0.9f},
        {5, X + 0.3f, Y - 0.1f, Z, -18, 0.9f}}},
      {"ship 1 power 2, frame 1",
       1, 2, 0, 1, 0,
       {{1, X, Y + 1.0f, Z, 0, 0.9f}, {3, X - 0.5f, Y - 0.1f, Z, 6, 0.9f},
        {3, X + 0.5f, Y - 0.1f, Z, -6, 0.9f}, {3, X - 0.5f, Y - 0.1f, Z, 14, 0.9f},
        {3, X + 0.5f, Y - 0.1f, Z, -14, 0.9f}, {3, X - 0.5f, Y - 0.1f, Z, 24, 0.9f},
        {3, X + 0.5f, Y - 0.1f, Z, -24, 0.9f}}},
      {"ship 1 frame 2 fires nothing", 1, 2, 0, 2, 0, {}},
      {"ship 1 power shot, frame 6",
       1, 0, 1, 6, 0,
       {{10, X + 0.5f, Y, Z, -8, 0.9f}, {10, X - 0.5f, Y, Z, 8, 0.9f},
        {10, X + 0.5f, Y, Z, -18, 0.9f}, {10, X - 0.5f, Y, Z, 18, 0.9f},
        {10, X + 0.5f, Y, Z, -28, 0.9f}, {10, X - 0.5f, Y, Z, 28, 0.9f},
        {10, X + 0.5f, Y, Z, -38, 0.9f}, {10, X - 0.5f, Y, Z, 38, 0.9f}}},
      {"ship 1 power shot, frame 4 fires nothing", 1, 0, 1, 4, 0, {}},
      {"ship 2 power 1, frame 1",
       2, 1, 0, 1, 0,
       {{24, X, Y, Z, 0, 0.7f}, {21, X, Y, 0.0f, 1, 1.2f}, {33, X - 0.3f, Y, -0.01f, 0, 0.9f},
        {34, X + 0.3f, Y, -0.01f, 0, 0.9f}}},
      {"ship 2 power 2, frame 2: the stream alone, turned f mod 3",
       2, 2, 0, 2, 0, {{20, X, Y, 0.0f, 2, 1.2f}}},
      {"ship 2 power 0, frame 5: unturned stream", 2, 0, 0, 5, 0, {{22, X, Y, 0.0f, 0, 1.2f}}},
      {"ship 2 power 0, frame 11: no heavy shot after frame 1",
       2, 0, 0, 11, 0, {{22, X, Y, 0.0f, 0, 1.2f}}},
      {"ship 2 power shot, frame 5",
       2, 0, 1, 5, 0, {{29, X + 0.4f, Y, Z, 0, 0.9f}, {29, X - 0.4f, Y, Z, 0, 0.9f}}},
      {"ship 3 power 0, frame 1",
       3, 0, 0, 1, 0,
       {{42, X, Y, Z, 0, 0.9f}, {63, X - 0.2f, Y + 0.2f, Z, 45, 0.6f},
        {64, X + 0.2f, Y + 0.2f, Z, -45, 0.6f}}},
      {"ship 3 power 2, frame 4",
       3, 2, 0, 4, 0,
       {{40, X, Y, Z, 0, 0.9f}, {53, X - 0.5f, Y + 0.5f, Z, 45, 0.9f},
        {54, X + 0.5f, Y + 0.5f, Z, -45, 0.9f}}},
      {"ship 3 power shot, frame 11 with 20 shots alive: the orb shot only",
       3, 0, 1, 11, 20, {{49, X, Y, Z, 0, 0.9f}}},
  };
  for (const BurstCase& c : cases) {
    // Empties the table so that each case's shots start again from slot 0.
    for (int& k : g.shotKind) k = 0;
    g.selectedShip = c.ship;
    g.shotPower = c.power;
    g.powerShotActive = c.powerShot;
    g.liveShotCount = c.liveShots;
    g.shotBurstActive = 1;
    // The update advances the counter before it fires, so it is set one lower than the frame
    // wanted.
    g.shotBurstFrames = c.frame - 1;
    updateShotBurst();
    expectShots(c.shots, c.label);
  }
}

TEST_F(WeaponsTest, Ship3PowerShotBurstFiresSevenHomingPairsFromAbove) {
  g.selectedShip = 3;
  g.powerShotActive = 1;
  // One below the 20 live shots at which the table above gets the orb shot alone, so the homing
  // pairs are still allowed.
  g.liveShotCount = 19;
  // A marker value, so that the zeros checked at the end must have been written by the burst.
  for (int i = 0; i < 20; ++i) g.shotHomingState[i] = 7;
  g.shotBurstActive = 1;
  updateShotBurst();  // frame 1
  std::vector<Shot> want = {{49, X, Y, Z, 0, 0.9f}};
  // The pairs fan out from straight down, and the two kinds swap sides each time. For j = 0 the
  // headings are 190 and 170 with kinds 51 and 52; for j = 6 they are 250 and 110, again with 51
  // and 52.
  for (int j = 0; j < 7; ++j) {
    want.push_back({51 + j % 2, X + 0.2f, Y + 0.2f, Z, static_cast<float>(190 + 10 * j), 0.9f});
    want.push_back({52 - j % 2, X - 0.2f, Y + 0.2f, Z, static_cast<float>(170 - 10 * j), 0.9f});
  }
  expectShots(want, "ship 3 power-shot burst");
  // Slot 0 holds the orb shot, so the fourteen homing shots are in slots 1 to 14.
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(g.shotHomingState[i], 0) << i;
}

TEST_F(WeaponsTest, BurstRunsTwentyFramesAndFiresSevenVolleys) {
  g.selectedShip = 1;
  g.shotPower = 0;
  g.shotBurstActive = 1;
  std::vector<int> soundFrames;
  for (int f = 1; f <= 20; ++f) {
    // Cleared before each call, so that the flag tells whether this very frame fired.
    g.sndShot = 0;
    updateShotBurst();
    if (g.sndShot) soundFrames.push_back(f);
    EXPECT_EQ(g.shotBurstActive, f < 20 ? 1 : 0) << f;
  }
  EXPECT_EQ(soundFrames, (std::vector<int>{1, 4, 7, 10, 13, 16, 19}));
  const std::vector<Shot> shots = shotsInTable();
  // Seven volleys of three shots. Nothing moves or removes shots here, so all of them are still in
  // the table.
  ASSERT_EQ(shots.size(), 21u);
  int strong = 0;
  for (const Shot& s : shots) strong += s.kind == 9;
  EXPECT_EQ(strong, 2);  // only the first volley has the strong side shots
}

TEST_F(WeaponsTest, BurstOutsidePlayCountsButFiresNothing) {
  g.playerState = PlayerState::FlyIn;
  g.selectedShip = 2;
  g.shotBurstActive = 1;
  for (int f = 1; f <= 20; ++f) updateShotBurst();
  EXPECT_EQ(g.shotBurstActive, 0);
  // A finished burst leaves its counter at 20, unlike the power shot, whose counter returns to 0.
  EXPECT_EQ(g.shotBurstFrames, 20);
  EXPECT_EQ(g.sndShot, 0);
  EXPECT_TRUE(shotsInTable().empty());
}

// ---- Power shot -------------------------------------------------------------------------------

struct PowerCase {
  int ship, level;
  // Slots that must be occupied afterwards. Ship 1 at level 3 uses slot 500 instead of the low
  // ones.
  std::vector<int> slots;
  std::vector<Shot> shots;
};

TEST_F(WeaponsTest, PowerShotFirstFrameSpawnsTheLevelsWeapons) {
  const std::vector<PowerCase> cases = {
      {1, 1, {0, 1}, {{200, X, Y, 0, 0, 0.9f}, {201, X, Y, 0, 0, 0.9f}}},
      {1, 2, {0, 1}, {{202, X, Y, 0, 0, 0.9f}, {203, X, Y, 0, 0, 0.9f}}},
      {1, 3, {500}, {{204, X, Y, 0, 0, 0.9f}}},
      {2, 1, {0, 1}, {{100, X, Y, -0.001f, 290, 0.8f}, {101, X, Y, -0.003f, 70, 0.8f}}},
      {2, 2, {0, 1}, {{110, X, Y, -0.001f, 290, 1.3f}, {111, X, Y, -0.003f, 70, 1.3f}}},
      {2, 3, {0}, {{130, X, Y, 0, 290, 1.0f}}},
      {3, 1, {0, 1}, {{300, X, Y, 0, 45, 0.5f}, {301, X, Y, 0, -45, 0.5f}}},
      {3, 2, {0}, {{302, X, Y, 0, 0, 0.5f}}},
      {3, 3, {0}, {{303, X, Y, 0, 0, 0.5f}}},
  };
  for (const PowerCase& c : cases) {
    const std::string label = "ship " + std::to_string(c.ship) + " level " +
                              std::to_string(c.level);
    // The reset below wipes the whole game state, including the device and buffers the fixture
    // provided, so these are kept aside and put back.
    Device* dev = g.d3dDevice;
    VertexBuffer* quad = g.quadVB;
    VertexBuffer* quadAbove = g.quadAboveVB;
    resetGameState();
    g.d3dDevice = dev;
    g.quadVB = quad;
    g.quadAboveVB = quadAbove;
    g.playerState = PlayerState::Playing;
    g.playerX = X;
    g.playerY = Y;
    g.playerZ = 0.0f;
    g.selectedShip = c.ship;
    g.powerShotActive = 1;
    g.powerShotLevel = c.level;
    // A marker: ship 2 must set slot 0 to 0 for its homing weapon, while the other ships must
    // leave the 5 in place.
    for (int& s : g.shotHomingState) s = 5;
    updatePowerShot();
    expectShots(c.shots, label);
    for (int slot : c.slots) EXPECT_NE(g.shotKind[slot], 0) << label << " slot " << slot;
    const bool homing = c.ship == 2;
    EXPECT_EQ(g.shotHomingState[0], homing ? 0 : 5) << label;
    EXPECT_EQ(g.sndPowerShot, 1) << label;
    // The effect kind falls as the level rises: level 1 gives 10006 and level 3 gives 10004.
    EXPECT_EQ(g.effectKind[0], 10007 - c.level) << label;
    EXPECT_EQ(g.powerShotActive, 1) << label;
  }
}

TEST_F(WeaponsTest, PowerShotEndsWhenItsWeaponFlagsAreClear) {
  struct Case {
    int ship, left, right;
    bool ends;
  };
  // Either flag keeps ship 1 going. Ship 3 depends on the left flag alone, so it ends even with
  // the right one set.
  const Case cases[] = {
      {1, 0, 0, true}, {1, 0, 1, false}, {1, 1, 0, false}, {2, 0, 1, false},
      {2, 0, 0, true}, {3, 0, 1, true},  {3, 1, 0, false},
  };
  for (const Case& c : cases) {
    g.selectedShip = c.ship;
    g.powerShotActive = 1;
    g.powerShotLevel = 1;
    g.powerShotFrames = 1;  // the objects are out
    g.leftWeaponActive = c.left;
    g.rightWeaponActive = c.right;
    updatePowerShot();
    EXPECT_EQ(g.powerShotActive, c.ends ? 0 : 1) << c.ship << c.left << c.right;
    // A power shot that goes on counts from 1 to 2, and one that ends has its counter cleared for
    // the next start.
    EXPECT_EQ(g.powerShotFrames, c.ends ? 0 : 2);
  }
}

TEST_F(WeaponsTest, PowerShotStartedOutsidePlaySpawnsNothingAndEndsOnFrameTwo) {
  g.playerState = PlayerState::FlyIn;
  g.selectedShip = 1;
  g.powerShotActive = 1;
  g.powerShotLevel = 3;
  updatePowerShot();
  EXPECT_EQ(g.shotKind[500], 0);
  EXPECT_EQ(g.sndPowerShot, 0);
  EXPECT_EQ(g.effectKind[0], 0);
  // The flags are clear already, yet the first frame does not end the power shot; that check takes
  // effect from the second frame on.
  EXPECT_EQ(g.powerShotActive, 1);
  updatePowerShot();
  EXPECT_EQ(g.powerShotActive, 0);
}

TEST_F(WeaponsTest, PowerShotWipesBulletsOnItsFirstFramesByLevel) {
  struct Case {
    // 0 means that no frame wipes, as at level 1.
    int level, lastWipedFrame;
  };
  for (const Case c : {Case{1, 0}, Case{2, 10}, Case{3, 30}}) {
    g.selectedShip = 1;
    g.powerShotActive = 1;
    g.powerShotLevel = c.level;
    g.powerShotFrames = 0;
    g.leftWeaponActive = 1;  // keeps it running
    for (int f = 1; f <= 40; ++f) {
      // Both bullets are put back before every call, so each frame shows its own wipe. At level 2
      // the small bullet is gone after frame 10 and survives frame 11, while the bomb laser is
      // spared throughout.
      g.bulletKind[1] = BulletKind::SmallBullet;
      g.bulletKind[2] = BulletKind::BombLaser;
      updatePowerShot();
      EXPECT_EQ(g.bulletKind[1] == 0, f <= c.lastWipedFrame) << "level " << c.level << " f " << f;
      EXPECT_EQ(g.bulletKind[2], BulletKind::BombLaser);
    }
  }
}

TEST_F(WeaponsTest, PowerShotThatEndsEarlyStopsWiping) {
  g.selectedShip = 1;
  g.powerShotActive = 1;
  g.powerShotLevel = 3;
  // The next call is frame 5, well within the 30 frames that a level 3 shot would wipe if it were
  // still running.
  g.powerShotFrames = 4;
  g.bulletKind[1] = BulletKind::SmallBullet;
  updatePowerShot();  // frame 5, flags clear: it ends before the wipe
  EXPECT_EQ(g.powerShotActive, 0);
  EXPECT_EQ(g.bulletKind[1], BulletKind::SmallBullet);
}

// ---- Bomb -------------------------------------------------------------------------------------

TEST_F(WeaponsTest, BombDamagesHittableUnimmuneSlotsFromFrame20To150) {
  g.bombActive = 1;
  struct Slot {
    int slot, hittable, immune;
    bool hurt;
  };
  // Any nonzero hittable value lets the bomb hurt a slot, here 1 and 2. A zero there, or the
  // immune flag, protects it.
  const Slot slots[] = {{0, 1, 0, true}, {5, 2, 0, true}, {6, 0, 0, false}, {7, 1, 1, false}};
  for (const Slot& s : slots) {
    g.enemyType[s.slot] = 1;
    g.enemyHp[s.slot] = 5000;
    g.enemyHittable[s.slot] = s.hittable;
    g.enemyBombImmune[s.slot] = static_cast<uint8_t>(s.immune);
  }
  for (int b = 1; b <= 200; ++b) {
    // The flash, its counter and the multiplier get values the bomb must overwrite, so the checks
    // see what this one call did. The multiplier falls back to 1 on every frame, even outside the
    // damage window.
    g.enemyHitFlash[0] = 0;
    g.enemyHitFlashCounter[0] = 9;
    g.killMultiplier = 6;
    updateBomb();
    EXPECT_EQ(g.killMultiplier, 1);
    // Number of damaging frames so far, both ends included: 1 at b = 20, 131 at b = 150 and
    // unchanged after that. At 20 points a frame the total is 2620.
    const int frames = b < 20 ? 0 : (b <= 150 ? b - 19 : 131);
    for (const Slot& s : slots)
      ASSERT_EQ(g.enemyHp[s.slot], s.hurt ? 5000 - 20 * frames : 5000) << "slot " << s.slot
                                                                          << " frame " << b;
    const bool damaged = b >= 20 && b <= 150;
    EXPECT_EQ(g.enemyHitFlash[0], damaged ? 100 : 0) << b;
    EXPECT_EQ(g.enemyHitFlashCounter[0], damaged ? 0 : 9) << b;
    // The blink lasts as long as the bomb and goes off with it on frame 200, well after the damage
    // has stopped.
    EXPECT_EQ(g.playerBlink, b < 200 ? 1 : 0) << b;
    EXPECT_EQ(g.bombActive, b < 200 ? 1 : 0) << b;
  }
  EXPECT_EQ(g.enemyHp[0], 5000 - 2620);
  EXPECT_EQ(g.bombFrames, 0);
}

TEST_F(WeaponsTest, BombDoesNothingWhenDisabled) {
  g.bombEnabled = 0;
  g.bombActive = 1;
  g.enemyHittable[0] = 1;
  // Thirty calls would cover the first laser on frame 1 and the start of the damage on frame 20,
  // had the bomb been enabled.
  for (int b = 1; b <= 30; ++b) updateBomb();
  EXPECT_EQ(g.bombFrames, 0);
  EXPECT_EQ(g.enemyHp[0], 0);
  EXPECT_EQ(g.bulletKind[1], 0);
}

TEST_F(WeaponsTest, BombLaserDrawsHeadingThenTargetYThenTargetX) {
  g.bombActive = 1;
  g.playerZ = 0.5f;
  seedRand15(1234);
  // Draws the three numbers ahead of the bomb; seeding again with the same value makes updateBomb
  // receive the same three. Another draw inside the bomb, or a different order, would break the
  // checks below.
  const float r1 = static_cast<float>(rand15());
  const float r2 = static_cast<float>(rand15());
  const float r3 = static_cast<float>(rand15());
  seedRand15(1234);
  updateBomb();  // frame 1
  const int e = 1;  // bank 0 slot 1, the first entry handed out
  ASSERT_EQ(g.bulletKind[e], BulletKind::BombLaser);
  // Maps 0 to 32767 onto 0 to 360 degrees. The comparison is exact, so the expression has to keep
  // the order of its float operations.
  EXPECT_EQ(g.bulletHeading[e], r1 * (36000.0f / 32767.0f) * 0.01f);
  EXPECT_EQ(g.bulletSpeed[e], 2.0f);
  EXPECT_EQ(g.bulletX[e], X);
  EXPECT_EQ(g.bulletY[e], Y);
  EXPECT_EQ(g.bulletZ[e], 0.5f - 0.0001f);
  const BulletLinkRecord& rec = g.bulletLinks[g.bulletLink[e]];
  EXPECT_EQ(rec.state, 2);
  // The third draw gives the target's X, from 8 down to -8, and the second gives its Y, from 7.5
  // down to -7.5.
  EXPECT_EQ(rec.params[0].f, 8.0f - r3 * (160.0f / 32767.0f) * 0.1f);
  EXPECT_EQ(rec.params[1].f, 7.5f - r2 * (150.0f / 32767.0f) * 0.1f);
  for (int k = 2; k < 10; ++k) EXPECT_EQ(rec.params[k].f, static_cast<float>(k)) << k;
}

TEST_F(WeaponsTest, BombFiresFiftyLasersAndWipesOtherBulletsFromFrame20) {
  g.bombActive = 1;
  int lasers = 0;
  for (int b = 1; b <= 200; ++b) {
    // Put back before each call, in a slot well above those the fifty lasers fill, so that its
    // absence afterwards means this frame wiped it.
    g.bulletKind[1000] = BulletKind::Needle;
    const int before = lasers;
    updateBomb();
    lasers = 0;
    for (int i = 0; i < kBulletSlots; ++i) lasers += g.bulletKind[i] == BulletKind::BombLaser;
    // Lasers leave on the odd frames from 1 to 99, which makes 50. They stay in the table because
    // the wipe spares them and no bullet update runs.
    EXPECT_EQ(lasers - before, b <= 100 && b % 2 == 1 ? 1 : 0) << b;
    // The wipe goes on until the bomb ends at frame 200, past the damage window, which closes at
    // 150.
    EXPECT_EQ(g.bulletKind[1000] == 0, b >= 20) << b;
  }
  EXPECT_EQ(lasers, 50);
}

}  // namespace
