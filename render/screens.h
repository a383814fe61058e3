// The screens and the HUD: the pictures of the menu modes, and the parts of
// a stage frame that are 2D drawing. frame/draw_screen.h puts a stage frame
// together.
#pragma once

// The title, ranking, options or ship-select screen of the current mode; any
// other mode draws nothing here.
void drawMenuScreen();
// The charge-gauge bars of a stage frame.
void drawChargeGauge();
// The end of a stage frame, after its game layers: the live bullets and shots
// counted, the score rounded, the HUD drawn and the continue prompt run.
void finishStageScreen();
