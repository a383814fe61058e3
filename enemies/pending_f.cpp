// Placeholder until the routines of boss 3 land; removed then.
#include "enemies/enemy_types.h"

void runBoss3Body(int) {}
void runBoss3WingGun(int) {}
void runBoss3Rotor(int) {}
void runBoss3SideGun(int) {}
