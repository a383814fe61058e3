/*
 * Turns the latches and held-frame counts in the shared state g into ship movement, bank, shots,
 * power shots and bombs. A held shot passes through playerShotHeld to the pattern of the selected
 * ship, which reads its volley from a table by shot power. A power shot is paid for with charge
 * gauge, one bomb or one shot power, and the flag it sets swaps the held-shot pattern, blocks a
 * second start and stops the gauge from charging. The release handlers judge a press by its
 * length, so they need the counter and latch as they stood while the control was down.
 */
#include "frame/player_control.h"

#include "combat/combat.h"
#include "core/game_state.h"

namespace {

constexpr float kShotZ = -0.0011f;
constexpr float kShotSpeed = 0.9f;
constexpr int kSlowAfterHeld = 20;
constexpr int kQuickPressFrames = 6;

bool inStage() { return GameMode::isStage(g.gameMode); }
bool playing() { return g.playerState == PlayerState::Playing; }

void shot(float x, float y, float heading, int kind) {
  spawnPlayerShot(x, y, kShotZ, heading, kShotSpeed, kind);
}

// ---- Held-shot patterns -----------------------------------------------------------

struct Ship1Volley {
  int centreKind;
  float offset;
  int headingCount;
  float headings[3];
  int strongSideKind;  // on n mod 12 = 1
  int sideKind;
};
// Indexed by shot power 0 to 2. Only the first headingCount headings are fired; the zeros after
// them are padding.
constexpr Ship1Volley kShip1Volleys[3] = {
    {7, 0.2f, 1, {9.0f, 0.0f, 0.0f}, 9, 8},
    {4, 0.3f, 2, {6.0f, 18.0f, 0.0f}, 6, 5},
    {1, 0.5f, 3, {6.0f, 14.0f, 24.0f}, 3, 2},
};

struct Ship2Volley {
  int heavyKind;   // on n mod 10 = 1
  int streamKind;  // every frame
  int leftKind, rightKind;
};
constexpr Ship2Volley kShip2Volleys[3] = {
    {25, 22, 35, 36},
    {24, 21, 33, 34},
    {23, 20, 31, 32},
};

struct Ship3Volley {
  int centreKind;
  float offset;
  float speed;
  int strongKinds[2];  // on n mod 12 = 1
  int kinds[2];
};
constexpr Ship3Volley kShip3Volleys[3] = {
    {42, 0.2f, 0.6f, {63, 64}, {61, 62}},
    {41, 0.4f, 0.75f, {59, 60}, {57, 58}},
    {40, 0.5f, 0.9f, {55, 56}, {53, 54}},
};

// Guards the volley tables against an index outside their three rows. The power-shot patterns
// don't read the tables, so they fire at any shot power.
bool powerInRange() { return g.shotPower >= 0 && g.shotPower <= 2; }

void fireShip1(int n) {
  const float x = g.playerX;
  const float y = g.playerY;
  if (g.powerShotActive == 1) {
    if (n % 5 != 1) return;
    for (int j = 0; j < 4; ++j) {
      // The spreads are 8, 18, 28 and 38, mirrored on the two sides, so one volley is eight shots.
      const float spread = static_cast<float>(8 + 10 * j);
      shot(x + 0.5f, y, -spread, 10);
      shot(x - 0.5f, y, spread, 10);
    }
    return;
  }
  // As firing begins at held frame 20, the first volley falls on frame 22. Frames 25, 37 and so on
  // also satisfy n % 12 == 1, which makes one volley in four a strong one.
  if (n % 3 != 1 || !powerInRange()) return;
  const Ship1Volley& v = kShip1Volleys[g.shotPower];
  const int sideKind = n % 12 == 1 ? v.strongSideKind : v.sideKind;
  shot(x, y + 1.0f, 0.0f, v.centreKind);
  for (int i = 0; i < v.headingCount; ++i) {
    const float h = v.headings[i];
    shot(x - v.offset, y - 0.1f, h, sideKind);
    shot(x + v.offset, y - 0.1f, -h, sideKind);
  }
}

void fireShip2(int n) {
  const float x = g.playerX;
  const float y = g.playerY;
  if (g.powerShotActive == 1) {
    if (n % 4 != 1) return;
    shot(x + 0.4f, y, 0.0f, 29);
    shot(x - 0.4f, y, 0.0f, 29);
    return;
  }
  if (!powerInRange()) return;
  const Ship2Volley& v = kShip2Volleys[g.shotPower];
  if (n % 10 == 1) shot(x, y, 0.0f, v.heavyKind);
  // Above shot power 0 the stream's heading cycles through 0, 1 and 2 on successive frames; at
  // power 0 it stays straight.
  const float turn = g.shotPower == 0 ? 0.0f : static_cast<float>(n % 3);
  spawnPlayerShot(x, y, 0.0f, turn, 1.2f, v.streamKind);
  if (n % 3 == 1) {
    spawnPlayerShot(x - 0.3f, y, -0.01f, 0.0f, kShotSpeed, v.leftKind);
    spawnPlayerShot(x + 0.3f, y, -0.01f, 0.0f, kShotSpeed, v.rightKind);
  }
}

void fireShip3(int n) {
  const float x = g.playerX;
  const float y = g.playerY;
  if (g.powerShotActive == 1) {
    if (n % 5 == 1) shot(x, y + 0.2f, 0.0f, 49);
    // The live-shot limit is tested once for the whole fan of 14 homing shots, so a fan is fired
    // complete or not at all.
    if (n % 10 == 1 && g.liveShotCount < 20) {
      for (int j = 0; j < 7; ++j) {
        spawnHomingShot(x + 0.2f, y, kShotZ, static_cast<float>(190 + 10 * j), kShotSpeed,
                        51 + j % 2);
        spawnHomingShot(x - 0.2f, y, kShotZ, static_cast<float>(170 - 10 * j), kShotSpeed,
                        52 - j % 2);
      }
    }
    return;
  }
  if (n % 3 != 1 || !powerInRange()) return;
  const Ship3Volley& v = kShip3Volleys[g.shotPower];
  const int* kinds = n % 12 == 1 ? v.strongKinds : v.kinds;
  shot(x, y, 0.0f, v.centreKind);
  spawnHomingShot(x - v.offset, y + v.offset, kShotZ, 45.0f, v.speed, kinds[0]);
  spawnHomingShot(x + v.offset, y + v.offset, kShotZ, -45.0f, v.speed, kinds[1]);
}

// ---- Weapon starts ------------------------------------------------------------------

void startPowerShot(int level) {
  g.powerShotActive = 1;
  g.powerShotLevel = level;
  g.powerShotFrames = 0;
}

bool powerShotMayStart() { return playing() && g.powerShotActive == 0; }

// Spends the charge gauge on a power shot of the level it has reached.
void gaugeRelease() {
  // Below level 1 nothing starts and the gauge is kept. An active bomb also blocks the release
  // without costing any charge.
  if (g.chargeGauge < kChargeLevel1 || g.bombActive != 0) return;
  if (g.chargeGauge < kChargeLevel2) {
    startPowerShot(1);
    // Part of the surplus is handed back: a gauge of 100000 leaves (100000 - 40000) / 3 = 20000.
    // The remainder at levels 1 and 2 is always below level 1, so the gauge must charge again
    // before another release.
    g.chargeGauge = (g.chargeGauge - kChargeLevel1) / 3;
  } else if (g.chargeGauge < kChargeLevel3) {
    startPowerShot(2);
    g.chargeGauge = (g.chargeGauge - kChargeLevel2) / 7;
  } else {
    startPowerShot(3);
    g.chargeGauge = 0;
  }
}

bool bombMayStart() {
  return inStage() && playing() && g.bombs >= 1 && g.bombActive == 0;
}

void startBomb() {
  g.bombs -= 1;
  g.bombActive = 1;
  g.bombFrames = 0;
}

void announceLevel(int ringKind) {
  // Keeps the ring and sound from repeating on the following frames; updateChargeGauge clears the
  // latch once the gauge has left the band around the level.
  g.chargeLevelLatch = 1;
  g.sndGaugeLevel = 1;
  spawnEffect(ringKind, 0.0f, g.playerX, g.playerY, g.playerZ);
}

}  // namespace

