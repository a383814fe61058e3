// Stand-in for the stage scripts until they are written: it keeps the
// mode-clock protocol so the modes move on as the real ones do.
#include "core/game_state.h"
#include "director/director.h"

void runStageScript(int) { g.modeClock += 1; }
