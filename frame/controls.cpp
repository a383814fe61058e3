/*
 * Turns one frame's keyboard or joystick state into calls on the handlers of the current game
 * mode. scanJoystickButtons fills the pressed flags and can switch input to the joystick, so it
 * has to come before runControls, which picks the device and passes a down flag to each control. A
 * control that is up clears its latch, for left and right only in some modes; one that is down
 * calls its handler first and in most cases sets the latch afterwards, which lets menus react once
 * per press while play reacts on every held frame. Left and right also read each other's latches,
 * so their order matters.
 */
#include "frame/controls.h"

#include "core/game_state.h"
#include "frame/menus.h"
#include "frame/player_control.h"

namespace {

constexpr int kJoystickButtons = 10;
constexpr int kAxisFull = 1000;

// Pressed flags of this frame only.
bool joyButton[kJoystickButtons];

// The high bit of a key's byte means it is down.
bool keyDown(uint8_t code) { return (g.keyboardState[code] & 0x80) != 0; }

bool inStage() { return GameMode::isStage(g.gameMode); }

bool promptUp() { return g.continuePromptShown == 1; }

void controlUp(bool down) {
  if (!down) {
    g.upLatch = 0;
    return;
  }
  if (g.gameMode == GameMode::Title) {
    if (g.upLatch == 0) titleUp();
  } else if (g.gameMode == GameMode::Options) {
    if (g.upLatch == 0) optionsUp();
  } else if (inStage()) {
    playerMoveUp();
  }
  // Set even in modes without a handler, so a key held through a change of mode doesn't count as a
  // new press there.
  g.upLatch = 1;
}

void controlDown(bool down) {
  if (!down) {
    g.downLatch = 0;
    return;
  }
  if (g.gameMode == GameMode::Title) {
    if (g.downLatch == 0) titleDown();
  } else if (g.gameMode == GameMode::Options) {
    if (g.downLatch == 0) optionsDown();
  } else if (inStage()) {
    playerMoveDown();
  }
  g.downLatch = 1;
}

// Modes outside play where a released direction clears its latch.
bool clearsDirectionLatch(int mode) {
  // In modes that are neither listed here nor stages, such as the title, a released left or right
  // keeps its latch and held count.
  return mode == GameMode::Options || mode == GameMode::ShipSelect ||
         mode == GameMode::RankingPage3 || mode == GameMode::RankingPage4;
}

void controlLeft(bool down) {
  if (!down) {
    if (inStage()) {
      // The ship levels out only if right isn't held. Right is served after left, so rightLatch is
      // still the previous frame's.
      if (g.rightLatch != 1) playerBankReturn();
      g.leftLatch = 0;
      g.leftHeldFrames = 0;
    } else if (clearsDirectionLatch(g.gameMode)) {
      g.leftLatch = 0;
      g.leftHeldFrames = 0;
    }
    return;
  }
  // Counted before the handlers run, so they see 1 on the first frame of a press.
  g.leftHeldFrames += 1;
  if (g.gameMode == GameMode::ShipSelect) {
    if (g.leftLatch == 0) shipSelectLeft();
  } else if (g.gameMode == GameMode::Options) {
    // Called on every held frame, unlike the ship selection, which waits for a new press.
    optionsLeft();
  } else if (inStage()) {
    // The continue prompt comes before the player's state, so left moves the prompt and not the
    // ship.
    if (promptUp()) {
      continueLeft();
    } else if (g.playerState == PlayerState::Playing) {
      playerMoveLeft();
    } else if (g.playerState == PlayerState::NameEntry) {
      nameEntryLeft();
    }
    playerBankLeft();
  }
  g.leftLatch = 1;
}

void controlRight(bool down) {
  if (!down) {
    if (inStage()) {
      // leftLatch is already this frame's: 0 whenever left is up.
      if (g.leftLatch != 1) playerBankReturn();
      g.rightLatch = 0;
      g.rightHeldFrames = 0;
    } else if (clearsDirectionLatch(g.gameMode)) {
      g.rightLatch = 0;
      g.rightHeldFrames = 0;
    }
    return;
  }
  g.rightHeldFrames += 1;
  if (g.gameMode == GameMode::ShipSelect) {
    if (g.rightLatch == 0) shipSelectRight();
  } else if (g.gameMode == GameMode::Options) {
    optionsRight();
  } else if (inStage()) {
    if (promptUp()) {
      continueRight();
    } else if (g.playerState == PlayerState::Playing) {
      playerMoveRight();
    } else if (g.playerState == PlayerState::NameEntry) {
      nameEntryRight();
    }
    playerBankRight();
  }
  g.rightLatch = 1;
}

void controlShot(bool down) {
  if (!down) {
    g.shotLatch = 0;
    g.shotHeldFrames = 0;
    return;
  }
  g.shotHeldFrames += 1;
  // Taken before the latch is set at the end; the branches below depend on it.
  const bool newPress = g.shotLatch == 0;
  if (g.gameMode == GameMode::ShipSelect) {
    if (newPress) shipSelectShot();
  } else if (g.gameMode == GameMode::Options) {
    // On the options screen the shot acts on the exit line alone.
    if (newPress && g.menuCursor == kCursorExit) optionsExit();
  } else if (g.gameMode == GameMode::Title) {
    if (newPress) titleShot();
  } else if (inStage()) {
    if (promptUp()) {
      if (newPress) continueShot();
    } else {
      playerShotHeld();
      if (g.playerState == PlayerState::NameEntry && g.shotHeldFrames == 1) nameEntryShot();
    }
  }
  g.shotLatch = 1;
}

// Runs after the shot control, so shotLatch tells whether the shot is down
// in this same frame.
void controlPowerShot(bool down) {
  if (!down) {
    // Called before the count and latch are cleared, so both still describe the press that is
    // ending.
    powerShotRelease();
    g.powerShotHeldFrames = 0;
    g.powerShotLatch = 0;
    return;
  }
  if (g.gameMode == GameMode::Title) {
    if (g.powerShotLatch == 0) titlePowerShot();
    g.powerShotLatch = 1;
  } else if (g.gameMode >= GameMode::RankingPage4 && g.gameMode <= GameMode::RankingPage1) {
    // The range test needs the ranking pages to be numbered in a row, with page 4 lowest and page
    // 1 highest.
    if (g.powerShotLatch == 0) rankingPowerShot();
    g.powerShotLatch = 1;
  } else if (inStage()) {
    g.powerShotHeldFrames += 1;
    g.powerShotLatch = 1;
    powerShotTriggers();
  }
}

void controlBomb(bool down) {
  if (!down) {
    bombRelease();
    g.bombHeldFrames = 0;
    g.bombLatch = 0;
    return;
  }
  if (!inStage()) return;
  g.bombHeldFrames += 1;
  // Runs before bombLatch is set, so the latch is still 0 on the first frame of a press. The power
  // shot does it the other way round and sets its latch first.
  bombTriggers();
  g.bombLatch = 1;
}

}  // namespace

