/*
 * Carries out the work on one enemy slot that type routines chain together each frame: shot tests,
 * the kill, leaving the field, bounds checks, the fire tier and drawing, plus the end of a boss.
 * All state lives in the global arrays indexed by slot, and enemyType 0 means the slot is free.
 * buildUprightMatrix has to run before a world matrix is made, since each one starts from its
 * result. A routine advances enemyTimer before it draws, because the blink and the hit flash take
 * their rhythm from it, and resets killMultiplier only after the kill, which reads it for both
 * mark and score.
 */
#include "enemies/enemy_steps.h"

#include <cstdint>
#include <limits>

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"

using platform::Material;
using platform::Matrix;

Matrix uprightMatrix;

void buildUprightMatrix() { platform::matrixRotationX(&uprightMatrix, 1.5707964f); }

namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kEnemySlots; }

// Converts to an integer only after all three factors are multiplied, so a fractional scoreFactor
// is not lost early: multiplier 2, factor 1.5 and 7640 points give 22920.
int32_t multipliedPoints(int points) {
  const float product = static_cast<float>(g.killMultiplier) * g.scoreFactor;
  return ftol(product * static_cast<float>(points));
}

// Materials beyond the record's vectors are never read; the subsets drawn
// are the ones that have both a material and a texture entry.
uint32_t subsetCount(const MeshRecord& model) {
  uint32_t n = model.numMaterials;
  if (model.materials.size() < n) n = static_cast<uint32_t>(model.materials.size());
  if (model.textures.size() < n) n = static_cast<uint32_t>(model.textures.size());
  return n;
}

// Scratch entry i, or a frame-local stand-in for a model with more materials
// than the scratch holds.
Material& scratchFor(uint32_t i, Material& spare) {
  // The result may refer to the caller's spare, so it must not outlive that local.
  return i < static_cast<uint32_t>(kMaterialScratch) ? g.materialScratch[i] : spare;
}

void normalDraw(const MeshRecord& model, bool fromLoadedMesh) {
  platform::Mesh* source = fromLoadedMesh ? model.mesh : model.drawMesh;
  // The loaded mesh must exist even when drawMesh is the one drawn; with either missing the model
  // is skipped for the frame.
  if (!model.mesh || !source) return;
  platform::Device* dev = g.d3dDevice;
  const uint32_t n = subsetCount(model);
  for (uint32_t i = 0; i < n; ++i) {
    dev->setMaterial(model.materials[i]);
    dev->setTexture(0, model.textures[i]);
    dev->drawSubset(source, i);
  }
}

// Full red with green and blue halved keeps some of the material's own shade, unlike blinkRed;
// alpha is left alone in both.
platform::ColorValue flashTint(platform::ColorValue c) {
  c.r = 1.0f;
  c.g = c.g * 0.5f;
  c.b = c.b * 0.5f;
  return c;
}

platform::ColorValue blinkRed(platform::ColorValue c) {
  c.r = 1.0f;
  c.g = 0.0f;
  c.b = 0.0f;
  return c;
}

// Draws normally down to half of startHp, then shows one red, untextured frame per period, and the
// period shrinks as hit points fall. With startHp 900, 450 hit points still draw normally, 449
// give q = 4 and a red frame every 25 frames, and below 100 q is 0 and the period 5.
void damageBlinkFrom(int slot, const MeshRecord& model, int startHp, bool fromLoadedMesh) {
  const int hp = g.enemyHp[slot];
  if (startHp <= 0 || hp >= startHp / 2) {
    normalDraw(model, fromLoadedMesh);
    return;
  }
  // Widened to 64 bits so that nine times a large hit point value cannot overflow.
  const int64_t q = (9 * static_cast<int64_t>(hp)) / startHp;
  // At a ninth of the hit points below zero the period would reach 0 or
  // less; such a slot keeps the fastest blink.
  const int64_t period = q <= -1 ? 5 : 5 * (q + 1);
  if (g.enemyTimer[slot] % period != 0) {
    normalDraw(model, fromLoadedMesh);
    return;
  }
  // The red frame comes from drawMesh even for a type that normally draws its loaded mesh.
  if (!model.mesh || !model.drawMesh) return;
  platform::Device* dev = g.d3dDevice;
  const uint32_t n = subsetCount(model);
  for (uint32_t i = 0; i < n; ++i) {
    Material spare;
    Material& m = scratchFor(i, spare);
    // Works on a copy, because the record's materials are shared by every slot that draws this
    // model and must keep their colours.
    m = model.materials[i];
    m.diffuse = blinkRed(m.diffuse);
    m.ambient = blinkRed(m.ambient);
    m.specular = blinkRed(m.specular);
    m.emissive = blinkRed(m.emissive);
    dev->setMaterial(m);
    dev->setTexture(0, nullptr);
    dev->drawSubset(model.drawMesh, i);
  }
}

