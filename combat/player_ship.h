// The player ship's state machine and fly-in (updateDrawPlayerShip and
// updatePlayerFlyIn are declared in combat/combat.h), with the two pieces the
// end of a game goes through.
#pragma once

#include "core/game_state.h"

// Inserts a finished game into a 20-row ranking. fewerIsBetter: hit ranking
// (fewer hits rank higher). A tie places the new row above the equal one.
// Returns 1 and sets nameEntryRow (nameCursor 0) when placed; 0 leaves the
// rows untouched.
int insertRankingEntry(RankingRow* rows, int value, bool fewerIsBetter, int stageReached);

// The name-entry display of row nameEntryRow on state frame `counter`: rank,
// then the five letters with the one under the cursor blinking.
void drawNameEntry(int counter);
