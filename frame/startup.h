// Start-up, shutdown and the window procedure.
#pragma once

#include "frame/main_loop.h"

// Creates the window and the platform objects; false = failed.
bool startUp(const LaunchOptions& options);
void loadSounds();
void releaseSounds();
void releaseAudio();
// Writes the save files and releases everything; runs once however often
// it is called.
void shutDown();
long windowProc(platform::MessageId message);
// Loads the 74 models in order, with the vortex picture between boss 2 and
// boss 3.
void loadModels();
