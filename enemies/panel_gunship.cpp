// Ordinary enemies 1, 3 and 4 and the panels of the panel gunship.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"

namespace {

// ---- per-type constants --------------------------------------------------------
constexpr float kFighterScale = 0.7f;
constexpr float kFighterRadius = 0.5f;
constexpr int kFighterPoints = 380;
constexpr float kFighterBlast = 0.9f;
constexpr float kFighterBound = 12.0f;
constexpr float kFighterBox = 8.0f;

constexpr float kHoverScaleX = 0.8f, kHoverScaleY = 1.0f, kHoverScaleZ = 0.7f;
constexpr float kHoverRadius = 0.8f;
constexpr int kHoverPoints = 1850;
constexpr float kHoverBlast = 1.4f;
constexpr float kHoverBound = 12.0f;
constexpr float kHoverBox = 9.0f;

constexpr float kGunshipScaleX = 2.6f, kGunshipScaleY = 2.7f, kGunshipScaleZ = 2.6f;
constexpr float kGunshipRadius = 2.6f;
constexpr int kGunshipPoints = 8530;
constexpr float kGunshipBlast = 2.9f;
constexpr float kGunshipBound = 12.0f;
constexpr float kGunshipBoxX = 10.0f, kGunshipBoxY = 9.0f;
constexpr float kGunshipMuzzle = 2.15f;

constexpr int kPanelsClose = 1;
constexpr int kPanelsOpen = 2;

// Fighter's aimed needles by fire tier (index ft + 1).
struct FighterTier {
  float guard;
  bool hasFloor;
  int needles;
};
constexpr FighterTier kFighterTiers[8] = {
    {1.2f, true, 1}, {1.2f, true, 1}, {1.2f, true, 1}, {1.2f, true, 1},
    {0.8f, true, 3}, {0.8f, true, 3}, {0.8f, false, 5}, {0.8f, false, 5},
};


int fighterPeriod(int ft) {
  if (ft <= 0) return 20 * (6 - ft);
  if (ft <= 2) return 20 * (7 - ft);
  if (ft <= 4) return 20 * (8 - ft);
  return 20 * (9 - ft);
}

float fighterFloor(int ft) {
  const float f = static_cast<float>(ft);
  if (ft <= 0) return -2.0f - f;
  if (ft <= 2) return -3.0f - 0.5f * f;
  return -4.0f - 0.5f * f;
}

float fighterSpeed(int ft) {
  const float f = static_cast<float>(ft);
  if (ft <= 0) return 0.05f;
  if (ft <= 2) return 0.05f + 0.01f * f;
  if (ft <= 4) return 0.07f + 0.03f * (f - 3.0f);
  return 0.09f + 0.03f * (f - 5.0f);
}

void setWorld(int s, float sx, float sy, float sz) {
  const platform::Matrix world = meshWorldMatrix(s, sx, sy, sz);
  g.d3dDevice->setTransform(platform::D3DTS_WORLD, world);
}

void scaleRgb(platform::ColorValue& c, float f) {
  c.r *= f;
  c.g *= f;
  c.b *= f;
}

// The fighter's normal look: darker the deeper it flies.
void drawFighterShaded(int s) {
  const MeshRecord& model = g.meshEnemy1;
  if (model.mesh == nullptr || model.drawMesh == nullptr) return;
  const float z = g.enemyZ[s];
  const float f = z <= -9.0f ? 0.37f : 1.0f + 0.07f * z;
  // Only subsets with both a material and a texture entry; past the scratch
  // table a frame-local entry stands in.
  uint32_t n = model.numMaterials;
  if (model.materials.size() < n) n = static_cast<uint32_t>(model.materials.size());
  if (model.textures.size() < n) n = static_cast<uint32_t>(model.textures.size());
  for (uint32_t i = 0; i < n; ++i) {
    platform::Material spare;
    platform::Material& m =
        i < static_cast<uint32_t>(kMaterialScratch) ? g.materialScratch[i] : spare;
    m = model.materials[i];
    scaleRgb(m.diffuse, f);
    scaleRgb(m.ambient, f);
    scaleRgb(m.specular, f);
    scaleRgb(m.emissive, f);
    g.d3dDevice->setTexture(0, model.textures[i]);
    g.d3dDevice->setMaterial(m);
    g.d3dDevice->drawSubset(model.drawMesh, i);
  }
}

bool outsideBound(int s, float b) {
  const float x = g.enemyX[s], y = g.enemyY[s];
  return x <= -b || x >= b || y <= -b || y >= b;
}

// ---- Fighter -----------------------------------------------------------------

void fighterMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode == LeaveMoveMode) {
    leaveTurnAway(s, 0.1f, 0.2f);
    g.enemyRotY[s] = turnTowardHeading(0.0f, g.enemyRotY[s], 3.0f);
    g.enemyRotX[s] = turnTowardHeading(0.0f, g.enemyRotX[s], 3.0f);
    return;
  }
  if (mode < 1 || mode > 3) return;
  const float t = static_cast<float>(g.enemyTimer[s]);
  const int counter = ++g.enemyMoveCounter[s];
  switch (mode) {
    case 1:
      if (counter == 1) {
        resetRotations(s, g.enemyParamF0[s]);
      }
      g.enemyRotY[s] += g.enemyParamF2[s];
      moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
      hittableBox(s, kFighterBox);
      break;
    case 2:
      if (counter == 1) {
        resetRotations(s, g.enemyParamF0[s]);
      }
      if (g.enemyParamF2[s] <= t && t <= g.enemyParamF2[s] + g.enemyParamF3[s]) {
        g.enemyRotZ[s] += g.enemyParamF4[s];
        if (g.enemyParamF4[s] >= 0.0f) {
          if (g.enemyRotY[s] > -66.0f) g.enemyRotY[s] -= 3.0f;
        } else if (g.enemyRotY[s] < 66.0f) {
          g.enemyRotY[s] += 3.0f;
        }
        moveSlot(s, g.enemyRotZ[s], g.enemyParamF5[s]);
      } else {
        if (g.enemyRotY[s] != 0.0f) g.enemyRotY[s] += g.enemyRotY[s] < 0.0f ? 3.0f : -3.0f;
        moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
      }
      hittableBox(s, kFighterBox);
      break;
    case 3: {
      if (counter == 1) {
        resetRotations(s, g.enemyParamF0[s]);
        g.enemyParamI9[s] = g.enemyAttackMode[s];
        g.enemyAttackMode[s] = 0;
        g.enemyAttackCounter[s] = 0;
        g.enemyParamF8[s] = g.enemyZ[s];
        g.enemyParamF9[s] = g.enemyParamF1[s];
      }
      const float loopEnd = g.enemyParamF2[s] + g.enemyParamF3[s];
      const float len = g.enemyParamF3[s];
      // A loop of no length would divide by zero: it just has no turning frames.
      if (g.enemyParamF2[s] <= t && t <= loopEnd && len != 0.0f) {
        const float d = 180.0f / len;
        g.enemyRotX[s] += d;
        g.enemyRotY[s] += d;
        g.enemyParamF1[s] -= 2.0f * g.enemyParamF9[s] / len;
        g.enemyZ[s] -= g.enemyParamF8[s] / len;
      }
      moveSlot(s, g.enemyRotZ[s], t <= loopEnd ? g.enemyParamF1[s] : g.enemyParamF4[s]);
      if (t < loopEnd) {
        g.enemyHittable[s] = 0;
      } else if (g.enemyX[s] >= -8.0f && g.enemyX[s] <= 8.0f && g.enemyY[s] >= -8.0f &&
                 g.enemyY[s] <= 8.0f) {
        g.enemyHittable[s] = 1;
        g.enemyAttackMode[s] = g.enemyParamI9[s];
      } else {
        g.enemyHittable[s] = 0;
      }
      break;
    }
  }
}

void fighterAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const FighterTier& tier = kFighterTiers[ft + 1];
  const int a = ++g.enemyAttackCounter[s];
  if (playerBoxGuard(s, tier.guard)) return;
  if (tier.hasFloor && g.enemyY[s] < fighterFloor(ft)) return;
  if (a % fighterPeriod(ft) != g.enemyParamI0[s]) return;
  const float aim = aimAtPlayer(s);
  const float speed = fighterSpeed(ft);
  const float first = aim - static_cast<float>((tier.needles - 1) / 2);
  for (int i = 0; i < tier.needles; ++i)
    fireFromCentre(s, first + static_cast<float>(i), speed, BulletKind::Needle);
}

// ---- HoverTurretShip ---------------------------------------------------------

void hoverStartBob(int s) {
  g.enemyMoveMode[s] = 3;
  g.enemyParamF7[s] = g.enemyY[s];
  g.enemyParamF8[s] = 0.0f;
  g.enemyParamI9[s] = 90;
}

float hoverTargetY(int s) {
  const float y = g.playerY + g.enemyParamF0[s];
  return y >= 7.0f ? 7.0f : y;
}

void hoverMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != LeaveMoveMode && (mode < 1 || mode > 3)) return;
  const int counter = ++g.enemyMoveCounter[s];
  const float c = static_cast<float>(counter);
  switch (g.enemyMoveMode[s]) {
    case 1: {
      if (counter == 1) {
        g.enemyRotX[s] = 0.0f;
        g.enemyRotY[s] = 0.0f;
        g.enemyParamF9[s] = g.enemyX[s];
        g.enemyParamF8[s] = g.enemyY[s];
        g.enemyParamF7[s] =
            headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
        g.enemyRotZ[s] = g.enemyParamF7[s];
      }
      turnToPlayer(s, g.enemyParamF6[s]);
      if (c <= g.enemyParamF2[s]) {
        const float step = distance2D(g.enemyParamF9[s], g.enemyParamF8[s], g.enemyParamF0[s],
                                      g.enemyParamF1[s]) /
                           g.enemyParamF2[s];
        moveToward(g.enemyParamF7[s], step, g.enemyParamF0[s], g.enemyParamF1[s], &g.enemyX[s],
                   &g.enemyY[s]);
      }
      if (c > g.enemyParamF2[s] + g.enemyParamF3[s])
        moveSlot(s, g.enemyParamF4[s], g.enemyParamF5[s]);
      hittableBox(s, kHoverBox);
      break;
    }
    case 2:
      if (counter == 1) {
        g.enemyParamF9[s] = g.playerY + g.enemyParamF0[s];
        g.enemyRotZ[s] = 180.0f;
        g.enemyParamF8[s] = 180.0f;
        g.enemyHittable[s] = 1;
      }
      turnToPlayer(s, 1.2f);
      if (c <= g.enemyParamF5[s]) {
        if (g.playerY + g.enemyParamF0[s] >= g.enemyY[s]) {
          hoverStartBob(s);
          g.enemyParamF9[s] = hoverTargetY(s);
        }
        moveToward(g.enemyParamF8[s], g.enemyParamF1[s], g.enemyX[s], g.enemyParamF9[s],
                   &g.enemyX[s], &g.enemyY[s]);
      } else {
        moveSlot(s, 0.0f, 0.1f);
      }
      break;
    case 3:
      // Normally entered from move 2; spawned straight into the bob, it
      // starts from where it stands with move 2's phase.
      if (counter == 1) {
        g.enemyParamF7[s] = g.enemyY[s];
        g.enemyParamI9[s] = 90;
      }
      turnToPlayer(s, g.enemyParamF4[s]);
      if (c <= g.enemyParamF5[s]) {
        g.enemyParamF8[s] = g.playerY + g.enemyParamF0[s] < g.enemyParamF7[s] ? 180.0f : 0.0f;
        g.enemyParamF9[s] = hoverTargetY(s);
        g.enemyParamF6[s] = g.enemyX[s];
        moveToward(g.enemyParamF8[s], g.enemyParamF2[s], g.enemyX[s], g.enemyParamF9[s],
                   &g.enemyParamF6[s], &g.enemyParamF7[s]);
        g.enemyY[s] =
            g.enemyParamF7[s] + headingY(static_cast<float>(g.enemyParamI9[s]), g.enemyParamF3[s]);
      } else {
        moveSlot(s, 0.0f, 0.1f);
      }
      g.enemyParamI9[s] += 2;
      hittableBox(s, kHoverBox);
      break;
    case LeaveMoveMode:
      g.enemyRotZ[s] = turnTowardHeading(0.0f, g.enemyRotZ[s], 5.0f);
      moveSlot(s, 0.0f, 0.1f);
      g.enemyAttackMode[s] = 0;
      g.enemyHittable[s] = 0;
      break;
  }
}

