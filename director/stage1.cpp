// Stage 1: fixed groups, random streams, two wave windows (the twin-gun
// mid-boss in the second) and boss 1.
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"

namespace {

using namespace EnemyType;

// ---- Fixed events ----
const SpawnRow kFixed[] = {
    ex(600, TurretFlyer, 1, 2, -6, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(600, TurretFlyer, 1, 2, -1, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(600, TurretFlyer, 1, 2, 4, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(700, TurretFlyer, 1, 2, -3.5f, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(700, TurretFlyer, 1, 2, 1.5f, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(700, TurretFlyer, 1, 2, 6, 9, 0, {180, 0.01f, 5, 1, 0, 0.02f}),
    ex(900, Fighter, 2, 1, 9, 7, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(900, Fighter, 2, 1, 9, 5.5f, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(900, Fighter, 2, 1, 9, 4, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(950, Fighter, 2, 1, -9, 7, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(950, Fighter, 2, 1, -9, 5.5f, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(950, Fighter, 2, 1, -9, 4, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(1000, Fighter, 2, 1, 9, 7, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(1000, Fighter, 2, 1, 9, 5.5f, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(1000, Fighter, 2, 1, 9, 4, 0, {90, 0.15f, 60, 90, 1.5f, 0.1f}),
    ex(1050, Fighter, 2, 1, -9, 7, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(1050, Fighter, 2, 1, -9, 5.5f, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(1050, Fighter, 2, 1, -9, 4, 0, {-90, 0.15f, 60, 90, -1.5f, 0.1f}),
    ex(1150, TurretFlyer, 1, 6, 8.5f, 7, 0, {100, 0.02f, 280, 70, 1}),
    ex(1150, TurretFlyer, 1, 6, 8.5f, 4, 0, {100, 0.02f, 200, 70, 1}),
    ex(1200, SpinDart, 1, 0, -3, 9, 0, {180, 0.04f, 150, 0.5f}),
    ex(1230, SpinDart, 1, 0, -1, 9, 0, {180, 0.04f, 150, 0.5f}),
    ex(1260, SpinDart, 1, 0, 1, 9, 0, {180, 0.04f, 150, 0.5f}),
    ex(1290, SpinDart, 1, 0, 3, 9, 0, {180, 0.04f, 150, 0.5f}),
    ex(1325, TurretFlyer, 1, 3, -8.5f, 6, 0, {-100, 0.02f, 280, 70, -1}),
    ex(1325, TurretFlyer, 1, 3, -8.5f, 3, 0, {-100, 0.02f, 200, 70, -1}),
    ex(1375, SpinDart, 1, 0, 3, 8, 0, {180, 0.04f, 150, 0.5f}),
    ex(1405, SpinDart, 1, 0, 1, 8, 0, {180, 0.04f, 150, 0.5f}),
    ex(1435, SpinDart, 1, 0, -1, 8, 0, {180, 0.04f, 150, 0.5f}),
    ex(1465, SpinDart, 1, 0, -3, 8, 0, {180, 0.04f, 150, 0.5f}),
    into(30, 1500, FanCruiser, 1, 1, 0, 11, 0, {180, 0.03f, 90, 0.01f}),
    ex(1575, Fighter, 1, 1, 6, 8, 0, {180, 0.1f, 8}),
    ex(1575, Fighter, 1, 1, 5, 9, 0, {180, 0.1f, 8}),
    ex(1575, Fighter, 1, 1, 4, 8, 0, {180, 0.1f, 8}),
    ex(1650, Fighter, 1, 1, -6, 8, 0, {180, 0.1f, 8}),
    ex(1650, Fighter, 1, 1, -5, 9, 0, {180, 0.1f, 8}),
    ex(1650, Fighter, 1, 1, -4, 8, 0, {180, 0.1f, 8}),
    ex(1725, Fighter, 1, 1, 6, 8, 0, {180, 0.1f, 8}),
    ex(1725, Fighter, 1, 1, 5, 9, 0, {180, 0.1f, 8}),
    ex(1725, Fighter, 1, 1, 4, 8, 0, {180, 0.1f, 8}),
    gated(kSlot30, ex(1750, DashShooter, 1, 1, 0, 9, 0, {-2, 5, 20, 500, 170})),
    gated(kSlot30, ex(1750, DashShooter, 1, 1, 0, 9, 0, {0, 5, 20, 500, 180})),
    gated(kSlot30, ex(1750, DashShooter, 1, 1, 0, 9, 0, {2, 5, 20, 500, 190})),
    ex(1800, Fighter, 1, 1, -6, 8, 0, {180, 0.1f, 8}),
    ex(1800, Fighter, 1, 1, -5, 9, 0, {180, 0.1f, 8}),
    ex(1800, Fighter, 1, 1, -4, 8, 0, {180, 0.1f, 8}),
    // 2000 and 2075: DashShooters aimed with headingTo, in fixedEvents().
    ex(2125, HoverTurretShip, 1, 1, -9, 0, 0, {-1.5f, 4, 50, 50, 0, 0.1f, 2}),
    ex(2200, HoverTurretShip, 1, 1, 9, 0, 0, {1.5f, 2, 50, 50, 0, 0.1f, 2}),
    ex(2250, DashShooter, 1, 1, 0, 9, 0, {0, 5, 50, 500, 180}),
    ex(2300, HoverTurretShip, 1, 1, 9, 9, 0, {1.5f, 3.5f, 50, 50, 0, 0.1f, 2}),
    ex(2300, HoverTurretShip, 1, 1, -9, 9, 0, {-1.5f, 3.5f, 50, 50, 0, 0.1f, 2}),
    ex(4200, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.03f, 60, 0.02f, 0, 0, 0, 0, 0, 3}),
    // k = 0..5: (8 + k, 7 - 1.2k), p4 = 0.2 + 0.16k (single precision).
    ex(5500, Fighter, 2, 1, 8, 7, 0, {90, 0.1f, 20, 90, 0.2f, 0.1f}),
    ex(5500, Fighter, 2, 1, 9, 5.80000019f, 0, {90, 0.1f, 32, 90, 0.360000014f, 0.1f}),
    ex(5500, Fighter, 2, 1, 10, 4.5999999f, 0, {90, 0.1f, 44, 90, 0.519999981f, 0.1f}),
    ex(5500, Fighter, 2, 1, 11, 3.39999986f, 0, {90, 0.1f, 56, 90, 0.680000007f, 0.1f}),
    ex(5500, Fighter, 2, 1, 12, 2.19999981f, 0, {90, 0.1f, 68, 90, 0.839999974f, 0.1f}),
    ex(5500, Fighter, 2, 1, 13, 0.999999762f, 0, {90, 0.1f, 80, 90, 1, 0.1f}),
    ex(5650, Fighter, 2, 1, -8, 7, 0, {-90, 0.1f, 20, 90, -0.2f, 0.1f}),
    ex(5650, Fighter, 2, 1, -9, 5.80000019f, 0, {-90, 0.1f, 32, 90, -0.360000014f, 0.1f}),
    ex(5650, Fighter, 2, 1, -10, 4.5999999f, 0, {-90, 0.1f, 44, 90, -0.519999981f, 0.1f}),
    ex(5650, Fighter, 2, 1, -11, 3.39999986f, 0, {-90, 0.1f, 56, 90, -0.680000007f, 0.1f}),
    ex(5650, Fighter, 2, 1, -12, 2.19999981f, 0, {-90, 0.1f, 68, 90, -0.839999974f, 0.1f}),
    ex(5650, Fighter, 2, 1, -13, 0.999999762f, 0, {-90, 0.1f, 80, 90, -1, 0.1f}),
    ex(5800, Fighter, 2, 1, 8, 7, 0, {90, 0.1f, 20, 90, 0.2f, 0.1f}),
    ex(5800, Fighter, 2, 1, 9, 5.80000019f, 0, {90, 0.1f, 32, 90, 0.360000014f, 0.1f}),
    ex(5800, Fighter, 2, 1, 10, 4.5999999f, 0, {90, 0.1f, 44, 90, 0.519999981f, 0.1f}),
    ex(5800, Fighter, 2, 1, 11, 3.39999986f, 0, {90, 0.1f, 56, 90, 0.680000007f, 0.1f}),
    ex(5800, Fighter, 2, 1, 12, 2.19999981f, 0, {90, 0.1f, 68, 90, 0.839999974f, 0.1f}),
    ex(5800, Fighter, 2, 1, 13, 0.999999762f, 0, {90, 0.1f, 80, 90, 1, 0.1f}),
    ex(10650, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.03f, 60, 0.02f, 0, 0, 0, 0, 0, 2}),
    ex(11600, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.03f, 60, 0.02f, 0, 0, 0, 0, 0, 1}),
    ex(11800, HeavyGunship, 1, 1, 0, 9, 0, {0, 5, 50, 500, 0.5f}),
    ex(11900, DashShooter, 1, 1, -9, 5, 0, {-5, 7, 20, 500, 220}),
    ex(11900, DashShooter, 1, 1, 9, 5, 0, {5, 7, 20, 500, 140}),
    ex(12050, LineShooter, 1, 1, 9, 3, 0, {5, 3, 40, 30, 3}),
    ex(12050, LineShooter, 1, 1, -9, 3, 0, {-5, 3, 40, 30, 3}),
    boss(13500, Boss1Body),
};

// Handles events tied to one exact clock value. The wave state is reset at 2599 and 5999, one
// frame before the windows open at 2600 and 6000. Since each value is tested with ==, a clock
// change that steps over one loses its event.
void fixedEvents() {
  const int t = g.modeClock;
  // 4001 and 10501 are the first frames past windows A and B, so clearOut() follows a wave that
  // the end of its window cut off. endB0() relies on this when it sets the clock to 10500.
  if (t == 2500 || t == 4001 || t == 10501) clearOut();
  if (t == 2599 || t == 5999) resetWave(0);
  if (t == 2000) {
    // The first two arguments of headingTo() repeat parameters 0 and 1, here (-5, 6), and not the
    // spawn place (-9, -5). If one pair changes, the other has to follow.
    spawnEx(DashShooter, 1, 1, -9, -5, 0, {-5, 6, 50, 500, headingTo(-5, 6, -2, -5)});
  }
  if (t == 2075) {
    spawnEx(DashShooter, 1, 1, 9, -5, 0, {5, 3, 50, 500, headingTo(5, 3, 2, -5)});
  }
  spawnRows(kFixed, countOf(kFixed), t);
}

// modeClock mod period == phase; a period that is not positive never matches.
bool onPhase(int period, int phase) { return period > 0 && g.modeClock % period == phase; }

// Adds repeating spawns on top of the fixed rows. Random values go into named variables before the
// spawn call because C++ leaves the evaluation order of function arguments open; drawn inside the
// call, they could come in a different order.
void periodicRules() {
  const int t = g.modeClock;
  const int d = g.difficulty;
  if (t >= 500 && t <= 600 && onPhase(5, 0)) {
    const float x = randX();
    spawnEx(Fighter, 1, 0, x, 9, 0, {180, 0.15f, 8});
  }
  // Higher difficulty shortens the period: d = 0 gives 60 frames with the first match at 4380, d =
  // 1 gives 40 with the first at 4360. d = 3 makes the period 0, which onPhase() turns away before
  // the modulo could divide by zero.
  if (t >= 4350 && t <= 5300 && onPhase((3 - d) * 20, 0)) {
    const float y1 = randY();
    spawnEx(Fighter, 1, 1, 9, y1, 0, {90, 0.1f, 8});
    const float y2 = randY();
    spawnEx(Fighter, 1, 1, -9, y2, 0, {270, 0.1f, 8});
  }
  // Phase 60 shifts the matches off the multiples of the period: d = 0 has period 100 and matches
  // 4360, 4460 and so on to 5260; d = 1 has period 80 and first matches 4380.
  if (t >= 4350 && t <= 5300 && onPhase((5 - d) * 20, 60)) {
    const int attack = randA6();
    const float x = randX();
    spawnEx(TurretFlyer, 1, attack, x, 9, 0, {180, 0.02f, 280, 70, 0, 0.02f});
  }
  // Matches eight times, from 10800 to 11500, with three LineShooters each time: ship 0 at the top
  // with a random x, ships 1 and 2 at the right and left edges with a random height.
  if (t >= 10800 && t <= 11500 && onPhase(100, 0)) {
    for (int ship = 0; ship < 3; ++ship) {
      float x = 0, y = 9;
      if (ship == 0) {
        x = randX();
      } else {
        x = ship == 1 ? 9.0f : -9.0f;
        y = randX() + 7.0f;
      }
      const float p0 = 6.0f - randTenth(120);
      const float p1 = randY();
      spawnEx(LineShooter, 1, 1, x, y, 0, {p0, p1, 40, 40, 3});
    }
  }
}

// ---- Window A (2600..4000) ----
const SpawnRow kA0[] = {
    ex(1, DashShooter, 1, 1, -9, 5, 0, {-2, 7, 20, 500, 180}),
    ex(1, DashShooter, 1, 1, -9, -5, 0, {-6, 5, 20, 500, 180}),
    ex(1, DashShooter, 1, 1, 9, 5, 0, {2, 7, 20, 500, 180}),
    ex(1, DashShooter, 1, 1, 9, -5, 0, {6, 5, 20, 500, 180}),
    ex(20, LineShooter, 1, 1, 5, 9, 0, {2, 3, 40, 20, 3}),
    ex(100, LineShooter, 1, 1, -5, 9, 0, {-2, 3, 40, 20, 3}),
    ex(160, LineShooter, 1, 1, 9, 6, 0, {1, 3, 40, 20, 3}),
    ex(180, LineShooter, 1, 1, -9, 6, 0, {-1, 3, 40, 20, 3}),
};
// Shared by waves 1 and 2, so both outcomes of wave 0 send the same ItemCarrier; the kills only
// decide whether wave 3 or wave 4 comes after it.
const SpawnRow kA1[] = {
    ex(1, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.05f, 60, 0.02f, 0, 0, 0, 0, 0, 1}),
};
const SpawnRow kA3[] = {
    ex(20, Fighter, 1, 1, 9, 7, 0, {90, 0.2f, 18}),
    ex(20, Fighter, 1, 1, 9, 6, 0, {90, 0.2f, 18}),
    ex(20, Fighter, 1, 1, 9, 5, 0, {90, 0.2f, 18}),
    ex(30, Fighter, 1, 1, 9, 4, 0, {90, 0.2f, 18}),
    ex(30, Fighter, 1, 1, 9, 3, 0, {90, 0.2f, 18}),
    ex(30, Fighter, 1, 1, 9, 2, 0, {90, 0.2f, 18}),
    ex(40, Fighter, 1, 1, 9, 1, 0, {90, 0.2f, 18}),
    ex(40, Fighter, 1, 1, 9, 0, 0, {90, 0.2f, 18}),
    ex(40, Fighter, 1, 1, 9, -1, 0, {90, 0.2f, 18}),
    ex(50, Fighter, 1, 1, -9, 7, 0, {-90, 0.2f, 18}),
    ex(50, Fighter, 1, 1, -9, 6, 0, {-90, 0.2f, 18}),
    ex(50, Fighter, 1, 1, -9, 5, 0, {-90, 0.2f, 18}),
    ex(60, Fighter, 1, 1, -9, 4, 0, {-90, 0.2f, 18}),
    ex(60, Fighter, 1, 1, -9, 3, 0, {-90, 0.2f, 18}),
    ex(60, Fighter, 1, 1, -9, 2, 0, {-90, 0.2f, 18}),
    ex(70, Fighter, 1, 1, -9, 1, 0, {-90, 0.2f, 18}),
    ex(70, Fighter, 1, 1, -9, 0, 0, {-90, 0.2f, 18}),
    ex(70, Fighter, 1, 1, -9, -1, 0, {-90, 0.2f, 18}),
    // 90, 110 and 130: the long lines, in waveA3Lines().
};
const SpawnRow kA4[] = {
    ex(20, HoverTurretShip, 1, 1, 9, 0, 0, {4.5f, 5, 20, 250, 0, 0.2f, 4}),
    ex(20, HoverTurretShip, 1, 1, -9, 0, 0, {-4.5f, 5, 20, 250, 0, 0.2f, 4}),
    ex(40, HoverTurretShip, 1, 1, 9, 0, 0, {3.5f, 2.5f, 20, 250, 0, 0.2f, 4}),
    ex(40, HoverTurretShip, 1, 1, -9, 0, 0, {-3.5f, 2.5f, 20, 250, 0, 0.2f, 4}),
    ex(60, HoverTurretShip, 1, 1, 9, 0, 0, {1.5f, 0, 20, 250, 0, 0.2f, 4}),
    ex(60, HoverTurretShip, 1, 1, -9, 0, 0, {-1.5f, 0, 20, 250, 0, 0.2f, 4}),
};
const SpawnRow kA5[] = {
    ex(20, TurretFlyer, 1, 6, -8.5f, 6, 0, {270, 0.04f, 140, 30, -1}),
    ex(20, TurretFlyer, 1, 6, 8.5f, 6, 0, {90, 0.04f, 140, 30, 1}),
    ex(50, TurretFlyer, 1, 4, 8.5f, 3, 0, {90, 0.04f, 100, 60, 1}),
    ex(50, TurretFlyer, 1, 4, 8.5f, 0, 0, {90, 0.04f, 100, 90, 1}),
    ex(50, TurretFlyer, 1, 4, -8.5f, 3, 0, {270, 0.04f, 100, 60, -1}),
    ex(50, TurretFlyer, 1, 4, -8.5f, 0, 0, {270, 0.04f, 100, 90, -1}),
    ex(80, TurretFlyer, 1, 1, 1.5f, 8, 0, {180, 0.04f, 140, 90}),
    ex(80, TurretFlyer, 1, 1, -1.5f, 8, 0, {180, 0.04f, 140, 90}),
    ex(80, TurretFlyer, 1, 5, 8.5f, 8, 0, {135, 0.04f, 140, 90, 0.5f}),
    ex(80, TurretFlyer, 1, 5, -8.5f, 8, 0, {-135, 0.04f, 140, 90, 0.5f}),
};
const SpawnRow kA6[] = {
    ex(20, FanCruiser, 1, 1, 3, 11, 0, {180, 0.06f, 45, 0.02f}),
    ex(20, FanCruiser, 1, 1, -3, 11, 0, {180, 0.06f, 45, 0.02f}),
    // 100: the 15-ship block, in waveA6Block().
};
const SpawnRow kA7[] = {
    ex(5, SpinDart, 1, 0, 8, 5.5f, 0, {90, 0.04f, 150, 2}),
    ex(5, SpinDart, 1, 0, 0, 8, 0, {180, 0.04f, 150, 2}),
    ex(5, SpinDart, 1, 0, -8, 5.5f, 0, {270, 0.04f, 150, 2}),
    ex(25, SpinDart, 1, 0, 8, 5.5f, 0, {90, 0.04f, 150, 2}),
    ex(25, SpinDart, 1, 0, 0, 8, 0, {180, 0.04f, 150, 2}),
    ex(25, SpinDart, 1, 0, -8, 5.5f, 0, {270, 0.04f, 150, 2}),
    ex(45, SpinDart, 1, 0, 8, 5.5f, 0, {90, 0.04f, 150, 2}),
    ex(45, SpinDart, 1, 0, 0, 8, 0, {180, 0.04f, 150, 2}),
    ex(45, SpinDart, 1, 0, -8, 5.5f, 0, {270, 0.04f, 150, 2}),
    ex(65, SpinDart, 1, 0, 8, 5.5f, 0, {90, 0.04f, 150, 2}),
    ex(65, SpinDart, 1, 0, 0, 8, 0, {180, 0.04f, 150, 2}),
    ex(65, SpinDart, 1, 0, -8, 5.5f, 0, {270, 0.04f, 150, 2}),
    ex(85, SpinDart, 1, 0, 8, 5.5f, 0, {90, 0.04f, 150, 2}),
    ex(85, SpinDart, 1, 0, 0, 8, 0, {180, 0.04f, 150, 2}),
    ex(85, SpinDart, 1, 0, -8, 5.5f, 0, {270, 0.04f, 150, 2}),
};

// Restarts the count that endA0() reads. It acts at clock 1, when kA0 sends its first ships, so
// kills from before the wave do not help towards its eight.
void resetKillsOnFirstFrame() {
  if (g.waveClock == 1) g.killCount = 0;
}

// Sends 33 ships that would otherwise be table rows: nine at the right edge, nine at the left,
// then fifteen across the top from x = -7 to 7. With the 18 rows of kA3 the wave has 51 Fighters.
void waveA3Lines() {
  if (g.waveClock == 90) {
    for (int y = -1; y <= 7; ++y) spawnEx(Fighter, 1, 1, 9, y, 0, {90, 0.2f, 18});
  } else if (g.waveClock == 110) {
    for (int y = -1; y <= 7; ++y) spawnEx(Fighter, 1, 1, -9, y, 0, {-90, 0.2f, 18});
  } else if (g.waveClock == 130) {
    for (int x = -7; x <= 7; ++x) spawnEx(Fighter, 1, 1, x, 9, 0, {180, 0.2f, 18});
  }
}

// Builds three columns of five, 1.5 apart in height. All ships have the same parameters, so only
// their start places set them apart. The outer loop runs over x, so one column is complete before
// the next begins.
void waveA6Block() {
  if (g.waveClock != 100) return;
  const float xs[] = {6, 0, -6};
  const float ys[] = {8, 9.5f, 11, 12.5f, 14};
  for (float x : xs) {
    for (float y : ys) spawnEx(Fighter, 1, 1, x, y, 0, {180, 0.2f, 18});
  }
}

// kA0 holds exactly eight ships, so eight kills lead to wave 1 and seven to wave 2. A row added or
// removed there means changing the 8 here.
int endA0() { return g.killCount >= 8 ? 1 : 2; }
// The test is strict: a player exactly at x = 0 gets wave 7.
int endA5() { return g.playerX > 0.0f ? 6 : 7; }

// The fourth value names the following wave, unless an end function chooses it. Wave 0 leads to 1
// or 2, these to 3 and 4, both of those to 5, and then 6 leads back to 4 and 7 back to 3. No wave
// returns to 0, and the cycle has no end of its own: it stops when the clock passes 4000.
const Wave kWindowA[] = {
    wave(0, kA0, 0, 0, resetKillsOnFirstFrame, endA0),
    wave(1, kA1, 0, 3, resetKillsOnFirstFrame),
    wave(2, kA1, 0, 4, resetKillsOnFirstFrame),
    wave(3, kA3, 131, 5, waveA3Lines),
    wave(4, kA4, 61, 5),
    wave(5, kA5, 121, 0, nullptr, endA5),
    wave(6, kA6, 21, 4, waveA6Block),
    wave(7, kA7, 201, 3),
};

// ---- Window B (6000..10500) ----
const SpawnRow kB0[] = {
    ex(1, TwinGunMidBoss, 1, 1, 0, 9, 0, {0, 0.1f, 120, 100, -0.1f}),
};
const SpawnRow kB1[] = {
    ex(21, HoverTurretShip, 1, 1, -9, 0, 0, {-1.5f, 4, 20, 150, 0, 0.1f, 2}),
    ex(41, HoverTurretShip, 1, 1, 3, 9, 0, {1.5f, 7, 20, 80, 0, 0.1f, 2}),
    ex(61, HoverTurretShip, 1, 1, -3, 9, 0, {5.5f, 0, 20, 80, 0, 0.1f, 2}),
    ex(81, HoverTurretShip, 1, 1, -3, 9, 0, {0.5f, -2, 20, 80, 0, 0.1f, 2}),
    ex(101, HoverTurretShip, 1, 1, 9, 9, 0, {0, 7, 20, 80, 0, 0.1f, 2}),
    ex(121, HoverTurretShip, 1, 1, -9, 0, 0, {-1.5f, -1, 20, 80, 0, 0.1f, 2}),
    ex(141, HoverTurretShip, 1, 1, 3, 9, 0, {-1.5f, 7, 20, 80, 0, 0.1f, 2}),
    ex(161, HoverTurretShip, 1, 1, -3, 9, 0, {3.5f, 0, 20, 80, 0, 0.1f, 2}),
    ex(181, HoverTurretShip, 1, 1, 9, 9, 0, {6.5f, 7, 20, 80, 0, 0.1f, 2}),
    ex(201, HoverTurretShip, 1, 1, 9, 9, 0, {0, 0, 20, 80, 0, 0.1f, 2}),
};
const SpawnRow kB4[] = {
    // The TurretCarrier of clock 10 comes first, from waveB4Carrier().
    ex(10, HoverTurretShip, 1, 1, 0, 9, 0, {6.5f, 4, 20, 250, 0, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, 0, 9, 0, {-6.5f, 4, 20, 250, 0, 0.1f, 2}),
    ex(10, TurretFlyer, 1, 1, 6.5f, 8, 0, {180, 0.04f, 140, 90}),
    ex(10, TurretFlyer, 1, 1, -6.5f, 8, 0, {180, 0.04f, 140, 90}),
};
const SpawnRow kB5[] = {
    ex(20, DashShooter, 1, 1, -9, 2, 0, {-1, 7, 20, 500, 180}),
    ex(20, DashShooter, 1, 1, -9, 2, 0, {-6, 2, 20, 500, 180}),
    ex(20, DashShooter, 1, 1, 9, 2, 0, {1, 7, 20, 500, 180}),
    ex(20, DashShooter, 1, 1, 9, 2, 0, {6, 2, 20, 500, 180}),
    ex(20, DashShooter, 1, 1, 9, 2, 0, {3.5f, 4.5f, 20, 500, 180}),
    ex(20, DashShooter, 1, 1, -9, 2, 0, {-3.5f, 4.5f, 20, 500, 180}),
};

// Parameters are set through the returned slot after the spawn. The two random kinds land in
// parameters 8 and 9, and the named variables fix which is drawn first, so each carrier uses two
// draws in a known order.
void turretCarrier(float x) {
  const int slot = spawnEnemyEx(TurretCarrier, 1, 1, x, 9, 0);
  const float kindA = randF6();
  const float kindB = randF6();
  setEnemyParams(slot, 180, 0.04f, 100, 200, 0, 0, 0, 0, kindA, kindB);
}

// Clears the count at 21 and not at 1, because the first ship of kB1 comes at 21. Kills in the 20
// frames before that do not count towards the ten that endB1() asks for.
void waveB1Kills() {
  if (g.waveClock == 21) g.killCount = 0;
}

void waveB2Carriers() {
  if (g.waveClock != 20) return;
  turretCarrier(-5);
  turretCarrier(5);
}

// Sends fourteen Fighters in one row: k = 0 gives x = 0.5 and -0.5, k = 6 gives 6.5 and -6.5. The
// 0.5 offset keeps neighbours 1 apart across the middle too, and keeps k = 0 from putting two
// ships in one place.
void waveB3Line() {
  if (g.waveClock != 1) return;
  for (int k = 0; k <= 6; ++k) {
    const float x = 0.5f + static_cast<float>(k);
    spawnEx(Fighter, 3, 1, x, -9, -3, {0, 0.2f, 60, 60, -0.2f});
    spawnEx(Fighter, 3, 1, -x, -9, -3, {0, 0.2f, 60, 60, -0.2f});
  }
}

void waveB4Carrier() {
  if (g.waveClock == 10) turretCarrier(0);
}

// The longer the mid-boss lived, the less of the window is left.
int endB0() {
  // Example: a wave that ends at mode clock 7000 moves the clock to 9500, which leaves the 1000
  // frames from 9501 to 10500 for wave 1 onwards. No row of kFixed lies between 5800 and 10650, so
  // the jump skips none.
  if (g.waveClock <= 2000) {
    g.modeClock += 2500;
  } else {
    // 10500 and not 10501: the clock goes up by one before the next frame's events, so
    // fixedEvents() then sees 10501 and calls clearOut(). Wave 1, returned below, does not get to
    // run, as the window is closed by then.
    g.modeClock = 10500;
  }
  return 1;
}
int endB1() { return g.killCount >= 10 ? 2 : 4; }

// After wave 1 the window stays in one of two loops, 2 and 3 in turn or 4 and 5 in turn, until the
// clock passes 10500. The kills in wave 1 settle which one.
const Wave kWindowB[] = {
    wave(0, kB0, 21, 0, nullptr, endB0),
    wave(1, kB1, 202, 0, waveB1Kills, endB1),
    waveCode(2, 21, 3, waveB2Carriers),
    waveCode(3, 2, 2, waveB3Line),
    wave(4, kB4, 12, 5, waveB4Carrier),
    wave(5, kB5, 20, 4),
};

}  // namespace

// Fixed events come first so that resets and clears are done before a window runs. The windows
// come last, so a clock jump made by endB0() is first seen by the next frame's events.
void runStage1Script() {
  fixedEvents();
  stageBanner(1);
  stageClearEnd(1);
  // stageClearEnd() can leave another mode in gameMode; without this return the rest of the frame
  // would go on spawning stage 1 enemies.
  if (g.gameMode != GameMode::Stage1) return;
  periodicRules();
  // The range opens one frame after the HeavyGunship row of 11800, and its target lies before the
  // boss row of 13500, so a jump skips neither. The rows of 11900 and 12050 lie inside the range.
  if (clockJump(11801, 13199, 13200)) return;
  if (g.modeClock >= 2600 && g.modeClock <= 4000) runWaveWindow(kWindowA, countOf(kWindowA), 0);
  if (g.modeClock >= 6000 && g.modeClock <= 10500) runWaveWindow(kWindowB, countOf(kWindowB), 0);
}
