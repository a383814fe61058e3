/*
 * Runs the stages from tables. runStageScript advances modeClock and calls the stage's own script,
 * which spawns rows by clock value and steps through waves. For a wave window, runWaveWindow
 * advances waveClock, then runCurrentWave finds the entry for waveIndex, runs its code and rows,
 * and moves on once the wave is long enough and the field is thin enough. Banners, stage ends and
 * the bullet-count frame rate rules hang on the same two clocks, so each clock must advance once
 * per frame.
 */
#include "director/stage_script.h"

#include <cstdint>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "director/director.h"
#include "render/render.h"

void restoreFullRate() {
  if (g.targetFps < 60) setTargetFps(60);
}

int spawnEx(int type, int move, int attack, float x, float y, float z, Params p) {
  const int slot = spawnEnemyEx(type, move, attack, x, y, z);
  setEnemyParams(slot, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], p.v[6], p.v[7], p.v[8],
                 p.v[9]);
  return slot;
}

// The kind decides which fields count: Boss ignores the row's position and parameters, SlotBare
// ignores only the parameters. An unknown kind spawns nothing and returns -1.
int spawnRow(const SpawnRow& row) {
  switch (row.kind) {
    case RowKind::Free:
      return spawnEx(row.type, row.move, row.attack, row.x, row.y, row.z, row.p);
    case RowKind::Slot: {
      const int slot = spawnEnemyExAt(row.slot, row.type, row.move, row.attack, row.x, row.y, row.z);
      setEnemyParams(slot, row.p.v[0], row.p.v[1], row.p.v[2], row.p.v[3], row.p.v[4], row.p.v[5],
                     row.p.v[6], row.p.v[7], row.p.v[8], row.p.v[9]);
      return slot;
    }
    case RowKind::SlotBare:
      return spawnEnemyExAt(row.slot, row.type, row.move, row.attack, row.x, row.y, row.z);
    case RowKind::Boss:
      return spawnEnemyAt(row.slot, row.type, 0.0f, 0.0f, 0.0f);
    default:
      return -1;
  }
}

namespace {

// Gate slots 30..32 that hold something, as kSlot30.. bits.
int heldGateSlots() {
  int held = 0;
  for (int bit = 0; bit < 3; ++bit) {
    // Any nonzero type holds its slot. With slots 30 and 32 in use the result is 1 + 4 = 5.
    if (g.enemyType[30 + bit] != 0) held |= 1 << bit;
  }
  return held;
}

// Needs texScreen 15 and 16 from kStageTexturesTail, the STAGE and CLEAR pictures.
void drawStageClearPictures() {
  drawQuad(1, 1.1f, 2.0f, 1.0f, 0.6f, &g.texScreen[15]);
  drawQuad(1, -1.1f, 2.0f, 1.0f, 0.6f, &g.texScreen[16]);
}

bool playerCanLeave() { return g.playerState >= 0 && g.playerState <= 3; }

}  // namespace

void spawnRows(const SpawnRow* rows, int count, int clock) {
  // A gated event is tested once, before its group: a member landing in the
  // free gate slot must not cancel the rest of the group.
  const int held = heldGateSlots();
  for (int i = 0; i < count; ++i) {
    // The clock must hit `at` exactly, so a row whose frame is jumped over never spawns. With
    // emptySlots 0 the gate test passes whatever is held.
    if (rows[i].at == clock && (rows[i].emptySlots & held) == 0) spawnRow(rows[i]);
  }
}

// Each form is one draw; the factor is a single-precision constant.
float randX() { return static_cast<float>(rand15()) * (140.0f / 32767.0f) * 0.1f - 7.0f; }

float randY() { return static_cast<float>(rand15()) * (70.0f / 32767.0f) * 0.1f; }

float randTenth(int n) {
  const float factor = static_cast<float>(n) / 32767.0f;
  return static_cast<float>(rand15()) * factor * 0.1f;
}

int randA6() { return ftol(static_cast<float>(rand15()) * (6.0f / 32767.0f) + 1.0f); }

float randF6() { return static_cast<float>(rand15()) * (6.0f / 32767.0f) + 1.0f; }

int randPick(int base) { return base + (rand15() >= 16384 ? 1 : 0); }

// Waves are found by their index field, not their position in the table. `before` runs on every
// frame of the wave, the last one included.
void runCurrentWave(const Wave* waves, int count, int enemiesLeft) {
  const Wave* current = nullptr;
  for (int i = 0; i < count; ++i) {
    if (waves[i].index == g.waveIndex) {
      current = &waves[i];
      break;
    }
  }
  if (current == nullptr) return;
  if (current->before != nullptr) current->before();
  spawnRows(current->rows, current->rowCount, g.waveClock);
  // The rows have already run, so this frame's spawns count as enemies. minLength must lie past
  // the last row, or an empty field ends the wave early: kItems1 spawns at 100 and can end from
  // 101.
  if (g.waveClock >= current->minLength && countEnemies() <= enemiesLeft) {
    const int next = current->end != nullptr ? current->end() : current->next;
    // On kStayInWave the clock runs on and `end` is asked again on the next frame that passes the
    // test.
    if (next != kStayInWave) {
      g.waveClock = 0;
      g.waveIndex = next;
    }
  }
}

void runWaveWindow(const Wave* waves, int count, int enemiesLeft) {
  g.waveClock += 1;
  runCurrentWave(waves, count, enemiesLeft);
}

