// Placeholder until the routines of ordinary enemies 10 to 19 land; removed then.
#include "enemies/enemy_types.h"

void runTurretFlyer(int) {}
void runDashShooter(int) {}
void runLineShooter(int) {}
void runHeavyGunship(int) {}
void runTurretFlyerTurret(int) {}
void runHeavyGunshipArm(int) {}
void runFanCruiser(int) {}
void runTurretCarrier(int) {}
void runChaser(int) {}
void runFlowerCruiser(int) {}
void runTurretCarrierTurret(int) {}
void runChaserWings(int) {}
