/*
 * Draws the menu page for the current game mode and, during a stage, the counters, bars and
 * continue prompt. Pages share slot numbers in g.texScreen, so the pictures a page expects must be
 * in place before it draws. The end-of-stage-frame pass also changes game state: it counts live
 * objects, rounds the score before the counter shows it, and runs the continue countdown last so
 * that the prompt lies over the rest.
 */
#include "render/screens.h"

#include <cstdint>

#include "core/game_state.h"
#include "platform/d3dx.h"
#include "render/mesh.h"
#include "render/render.h"

using namespace platform;

namespace {

// Q(mode, x, y, sx, sy, slot): a quad with a screen picture.
void screenQuad(int mode, float x, float y, float sx, float sy, int slot) {
  drawQuad(mode, x, y, sx, sy, &g.texScreen[slot]);
}

void additive(float x, float y, float sx, float sy, int slot) {
  screenQuad(QuadDrawMode::Additive, x, y, sx, sy, slot);
}

void drawTitle() {
  additive(0.0f, 5.5f, 5.3f, 2.3f, 0);
  additive(0.0f, -2.5f, 1.3f, 0.3f, 1);
  additive(0.0f, -3.5f, 1.3f, 0.3f, 2);
  // menuCursor is the marker's world y, not a row index.
  additive(2.0f, g.menuCursor, 0.6f, 0.3f, 3);
}

void drawRowName(const RankingRow& row, float y) {
  // Falling x makes the name read left to right, from 5.0 to 2.2. Letters are 0.6 wide and 0.7
  // apart.
  for (int k = 0; k < 5; ++k) drawLetter(row.name[k], 5.0f - 0.7f * static_cast<float>(k), y, 0.3f, 0.3f);
}

// Rows 1 to 5 with their ships; `page` -1 scores, -3 hits.
void drawTopRanking(const RankingRow* rows, int headingSlot) {
  additive(0.0f, 7.5f, 1.5f, 0.8f, headingSlot);
  for (int i = 0; i < 5; ++i) {
    const RankingRow& row = rows[i];
    const float fi = static_cast<float>(i);
    // Each row has two lines, ya and yb, one unit apart. Rows are 2.9 apart, so the last one sits
    // at -5.6 and -6.6.
    const float ya = 6.0f - 2.9f * fi;
    const float yb = 5.0f - 2.9f * fi;
    drawNumber(2, 6.0f, ya, 0.3f, static_cast<float>(i + 1));
    drawRowName(row, yb);
    drawNumber(9, -1.5f, ya, 0.4f, static_cast<float>(row.value));
    additive(-5.0f, ya, 1.0f, 0.4f, 1);
    additive(-5.0f, yb, 1.0f, 0.4f, 5);
    // The values 100 and 5 have their own pictures; other values are drawn as a single digit.
    if (row.stageReached == 100) {
      additive(-7.1f, yb, 1.0f, 0.4f, 6);
    } else if (row.stageReached == 5) {
      additive(-7.1f, yb, 1.0f, 0.4f, 7);
    } else {
      drawNumber(1, -7.1f, yb, 0.4f, static_cast<float>(row.stageReached));
    }
    // Difficulty -1, 0 or 1 picks slot 2, 3 or 4. The range test keeps other stored values from
    // picking an unrelated picture.
    if (row.difficulty >= -1 && row.difficulty <= 1) additive(-7.1f, ya, 1.0f, 0.4f, 3 + row.difficulty);

    const MeshRecord* model = nullptr;
    float sx = 0.8f, sy = 0.9f, sz = 0.8f;
    // Ship 0 shares ship 1's model. An unknown ship leaves model null, and the row is drawn
    // without one.
    switch (row.ship) {
      case 0:
      case 1: model = &g.meshShip1; break;
      case 2:
        model = &g.meshShip2;
        sx = 0.9f;
        sy = 0.9f;
        sz = 1.0f;
        break;
      case 3: model = &g.meshShip3; break;
      default: break;
    }
    // The quads above turned lighting off, and the model's material colours need it on.
    g.d3dDevice->setRenderState(D3DRS_LIGHTING, 1);
    // The model turns 5 degrees per count of modeClock, a full turn in 72 counts, and sits midway
    // between the row's two lines.
    g.d3dDevice->setTransform(D3DTS_WORLD,
                              shipPose(0.0f, 5.0f * static_cast<float>(g.modeClock), -60.0f, sx,
                                       sy, sz, -3.0f, 5.5f - 2.9f * fi, 0.0f));
    if (model) renderMesh(*model);
    g.d3dDevice->setRenderState(D3DRS_LIGHTING, 0);
  }
}

// Rows 6 to 20.
void drawOtherRanking(const RankingRow* rows, int headingSlot) {
  additive(0.0f, 7.5f, 1.5f, 0.8f, headingSlot);
  for (int i = 0; i < 15; ++i) {
    // The table must hold at least 20 rows, as this reads indices 5 to 19. The last lands at y =
    // -6.6.
    const RankingRow& row = rows[i + 5];
    const float y = 6.0f - 0.9f * static_cast<float>(i);
    drawNumber(2, 6.0f, y, 0.3f, static_cast<float>(i + 6));
    drawRowName(row, y);
    drawNumber(9, -7.0f, y, 0.3f, static_cast<float>(row.value));
  }
}

void optionLabels(float y, int first, int second) {
  additive(4.5f, y, 1.3f, 0.5f, first);
  // A negative second slot means the row has one label.
  if (second >= 0) additive(1.5f, y, 1.3f, 0.5f, second);
}

void optionNumber(int digits, float y, int value) {
  drawNumber(digits, -3.5f, y, 0.5f, static_cast<float>(value));
}

void drawOptions() {
  optionLabels(5.5f, 0, 1);
  if (g.difficulty >= -1 && g.difficulty <= 1) additive(-3.5f, 5.5f, 1.3f, 0.5f, 3 + g.difficulty);

  optionLabels(4.5f, 5, 6);
  // A stock of zero shows a picture in place of the number; a negative stock shows nothing.
  if (g.playerStock > 0) {
    optionNumber(2, 4.5f, g.playerStock);
  } else if (g.playerStock == 0) {
    additive(-3.5f, 4.5f, 1.3f, 0.5f, 16);
  }

  optionLabels(3.5f, 7, 6);
  optionNumber(2, 3.5f, g.bombStock);
  additive(6.5f, g.menuCursor, 0.6f, 0.3f, 8);

  optionLabels(2.5f, 9, 11);
  optionNumber(1, 2.5f, g.optionShotButton);
  optionLabels(1.5f, 10, 11);
  optionNumber(1, 1.5f, g.optionPowerShotButton);
  optionLabels(0.5f, 7, 11);
  optionNumber(1, 0.5f, g.optionBombButton);

  optionLabels(-0.5f, 13, 14);
  // Stages up to 4 are drawn as a digit, later values as one picture.
  if (g.optionStartStage <= 4) {
    optionNumber(1, -0.5f, g.optionStartStage);
  } else {
    additive(-3.5f, -0.5f, 1.3f, 0.5f, 15);
  }

  optionLabels(-1.5f, 12, -1);
}

void drawShipSelect() {
  additive(1.4f, 5.5f, 1.3f, 0.5f, 0);
  additive(-1.4f, 5.5f, 1.3f, 0.5f, 1);
  additive(0.8f, -5.5f, 1.3f, 0.5f, 0);
  drawNumber(1, -0.9f, -5.5f, 0.4f, static_cast<float>(g.selectedShip));

  const MeshRecord* model = nullptr;
  float sx = 0.7f, sy = 0.8f, sz = 0.7f;
  switch (g.selectedShip) {
    case 1: model = &g.meshShip1; break;
    case 2:
      model = &g.meshShip2;
      sx = 0.8f;
      sy = 0.9f;
      sz = 1.0f;
      break;
    case 3: model = &g.meshShip3; break;
    // Returns before lighting and the world transform are touched. Unlike the ranking, ship 0 has
    // no model here.
    default: return;
  }
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 1);
  // At z = 15 the ship is 5 units from the camera instead of 20, so it looks four times as large
  // as it would on the quads' plane.
  g.d3dDevice->setTransform(D3DTS_WORLD, shipPose(g.playerRotY, g.playerRotZ, g.playerRotX, sx, sy,
                                                  sz, 0.0f, 0.0f, 15.0f));
  renderMesh(*model);
}

}  // namespace

