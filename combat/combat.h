// Player and combat: the entry points the frame, the screens, the director
// and the enemies call. Each family's routine updates and draws in one pass.
#pragma once

// Weapons, run by the main loop.
void updateShotBurst();
void updatePowerShot();
void updateBomb();

// Player shots.
int spawnPlayerShot(float x, float y, float z, float heading, float speed, int kind);
int spawnHomingShot(float x, float y, float z, float heading, float speed, int kind);
void setPlayerShot(int slot, float x, float y, float z, float heading, float speed, int kind);
void updateDrawPlayerShots();

// The ship.
void updateDrawPlayerShip();
void updatePlayerFlyIn();

// Hit tests, called by the enemies.
void hitTestBulletVsPlayer(int bank, int slot, float radius);
void hitTestPointVsPlayer(float x, float y, float radius);
void hitTestShotVsEnemyBox(int shot, int enemy, float halfWidth, float halfHeight,
                           float shotHalfWidth, float shotHalfHeight);
void hitTestShotVsEnemy(int shot, int enemy, float radius, float shotRadius);
void hitTestShotVsEnemyAt(int shot, int enemy, float x, float y, float radius, float shotRadius);

// Enemy bullets.
void spawnEnemyBullet(float x, float y, float z, float heading, float speed, int kind);
void spawnEnemyBulletAhead(float x, float y, float z, float distance, float heading, float speed,
                           int kind);
void spawnEnemyBulletOffset(float x, float y, float z, float offsetHeading, float offsetDistance,
                            float heading, float speed, int kind);
void spawnLinkedBullet(float x, float y, float z, float p1, float p2, float p3, float p4, float p5,
                       float p6, float p7, float p8, float p9, float p10, float heading,
                       float speed, float offsetHeading, float offsetDistance, int kind);
void spawnBulletWithVelocity(float x, float y, float z, int kind, int link, float heading,
                             int speed, int velX, int velY);
void updateDrawMeshBullets();
void updateDrawSpriteBullets();

// Effects.
int spawnEffect(int kind, float scale, float x, float y, float z);
int spawnEffectSpin(int kind, float scale, float x, float y, float z, float spin, float extra);
int spawnEffectFull(int kind, float scale, float x, float y, float z, float spin, float extra,
                    float targetX, float targetY, float targetZ, float startScale, float lifetime,
                    float extra2, float extra3, float heading, float distance, float zSpan);
void updateDrawEffects();
void drawMultiplierMarkers();

// Sky box.
void drawSkyBox();
