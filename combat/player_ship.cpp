/*
 * Runs the player ship as a state machine, with one handler per frame chosen by g.playerState and
 * timed by the shared g.playerStateCounter, which each handler advances before using it. A
 * destroyed ship with lives left goes through the fly-in back to play; without lives it leads to
 * the continue prompt. The ranking states insert the finished game into a table and lead to name
 * entry or straight to the return to the title. The fly-in has its own entry point and its own
 * position fields, which are copied to the player's position when it ends.
 */
#include "combat/player_ship.h"

#include <cmath>

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "render/mesh.h"
#include "render/render.h"

using namespace platform;

namespace {

// Where a new ship appears before it flies in, and where the fly-in ends.
constexpr float kRespawnX = 0.0f;
constexpr float kRespawnY = -7.0f;
constexpr float kFlyInEndX = 0.0f;
constexpr float kFlyInEndY = -6.5f;

// The model pointer refers to a mesh held in the global state; nothing here owns or frees it.
struct ShipLook {
  const MeshRecord* model;
  float sx, sy, sz;
};

// A ship value without a model draws nothing.
ShipLook selectedShipLook() {
  switch (g.selectedShip) {
    case 1: return {&g.meshShip1, 0.7f, 0.8f, 0.7f};
    case 2: return {&g.meshShip2, 0.8f, 0.9f, 1.0f};
    case 3: return {&g.meshShip3, 0.7f, 0.8f, 0.7f};
    default: return {nullptr, 0.7f, 0.8f, 0.7f};
  }
}

// The counter is zeroed along with the state because the fly-in sets up its path on frame 1. The
// player's position stays parked here meanwhile; what is drawn comes from the flyIn fields.
void placeShipForFlyIn() {
  g.playerStateCounter = 0;
  g.playerX = kRespawnX;
  g.playerY = kRespawnY;
  g.playerRotX = 0.0f;
  g.playerRotY = 0.0f;
  g.playerRotZ = 0.0f;
  g.playerState = PlayerState::FlyIn;
}

void drawShield(int c) {
  Device* dev = g.d3dDevice;
  const float fc = static_cast<float>(c);
  dev->setTransform(D3DTS_WORLD, shipPose(8.9f * fc, 11.0f * fc, 7.0f * fc, 1.0f, 1.0f, 1.0f,
                                           g.playerX, g.playerY, g.playerZ));
  const MeshRecord& shield = g.meshShield;
  if (!shield.mesh || !shield.drawMesh) return;
  // The opacity swings between 0.7 and 0.3 over 80 frames: 0.7 at c % 80 = 0, 0.3 at 40, and 0.69
  // at 79, so the wrap does not show.
  const float alpha = std::fabs(0.4f - static_cast<float>(c % 80) * 0.01f) + 0.3f;
  // The scratch block holds 30 materials; a model with more draws the first 30.
  const uint32_t count = shield.numMaterials < static_cast<uint32_t>(kMaterialScratch)
                             ? shield.numMaterials
                             : static_cast<uint32_t>(kMaterialScratch);
  for (uint32_t i = 0; i < count; ++i) {
    // The tint goes into a scratch copy, which leaves the shield model's own materials unchanged.
    Material& tinted = g.materialScratch[i];
    tinted = shield.materials[i];
    tinted.diffuse.a = alpha;
    tinted.ambient.a = alpha;
    tinted.specular.a = alpha;
    tinted.emissive.a = alpha;
    dev->setTexture(0, shield.textures[i]);
    dev->setMaterial(tinted);
    dev->drawSubset(shield.drawMesh, i);
  }
}

// The counter starts from 0 at the end of the fly-in, so frames 2 to 99 are the new ship's
// blinking period. After frame 100 this function no longer writes playerBlink.
void playing() {
  const int c = ++g.playerStateCounter;
  // The bomb keeps the ship unhittable for as long as it runs.
  if (c == 1 || c == 100) {
    if (g.bombActive == 0) g.playerBlink = 0;
  } else if (c >= 2 && c <= 99) {
    g.playerBlink = 1;
  }

  Device* dev = g.d3dDevice;
  // A blinking ship is drawn on every third frame only.
  if (g.playerBlink == 0 || c % 3 == 0) {
    const ShipLook look = selectedShipLook();
    dev->setTransform(D3DTS_WORLD, shipPose(g.playerRotY, g.playerRotZ, g.playerRotX, look.sx,
                                             look.sy, look.sz, g.playerX, g.playerY, g.playerZ));
    if (look.model) renderMesh(*look.model);
  }
  // Back faces are culled for the see-through shield, so its far side does not blend through the
  // near side. Culling is switched off again afterwards.
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  if (g.shieldOn == 1) drawShield(c);
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// The life is taken after 20 frames, not at the moment of the hit. Without lives the wait is 100
// frames; because both tests use >=, a life gained during that wait brings the ship back on the
// next frame.
void destroyed() {
  const int c = ++g.playerStateCounter;
  g.playerBlink = 1;
  if (g.lives >= 1) {
    if (c >= 20) {
      g.lives -= 1;
      g.bombs = g.bombStock;
      placeShipForFlyIn();
    }
  } else if (c >= 100) {
    // Lives below 0 (stock 0 left by F12, so not in hit-count mode) end the
    // game the same way instead of leaving the ship dead for good.
    g.continuePromptShown = 1;
    g.continueCursor = 2.6f;
    g.continueFrames = 359;
    g.playerState = PlayerState::ContinuePrompt;
  }
}

// Holds the ship for 99 frames and starts the fly-in on the 100th. Only the wait after a continue
// refills the bombs.
void waitThenFlyIn(bool refillBombs) {
  const int c = ++g.playerStateCounter;
  g.playerBlink = 1;
  if (c < 100) return;
  if (refillBombs) g.bombs = g.bombStock;
  placeShipForFlyIn();
}

// The insert must happen once, so all work is tied to frame 1. Code that selects one of the
// ranking states must therefore zero the counter too, or the state never moves on.
void enterRanking(bool hits, bool allClear) {
  const int c = ++g.playerStateCounter;
  if (c != 1) return;
  // 100 marks an all-clear in the row; otherwise the game mode at the end of play is stored.
  const int stage = allClear ? 100 : g.gameMode;
  const int placed = hits ? insertRankingEntry(g.hitRanking, g.hitCount, true, stage)
                          : insertRankingEntry(g.scoreRanking, g.score, false, stage);
  g.playerStateCounter = 0;
  g.playerState = placed ? PlayerState::NameEntry : PlayerState::ReturnToTitle;
}

void returnToTitle() {
  const int c = ++g.playerStateCounter;
  if (c >= 200) {
    g.modeClock = 0;
    g.gameMode = GameMode::Title;
  }
}

// Draws the entry and enforces the time limit of 6000 frames; the letters and cursor are not
// changed here.
void nameEntry() {
  const int c = ++g.playerStateCounter;
  drawNameEntry(c);
  if (c >= 6000) {
    g.playerStateCounter = 0;
    g.playerState = PlayerState::ReturnToTitle;
  }
}

}  // namespace

int insertRankingEntry(RankingRow* rows, int value, bool fewerIsBetter, int stageReached) {
  bool lastCounts = false;
  // Going from the bottom up, each row that the value beats or equals overwrites nameEntryRow, so
  // the last write is the highest place. This needs sorted rows. A score of 500 against 600, 500,
  // 400 passes the last two and lands on the old 500's row.
  for (int r = kRankingRows - 1; r >= 0; --r) {
    const bool counts = fewerIsBetter ? value <= rows[r].value : value >= rows[r].value;
    if (!counts) continue;
    g.nameEntryRow = r;
    g.nameCursor = 0;
    if (r == kRankingRows - 1) lastCounts = true;
  }
  if (!lastCounts) return 0;

  const int top = g.nameEntryRow;
  // Copying from the bottom up saves each row before it is overwritten. The old last row drops
  // out; if the new entry is itself last, the loop does not run.
  for (int r = kRankingRows - 2; r >= top; --r) {
    RankingRow& to = rows[r + 1];
    const RankingRow& from = rows[r];
    for (int k = 0; k < 5; ++k) to.name[k] = from.name[k];
    to.value = from.value;
    to.ship = from.ship;
    to.stageReached = from.stageReached;
    to.difficulty = from.difficulty;
  }
  RankingRow& row = rows[top];
  for (int k = 0; k < 5; ++k) row.name[k] = 0;
  row.value = value;
  row.ship = g.selectedShip;
  row.stageReached = stageReached;
  row.difficulty = g.difficulty;
  return 1;
}

void drawNameEntry(int counter) {
  // Guards the array reads below against a row index outside the table.
  if (g.nameEntryRow < 0 || g.nameEntryRow >= kRankingRows) return;
  drawNumber(2, 6.0f, 0.0f, 0.4f, static_cast<float>(g.nameEntryRow + 1));
  // The table is chosen by hitCountMode here but by the entry state in enterRanking, so the two
  // must agree for the right row to show.
  const RankingRow& row =
      g.hitCountMode == 1 ? g.hitRanking[g.nameEntryRow] : g.scoreRanking[g.nameEntryRow];
  // The letter under the cursor shows for 15 frames and is hidden for the next 15.
  const bool cursorHidden = counter % 30 > 14;
  for (int i = 0; i < 5; ++i) {
    if (i == g.nameCursor && cursorHidden) continue;
    drawLetter(row.name[i], 5.0f - 0.7f * static_cast<float>(i), 0.0f, 0.4f, 0.4f);
  }
}

// The state is read once per call, so a state set by a handler gets its own handler on the next
// call.
void updateDrawPlayerShip() {
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 1);
  switch (g.playerState) {
    case PlayerState::Destroyed: destroyed(); break;
    case PlayerState::Playing: playing(); break;
    case PlayerState::StageStartWait: waitThenFlyIn(false); break;
    case PlayerState::ContinueWait: waitThenFlyIn(true); break;
    case PlayerState::EnterScoreRanking: enterRanking(false, false); break;
    case PlayerState::EnterScoreRankingAllClear: enterRanking(false, true); break;
    case PlayerState::EnterHitRanking: enterRanking(true, false); break;
    case PlayerState::EnterHitRankingAllClear: enterRanking(true, true); break;
    case PlayerState::ReturnToTitle: returnToTitle(); break;
    case PlayerState::NameEntry: nameEntry(); break;
    default: break;  // the fly-in and the continue prompt run elsewhere
  }
}

