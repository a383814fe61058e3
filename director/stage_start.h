// The one-frame stage starts (runStageStart is declared in director/director.h).
#pragma once

// A new game's score factor from the difficulty and the two stock options.
float newGameScoreFactor(int playerStock, int bombStock, int difficulty);
