// The stage script machine: the blocks every stage script is built from, and
// the rows the scripts are written in.
#pragma once

// ---- Frame rate ------------------------------------------------------------
// 60 again when a slow-down left the rate below it.
void restoreFullRate();

// ---- Spawn rows ----------------------------------------------------------------
struct Params {
  float v[10];
};

namespace RowKind {
constexpr int Free = 0;        // spawnEnemyEx + setEnemyParams
constexpr int Slot = 1;        // spawnEnemyExAt + setEnemyParams
constexpr int SlotBare = 2;    // spawnEnemyExAt, no parameters
constexpr int Boss = 3;        // spawnEnemyAt(slot, type, 0, 0, 0)
}  // namespace RowKind

// Slots 30..32 as bits of SpawnRow::emptySlots.
constexpr int kSlot30 = 1;
constexpr int kSlot31 = 2;
constexpr int kSlot32 = 4;

struct SpawnRow {
  int at;          // modeClock for fixed events, waveClock inside a wave
  int emptySlots;  // gate slots that must be empty when the frame's rows begin, else skipped
  int kind;
  int slot;
  int type, move, attack;
  float x, y, z;
  Params p;
};

constexpr SpawnRow ex(int at, int type, int move, int attack, float x, float y, float z,
                      Params p) {
  return SpawnRow{at, 0, RowKind::Free, -1, type, move, attack, x, y, z, p};
}
constexpr SpawnRow into(int slot, int at, int type, int move, int attack, float x, float y,
                        float z, Params p) {
  return SpawnRow{at, 0, RowKind::Slot, slot, type, move, attack, x, y, z, p};
}
constexpr SpawnRow intoBare(int slot, int at, int type, int move, int attack, float x, float y,
                            float z) {
  return SpawnRow{at, 0, RowKind::SlotBare, slot, type, move, attack, x, y, z, Params{}};
}
constexpr SpawnRow boss(int at, int type) {
  return SpawnRow{at, 0, RowKind::Boss, 0, type, 0, 0, 0.0f, 0.0f, 0.0f, Params{}};
}
// The row only while the given gate slots are empty.
constexpr SpawnRow gated(int emptySlots, SpawnRow row) {
  row.emptySlots = emptySlots;
  return row;
}

template <typename T, int N>
constexpr int countOf(const T (&)[N]) {
  return N;
}

// Spawns every row whose `at` equals clock, in table order.
void spawnRows(const SpawnRow* rows, int count, int clock);
int spawnRow(const SpawnRow& row);
// One spawn with values worked out at run time.
int spawnEx(int type, int move, int attack, float x, float y, float z, Params p);

// ---- Random forms (one rand15 draw each) ------------------------------------
float randX();                  // -7 .. 7
float randY();                  // 0 .. 7
float randTenth(int n);         // rand15 * (n / 32767) * 0.1: 0 .. n / 10
int randA6();                   // attack mode 1 .. 6
float randF6();                 // 1 .. 7 as a float
int randPick(int base);         // base, or base + 1 when rand15 >= 16384

// ---- Waves -----------------------------------------------------------------------
struct Wave {
  int index;
  const SpawnRow* rows;
  int rowCount;
  int minLength;  // the end test waits for waveClock >= minLength (0: any)
  int next;       // the next wave when `end` is null
  void (*before)();  // entries worked out in code, run before the rows
  // Chooses the next wave and does what the end frame does. Returns the next
  // wave index, or kStayInWave to leave waveIndex and waveClock alone.
  int (*end)();
};
constexpr int kStayInWave = -1000000;

template <int N>
constexpr Wave wave(int index, const SpawnRow (&rows)[N], int minLength, int next,
                    void (*before)() = nullptr, int (*end)() = nullptr) {
  return Wave{index, rows, N, minLength, next, before, end};
}
constexpr Wave waveCode(int index, int minLength, int next, void (*before)(),
                        int (*end)() = nullptr) {
  return Wave{index, nullptr, 0, minLength, next, before, end};
}

// One frame of a window: waveClock += 1, the current wave's entries, its end
// test with at most `enemiesLeft` enemies on the field.
void runWaveWindow(const Wave* waves, int count, int enemiesLeft);
// The same without the waveClock step. A wave index missing from the table
// does nothing.
void runCurrentWave(const Wave* waves, int count, int enemiesLeft);
constexpr int kNeverEnds = 0x7fffffff;

// ---- Other blocks -------------------------------------------------------------------
// Sends every enemy (positive type) away under move mode 100.
void clearOut();
void resetWave(int index);
// While a <= modeClock <= b with an empty field, modeClock = to. True on a jump.
bool clockJump(int a, int b, int to);
// The "STAGE n" banner while 300 <= modeClock <= 450.
void stageBanner(int stage);
// The "STAGE CLEAR" banners and, once the player can be interrupted, the end of
// stages 1..3 after a boss death moved modeClock to StageClearClock.
void stageClearEnd(int stage);
// Stage 4's and the boss rush's last wave, on waveClock.
void finalWaveEnd(bool bossRush);
// Frees every object except the effects (they run out on their own).
void stageEndClear();

// ---- Slow-down rules --------------------------------------------------------------------
void slowDownStage2();
void slowDownStage3();
void slowDownStage4FirstWindow();
void slowDownStage4FinalWaves();

// ---- The stages ---------------------------------------------------------------------------
void runStage1Script();
void runStage2Script();
void runStage3Script();
void runStage4Script();
void runStage5Script();
