// Stage 5, the boss rush: the five bosses in order on the wave clock alone,
// each followed by an item wave, with a time bonus while each boss wave runs.
#include <cstdint>
#include <limits>

#include "core/game_state.h"
#include "core/math.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"

namespace {

using namespace EnemyType;

constexpr Params item(float kind) { return Params{{180, 0.1f, 20, 0.03f, 0, 0, 0, 0, 0, kind}}; }

const SpawnRow kBoss1[] = {boss(200, Boss1Body)};
const SpawnRow kBoss2[] = {boss(200, Boss2Body)};
const SpawnRow kBoss3[] = {boss(200, Boss3Body)};
const SpawnRow kBoss4[] = {boss(200, Boss4Body)};
const SpawnRow kBoss5[] = {boss(200, Boss5Body)};
const SpawnRow kItems1[] = {
    ex(100, ItemCarrier, 1, 1, 0, 9, 0, item(3)),
};
const SpawnRow kItems3[] = {
    ex(100, ItemCarrier, 1, 1, 3, 9, 0, item(1)),
    ex(100, ItemCarrier, 1, 1, -3, 9, 0, item(2)),
};
const SpawnRow kItems5[] = {
    ex(100, ItemCarrier, 1, 1, 3, 9, 0, item(2)),
    ex(100, ItemCarrier, 1, 1, -3, 9, 0, item(3)),
};
const SpawnRow kItems7[] = {
    ex(100, ItemCarrier, 1, 1, 0, 9, 0, item(1)),
};

// Every tenth frame from the boss's entry on, for as long as its wave runs.
void bonus(int k) {
  if (g.waveClock < 200 || g.waveClock % 10 != 0) return;
  addScore(ftol(g.scoreFactor * 100.0f * static_cast<float>(k)));
}
void bonus1() { bonus(1); }
void bonus2() { bonus(2); }
void bonus3() { bonus(3); }
void bonus4() { bonus(4); }
void bonus5() { bonus(5); }

int endBoss4() { return g.difficulty < 0 ? 9 : 7; }

void clearWave() { finalWaveEnd(true); }

const Wave kRush[] = {
    wave(0, kBoss1, 301, 1, bonus1),
    wave(1, kItems1, 101, 2),
    wave(2, kBoss2, 201, 3, bonus2),
    wave(3, kItems3, 101, 4),
    wave(4, kBoss3, 201, 5, bonus3),
    wave(5, kItems5, 101, 6),
    wave(6, kBoss4, 211, 0, bonus4, endBoss4),
    wave(7, kItems7, 101, 8),
    wave(8, kBoss5, 211, 9, bonus5),
    waveCode(9, kNeverEnds, 9, clearWave),
};

}  // namespace

void runStage5Script() {
  if (g.modeClock == 1) resetWave(0);
  runWaveWindow(kRush, countOf(kRush), 0);
}
