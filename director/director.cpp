#include "director/director.h"

#include "core/game_state.h"
#include "director/texture_sets.h"
#include "render/render.h"

namespace {

void loadSet(const TextureSet& set) {
  for (int i = 0; i < set.count; ++i) loadScreenTexture(set.rows[i].slot, set.rows[i].path);
}

template <int N>
void releaseGroup(platform::Texture* (&slots)[N]) {
  for (int i = 0; i < N; ++i) releaseTextureSlot(&slots[i]);
}

void enterTitle() {
  releaseTextureSlot(&g.texBackground);
  releaseTextureSlot(&g.texLaser);
  releaseTextureSlot(&g.texLaserTip);
  releaseGroup(g.texEnemyBullet);
  releaseGroup(g.texDigit);
  releaseGroup(g.texExplosion1);
  releaseGroup(g.texExplosion2);
  releaseGroup(g.texRing);
  loadLetterTextures(1);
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
  loadSet(kTitleTextures);
}

void title() {
  g.modeClock += 1;
  if (g.modeClock == 1) enterTitle();
}

void rankingPage() {
  g.modeClock += 1;
  if (g.modeClock != 1) return;
  loadLetterTextures(0);
  loadSet(kRankingTextures);
  loadSet(kDigitTextures);
}

void options() {
  g.modeClock += 1;
  if (g.modeClock != 1) return;
  g.menuCursor = 5.5f;
  loadSet(kOptionsTextures);
  loadSet(kDigitTextures);
}

void shipSelect() {
  g.modeClock += 1;
  if (g.modeClock == 1) {
    g.playerRotY = 0.0f;
    loadSet(kShipSelectTextures);
    loadSet(kDigitTextures);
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
  } else if (mode >= GameMode::Stage1 && mode <= GameMode::Stage5) {
    runStageScript(mode);
  } else if (mode == GameMode::Options) {
    options();
  } else if (mode == GameMode::ShipSelect) {
    shipSelect();
  } else if (mode >= GameMode::StageStart1 && mode <= GameMode::StageStart5) {
    runStageStart(mode - GameMode::StageStart1 + 1);
  }
}
