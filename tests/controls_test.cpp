// The controls step: sources, latches, held counters and repeats.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/game_state.h"
#include "frame/controls.h"
#include "frame/menus.h"

namespace {

using platform::DIK_C;
using platform::DIK_DOWN;
using platform::DIK_LEFT;
using platform::DIK_RIGHT;
using platform::DIK_UP;
using platform::DIK_X;
using platform::DIK_Z;

// Tests also call SetUp in mid-test to get a fresh title screen with the keyboard selected, so
// whatever a case changes has to be put back there.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    setStartValues();
    g.inputIsJoystick = 0;
    g.joystickPresent = 1;
  }

  // One frame with exactly these keys down (the joystick as it was set).
  void frame(std::initializer_list<uint8_t> keys = {}) {
    std::memset(g.keyboardState, 0, sizeof g.keyboardState);
    for (uint8_t k : keys) g.keyboardState[k] = 0x80;
    // The scan has to come before the controls step: a button press can switch the source to the
    // joystick, and the same frame must already act on its axes and buttons.
    scanJoystickButtons();
    runControls();
  }

  // The state stays in force over later calls of frame, which rewrites only the keyboard, so a
  // button set here counts as held until the next call.
  void joystick(int x, int y, std::initializer_list<int> buttons = {}) {
    std::memset(&g.joystickState, 0, sizeof g.joystickState);
    g.joystickState.lX = x;
    g.joystickState.lY = y;
    for (int b : buttons) g.joystickState.rgbButtons[b] = 0x80;
  }

  void enterOptions(float line) {
    g.gameMode = GameMode::Options;
    g.menuCursor = line;
  }

  void enterStage() {
    g.gameMode = GameMode::Stage1;
    g.playerState = PlayerState::Playing;
  }
};

// Frames (1-based) on which a held key changed the watched value.
std::vector<int> changeFrames(const std::function<void()>& step, int frames,
                              const std::function<int()>& read) {
  // The value is read on both sides of each step, so a wrap such as 0 to 6 counts as a change like
  // any other.
  std::vector<int> changed;
  for (int f = 1; f <= frames; ++f) {
    const int before = read();
    step();
    if (read() != before) changed.push_back(f);
  }
  return changed;
}

struct RepeatCase {
  const char* name;
  float line;
  uint8_t key;
  // A function instead of a stored value lets one table cover different fields; it is called after
  // SetUp, and the returned pointer then reads the live value each frame.
  int* (*field)();
  std::vector<int> expected;
};

// The press itself acts on frame 1, frames 2 to 9 do nothing, and from frame 10 each held frame
// steps again. Difficulty takes only the press in both directions, and left does nothing on the
// shot button line.
TEST_F(Controls, OptionValuesRepeatFromTheTenthHeldFrame) {
  const std::vector<int> pressThenRepeat = {1, 10, 11, 12, 13};
  const RepeatCase cases[] = {
      {"difficulty", kCursorGameLevel, DIK_LEFT, [] { return &g.difficulty; }, {1}},
      {"difficulty right", kCursorGameLevel, DIK_RIGHT, [] { return &g.difficulty; }, {1}},
      {"player stock", kCursorPlayerStock, DIK_LEFT, [] { return &g.playerStock; },
       pressThenRepeat},
      {"bomb stock", kCursorBombStock, DIK_RIGHT, [] { return &g.bombStock; }, pressThenRepeat},
      {"start stage", kCursorStageSelect, DIK_RIGHT, [] { return &g.optionStartStage; },
       pressThenRepeat},
      {"shot button line", kCursorShotButton, DIK_LEFT, [] { return &g.optionShotButton; }, {}},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh start the key held for 13 frames in one case would still be latched in the
    // next, and its frame 1 would not count as a press.
    SetUp();
    enterOptions(c.line);
    int* field = c.field();
    EXPECT_EQ(c.expected, changeFrames([&] { frame({c.key}); }, 13, [&] { return *field; }));
  }
}

TEST_F(Controls, HoldingLeftOnPlayerStockStepsAndWraps) {
  enterOptions(kCursorPlayerStock);
  std::vector<int> values;
  for (int f = 1; f <= 12; ++f) {
    frame({DIK_LEFT});
    values.push_back(g.playerStock);
  }
  // The press takes the stock from 3 to 2, where it rests through frame 9. Frames 10, 11 and 12
  // then give 1, 0 and, past the lower end, 6.
  EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 6}), values);
  // A release starts the count again.
  frame();
  EXPECT_EQ(0, g.leftHeldFrames);
  frame({DIK_LEFT});
  EXPECT_EQ(5, g.playerStock);
  frame({DIK_LEFT});
  EXPECT_EQ(5, g.playerStock);
}

