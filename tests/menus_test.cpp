// Title, ranking pages, options, ship select, continue prompt and name entry,
// driven through the controls with key sequences.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "frame/controls.h"
#include "frame/menus.h"

namespace {

using namespace platform;

// Every test starts from a reset g, feeds key states through the same two calls a frame makes, and
// then reads the result straight out of g. No window or device is opened here.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    setStartValues();
    g.inputIsJoystick = 0;
    g.joystickPresent = 1;
  }

  // Clears the whole key array before setting the given keys, so a key from an earlier call never
  // stays down by accident. With no argument it is a frame with all keys released.
  void frame(std::initializer_list<uint8_t> keys = {}) {
    std::memset(g.keyboardState, 0, sizeof g.keyboardState);
    for (uint8_t k : keys) g.keyboardState[k] = 0x80;
    scanJoystickButtons();
    runControls();
  }

  // Each letter is one frame with that key down and one with all keys up:
  // U D L R arrows, Z shot, X power shot, C bomb.
  void taps(const std::string& keys) {
    // The released frame after each letter makes a repeated letter count as a new press. Without
    // it "ZZ" would be one shot held for two frames.
    for (char c : keys) {
      frame({keyFor(c)});
      frame();
    }
  }

  // Any letter other than the five arrows-and-shot cases and X falls through to the bomb key, so a
  // mistyped sequence presses C instead of failing.
  static uint8_t keyFor(char c) {
    switch (c) {
      case 'U': return DIK_UP;
      case 'D': return DIK_DOWN;
      case 'L': return DIK_LEFT;
      case 'R': return DIK_RIGHT;
      case 'Z': return DIK_Z;
      case 'X': return DIK_X;
      default: return DIK_C;
    }
  }

  // What the director does on the options screen's first frame.
  void enterOptions() {
    g.gameMode = GameMode::Options;
    g.menuCursor = kCursorGameLevel;
  }

  // Holds one pad button for a frame, releases it for the next, then puts input back on the
  // keyboard so that the taps that follow are read.
  void pressJoystickButton(int button) {
    std::memset(&g.joystickState, 0, sizeof g.joystickState);
    g.joystickState.rgbButtons[button] = 0x80;
    frame();
    std::memset(&g.joystickState, 0, sizeof g.joystickState);
    frame();
    g.inputIsJoystick = 0;  // Space
  }
};

TEST_F(Menus, TitleCursorAlternatesAndChoosesTheScreen) {
  taps("U");
  EXPECT_EQ(kCursorOption, g.menuCursor);
  taps("U");
  EXPECT_EQ(kCursorStart, g.menuCursor);
  taps("D");
  EXPECT_EQ(kCursorOption, g.menuCursor);
  // A nonzero clock makes the reset visible: the 0 expected below can only come from the change of
  // screen. SetUp is called again halfway to return to the title.
  g.modeClock = 37;
  taps("Z");
  EXPECT_EQ(GameMode::Options, g.gameMode);
  EXPECT_EQ(0, g.modeClock);
  SetUp();
  g.modeClock = 37;
  taps("Z");
  EXPECT_EQ(GameMode::ShipSelect, g.gameMode);
  EXPECT_EQ(0, g.modeClock);
}

// Keys to tap from the GAME LEVEL row and the state expected afterwards. The last three fields
// change only through EXIT, so rows that stay on the options screen expect 0, 1, 0 there.
struct OptionsCase {
  const char* keys;
  int difficulty, playerStock, bombStock, optionStartStage;
  int gameMode, hitCountMode, startStage, startedMidway;
};

