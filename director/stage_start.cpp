/*
 * Prepares a stage in a single call: it empties the object tables, puts the player in its waiting
 * state, then sets the gameMode to the stage number so that the stage itself runs next. Stage 1,
 * stage 5 and any stage started midway also get fresh values and pictures, while a stage reached
 * from the previous one keeps both.
 */
#include "director/stage_start.h"

#include "core/game_state.h"
#include "director/director.h"
#include "director/texture_sets.h"
#include "render/mesh.h"
#include "render/render.h"

namespace {

void loadRow(const TextureFile& row) { loadScreenTexture(row.slot, row.path); }

void clearObjectTables() {
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  for (BulletLinkRecord& link : g.bulletLinks) link.state = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    g.enemyType[i] = 0;
    g.enemyHp[i] = -10;
  }
  for (int i = 0; i < kEffectSlots; ++i) g.effectKind[i] = 0;
  for (int i = 0; i < kShotSlots; ++i) g.shotKind[i] = 0;
}

void newGameValues(int shotPower) {
  g.hitCount = 0;
  g.chargeGauge = 0;
  g.shotPower = shotPower;
  g.lives = g.playerStock - 1;
  g.bombs = g.hitCountMode != 0 ? 2 : g.bombStock;
  g.score = 0;
  g.scoreFactor = newGameScoreFactor(g.playerStock, g.bombStock, g.difficulty);
}

void loadStagePictures(int stage) {
  loadTextureSet(kStageTextures);
  // Both labels go to texScreen 9, the slot the two stage sets leave open.
  loadRow(g.hitCountMode != 0 ? kStageHitCountLabel : kStageScoreLabel);
  loadTextureSet(kStageTexturesTail);
  if (stage == 5) loadRow(kStage5Label);
  loadLetterTextures(0);
  // Ships 1 and 2 stay loaded: the ranking pages and ship select still draw them.
  if (stage == 3 && g.startedMidway == 1 && g.selectedShip == 3) loadMesh(g.meshShip3, "Xfile/ziki3.X");
  // The range test guards the index: ships 1..3 map to entries 0..2.
  if (g.selectedShip >= 1 && g.selectedShip <= 3) loadTextureSet(kPlayerShotTextures[g.selectedShip - 1]);
}

}  // namespace

// Larger stocks lower the factor and difficulty scales it. Stocks 3 and 2 at difficulty 0 give
// 1.0; stocks 5 and 3 at difficulty 1 give (1 - 0.18 - 0.1) * 1.5 = 1.08.
float newGameScoreFactor(int playerStock, int bombStock, int difficulty) {
  const float stockBombs = static_cast<float>(playerStock * bombStock - 6) * 0.02f;
  const float stock = static_cast<float>(playerStock - 3) * 0.05f;
  const float level = static_cast<float>(difficulty) * 0.5f + 1.0f;
  return ((1.0f - stockBombs) - stock) * level;
}

void runStageStart(int stage) {
  if (stage < 1 || stage > 5) return;
  clearObjectTables();
  g.leftWeaponActive = 0;
  g.rightWeaponActive = 0;
  g.playerState = PlayerState::StageStartWait;
  g.playerStateCounter = 0;
  g.playerRotX = 0.0f;
  g.playerRotY = 0.0f;
  g.playerRotZ = 0.0f;
  g.bossPresent = 0;

  if (stage == 1) {
    newGameValues(0);
    loadStagePictures(stage);
  } else if (stage <= 4) {
    // Going on from the previous stage keeps the score, stock and pictures.
    if (g.startedMidway == 1) {
      newGameValues(2);
      loadStagePictures(stage);
    }
  } else {
    g.chargeGauge = 0;
    // The factor is set again for stage 5 even without a midway start, while score and stock are
    // kept.
    g.scoreFactor = newGameScoreFactor(g.playerStock, g.bombStock, g.difficulty);
    if (g.startedMidway == 1) {
      g.hitCount = 0;
      g.shotPower = 2;
      g.lives = g.playerStock - 1;
      g.bombs = g.hitCountMode != 0 ? 2 : g.bombStock;
      g.score = 0;
    }
    loadStagePictures(stage);
  }

  g.gameMode = stage;
}
