// Stage 4: Chaser groups, the rising mid-boss in gate slot 30, a random walk
// through eleven pairs of waves while it stays, then the final waves with
// bosses 4 and 5 (Easy ends after boss 4).
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"

namespace {

using namespace EnemyType;

// Runs a stage in two wave windows joined by fixed events on g.modeClock. Chaser groups lead up to
// a RisingMidBoss in slot 30, and from 2700 firstWindow() cycles through kFirstWindow for as long
// as that slot is filled or until 14000. When the slot empties, the clock is set to 15000, from
// where fixedEvents() clears up, sends ItemCarriers and at 15500 resets the waves for
// kFinalWindow. Both windows share g.waveIndex and g.waveClock, so each needs its resetWave() call
// before its first wave. fixedEvents() must run first in each call for that reason.
constexpr SpawnRow chaser(int at, float heading, float x, float y) {
  return ex(at, Chaser, 1, 0, x, y, 0, {heading, 0.1f, 20, 400, 0.02f, 3, 0.1f});
}

// The RisingMidBoss row at 2400 has to precede the window at 2700: firstWindow() reads an empty
// slot 30 as the end of the fight and would leave on its first tick.
const SpawnRow kFixed[] = {
    chaser(500, 180, 3, 9),
    chaser(500, 180, -3, 9),
    chaser(620, 180, 4, 9),
    chaser(620, 180, -4, 9),
    chaser(740, 180, 5, 9),
    chaser(740, 180, -5, 9),
    chaser(860, 180, 6, 9),
    chaser(860, 180, -6, 9),
    chaser(1100, 90, 9, 6),
    chaser(1100, 90, 9, 4),
    chaser(1100, 90, 9, 2),
    chaser(1200, 270, -9, 6),
    chaser(1200, 270, -9, 4),
    chaser(1200, 270, -9, 2),
    chaser(1450, 180, 3, 9),
    chaser(1450, 180, -3, 9),
    chaser(1450, 270, -9, 4),
    chaser(1450, 90, 9, 4),
    chaser(1750, 270, -9, 4.5f),
    chaser(1750, 270, -9, 2.5f),
    chaser(1750, 90, 9, 4.5f),
    chaser(1750, 90, 9, 2.5f),
    chaser(1750, 180, 3, 9),
    chaser(1750, 180, -3, 9),
    chaser(1750, 180, -5, 9),
    chaser(1750, 180, 5, 9),
    ex(2150, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.02f, 0, 0, 0, 0, 0, 3}),
    intoBare(30, 2400, RisingMidBoss, 1, 1, 0, 9, 0),
    ex(15100, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.02f, 0, 0, 0, 0, 0, 2}),
    ex(15100, ItemCarrier, 1, 1, 4, 9, 0, {180, 0.1f, 20, 0.02f, 0, 0, 0, 0, 0, 1}),
    ex(15100, ItemCarrier, 1, 1, -4, 9, 0, {180, 0.1f, 20, 0.02f, 0, 0, 0, 0, 0, 1}),
};

void fixedEvents() {
  const int t = g.modeClock;
  if (t == 1) resetWave(0);
  // The first window starts at wave 1 because kFirstWindow has no wave 0 and nextPair() counts its
  // pairs from 1.
  if (t == 2700) resetWave(1);
  // 15001 is the first tick after the jump in firstWindow(). 15500 is the first tick of the final
  // window, which starts from wave 0 in this same call.
  if (t == 15001 || t == 15500) {
    resetWave(0);
    clearOut();
  }
  spawnRows(kFixed, countOf(kFixed), t);
}