bool joystickButtonDown(int button) {
  // The range is tested before the array is read, so a button number of -1 or 10 gives false.
  return button >= 0 && button < kJoystickButtons && joyButton[button];
}

void scanJoystickButtons() {
  if (g.joystickPresent != 1) {
    // Clears old flags, so no button stays down without a joystick.
    for (bool& b : joyButton) b = false;
    return;
  }
  for (int b = 0; b < kJoystickButtons; ++b) {
    joyButton[b] = (g.joystickState.rgbButtons[b] & 0x80) != 0;
    if (!joyButton[b]) continue;
    g.inputIsJoystick = 1;
    if (g.gameMode == GameMode::Options) {
      // Ascending order: with several buttons down the highest wins.
      if (g.menuCursor == kCursorShotButton) {
        // Changes the options screen's own value; runControls reads shotButton, a separate field.
        g.optionShotButton = b;
      } else if (g.menuCursor == kCursorPowerShotButton) {
        g.optionPowerShotButton = b;
      } else if (g.menuCursor == kCursorBombButton) {
        g.optionBombButton = b;
      }
    }
  }
}

void runControls() {
  if (g.inputIsJoystick == 1) {
    const platform::JoystickState& js = g.joystickState;
    // Only a reading of 1000 or more counts as a direction. Positive lY is down and positive lX is
    // right.
    controlDown(js.lY >= kAxisFull);
    controlUp(js.lY <= -kAxisFull);
    controlLeft(js.lX <= -kAxisFull);
    controlRight(js.lX >= kAxisFull);
    controlShot(joystickButtonDown(g.shotButton));
    controlPowerShot(joystickButtonDown(g.powerShotButton));
    controlBomb(joystickButtonDown(g.bombButton));
  } else {
    controlUp(keyDown(platform::DIK_UP));
    controlDown(keyDown(platform::DIK_DOWN));
    controlLeft(keyDown(platform::DIK_LEFT));
    controlRight(keyDown(platform::DIK_RIGHT));
    controlShot(keyDown(platform::DIK_Z));
    controlPowerShot(keyDown(platform::DIK_X));
    controlBomb(keyDown(platform::DIK_C));
  }
}
