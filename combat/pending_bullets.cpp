// Placeholder until the hit tests and the enemy bullets land; removed then.
#include "combat/combat.h"

// The empty bodies let callers link while having no effect: no hit is registered and no bullet
// appears. updateDrawMeshBullets has the same signature as the mesh pass's definition, so one
// program cannot link both.
void hitTestBulletVsPlayer(int, int, float) {}
void hitTestPointVsPlayer(float, float, float) {}
void hitTestShotVsEnemyBox(int, int, float, float, float, float) {}
void hitTestShotVsEnemy(int, int, float, float) {}
void hitTestShotVsEnemyAt(int, int, float, float, float, float) {}
void spawnEnemyBullet(float, float, float, float, float, int) {}
void spawnEnemyBulletAhead(float, float, float, float, float, float, int) {}
void spawnEnemyBulletOffset(float, float, float, float, float, float, float, int) {}
void spawnLinkedBullet(float, float, float, float, float, float, float, float, float, float, float,
                       float, float, float, float, float, float, int) {}
void spawnBulletWithVelocity(float, float, float, int, int, float, int, int, int) {}
void updateDrawMeshBullets() {}
void updateDrawSpriteBullets() {}
