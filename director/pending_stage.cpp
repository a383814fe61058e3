// Stand-ins for the stage starts and stage scripts until they are written:
// they keep the mode-clock protocol so the modes move on as the real ones do.
#include "core/game_state.h"
#include "director/director.h"

void runStageStart(int stage) { g.gameMode = stage; }

void runStageScript(int) { g.modeClock += 1; }
