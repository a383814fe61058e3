// State shared by the pieces of the platform layer; not for the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::detail {

extern Backend backend;

// Queues WM_CLOSE unless one is already waiting.
void queueClose();
// True while the game holds a joystick opened by joystickOpen.
bool joystickHeld();

// ---- SDL backend (platform_sdl.cpp) ----
bool sdlStart();
void sdlStop();
// Drains SDL's event queue into the layer's own state.
void sdlPump();
void sdlDestroyWindow();
void sdlShowCursor(bool show);
bool sdlMessageBox(const char* text, const char* caption);
int64_t sdlCounter();
int64_t sdlFrequency();
void sdlDelayMs(uint32_t ms);
void sdlReadKeyboard(uint8_t state[256]);
bool sdlJoystickOpenFirst();
bool sdlJoystickLost();
void sdlJoystickRead(JoystickState* state);
void sdlJoystickClose();

// ---- headless backend (platform_headless.cpp) ----
struct HeadlessState {
  int64_t counter = 0;
  int64_t autoStep = 0;
  int64_t frequency = 10000000;
  uint8_t keys[256] = {};
  bool loseKeyboardOnce = false;
  bool joystickPresent = false;
  bool joystickLost = false;  // unplugged while open
  int32_t joystickX = 0;
  int32_t joystickY = 0;
  uint8_t joystickButtons[32] = {};
  bool cursorShown = true;
  bool fakeSegments = false;
  std::vector<headless::SoundPlay> plays;
};
HeadlessState& headlessState();
void resetHeadless();

// ---- sound (sound.cpp) ----
bool audioDeviceOpen();
// The bytes the loaded segments take in the mixer's format (would take, with
// no device); releaseSegment gives a segment's back.
uint64_t soundBytesHeld();
// The budget of all loaded sounds together, kSoundBudgetBytes until a test
// makes it small.
void setSoundBudget(uint64_t bytes);
// The samples a segment hands the mixer; empty when it has no chunk.
std::vector<uint8_t> segmentSamples(const SoundSegment* segment);

}  // namespace platform::detail
