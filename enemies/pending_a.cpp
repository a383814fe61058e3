// Placeholder until the routines of ordinary enemies 1 to 9 land; removed then.
#include "enemies/enemy_types.h"

void runFighter(int) {}
void runHoverTurretShip(int) {}
void runPanelGunship(int) {}
void runPanelGunshipPanels(int) {}
void runSpinDart(int) {}
void runSprayGunner(int) {}
void runEscortGunship(int) {}
void runRearGunner(int) {}
void runRingSpinner(int) {}