void hoverDartPair(int s, float speed) {
  const float h = g.enemyRotZ[s];
  fireFromMuzzle(s, h + 10.0f, 1.0f, h, speed, BulletKind::DartA);
  fireFromMuzzle(s, h - 10.0f, 1.0f, h, speed, BulletKind::DartA);
}

void hoverNeedlePair(int s, float spread, float speed) {
  const float h = g.enemyRotZ[s];
  fireFromMuzzle(s, h + 30.0f, 0.9f, h + spread, speed, BulletKind::Needle);
  fireFromMuzzle(s, h - 30.0f, 0.9f, h - spread, speed, BulletKind::Needle);
}

void hoverAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const int c = ++g.enemyAttackCounter[s];
  const float f = static_cast<float>(ft);
  if (ft == -1) {
    if (c % 80 == s) hoverDartPair(s, 0.07f);
  } else if (ft <= 2) {
    const int p = 10 * (12 - ft);
    if (c % p == 1) hoverNeedlePair(s, 20.0f, 0.05f);
    if (c % p == p / 2) hoverDartPair(s, 0.07f);
  } else if (ft <= 4) {
    const int p = 15 * (9 - ft);
    if (c % p == 1) hoverNeedlePair(s, 20.0f, 0.03f + 0.01f * f);
    if (c % p == p / 2) hoverDartPair(s, 0.05f + 0.01f * f);
  } else {
    if (c % (145 - 15 * ft) == s % 20)
      for (int k = 0; k < 2; ++k)
        hoverNeedlePair(s, 20.0f * static_cast<float>(k + 1),
                        0.03f + 0.01f * f - 0.02f * static_cast<float>(k));
    if (c % (15 * (9 - ft)) == s % 20) hoverDartPair(s, 0.05f + 0.01f * f);
  }
}

