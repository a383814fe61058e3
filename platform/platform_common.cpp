// The backend-neutral half of the layer: the message queue, the window
// procedure, the counter, the input devices' acquire rules and the key map.
#include <SDL_scancode.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace detail {

// Headless except while an SDL session is being brought up or is running: a failed start and
// shutDownPlatform both put it back, so code that branches on it finds a usable backend at any
// time.
Backend backend = Backend::Headless;

namespace {

// The defaults are the start-up state, because initPlatform resets by assigning a fresh
// CommonState. The keyboard therefore starts out acquired, while a joystick has to be opened
// first. The window procedure is cleared too, so it must be set again after a full start.
struct CommonState {
  std::deque<Message> queue;
  WindowProc windowProc = nullptr;
  // Stands for the window on both backends. Once false, dispatchMessage delivers nothing more,
  // even if messages are still queued.
  bool windowAlive = true;
  bool keyboardAcquired = true;
  bool joystickOpen = false;
  bool joystickAcquired = false;
  // Unplugged: stays lost (so the game keeps re-acquiring) until a reopen works.
  bool joystickLost = false;
};

CommonState common;

}  // namespace

// Closing the last window can make SDL report both a window close and a quit, and a signal may add
// a third request. The scan folds them into one WM_CLOSE; once that has been taken from the queue,
// a later request is queued again.
void queueClose() {
  for (const Message& m : common.queue)
    if (m.message == WM_CLOSE) return;
  Message m;
  m.message = WM_CLOSE;
  common.queue.push_back(m);
}

bool joystickHeld() { return common.joystickOpen; }

}  // namespace detail

using detail::backend;
using detail::common;
using detail::headlessState;

namespace {
bool up = false;
}  // namespace

// A repeated call for a running backend returns early and leaves the queue, window procedure and
// devices as they are. For SDL this needs a live window, so after destroyWindow the same call goes
// through a full restart.
bool initPlatform(Backend which) {
  // The game's start-up brings the platform up again after a test or the
  // simulator has set up the headless state: that state is kept.
  if (up && which == backend && (which == Backend::Headless || sdlWindow())) {
    common.windowAlive = true;  // a destroyed headless window is made anew
    return true;
  }
  // Must come before backend is overwritten, since the shutdown looks at the old value to decide
  // whether SDL has to be stopped.
  shutDownPlatform();
  common = detail::CommonState();
  detail::resetHeadless();
  backend = which;
  // On failure the layer is left headless with up still false, so the next call makes a full start
  // instead of taking the early return.
  if (which == Backend::Sdl && !detail::sdlStart()) {
    backend = Backend::Headless;
    return false;
  }
  up = true;
  return true;
}

// Audio and the joystick are closed before sdlStop, whose SDL_Quit would otherwise pull the
// subsystems from under them. The backend is reset only after that, because joystickClose also
// branches on it. Calling this with nothing running does no harm.
void shutDownPlatform() {
  // The headless records stay readable until the next initPlatform.
  audioCloseDown();
  joystickClose();
  if (backend == Backend::Sdl) detail::sdlStop();
  backend = Backend::Headless;
  common.queue.clear();
  common.windowAlive = true;
  up = false;
}

Backend currentBackend() { return backend; }

// ---- Window and messages ---------------------------------------------------

void setWindowProc(WindowProc proc) { common.windowProc = proc; }

void pumpEvents() {
  if (backend == Backend::Sdl) detail::sdlPump();
}

// Messages come out in the order they were queued, after a pump has added whatever SDL has
// waiting. On false, out is left untouched.
bool peekMessage(Message& out) {
  pumpEvents();
  if (common.queue.empty()) return false;
  out = common.queue.front();
  common.queue.pop_front();
  return true;
}

void dispatchMessage(const Message& msg) {
  // WM_QUIT belongs to no window, so no window procedure sees it.
  if (msg.message == WM_QUIT || !common.windowAlive || !common.windowProc) return;
  common.windowProc(msg.message);
}

// WM_DESTROY goes straight to the window procedure instead of through the queue, so it has been
// handled by the time this returns, and the SDL window still exists while it is handled. A second
// call does nothing.
void destroyWindow() {
  if (!common.windowAlive) return;
  if (common.windowProc) common.windowProc(WM_DESTROY);
  common.windowAlive = false;
  if (backend == Backend::Sdl) detail::sdlDestroyWindow();
}

void postQuitMessage() {
  Message m;
  m.message = WM_QUIT;
  common.queue.push_back(m);
}