// ---- First window (2700..14000) ----
// Three TurretFlyers; the middle one (k = 1) has a random attack.
void turretColumn(float x0, float dx, float y0, float dy) {
  // dx and dy choose the shape: wave3() passes dx = -1 or 1 for a level row such as x = 9, 10, 11,
  // and wave4() passes dy = 1 for an upright one at y = 3, 4, 5.
  for (int k = 0; k <= 2; ++k) {
    const float x = x0 + dx * static_cast<float>(k);
    const float y = y0 + dy * static_cast<float>(k);
    // randA6() is called for k = 1 alone, so each column uses up one attack draw.
    const int attack = k == 1 ? randA6() : 4;
    const float heading = x > 0.0f ? 90.0f : 270.0f;
    spawnEx(TurretFlyer, 1, attack, x, y, 0, {heading, 0.1f, 40, 180, -1});
  }
}

void wave1() {
  if (g.waveClock != 10 && g.waveClock != 40) return;
  // The two sides are offset by 0.75, half the spacing of 1.5, so their rows interleave: 5, 3.5,
  // 2, 0.5, -1 against 5.75, 4.25, 2.75, 1.25, -0.25. The second volley at tick 40 swaps the
  // sides.
  const float right = g.waveClock == 10 ? 5.0f : 5.75f;
  const float left = g.waveClock == 10 ? 5.75f : 5.0f;
  for (int k = 0; k <= 4; ++k) {
    const float step = 1.5f * static_cast<float>(k);
    spawnEx(Fighter, 1, 1, 9, right - step, 0, {90, 0.15f, 6});
    spawnEx(Fighter, 1, 1, -9, left - step, 0, {270, 0.15f, 6});
  }
}

void wave2() {
  if (g.waveClock != 10 && g.waveClock != 60) return;
  const float side = g.waveClock == 10 ? 1.0f : -1.0f;
  // The pairs spread around x = 4: 4.5 and 3.5 at y = -9 for k = 0, then 5.5 and 2.5 at y = -11
  // for k = 2, where p2 has grown from 80 to 94. At tick 60 side = -1 mirrors the group around x =
  // -4.
  for (int k = 0; k <= 2; ++k) {
    const float kf = static_cast<float>(k);
    const float y = -9.0f - kf;
    const Params p = {0, 0.15f, 80.0f + 7.0f * kf, 120, -0.15f};
    spawnEx(Fighter, 3, 1, side * (4.5f + 0.5f * kf), y, -9, p);
    spawnEx(Fighter, 3, 1, side * (3.5f - 0.5f * kf), y, -9, p);
  }
}

void wave3() {
  if (g.waveClock != 10 && g.waveClock != 110) return;
  const float y = g.waveClock == 10 ? 5.0f : 2.0f;
  turretColumn(-9, -1, y, 0);
  turretColumn(9, 1, y, 0);
}

void wave4() {
  if (g.waveClock != 10) return;
  turretColumn(-9, 0, 3, 1);
  turretColumn(9, 0, 3, 1);
}

void wave7() {
  if (g.waveClock != 10) return;
  const int slot = spawnEnemyEx(PanelGunship, 1, 1, 9, 3, 0);
  // Separate statements fix the order of the two draws, which would be open if both stood in the
  // argument list of setEnemyParams().
  const float p0 = randTenth(60) - 3.0f;
  const float p1 = 3.0f + randTenth(20);
  setEnemyParams(slot, p0, p1, 50, 0.1f, 0, 0, 0, 0, 0, 0);
}

void wave19() {
  if (g.waveClock != 10) return;
  // A coin toss: the roll is scaled towards 0 to 2 and the fraction dropped. A roll of 16383 gives
  // 0.99997 and so 0, the right side; 16384 gives 1.00003 and so 1, the left side. Testing for 0
  // puts the top roll of 32767, which scales to about 2, on the left as well.
  const bool right = ftol(static_cast<float>(rand15()) * (2.0f / 32767.0f)) == 0;
  for (int k = 0; k <= 2; ++k) {
    const float kf = static_cast<float>(k);
    if (right) {
      // For k = 0, 1, 2 p0 is 180, 140, 100 here and 180, 220, 260 on the left. p1 falls by 45 per
      // step on both sides: 90, 45, 0 here and 270, 225, 180 there.
      spawnEx(HomingGunship, 1, 1, 9, 4, 0,
              {180.0f - 40.0f * kf, 90.0f - 45.0f * kf, 0.1f, 50, 0.03f, 1, 300});
    } else {
      spawnEx(HomingGunship, 1, 1, -9, 4, 0,
              {180.0f + 40.0f * kf, 270.0f - 45.0f * kf, 0.1f, 50, 0.03f, 1, 300});
    }
  }
}