// ---- PanelGunship ------------------------------------------------------------

void panelCommand(int s, int command) {
  const int p = g.enemyParamI9[s];
  if (!isEnemySlot(p)) return;
  g.enemyHitFlash[p] = command;
  g.enemyHitFlashCounter[p] = 0;
}

void gunshipBox(int s) {
  const float x = g.enemyX[s], y = g.enemyY[s];
  g.enemyHittable[s] =
      (x >= -kGunshipBoxX && x <= kGunshipBoxX && y >= -kGunshipBoxY && y <= kGunshipBoxY) ? 1
                                                                                          : 0;
}

// Moves 1 and 2 share the glide in, turning to face down the field halfway.
void gunshipGlideIn(int s, int counter) {
  const float c = static_cast<float>(counter);
  if (counter == 1) {
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
    g.enemyParamF9[s] = g.enemyX[s];
    g.enemyParamF8[s] = g.enemyY[s];
    g.enemyParamF6[s] = headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
    g.enemyRotZ[s] = g.enemyParamF6[s];
    g.enemyParamF5[s] = angleDifference(g.enemyParamF6[s], 180.0f);
  }
  const float f2 = g.enemyParamF2[s];
  if (c <= f2) {
    const float step =
        distance2D(g.enemyParamF9[s], g.enemyParamF8[s], g.enemyParamF0[s], g.enemyParamF1[s]) /
        f2;
    moveToward(g.enemyParamF6[s], step, g.enemyParamF0[s], g.enemyParamF1[s], &g.enemyX[s],
               &g.enemyY[s]);
    if (c >= f2 / 2.0f)
      g.enemyRotZ[s] = turnTowardHeading(180.0f, g.enemyRotZ[s], g.enemyParamF5[s] / (f2 / 2.0f));
  }
}