// Only looks: the WM_CLOSE stays queued for peekMessage. Events are not pumped here, so a close
// that SDL has not yet delivered is not seen until the next pump.
bool closeRequested() {
  for (const Message& m : common.queue)
    if (m.message == WM_CLOSE) return true;
  return false;
}

// The wish is recorded under SDL as well, so headless::cursorShown gives the last requested value
// on either backend.
void showCursor(bool show) {
  headlessState().cursorShown = show;
  if (backend == Backend::Sdl) detail::sdlShowCursor(show);
}

void messageBox(const char* text, const char* caption) {
  // A null string must not reach the %s conversions below.
  if (!text) text = "";
  if (!caption) caption = "";
  if (backend == Backend::Sdl && detail::sdlMessageBox(text, caption)) return;
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

// ---- Performance counter ------------------------------------------------------

bool queryPerformanceFrequency(int64_t* frequency) {
  // headless::setFrequency can supply zero or less, which acts out a machine without a counter:
  // the caller gets 0 and false.
  int64_t f = backend == Backend::Sdl ? detail::sdlFrequency() : headlessState().frequency;
  if (frequency) *frequency = f > 0 ? f : 0;
  return f > 0;
}

bool queryPerformanceCounter(int64_t* counter) {
  int64_t c;
  if (backend == Backend::Sdl) {
    c = detail::sdlCounter();
  } else {
    // The step is added before the reading. With the counter at 100 and a step of 10, the first
    // query gives 110 and the next 120, so a loop that waits on the counter can finish without
    // outside help.
    headlessState().counter += headlessState().autoStep;
    c = headlessState().counter;
  }
  if (counter) *counter = c;
  return true;
}

// Sleeps through part of the wait at most and may return well before the deadline, so the caller
// has to check the counter again and call this repeatedly.
void idleBefore(int64_t deadline) {
  // The headless counter only moves when told to, so there is nothing to wait for.
  if (backend != Backend::Sdl) return;
  int64_t frequency = detail::sdlFrequency();
  if (frequency <= 0) return;
  int64_t remaining = deadline - detail::sdlCounter();
  if (remaining <= 0) return;
  double ms = static_cast<double>(remaining) * 1000.0 / static_cast<double>(frequency);
  // The last 2 ms are left to the caller because SDL_Delay may oversleep. At 10,000,000 ticks a
  // second, 500,000 remaining ticks are 50 ms and give a nap of 48 ms; 3,000,000 ticks are 300 ms
  // and are cut to 100.
  if (ms <= 2.0) return;
  // Short naps keep the message loop responsive even for a far deadline.
  double nap = ms - 2.0;
  if (nap > 100.0) nap = 100.0;
  detail::sdlDelayMs(static_cast<uint32_t>(nap));
}

// ---- Keyboard -------------------------------------------------------------------

InputResult keyboardGetState(uint8_t state[256]) {
  if (!state) return DIERR_NOTACQUIRED;
  if (backend == Backend::Sdl) {
    // SDL's key array changes only when events are processed, so without this pump the read below
    // could return old keys.
    detail::sdlPump();
  } else if (headlessState().loseKeyboardOnce) {
    // The loss is reported once and does not touch keyboardAcquired, so the next read succeeds if
    // the keyboard was acquired before. On any error the caller's array is left as it was.
    headlessState().loseKeyboardOnce = false;
    return DIERR_INPUTLOST;
  }
  if (!common.keyboardAcquired) return DIERR_NOTACQUIRED;
  if (backend == Backend::Sdl)
    detail::sdlReadKeyboard(state);
  else
    std::memcpy(state, headlessState().keys, 256);
  return DI_OK;
}

InputResult keyboardAcquire() {
  common.keyboardAcquired = true;
  return DI_OK;
}

void keyboardUnacquire() { common.keyboardAcquired = false; }

// ---- Joystick ----------------------------------------------------------------------

namespace {

bool joystickLost() {
  if (!common.joystickOpen) return false;
  // Latches the backend's answer: once set, the common flag holds until joystickOpen,
  // joystickAcquire or joystickClose clears it.
  if (backend == Backend::Sdl ? detail::sdlJoystickLost() : headlessState().joystickLost)
    common.joystickLost = true;
  return common.joystickLost;
}

bool backendJoystickOpenFirst() {
  if (backend == Backend::Sdl) return detail::sdlJoystickOpenFirst();
  // Opening clears an earlier loss, as the SDL version does. If the flag stayed set, the first
  // check after a successful re-acquire would latch the joystick as lost again.
  headlessState().joystickLost = false;
  return headlessState().joystickPresent;
}

// The order decides which error the game sees. The pump comes first because an unplugging arrives
// as an event, and loss is tested before acquisition, so a device that is both unplugged and
// unacquired reports DIERR_INPUTLOST.
InputResult joystickReadable() {
  if (!common.joystickOpen) return DIERR_NOTACQUIRED;
  pumpEvents();
  if (joystickLost()) return DIERR_INPUTLOST;
  if (!common.joystickAcquired) return DIERR_NOTACQUIRED;
  return DI_OK;
}

}  // namespace

// A joystick that opens counts as acquired at once, so it can be read without a joystickAcquire.
// When none is found, everything stays closed and reads give DIERR_NOTACQUIRED.
bool joystickOpen() {
  joystickClose();
  common.joystickOpen = backendJoystickOpenFirst();
  common.joystickAcquired = common.joystickOpen;
  common.joystickLost = false;
  return common.joystickOpen;
}

bool joystickAttached() { return common.joystickOpen && !joystickLost(); }

InputResult joystickPoll() { return joystickReadable(); }

InputResult joystickGetState(JoystickState* state) {
  if (!state) return DIERR_NOTACQUIRED;
  InputResult r = joystickReadable();
  if (r != DI_OK) return r;
  // Axes and buttons the device does not have read as 0. The hats need their own value afterwards,
  // because 0 there means pointing up.
  std::memset(state, 0, sizeof *state);
  for (uint32_t& pov : state->rgdwPOV) pov = 0xFFFFFFFFu;  // centred
  if (backend == Backend::Sdl) {
    detail::sdlJoystickRead(state);
  } else {
    const detail::HeadlessState& s = headlessState();
    state->lX = s.joystickX;
    state->lY = s.joystickY;
    std::memcpy(state->rgbButtons, s.joystickButtons, sizeof state->rgbButtons);
  }
  return DI_OK;
}

// Also opens a joystick if none was open. If a lost one cannot be replaced, the open and lost
// flags stay set, so reads keep returning DIERR_INPUTLOST and the game can try again later.
InputResult joystickAcquire() {
  if (common.joystickOpen && !joystickLost()) {
    common.joystickAcquired = true;
    return DI_OK;
  }
  // Lost (unplugged): take whichever joystick is first now.
  if (!backendJoystickOpenFirst()) return DIERR_INPUTLOST;
  common.joystickOpen = true;
  common.joystickAcquired = true;
  common.joystickLost = false;
  return DI_OK;
}

void joystickUnacquire() { common.joystickAcquired = false; }

void joystickClose() {
  if (backend == Backend::Sdl) detail::sdlJoystickClose();
  headlessState().joystickLost = false;
  common.joystickOpen = false;
  common.joystickAcquired = false;
  common.joystickLost = false;
}

// Maps the axis to -1000..1000, rounding to nearest by adding half the divisor before dividing. So
// 16 gives (16000 + 16383) / 32767 = 0 and 17 gives 1. Widening to 32 bits first lets -32768 be
// negated and leaves room for the product.
int32_t scaleJoystickAxis(int16_t value) {
  // Each half scales on its own so that both 32767 and -32768 reach full deflection.
  int32_t v = value;
  if (v >= 0) return (v * 1000 + 32767 / 2) / 32767;
  return -((-v * 1000 + 32768 / 2) / 32768);
}

// ---- Key map --------------------------------------------------------------------------

namespace {

struct KeyMapping {
  SDL_Scancode scancode;
  uint8_t code;
};

// By key position, as DirectInput numbers the keys of a US layout.
const KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    // The keypad has codes of its own: its Enter and arrows are not the game's keys.
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Turns the list into an array indexed by scancode, so a lookup needs no search. Entries not
// listed stay 0, which can mean "no key" because no mapping uses code 0. If a scancode were listed
// twice, the later entry would win.
struct KeyTable {
  uint8_t code[SDL_NUM_SCANCODES] = {};
  KeyTable() {
    for (const KeyMapping& m : kKeyMap) code[m.scancode] = m.code;
  }
};

// Built on the first call, so it does not depend on the order in which globals are initialised.
const KeyTable& keyTable() {
  static const KeyTable table;
  return table;
}

}  // namespace

// Gives 0 both for a scancode out of range and for a key without a mapping; callers must skip that
// value. The main Return gives 0x1C, the keypad's Enter 0x9C.
uint8_t scancodeToKeyCode(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return keyTable().code[sdlScancode];
}

}  // namespace platform
