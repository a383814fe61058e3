// The main loop: one frame per passed deadline of the performance counter,
// the frame's steps in their fixed order, the global keys, the pause and the
// sound service.
#pragma once

#include "platform/device.h"
#include "platform/platform.h"

// How the program meets the platform: the game uses the SDL backend with the
// OpenGL device; the headless runner and the tests choose their own.
struct LaunchOptions {
  platform::Backend backend = platform::Backend::Sdl;
  platform::DeviceKind device = platform::DeviceKind::OpenGL;
  bool countDrawsOnly = false;  // recording device: count calls, keep none
};

// The start order up to the loop; false when start-up failed (the program
// then ends without the shutdown).
bool startGame(const LaunchOptions& options);
// One pass of the loop; false once the loop has ended.
bool mainLoopPass();
// The whole program: start-up, then passes until the loop ends. Returns 0.
int winMain(const LaunchOptions& options);

void runFrame();
void serveSoundRequests();
void setUpFrameTimer();

// Frames run since start-up (the headless runner counts by it).
long framesRun();

// Called on every poll of the pause loop, before the keyboard is read; the
// headless runner steps its key script there.
using PausePollHook = void (*)();
void setPausePollHook(PausePollHook hook);
