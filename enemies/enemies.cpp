#include "enemies/enemies.h"

// The enemy and boss routines are not in this build yet: slots that the
// director or a test fills stay where they are and draw nothing.
void updateDrawEnemies() {}
