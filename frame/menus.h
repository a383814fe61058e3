// Mode handlers outside play: title, ranking pages, options, ship select,
// and inside a stage the continue prompt and the ranking name entry. The
// controls call them; each reads the latches and held counters it needs.
#pragma once

// Title (mode 0); called on a new press.
void titleUp();
void titleDown();
void titleShot();
void titlePowerShot();  // opens the ranking unless the shot is down too

// Ranking pages (-1 to -4); called on a new press.
void rankingPowerShot();

// Options (mode 100).
void optionsUp();     // new press
void optionsDown();   // new press
void optionsLeft();   // every frame held; repeat by line
void optionsRight();  // every frame held; repeat by line
void optionsExit();   // new press with the cursor on EXIT

// Ship select (mode 500); called on a new press.
void shipSelectLeft();
void shipSelectRight();
void shipSelectShot();  // starts the game

// Continue prompt (stage, prompt up).
void continueLeft();   // every frame held
void continueRight();  // every frame held
void continueShot();   // new press

// Name entry (stage, playerState 100).
void nameEntryLeft();   // every frame held; repeat from the 20th frame
void nameEntryRight();  // every frame held; repeat from the 20th frame
void nameEntryShot();   // first frame of a press

// Title and options cursor lines.
constexpr float kCursorStart = -2.5f;
constexpr float kCursorOption = -3.5f;
constexpr float kCursorGameLevel = 5.5f;
constexpr float kCursorPlayerStock = 4.5f;
constexpr float kCursorBombStock = 3.5f;
constexpr float kCursorShotButton = 2.5f;
constexpr float kCursorPowerShotButton = 1.5f;
constexpr float kCursorBombButton = 0.5f;
constexpr float kCursorStageSelect = -0.5f;
constexpr float kCursorExit = -1.5f;

// Continue cursor x.
constexpr float kContinueYes = 2.6f;
constexpr float kContinueNo = -0.4f;
