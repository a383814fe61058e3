#include "core/game_state.h"

#include <limits>
#include <new>

GameState g;

void resetGameState() {
  // Value-initialisation zeroes every member without an initialiser; the
  // scalar list supplies qpcTicksPerFrame = 16. Built in place: the block is
  // too large for a temporary on the stack.
  g.~GameState();
  new (&g) GameState();
}

void setStartValues() {
  g.difficulty = 0;
  g.selectedShip = 1;
  g.hitCount = 0;
  g.optionShotButton = 0;
  g.optionPowerShotButton = 1;
  g.optionBombButton = 2;
  g.shotButton = 0;
  g.powerShotButton = 1;
  g.bombButton = 2;
  g.menuCursor = -2.5f;
  g.systemRecord.maxStartStage = 5;
  g.gameMode = 0;
  g.skyBoxOn = 1;
  g.bombEnabled = 1;
  g.chargeGauge = 0;
  g.playerStock = 3;
  g.bombStock = 2;
  g.optionStartStage = 1;
  g.startStage = 1;
}

void addScore(int32_t points) {
  const int64_t sum = static_cast<int64_t>(g.score) + points;
  if (sum > std::numeric_limits<int32_t>::max()) {
    g.score = std::numeric_limits<int32_t>::max();
  } else if (sum < std::numeric_limits<int32_t>::min()) {
    g.score = std::numeric_limits<int32_t>::min();
  } else {
    g.score = static_cast<int32_t>(sum);
  }
}

void setTargetFps(int fps) {
  if (fps <= 0) return;
  g.qpcTicksPerFrame = static_cast<uint32_t>(g.qpcFrequency / fps);
  g.targetFps = fps;
}
