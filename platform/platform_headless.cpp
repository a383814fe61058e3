// The headless backend's injectable state: the counter, the input devices and
// the record of sound plays.
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace detail {

HeadlessState& headlessState() {
  static HeadlessState state;
  return state;
}

void resetHeadless() { headlessState() = HeadlessState(); }

}  // namespace detail

namespace headless {

using detail::headlessState;

void setCounter(int64_t value) { headlessState().counter = value; }
void advanceCounter(int64_t delta) { headlessState().counter += delta; }
int64_t counter() { return headlessState().counter; }
void setAutoAdvance(int64_t step) { headlessState().autoStep = step; }
void setFrequency(int64_t frequency) { headlessState().frequency = frequency; }

void setKey(uint8_t code, bool down) { headlessState().keys[code] = down ? 0x80 : 0; }
void clearKeys() { std::memset(headlessState().keys, 0, sizeof headlessState().keys); }
void loseKeyboard() { headlessState().loseKeyboardOnce = true; }

void setJoystickPresent(bool present) {
  detail::HeadlessState& s = headlessState();
  // Pulling it out while the game holds it loses the device until re-acquired.
  if (!present && s.joystickPresent && detail::joystickHeld()) s.joystickLost = true;
  s.joystickPresent = present;
}

void setJoystickAxes(int32_t x, int32_t y) {
  headlessState().joystickX = x;
  headlessState().joystickY = y;
}

void setJoystickButton(int button, bool down) {
  if (button < 0 || button >= 32) return;
  headlessState().joystickButtons[button] = down ? 0x80 : 0;
}

void requestClose() { detail::queueClose(); }

bool cursorShown() { return headlessState().cursorShown; }
void setFakeSegments(bool on) { headlessState().fakeSegments = on; }

const std::vector<SoundPlay>& soundPlays() { return headlessState().plays; }
void clearSoundPlays() { headlessState().plays.clear(); }

}  // namespace headless
}  // namespace platform
