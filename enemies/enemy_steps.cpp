// Placeholder until the shared steps land; replaced then.
#include "enemies/enemy_steps.h"

#include "platform/d3dx.h"

platform::Matrix uprightMatrix;

void buildUprightMatrix() { platform::matrixRotationX(&uprightMatrix, 1.5707964f); }
void offScreenRemoval(int, float, bool) {}
void hittableBox(int, float) {}
void enemyShotTests(int, float, const HitCircle*, int) {}
void killSequence(int, int, uint8_t*, float) {}
void leaveTurnAway(int, float, float) {}
int fireTier() { return 0; }
bool playerBoxGuard(int, float) { return false; }
platform::Matrix meshWorldMatrix(int, float, float, float) { return uprightMatrix; }
void drawEnemyModel(int, const MeshRecord&, const EnemyLook&) {}
void hitFlash(int, const MeshRecord&, bool) {}
void damageBlink(int, const MeshRecord&, int) {}
void bossKillBonus(int, int, bool, BulletClear) {}
void bulletClearAll() {}
void bossDeathClear(int) {}