// Returns a reference, so what a caller writes stays in the slot for later frames. An index
// outside 0..8 lands on F9.
float& floatParam(int slot, int index) {
  switch (index) {
    case 0: return g.enemyParamF0[slot];
    case 1: return g.enemyParamF1[slot];
    case 2: return g.enemyParamF2[slot];
    case 3: return g.enemyParamF3[slot];
    case 4: return g.enemyParamF4[slot];
    case 5: return g.enemyParamF5[slot];
    case 6: return g.enemyParamF6[slot];
    case 7: return g.enemyParamF7[slot];
    case 8: return g.enemyParamF8[slot];
    default: return g.enemyParamF9[slot];
  }
}

}  // namespace

// Shows nothing for a multiplier other than 2, 4 or 6. The slot is not range-checked here;
// killSequence and bossKillBonus do that before they call.
void spawnKillMark(int slot) {
  int kind = 0;
  switch (g.killMultiplier) {
    case 2:
      kind = EffectKind::MultiplierMark2;
      break;
    case 4:
      kind = EffectKind::MultiplierMark4;
      break;
    case 6:
      kind = EffectKind::MultiplierMark6;
      break;
    default:
      return;
  }
  spawnEffect(kind, 0.0f, g.enemyX[slot], g.enemyY[slot], 1.0f);
}

void offScreenRemoval(int slot, float bound, bool clearHittable) {
  // The first 49 frames are exempt, which gives an enemy that starts beyond the bound time to fly
  // in.
  if (!validSlot(slot) || g.enemyTimer[slot] < 50) return;
  const float x = g.enemyX[slot], y = g.enemyY[slot];
  if (x <= -bound || x >= bound || y <= -bound || y >= bound) {
    g.enemyType[slot] = 0;
    // Without clearHittable the freed slot keeps its last enemyHittable value.
    if (clearHittable) g.enemyHittable[slot] = 0;
  }
}

// Writes the flag both ways on each call, so a step that must keep the slot unhittable, such as
// leaveTurnAway, has to run after it. The edges count as inside.
void hittableBox(int slot, float halfSize) {
  if (!validSlot(slot)) return;
  const float x = g.enemyX[slot], y = g.enemyY[slot];
  const bool inside = -halfSize <= x && x <= halfSize && -halfSize <= y && y <= halfSize;
  g.enemyHittable[slot] = inside ? 1 : 0;
}

void enemyShotTests(int slot, float radius, const HitCircle* extra, int extraCount) {
  if (!validSlot(slot)) return;
  // Cleared once before the loop, not per shot, so the marks afterwards reflect this frame's tests
  // as a whole.
  g.enemyHitMarkA[slot] = 0;
  g.enemyHitMarkB[slot] = 0;
  for (int i = 0; i < kShotSlots; ++i) {
    hitTestShotVsEnemy(i, slot, radius, g.shotHalfWidth[i]);
    for (int c = 0; extra && c < extraCount; ++c)
      hitTestShotVsEnemyAt(i, slot, extra[c].x, extra[c].y, extra[c].radius, g.shotHalfWidth[i]);
  }
}

// Neither hit points nor enemyType are tested here, so a second call would score, count and
// explode again; callers check the hit points first. Freeing the slot leaves its position intact,
// which the explosion still needs. A null sound is allowed and stays silent.
void killSequence(int slot, int points, uint8_t* sound, float explosionSize) {
  if (!validSlot(slot)) return;
  spawnKillMark(slot);
  addScore(multipliedPoints(points));
  g.killCount += 1;
  g.enemyType[slot] = 0;
  if (sound) *sound = 1;
  spawnEffect(EffectKind::Explosion, explosionSize, g.enemyX[slot], g.enemyY[slot],
              g.enemyZ[slot]);
  g.enemyHittable[slot] = 0;
}

