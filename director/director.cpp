/*
 * Runs one frame of the screen that gameMode selects. Each non-stage screen adds one to modeClock
 * and loads its pictures when the clock reaches 1, so a change of screen has to leave the clock at
 * 0 or the loading is missed. Stage modes go to the stage scripts and start modes to
 * runStageStart(). A mode that fits no branch does nothing in that frame.
 */
#include "director/director.h"

#include "core/game_state.h"
#include "director/texture_sets.h"
#include "render/render.h"

namespace {

void enterTitle() {
  releaseTextureSlot(&g.texBackground);
  releaseTextureSlot(&g.texLaser);
  releaseTextureSlot(&g.texLaserTip);
  releaseTextureSlots(g.texEnemyBullet);
  releaseTextureSlots(g.texDigit);
  releaseTextureSlots(g.texExplosion1);
  releaseTextureSlots(g.texExplosion2);
  releaseTextureSlots(g.texRing);
  loadLetterTextures(1);
  // The division drops the fraction: a counter of 10,000,000 ticks per second gives 166,666 ticks
  // per frame.
  g.qpcTicksPerFrame = static_cast<uint32_t>(g.qpcFrequency / 60);
  g.menuCursor = -2.5f;
  g.bombActive = 0;
  g.bombFrames = 0;
  g.powerShotActive = 0;
  g.powerShotFrames = 0;
  g.shotBurstActive = 0;
  g.shotBurstFrames = 0;
  g.shieldOn = 0;
  // F12 can leave a game with the continue prompt up; it must not carry into
  // the next game.
  g.continuePromptShown = 0;
  loadTextureSet(kTitleTextures);
}

void title() {
  g.modeClock += 1;
  if (g.modeClock == 1) enterTitle();
}

void rankingPage() {
  g.modeClock += 1;
  if (g.modeClock != 1) return;
  loadLetterTextures(0);
  loadTextureSet(kRankingTextures);
  loadTextureSet(kDigitTextures);
}

void options() {
  g.modeClock += 1;
  if (g.modeClock != 1) return;
  g.menuCursor = 5.5f;
  loadTextureSet(kOptionsTextures);
  loadTextureSet(kDigitTextures);
}

void shipSelect() {
  g.modeClock += 1;
  if (g.modeClock == 1) {
    g.playerRotY = 0.0f;
    loadTextureSet(kShipSelectTextures);
    loadTextureSet(kDigitTextures);
  }
  g.playerRotX = -45.0f;
  g.playerRotZ += 3.0f;
}

}  // namespace

void updateDirector() {
  const int mode = g.gameMode;
  if (mode == GameMode::Title) {
    title();
  } else if (mode >= GameMode::RankingPage4 && mode <= GameMode::RankingPage1) {
    rankingPage();
  } else if (GameMode::isStage(mode)) {
    runStageScript(mode);
  } else if (mode == GameMode::Options) {
    options();
  } else if (mode == GameMode::ShipSelect) {
    shipSelect();
  } else if (mode >= GameMode::StageStart1 && mode <= GameMode::StageStart5) {
    // Relies on the five start modes having consecutive values: StageStart3 - StageStart1 + 1
    // passes stage 3.
    runStageStart(mode - GameMode::StageStart1 + 1);
  }
}

void loadTextureSet(const TextureSet& set) {
  for (int i = 0; i < set.count; ++i) loadScreenTexture(set.rows[i].slot, set.rows[i].path);
}