void gunshipMove(int s) {
  if (g.enemyMoveMode[s] == LeaveMoveMode) {
    leaveTurnAway(s, 0.0f, 0.1f);
    if (g.enemyMoveCounter[s] == 1) panelCommand(s, kPanelsClose);
    return;
  }
  if (g.enemyMoveMode[s] < 1 || g.enemyMoveMode[s] > 3) return;
  const int counter = ++g.enemyMoveCounter[s];
  const float c = static_cast<float>(counter);
  const float f2 = g.enemyParamF2[s];
  const float f3 = g.enemyParamF3[s];
  switch (g.enemyMoveMode[s]) {
    case 1:
      gunshipGlideIn(s, counter);
      if (c == f2) {
        g.enemyAttackMode[s] = 1;
        g.enemyAttackCounter[s] = 0;
      }
      if (c == f2 + 233.0f) g.enemyParamF5[s] = angleDifference(g.enemyRotZ[s], 0.0f);
      if (f2 + 235.0f <= c && c <= f2 + 270.0f)
        g.enemyRotZ[s] = turnTowardHeading(0.0f, g.enemyRotZ[s], g.enemyParamF5[s] * 0.0285714287f);
      if (c >= f2 + 280.0f) moveSlot(s, 0.0f, f3);
      gunshipBox(s);
      break;
    case 2:
      gunshipGlideIn(s, counter);
      if (c == f2) {
        g.enemyAttackMode[s] = 2;
        g.enemyAttackCounter[s] = 0;
      }
      if (c == f2 + f3) g.enemyParamF5[s] = angleDifference(g.enemyRotZ[s], 0.0f);
      if (f2 + f3 + 2.0f <= c && c <= f2 + f3 + 57.0f)
        g.enemyRotZ[s] = turnTowardHeading(0.0f, g.enemyRotZ[s], g.enemyParamF5[s] * 0.0181818176f);
      if (c >= f2 + f3 + 67.0f) moveSlot(s, 0.0f, g.enemyParamF4[s]);
      gunshipBox(s);
      break;
    case 3: {
      const float f0 = g.enemyParamF0[s];
      if (counter == 2) {
        resetRotations(s, f0);
        g.enemyAttackCounter[s] = 0;
        g.enemyAttackMode[s] = 3;
      }
      if (c <= f2) moveSlot(s, f0, g.enemyParamF1[s]);
      if (f2 < c && c <= f2 + f3) moveSlot(s, f0, g.enemyParamF4[s]);
      if (c == f2 + f3) g.enemyParamF9[s] = angleDifference(g.enemyRotZ[s], f0);
      if (f2 + f3 < c && c <= f2 + f3 + 55.0f)
        g.enemyRotZ[s] = turnTowardHeading(f0, g.enemyRotZ[s], g.enemyParamF9[s] / 55.0f);
      if (c > f2 + f3 + 55.0f) moveSlot(s, 180.0f, g.enemyParamF5[s]);
      gunshipBox(s);
      break;
    }
  }
}

