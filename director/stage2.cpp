// Stage 2: ring spinners and gunships, a ten-wave window steered by the
// player's side, two FlowerCruiser gates, the roaming mid-boss and boss 2.
#include "core/allocators.h"
#include "core/game_state.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"

namespace {

using namespace EnemyType;

// The two into() rows place FlowerCruisers in slots 30 and 31, and the gated() rows name those
// slots through kSlot30 and kSlot31; the row of 7300 names both. Moving a cruiser to another slot
// means changing its gates as well. The last gated rows, at 7700, come one frame before the range
// that runStage2Script() gives to clockJump().
const SpawnRow kFixed[] = {
    ex(500, RingSpinner, 1, 1, 4, 9, 0, {180, 0.02f}),
    ex(500, RingSpinner, 1, 1, -4, 9, 0, {180, 0.02f}),
    ex(700, RingSpinner, 1, 1, 7, 9, 0, {180, 0.02f}),
    ex(700, RingSpinner, 1, 1, -7, 9, 0, {180, 0.02f}),
    ex(900, RingSpinner, 1, 1, 1, 9, 0, {180, 0.02f}),
    ex(900, RingSpinner, 1, 1, -1, 9, 0, {180, 0.02f}),
    ex(1150, RingSpinner, 1, 1, 4, 9, 0, {180, 0.02f}),
    ex(1150, RingSpinner, 1, 1, -4, 9, 0, {180, 0.02f}),
    ex(1300, SprayGunner, 1, 1, -5, 9, 0, {-3, 5, 50, 300, 2}),
    ex(1380, Fighter, 1, 1, 9, 5, 0, {135, 0.15f, 6}),
    ex(1390, Fighter, 1, 1, 9, 5.5f, 0, {135, 0.15f, 6}),
    ex(1390, Fighter, 1, 1, 9, 4.5f, 0, {135, 0.15f, 6}),
    ex(1400, Fighter, 1, 1, 9, 6, 0, {135, 0.15f, 6}),
    ex(1400, Fighter, 1, 1, 9, 4, 0, {135, 0.15f, 6}),
    ex(1410, Fighter, 1, 1, 9, 6.5f, 0, {135, 0.15f, 6}),
    ex(1410, Fighter, 1, 1, 9, 3.5f, 0, {135, 0.15f, 6}),
    ex(1420, SprayGunner, 1, 1, 5, 9, 0, {4, 4, 80, 300, 2}),
    ex(1420, SprayGunner, 1, 1, -1, 9, 0, {0, 6, 80, 300, 2}),
    // 1650: a RingSpinner at a random place, in fixedEvents().
    ex(1750, PanelGunship, 3, 1, 4, 9, 0, {180, 0.05f, 25, 300, 0.01f, 0.05f}),
    ex(1850, Fighter, 3, 1, 4.5f, -9, -9, {0, 0.15f, 100, 120, -0.15f}),
    ex(1850, Fighter, 3, 1, 3.5f, -9, -9, {0, 0.15f, 100, 120, -0.15f}),
    ex(1850, Fighter, 3, 1, 5, -10, -9, {0, 0.15f, 107, 120, -0.15f}),
    ex(1850, Fighter, 3, 1, 3, -10, -9, {0, 0.15f, 107, 120, -0.15f}),
    ex(1850, Fighter, 3, 1, 5.5f, -11, -9, {0, 0.15f, 114, 120, -0.15f}),
    ex(1850, Fighter, 3, 1, 2.5f, -11, -9, {0, 0.15f, 114, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -4.5f, -9, -9, {0, 0.15f, 100, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -3.5f, -9, -9, {0, 0.15f, 100, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -5, -10, -9, {0, 0.15f, 107, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -3, -10, -9, {0, 0.15f, 107, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -5.5f, -11, -9, {0, 0.15f, 114, 120, -0.15f}),
    ex(1900, Fighter, 3, 1, -2.5f, -11, -9, {0, 0.15f, 114, 120, -0.15f}),
    ex(2200, HomingGunship, 1, 1, 9, 0, 0, {125, 25, 0.2f, 30, 0.01f, 1, 200}),
    ex(2300, HomingGunship, 1, 1, -9, 0, 0, {235, 335, 0.2f, 30, 0.01f, 1, 200}),
    ex(2450, HomingGunship, 1, 1, 9, 0, 0, {125, 25, 0.2f, 30, 0.01f, 1, 200}),
    ex(2550, HomingGunship, 1, 1, -9, 0, 0, {235, 335, 0.2f, 30, 0.01f, 1, 200}),
    ex(2700, TurretFlyer, 1, 2, 9, 3, 0, {90, 0.05f, 60, 90, 1}),
    ex(2700, TurretFlyer, 1, 2, 9, 5, 0, {90, 0.05f, 60, 90, -1}),
    ex(2700, TurretFlyer, 1, 2, -9, 3, 0, {270, 0.05f, 60, 90, -1}),
    ex(2700, TurretFlyer, 1, 2, -9, 5, 0, {270, 0.05f, 60, 90, 1}),
    ex(5050, ItemCarrier, 1, 1, 3, 9, 0, {180, 0.03f, 1, 0.03f, 0, 0, 0, 0, 0, 1}),
    ex(5050, ItemCarrier, 1, 1, -3, 9, 0, {180, 0.03f, 1, 0.03f, 0, 0, 0, 0, 0, 3}),
    ex(5200, EscortGunship, 1, 1, 3, 9, 0, {180, 0.05f, 50, 0.01f}),
    ex(5500, EscortGunship, 1, 1, -5, 9, 0, {180, 0.05f, 50, 0.01f}),
    ex(5600, SpinDart, 1, 1, 9, 1, 0, {30, 0.05f, 200, 0.8f}),
    ex(5600, SpinDart, 1, 1, 9, 2, 0, {60, 0.05f, 200, 0.8f}),
    ex(5600, SpinDart, 1, 1, 9, 3, 0, {90, 0.05f, 200, 0.8f}),
    ex(5600, SpinDart, 1, 1, 9, 4, 0, {120, 0.05f, 200, 0.8f}),
    ex(5600, SpinDart, 1, 1, 9, 5, 0, {150, 0.05f, 200, 0.8f}),
    ex(5700, SpinDart, 1, 1, -9, 1, 0, {210, 0.05f, 200, 0.8f}),
    ex(5700, SpinDart, 1, 1, -9, 2, 0, {240, 0.05f, 200, 0.8f}),
    ex(5700, SpinDart, 1, 1, -9, 3, 0, {270, 0.05f, 200, 0.8f}),
    ex(5700, SpinDart, 1, 1, -9, 4, 0, {300, 0.05f, 200, 0.8f}),
    ex(5700, SpinDart, 1, 1, -9, 5, 0, {330, 0.05f, 200, 0.8f}),
    into(30, 5900, FlowerCruiser, 1, 1, 5, 9, 0, {180, 0.05f, 20, 0.005f}),
    ex(6030, Fighter, 1, 1, -9, 6.5f, 0, {245, 0.15f, 6}),
    ex(6030, Fighter, 1, 1, -9, 5, 0, {245, 0.15f, 6}),
    ex(6030, Fighter, 1, 1, -9, 3.5f, 0, {245, 0.15f, 6}),
    ex(6030, Fighter, 1, 1, -9, 2, 0, {245, 0.15f, 6}),
    ex(6030, Fighter, 1, 1, -9, 0.5f, 0, {245, 0.15f, 6}),
    ex(6130, SpinDart, 1, 1, -1, 9, 0, {180, 0.05f, 200, 1}),
    ex(6130, SpinDart, 1, 1, -3, 9, 0, {180, 0.05f, 200, 1}),
    ex(6130, SpinDart, 1, 1, -5, 9, 0, {180, 0.05f, 200, 1}),
    ex(6200, Fighter, 1, 1, -9, 6.5f, 0, {245, 0.15f, 6}),
    ex(6200, Fighter, 1, 1, -9, 5, 0, {245, 0.15f, 6}),
    ex(6200, Fighter, 1, 1, -9, 3.5f, 0, {245, 0.15f, 6}),
    ex(6200, Fighter, 1, 1, -9, 2, 0, {245, 0.15f, 6}),
    ex(6200, Fighter, 1, 1, -9, 0.5f, 0, {245, 0.15f, 6}),
    ex(6280, SpinDart, 1, 1, -1, 9, 0, {180, 0.05f, 200, 1}),
    ex(6280, SpinDart, 1, 1, -3, 9, 0, {180, 0.05f, 200, 1}),
    ex(6280, SpinDart, 1, 1, -5, 9, 0, {180, 0.05f, 200, 1}),
    ex(6300, TurretFlyer, 1, 2, -9, 1, 0, {270, 0.05f, 90, 180, -1}),
    ex(6300, TurretFlyer, 1, 2, -9, 3, 0, {270, 0.05f, 90, 180, -1}),
    ex(6300, TurretFlyer, 1, 2, -9, 5, 0, {270, 0.05f, 90, 180, 1}),
    gated(kSlot30, ex(6301, FanCruiser, 1, 1, 5, 9, 0, {180, 0.05f, 40, 0.01f})),
    into(31, 6500, FlowerCruiser, 1, 1, -5, 9, 0, {180, 0.05f, 20, 0.005f}),
    gated(kSlot30, ex(6600, LineShooter, 1, 1, 9, 5, 0, {5, 6, 20, 50, 2})),
    gated(kSlot30, ex(6600, LineShooter, 1, 1, 9, 0, 0, {5, 2, 20, 50, 2})),
    gated(kSlot30, ex(6700, DashShooter, 1, 1, 9, 9, 0, {2, 6, 20, 300, 180})),
    gated(kSlot30, ex(6700, DashShooter, 1, 1, 9, 3, 0, {6, 2, 20, 300, 125})),
    gated(kSlot30, ex(6750, LineShooter, 1, 1, 9, 5, 0, {5, 6, 20, 50, 2})),
    gated(kSlot30, ex(6750, LineShooter, 1, 1, 9, 0, 0, {5, 2, 20, 50, 2})),
    gated(kSlot30, ex(6900, DashShooter, 1, 1, 9, 9, 0, {5, 5, 20, 300, 180})),
    gated(kSlot30, ex(6900, DashShooter, 1, 1, 9, 3, 0, {3, 5, 20, 300, 125})),
    gated(kSlot31, ex(6901, FanCruiser, 1, 1, 5, 9, 0, {180, 0.1f, 20, 0.02f})),
    gated(kSlot30, ex(7000, LineShooter, 1, 1, 9, 5, 0, {5, 6, 20, 50, 2})),
    gated(kSlot30, ex(7000, LineShooter, 1, 1, 9, 0, 0, {5, 2, 20, 50, 2})),
    gated(kSlot30, ex(7070, DashShooter, 1, 1, 9, 9, 0, {4, 0, 20, 300, 110})),
    gated(kSlot30, ex(7070, DashShooter, 1, 1, 9, 3, 0, {1, 5, 20, 300, 180})),
    gated(kSlot30 | kSlot31, ex(7300, FanPlatform, 1, 1, 9, 3, 0, {0.1f, 100, 200})),
    gated(kSlot31, ex(7700, PanelGunship, 1, 1, 9, 0, 0, {4, 5, 50, 0.2f})),
    gated(kSlot31, ex(7700, PanelGunship, 1, 1, -9, 0, 0, {-4, 5, 50, 0.2f})),
    ex(13100, ItemCarrier, 1, 1, 3, 9, 0, {180, 0.03f, 1, 0.03f, 0, 0, 0, 0, 0, 2}),
    ex(13100, ItemCarrier, 1, 1, -3, 9, 0, {180, 0.03f, 1, 0.03f, 0, 0, 0, 0, 0, 1}),
    // 13450: boss 2, after the rate is back at 60 (fixedEvents()).
};

// Several of these clock values bracket the windows: 3100 comes 50 frames before window A opens,
// and 5001 and 13001 are the first frames after windows A and B. The reset to wave 0 matters
// because both windows use the same wave state; without it window B would take up the wave number
// at which A stopped.
void fixedEvents() {
  const int t = g.modeClock;
  if (t == 1) resetWave(0);
  if (t == 3100 || t == 5001 || t == 8105 || t == 13001 || t == 13400) {
    resetWave(0);
    clearOut();
  }
  if (t == 1650) {
    const float x = 1.0f + randTenth(40);
    const float y = 1.0f + randTenth(40);
    spawnEx(RingSpinner, 2, 1, x, y, 0, {300, 0.02f});
  }
  spawnRows(kFixed, countOf(kFixed), t);
  if (t == 13450) {
    restoreFullRate();
    spawnRow(boss(13450, Boss2Body));
  }
}

// Matches five times, at 1801, 2051, 2301, 2551 and 2801: 1801 is 7 * 250 + 51, and the next
// candidate, 3051, is past the range. Each time one spinner appears on either side of the middle.
// Their places are drawn separately, so the two are not mirror images.
void periodicRule() {
  const int t = g.modeClock;
  if (t < 1800 || t > 3000 || t % 250 != 51) return;
  const float x1 = 1.0f + randTenth(40);
  const float y1 = 3.0f + randTenth(40);
  spawnEx(RingSpinner, 2, 1, x1, y1, 0, {300, 0.02f});
  // The draw is subtracted on this side: a draw of 2.5 gives x = -3.5, where x1 would be 3.5.
  const float x2 = -1.0f - randTenth(40);
  const float y2 = 3.0f + randTenth(40);
  spawnEx(RingSpinner, 2, 1, x2, y2, 0, {300, 0.02f});
}

// ---- Window A (3150..5000) ----
constexpr Params kRing = {300, 0.02f};
// The spinners of this window start inside the field and use 2 as their second value, with 300 in
// parameter 0 from kRing. Those in kFixed start at y = 9 and use 1 and 180, so a row cannot be
// moved between the tables by changing its clock alone.
const SpawnRow kA0[] = {
    ex(1, RingSpinner, 2, 1, 5, 6, 0, kRing),
    ex(1, RingSpinner, 2, 1, 5, 2, 0, kRing),
    ex(1, RingSpinner, 2, 1, -5, 6, 0, kRing),
    ex(1, RingSpinner, 2, 1, -5, 2, 0, kRing),
};
const SpawnRow kA1[] = {
    ex(20, RingSpinner, 2, 1, 3, 5, 0, kRing),
    ex(20, RingSpinner, 2, 1, 1, 2, 0, kRing),
    ex(20, RingSpinner, 2, 1, -4, 4, 0, kRing),
    ex(20, RingSpinner, 2, 1, -5, 7, 0, kRing),
};
// Follows wave 1 when the player is at x = 0 or to the right, and sends its carrier on the left;
// kA3, for the other side, sends the carrier on the right. Parameters 8 and 9 of the carrier are
// fixed at 1 in both tables.
const SpawnRow kA2[] = {
    ex(20, TurretCarrier, 1, 1, -5, 9, 0, {180, 0.02f, 1, 2, 0, 0.02f, 0, 0, 1, 1}),
    ex(50, SprayGunner, 1, 1, 5, 9, 0, {0, 6, 30, 300, 2}),
    ex(50, SprayGunner, 1, 1, 0, 9, 0, {5, 2, 30, 300, 2}),
};
const SpawnRow kA3[] = {
    ex(20, TurretCarrier, 1, 1, 5, 9, 0, {180, 0.02f, 1, 2, 0, 0.02f, 0, 0, 1, 1}),
    ex(50, TurretFlyer, 1, 4, -9, 3, 0, {270, 0.05f, 60, 90, -1}),
    ex(50, TurretFlyer, 1, 3, -9, 5, 0, {270, 0.05f, 60, 90, 1}),
};
const SpawnRow kA4[] = {
    ex(20, RingSpinner, 2, 1, 5, 3, 0, kRing),
    ex(20, RingSpinner, 2, 1, 0, 3, 0, kRing),
    ex(20, RingSpinner, 2, 1, -5, 3, 0, kRing),
};
const SpawnRow kA5[] = {
    ex(20, TurretFlyer, 1, 6, -1, 9, 0, {180, 0.03f, 150, 90, -1, 0.05f}),
    ex(20, TurretFlyer, 1, 6, 1, 9, 0, {180, 0.03f, 150, 90, 1, 0.05f}),
    ex(20, TurretFlyer, 1, 6, -3, 9, 0, {180, 0.03f, 150, 90, -1, 0.05f}),
    ex(20, TurretFlyer, 1, 6, 3, 9, 0, {180, 0.03f, 150, 90, 1, 0.05f}),
    ex(20, TurretFlyer, 1, 6, -5, 9, 0, {180, 0.03f, 150, 90, -1, 0.05f}),
    ex(20, TurretFlyer, 1, 6, 5, 9, 0, {180, 0.03f, 150, 90, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, 9, 3, 0, {90, 0.03f, 100, 180, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, -9, 3, 0, {270, 0.03f, 100, 180, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, 9, 4, 0, {90, 0.03f, 100, 180, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, -9, 4, 0, {270, 0.03f, 100, 180, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, 9, 5, 0, {90, 0.03f, 100, 180, 1, 0.05f}),
    ex(50, TurretFlyer, 1, 6, -9, 5, 0, {270, 0.03f, 100, 180, 1, 0.05f}),
};
const SpawnRow kA6[] = {
    ex(20, FanCruiser, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.01f}),
    ex(50, HoverTurretShip, 1, 1, 9, 9, 0, {5, 3, 50, 300, 270, 0.1f, 1}),
    ex(50, HoverTurretShip, 1, 1, -9, 9, 0, {-5, 3, 50, 300, 90, 0.1f, 1}),
};
const SpawnRow kA7[] = {
    ex(20, RingSpinner, 2, 1, 3, 3, 0, kRing),
    ex(20, RingSpinner, 2, 1, 5, 1, 0, kRing),
    ex(20, RingSpinner, 2, 1, -3, 3, 0, kRing),
};
const SpawnRow kA8[] = {
    ex(20, DashShooter, 1, 1, 0, 9, 0, {5, 6, 30, 300, 180}),
    ex(20, DashShooter, 1, 1, 0, 9, 0, {0, 6, 30, 300, 180}),
    ex(20, DashShooter, 1, 1, 0, 9, 0, {-5, 6, 30, 300, 180}),
    ex(50, RingSpinner, 2, 1, 2.5f, 4, 0, kRing),
    ex(50, RingSpinner, 2, 1, -2.5f, 4, 0, kRing),
};
// The three HomingGunships share one start point and differ only in parameters 0 and 1, which are
// equal within each ship: 150, 180 and 210, evenly spread around 180.
const SpawnRow kA9[] = {
    ex(20, HomingGunship, 1, 1, 0, 9, 0, {150, 150, 0.2f, 30, 0.01f, 1, 200}),
    ex(20, HomingGunship, 1, 1, 0, 9, 0, {180, 180, 0.2f, 30, 0.01f, 1, 200}),
    ex(20, HomingGunship, 1, 1, 0, 9, 0, {210, 210, 0.2f, 30, 0.01f, 1, 200}),
    ex(50, LineShooter, 1, 1, 9, 0, 0, {4, 5, 50, 50, 2}),
    ex(50, LineShooter, 1, 1, -9, 0, 0, {-4, 5, 50, 50, 2}),
};

// These three choices read the player's side when the wave ends, not when it starts. Zero counts
// as the right side: x = 0 leads to waves 2, 5 and 8, while x = -0.1 leads to 3, 6 and 9.
int endA1() { return g.playerX >= 0.0f ? 2 : 3; }
int endA4() { return g.playerX >= 0.0f ? 5 : 6; }
int endA7() { return g.playerX >= 0.0f ? 8 : 9; }

// Waves 1, 4 and 7 are forks, and both branches of a fork lead to the same next wave: 2 and 3 to
// 4, 5 and 6 to 7, 8 and 9 back to 1. No wave leads back to 0, so it serves as the opening, and
// the ring goes on until the clock passes 5000.
const Wave kWindowA[] = {
    wave(0, kA0, 11, 1),
    wave(1, kA1, 21, 0, nullptr, endA1),
    wave(2, kA2, 31, 4),
    wave(3, kA3, 31, 4),
    wave(4, kA4, 21, 0, nullptr, endA4),
    wave(5, kA5, 31, 7),
    wave(6, kA6, 31, 7),
    wave(7, kA7, 21, 0, nullptr, endA7),
    wave(8, kA8, 31, 1),
    wave(9, kA9, 31, 1),
};

// ---- Window B (8101..13000) ----
const SpawnRow kB0[] = {
    boss(1, RoamingMidBoss),
};
const SpawnRow kB1[] = {
    ex(20, FanCruiser, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.01f}),
    ex(40, TurretFlyer, 1, 5, 9, 5, 0, {90, 0.03f, 100, 90, 1}),
    ex(40, TurretFlyer, 1, 5, -9, 5, 0, {270, 0.03f, 100, 90, -1}),
};
const SpawnRow kB2[] = {
    ex(20, RingSpinner, 2, 1, 3.5f, 1.5f, 0, kRing),
    ex(20, RingSpinner, 2, 1, -3.5f, 1.5f, 0, kRing),
};
// Same parameters as the two cruisers in kFixed, but these rows use ex() and name no slot, so no
// gate is tied to them.
const SpawnRow kB3[] = {
    ex(20, FlowerCruiser, 1, 1, -6, 9, 0, {180, 0.05f, 20, 0.005f}),
    ex(20, FlowerCruiser, 1, 1, 6, 9, 0, {180, 0.05f, 20, 0.005f}),
};

// A mid-boss that goes early leaves the window's later waves more time;
// one that stays past 3000 frames only closes the window.
int endB0() {
  // Example: a wave that ends at mode clock 9000 moves the clock to 11000, which leaves the 2000
  // frames from 11001 to 13000 for waves 1 to 3.
  if (g.waveClock <= 3000) {
    g.modeClock += 2000;
    return 1;
  }
  // 13000 still belongs to the window, so the next frame is 13001 and fixedEvents() does its reset
  // and clearOut() there; setting 13001 here would step over both. kStayInWave is returned because
  // no further wave can run in this window.
  g.modeClock = 13000;
  return kStayInWave;
}

// restoreFullRate is the hook of wave 0. The windows run after slowDownStage2() within a frame, so
// during the mid-boss the hook has the last word on the rate. The other waves have no hook and
// follow each other in a ring: 1, 2, 3 and back to 1.
const Wave kWindowB[] = {
    wave(0, kB0, 11, 0, restoreFullRate, endB0),
    wave(1, kB1, 21, 2),
    wave(2, kB2, 21, 3),
    wave(3, kB3, 21, 1),
};

}  // namespace

// Fixed events run first, so a reset takes effect before a window uses the wave state. The windows
// run last, so the clock changes of endB0() are first met by the next frame's events.
void runStage2Script() {
  fixedEvents();
  // The limit lies five frames before the boss of 13450. In that frame fixedEvents() has already
  // called restoreFullRate(), and a slow-down running after it could undo the full rate.
  if (g.modeClock < 13445) slowDownStage2();
  stageBanner(2);
  stageClearEnd(2);
  if (g.gameMode != GameMode::Stage2) return;
  // The range begins one frame after the rows of 7700, and its target of 8000 comes before window
  // B opens at 8101. No row of kFixed lies between them, so a jump skips no spawn.
  if (clockJump(7701, 8000, 8000)) return;
  periodicRule();
  if (g.modeClock >= 3150 && g.modeClock <= 5000) runWaveWindow(kWindowA, countOf(kWindowA), 0);
  if (g.modeClock >= 8101 && g.modeClock <= 13000) runWaveWindow(kWindowB, countOf(kWindowB), 0);
}
