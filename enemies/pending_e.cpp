// Placeholder until the routines of bosses 2 and 4 land; removed then.
#include "enemies/enemy_types.h"

void runBoss2Body(int) {}
void runBoss2TurretA(int) {}
void runBoss2TurretB(int) {}
void runBoss2CenterGun(int) {}
void runBoss2Arm(int) {}
void runBoss2Hand(int) {}
void runBoss2Fin(int) {}
void runBoss2Orb(int) {}
void runBoss4Body(int) {}
void runBoss4SideGun(int) {}
void runBoss4Turret(int) {}
