// Placeholder until the ship, the effects and the sky box land; removed then.
#include "combat/combat.h"

void updateDrawPlayerShip() {}
void updatePlayerFlyIn() {}
int spawnEffect(int, float, float, float, float) { return 60; }
int spawnEffectSpin(int, float, float, float, float, float, float) { return 60; }
int spawnEffectFull(int, float, float, float, float, float, float, float, float, float, float, float,
                    float, float, float, float, float) {
  return 60;
}
void updateDrawEffects() {}
void drawMultiplierMarkers() {}
void drawSkyBox() {}