// The move counter must be 0 when this mode begins, because target and span are worked out only on
// the frame it reaches 1. targetParam and spanParam must name different parameters, or the span
// would overwrite the target.
void leaveTurnAway(int slot, float turningSpeed, float leavingSpeed, int targetParam,
                   int spanParam) {
  if (!validSlot(slot)) return;
  float& target = floatParam(slot, targetParam);
  float& span = floatParam(slot, spanParam);
  g.enemyMoveCounter[slot] += 1;
  const int counter = g.enemyMoveCounter[slot];
  if (counter == 1) {
    // The heading from the centre to the slot points outward, so the slot leaves by the side it is
    // already on.
    target = headingTo(0.0f, 0.0f, g.enemyX[slot], g.enemyY[slot]);
    span = angleDifference(g.enemyRotZ[slot], target);
  }
  if (counter >= 1 && counter <= 20) {
    // A twentieth of the span per frame completes the turn in the 20 frames allowed: a span of 90
    // turns 4.5 degrees a frame.
    g.enemyRotZ[slot] = turnTowardHeading(target, g.enemyRotZ[slot], span * 0.05f);
    moveByHeading(g.enemyRotZ[slot], turningSpeed, &g.enemyX[slot], &g.enemyY[slot]);
  } else if (counter >= 21) {
    moveByHeading(g.enemyRotZ[slot], leavingSpeed, &g.enemyX[slot], &g.enemyY[slot]);
  }
  // Repeated every frame, since the routine's own box test or an attack start may have set these
  // again.
  g.enemyHittable[slot] = 0;
  g.enemyAttackMode[slot] = 0;
}

void leaveTurnAway(int slot, float turningSpeed, float leavingSpeed) {
  leaveTurnAway(slot, turningSpeed, leavingSpeed, 7, 6);
}

int fireTier() { return g.gameMode + 2 * g.difficulty; }

// On failure *index is left untouched, and a null index just asks whether the tier has a row. Game
// mode 1 with difficulty 2 is tier 5, so index 6.
bool fireTierIndex(int* index) {
  const int i = fireTier() + 1;
  if (i < 0 || i > 7) return false;
  if (index) *index = i;
  return true;
}

bool playerBoxGuard(int slot, float halfSize) {
  if (!validSlot(slot)) return false;
  const float x = g.enemyX[slot], y = g.enemyY[slot];
  return g.playerX - halfSize < x && x < g.playerX + halfSize && g.playerY - halfSize < y &&
         y < g.playerY + halfSize;
}

// The leftmost factor acts first: the model is stood upright, scaled, turned about its own origin
// and only then moved. Because scaling follows the upright turn, sy stretches the mesh's own z
// axis and sz its y axis. Moving the translation earlier would swing the model around the field's
// origin.
Matrix meshWorldMatrix(int slot, float sx, float sy, float sz) {
  if (!validSlot(slot)) return uprightMatrix;
  Matrix scale, rotY, rotZ, rotX, move, world;
  platform::matrixScaling(&scale, sx, sy, sz);
  platform::matrixRotationY(&rotY, g.enemyRotY[slot] * kDegToRad);
  platform::matrixRotationZ(&rotZ, g.enemyRotZ[slot] * kDegToRad);
  platform::matrixRotationX(&rotX, g.enemyRotX[slot] * kDegToRad);
  platform::matrixTranslation(&move, g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot]);
  platform::matrixMultiply(&world, &uprightMatrix, &scale);
  platform::matrixMultiply(&world, &world, &rotY);
  platform::matrixMultiply(&world, &world, &rotZ);
  platform::matrixMultiply(&world, &world, &rotX);
  platform::matrixMultiply(&world, &world, &move);
  return world;
}

void setEnemyWorld(int slot, float sx, float sy, float sz) {
  g.d3dDevice->setTransform(platform::D3DTS_WORLD, meshWorldMatrix(slot, sx, sy, sz));
}

