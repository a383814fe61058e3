/*
 * Runs the game from start-up to shutdown. winMain repeats mainLoopPass, and each pass handles one
 * window message, waits, or runs a frame once its time has come. A frame reads the input, applies
 * controls and weapons, plays requested sounds, waits out a pause, then updates and draws. These
 * steps share their data through g, so their order matters, and the pacing relies on the values
 * from setUpFrameTimer.
 */
#include "frame/main_loop.h"

#include <ctime>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "director/director.h"
#include "frame/controls.h"
#include "frame/draw_screen.h"
#include "frame/player_control.h"
#include "frame/sound_table.h"
#include "frame/startup.h"

namespace {

long frameCount = 0;
PausePollHook pausePollHook = nullptr;

bool keyDown(uint8_t code) { return (g.keyboardState[code] & 0x80) != 0; }

bool inStage() { return GameMode::isStage(g.gameMode); }

void readKeyboard() {
  if (platform::keyboardGetState(g.keyboardState) == platform::DIERR_INPUTLOST) {
    // Lost input is acquired again and read once more; if that fails, the frame goes on with what
    // keyboardState holds.
    if (platform::keyboardAcquire() == platform::DI_OK) platform::keyboardGetState(g.keyboardState);
  }
}

void readJoystick() {
  platform::joystickPoll();
  if (platform::joystickGetState(&g.joystickState) == platform::DIERR_INPUTLOST) {
    if (platform::joystickAcquire() == platform::DI_OK) {
      // The device has to be polled again after it is acquired, before its state is read.
      platform::joystickPoll();
      platform::joystickGetState(&g.joystickState);
    }
  }
}

// Returns false when the frame must stop here (the window is gone).
bool handleGlobalKeys() {
  if (keyDown(platform::DIK_ESCAPE)) {
    platform::destroyWindow();
    return false;
  }
  // Comes after scanJoystickButtons in the frame, so Space wins over a joystick button pressed at
  // the same time.
  if (keyDown(platform::DIK_SPACE)) g.inputIsJoystick = 0;
  if (keyDown(platform::DIK_RETURN)) {
    if (inStage() && g.enterLatch == 0) {
      // Marks Enter as held, so the same press can't end the pause at once; runPauseLoop needs a
      // release first.
      g.enterLatch = 1;
      g.paused = 1;
    }
  } else {
    g.enterLatch = 0;
  }
  if (keyDown(platform::DIK_F12)) {
    g.gameMode = GameMode::Title;
    g.modeClock = 0;
  }
  return true;
}

void runWeapons() {
  if (inStage()) {
    if (g.powerShotActive == 1) updatePowerShot();
    // Tested again: a power shot that ended just now lets the gauge charge.
    if (g.powerShotActive == 0 && g.playerState == PlayerState::Playing) updateChargeGauge();
  }
  // Outside the stage test, so a running bomb or burst is still updated when the mode changes.
  if (g.bombActive == 1) updateBomb();
  if (g.shotBurstActive == 1) updateShotBurst();
}

// Returns false when a close request ended the game during the pause.
bool runPauseLoop() {
  while (g.paused == 1) {
    // The pause watches Enter only, but a close of the window still ends
    // the game (with the save files written).
    platform::pumpEvents();
    if (platform::closeRequested()) {
      g.paused = 0;
      platform::destroyWindow();
      return false;
    }
    // A hook replaces the idle wait below and runs once per round.
    if (pausePollHook) pausePollHook();
    readKeyboard();
    if (keyDown(platform::DIK_RETURN)) {
      if (g.enterLatch == 0) {
        g.enterLatch = 1;
        g.paused = 0;
        break;
      }
    } else {
      g.enterLatch = 0;
    }
    if (!pausePollHook) {
      // Poll the keys about every millisecond rather than spinning a core.
      int64_t now = 0;
      platform::queryPerformanceCounter(&now);
      platform::idleBefore(now + g.qpcFrequency * 3 / 1000);
    }
  }
  return true;
}

}  // namespace

void setPausePollHook(PausePollHook hook) { pausePollHook = hook; }
long framesRun() { return frameCount; }

void setUpFrameTimer() {
  if (platform::queryPerformanceFrequency(&g.qpcFrequency)) {
    // Whole ticks only: 10,000,000 a second gives 166,666 per frame.
    g.qpcTicksPerFrame = static_cast<uint32_t>(g.qpcFrequency / 60);
    g.targetFps = 60;
    platform::queryPerformanceCounter(&g.nextFrameTime);
  }
  seedRand15(static_cast<uint32_t>(std::time(nullptr)));
}

void serveSoundRequests() {
  // Before the clock reaches 2, requests are neither played nor cleared.
  if (inStage() && g.modeClock >= 2) {
    for (const SoundEntry& sound : kStageSounds) {
      // An entry without a flag pointer stands for sndCharge, which must be exactly 1.
      const bool requested = sound.flag ? *sound.flag != 0 : g.sndCharge == 1;
      if (requested) {
        platform::audioPathSetVolume(g.audioPaths[sound.audioPath], sound.volume, 0);
        platform::playSegmentSecondary(g.soundSegments[sound.segment], g.audioPaths[sound.audioPath]);
      }
      // Cleared after one look, so several requests for a sound within a frame play it once.
      if (sound.flag) *sound.flag = 0; else g.sndCharge = 0;
    }
  } else if (g.gameMode == GameMode::Options) {
    const SoundEntry& sound = kOptionRefusedSound;
    if (*sound.flag != 0) {
      platform::audioPathSetVolume(g.audioPaths[sound.audioPath], sound.volume, 0);
      platform::playSegmentSecondary(g.soundSegments[sound.segment], g.audioPaths[sound.audioPath]);
    }
    *sound.flag = 0;
  }
}

void runFrame() {
  ++frameCount;
  readKeyboard();
  if (g.joystickPresent == 1) {
    readJoystick();
    scanJoystickButtons();
  }
  if (!handleGlobalKeys()) return;
  runControls();
  runWeapons();
  // Requests raised by the updating and drawing below are heard on the next frame.
  serveSoundRequests();
  if (!runPauseLoop()) return;

  if (!g.d3d || !g.d3dDevice) {
    g.quitRequested = 1;
    return;
  }
  platform::Device* device = g.d3dDevice;
  device->clear(platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  device->beginScene();
  updateDirector();
  drawScreen();
  device->endScene();
  if (!device->present()) {
    platform::destroyWindow();
    return;
  }
  // Counts from the time read before the frame, so a late frame moves the schedule on instead of
  // causing a burst of catch-up frames.
  g.nextFrameTime = g.qpcNow + g.qpcTicksPerFrame;
}

bool mainLoopPass() {
  if (g.quitRequested) return false;
  platform::Message msg;
  if (platform::peekMessage(msg)) {
    // The loop ends on the next pass, which sees the flag.
    if (msg.message == platform::WM_QUIT) g.quitRequested = 1;
    platform::dispatchMessage(msg);
    return true;
  }
  platform::queryPerformanceCounter(&g.qpcNow);
  if (!(g.qpcNow > g.nextFrameTime)) {
    // Returns after idling, so messages are looked at again before the frame runs.
    platform::idleBefore(g.nextFrameTime);
    return true;
  }
  runFrame();
  return true;
}

int winMain(const LaunchOptions& options) {
  if (!startGame(options)) return 0;
  while (mainLoopPass()) {
  }
  platform::shutDownPlatform();
  return 0;
}