TEST_F(Menus, OptionKeySequences) {
  const int O = GameMode::Options;
  // The rows show the wraps: difficulty cycles through -1, 0, 1, player stock goes 3, 4, 5, 6, 0,
  // and bomb stock 2 steps left to 6. In "UURRDZ" two ups pass EXIT to the start stage, two rights
  // raise 1 to 3, down returns to EXIT and the shot applies it, giving startStage 3 and
  // startedMidway 1. In "DLLLUUZ" the stock falls from 3 to 0, so EXIT turns hit counting on.
  const OptionsCase cases[] = {
      {"L", -1, 3, 2, 1, O, 0, 1, 0},
      {"LL", 1, 3, 2, 1, O, 0, 1, 0},
      {"RR", -1, 3, 2, 1, O, 0, 1, 0},
      {"DL", 0, 2, 2, 1, O, 0, 1, 0},
      {"DRRRR", 0, 0, 2, 1, O, 0, 1, 0},
      {"DDL", 0, 3, 6, 1, O, 0, 1, 0},
      {"DDRRRRR", 0, 3, 2, 1, O, 0, 1, 0},
      {"UURRRRR", 0, 3, 2, 1, O, 0, 1, 0},
      {"UUL", 0, 3, 2, 5, O, 0, 1, 0},
      {"ZZ", 0, 3, 2, 1, O, 0, 1, 0},
      {"UZ", 0, 3, 2, 1, 0, 0, 1, 0},
      {"DLLLUUZ", 0, 0, 2, 1, 0, 1, 1, 0},
      {"UURRDZ", 0, 3, 2, 3, 0, 0, 3, 1},
      {"UURDZ", 0, 3, 2, 2, 0, 0, 2, 1},
      {"LDLUUZ", -1, 2, 2, 1, 0, 0, 1, 0},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    enterOptions();
    taps(c.keys);
    EXPECT_EQ(c.difficulty, g.difficulty);
    EXPECT_EQ(c.playerStock, g.playerStock);
    EXPECT_EQ(c.bombStock, g.bombStock);
    EXPECT_EQ(c.optionStartStage, g.optionStartStage);
    EXPECT_EQ(c.gameMode, g.gameMode);
    EXPECT_EQ(c.hitCountMode, g.hitCountMode);
    EXPECT_EQ(c.startStage, g.startStage);
    EXPECT_EQ(c.startedMidway, g.startedMidway);
    EXPECT_EQ(0, g.sndOptionRefused);
  }
}

// There are eight rows, so seven downs from the first row reach EXIT, and one more down or up
// crosses the ends.
TEST_F(Menus, OptionsCursorWrapsBothWays) {
  enterOptions();
  taps("U");
  EXPECT_EQ(kCursorExit, g.menuCursor);
  taps("D");
  EXPECT_EQ(kCursorGameLevel, g.menuCursor);
  taps("DDDDDDD");
  EXPECT_EQ(kCursorExit, g.menuCursor);
}

// Pad presses on the three button rows only change pending values. Button 0 is accepted for the
// power shot although the shot still uses it, because the pending shot button is already 4 and
// EXIT compares the pending set.
TEST_F(Menus, ExitAppliesDistinctButtons) {
  enterOptions();
  taps("DDD");
  pressJoystickButton(4);
  taps("D");
  pressJoystickButton(0);
  taps("D");
  pressJoystickButton(9);
  EXPECT_EQ(0, g.shotButton);  // not in force before EXIT
  EXPECT_EQ(1, g.powerShotButton);
  taps("DDZ");
  EXPECT_EQ(GameMode::Title, g.gameMode);
  EXPECT_EQ(4, g.shotButton);
  EXPECT_EQ(0, g.powerShotButton);
  EXPECT_EQ(9, g.bombButton);
}

TEST_F(Menus, ExitWithEqualButtonsIsRefusedEveryTime) {
  enterOptions();
  taps("DDDD");          // POWERSHOT BUTTON
  pressJoystickButton(0);  // equal to the shot button
  taps("DDDL");          // to EXIT, then a press that changes nothing there
  // The flag is cleared before each attempt, so the second pass proves that a refusal is raised
  // again and not left over from the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    g.sndOptionRefused = 0;
    taps("Z");
    EXPECT_EQ(1, g.sndOptionRefused);
    EXPECT_EQ(GameMode::Options, g.gameMode);
  }
  // A refused EXIT leaves the button in force at 1 and keeps the pending 0 for the player to
  // correct.
  EXPECT_EQ(1, g.powerShotButton);
  EXPECT_EQ(0, g.optionPowerShotButton);
}

// With a maximum of 3, three rights go 1, 2, 3, 1, and one left from 1 goes to 3. Without this
// limit the same wrap reaches 5, as in the "UUL" row above.
TEST_F(Menus, StartStageWrapsAtTheHighestSelectable) {
  g.systemRecord.maxStartStage = 3;
  enterOptions();
  taps("UURRR");
  EXPECT_EQ(1, g.optionStartStage);
  taps("L");
  EXPECT_EQ(3, g.optionStartStage);
}