void wave21() {
  // Lets ten ticks through, 10 to 100 in steps of 10. The last one is just below the 101 given for
  // this wave in kFirstWindow.
  if (g.waveClock < 10 || g.waveClock > 100 || g.waveClock % 10 != 0) return;
  // Each side has its own draw, measured inwards from x = 7 and x = -7, so the two fighters of a
  // tick are not mirrored.
  const float x1 = 7.0f - randTenth(40);
  spawnEx(BankingFighter, 2, 1, x1, 9, 0, {180, 0.2f, 50, 1});
  const float x2 = randTenth(40) - 7.0f;
  spawnEx(BankingFighter, 2, 1, x2, 9, 0, {180, 0.2f, 50, 1});
}

const SpawnRow kW5[] = {
    ex(10, HoverTurretShip, 1, 1, 9, 9, 0, {2, 5, 20, 200, 315, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, -9, 9, 0, {-2, 5, 20, 200, 45, 0.1f, 2}),
    ex(60, HoverTurretShip, 1, 1, 9, 6, 0, {4, 3, 20, 200, 315, 0.1f, 2}),
    ex(60, HoverTurretShip, 1, 1, -9, 6, 0, {-4, 3, 20, 200, 45, 0.1f, 2}),
    ex(110, HoverTurretShip, 1, 1, 9, 3, 0, {6, 1, 20, 200, 315, 0.1f, 2}),
    ex(110, HoverTurretShip, 1, 1, -9, 3, 0, {-6, 1, 20, 200, 45, 0.1f, 2}),
};
const SpawnRow kW6[] = {
    ex(10, HoverTurretShip, 1, 1, 9, 9, 0, {2, 4, 20, 200, 315, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, -9, 9, 0, {-2, 4, 20, 200, 45, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, 9, 4, 0, {5, 4, 20, 200, 315, 0.1f, 2}),
    ex(10, HoverTurretShip, 1, 1, -9, 4, 0, {-5, 4, 20, 200, 45, 0.1f, 2}),
};
const SpawnRow kW8[] = {
    ex(10, PanelGunship, 3, 1, -6, 9, 0, {180, 0.1f, 30, 200, 0.02f, 0.1f}),
    ex(10, PanelGunship, 3, 1, 6, 9, 0, {180, 0.1f, 30, 200, 0.02f, 0.1f}),
};
const SpawnRow kW9[] = {
    ex(10, SpinDart, 2, 1, 9, 3, 0, {40}),
    ex(10, SpinDart, 2, 1, 9, 3, 0, {65}),
    ex(10, SpinDart, 2, 1, 9, 3, 0, {90}),
    ex(10, SpinDart, 2, 1, 9, 3, 0, {115}),
    ex(10, SpinDart, 2, 1, 9, 3, 0, {140}),
};
// Mirror of kW9, with x negated and p0 turned into 360 - p0, so 40 becomes 320. Waves 9 and 10
// form one pair, so a pass through the table shows the fan from one side or the other.
const SpawnRow kW10[] = {
    ex(10, SpinDart, 2, 1, -9, 3, 0, {220}),
    ex(10, SpinDart, 2, 1, -9, 3, 0, {245}),
    ex(10, SpinDart, 2, 1, -9, 3, 0, {270}),
    ex(10, SpinDart, 2, 1, -9, 3, 0, {295}),
    ex(10, SpinDart, 2, 1, -9, 3, 0, {320}),
};
const SpawnRow kW11[] = {
    ex(10, SprayGunner, 1, 1, -9, 9, 0, {-4, 4, 20, 300, 2}),
    ex(10, SprayGunner, 1, 1, 9, 9, 0, {4, 4, 20, 300, 2}),
};
const SpawnRow kW12[] = {
    ex(10, SprayGunner, 1, 1, 9, 9, 0, {5, 5, 20, 300, 2}),
    ex(10, SprayGunner, 1, 1, -9, 9, 0, {-5, 5, 20, 300, 2}),
};
const SpawnRow kW13[] = {
    ex(10, RingSpinner, 2, 1, 5, 6, 0, {200}),
    ex(10, RingSpinner, 2, 1, -5, 6, 0, {200}),
    ex(10, RingSpinner, 2, 1, 0, 4, 0, {200}),
};
const SpawnRow kW14[] = {
    ex(10, RingSpinner, 2, 1, 6, 6, 0, {200}),
    ex(10, RingSpinner, 2, 1, -6, 6, 0, {200}),
    ex(110, RingSpinner, 2, 1, 2, 3, 0, {200}),
    ex(110, RingSpinner, 2, 1, -2, 3, 0, {200}),
};
const SpawnRow kW15[] = {
    ex(10, DashShooter, 1, 1, 9, 9, 0, {5, 5, 20, 300, 180}),
    ex(10, DashShooter, 1, 1, -9, 9, 0, {-5, 5, 20, 300, 180}),
};
const SpawnRow kW16[] = {
    ex(10, DashShooter, 1, 1, 9, 9, 0, {2, 5, 20, 300, 135}),
    ex(10, DashShooter, 1, 1, -9, 9, 0, {-2, 5, 20, 300, 225}),
};
// Each later pair stands 2 lower in p1 and has a smaller fourth parameter: 50, 30, 10. kW18 uses
// the same ticks and steps but varies p0 (6, 4, 2) instead of p1.
const SpawnRow kW17[] = {
    ex(10, LineShooter, 1, 1, 9, 9, 0, {5, 5, 20, 50, 3}),
    ex(10, LineShooter, 1, 1, -9, 9, 0, {-5, 5, 20, 50, 3}),
    ex(50, LineShooter, 1, 1, 9, 9, 0, {5, 3, 20, 30, 3}),
    ex(50, LineShooter, 1, 1, -9, 9, 0, {-5, 3, 20, 30, 3}),
    ex(90, LineShooter, 1, 1, 9, 9, 0, {5, 1, 20, 10, 3}),
    ex(90, LineShooter, 1, 1, -9, 9, 0, {-5, 1, 20, 10, 3}),
};
const SpawnRow kW18[] = {
    ex(10, LineShooter, 1, 1, 9, 9, 0, {6, 5, 20, 50, 3}),
    ex(10, LineShooter, 1, 1, -9, 9, 0, {-6, 5, 20, 50, 3}),
    ex(50, LineShooter, 1, 1, 9, 9, 0, {4, 5, 20, 30, 3}),
    ex(50, LineShooter, 1, 1, -9, 9, 0, {-4, 5, 20, 30, 3}),
    ex(90, LineShooter, 1, 1, 9, 9, 0, {2, 5, 20, 10, 3}),
    ex(90, LineShooter, 1, 1, -9, 9, 0, {-2, 5, 20, 10, 3}),
};
// Each tick holds a mirrored couple whose angles add up to 360, such as 245 with 115 and 330 with
// 30. From one tick to the next the left ship loses 20 in p0 and 30 in p1, and the right ship
// gains as much.
const SpawnRow kW20[] = {
    ex(10, HomingGunship, 1, 1, -9, 4, 0, {245, 330, 0.1f, 50, 0.03f, 1, 300}),
    ex(10, HomingGunship, 1, 1, 9, 4, 0, {115, 30, 0.1f, 50, 0.03f, 1, 300}),
    ex(50, HomingGunship, 1, 1, -9, 4, 0, {225, 300, 0.1f, 50, 0.03f, 1, 300}),
    ex(50, HomingGunship, 1, 1, 9, 4, 0, {135, 60, 0.1f, 50, 0.03f, 1, 300}),
    ex(90, HomingGunship, 1, 1, -9, 4, 0, {205, 270, 0.1f, 50, 0.03f, 1, 300}),
    ex(90, HomingGunship, 1, 1, 9, 4, 0, {155, 90, 0.1f, 50, 0.03f, 1, 300}),
    ex(130, HomingGunship, 1, 1, -9, 4, 0, {185, 240, 0.1f, 50, 0.03f, 1, 300}),
    ex(130, HomingGunship, 1, 1, 9, 4, 0, {175, 120, 0.1f, 50, 0.03f, 1, 300}),
};
// The sides alternate every 20 ticks, starting and ending on the right, which gives four fighters
// there and three on the left.
const SpawnRow kW22[] = {
    ex(10, BankingFighter, 1, 1, 9, 5, 0, {90, 0.2f, 20, 90, 2.5f, 0.1f}),
    ex(30, BankingFighter, 1, 1, -9, 5, 0, {270, 0.2f, 20, 90, -2.5f, 0.1f}),
    ex(50, BankingFighter, 1, 1, 9, 5, 0, {90, 0.2f, 20, 90, 2.5f, 0.1f}),
    ex(70, BankingFighter, 1, 1, -9, 5, 0, {270, 0.2f, 20, 90, -2.5f, 0.1f}),
    ex(90, BankingFighter, 1, 1, 9, 5, 0, {90, 0.2f, 20, 90, 2.5f, 0.1f}),
    ex(110, BankingFighter, 1, 1, -9, 5, 0, {270, 0.2f, 20, 90, -2.5f, 0.1f}),
    ex(130, BankingFighter, 1, 1, 9, 5, 0, {90, 0.2f, 20, 90, 2.5f, 0.1f}),
};

// Pairs (1, 2), (3, 4) ... (21, 22); after the last pair comes the first.
int nextPair() {
  // Integer division puts both waves of a pair on one number: 5 and 6 give 2. The next pair then
  // starts at 2 * 3 + 1 = 7, so randPick() chooses between 7 and 8. Waves 21 and 22 give 10, and
  // (10 + 1) % 11 = 0 leads back to wave 1. A new pair needs the 11 changed too.
  const int pair = (g.waveIndex - 1) / 2;
  return randPick(2 * ((pair + 1) % 11) + 1);
}

// The limit in each row is one past the wave's last spawn tick: wave 5 spawns last at 110 and has
// 111. Keep the two together when changing a wave, or it may end before its last rows. The
// successor is 0 throughout because nextPair() supplies it; wave() rows need the nullptr since
// their end function comes after the per-tick one.
const Wave kFirstWindow[] = {
    waveCode(1, 41, 0, wave1, nextPair),
    waveCode(2, 61, 0, wave2, nextPair),
    waveCode(3, 111, 0, wave3, nextPair),
    waveCode(4, 11, 0, wave4, nextPair),
    wave(5, kW5, 111, 0, nullptr, nextPair),
    wave(6, kW6, 11, 0, nullptr, nextPair),
    waveCode(7, 11, 0, wave7, nextPair),
    wave(8, kW8, 11, 0, nullptr, nextPair),
    wave(9, kW9, 11, 0, nullptr, nextPair),
    wave(10, kW10, 11, 0, nullptr, nextPair),
    wave(11, kW11, 11, 0, nullptr, nextPair),
    wave(12, kW12, 11, 0, nullptr, nextPair),
    wave(13, kW13, 11, 0, nullptr, nextPair),
    wave(14, kW14, 111, 0, nullptr, nextPair),
    wave(15, kW15, 11, 0, nullptr, nextPair),
    wave(16, kW16, 11, 0, nullptr, nextPair),
    wave(17, kW17, 91, 0, nullptr, nextPair),
    wave(18, kW18, 91, 0, nullptr, nextPair),
    waveCode(19, 11, 0, wave19, nextPair),
    wave(20, kW20, 131, 0, nullptr, nextPair),
    waveCode(21, 101, 0, wave21, nextPair),
    wave(22, kW22, 131, 0, nullptr, nextPair),
};

void firstWindow() {
  // This window steps waveClock itself, before the wave code looks at it, because it calls
  // runCurrentWave() directly and not runWaveWindow().
  g.waveClock += 1;
  slowDownStage4FirstWindow();
  // An empty slot 30 means the mid-boss is gone. The clock is set to 15000 and not 15001 because
  // fixedEvents() is already done for this call; its clean-up has to be met on the next tick. The
  // full rate is restored here because the slow-down above will not run again.
  if (g.enemyType[30] == 0) {
    resetWave(0);
    g.modeClock = 15000;
    restoreFullRate();
  }
  // The mid-boss counts as one enemy: it alone does not hold a wave.
  runCurrentWave(kFirstWindow, countOf(kFirstWindow), 1);
}

// ---- Final window (from 15500) ----
void finalF0() {
  // Without this test the three carriers would be spawned again on each tick of the wave.
  if (g.waveClock != 1) return;
  const float rows[3][3] = {{9, 6, 90}, {-9, 6, 270}, {0, 9, 180}};
  const float p4[3] = {1, -1, 0};
  for (int i = 0; i < 3; ++i) {
    const int slot = spawnEnemyEx(TurretCarrier, 1, 1, rows[i][0], rows[i][1], 0);
    // Drawn one after the other so that the first draw always becomes kindA; the pair fills the
    // last two parameter positions, as in the other TurretCarrier spawn code.
    const float kindA = randF6();
    const float kindB = randF6();
    setEnemyParams(slot, rows[i][2], 0.02f, 180, 90, p4[i], 0, 0, 0, kindA, kindB);
  }
}

void finalF1() {
  slowDownStage4FinalWaves();
  // A cut-off for wave 1, 700 ticks after its last Chaser row at 2600. Waves 2 and 3 use the
  // slow-down alone and have no such limit.
  if (g.waveClock == 3300) clearOut();
}

int endHeavyWave() {
  // The heavy waves call the slow-down on each tick, so the rate must be put back when one ends.
  // The + 1 relies on waves 1, 2 and 3 being followed by the next number in kFinalWindow.
  restoreFullRate();
  return g.waveIndex + 1;
}

// A negative difficulty goes straight to wave 7 and so never meets Boss5Body; the others pass
// through wave 6 first.
int endBoss4() { return g.difficulty < 0 ? 7 : 6; }

void lastWave() { finalWaveEnd(false); }

// The wave's limit is 311, just past the two cruisers at 300. The Chasers from 500 onwards are
// therefore pressure on a player who has not finished the wave, not a part that must be played
// out. kF2 is built the same way around two DoorCarriers.
const SpawnRow kF1[] = {
    ex(300, FlowerCruiser, 1, 1, 5, 9, 0, {180, 0.05f, 20, 0.002f}),
    ex(300, FlowerCruiser, 1, 1, -5, 9, 0, {180, 0.05f, 20, 0.002f}),
    chaser(500, 180, 0, 9),
    chaser(800, 180, 0, 9),
    chaser(1100, 180, 0, 9),
    chaser(1400, 180, 0, 9),
    chaser(1700, 180, 0, 9),
    chaser(2000, 180, 0, 9),
    chaser(2300, 180, 0, 9),
    chaser(2600, 180, 0, 9),
};
const SpawnRow kF2[] = {
    ex(300, DoorCarrier, 1, 1, 5, 9, 0, {180, 0.05f, 60, 0, 3000}),
    ex(300, DoorCarrier, 1, 1, -5, 9, 0, {180, 0.05f, 60, 0, 3000}),
    chaser(400, 180, 0, 9),
    chaser(800, 180, 0, 9),
    chaser(1100, 180, 0, 9),
    chaser(1400, 180, 0, 9),
    chaser(1700, 180, 0, 9),
    chaser(2000, 180, 0, 9),
    chaser(2300, 180, 0, 9),
    chaser(2600, 180, 0, 9),
};
// The limit of 411 covers the rows up to 400; the LineShooter pairs at 480, 560 and 640 come if
// the wave is still running.
const SpawnRow kF3[] = {
    ex(300, HeavyGunship, 1, 1, 0, 9, 0, {0, 6, 50, 2000, 2}),
    ex(320, LineShooter, 1, 1, -9, 3, 0, {-4, 3, 30, 50, 2}),
    ex(320, LineShooter, 1, 1, 9, 3, 0, {4, 3, 30, 50, 2}),
    ex(350, DashShooter, 1, 1, -5, 9, 0, {-5, 5, 20, 1000, 180}),
    ex(350, DashShooter, 1, 1, 5, 9, 0, {5, 5, 20, 1000, 180}),
    ex(400, LineShooter, 1, 1, -9, 3, 0, {-4, 3, 30, 50, 2}),
    ex(400, LineShooter, 1, 1, 9, 3, 0, {4, 3, 30, 50, 2}),
    ex(480, LineShooter, 1, 1, -9, 3, 0, {-4, 3, 30, 50, 2}),
    ex(480, LineShooter, 1, 1, 9, 3, 0, {4, 3, 30, 50, 2}),
    ex(560, LineShooter, 1, 1, -9, 3, 0, {-4, 3, 30, 50, 2}),
    ex(560, LineShooter, 1, 1, 9, 3, 0, {4, 3, 30, 50, 2}),
    ex(640, LineShooter, 1, 1, -9, 3, 0, {-4, 3, 30, 50, 2}),
    ex(640, LineShooter, 1, 1, 9, 3, 0, {4, 3, 30, 50, 2}),
};
const SpawnRow kF4[] = {
    ex(200, ItemCarrier, 1, 1, 0, 9, 0, {180, 0.1f, 20, 0.02f, 0, 0, 0, 0, 0, 3}),
};
const SpawnRow kF5[] = {
    boss(200, Boss4Body),
};
const SpawnRow kF6[] = {
    boss(200, Boss5Body),
};

// The limits of 211 and 311 lie past the first spawn at 200 or 300, so the empty stretch at the
// start of a wave does not count as its end. Wave 7 names itself as successor and never ends,
// which keeps lastWave() running on each tick.
const Wave kFinalWindow[] = {
    waveCode(0, 11, 1, finalF0),
    wave(1, kF1, 311, 0, finalF1, endHeavyWave),
    wave(2, kF2, 311, 0, slowDownStage4FinalWaves, endHeavyWave),
    wave(3, kF3, 411, 0, slowDownStage4FinalWaves, endHeavyWave),
    wave(4, kF4, 211, 5),
    wave(5, kF5, 211, 0, nullptr, endBoss4),
    wave(6, kF6, 211, 7),
    waveCode(7, kNeverEnds, 7, lastWave),
};

}  // namespace

void runStage4Script() {
  fixedEvents();
  stageBanner(4);
  // The two windows cannot both run in one call: firstWindow() sets the clock to 15000 at most
  // here, below the 15500 tested next.
  if (g.modeClock >= 2700 && g.modeClock <= 14000) firstWindow();
  if (g.modeClock >= 15500) runWaveWindow(kFinalWindow, countOf(kFinalWindow), 0);
}