void clearOut() {
  for (int slot = 0; slot < kEnemySlots; ++slot) {
    if (g.enemyType[slot] > 0) {
      // The counter restarts so that move mode 100 begins at its own first frame.
      g.enemyMoveCounter[slot] = 0;
      g.enemyMoveMode[slot] = 100;
    }
  }
}

void resetWave(int index) {
  g.waveIndex = index;
  g.waveClock = 0;
}

bool clockJump(int a, int b, int to) {
  if (g.modeClock < a || g.modeClock > b || countEnemies() != 0) return false;
  g.modeClock = to;
  return true;
}

void stageBanner(int stage) {
  if (g.modeClock < 300 || g.modeClock > 450) return;
  drawNumber(1, -0.5f, 2.0f, 0.6f, static_cast<float>(stage));
  drawQuad(1, 1.2f, 2.0f, 1.0f, 0.6f, &g.texScreen[15]);
}

void stageEndClear() {
  g.shotBurstActive = 0;
  g.powerShotActive = 0;
  g.bombActive = 0;
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  for (BulletLinkRecord& link : g.bulletLinks) link.state = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    g.enemyType[i] = 0;
    g.enemyHp[i] = -10;
  }
  for (int i = 0; i < kShotSlots; ++i) g.shotKind[i] = 0;
}

// The end test is >= rather than ==, so a player in another state only delays it. Stage 1 goes on
// to stage 2 even when startedMidway is 1.
void stageClearEnd(int stage) {
  if (g.modeClock >= StageClearClock + 200 && g.modeClock <= StageClearClock + 350) {
    drawStageClearPictures();
  }
  if (g.modeClock < StageClearClock + 400 || !playerCanLeave()) return;
  stageEndClear();
  if (stage == 1) {
    g.modeClock = 0;
    g.gameMode = GameMode::StageStart2;
  } else if (g.startedMidway == 1) {
    // The stage keeps running, empty, while the ship enters the ranking.
    g.playerStateCounter = 0;
    g.playerState = g.hitCountMode != 0 ? PlayerState::EnterHitRanking
                                        : PlayerState::EnterScoreRanking;
  } else {
    g.modeClock = 0;
    g.gameMode = stage == 2 ? GameMode::StageStart3 : GameMode::StageStart4;
  }
}

// The calling wave must not end, since this counts on waveClock reaching 500. Only a full run,
// neither boss rush nor started midway, gets an all-clear ranking.
void finalWaveEnd(bool bossRush) {
  if (g.waveClock >= 300 && g.waveClock <= 450) {
    if (bossRush) {
      drawQuad(1, 0.0f, 2.0f, 1.0f, 0.6f, &g.texScreen[16]);
    } else {
      drawStageClearPictures();
    }
  }
  if (g.waveClock < 500 || !playerCanLeave()) return;
  stageEndClear();
  g.playerStateCounter = 0;
  const bool hits = g.hitCountMode != 0;
  if (bossRush || g.startedMidway == 1) {
    g.playerState = hits ? PlayerState::EnterHitRanking : PlayerState::EnterScoreRanking;
  } else {
    g.playerState = hits ? PlayerState::EnterHitRankingAllClear
                         : PlayerState::EnterScoreRankingAllClear;
  }
}

// The limit moves with difficulty: 150 bullets at 0, 200 at 1, 100 at -1.
void slowDownStage2() {
  const int b = g.liveBulletCount;
  if (b >= 50 * g.difficulty + 150) {
    if (g.targetFps > 50) setTargetFps(50);
  } else {
    restoreFullRate();
  }
}

void slowDownStage3() {
  const int b = g.liveBulletCount;
  const int d = g.difficulty;
  if (b >= 50 * d + 250) {
    if (g.targetFps > 40) setTargetFps(40);
  } else if (b >= 50 * d + 150) {
    // Unlike the band above, this one sets 50 from either side, so a rate of 40 climbs back here.
    if (g.targetFps != 50) setTargetFps(50);
  } else {
    restoreFullRate();
  }
}

// The bands only ever lower the rate. After 220 bullets set 35, a drop to 100 keeps 35, and the
// full rate returns below 75.
void slowDownStage4FirstWindow() {
  const int b = g.liveBulletCount;
  if (b >= 220) {
    if (g.targetFps > 35) setTargetFps(35);
  } else if (b >= 150) {
    if (g.targetFps > 40) setTargetFps(40);
  } else if (b >= 75) {
    if (g.targetFps > 45) setTargetFps(45);
  } else {
    restoreFullRate();
  }
}

void slowDownStage4FinalWaves() {
  const int b = g.liveBulletCount;
  if (b >= 200) {
    if (g.targetFps > 40) setTargetFps(40);
  } else if (b >= 100) {
    if (g.targetFps != 50) setTargetFps(50);
  } else {
    restoreFullRate();
  }
}

void runStageScript(int stage) {
  // Stepping first means a script sees modeClock 1 on the first frame after a reset to 0, which
  // runStage5Script relies on to reset its waves.
  g.modeClock += 1;
  switch (stage) {
    case 1: runStage1Script(); break;
    case 2: runStage2Script(); break;
    case 3: runStage3Script(); break;
    case 4: runStage4Script(); break;
    case 5: runStage5Script(); break;
    default: break;
  }
}