TEST_F(Controls, NameLetterRepeatsFromTheTwentiethHeldFrame) {
  enterStage();
  g.playerState = PlayerState::NameEntry;
  g.nameEntryRow = 3;
  g.nameCursor = 2;
  int32_t& letter = g.scoreRanking[3].name[2];
  // Row 3 and cursor 2 pick the letter watched through the reference. It waits twice as long as
  // the option values before repeating, and the four changes leave it at 4.
  EXPECT_EQ((std::vector<int>{1, 20, 21, 22}),
            changeFrames([&] { frame({DIK_RIGHT}); }, 22, [&] { return letter; }));
  EXPECT_EQ(4, letter);
}

TEST_F(Controls, MenuChoicesNeedANewPress) {
  // Cursors step once per press.
  frame({DIK_UP});
  frame({DIK_UP});
  EXPECT_EQ(kCursorOption, g.menuCursor);
  frame({DIK_DOWN});
  frame({DIK_DOWN});
  EXPECT_EQ(kCursorStart, g.menuCursor);
  // The empty frame releases the key, so the down press that follows in the options counts as new.
  frame();
  g.gameMode = GameMode::Options;
  g.menuCursor = kCursorGameLevel;
  frame({DIK_DOWN});
  frame({DIK_DOWN});
  EXPECT_EQ(kCursorPlayerStock, g.menuCursor);
  SetUp();
  // Holding the shot through the title lands on ship select and stops there.
  frame({DIK_Z});
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
  frame({DIK_Z});
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
  // Only this release lets the shot work again; the next press then moves on from ship select to
  // the stage start.
  frame();
  frame({DIK_Z});
  EXPECT_EQ(GameMode::StageStart1, g.gameMode);
}

TEST_F(Controls, EachRankingPageNeedsANewPress) {
  std::vector<int> modes;
  // Each press lasts two frames to show that holding the key does not turn a second page. Four
  // presses go through modes -1 to -4 and the fifth returns to 0.
  for (int press = 0; press < 5; ++press) {
    frame({DIK_X});
    frame({DIK_X});
    modes.push_back(g.gameMode);
    frame();
  }
  EXPECT_EQ((std::vector<int>{-1, -2, -3, -4, 0}), modes);
}

TEST_F(Controls, ShotDownOnTheTitleKeepsTheRankingClosed) {
  // Back on the title with the shot still held from the stage.
  g.shotLatch = 1;
  // Latch and count together stand for a shot held for 40 frames. Such a shot starts nothing, yet
  // while it is down it still blocks the ranking key.
  g.shotHeldFrames = 40;
  frame({DIK_Z, DIK_X});
  EXPECT_EQ(GameMode::Title, g.gameMode);
  // Pressed together on a fresh title, the shot wins.
  SetUp();
  frame({DIK_Z, DIK_X});
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
}

// The title acts on no release of left, so the latch outlives the key there. A single options
// frame without the key clears both the latch and the count.
TEST_F(Controls, TitleLeavesTheLeftLatchSetUntilTheOptionsClearIt) {
  frame({DIK_LEFT});
  EXPECT_EQ(1, g.leftLatch);
  EXPECT_EQ(1, g.leftHeldFrames);
  frame();
  EXPECT_EQ(1, g.leftLatch);
  g.gameMode = GameMode::Options;
  frame();
  EXPECT_EQ(0, g.leftLatch);
  EXPECT_EQ(0, g.leftHeldFrames);
}

TEST_F(Controls, KeyboardUpAndDownTogetherCancel) {
  enterStage();
  g.playerY = 1.0f;
  frame({DIK_UP, DIK_DOWN});
  EXPECT_EQ(1.0f, g.playerY);
  SetUp();
  frame({DIK_UP, DIK_DOWN});
  EXPECT_EQ(kCursorStart, g.menuCursor);
  // Neither direction moves the cursor, but both presses are still latched, so letting go of one
  // key alone would not make the other a new press.
  EXPECT_EQ(1, g.upLatch);
  EXPECT_EQ(1, g.downLatch);
}

TEST_F(Controls, SelectedSourceAloneDrivesTheControls) {
  g.gameMode = GameMode::ShipSelect;
  g.inputIsJoystick = 1;
  joystick(0, 0);
  frame({DIK_Z, DIK_RIGHT});
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
  EXPECT_EQ(1, g.selectedShip);
  // Keyboard selected: the joystick's axes do nothing, but a button press
  // hands the controls back to it in the same frame.
  g.inputIsJoystick = 0;
  joystick(1000, 0);
  frame();
  EXPECT_EQ(1, g.selectedShip);
  // Button 0 is the shot here. The one frame switches the source, lets the axis move the ship from
  // 1 to 2 and starts the stage, though the same deflection did nothing a frame earlier.
  joystick(1000, 0, {0});
  frame();
  EXPECT_EQ(1, g.inputIsJoystick);
  EXPECT_EQ(2, g.selectedShip);
  EXPECT_EQ(GameMode::StageStart1, g.gameMode);
}