// Ships are numbered 1 to 3 and the cursor starts on 1, so left wraps to 3 and right wraps back.
TEST_F(Menus, ShipSelectWrapsAndStartsTheChosenStage) {
  g.gameMode = GameMode::ShipSelect;
  taps("L");
  EXPECT_EQ(3, g.selectedShip);
  taps("R");
  EXPECT_EQ(1, g.selectedShip);
  taps("RR");
  EXPECT_EQ(3, g.selectedShip);
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(stage);
    SetUp();
    g.gameMode = GameMode::ShipSelect;
    g.startStage = stage;
    g.modeClock = 12;
    taps("Z");
    // The stage start modes must stay consecutive: stage 4 is expected at StageStart1 + 3.
    EXPECT_EQ(GameMode::StageStart1 + stage - 1, g.gameMode);
    EXPECT_EQ(0, g.modeClock);
  }
}

// Leaving the options by F12 applies nothing, so the stock and hit-count
// mode could disagree. A game with no ships in stock always counts hits;
// otherwise the mode the options last applied stands.
TEST_F(Menus, GameStartWithNoShipsInStockCountsHits) {
  struct Case {
    int stock, modeBefore, expected;
  };
  // Only the first row changes the mode; the others show that a mode already set is kept, whether
  // or not there are ships in stock.
  const Case cases[] = {{0, 0, 1}, {3, 1, 1}, {0, 1, 1}, {6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stock " << c.stock);
    SetUp();
    g.playerStock = c.stock;
    g.hitCountMode = c.modeBefore;
    g.gameMode = GameMode::ShipSelect;
    taps("Z");
    EXPECT_EQ(GameMode::StageStart1, g.gameMode);
    EXPECT_EQ(c.expected, g.hitCountMode);
  }
}

// Puts the game in mid-stage with the prompt open and YES selected. The base SetUp has to run
// first because it resets g and would wipe these values. The counter, score and gauge start away
// from the values expected after an answer, so each change shows.
class ContinuePrompt : public Menus {
 protected:
  void SetUp() override {
    Menus::SetUp();
    g.gameMode = GameMode::Stage2;
    g.playerState = PlayerState::ContinuePrompt;
    g.playerStateCounter = 140;
    g.continuePromptShown = 1;
    g.continueCursor = kContinueYes;
    g.continueFrames = 200;
    g.scoreFactor = 1.0f;
    g.score = 4560;
    g.chargeGauge = 90000;
    g.lives = 0;
    g.playerStock = 4;
  }
};

TEST_F(ContinuePrompt, YesContinuesWithAReducedScoreFactor) {
  taps("Z");
  EXPECT_EQ(0.75f, g.scoreFactor);
  EXPECT_EQ(PlayerState::ContinueWait, g.playerState);
  EXPECT_EQ(50, g.playerStateCounter);
  // One less than the player stock of 4.
  EXPECT_EQ(3, g.lives);
  EXPECT_EQ(0, g.chargeGauge);
  EXPECT_EQ(0, g.score);
  EXPECT_EQ(0, g.continuePromptShown);
  EXPECT_EQ(0, g.shotBurstActive);
  // A second continue reduces it again.
  SetUp();
  g.scoreFactor = 0.75f;
  taps("Z");
  // 1.0 becomes 0.75 and then 0.75 * 0.75 = 0.5625. Both are exact in binary, so plain equality
  // works.
  EXPECT_EQ(0.5625f, g.scoreFactor);
}

// Right moves to NO and the shot confirms it. Unlike YES, this keeps the score and its factor for
// the ranking.
TEST_F(ContinuePrompt, NoGoesToTheScoreRanking) {
  taps("RZ");
  EXPECT_EQ(kContinueNo, g.continueCursor);
  EXPECT_EQ(PlayerState::EnterScoreRanking, g.playerState);
  EXPECT_EQ(0, g.playerStateCounter);
  EXPECT_EQ(0, g.continuePromptShown);
  EXPECT_EQ(4560, g.score);
  EXPECT_EQ(1.0f, g.scoreFactor);
}

TEST_F(ContinuePrompt, AnswerNeedsANewPress) {
  // Sets up a shot button that was already down before the prompt appeared. A single frame is used
  // instead of taps, as a release would turn the next press into a new one.
  g.shotLatch = 1;
  g.shotHeldFrames = 30;
  frame({DIK_Z});
  EXPECT_EQ(1, g.continuePromptShown);
  EXPECT_EQ(PlayerState::ContinuePrompt, g.playerState);
}

TEST_F(ContinuePrompt, DirectionsSetTheCursorAndStillMoveTheHiddenShip) {
  g.playerX = 1.0f;
  g.playerY = 1.0f;
  frame({DIK_RIGHT, DIK_UP});
  EXPECT_EQ(kContinueNo, g.continueCursor);
  // Right held for a second frame leaves the cursor on NO, so a direction sets the answer and does
  // not toggle it.
  frame({DIK_RIGHT});
  EXPECT_EQ(kContinueNo, g.continueCursor);
  frame({DIK_LEFT});
  EXPECT_EQ(kContinueYes, g.continueCursor);
  // X ends where it began although right was down for two frames and left for one. Y still moved
  // by one step of 0.08.
  EXPECT_EQ(1.0f, g.playerX);
  EXPECT_EQ(1.0f + 0.08f, g.playerY);
  EXPECT_NE(0.0f, g.playerRotY);
}

class NameEntry : public Menus {
 protected:
  void SetUp() override {
    Menus::SetUp();
    g.gameMode = GameMode::Stage3;
    g.playerState = PlayerState::NameEntry;
    g.playerStateCounter = 10;
    g.nameEntryRow = 7;
    g.nameCursor = 0;
  }
  // Points into the live table that hitCountMode selects, so each call sees the latest letters.
  // The row must be in range.
  const int32_t* name() const {
    return (g.hitCountMode == 1 ? g.hitRanking : g.scoreRanking)[g.nameEntryRow].name;
  }
};

TEST_F(NameEntry, LettersWrapBetweenAAndBlank) {
  taps("L");
  EXPECT_EQ(35, name()[0]);
  taps("R");
  EXPECT_EQ(0, name()[0]);
  g.scoreRanking[7].name[0] = 35;
  taps("R");
  EXPECT_EQ(0, name()[0]);
}

TEST_F(NameEntry, FiveAcceptedLettersEndTheEntry) {
  // R makes 1 and Z accepts it, RR makes 2, Z accepts that, the next Z accepts an untouched 0, and
  // L wraps to 35 before the fourth accept. The single Z below accepts a fifth letter, 0.
  taps("RZRRZZLZ");
  EXPECT_EQ(PlayerState::NameEntry, g.playerState);
  EXPECT_EQ(4, g.nameCursor);
  g.playerStateCounter = 10;
  taps("Z");
  EXPECT_EQ(PlayerState::ReturnToTitle, g.playerState);
  EXPECT_EQ(0, g.playerStateCounter);
  const int32_t expected[5] = {1, 2, 0, 35, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], name()[i]) << i;
}