void largePair(int s, float heading, float speed) {
  const float h = g.enemyRotZ[s];
  fireFromMuzzle(s, h + 70.0f, kGunshipMuzzle, heading, speed, BulletKind::LargeBullet);
  fireFromMuzzle(s, h - 70.0f, kGunshipMuzzle, heading, speed, BulletKind::LargeBullet);
}

void gunshipBroadside(int s, int a) {
  const bool right = g.enemyX[s] >= 0.0f;
  const float side = right ? 90.0f : 270.0f;
  if (a == 1) {
    panelCommand(s, kPanelsOpen);
    g.enemyParamF7[s] = angleDifference(g.enemyRotZ[s], side);
  }
  if (a == 221) {
    g.enemyAttackMode[s] = 0;
    panelCommand(s, kPanelsClose);
  }
  if (a <= 40) {
    g.enemyRotZ[s] = turnTowardHeading(side, g.enemyRotZ[s], g.enemyParamF7[s] * 0.025f);
    return;
  }
  if (a > 220) return;
  g.enemyRotZ[s] = turnTowardHeading(right ? 270.0f : 90.0f, g.enemyRotZ[s], 1.0f);
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const float f = static_cast<float>(ft);
  int period, pairs;
  if (ft <= 0) {
    period = 3 * (5 - ft);
    pairs = 1;
  } else if (ft <= 2) {
    period = 16 - 3 * ft;
    pairs = 1;
  } else if (ft <= 4) {
    period = 19 - 3 * ft;
    pairs = 2;
  } else {
    period = 2 * (10 - ft);
    pairs = 4;
  }
  if (a % period != 1) return;
  for (int k = 0; k < pairs; ++k) {
    const float kf = static_cast<float>(k);
    const float h = g.enemyRotZ[s];
    if (ft <= 0)
      largePair(s, h, 0.06f);
    else if (ft <= 2)
      largePair(s, h, 0.06f + 0.02f * f);
    else if (ft <= 4)
      largePair(s, h - 12.0f * kf, 0.07f + 0.02f * (f - 3.0f) + 0.01f * kf);
    else
      largePair(s, h - 8.0f * kf, 0.1f + 0.02f * (f - 5.0f) - 0.01f * kf);
  }
}

void gunshipMissiles(int s, int a) {
  turnToPlayer(s, 1.0f);
  if (a == 1) panelCommand(s, kPanelsOpen);
  const int ft = fireTier();
  if (a >= 40 && (ft == 1 || ft == 2)) {
    const int d = g.difficulty;
    const int p = 20 * (5 - d);
    for (int side = 0; side < 2; ++side) {
      if (a % p != (side == 0 ? 0 : p / 2)) continue;
      const float h = g.enemyRotZ[s];
      const float muzzle = side == 0 ? h + 75.0f : h - 75.0f;
      for (int i = 0; i < d + 3; ++i)
        spawnLinkedBullet(g.enemyX[s], g.enemyY[s], g.enemyZ[s], 0.2f, 1.0f, 70.0f, 0.0f, 20.0f,
                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, h + 70.0f - 70.0f * static_cast<float>(i),
                          0.1f, muzzle, kGunshipMuzzle, BulletKind::HomingComet);
    }
  }
  if (static_cast<float>(a) >= g.enemyParamF3[s]) {
    g.enemyAttackMode[s] = 0;
    panelCommand(s, kPanelsClose);
  }
}