// ---- Movement and bank --------------------------------------------------------------

float playerSpeed() {
  const bool slow = g.shotHeldFrames >= kSlowAfterHeld;
  switch (g.selectedShip) {
    case 1: return slow ? 0.04f : 0.08f;
    case 2: return slow ? 0.06f : 0.12f;
    case 3: return slow ? 0.05f : 0.1f;
    default: return 0.0f;
  }
}

// Each limit is tested before the step, so the ship may end one step past it.
void playerMoveUp() {
  if (g.playerY <= 7.5f) g.playerY += playerSpeed();
}

void playerMoveDown() {
  if (g.playerY >= -7.5f) g.playerY -= playerSpeed();
}

// World +x is the left of the screen.
void playerMoveLeft() {
  if (g.playerX <= 8.0f) g.playerX += playerSpeed();
}

void playerMoveRight() {
  if (g.playerX >= -8.0f) g.playerX -= playerSpeed();
}

void playerBankLeft() {
  if (g.playerRotY < 45.0f) g.playerRotY += 3.0f;
}

void playerBankRight() {
  if (g.playerRotY > -45.0f) g.playerRotY -= 3.0f;
}

void playerBankReturn() {
  if (g.playerRotY == 0.0f) return;
  if (g.playerRotY < 0.0f) {
    g.playerRotY += 0.9f;
  } else {
    g.playerRotY -= 0.9f;
  }
}

