// The player's control in a stage: movement, bank, held shots, the shot
// burst start, the power-shot and bomb triggers, and the charge gauge.
#pragma once

// Ship speed per frame on each axis (halved while the shot is held 20 frames).
float playerSpeed();

// Movement. Up and down act in every player state; left and right only while
// playing with the continue prompt down (the controls check that).
void playerMoveUp();
void playerMoveDown();
void playerMoveLeft();
void playerMoveRight();

// Bank: while left / right is down, and one return step toward 0.
void playerBankLeft();
void playerBankRight();
void playerBankReturn();

// Shot control held in a stage with the prompt down (after its counter).
void playerShotHeld();
// The ship's held-shot pattern for held frame n (n >= 20).
void fireHeldShots(int n);

// Power-shot control: while held in a stage (after its counter and latch),
// and on release (before the counter and latch are cleared).
void powerShotTriggers();
void powerShotRelease();

// Bomb control: while held in a stage (after its counter), and on release.
void bombTriggers();
void bombRelease();

// Frame step 5, in a stage while playing and no power shot runs.
void updateChargeGauge();

constexpr int kChargeLevel1 = 40000;
constexpr int kChargeLevel2 = 130000;
constexpr int kChargeLevel3 = 300000;