void gunshipSpray(int s, int a) {
  turnToPlayer(s, 1.0f);
  if (a == 1) panelCommand(s, kPanelsOpen);
  if (static_cast<float>(g.enemyMoveCounter[s]) == g.enemyParamF2[s] + g.enemyParamF3[s]) {
    g.enemyAttackMode[s] = 0;
    panelCommand(s, kPanelsClose);
  }
  const int ft = fireTier();
  const float f = static_cast<float>(ft);
  if (a % (58 - 6 * ft) == 0) largePair(s, g.enemyRotZ[s], 0.07f + 0.01f * f);
  if (a % (20 * (9 - ft)) == 0) {
    for (int n = 0; n < 2 * ft + 7; ++n) {
      for (int side = 0; side < 2; ++side) {
        const float h = g.enemyRotZ[s];
        const float muzzle = side == 0 ? h + 70.0f : h - 70.0f;
        const float speedDraw = static_cast<float>(rand15()) * (30.0f / 32767.0f);
        const float speed = 0.02f + 0.01f * (f + 1.0f) + 0.001f * speedDraw;
        const float headingDraw = static_cast<float>(rand15()) * (1400.0f / 32767.0f);
        const float heading = h + 70.0f - 0.1f * headingDraw;
        fireFromMuzzle(s, muzzle, kGunshipMuzzle, heading, speed, BulletKind::SpinningBullet);
      }
    }
  }
}

// The attack counter runs whatever the tier: the panels must close when it ends.
void gunshipAttack(int s) {
  const int mode = g.enemyAttackMode[s];
  if (mode < 1 || mode > 3) return;
  const int a = ++g.enemyAttackCounter[s];
  if (mode == 1)
    gunshipBroadside(s, a);
  else if (mode == 2)
    gunshipMissiles(s, a);
  else
    gunshipSpray(s, a);
}

void drawPanels(int s, int owner) {
  const MeshRecord& model = g.meshEnemy4Part1;
  struct PanelPose {
    float rotY;
    float foldSign;
    float x;
    float zSign;
  };
  static constexpr PanelPose kPoses[4] = {
      {0.0f, 1.0f, -2.15f, 1.0f},
      {3.1415927f, -1.0f, -2.15f, -1.0f},
      {0.0f, 1.0f, 2.15f, 1.0f},
      {3.1415927f, -1.0f, 2.15f, -1.0f},
  };
  // Multiplied strictly left to right, the owner's factors one by one: the
  // rounding of each product is part of the picture.
  platform::Matrix ownerY, ownerZ, ownerX, ownerAt, m, t;
  platform::matrixRotationY(&ownerY, g.enemyRotY[owner] * kDegToRad);
  platform::matrixRotationZ(&ownerZ, g.enemyRotZ[owner] * kDegToRad);
  platform::matrixRotationX(&ownerX, g.enemyRotX[owner] * kDegToRad);
  platform::matrixTranslation(&ownerAt, g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]);
  for (const PanelPose& pose : kPoses) {
    platform::matrixScaling(&t, 0.5f, 0.55f, 1.3f);
    platform::matrixMultiply(&m, &uprightMatrix, &t);
    platform::matrixRotationY(&t, pose.rotY);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationX(&t, pose.foldSign * g.enemyRotX[s] * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixTranslation(&t, pose.x, g.enemyParamF0[s], pose.zSign * g.enemyParamF1[s]);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixMultiply(&m, &m, &ownerY);
    platform::matrixMultiply(&m, &m, &ownerZ);
    platform::matrixMultiply(&m, &m, &ownerX);
    platform::matrixMultiply(&m, &m, &ownerAt);
    g.d3dDevice->setTransform(platform::D3DTS_WORLD, m);
    renderMeshEx(model, nullptr, true);
  }
}

}  // namespace

void runFighter(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kFighterBound);
  if (g.enemyTimer[s] == 1) {
    g.enemyHp[s] = 5 * g.gameMode + 20;
    const int ft = fireTier();
    if (tierInTable(ft)) {
      const int r = rand15();
      g.enemyParamI0[s] =
          ftol(static_cast<float>(r * fighterPeriod(ft)) * (1.0f / 32767.0f));
    }
  }
  enemyShotTests(s, kFighterRadius);
  if (g.enemyHp[s] <= 0) killSequence(s, kFighterPoints, &g.sndExplosion2, kFighterBlast);
  g.killMultiplier = 1;
  fighterMove(s);
  fighterAttack(s);

  setWorld(s, kFighterScale, kFighterScale, kFighterScale);
  if (g.enemyHitFlash[s] == 100)
    hitFlash(s, g.meshEnemy1, true);
  else if (g.enemyHitFlash[s] == 0)
    drawFighterShaded(s);
}