// ---- Shots --------------------------------------------------------------------------------

void playerShotHeld() {
  // A new press doesn't restart a burst that is still in its first 3 frames. This stands before
  // the playing check, so the burst flag is set in other player states too.
  if (g.shotHeldFrames == 1 && (g.shotBurstActive == 0 || g.shotBurstFrames > 3)) {
    g.shotBurstActive = 1;
    g.shotBurstFrames = 0;
  }
  if (!playing()) return;
  const int n = g.shotHeldFrames;
  // The sound is requested from the first held frame (1, 4, 7 and so on), well before the held
  // pattern begins at 20.
  if (n % 3 == 1) g.sndShot = 1;
  if (n >= 20) fireHeldShots(n);
}

void fireHeldShots(int n) {
  switch (g.selectedShip) {
    case 1: fireShip1(n); break;
    case 2: fireShip2(n); break;
    case 3: fireShip3(n); break;
    default: break;
  }
}

// ---- Power shot and bomb ------------------------------------------------------------------

void powerShotTriggers() {
  // Bomb held since last frame: a level-3 power shot for one bomb.
  if (powerShotMayStart() && g.bombLatch == 1 && g.bombs >= 1 && g.bombActive == 0) {
    // Sets powerShotActive, so the later triggers in this call fail powerShotMayStart and only one
    // payment is taken.
    startPowerShot(3);
    g.bombs -= 1;
    // 7 lies just past the 5 to 6 frame window and the quick-press limit of 6, so neither holding
    // on nor letting go of these buttons counts as a further trigger for the same press.
    g.powerShotHeldFrames = 7;
    g.bombHeldFrames = 7;
  }
  // The shot control ran first: shotLatch is 1 while it is down this frame.
  if (g.shotLatch == 1) {
    if (g.shotHeldFrames <= kQuickPressFrames) {
      // Shot and power shot pressed together: a level-2 power shot for one
      // shot power, whatever the gauge.
      if (powerShotMayStart() && g.shotPower >= 1 && g.bombActive == 0) {
        startPowerShot(2);
        g.shotPower -= 1;
        g.powerShotHeldFrames = 7;
        // Ends the quick press: if the shot stays down, later calls take the gauge branch instead
        // of spending another shot power.
        g.shotHeldFrames = 7;
      }
    } else if (powerShotMayStart()) {
      gaugeRelease();
    }
  }
  // The power shot held alone waits until frame 5, which leaves time for a shot or bomb press to
  // join it and choose a different payment.
  if (g.bombLatch == 0 && g.shotLatch == 0 &&
      (g.powerShotHeldFrames == 5 || g.powerShotHeldFrames == 6) && powerShotMayStart()) {
    gaugeRelease();
  }
}

