/*
 * Checks the input layer at three levels: the pure conversions of keys and axis values, the
 * headless backend with injected input, and the SDL backend with a virtual pad. The device tests
 * follow one cycle: a loss makes reads fail, and reading works again only after the device is
 * acquired. Both fixtures start from an initialised platform for each test, so an order of calls
 * matters only within a test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "tests/support/sdl_fixture.h"

namespace {

using namespace platform;

struct KeyCase {
  SDL_Scancode scancode;
  uint8_t code;
};

// Mapping goes by scancode, the physical position of a key, so the keyboard layout does not change
// which key is the shot.
TEST(PlatformKeyMap, GameKeysByPosition) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_RETURN, DIK_RETURN},
      {SDL_SCANCODE_SPACE, DIK_SPACE},   {SDL_SCANCODE_F12, DIK_F12},
      {SDL_SCANCODE_Z, DIK_Z},           {SDL_SCANCODE_X, DIK_X},
      {SDL_SCANCODE_C, DIK_C},           {SDL_SCANCODE_UP, DIK_UP},
      {SDL_SCANCODE_DOWN, DIK_DOWN},     {SDL_SCANCODE_LEFT, DIK_LEFT},
      {SDL_SCANCODE_RIGHT, DIK_RIGHT},   {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_1, 0x02},            {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_RCTRL, 0x9D},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(scancodeToKeyCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

// Keypad keys share their low seven bits with the main keys: keypad 8 is 0x48 and the up arrow
// 0xC8. Losing the top bit would make the keypad steer the menus.
TEST(PlatformKeyMap, KeypadIsNotEnterNorArrows) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_2, 0x50},
      {SDL_SCANCODE_KP_4, 0x4B},     {SDL_SCANCODE_KP_6, 0x4D},
  };
  for (const KeyCase& c : cases) {
    uint8_t code = scancodeToKeyCode(c.scancode);
    EXPECT_EQ(code, c.code) << SDL_GetScancodeName(c.scancode);
    for (uint8_t gameKey : {DIK_RETURN, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT})
      EXPECT_NE(code, gameKey) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(PlatformKeyMap, OutOfRangeAndUnknownGiveZero) {
  // The list has values below and above the scancode range, SDL's unknown code 0, and a real key
  // that has no mapping.
  for (int sc : {-1, 0, static_cast<int>(SDL_SCANCODE_AUDIOMUTE), static_cast<int>(SDL_NUM_SCANCODES),
                 100000})
    EXPECT_EQ(scancodeToKeyCode(sc), 0) << sc;
}

TEST(PlatformKeyMap, NoTwoKeysShareACode) {
  int owner[256];
  // Filling every byte with 0xFF makes each int -1, meaning that no scancode has claimed the code
  // yet.
  std::memset(owner, -1, sizeof owner);
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    uint8_t code = scancodeToKeyCode(sc);
    // Zero means unmapped and is shared by many scancodes, so it is not a clash.
    if (!code) continue;
    EXPECT_EQ(owner[code], -1) << "code " << int(code) << " from " << sc << " and " << owner[code];
    owner[code] = sc;
  }
}

// The input range is lopsided, yet both ends must reach full deflection: -32768 and -32767 both
// give -1000. Fractions are dropped, so 16384, about 500.02 after scaling, gives 500, and 1 gives
// 0.
TEST(PlatformJoystickAxis, ReachesFullDeflectionBothWays) {
  struct Case {
    int16_t in;
    int32_t out;
  } cases[] = {
      {32767, 1000}, {-32768, -1000}, {0, 0}, {16384, 500}, {-16384, -500},
      {-32767, -1000}, {1, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleJoystickAxis(c.in), c.out) << c.in;
  // The counter is an int because an int16_t could never pass 32767 and end the loop.
  for (int v = -32768; v <= 32767; ++v) {
    int32_t s = scaleJoystickAxis(static_cast<int16_t>(v));
    ASSERT_GE(s, -1000);
    ASSERT_LE(s, 1000);
  }
}

// Starts and stops the headless backend around each test. If starting fails, the test body is
// skipped.
class HeadlessInput : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initPlatform(Backend::Headless)); }
  void TearDown() override { shutDownPlatform(); }
};

TEST_F(HeadlessInput, KeyboardReadsInjectedKeys) {
  headless::setKey(DIK_Z, true);
  headless::setKey(DIK_UP, true);
  uint8_t state[256];
  ASSERT_EQ(keyboardGetState(state), DI_OK);
  // All 256 entries are compared, so a key that was not injected would show up as well.
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(state[i], (i == DIK_Z || i == DIK_UP) ? 0x80 : 0) << i;
  headless::clearKeys();
  ASSERT_EQ(keyboardGetState(state), DI_OK);
  EXPECT_EQ(state[DIK_Z], 0);
}

TEST_F(HeadlessInput, LostKeyboardReportsOnceAndKeepsTheBuffer) {
  headless::setKey(DIK_X, true);
  headless::loseKeyboard();
  uint8_t state[256];
  // The filler is neither 0 nor 0x80, so it shows that a failed read leaves the caller's buffer
  // untouched.
  std::memset(state, 0x11, sizeof state);
  EXPECT_EQ(keyboardGetState(state), DIERR_INPUTLOST);
  EXPECT_EQ(state[DIK_X], 0x11);
  EXPECT_EQ(keyboardAcquire(), DI_OK);
  EXPECT_EQ(keyboardGetState(state), DI_OK);
  // The injected key outlives the loss and is seen again once the keyboard is acquired.
  EXPECT_EQ(state[DIK_X], 0x80);
}

TEST_F(HeadlessInput, UnacquiredKeyboardIsNotRead) {
  // Giving the keyboard up on purpose reports a different error from losing it, but the same call
  // brings it back.
  keyboardUnacquire();
  uint8_t state[256] = {};
  EXPECT_EQ(keyboardGetState(state), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboardAcquire(), DI_OK);
  EXPECT_EQ(keyboardGetState(state), DI_OK);
}

// The headless backend has no pad until a test adds one.
TEST_F(HeadlessInput, NoJoystickPresent) {
  EXPECT_FALSE(joystickOpen());
  JoystickState js;
  EXPECT_NE(joystickGetState(&js), DI_OK);
}

TEST_F(HeadlessInput, JoystickStateAndReplug) {
  headless::setJoystickPresent(true);
  ASSERT_TRUE(joystickOpen());
  headless::setJoystickAxes(-1000, 1000);
  headless::setJoystickButton(0, true);
  headless::setJoystickButton(9, true);
  JoystickState js;
  ASSERT_EQ(joystickPoll(), DI_OK);
  ASSERT_EQ(joystickGetState(&js), DI_OK);
  EXPECT_EQ(js.lX, -1000);
  EXPECT_EQ(js.lY, 1000);
  EXPECT_EQ(js.rgbButtons[0], 0x80);
  EXPECT_EQ(js.rgbButtons[1], 0);
  EXPECT_EQ(js.rgbButtons[9], 0x80);

  // Unplugging makes polling, reading and acquiring all fail. Plugging in again is not enough to
  // read: the device stays lost until it is acquired, and then the injected axis value is still
  // there.
  headless::setJoystickPresent(false);
  EXPECT_FALSE(joystickAttached());
  EXPECT_EQ(joystickPoll(), DIERR_INPUTLOST);
  EXPECT_EQ(joystickGetState(&js), DIERR_INPUTLOST);
  EXPECT_EQ(joystickAcquire(), DIERR_INPUTLOST);  // nothing to take up yet

  headless::setJoystickPresent(true);
  EXPECT_EQ(joystickGetState(&js), DIERR_INPUTLOST);  // lost until re-acquired
  EXPECT_EQ(joystickAcquire(), DI_OK);
  EXPECT_TRUE(joystickAttached());
  EXPECT_EQ(joystickGetState(&js), DI_OK);
  EXPECT_EQ(js.lX, -1000);
}

// The SDL backend needs a display (CI runs the tests under Xvfb).
class SdlJoystick : public testsupport::SdlPlatformTest {
 protected:
  void TearDown() override {
    // The handle is closed before the base class tears down, and only if a test left one open.
    if (pad) SDL_JoystickClose(pad);
    SdlPlatformTest::TearDown();
  }

  // A virtual pad with two axes and twelve buttons; returns its device index.
  int attachPad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    // Drops an older handle before it is overwritten. The handle opened here is the test's own,
    // used to set axes and buttons; the platform opens the pad separately.
    if (pad) SDL_JoystickClose(pad);
    pad = SDL_JoystickOpen(index);
    return index;
  }

  SDL_Joystick* pad = nullptr;
};

TEST_F(SdlJoystick, ReadsAxesAndButtonsAndSurvivesReplug) {
  int index = attachPad();
  ASSERT_TRUE(joystickOpen());
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  SDL_JoystickSetVirtualAxis(pad, 1, -32768);
  SDL_JoystickSetVirtualButton(pad, 3, 1);
  // Virtual values reach readers only after an update, so this must come before the poll.
  SDL_JoystickUpdate();
  JoystickState js;
  ASSERT_EQ(joystickPoll(), DI_OK);
  ASSERT_EQ(joystickGetState(&js), DI_OK);
  EXPECT_EQ(js.lX, 1000);
  EXPECT_EQ(js.lY, -1000);
  EXPECT_EQ(js.rgbButtons[3], 0x80);
  EXPECT_EQ(js.rgbButtons[2], 0);

  SDL_JoystickClose(pad);
  // Cleared so that neither attachPad nor TearDown closes the same handle twice.
  pad = nullptr;
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(joystickGetState(&js), DIERR_INPUTLOST);
  EXPECT_EQ(joystickAcquire(), DIERR_INPUTLOST);

  attachPad();
  // Acquiring picks up the newly attached pad without another joystickOpen.
  EXPECT_EQ(joystickAcquire(), DI_OK);
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickUpdate();
  ASSERT_EQ(joystickGetState(&js), DI_OK);
  EXPECT_EQ(js.lX, -1000);
}

}  // namespace
