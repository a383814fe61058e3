// The drawing step of every frame: the current mode's screen, and in a stage
// the game layers, the counts, the score rounding, the HUD and the continue
// prompt's countdown.
#pragma once

void drawScreen();
