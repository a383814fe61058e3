// The per-frame director: each screen's pictures on its first frame, the
// stage starts, and the stage scripts.
#pragma once

void updateDirector();

// The one-frame start of stage 1..5: clears the tables, sets the player up,
// loads what the start needs and sets gameMode to the stage. modeClock is
// left at 0 so the stage's first frame sees 1.
void runStageStart(int stage);
// One frame of stage 1..5's script; it begins with modeClock += 1.
void runStageScript(int stage);

struct TextureSet;
// Loads every picture of a set into its slot (a failed load keeps the slot).
void loadTextureSet(const TextureSet& set);