TEST_F(Controls, OnlyFullAxisDeflectionCounts) {
  struct Case {
    int x, y;
    float dx, dy;
  };
  // The threshold is 1000 itself, and 999 gives no movement at all. Both axes are inverted: a
  // negative y moves the player up and a negative x raises playerX. A diagonal gets the full 0.08
  // on each axis, with no scaling.
  const Case cases[] = {
      {0, -999, 0.0f, 0.0f},     {0, -1000, 0.0f, 0.08f}, {0, 1000, 0.0f, -0.08f},
      {-999, 0, 0.0f, 0.0f},     {-1000, 0, 0.08f, 0.0f}, {1000, 0, -0.08f, 0.0f},
      {1000, 1000, -0.08f, -0.08f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SetUp();
    enterStage();
    g.inputIsJoystick = 1;
    joystick(c.x, c.y);
    frame();
    EXPECT_EQ(c.dx, g.playerX);
    EXPECT_EQ(c.dy, g.playerY);
  }
}

TEST_F(Controls, JoystickActionsFollowTheButtonsInForce) {
  g.gameMode = GameMode::ShipSelect;
  g.inputIsJoystick = 1;
  // Moving the shot to button 7 must also take it away from button 0, which is why both are tried.
  g.shotButton = 7;
  joystick(0, 0, {0});
  frame();
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
  joystick(0, 0, {7});
  frame();
  EXPECT_EQ(GameMode::StageStart1, g.gameMode);
}

TEST_F(Controls, ButtonPressOnAButtonLineAssignsTheHighest) {
  enterOptions(kCursorBombButton);
  // With 3 and 5 down together, 5 is taken. Only the line under the cursor changes; the other two
  // keep their values 0 and 1.
  joystick(0, 0, {3, 5});
  frame();
  EXPECT_EQ(5, g.optionBombButton);
  EXPECT_EQ(0, g.optionShotButton);
  EXPECT_EQ(1, g.optionPowerShotButton);
  // Held, it is assigned again every frame: a later line takes it too.
  g.menuCursor = kCursorShotButton;
  // Button 5 is still down from the earlier call, so two actions may end up on the same button.
  frame();
  EXPECT_EQ(5, g.optionShotButton);
  // Buttons past 9 are not read; other lines take nothing.
  g.menuCursor = kCursorPowerShotButton;
  joystick(0, 0, {12});
  frame();
  EXPECT_EQ(1, g.optionPowerShotButton);
  g.menuCursor = kCursorGameLevel;
  joystick(0, 0, {4});
  frame();
  EXPECT_EQ(5, g.optionShotButton);
  EXPECT_EQ(1, g.optionPowerShotButton);
  EXPECT_EQ(5, g.optionBombButton);
}

TEST_F(Controls, ButtonIsDownOnlyWithItsTopBit) {
  g.gameMode = GameMode::ShipSelect;
  joystick(0, 0);
  // The value is written directly because the helper only sets 0x80. With all bits but the top one
  // set, the button must neither act nor switch the source to the joystick.
  g.joystickState.rgbButtons[0] = 0x7F;
  frame();
  EXPECT_FALSE(joystickButtonDown(0));
  EXPECT_EQ(0, g.inputIsJoystick);
  g.joystickState.rgbButtons[0] = 0x80;
  frame();
  EXPECT_TRUE(joystickButtonDown(0));
  EXPECT_EQ(GameMode::StageStart1, g.gameMode);
}

TEST_F(Controls, ButtonsAreNotScannedWithoutAJoystick) {
  g.joystickPresent = 0;
  // Button 0 is set in the raw state, so it is the missing joystick alone that keeps it from being
  // seen.
  joystick(0, 0, {0});
  frame();
  EXPECT_EQ(0, g.inputIsJoystick);
  EXPECT_FALSE(joystickButtonDown(0));
}

TEST_F(Controls, BombAndPowerShotCountersRunOnlyInStages) {
  g.gameMode = GameMode::ShipSelect;
  frame({DIK_X, DIK_C});
  EXPECT_EQ(0, g.powerShotHeldFrames);
  EXPECT_EQ(0, g.powerShotLatch);
  EXPECT_EQ(0, g.bombHeldFrames);
  EXPECT_EQ(0, g.bombLatch);
  enterStage();
  // Two held frames raise the count to 2 while the latch stays at 1. The keys pressed earlier on
  // ship select left nothing behind, so counting starts from 0 in the stage.
  frame({DIK_X, DIK_C});
  frame({DIK_X, DIK_C});
  EXPECT_EQ(2, g.powerShotHeldFrames);
  EXPECT_EQ(1, g.powerShotLatch);
  EXPECT_EQ(1, g.bombLatch);
  frame();
  EXPECT_EQ(0, g.powerShotHeldFrames);
  EXPECT_EQ(0, g.bombHeldFrames);
  EXPECT_EQ(0, g.bombLatch);
}

}  // namespace