void runHoverTurretShip(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    g.enemyHittable[s] = 0;
    g.enemyHp[s] = 300 * g.shotPower + 300;
  }
  enemyShotTests(s, kHoverRadius);
  if (g.enemyTimer[s] >= 10 && g.enemyHp[s] <= 0)
    killSequence(s, kHoverPoints, &g.sndExplosion3, kHoverBlast);
  offScreenRemoval(s, kHoverBound, true);
  hoverMove(s);
  hoverAttack(s);

  setWorld(s, kHoverScaleX, kHoverScaleY, kHoverScaleZ);
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = true;
  drawEnemyModel(s, g.meshEnemy3, look);
}

void runPanelGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  enemyShotTests(s, kGunshipRadius);
  if (g.enemyTimer[s] >= 10 && g.enemyHp[s] <= 0)
    killSequence(s, kGunshipPoints, &g.sndExplosion3, kGunshipBlast);
  g.killMultiplier = 1;
  if (g.enemyTimer[s] == 1) {
    g.enemyHp[s] = 1500 * g.shotPower + 4000;
    const int panels = spawnEnemy(EnemyType::PanelGunshipPanels, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = panels;
    g.enemyParamI0[panels] = s;
    g.enemyAttackMode[s] = 0;
    g.enemyHittable[s] = 0;
  }
  if (g.enemyTimer[s] >= 50 && outsideBound(s, kGunshipBound)) {
    offScreenRemoval(s, kGunshipBound, true);
    if (isEnemySlot(g.enemyParamI9[s])) g.enemyType[g.enemyParamI9[s]] = 0;
  }
  gunshipMove(s);
  gunshipAttack(s);

  setWorld(s, kGunshipScaleX, kGunshipScaleY, kGunshipScaleZ);
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = true;
  drawEnemyModel(s, g.meshEnemy4, look);
}

void runPanelGunshipPanels(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 1;
  if (g.enemyTimer[s] == 1) {
    g.enemyParamF0[s] = 0.8f;
    g.enemyParamF1[s] = 1.0f;
    g.enemyRotX[s] = -90.0f;
  }
  const int command = g.enemyHitFlash[s];
  if (command == kPanelsClose || command == kPanelsOpen) {
    const int c = ++g.enemyHitFlashCounter[s];
    float& dy = g.enemyParamF0[s];
    float& dz = g.enemyParamF1[s];
    float& fold = g.enemyRotX[s];
    if (command == kPanelsClose) {
      if (c <= 20) {
        if (dy < 0.8f) dy += 0.04f; else dy = 0.8f;
        if (dz < 1.0f) dz += 0.005f; else dz = 1.0f;
      }
      if (c > 20) {
        if (fold >= -90.0f) fold -= 4.5f; else fold = -90.0f;
      }
      if (c >= 40) {
        dz = 1.0f;
        dy = 0.8f;
        fold = -90.0f;
        g.enemyHitFlash[s] = 0;
      }
    } else {
      if (c <= 20) fold += 4.5f;
      if (c > 20) {
        if (dy > 0.0f) dy -= 0.04f; else dy = 0.0f;
        if (dz > 0.9f) dz -= 0.005f; else dz = 0.9f;
      }
      if (c >= 40) {
        dz = 0.9f;
        dy = 0.0f;
        fold = 0.0f;
        g.enemyHitFlash[s] = 0;
      }
    }
  }
  const int owner = g.enemyParamI0[s];
  if (!keepWithOwner(s, owner)) return;
  drawPanels(s, owner);
}
