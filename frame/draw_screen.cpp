/*
 * Draws the menu screen or, in a stage, the layers from back to front. Stage objects also move in
 * this pass, so leaving out a call stops that layer's motion.
 */
#include "frame/draw_screen.h"

#include "combat/combat.h"
#include "core/game_state.h"
#include "enemies/enemies.h"
#include "platform/d3dx.h"
#include "render/render.h"
#include "render/screens.h"

using namespace platform;

namespace {

void clearZ() { g.d3dDevice->clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }

// Each layer moves its objects and draws them in one pass.
void drawStage() {
  drawSkyBox();
  drawChargeGauge();
  updateDrawEnemies();
  // With depth cleared, the next layer covers this one whatever its z.
  clearZ();
  updateDrawPlayerShots();
  clearZ();
  updateDrawPlayerShip();
  setBlend(D3DBLEND_ONE, D3DBLEND_ONE);
  updateDrawEffects();
  // Effects alone are additive; later layers need alpha blending back.
  setBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  drawMultiplierMarkers();
  clearZ();
  updateDrawMeshBullets();
  clearZ();
  updateDrawSpriteBullets();
  updatePlayerFlyIn();
  finishStageScreen();
}

}  // namespace

void drawScreen() {
  if (GameMode::isStage(g.gameMode))
    drawStage();
  else
    drawMenuScreen();
}
