// The player's control in a stage: movement, bank, shots, weapon triggers
// and the charge gauge.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "frame/controls.h"
#include "frame/player_control.h"

namespace {

using namespace platform;

// Drives runControls on the global game state g with made-up keyboard frames. Several tests call
// SetUp again between cases, so it must put back what a case changes; the fields set last override
// the start values.
class PlayerControl : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    setStartValues();
    g.inputIsJoystick = 0;
    g.gameMode = GameMode::Stage1;
    g.modeClock = 30;
    g.playerState = PlayerState::Playing;
    g.bombs = 2;
  }

  // One frame with exactly these keys down. Clearing the array first makes an omitted key a
  // released one, so frame() with no keys is a release. 0x80 is DirectInput's pressed bit.
  void frame(std::initializer_list<uint8_t> keys = {}) {
    std::memset(g.keyboardState, 0, sizeof g.keyboardState);
    for (uint8_t k : keys) g.keyboardState[k] = 0x80;
    runControls();
  }

  void frames(int count, std::initializer_list<uint8_t> keys) {
    for (int i = 0; i < count; ++i) frame(keys);
  }
};

// ---- Movement and bank ------------------------------------------------------------

TEST_F(PlayerControl, SpeedByShipHalvedFromTheTwentiethHeldShotFrame) {
  // Ships 0 and 4 have no speed. The floats can be compared exactly because halving changes only
  // the exponent: 0.08f / 2 is the same float as 0.04f.
  struct Case {
    int ship, shotHeld;
    float speed;
  };
  const Case cases[] = {{1, 0, 0.08f}, {1, 19, 0.08f}, {1, 20, 0.04f}, {2, 0, 0.12f},
                        {2, 25, 0.06f}, {3, 0, 0.1f},   {3, 20, 0.05f}, {0, 0, 0.0f},
                        {4, 30, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ship " << c.ship << " held " << c.shotHeld);
    g.selectedShip = c.ship;
    g.shotHeldFrames = c.shotHeld;
    EXPECT_EQ(c.speed, playerSpeed());
  }
}

TEST_F(PlayerControl, EdgesAreTestedBeforeTheStep) {
  struct Case {
    uint8_t key;
    int ship;
    float startX, startY, endX, endY;
  };
  // Ship 2 at y = 7.45 is still inside the limit, so it steps to 7.57; the other nine frames find
  // it past the limit and add nothing. The limit can therefore be overshot by up to one step. Left
  // raises x and right lowers it.
  const Case cases[] = {
      {DIK_UP, 2, 0.0f, 7.45f, 0.0f, 7.45f + 0.12f},
      {DIK_DOWN, 2, 0.0f, -7.45f, 0.0f, -7.45f - 0.12f},
      {DIK_LEFT, 1, 7.95f, 0.0f, 7.95f + 0.08f, 0.0f},
      {DIK_RIGHT, 3, -7.95f, 0.0f, -7.95f - 0.1f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    SetUp();
    g.selectedShip = c.ship;
    g.playerX = c.startX;
    g.playerY = c.startY;
    frames(10, {c.key});
    EXPECT_EQ(c.endX, g.playerX);
    EXPECT_EQ(c.endY, g.playerY);
  }
}

// A destroyed ship still moves up and still banks by one step of 3, while x stays at 0. The step
// of 0.08f is ship 1's speed without a held shot.
TEST_F(PlayerControl, OnlyVerticalMovementOutsidePlay) {
  g.playerState = PlayerState::Destroyed;
  frame({DIK_UP, DIK_LEFT});
  EXPECT_EQ(0.08f, g.playerY);
  EXPECT_EQ(0.0f, g.playerX);
  EXPECT_EQ(3.0f, g.playerRotY);
  // Outside the stages the ship does not move at all.
  SetUp();
  g.gameMode = GameMode::StageStart1;
  frame({DIK_UP, DIK_LEFT});
  EXPECT_EQ(0.0f, g.playerY);
  EXPECT_EQ(0.0f, g.playerRotY);
}

TEST_F(PlayerControl, BankLimitsAndReturn) {
  frames(20, {DIK_LEFT});
  EXPECT_EQ(45.0f, g.playerRotY);
  frame();
  // Both keys are up, and the return step of each takes off 0.9: 45 becomes 43.2.
  EXPECT_EQ(45.0f - 0.9f - 0.9f, g.playerRotY);
  SetUp();
  frames(20, {DIK_RIGHT});
  EXPECT_EQ(-45.0f, g.playerRotY);
  // Both held: up 3 and back down 3 every frame.
  SetUp();
  frames(5, {DIK_LEFT, DIK_RIGHT});
  EXPECT_EQ(0.0f, g.playerRotY);
}

// After right is let go the bank goes -3, -2.1, -0.3: one return step in the frame of the release,
// two in the next. Letting go of left gives both at once, as BankLimitsAndReturn shows.
TEST_F(PlayerControl, ReleasingRightReturnsOnlyOneStepThatFrame) {
  frame({DIK_RIGHT});
  EXPECT_EQ(-3.0f, g.playerRotY);
  // Left's return step sees right as held last frame.
  frame();
  EXPECT_EQ(-3.0f + 0.9f, g.playerRotY);
  frame();
  EXPECT_EQ(-3.0f + 0.9f + 0.9f + 0.9f, g.playerRotY);
}

// ---- Shot control ---------------------------------------------------------------------

TEST_F(PlayerControl, ShotSoundOnEveryThirdHeldFrameWhilePlaying) {
  std::vector<int> soundFrames;
  for (int f = 1; f <= 12; ++f) {
    g.sndShot = 0;
    frame({DIK_Z});
    if (g.sndShot) soundFrames.push_back(f);
  }
  EXPECT_EQ((std::vector<int>{1, 4, 7, 10}), soundFrames);
  SetUp();
  g.playerState = PlayerState::FlyIn;
  frame({DIK_Z});
  EXPECT_EQ(0, g.sndShot);
}

// An inactive burst starts at once, an active one only when its count is above 3, so 3 stays and 4
// goes back to 0. The count that stays unchanged also shows that runControls does not advance it.
TEST_F(PlayerControl, NewPressRestartsTheBurstOnlyPastItsThirdFrame) {
  struct Case {
    int active, burstFrames, state;
    int activeAfter, framesAfter;
  };
  const Case cases[] = {
      {0, 0, PlayerState::Playing, 1, 0},    {1, 3, PlayerState::Playing, 1, 3},
      {1, 4, PlayerState::Playing, 1, 0},    {0, 12, PlayerState::Destroyed, 1, 0},
      {1, 2, PlayerState::NameEntry, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.active << "/" << c.burstFrames);
    SetUp();
    g.playerState = c.state;
    g.shotBurstActive = c.active;
    g.shotBurstFrames = c.burstFrames;
    frame({DIK_Z});
    EXPECT_EQ(c.activeAfter, g.shotBurstActive);
    EXPECT_EQ(c.framesAfter, g.shotBurstFrames);
  }
  // A held shot does not restart it.
  SetUp();
  frame({DIK_Z});
  g.shotBurstActive = 0;
  frame({DIK_Z});
  EXPECT_EQ(0, g.shotBurstActive);
}

// ---- Power shot and bomb triggers -----------------------------------------------------

TEST_F(PlayerControl, TappedPowerShotReleasesTheGauge) {
  struct Case {
    int gauge, level, gaugeAfter;
  };
  // Level 1 starts at 40000 and leaves a third of the excess: (100000 - 40000) / 3 = 20000, and
  // 129999 leaves 29999 because the fraction is dropped. 39999 comes back unchanged, so
  // runControls itself does not charge the gauge.
  const Case cases[] = {{39999, 0, 39999},
                        {40000, 1, 0},
                        {100000, 1, 20000},
                        {200000, 2, 10000},
                        {129999, 1, 29999},
                        {300000, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    SetUp();
    g.chargeGauge = c.gauge;
    frames(3, {DIK_X});
    EXPECT_EQ(0, g.powerShotActive);
    frame();
    EXPECT_EQ(c.level != 0 ? 1 : 0, g.powerShotActive);
    EXPECT_EQ(c.level, g.powerShotLevel);
    EXPECT_EQ(c.gaugeAfter, g.chargeGauge);
  }
}

TEST_F(PlayerControl, HeldPowerShotReleasesOnTheFifthFrame) {
  g.chargeGauge = 50000;
  frames(4, {DIK_X});
  EXPECT_EQ(0, g.powerShotActive);
  frame({DIK_X});
  EXPECT_EQ(1, g.powerShotActive);
  EXPECT_EQ(1, g.powerShotLevel);
  EXPECT_EQ(3333, g.chargeGauge);
  EXPECT_EQ(0, g.powerShotFrames);
}

TEST_F(PlayerControl, ShotThenPowerShotSpendsAShotPower) {
  g.shotPower = 2;
  frame({DIK_Z});
  // X arrives one frame after Z: the power shot starts at level 2 on this frame and is paid for
  // with one shot power, not with the gauge.
  frame({DIK_Z, DIK_X});
  EXPECT_EQ(1, g.powerShotActive);
  EXPECT_EQ(2, g.powerShotLevel);
  EXPECT_EQ(1, g.shotPower);
  // Both counters jump past 5, the frame on which a held X would release the gauge.
  EXPECT_EQ(7, g.shotHeldFrames);
  EXPECT_EQ(7, g.powerShotHeldFrames);
  EXPECT_EQ(0, g.chargeGauge);
  // Without shot power and gauge nothing starts.
  SetUp();
  frame({DIK_Z});
  frame({DIK_Z, DIK_X});
  frame();
  EXPECT_EQ(0, g.powerShotActive);
}

TEST_F(PlayerControl, PowerShotAloneKeepsTheShotPower) {
  g.shotPower = 2;
  frames(8, {DIK_X});
  frame();
  EXPECT_EQ(0, g.powerShotActive);
  EXPECT_EQ(2, g.shotPower);
}

TEST_F(PlayerControl, LongHeldShotWithPowerShotReleasesTheGauge) {
  g.chargeGauge = 300000;
  g.shotPower = 2;
  // With Z down for ten frames the new X releases the gauge, and does so on the press frame. After
  // one frame of Z, as in ShotThenPowerShotSpendsAShotPower, the same keys cost a shot power.
  frames(10, {DIK_Z});
  frame({DIK_Z, DIK_X});
  EXPECT_EQ(3, g.powerShotLevel);
  EXPECT_EQ(0, g.chargeGauge);
  EXPECT_EQ(2, g.shotPower);
}

TEST_F(PlayerControl, PowerShotAndBombTogetherCostOneBomb) {
  frame({DIK_X, DIK_C});
  EXPECT_EQ(1, g.powerShotActive);
  EXPECT_EQ(3, g.powerShotLevel);
  EXPECT_EQ(1, g.bombs);
  // 100 is far past the fifth held frame that would start a bomb, so keeping C down and then
  // letting go spends no second bomb.
  EXPECT_EQ(100, g.bombHeldFrames);
  frames(10, {DIK_C});
  frame();
  EXPECT_EQ(0, g.bombActive);
  EXPECT_EQ(1, g.bombs);
}

TEST_F(PlayerControl, PowerShotPressedWhileTheBombIsHeld) {
  frame({DIK_C});
  frame({DIK_C, DIK_X});
  EXPECT_EQ(3, g.powerShotLevel);
  EXPECT_EQ(1, g.bombs);
  EXPECT_EQ(8, g.bombHeldFrames);
  frames(5, {DIK_C});
  frame();
  EXPECT_EQ(0, g.bombActive);
  EXPECT_EQ(1, g.bombs);
}

TEST_F(PlayerControl, BombOnTheFifthHeldFrameOrOnAQuickRelease) {
  struct Case {
    int heldFrames;
    int startFrame;  // 0 = never
  };
  // Frame heldFrames + 1 is the release.
  const Case cases[] = {{1, 2}, {3, 4}, {6, 5}, {9, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    SetUp();
    int started = 0;
    // Stops at the first frame with a bomb, so started is that frame's number. With C held for 3
    // frames the release is frame 4; with 6 or 9 the fifth frame comes first.
    for (int f = 1; f <= c.heldFrames + 1 && !started; ++f) {
      if (f <= c.heldFrames) {
        frame({DIK_C});
      } else {
        frame();
      }
      if (g.bombActive) started = f;
    }
    EXPECT_EQ(c.startFrame, started);
    EXPECT_EQ(1, g.bombs);
    EXPECT_EQ(0, g.bombFrames);
  }
}

TEST_F(PlayerControl, RunningPowerShotDoesNotStopTheBomb) {
  g.powerShotActive = 1;
  g.powerShotLevel = 1;
  frames(5, {DIK_C});
  EXPECT_EQ(1, g.bombActive);
  EXPECT_EQ(1, g.powerShotLevel);
}

TEST_F(PlayerControl, WeaponsNeedPlayBombsAndNoRunningBomb) {
  struct Case {
    const char* name;
    int state, bombs, bombActive;
  };
  const Case cases[] = {{"fly-in", PlayerState::FlyIn, 2, 0},
                        {"no bombs", PlayerState::Playing, 0, 0},
                        {"bomb running", PlayerState::Playing, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g.playerState = c.state;
    g.bombs = c.bombs;
    g.bombActive = c.bombActive;
    // A starting bomb sets bombFrames to 0, so 40 still being there proves that none started, even
    // where bombActive was 1 from the beginning.
    g.bombFrames = 40;
    frames(8, {DIK_C});
    frame();
    EXPECT_EQ(c.bombs, g.bombs);
    EXPECT_EQ(c.bombActive, g.bombActive);
    EXPECT_EQ(40, g.bombFrames);
  }
  // The gauge release waits for the bomb to end.
  SetUp();
  g.chargeGauge = 200000;
  g.bombActive = 1;
  // Without the running bomb this tap would release level 2 and leave 10000 in the gauge.
  frames(3, {DIK_X});
  frame();
  EXPECT_EQ(0, g.powerShotActive);
  EXPECT_EQ(200000, g.chargeGauge);
}

// ---- Charge gauge ----------------------------------------------------------------------

TEST_F(PlayerControl, GaugeGain) {
  struct Case {
    const char* name;
    int power, directions, burst, shotHeld, shotLatch, bomb, gain;
  };
  // The gain starts at 100: 10 more per shot power, 15 less per held direction, 60 less for
  // shooting, 40 less for a bomb. The floor of 0 comes last: three directions, a shot and power 2
  // give 120 - 45 - 60 = 15, where flooring before the power is added would give 20. With
  // shotHeldFrames at 25 the latch decides whether a shot counts and the burst flag no longer
  // does.
  const Case cases[] = {
      {"idle", 0, 0, 0, 0, 0, 0, 100},
      {"power 1", 1, 0, 0, 0, 0, 0, 110},
      {"power 2", 2, 0, 0, 0, 0, 0, 120},
      {"one direction", 0, 1, 0, 0, 0, 0, 85},
      {"burst", 0, 0, 1, 5, 1, 0, 40},
      {"burst after release", 0, 0, 1, 0, 0, 0, 40},
      {"held shot", 0, 0, 0, 25, 1, 0, 40},
      {"held shot, burst ignored", 0, 0, 1, 25, 0, 0, 100},
      {"bomb", 0, 0, 0, 0, 0, 1, 60},
      {"bomb, power 2, one direction", 2, 1, 0, 0, 0, 1, 65},
      {"two directions and shot", 0, 2, 1, 5, 1, 0, 10},
      {"three directions and shot", 0, 3, 1, 5, 1, 0, 0},
      {"three directions and shot, power 2", 2, 3, 1, 5, 1, 0, 15},
      {"everything", 0, 4, 1, 5, 1, 0, 0},
      {"bomb and shot", 0, 0, 1, 5, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g.chargeGauge = 1000;
    g.shotPower = c.power;
    int* latches[4] = {&g.upLatch, &g.downLatch, &g.leftLatch, &g.rightLatch};
    for (int i = 0; i < c.directions; ++i) *latches[i] = 1;
    g.shotBurstActive = c.burst;
    g.shotHeldFrames = c.shotHeld;
    g.shotLatch = c.shotLatch;
    g.bombActive = c.bomb;
    updateChargeGauge();
    EXPECT_EQ(1000 + c.gain, g.chargeGauge);
  }
}

TEST_F(PlayerControl, GaugeIdlesOutsidePlayAndDuringAPowerShot) {
  g.chargeGauge = 1000;
  g.powerShotActive = 1;
  updateChargeGauge();
  // Each blocking condition is taken away before the next is set, so each has to hold the gauge at
  // 1000 by itself.
  g.powerShotActive = 0;
  g.playerState = PlayerState::FlyIn;
  updateChargeGauge();
  g.playerState = PlayerState::Playing;
  g.gameMode = GameMode::Title;
  updateChargeGauge();
  EXPECT_EQ(1000, g.chargeGauge);
}

TEST_F(PlayerControl, GaugeLevelsAnnouncedOnce) {
  struct Case {
    int gauge, latch;
    int gaugeAfter, latchAfter, ring;  // ring 0 = no announcement
  };
  // Below the top a call adds 100 here. A ring needs the new gauge above the level, so exactly
  // 40000 gives none, and it needs the latch at 0. The latch drops back to 0 once the gauge has
  // moved on, as at 40250, which lets the next level announce itself. At the top, 299950 may reach
  // 300050; the next call brings it back to 300000 and the latch stays at 1, so a full gauge is
  // not announced again.
  const Case cases[] = {
      {39950, 0, 40050, 1, EffectKind::GaugeRing1},
      {40100, 0, 40200, 1, EffectKind::GaugeRing1},
      {39900, 0, 40000, 0, 0},
      {40050, 1, 40150, 1, 0},
      {40150, 1, 40250, 0, 0},
      {129900, 0, 130000, 1, EffectKind::GaugeRing2},
      {130150, 1, 130250, 0, 0},
      {299950, 0, 300050, 1, EffectKind::GaugeRing3},
      {299950, 1, 300050, 1, 0},
      {300050, 0, 300000, 1, EffectKind::GaugeRing3},
      {300050, 1, 300000, 1, 0},
      {1000, 1, 1100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    SetUp();
    g.playerX = 1.5f;
    g.playerY = -2.0f;
    g.chargeGauge = c.gauge;
    g.chargeLevelLatch = c.latch;
    updateChargeGauge();
    EXPECT_EQ(c.gaugeAfter, g.chargeGauge);
    EXPECT_EQ(c.latchAfter, g.chargeLevelLatch);
    EXPECT_EQ(c.ring != 0 ? 1 : 0, g.sndGaugeLevel);
    EXPECT_EQ(c.ring, g.effectKind[0]);
    EXPECT_EQ(0, g.effectKind[1]) << "one ring per announcement";
    if (c.ring != 0) {
      EXPECT_EQ(1.5f, g.effectX[0]);
      EXPECT_EQ(-2.0f, g.effectY[0]);
    }
  }
}

// ---- Held-shot patterns ------------------------------------------------------------------

std::vector<int> spawnedKinds() {
  // Stops at the first free slot, so it is right only when the table was cleared beforehand and
  // filled without gaps; the bound keeps a full table from being read past the spawn slots.
  std::vector<int> kinds;
  for (int i = 0; i < kShotSpawnSlots && g.shotKind[i] != 0; ++i) kinds.push_back(g.shotKind[i]);
  return kinds;
}

// The spawners fill the first free slots of the cleared shot table, so each
// volley reads back from slot 0 on.
class HeldShots : public PlayerControl {};

TEST_F(HeldShots, VolleyKindsByShipPowerAndFrame) {
  struct Case {
    int ship, power, powerShot, n, liveShots;
    std::vector<int> kinds;
  };
  // One centre shot of kind 49 and seven pairs. The pairs need fewer than 20 live shots: 19 gives
  // this list, 20 leaves the 49 alone. Frame 26 fires the 49 without them.
  const std::vector<int> ship3Homing = {49, 51, 52, 52, 51, 51, 52, 52, 51, 51, 52, 52, 51, 51, 52};
  const Case cases[] = {
      {1, 0, 0, 22, 0, {7, 8, 8}},
      {1, 0, 0, 25, 0, {7, 9, 9}},
      {1, 0, 0, 23, 0, {}},
      {1, 1, 0, 25, 0, {4, 6, 6, 6, 6}},
      {1, 2, 0, 22, 0, {1, 2, 2, 2, 2, 2, 2}},
      {1, 2, 1, 21, 0, {10, 10, 10, 10, 10, 10, 10, 10}},
      {1, 2, 1, 22, 0, {}},
      {2, 0, 0, 21, 0, {25, 22}},
      {2, 0, 0, 22, 0, {22, 35, 36}},
      {2, 1, 0, 31, 0, {24, 21, 33, 34}},
      {2, 2, 0, 20, 0, {20}},
      {2, 2, 1, 21, 0, {29, 29}},
      {2, 2, 1, 22, 0, {}},
      {3, 0, 0, 22, 0, {42, 61, 62}},
      {3, 0, 0, 25, 0, {42, 63, 64}},
      {3, 1, 0, 37, 0, {41, 59, 60}},
      {3, 2, 0, 22, 0, {40, 53, 54}},
      {3, 0, 1, 21, 19, ship3Homing},
      {3, 0, 1, 21, 20, {49}},
      {3, 0, 1, 26, 0, {49}},
      {3, 0, 1, 30, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ship " << c.ship << " power " << c.power
                                    << (c.powerShot ? " power shot" : "") << " n " << c.n);
    SetUp();
    g.selectedShip = c.ship;
    g.shotPower = c.power;
    g.powerShotActive = c.powerShot;
    // Set by hand; the cleared table holds no shots, so the limit must be read from this counter
    // and not by counting slots.
    g.liveShotCount = c.liveShots;
    fireHeldShots(c.n);
    EXPECT_EQ(c.kinds, spawnedKinds());
  }
}

TEST_F(HeldShots, Ship1SidesFanOutFromBelowTheCentre) {
  g.selectedShip = 1;
  g.shotPower = 1;
  g.playerX = 1.0f;
  g.playerY = 2.0f;
  fireHeldShots(22);
  struct Expected {
    float x, y, heading;
  };
  // The centre shot starts 1.0 ahead, the side pairs 0.1 behind and 0.3 to either side, with
  // mirrored headings of 6 and 18. Positions are written as base plus offset because they are
  // compared as exact floats.
  const Expected shots[] = {{1.0f, 2.0f + 1.0f, 0.0f},
                            {1.0f - 0.3f, 2.0f - 0.1f, 6.0f},
                            {1.0f + 0.3f, 2.0f - 0.1f, -6.0f},
                            {1.0f - 0.3f, 2.0f - 0.1f, 18.0f},
                            {1.0f + 0.3f, 2.0f - 0.1f, -18.0f}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].x, g.shotX[i]);
    EXPECT_EQ(shots[i].y, g.shotY[i]);
    EXPECT_EQ(shots[i].heading, g.shotHeading[i]);
    EXPECT_EQ(-0.0011f, g.shotZ[i]);
    EXPECT_EQ(0.9f, g.shotSpeed[i]);
  }
}

TEST_F(HeldShots, Ship2StreamTurnsWithTheFrame) {
  g.selectedShip = 2;
  g.shotPower = 2;
  std::vector<float> headings;
  for (int n = 20; n <= 23; ++n) {
    // Empties the table so that this volley starts at slot 0 again; otherwise the shots of the
    // frame before would be collected twice.
    for (int& k : g.shotKind) k = 0;
    fireHeldShots(n);
    for (int i = 0; g.shotKind[i] != 0; ++i) {
      if (g.shotKind[i] == 20) {
        headings.push_back(g.shotHeading[i]);
        EXPECT_EQ(1.2f, g.shotSpeed[i]);
        EXPECT_EQ(0.0f, g.shotZ[i]);
      }
    }
  }
  // The heading is n % 3: 20, 21, 22 and 23 give 2, 0, 1 and 2.
  EXPECT_EQ((std::vector<float>{2.0f, 0.0f, 1.0f, 2.0f}), headings);
}

TEST_F(HeldShots, Ship3HomingPairRisesDiagonally) {
  g.selectedShip = 3;
  g.shotPower = 1;
  g.playerX = -1.0f;
  g.playerY = 0.5f;
  fireHeldShots(22);
  // Slot 0 holds the centre shot, so the homing pair is in slots 1 and 2.
  EXPECT_EQ(-1.0f - 0.4f, g.shotX[1]);
  EXPECT_EQ(0.5f + 0.4f, g.shotY[1]);
  EXPECT_EQ(45.0f, g.shotHeading[1]);
  EXPECT_EQ(0.75f, g.shotSpeed[1]);
  EXPECT_EQ(-1.0f + 0.4f, g.shotX[2]);
  EXPECT_EQ(-45.0f, g.shotHeading[2]);
}

// Every field of the first shots of the volleys that the other tests check
// only by kind: the power-shot fans, ship 2's side pair and ship 3's homing fan.
TEST_F(HeldShots, VolleyShotRecords) {
  struct Shot {
    float x, y, z, heading, speed;
    int kind;
  };
  struct Case {
    int ship, power, powerShot, n;
    std::vector<Shot> shots;
  };
  const float x = 1.0f, y = -2.0f;
  const Case cases[] = {
      {1, 0, 1, 21,
       {{x + 0.5f, y, -0.0011f, -8.0f, 0.9f, 10},
        {x - 0.5f, y, -0.0011f, 8.0f, 0.9f, 10},
        {x + 0.5f, y, -0.0011f, -18.0f, 0.9f, 10},
        {x - 0.5f, y, -0.0011f, 18.0f, 0.9f, 10}}},
      {2, 0, 1, 21, {{x + 0.4f, y, -0.0011f, 0.0f, 0.9f, 29}, {x - 0.4f, y, -0.0011f, 0.0f, 0.9f, 29}}},
      {2, 1, 0, 31,
       {{x, y, -0.0011f, 0.0f, 0.9f, 24},
        {x, y, 0.0f, 1.0f, 1.2f, 21},
        {x - 0.3f, y, -0.01f, 0.0f, 0.9f, 33},
        {x + 0.3f, y, -0.01f, 0.0f, 0.9f, 34}}},
      {3, 2, 1, 21,
       {{x, y + 0.2f, -0.0011f, 0.0f, 0.9f, 49},
        {x + 0.2f, y, -0.0011f, 190.0f, 0.9f, 51},
        {x - 0.2f, y, -0.0011f, 170.0f, 0.9f, 52},
        {x + 0.2f, y, -0.0011f, 200.0f, 0.9f, 52},
        {x - 0.2f, y, -0.0011f, 160.0f, 0.9f, 51}}},
      {3, 0, 0, 22,
       {{x, y, -0.0011f, 0.0f, 0.9f, 42},
        {x - 0.2f, y + 0.2f, -0.0011f, 45.0f, 0.6f, 61},
        {x + 0.2f, y + 0.2f, -0.0011f, -45.0f, 0.6f, 62}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ship " << c.ship << " power " << c.power
                                    << (c.powerShot ? " power shot" : "") << " n " << c.n);
    SetUp();
    g.selectedShip = c.ship;
    g.shotPower = c.power;
    g.powerShotActive = c.powerShot;
    g.playerX = x;
    g.playerY = y;
    fireHeldShots(c.n);
    for (size_t i = 0; i < c.shots.size(); ++i) {
      SCOPED_TRACE(i);
      const Shot& e = c.shots[i];
      EXPECT_EQ(e.kind, g.shotKind[i]);
      EXPECT_EQ(e.x, g.shotX[i]);
      EXPECT_EQ(e.y, g.shotY[i]);
      EXPECT_EQ(e.z, g.shotZ[i]);
      EXPECT_EQ(e.heading, g.shotHeading[i]);
      EXPECT_EQ(e.speed, g.shotSpeed[i]);
    }
  }
}

// Goes through runControls, so it also covers the count handed to fireHeldShots: volleys on held
// frames 22 and 25 match the kinds table for n = 22 and 25.
TEST_F(HeldShots, HeldShotFiresFromTheTwentiethFrameWhilePlaying) {
  std::vector<int> volleyFrames;
  size_t before = 0;
  for (int f = 1; f <= 25; ++f) {
    frame({DIK_Z});
    const size_t now = spawnedKinds().size();
    if (now != before) volleyFrames.push_back(f);
    before = now;
  }
  EXPECT_EQ((std::vector<int>{22, 25}), volleyFrames);
  SetUp();
  g.playerState = PlayerState::NameEntry;
  frames(25, {DIK_Z});
  EXPECT_TRUE(spawnedKinds().empty());
}

}  // namespace
