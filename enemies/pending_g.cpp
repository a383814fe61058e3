// Placeholder until the routines of boss 5 land; removed then.
#include "enemies/enemy_types.h"

void runBoss5Body(int) {}
void runBoss5UpperArm(int) {}
void runBoss5ArmRod(int) {}
void runBoss5Hand(int) {}
void runBoss5Claw(int) {}
void runBoss5SideCannon(int) {}
void runBoss5Pod(int) {}
void runBoss5ChargeGlow(int) {}
