// Placeholder until the weapons and the player-shot pass land; removed then.
#include "combat/combat.h"

void updateShotBurst() {}
void updatePowerShot() {}
void updateBomb() {}
int spawnPlayerShot(float, float, float, float, float, int) { return 500; }
int spawnHomingShot(float, float, float, float, float, int) { return 500; }
void setPlayerShot(int, float, float, float, float, float, int) {}
void updateDrawPlayerShots() {}
