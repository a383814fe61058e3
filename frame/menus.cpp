#include "frame/menus.h"

#include "core/game_state.h"

namespace {

constexpr int kStockRepeatFrom = 10;
constexpr int kLetterRepeatFrom = 20;
constexpr int kLetterA = 0;
constexpr int kLetterBack = 34;
constexpr int kLetterBlank = 35;
constexpr int kNameLetters = 5;

void setMode(int mode) {
  g.gameMode = mode;
  g.modeClock = 0;
}

// One step of a wrapping option value.
int stepWrapped(int value, int step, int low, int high) {
  value += step;
  if (value < low) return high;
  if (value > high) return low;
  return value;
}

// Steps the value of the options line under the cursor. The difficulty
// changes once per press; the counts repeat from the 10th held frame.
void optionsStepValue(int step, int latch, int heldFrames) {
  const bool newPress = latch == 0;
  const bool repeat = newPress || heldFrames >= kStockRepeatFrom;
  if (g.menuCursor == kCursorGameLevel) {
    if (newPress) g.difficulty = stepWrapped(g.difficulty, step, Difficulty::Easy, Difficulty::Hard);
  } else if (g.menuCursor == kCursorPlayerStock) {
    if (repeat) g.playerStock = stepWrapped(g.playerStock, step, 0, 6);
  } else if (g.menuCursor == kCursorBombStock) {
    if (repeat) g.bombStock = stepWrapped(g.bombStock, step, 2, 6);
  } else if (g.menuCursor == kCursorStageSelect) {
    if (repeat) {
      g.optionStartStage =
          stepWrapped(g.optionStartStage, step, 1, g.systemRecord.maxStartStage);
    }
  }
}

// The letter being named, or null when the row or position is out of range.
int32_t* nameEntryLetter() {
  if (g.nameEntryRow < 0 || g.nameEntryRow >= kRankingRows) return nullptr;
  if (g.nameCursor < 0 || g.nameCursor >= kNameLetters) return nullptr;
  RankingRow& row =
      g.hitCountMode == 1 ? g.hitRanking[g.nameEntryRow] : g.scoreRanking[g.nameEntryRow];
  return &row.name[g.nameCursor];
}

void nameEntryStep(int step, int latch, int heldFrames) {
  if (latch != 0 && heldFrames < kLetterRepeatFrom) return;
  int32_t* letter = nameEntryLetter();
  if (letter) *letter = stepWrapped(*letter, step, kLetterA, kLetterBlank);
}

}  // namespace

// ---- Title ----------------------------------------------------------------------

void titleUp() {
  g.menuCursor += 1.0f;
  if (g.menuCursor > kCursorStart) g.menuCursor = kCursorOption;
}

void titleDown() {
  g.menuCursor -= 1.0f;
  if (g.menuCursor < kCursorOption) g.menuCursor = kCursorStart;
}

void titleShot() {
  if (g.menuCursor == kCursorStart) {
    setMode(GameMode::ShipSelect);
  } else if (g.menuCursor == kCursorOption) {
    setMode(GameMode::Options);
  }
}

void titlePowerShot() {
  // The shot control runs first in the frame: a shot held together with the
  // power shot wins.
  if (g.shotLatch == 1) return;
  setMode(GameMode::RankingPage1);
}

// ---- Ranking pages ----------------------------------------------------------

void rankingPowerShot() {
  if (g.gameMode == GameMode::RankingPage4) {
    setMode(GameMode::Title);
  } else if (g.gameMode >= GameMode::RankingPage3 && g.gameMode <= GameMode::RankingPage1) {
    setMode(g.gameMode - 1);
  }
}

// ---- Options ------------------------------------------------------------------

void optionsUp() {
  g.menuCursor += 1.0f;
  if (g.menuCursor > kCursorGameLevel) g.menuCursor = kCursorExit;
}

void optionsDown() {
  g.menuCursor -= 1.0f;
  if (g.menuCursor < kCursorExit) g.menuCursor = kCursorGameLevel;
}

void optionsLeft() { optionsStepValue(-1, g.leftLatch, g.leftHeldFrames); }

void optionsRight() { optionsStepValue(1, g.rightLatch, g.rightHeldFrames); }

void optionsExit() {
  const bool distinct = g.optionShotButton != g.optionPowerShotButton &&
                        g.optionShotButton != g.optionBombButton &&
                        g.optionPowerShotButton != g.optionBombButton;
  if (!distinct) {
    g.sndOptionRefused = 1;
    return;
  }
  g.shotButton = g.optionShotButton;
  g.powerShotButton = g.optionPowerShotButton;
  g.bombButton = g.optionBombButton;
  g.hitCountMode = g.playerStock == 0 ? 1 : 0;
  g.startStage = g.optionStartStage;
  g.startedMidway = g.optionStartStage >= 2 ? 1 : 0;
  setMode(GameMode::Title);
}

// ---- Ship select ----------------------------------------------------------------

void shipSelectLeft() { g.selectedShip = stepWrapped(g.selectedShip, -1, 1, 3); }

void shipSelectRight() { g.selectedShip = stepWrapped(g.selectedShip, 1, 1, 3); }

void shipSelectShot() {
  // The stock may have been lowered to 0 on an options screen left by F12,
  // which applies nothing: a game with no ships in stock must count hits, or
  // the first death would end it with the stock below 0. Any other stock
  // keeps the mode the options last applied.
  if (g.playerStock == 0) g.hitCountMode = 1;
  g.modeClock = 0;
  if (g.startStage >= 1 && g.startStage <= 5) g.gameMode = GameMode::StageStart1 + g.startStage - 1;
}

// ---- Continue prompt ------------------------------------------------------------

void continueLeft() { g.continueCursor = kContinueYes; }

void continueRight() { g.continueCursor = kContinueNo; }

void continueShot() {
  if (g.continueCursor == kContinueYes) {
    g.scoreFactor *= 0.75f;
    g.playerState = PlayerState::ContinueWait;
    g.playerStateCounter = 50;
    g.lives = g.playerStock - 1;
    g.chargeGauge = 0;
    g.score = 0;
    g.continuePromptShown = 0;
  } else if (g.continueCursor == kContinueNo) {
    g.playerState = PlayerState::EnterScoreRanking;
    g.playerStateCounter = 0;
    g.continuePromptShown = 0;
  }
}

// ---- Name entry -------------------------------------------------------------------

void nameEntryLeft() { nameEntryStep(-1, g.leftLatch, g.leftHeldFrames); }

void nameEntryRight() { nameEntryStep(1, g.rightLatch, g.rightHeldFrames); }

void nameEntryShot() {
  int32_t* letter = nameEntryLetter();
  if (!letter) return;
  if (*letter == kLetterBack && g.nameCursor > 0) {
    *letter = kLetterA;
    g.nameCursor -= 1;
    return;
  }
  g.nameCursor += 1;
  if (g.nameCursor > kNameLetters - 1) {
    g.playerState = PlayerState::ReturnToTitle;
    g.playerStateCounter = 0;
  }
}