void powerShotRelease() {
  // A tap let go before the hold window still releases the gauge. Presses already used up carry a
  // count of 7 or more and fail this test.
  if (g.powerShotLatch == 1 && g.powerShotHeldFrames <= kQuickPressFrames && powerShotMayStart()) {
    gaugeRelease();
  }
}

void bombTriggers() {
  if (!bombMayStart()) return;
  // With a power shot already running this test fails and control falls to the hold window below,
  // so a bomb can still be started during a power shot.
  if (g.powerShotLatch == 1 && g.powerShotActive == 0) {
    g.bombs -= 1;
    startPowerShot(3);
    // Held past any bomb trigger: the bomb control needs a new press.
    g.bombHeldFrames = 100;
  } else if (g.bombHeldFrames == 5 || g.bombHeldFrames == 6) {
    startBomb();
  }
}

void bombRelease() {
  if (g.bombLatch == 1 && g.powerShotLatch == 0 && g.bombHeldFrames <= kQuickPressFrames &&
      bombMayStart()) {
    startBomb();
  }
}

// ---- Charge gauge --------------------------------------------------------------------------

void updateChargeGauge() {
  if (!inStage() || !playing() || g.powerShotActive != 0) return;
  // Short presses weigh on the gauge through the burst flag, long ones through the latch. Shooting
  // counts as much as four direction keys in m.
  const int s = g.shotHeldFrames < 20 ? g.shotBurstActive : g.shotLatch;
  const int m = g.upLatch + g.downLatch + g.leftLatch + g.rightLatch + 4 * s;
  const int p = g.shotPower;
  const int b = g.bombActive;
  int& gauge = g.chargeGauge;
  if (gauge >= kChargeLevel3) {
    gauge = kChargeLevel3;
  } else if ((p - 3 * m - 8 * b + 20) * 5 > 0) {
    // At shot power 0 with no bomb, an idle ship gains 100 a frame and reaches level 1 from empty
    // in 400 frames; shooting while moving in one direction (m = 5) gains 100 - 75 = 25. For shot
    // power of 0 or more the condition above holds only where this sum is positive, so the gauge
    // pauses under heavy input but doesn't fall.
    gauge += (p - 4 * b + 10) * 10 - 15 * m;
  }
  // The latch is rearmed outside the 200-wide bands above levels 1 and 2. With shot power up to 2
  // a step is at most 120, so the gauge can't jump over a band unannounced. At level 3 the latch
  // stays set, so a full gauge is announced once.
  if (gauge < kChargeLevel1 || (gauge > 40200 && gauge < kChargeLevel2) ||
      (gauge > 130200 && gauge < kChargeLevel3)) {
    g.chargeLevelLatch = 0;
  }
  if (g.chargeLevelLatch != 0) return;
  if (gauge > kChargeLevel1 && gauge <= 40200) {
    announceLevel(EffectKind::GaugeRing1);
  } else if (gauge >= kChargeLevel2 && gauge <= 130200) {
    announceLevel(EffectKind::GaugeRing2);
  } else if (gauge >= kChargeLevel3) {
    announceLevel(EffectKind::GaugeRing3);
  }
}
