// Placeholder until the routines of mid-bosses 118 and 25, boss 1 land; removed then.
#include "enemies/enemy_types.h"

void runPodMidBoss(int) {}
void runPodMidBossPod(int) {}
void runPodMidBossCore(int) {}
void runRisingMidBoss(int) {}
void runBoss1Body(int) {}
void runBoss1ArmBase(int) {}
void runBoss1Arm(int) {}
void runBoss1Hatch(int) {}
void runBoss1HatchDoor(int) {}
void runBoss1HatchPlate(int) {}
void runBoss1ArmTurret(int) {}
void runBoss1BigTurret(int) {}
void runBoss1TurretCover(int) {}
void runBoss1HomingMissile(int) {}
