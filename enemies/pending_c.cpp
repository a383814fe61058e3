// Placeholder until the routines of enemies 20 to 23, the item carrier and capsule, mid-bosses 102 and 116 land; removed then.
#include "enemies/enemy_types.h"

void runHomingGunship(int) {}
void runBankingFighter(int) {}
void runFanPlatform(int) {}
void runDoorCarrier(int) {}
void runDoorCarrierDoors(int) {}
void runItemCarrier(int) {}
void runItemCapsule(int) {}
void runTwinGunMidBoss(int) {}
void runRoamingMidBoss(int) {}
