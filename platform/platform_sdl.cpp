// The SDL backend: window, events, counter, keyboard and joystick.
#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace detail {
namespace {

// The type a signal handler may write; sdlPump turns it into a message later.
volatile std::sig_atomic_t signalledClose = 0;

// Only sets the flag, since a handler may interrupt the program anywhere, even in the middle of a
// change to the message queue.
void onTerminateSignal(int) { signalledClose = 1; }

// Holds at most one window and one open joystick, plus the signal actions that were in force
// before ours, so that sdlStop can put them back.
struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID joystickId = -1;
  bool joystickLost = false;
  struct sigaction oldInt {};
  struct sigaction oldTerm {};
  bool signalsInstalled = false;
};

SdlState sdl;

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onTerminateSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &sdl.oldInt);
  sigaction(SIGTERM, &sa, &sdl.oldTerm);
  sdl.signalsInstalled = true;
}

void restoreSignalHandlers() {
  // Without this check, a stop with no earlier start would install the empty saved actions.
  if (!sdl.signalsInstalled) return;
  sigaction(SIGINT, &sdl.oldInt, nullptr);
  sigaction(SIGTERM, &sdl.oldTerm, nullptr);
  sdl.signalsInstalled = false;
}

}  // namespace

bool sdlStart() {
  // Our own handlers turn the signals into WM_CLOSE.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Joystick input keeps arriving while the window is not in focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return false;
  }
  // The context attributes have to be set before the window is created, as SDL uses them when it
  // picks the window's pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  const char* windowed = std::getenv("VQR_WINDOWED");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  int width = 640, height = 480;
  // Only the exact value "1" gives the 640 by 480 window; unset or anything else means full
  // screen. If the desktop size cannot be read, the full-screen window is still requested with 640
  // by 480.
  if (!(windowed && std::strcmp(windowed, "1") == 0)) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size from the start: without a window manager to
    // honour the full-screen request, the window would otherwise stay small
    // while SDL reports the desktop's size.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  sdl.window = SDL_CreateWindow("V.Q.R", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                height, flags);
  if (!sdl.window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    // initPlatform does not call sdlStop after a failed start, so SDL has to be shut down here.
    SDL_Quit();
    return false;
  }
  // Cleared before the handlers go in, so a signal from an earlier session cannot close this one.
  signalledClose = 0;
  installSignalHandlers();
  return true;
}

// The joystick and window are released while SDL is still up; SDL_Quit comes last.
void sdlStop() {
  sdlJoystickClose();
  sdlDestroyWindow();
  restoreSignalHandlers();
  signalledClose = 0;
  SDL_Quit();
}

void sdlPump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        queueClose();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) queueClose();
        break;
      case SDL_JOYDEVICEREMOVED:
        // For a removal, which holds the instance id, not the device index used for opening, so it
        // is compared with the id saved at opening. Removing another joystick changes nothing.
        if (sdl.joystick && e.jdevice.which == sdl.joystickId) sdl.joystickLost = true;
        break;
      default:
        // Plugged-in joysticks are taken up by joystickAcquire when the game re-acquires.
        break;
    }
  }
  if (signalledClose) {
    // Cleared before queueing, so a signal that arrives in between is kept for the next pump.
    signalledClose = 0;
    queueClose();
  }
}

// Reached from both destroyWindow and sdlStop; the null pointer makes the second call harmless and
// also tells initPlatform that the window is gone.
void sdlDestroyWindow() {
  if (!sdl.window) return;
  SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
}

void sdlShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool sdlMessageBox(const char* text, const char* caption) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}

int64_t sdlCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
int64_t sdlFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
void sdlDelayMs(uint32_t ms) { SDL_Delay(ms); }

// Starts from all keys up and marks only those held, so the caller's old contents never show
// through. Unmapped keys are skipped; otherwise they would all set entry 0.
void sdlReadKeyboard(uint8_t state[256]) {
  std::memset(state, 0, 256);
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!keys[sc]) continue;
    uint8_t code = scancodeToKeyCode(sc);
    if (code) state[code] = 0x80;
  }
}

// Takes the first device that opens, passing over those that fail. The old joystick is closed
// first, so on failure none is open.
bool sdlJoystickOpenFirst() {
  sdlJoystickClose();
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) continue;
    sdl.joystick = j;
    sdl.joystickId = SDL_JoystickInstanceID(j);
    sdl.joystickLost = false;
    return true;
  }
  return false;
}

bool sdlJoystickLost() {
  // The flag covers removals already pumped, the direct query those whose event has not been
  // handled yet.
  return sdl.joystick && (sdl.joystickLost || !SDL_JoystickGetAttached(sdl.joystick));
}

// Fills in only what the device has and relies on the caller having zeroed the state and centred
// the hats.
void sdlJoystickRead(JoystickState* state) {
  if (!sdl.joystick) return;
  int axes = SDL_JoystickNumAxes(sdl.joystick);
  if (axes > 0) state->lX = scaleJoystickAxis(SDL_JoystickGetAxis(sdl.joystick, 0));
  if (axes > 1) state->lY = scaleJoystickAxis(SDL_JoystickGetAxis(sdl.joystick, 1));
  int buttons = SDL_JoystickNumButtons(sdl.joystick);
  if (buttons > 32) buttons = 32;
  for (int b = 0; b < buttons; ++b)
    state->rgbButtons[b] = SDL_JoystickGetButton(sdl.joystick, b) ? 0x80 : 0;
  int hats = SDL_JoystickNumHats(sdl.joystick);
  if (hats > 4) hats = 4;
  for (int h = 0; h < hats; ++h) {
    // Hundredths of a degree clockwise from up, as the game's joystick state holds them.
    static const int16_t kAngle[16] = {-1, 0, 9000, 4500, 18000, -1, 13500, -1,
                                       27000, 31500, -1, -1, 22500, -1, -1, -1};
    // SDL's hat bits are up 1, right 2, down 4 and left 8. Up and right make 3, which gives 4500;
    // up and left make 9, which gives 31500. Centred and contradictory combinations such as 5 hold
    // -1 and become 0xFFFFFFFF.
    int a = kAngle[SDL_JoystickGetHat(sdl.joystick, h) & 15];
    state->rgdwPOV[h] = a < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(a);
  }
}

void sdlJoystickClose() {
  if (sdl.joystick) SDL_JoystickClose(sdl.joystick);
  sdl.joystick = nullptr;
  sdl.joystickId = -1;
  sdl.joystickLost = false;
}

}  // namespace detail

void* sdlWindow() { return detail::sdl.window; }

}  // namespace platform