// Three bars share one anchor, each later one drawn over the last. They reach the full 1.17 at
// 40000, 130000 and 300000. A gauge of 85000 gives a full first bar and a half second one: 45000 *
// 1.3e-05 = 0.585.
void drawChargeGauge() {
  const int gauge = g.chargeGauge;
  const float bar1 = gauge <= 40000 ? static_cast<float>(gauge) * 2.925e-05f : 1.17f;
  screenQuad(QuadDrawMode::Bar, 7.95f, -7.5f, 0.2f, bar1, 2);
  if (gauge > 40000) {
    const float bar2 = gauge <= 130000 ? static_cast<float>(gauge - 40000) * 1.3e-05f : 1.17f;
    screenQuad(QuadDrawMode::Bar, 7.95f, -7.5f, 0.2f, bar2, 3);
  }
  if (gauge > 130000) {
    const float bar3 = static_cast<float>(gauge - 130000) * 6.882353e-06f;
    screenQuad(QuadDrawMode::Bar, 7.95f, -7.5f, 0.2f, bar3, 4);
  }
}

namespace {

// The flags are summed, so each must be 0 or 1 for the totals to be counts.
void countLiveObjects() {
  int bullets = 0;
  for (int i = 0; i < kBulletSlots; ++i) bullets += g.bulletLiveFlag[i];
  g.liveBulletCount = bullets;
  int shots = 0;
  for (int i = 0; i < kShotSlots; ++i) shots += g.shotLiveFlag[i];
  g.liveShotCount = shots;
}

void roundScore() {
  // While hits are counted, the score is held at zero.
  if (g.hitCountMode != 0) {
    g.score = 0;
    return;
  }
  // Kept in 64 bits so a score near the int limit cannot overflow on the * 10.
  const int64_t tens = static_cast<int64_t>(static_cast<float>(g.score) * 0.1f);
  // The last digit is cut toward zero: 1239 becomes 1230 and -1239 becomes -1230.
  int64_t rounded = tens * 10;
  // The largest multiple of ten an int holds. Float rounding can overshoot it: 2147483647 gives
  // 214748368 tens, so 2147483680 before this limit.
  if (rounded > 2147483640) rounded = 2147483640;
  if (rounded < -2147483640) rounded = -2147483640;
  g.score = static_cast<int>(rounded);
}

void drawCounter() {
  if (g.hitCountMode == 0) {
    drawNumber(9, 4.5f, 6.5f, 0.2f, static_cast<float>(g.score));
    drawNumber(2, 7.0f, 6.0f, 0.2f, static_cast<float>(g.lives));
  } else {
    drawNumber(9, 4.5f, 6.5f, 0.2f, static_cast<float>(g.hitCount));
  }
}

void drawHud() {
  if (g.bossPresent == 0) {
    additive(6.5f, 7.1f, 1.0f, 0.3f, 9);
    drawCounter();
  } else if (g.bossPresent == 1 || g.bossPresent == 2) {
    drawCounter();
    additive(0.0f, 7.0f, 8.4f, 0.3f, 14);
    // A boss without hit points yet shows an empty bar rather than an endless one.
    const float length = g.bossHpMax != 0 ? (8.0f / static_cast<float>(g.bossHpMax)) *
                                                static_cast<float>(g.bossHpDisplay)
                                          : 0.0f;
    // A bar is twice its length argument, so full hit points span x = 8 to -8 and half of them end
    // at 0.
    screenQuad(QuadDrawMode::Bar, 8.0f, 7.0f, 0.1f, length, 2);
  }
  drawNumber(2, 4.3f, -7.5f, 0.2f, static_cast<float>(g.bombs));
  additive(5.1f, -7.5f, 0.2f, 0.3f, 0);
  additive(6.8f, -7.5f, 1.5f, 0.5f, 1);
}

void runContinuePrompt() {
  if (g.continuePromptShown != 1) return;
  // One count goes per call, and the number shown drops every 60 calls. From 600, the first call
  // draws 599 / 60 = 9.
  g.continueFrames -= 1;
  screenQuad(QuadDrawMode::Normal, 0.0f, 2.5f, 3.3f, 0.7f, 10);
  drawNumber(1, 0.0f, 0.5f, 0.4f, static_cast<float>(g.continueFrames / 60));
  screenQuad(QuadDrawMode::Normal, 1.5f, -1.5f, 0.7f, 0.3f, 11);
  screenQuad(QuadDrawMode::Normal, -1.5f, -1.5f, 0.7f, 0.3f, 12);
  screenQuad(QuadDrawMode::Normal, g.continueCursor, -1.5f, 0.4f, 0.4f, 13);
  if (g.continueFrames <= 0) {
    // On running out, the prompt closes and the player moves to score entry with the state counter
    // back at zero.
    g.playerStateCounter = 0;
    g.continuePromptShown = 0;
    g.playerState = PlayerState::EnterScoreRanking;
  }
}

}  // namespace

void finishStageScreen() {
  countLiveObjects();
  roundScore();
  drawHud();
  runContinuePrompt();
}

// Score tables use heading slot 9 and hit tables slot 8. A mode without a page draws nothing.
void drawMenuScreen() {
  switch (g.gameMode) {
    case GameMode::Title: drawTitle(); break;
    case GameMode::RankingPage1: drawTopRanking(g.scoreRanking, 9); break;
    case GameMode::RankingPage3: drawTopRanking(g.hitRanking, 8); break;
    case GameMode::RankingPage2: drawOtherRanking(g.scoreRanking, 9); break;
    case GameMode::RankingPage4: drawOtherRanking(g.hitRanking, 8); break;
    case GameMode::Options: drawOptions(); break;
    case GameMode::ShipSelect: drawShipSelect(); break;
    default: break;
  }
}