void hitFlash(int slot, const MeshRecord& model, bool textured) {
  if (!validSlot(slot)) return;
  // Counted even when there is no mesh to draw, so the flash still ends.
  g.enemyHitFlashCounter[slot] += 1;
  if (model.mesh && model.drawMesh) {
    platform::Device* dev = g.d3dDevice;
    // Tinted and ordinary frames alternate with the timer's parity, which makes the flash flicker.
    const bool tinted = g.enemyTimer[slot] % 2 == 0;
    const uint32_t n = subsetCount(model);
    for (uint32_t i = 0; i < n; ++i) {
      Material spare;
      Material& m = scratchFor(i, spare);
      m = model.materials[i];
      m.diffuse = flashTint(m.diffuse);
      m.ambient = flashTint(m.ambient);
      m.specular = flashTint(m.specular);
      m.emissive = flashTint(m.emissive);
      if (tinted) {
        dev->setTexture(0, textured ? model.textures[i] : nullptr);
        dev->setMaterial(m);
      } else {
        dev->setTexture(0, model.textures[i]);
        dev->setMaterial(model.materials[i]);
      }
      dev->drawSubset(model.drawMesh, i);
    }
  }
  // The fifth call still draws the flash, then hands the slot back to normal drawing and readies
  // the counter for the next hit.
  if (g.enemyHitFlashCounter[slot] >= 5) {
    g.enemyHitFlash[slot] = 0;
    g.enemyHitFlashCounter[slot] = 0;
  }
}

void damageBlink(int slot, const MeshRecord& model, int startHp) {
  if (!validSlot(slot)) return;
  damageBlinkFrom(slot, model, startHp, false);
}

void drawEnemyModel(int slot, const MeshRecord& model, const EnemyLook& look) {
  if (!validSlot(slot)) return;
  // A running flash takes precedence over the damage blink, which resumes once hitFlash has put
  // the value back to 0.
  switch (g.enemyHitFlash[slot]) {
    case 0:
      if (look.blinkStartHp > 0)
        damageBlinkFrom(slot, model, look.blinkStartHp, look.fromLoadedMesh);
      else
        normalDraw(model, look.fromLoadedMesh);
      break;
    case 100:
      hitFlash(slot, model, look.texturedFlash);
      break;
    default:
      break;  // a command value, or a flash the owner holds: not drawn
  }
}

void drawEnemy(int slot, const MeshRecord& model, const EnemyLook& look, float sx, float sy,
               float sz) {
  if (!validSlot(slot)) return;
  setEnemyWorld(slot, sx, sy, sz);
  drawEnemyModel(slot, model, look);
}

// ---- Boss frame ----------------------------------------------------------------

void bulletClearAll() {
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  for (int r = 0; r < kLinkRecords; ++r) g.bulletLinks[r].state = 0;
}

// Neither frees the slot nor raises killCount, so it can close a phase while the boss fights on.
// The mark appears even when the score is not paid.
void bossKillBonus(int slot, int points, bool paid, BulletClear clear) {
  if (!validSlot(slot)) return;
  if (clear == BulletClear::Wipe) bulletWipe();
  if (clear == BulletClear::ClearAll) bulletClearAll();
  spawnKillMark(slot);
  if (paid) addScore(multipliedPoints(points));
}

// Frees the whole table without killSequence, so other enemies still on the field give no score,
// kill count or explosion of their own.
void bossDeathClear(int slot, float explosionScale) {
  if (!validSlot(slot)) return;
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  spawnEffect(EffectKind::DeathRing, 0.0f, x, y, z);
  // A scale of 0 leaves just the ring, which is what the short form asks for.
  if (explosionScale > 0.0f) spawnEffect(EffectKind::Explosion, explosionScale, x, y, z);
  g.enemyType[slot] = 0;
  for (int s = 0; s < kEnemySlots; ++s) g.enemyType[s] = 0;
  g.bossPresent = 0;
  g.sndExplosion4 = 1;
  g.modeClock = StageClearClock;
}

void bossDeathClear(int slot) { bossDeathClear(slot, 0.0f); }