// Value 34 is the back arrow. At position 0 there is nothing to go back to, so it is stored like a
// letter; at position 1 it clears its own slot to 0 and moves the cursor back.
TEST_F(NameEntry, BackArrowStepsBackExceptAtTheFirstLetter) {
  g.scoreRanking[7].name[0] = 34;
  taps("Z");  // accepted as a letter at position 0
  EXPECT_EQ(1, g.nameCursor);
  EXPECT_EQ(34, name()[0]);
  g.scoreRanking[7].name[1] = 34;
  taps("Z");
  EXPECT_EQ(0, g.nameCursor);
  EXPECT_EQ(0, g.scoreRanking[7].name[1]);
}

TEST_F(NameEntry, HeldShotAcceptsOnlyOnce) {
  // No released frame comes between, so thirty frames are still one press.
  for (int f = 0; f < 30; ++f) frame({DIK_Z});
  EXPECT_EQ(1, g.nameCursor);
}

TEST_F(NameEntry, HitCountModeNamesTheHitRankingRow) {
  g.hitCountMode = 1;
  taps("RRZ");
  EXPECT_EQ(2, g.hitRanking[7].name[0]);
  EXPECT_EQ(0, g.scoreRanking[7].name[0]);
}

// With a row outside the table, keys neither advance the cursor nor end the entry.
TEST_F(NameEntry, RowOutOfRangeIsLeftAlone) {
  g.nameEntryRow = 20;
  taps("RZ");
  EXPECT_EQ(0, g.nameCursor);
  EXPECT_EQ(PlayerState::NameEntry, g.playerState);
}

}  // namespace
