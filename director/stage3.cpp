// Stage 3: opening groups, a spin-dart stream, three HeavyGunship gates, one
// long window (the pod mid-boss, then three branches picked by the player's
// side), two DoorCarrier gates and boss 3.
#include "core/allocators.h"
#include "core/game_state.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"

namespace {

using namespace EnemyType;

// Drives a stage from g.modeClock. On each call fixedEvents() fires the rows and code events whose
// tick equals the clock, periodicRules() adds two random streams, and from 4600 to 11000 the wave
// table kWindow runs on g.waveClock. Enemy slots 30 to 32 are shared state: into() rows name the
// slot they fill, and gated() rows and several rules depend on those slots. The end function of
// wave 0 writes back to modeClock and so shortens the window. Since fixed events compare with ==,
// code that moves the clock must land before the next event that still has to happen.
const SpawnRow kFixed[] = {
    // 500: the V of 20 Fighters, in fixedEvents().
    ex(800, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.05f, 30, 0.02f, 0, 0, 0, 0, 0, 3}),
    ex(900, TurretFlyer, 1, 2, -9, 1, 0, {270, 0.05f, 90, 180, -1}),
    ex(900, TurretFlyer, 1, 2, 9, 1, 0, {90, 0.05f, 90, 180, -1}),
    ex(900, TurretFlyer, 1, 2, -9, 3, 0, {270, 0.05f, 90, 180, -1}),
    ex(900, TurretFlyer, 1, 2, 9, 3, 0, {90, 0.05f, 90, 180, -1}),
    ex(900, TurretFlyer, 1, 2, -9, 5, 0, {270, 0.05f, 90, 180, -1}),
    ex(900, TurretFlyer, 1, 2, 9, 5, 0, {90, 0.05f, 90, 180, -1}),
    ex(1000, PanelGunship, 1, 1, 9, -9, 0, {0, 5, 50, 0.1f}),
    ex(1250, SpinDart, 2, 1, 9, 5, 0, {90}),
    ex(1250, SpinDart, 2, 1, -9, 5, 0, {270}),
    ex(1300, SpinDart, 2, 1, 9, 4, 0, {90}),
    ex(1300, SpinDart, 2, 1, -9, 4, 0, {270}),
    ex(1350, SpinDart, 2, 1, 9, 3, 0, {90}),
    ex(1350, SpinDart, 2, 1, -9, 3, 0, {270}),
    ex(1400, SpinDart, 2, 1, 9, 2, 0, {90}),
    ex(1400, SpinDart, 2, 1, -9, 2, 0, {270}),
    ex(1500, FanPlatform, 1, 1, 9, 3, 0, {0.1f, 90, 200}),
    ex(1900, FanPlatform, 2, 1, -9, 6, 0, {0.1f, 90, 200}),
    ex(2350, FanCruiser, 1, 1, 0, 9, 0, {180, 0.05f, 50, 0.01f}),
    ex(2650, DashShooter, 1, 1, -2, 9, 0, {-5, 5, 20, 300, 140}),
    ex(2650, DashShooter, 1, 1, -1, 9, 0, {-2.5f, 5, 20, 300, 160}),
    ex(2650, DashShooter, 1, 1, 0, 9, 0, {0, 5, 20, 300, 180}),
    ex(2650, DashShooter, 1, 1, 1, 9, 0, {2.5f, 5, 20, 300, 200}),
    ex(2650, DashShooter, 1, 1, 2, 9, 0, {5, 5, 20, 300, 220}),
    into(30, 3000, HeavyGunship, 1, 1, -6, 9, 0, {-6, 6, 50, 600, 1}),
    gated(kSlot30, ex(3350, SprayGunner, 1, 1, -6, 9, 0, {-6, 6, 30, 200, 2})),
    gated(kSlot30, ex(3350, SprayGunner, 1, 1, -6, 9, 0, {-4, 6, 30, 200, 2})),
    gated(kSlot30, ex(3350, SprayGunner, 1, 1, -6, 9, 0, {-2, 6, 30, 200, 2})),
    into(31, 3500, HeavyGunship, 1, 1, 6, 9, 0, {6, 6, 50, 600, 1}),
    gated(kSlot31, ex(3850, SprayGunner, 1, 1, -6, 9, 0, {6, 6, 30, 200, 2})),
    gated(kSlot31, ex(3850, SprayGunner, 1, 1, -6, 9, 0, {4, 6, 30, 200, 2})),
    gated(kSlot31, ex(3850, SprayGunner, 1, 1, -6, 9, 0, {2, 6, 30, 200, 2})),
    into(32, 4000, HeavyGunship, 1, 1, 0, 9, 0, {0, 6, 50, 600, 1}),
    ex(4200, TurretFlyer, 1, 5, -9, 5, 0, {270, 0.05f, 90, 90, -1}),
    ex(4200, TurretFlyer, 1, 5, 9, 5, 0, {90, 0.05f, 90, 90, 1}),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {-6, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {-4, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {-2, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {0, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {2, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {4, 6, 30, 200, 2})),
    gated(kSlot32, ex(4250, SprayGunner, 1, 1, 0, 9, 0, {6, 6, 30, 200, 2})),
    ex(11100, ItemCarrier, 1, 1, 5, 9, 0, {180, 0.05f, 30, 0.02f, 0, 0, 0, 0, 0, 3}),
    ex(11100, ItemCarrier, 1, 1, -5, 9, 0, {180, 0.05f, 30, 0.02f, 0, 0, 0, 0, 0, 2}),
    into(30, 11300, DoorCarrier, 1, 1, 4, 9, 0, {180, 0.05f, 60, 0, 1300}),
    gated(kSlot30, ex(11750, HomingGunship, 1, 1, 4, 9, 0, {128, 128, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot30, ex(11750, HomingGunship, 1, 1, 4.5f, 9, 0, {141, 141, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot30, ex(11750, HomingGunship, 1, 1, 5, 9, 0, {154, 154, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot30, ex(11750, HomingGunship, 1, 1, 5.5f, 9, 0, {167, 167, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot30, ex(11750, HomingGunship, 1, 1, 6, 9, 0, {180, 180, 0.08f, 70, 0.02f, 2, 300})),
    into(31, 12000, DoorCarrier, 1, 1, -4, 9, 0, {180, 0.05f, 60, 0, 1300}),
    gated(kSlot31, ex(12450, HomingGunship, 1, 1, -4, 9, 0, {232, 232, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot31, ex(12450, HomingGunship, 1, 1, -4.5f, 9, 0, {219, 219, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot31, ex(12450, HomingGunship, 1, 1, -5, 9, 0, {206, 206, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot31, ex(12450, HomingGunship, 1, 1, -5.5f, 9, 0, {193, 193, 0.08f, 70, 0.02f, 2, 300})),
    gated(kSlot31, ex(12450, HomingGunship, 1, 1, -6, 9, 0, {180, 180, 0.08f, 70, 0.02f, 2, 300})),
    ex(13200, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.05f, 30, 0.02f, 0, 0, 0, 0, 0, 1}),
};

// Each attack is drawn into a local just before its spawn, so the order of the random draws is
// fixed: first the flyer at y = 6, then the one at y = 4. The two share p0 and p4 and differ in
// nothing but height and attack.
void turretFlyerPair(float x, float p0, float p4) {
  const int attackA = randA6();
  spawnEx(TurretFlyer, 1, attackA, x, 6, 0, {p0, 0.05f, 90, 90, p4});
  const int attackB = randA6();
  spawnEx(TurretFlyer, 1, attackB, x, 4, 0, {p0, 0.05f, 90, 90, p4});
}

void turretCarrier(float x, float p0, float p4) {
  const int slot = spawnEnemyEx(TurretCarrier, 1, 1, x, 6, 0);
  // Two statements instead of two randF6() calls in the argument list, because C++ leaves the
  // order of argument evaluation open and the two draws could then trade places.
  const float kindA = randF6();
  const float kindB = randF6();
  // Parameters are written after the spawn, through the returned slot. The drawn kinds go in the
  // last two of the ten positions, and p4 keeps the fifth place it has in the brace lists.
  setEnemyParams(slot, p0, 0.02f, 200, 90, p4, 0, 0, 0, kindA, kindB);
}

void fixedEvents() {
  const int t = g.modeClock;
  // Type 0 marks an empty slot. Both tests are taken before spawnRows() below, so they describe
  // the slots as they were before this tick's rows are placed.
  const bool slot30Empty = g.enemyType[30] == 0;
  const bool slot31Empty = g.enemyType[31] == 0;
  if (t == 1) resetWave(0);
  if (t == 500) {
    // At k = 0 both Fighters start at x = 0, y = -9. At k = 9 they stand at x = 4.5 and -4.5, y =
    // -18, with p2 = 90 + 63 = 153, so the arms of the V open downwards and p2 grows along them.
    for (int k = 0; k <= 9; ++k) {
      const float x = 0.5f * static_cast<float>(k);
      const float y = -9.0f - static_cast<float>(k);
      const float p2 = 90.0f + 7.0f * static_cast<float>(k);
      spawnEx(Fighter, 3, 1, x, y, -9, {0, 0.15f, p2, 120, -0.15f});
      spawnEx(Fighter, 3, 1, -x, y, -9, {0, 0.15f, p2, 120, -0.15f});
    }
  }
  // 4600 is the first tick of the wave window and 11001 the first one after it. This runs before
  // runWaveWindow() in the same call, so the window finds its wave state already reset at 4600.
  if (t == 4600 || t == 11001) {
    resetWave(0);
    clearOut();
  }
  if (t == 11400 || t == 11600 || t == 11700) turretFlyerPair(-9, 270, -1);
  // These repeat the left-hand pairs 700 ticks later on the right, but just where slot 30, given
  // to a DoorCarrier at 11300, is empty at that very tick. A missed pair is not made up later: if
  // the slot empties at 12200, the pairs at 12300 and 12400 still come and the one at 12100 is
  // lost.
  if ((t == 12100 || t == 12300 || t == 12400) && slot30Empty) turretFlyerPair(9, 90, 1);
  // Slot 31 goes to the second DoorCarrier at 12000. The two tests are independent, so the carrier
  // at 12600 can be missing while the one at 12900 still appears.
  if (t == 12600 && slot31Empty) turretCarrier(-9, 270, -1);
  if (t == 12900 && slot31Empty) turretCarrier(9, 90, 1);
  spawnRows(kFixed, countOf(kFixed), t);
  if (t == 15100) {
    // The boss row is spawned here and not from kFixed so that the full rate is restored first.
    // runStage3Script() stops calling slowDownStage3() at 15095, so nothing in this script slows
    // the stage again after this.
    restoreFullRate();
    spawnRow(boss(15100, Boss3Body));
  }
}

void periodicRules() {
  const int t = g.modeClock;
  // The period shrinks by 20 per difficulty step: 90 at difficulty 0, 70 at 1, 50 at 2, and 110 at
  // -1.
  const int period = 90 - 20 * g.difficulty;
  // The period > 0 test must stay in front of the modulo. It also turns the stream off when the
  // formula goes negative, as at difficulty 5, which gives -10. At difficulty 0 the pulses fall on
  // 1801, 1891 and so on up to 2791.
  if (t >= 1800 && t <= 2800 && period > 0 && t % period == 1) {
    // Each side draws its own height, so the darts from x = 9 and x = -9 are not mirror images.
    // The right-hand draw and spawn come first.
    const float y1 = 2.0f + randTenth(45);
    spawnEx(SpinDart, 2, 1, 9, y1, 0, {90});
    const float y2 = 2.0f + randTenth(45);
    spawnEx(SpinDart, 2, 1, -9, y2, 0, {270});
  }
  // Ticks 12600 to 13100 in steps of 10, as long as slot 31 is empty. The slot is tested anew at
  // each tick, so the stream can begin partway through the span once the slot is freed.
  if (t >= 12600 && t <= 13100 && g.enemyType[31] == 0 && t % 10 == 0) {
    const float x = randX();
    spawnEx(BankingFighter, 2, 1, x, 9, 0, {180, 0.2f, 30, 1});
  }
}

// ---- The window (4600..11000) ----
// Three TurretFlyers on row y at x = sign * (9 + step * k), k = 0..2.
void column(float y, float sign, float step, int attackMiddle, int attackOthers) {
  // With sign 1, a step of 1 gives x = 9, 10, 11 and a step of -1 gives 9, 8, 7, so the sign of
  // step decides whether the row reaches outwards or inwards. A sign of -1 mirrors both cases.
  for (int k = 0; k <= 2; ++k) {
    const float x = sign * (9.0f + step * static_cast<float>(k));
    // The callers pass steps of 1 or -1, which keep x between 7 and 11 in size, so its sign always
    // tells the side: 90 for the right, 270 for the left.
    const float p0 = x > 0.0f ? 90.0f : 270.0f;
    spawnEx(TurretFlyer, 1, k == 1 ? attackMiddle : attackOthers, x, y, 0, {p0, 0.1f, 40, 180, -1});
  }
}

const SpawnRow kW0[] = {
    boss(1, PodMidBoss),
};
const SpawnRow kW1[] = {
    ex(10, FanCruiser, 1, 1, 5, 9, 0, {180, 0.05f, 50, 0.005f}),
    ex(10, FanCruiser, 1, 1, 0, 9, 0, {180, 0.05f, 50, 0.005f}),
    ex(10, FanCruiser, 1, 1, -5, 9, 0, {180, 0.05f, 50, 0.005f}),
};
// Three fans of five darts, each fan leaving one point with p0 spaced 35 apart around a centre: 90
// from the right, 270 from the left, 180 from the top. The wave's limit in kWindow is 11, not 71,
// so the fans at 40 and 70 depend on the wave still running.
const SpawnRow kW2[] = {
    ex(10, SpinDart, 2, 1, 9, 5, 0, {160}),
    ex(10, SpinDart, 2, 1, 9, 5, 0, {125}),
    ex(10, SpinDart, 2, 1, 9, 5, 0, {90}),
    ex(10, SpinDart, 2, 1, 9, 5, 0, {55}),
    ex(10, SpinDart, 2, 1, 9, 5, 0, {20}),
    ex(40, SpinDart, 2, 1, -9, 5, 0, {340}),
    ex(40, SpinDart, 2, 1, -9, 5, 0, {305}),
    ex(40, SpinDart, 2, 1, -9, 5, 0, {270}),
    ex(40, SpinDart, 2, 1, -9, 5, 0, {235}),
    ex(40, SpinDart, 2, 1, -9, 5, 0, {200}),
    ex(70, SpinDart, 2, 1, 0, 9, 0, {250}),
    ex(70, SpinDart, 2, 1, 0, 9, 0, {215}),
    ex(70, SpinDart, 2, 1, 0, 9, 0, {180}),
    ex(70, SpinDart, 2, 1, 0, 9, 0, {145}),
    ex(70, SpinDart, 2, 1, 0, 9, 0, {110}),
};
// The BankingFighter rows at 110 mirror those at 60: x and the fifth parameter change sign and p0
// becomes 360 - p0, so 45 turns into 315 and 225 into 135. Edit them in pairs to keep the
// symmetry.
const SpawnRow kW5[] = {
    ex(10, HoverTurretShip, 1, 1, -9, 9, 0, {-5, 2, 20, 200, 0, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, 9, 9, 0, {5, 2, 20, 200, 0, 0.1f, 2}),
    ex(60, BankingFighter, 1, 1, 9, 4.5f, 0, {45, 0.1f, 30, 60, 4.5f, 0.1f}),
    ex(60, BankingFighter, 1, 1, -9, 9, 0, {225, 0.1f, 30, 60, -1.5f, 0.1f}),
    ex(110, BankingFighter, 1, 1, -9, 4.5f, 0, {315, 0.1f, 30, 60, -4.5f, 0.1f}),
    ex(110, BankingFighter, 1, 1, 9, 9, 0, {135, 0.1f, 30, 60, 1.5f, 0.1f}),
    ex(160, BankingFighter, 2, 1, -5, 9, 0, {180, 0.2f, 30, 1}),
    ex(160, BankingFighter, 2, 1, 0, 9, 0, {180, 0.2f, 30, 1}),
    ex(160, BankingFighter, 2, 1, 5, 9, 0, {180, 0.2f, 30, 1}),
};
// k = 0..5: (±(8 + k), 7 - 1.2k), p4 = ±(0.2 + 0.16k) (single precision).
const SpawnRow kW6[] = {
    ex(10, Fighter, 2, 1, 8, 7, 0, {90, 0.1f, 20, 90, 0.2f, 0.1f}),
    ex(10, Fighter, 2, 1, 9, 5.80000019f, 0, {90, 0.1f, 32, 90, 0.360000014f, 0.1f}),
    ex(10, Fighter, 2, 1, 10, 4.5999999f, 0, {90, 0.1f, 44, 90, 0.519999981f, 0.1f}),
    ex(10, Fighter, 2, 1, 11, 3.39999986f, 0, {90, 0.1f, 56, 90, 0.680000007f, 0.1f}),
    ex(10, Fighter, 2, 1, 12, 2.19999981f, 0, {90, 0.1f, 68, 90, 0.839999974f, 0.1f}),
    ex(10, Fighter, 2, 1, 13, 0.999999762f, 0, {90, 0.1f, 80, 90, 1, 0.1f}),
    ex(20, Fighter, 2, 1, -8, 7, 0, {270, 0.1f, 20, 90, -0.2f, 0.1f}),
    ex(20, Fighter, 2, 1, -9, 5.80000019f, 0, {270, 0.1f, 32, 90, -0.360000014f, 0.1f}),
    ex(20, Fighter, 2, 1, -10, 4.5999999f, 0, {270, 0.1f, 44, 90, -0.519999981f, 0.1f}),
    ex(20, Fighter, 2, 1, -11, 3.39999986f, 0, {270, 0.1f, 56, 90, -0.680000007f, 0.1f}),
    ex(20, Fighter, 2, 1, -12, 2.19999981f, 0, {270, 0.1f, 68, 90, -0.839999974f, 0.1f}),
    ex(20, Fighter, 2, 1, -13, 0.999999762f, 0, {270, 0.1f, 80, 90, -1, 0.1f}),
    ex(30, Fighter, 2, 1, 1, 8, 0, {180, 0.15f, 20, 40, 0, 0.15f}),
    ex(30, Fighter, 2, 1, -1, 8, 0, {180, 0.15f, 20, 40, 0, 0.15f}),
    ex(30, Fighter, 2, 1, 2, 8, 0, {180, 0.15f, 32, 40, 0.5f, 0.15f}),
    ex(30, Fighter, 2, 1, -2, 8, 0, {180, 0.15f, 32, 40, -0.5f, 0.15f}),
    ex(30, Fighter, 2, 1, 3, 8, 0, {180, 0.15f, 44, 40, 1, 0.15f}),
    ex(30, Fighter, 2, 1, -3, 8, 0, {180, 0.15f, 44, 40, -1, 0.15f}),
    ex(30, Fighter, 2, 1, 4, 8, 0, {180, 0.15f, 56, 40, 1.5f, 0.15f}),
    ex(30, Fighter, 2, 1, -4, 8, 0, {180, 0.15f, 56, 40, -1.5f, 0.15f}),
};
// The four share the entry point (0, 9), so p0 and p1 are all that tells them apart.
const SpawnRow kW20[] = {
    ex(10, SprayGunner, 1, 1, 0, 9, 0, {-2, 6, 20, 200, 2}),
    ex(10, SprayGunner, 1, 1, 0, 9, 0, {2, 6, 20, 200, 2}),
    ex(10, SprayGunner, 1, 1, 0, 9, 0, {5, 3, 20, 200, 2}),
    ex(10, SprayGunner, 1, 1, 0, 9, 0, {-5, 3, 20, 200, 2}),
};
// p0 = 170 - 0.8w, p1 = 90 + 0.8w at w = waveClock.
const SpawnRow kW21[] = {
    ex(10, HomingGunship, 1, 1, 9, 6, 0, {162, 98, 0.1f, 40, 0.02f, 2, 200}),
    ex(30, HomingGunship, 1, 1, 9, 6, 0, {146, 114, 0.1f, 40, 0.02f, 2, 200}),
    ex(50, HomingGunship, 1, 1, 9, 6, 0, {130, 130, 0.1f, 40, 0.02f, 2, 200}),
    ex(70, HomingGunship, 1, 1, 9, 6, 0, {114, 146, 0.1f, 40, 0.02f, 2, 200}),
    ex(90, HomingGunship, 1, 1, 9, 6, 0, {98, 162, 0.1f, 40, 0.02f, 2, 200}),
};
// From row to row y rises by 0.5, p0 by 13 and p1 by 20, giving 198 to 250 and 190 to 270.
const SpawnRow kW22[] = {
    ex(10, HomingGunship, 1, 1, -9, 4, 0, {198, 190, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -9, 4.5f, 0, {211, 210, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -9, 5, 0, {224, 230, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -9, 5.5f, 0, {237, 250, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -9, 6, 0, {250, 270, 0.1f, 40, 0.02f, 2, 200}),
};
const SpawnRow kW23[] = {
    ex(10, PanelGunship, 1, 1, 9, -5, 0, {5, 2, 50, 0.1f}),
    ex(50, PanelGunship, 1, 1, -9, -5, 0, {-5, 2, 50, 0.1f}),
    ex(90, PanelGunship, 1, 1, 9, 0, 0, {0, 6, 50, 0.1f}),
};
// p0 = 0.075w - 6 (wave 24) and 6 - 0.075w (wave 25).
const SpawnRow kW24[] = {
    ex(10, SprayGunner, 1, 1, 9, 6, 0, {-5.25f, 6, 40, 200, 2}),
    ex(60, SprayGunner, 1, 1, 9, 6, 0, {-1.5f, 6, 40, 200, 2}),
    ex(110, SprayGunner, 1, 1, 9, 6, 0, {2.25f, 6, 40, 200, 2}),
    ex(160, SprayGunner, 1, 1, 9, 6, 0, {6, 6, 40, 200, 2}),
};
// Mirror of kW24, with x and p0 negated. At w = 60 the formula gives 6 - 4.5 = 1.5, where kW24 has
// -1.5.
const SpawnRow kW25[] = {
    ex(10, SprayGunner, 1, 1, -9, 6, 0, {5.25f, 6, 40, 200, 2}),
    ex(60, SprayGunner, 1, 1, -9, 6, 0, {1.5f, 6, 40, 200, 2}),
    ex(110, SprayGunner, 1, 1, -9, 6, 0, {-2.25f, 6, 40, 200, 2}),
    ex(160, SprayGunner, 1, 1, -9, 6, 0, {-6, 6, 40, 200, 2}),
};
// j = 0..5 at x = 1.2j - 3 (single precision).
const SpawnRow kW26[] = {
    ex(10, HomingGunship, 1, 1, -3, 9, 0, {180, 120, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -1.79999995f, 9, 0, {167, 150, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, -0.599999905f, 9, 0, {154, 180, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, 0.600000143f, 9, 0, {141, 210, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, 1.80000019f, 9, 0, {128, 240, 0.1f, 40, 0.02f, 2, 200}),
    ex(10, HomingGunship, 1, 1, 3.00000024f, 9, 0, {115, 270, 0.1f, 40, 0.02f, 2, 200}),
};
const SpawnRow kW27[] = {
    ex(10, EscortGunship, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.02f}),
};
const SpawnRow kW30[] = {
    ex(10, DoorCarrier, 1, 1, 0, 9, 0, {180, 0.05f, 60, 0.005f, 1000}),
};
const SpawnRow kW31[] = {
    ex(10, FanCruiser, 1, 1, 0, 9, 0, {180, 0.1f, 30, 0.01f}),
    ex(40, BankingFighter, 2, 1, -5, 9, 0, {180, 0.2f, 50, 1}),
    ex(40, BankingFighter, 2, 1, 5, 9, 0, {180, 0.2f, 50, 1}),
    ex(70, BankingFighter, 2, 1, -5, 9, 0, {180, 0.2f, 50, 1}),
    ex(70, BankingFighter, 2, 1, 5, 9, 0, {180, 0.2f, 50, 1}),
    ex(100, BankingFighter, 2, 1, -5, 9, 0, {180, 0.2f, 50, 1}),
    ex(100, BankingFighter, 2, 1, 5, 9, 0, {180, 0.2f, 50, 1}),
};
// The TurretFlyer rows run on to 640, far beyond this wave's limit of 101 in kWindow, so they work
// as reinforcements while the cruisers keep the wave alive.
const SpawnRow kW32[] = {
    ex(10, FlowerCruiser, 1, 1, 5, 9, 0, {180, 0.1f, 20, 0.005f}),
    ex(100, FlowerCruiser, 1, 1, -5, 9, 0, {180, 0.1f, 20, 0.005f}),
    ex(140, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
    ex(240, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
    ex(340, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
    ex(440, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
    ex(540, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
    ex(640, TurretFlyer, 1, 2, 0, 9, 0, {180, 0.05f, 40, 80}),
};
const SpawnRow kW33[] = {
    ex(10, HeavyGunship, 1, 1, 0, 9, 0, {6, 5, 30, 500, 1}),
};
// Subtype 1 goes with x = 9 and subtype 2 with x = -9, the same pairing as the two FanPlatform
// rows in kFixed.
const SpawnRow kW34[] = {
    ex(10, FanPlatform, 1, 1, 9, 7, 0, {0.1f, 150, 500}),
    ex(10, FanPlatform, 2, 1, -9, 5, 0, {0.1f, 150, 500}),
};
const SpawnRow kW40[] = {
    ex(10, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.05f, 30, 0.02f, 0, 0, 0, 0, 0, 1}),
};

void wave3Stream() {
  // The last spawn falls on tick 196, ahead of the 201 given for this wave in kWindow.
  if (g.waveClock < 200 && g.waveClock % 4 == 0) {
    const float x = randX();
    spawnEx(BankingFighter, 2, 1, x, 9, 0, {180, 0.2f, 30, 1});
  }
}

void wave4Columns() {
  if (g.waveClock == 10) {
    column(3, -1, 1, 1, 4);
    column(3, 1, 1, 1, 4);
  } else if (g.waveClock == 100) {
    column(6, -1, 1, 3, 2);
    column(6, 1, 1, 3, 2);
  }
}

void wave7Columns() {
  if (g.waveClock != 10) return;
  // The rows alternate sides going up: right at y = 1, left at 3.5, right at 6. wave8Columns()
  // uses the same heights with the sides swapped and a step of -1.
  column(1, 1, 1, 1, 2);
  column(3.5f, -1, 1, 2, 3);
  column(6, 1, 1, 5, 6);
}

void wave8Columns() {
  if (g.waveClock != 10) return;
  column(1, -1, -1, 2, 2);
  column(3.5f, 1, -1, 2, 2);
  column(6, -1, -1, 2, 2);
}

int endW0() {
  // The window has no fixed rows between 4600 and 11000, so a jump of 2000 skips none, for example
  // from 5600 to 7600. With both clocks in step, a wave that ends at tick 3999 leaves modeClock at
  // 8599 + 2000 = 10599, still short of the reset at 11001.
  if (g.waveClock < 4000) {
    g.modeClock += 2000;
  } else {
    // 11000 and not 11001: fixedEvents() has already run in this call, so the clock must still
    // count up to 11001 for the reset and clearOut() to fire.
    g.modeClock = 11000;
  }
  return 1;
}

int endW1() {
  // Splits the field at the player's x when wave 1 ends. Both borders belong to the middle, so
  // -2.5 and 2.5 give wave 20; further left gives 2 and further right gives 30.
  if (g.playerX < -2.5f) return 2;
  if (g.playerX <= 2.5f) return 20;
  return 30;
}

// After waves 0 and 1 the table is a closed loop: 2 to 8, 40, 20 to 27, 41, 30 to 34, 42 and back
// to 2, so endW1() picks the entry point and not the set of waves. Waves 40 to 42 share kW40 and
// have separate numbers because each leads to a different successor. Rows with an end function
// carry 0 as successor, since the function returns the next wave.
const Wave kWindow[] = {
    wave(0, kW0, 11, 0, restoreFullRate, endW0),
    wave(1, kW1, 11, 0, nullptr, endW1),
    wave(2, kW2, 11, 3),
    waveCode(3, 201, 4, wave3Stream),
    waveCode(4, 101, 5, wave4Columns),
    wave(5, kW5, 161, 6),
    wave(6, kW6, 31, 7),
    waveCode(7, 11, 8, wave7Columns),
    waveCode(8, 11, 40, wave8Columns),
    wave(20, kW20, 11, 21),
    wave(21, kW21, 91, 22),
    wave(22, kW22, 11, 23),
    wave(23, kW23, 91, 24),
    wave(24, kW24, 161, 25),
    wave(25, kW25, 161, 26),
    wave(26, kW26, 11, 27),
    wave(27, kW27, 11, 41),
    wave(30, kW30, 11, 31),
    wave(31, kW31, 41, 32),
    wave(32, kW32, 101, 33),
    wave(33, kW33, 11, 34),
    wave(34, kW34, 11, 42),
    wave(40, kW40, 11, 20),
    wave(41, kW40, 11, 30),
    wave(42, kW40, 11, 2),
};

}  // namespace

void runStage3Script() {
  fixedEvents();
  // The limit lies 5 ticks before the boss event at 15100, which restores the full rate.
  if (g.modeClock < 15095) slowDownStage3();
  // This follows fixedEvents(), so the ItemCarrier row at 13200 is spawned before the clock can be
  // moved. The target 15000 lies ahead of 15100, which keeps the boss event reachable.
  clockJump(13200, 14999, 15000);
  stageBanner(3);
  stageClearEnd(3);
  // Tested again after stageClearEnd(), so that once the mode is no longer Stage3 neither the
  // streams nor the window add enemies.
  if (g.gameMode != GameMode::Stage3) return;
  periodicRules();
  // Both limits are inclusive. The window therefore opens in the same call that resets the wave
  // state at 4600, and is closed when 11001 is reached.
  if (g.modeClock >= 4600 && g.modeClock <= 11000) runWaveWindow(kWindow, countOf(kWindow), 0);
}