// Frames 1 to 60 climb and fall back while spinning, frames 61 to 160 glide to the end point, and
// frame 161 hands over to play.
void updatePlayerFlyIn() {
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 1);
  if (g.playerState != PlayerState::FlyIn) return;
  const int c = ++g.playerStateCounter;
  const float fc = static_cast<float>(c);
  g.playerBlink = 1;
  // Repeated on each fly-in frame, so bullets fired meanwhile are cleared too.
  bulletWipe();

  if (c == 1) {
    g.flyInX = 1.5f;
    g.flyInY = -10.0f;
    g.flyInZ = 9.0f;
    g.flyInHeading = headingTo(1.5f, -10.0f, 1.5f, 1.0f);
    g.flyInDistance = 11.0f;
    g.flyInYaw = 120.0f;
  }
  if (c == 61) {
    g.flyInHeading = headingTo(g.flyInX, g.flyInY, kFlyInEndX, kFlyInEndY);
    g.flyInDistance = distance2D(g.flyInX, g.flyInY, kFlyInEndX, kFlyInEndY);
    g.flyInYaw = 0.0f;
  }
  if (c == 161) {
    g.playerX = g.flyInX;
    g.playerY = g.flyInY;
    g.playerZ = 0.0f;
    g.playerRotY = 0.0f;
    g.playerBlink = 1;
    // Zeroed so that play starts at frame 1 and runs its blinking period.
    g.playerStateCounter = 0;
    g.playerState = PlayerState::Playing;
  } else {
    if (c >= 1 && c <= 10) {
      moveByHeading(g.flyInHeading, g.flyInDistance * 0.09f, &g.flyInX, &g.flyInY);
      g.flyInYaw += 20.0f;
    }
    if (c >= 10 && c <= 60) {
      // With a distance of 11 the step falls from 0.49 at frame 10 to -0.01 at frame 20, so the
      // ship slows and then drifts backwards, at most 0.09 a frame. Frame 10 runs both this block
      // and the one before it.
      float step = g.flyInDistance * 0.09f - fc * 0.05f;
      if (step < -0.09f) step = -0.09f;
      moveByHeading(g.flyInHeading, step, &g.flyInX, &g.flyInY);
      g.flyInYaw += 20.0f;
    }
    if (c >= 61) {
      // A hundred steps of one hundredth of the distance finish the glide at frame 160, just as z
      // has come down from 9 to 0 in steps of 0.09.
      moveToward(g.flyInHeading, g.flyInDistance * 0.01f, kFlyInEndX, kFlyInEndY, &g.flyInX,
                 &g.flyInY);
      g.flyInZ -= 0.09f;
      g.flyInTargetYaw = (fc - 61.0f) * 0.45f + 315.0f;
      if (g.flyInTargetYaw >= 360.0f) g.flyInTargetYaw = 0.0f;
      g.flyInYaw = turnTowardHeading(g.flyInTargetYaw, g.flyInYaw, 6.0f);
    }
  }

  const ShipLook look = selectedShipLook();
  g.d3dDevice->setTransform(D3DTS_WORLD, shipPose(g.flyInYaw, g.playerRotZ, g.playerRotX, look.sx,
                                                   look.sy, look.sz, g.flyInX, g.flyInY, g.flyInZ));
  if (look.model) renderMesh(*look.model);
}
