// The fighter (type 1): straight, banked-turn and half-loop scripts, aimed
// needles by fire tier, drawn darker the deeper it flies.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Flies one fighter slot per frame through a move script, then lets it fire aimed needles and
// draws it. runFighter picks the slot's firing phase on the first frame and keeps it in I0, where
// fighterAttack compares it with the attack counter. Moves 2 and 3 time their turns by enemyTimer,
// while the move counter marks the script's first frame. The half loop also borrows F8, F9 and I9
// to remember its starting depth, speed and attack mode.
constexpr float kFighterScale = 0.7f;
constexpr float kFighterRadius = 0.5f;
constexpr int kFighterPoints = 380;
constexpr float kFighterBlast = 0.9f;
constexpr float kFighterBound = 12.0f;
constexpr float kFighterBox = 8.0f;

// Fighter's aimed needles by fire tier (index ft + 1).
struct FighterTier {
  float guard;
  bool hasFloor;
  int needles;
};
// Tier -1 sits at index 0, so callers check tierInTable before indexing. Tiers -1 to 2 fire one
// needle, 3 and 4 fire three, 5 and 6 fire five and have no floor.
constexpr FighterTier kFighterTiers[8] = {
    {1.2f, true, 1}, {1.2f, true, 1}, {1.2f, true, 1}, {1.2f, true, 1},
    {0.8f, true, 3}, {0.8f, true, 3}, {0.8f, false, 5}, {0.8f, false, 5},
};

// Tiers -1 to 6 give 140, 120, 120, 100, 100, 80, 80 and 60 frames. The result is used as a
// divisor, so it must stay above 0.
int fighterPeriod(int ft) {
  if (ft <= 0) return 20 * (6 - ft);
  if (ft <= 2) return 20 * (7 - ft);
  if (ft <= 4) return 20 * (8 - ft);
  return 20 * (9 - ft);
}

// The height below which the fighter holds its fire: -1 at tier -1, -2 at 0, -3.5 at 1, -4 at 2,
// -5.5 at 3 and -6 at 4.
float fighterFloor(int ft) {
  const float f = static_cast<float>(ft);
  if (ft <= 0) return -2.0f - f;
  if (ft <= 2) return -3.0f - 0.5f * f;
  return -4.0f - 0.5f * f;
}

// Tiers 1 to 6 give 0.06, 0.07, 0.07, 0.10, 0.09 and 0.12, so speed dips slightly where the needle
// count rises to five.
float fighterSpeed(int ft) {
  const float f = static_cast<float>(ft);
  if (ft <= 0) return 0.05f;
  if (ft <= 2) return 0.05f + 0.01f * f;
  if (ft <= 4) return 0.07f + 0.03f * (f - 3.0f);
  return 0.09f + 0.03f * (f - 5.0f);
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
  // The slope meets the lower limit exactly: at z = -9 it gives 1 - 0.63 = 0.37, so the shade does
  // not jump there.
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
    // The scaling works on a copy. Scaling model.materials itself would darken the shared mesh
    // further with each draw.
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
      // Both ends count, so F2 = 30 and F3 = 60 turn on frames 30 to 90, which is 61 steps of F4
      // degrees.
      if (g.enemyParamF2[s] <= t && t <= g.enemyParamF2[s] + g.enemyParamF3[s]) {
        g.enemyRotZ[s] += g.enemyParamF4[s];
        if (g.enemyParamF4[s] >= 0.0f) {
          if (g.enemyRotY[s] > -66.0f) g.enemyRotY[s] -= 3.0f;
        } else if (g.enemyRotY[s] < 66.0f) {
          g.enemyRotY[s] += 3.0f;
        }
        moveSlot(s, g.enemyRotZ[s], g.enemyParamF5[s]);
      } else {
        // Levelling lands on exactly 0 because banking used the same steps of 3. A bank off that
        // grid would swing about 0 without settling.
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
        // F8 and F9 keep the starting depth and speed, because the loop below changes the live
        // values and needs fixed steps.
        g.enemyParamF8[s] = g.enemyZ[s];
        g.enemyParamF9[s] = g.enemyParamF1[s];
      }
      const float loopEnd = g.enemyParamF2[s] + g.enemyParamF3[s];
      const float len = g.enemyParamF3[s];
      // A loop of no length would divide by zero: it just has no turning frames.
      if (g.enemyParamF2[s] <= t && t <= loopEnd && len != 0.0f) {
        // With F3 = 60, a frame turns 3 degrees, takes a thirtieth off the starting speed and a
        // sixtieth off the starting depth. Speed crosses zero half-way and ends about reversed,
        // while z arrives near 0.
        const float d = 180.0f / len;
        g.enemyRotX[s] += d;
        g.enemyRotY[s] += d;
        g.enemyParamF1[s] -= 2.0f * g.enemyParamF9[s] / len;
        g.enemyZ[s] -= g.enemyParamF8[s] / len;
      }
      // The loop leaves RotZ alone, so a negative speed carries the fighter back along its entry
      // heading. After the loop F4 takes over as the speed.
      moveSlot(s, g.enemyRotZ[s], t <= loopEnd ? g.enemyParamF1[s] : g.enemyParamF4[s]);
      if (t < loopEnd) {
        g.enemyHittable[s] = 0;
      } else if (g.enemyX[s] >= -8.0f && g.enemyX[s] <= 8.0f && g.enemyY[s] >= -8.0f &&
                 g.enemyY[s] <= 8.0f) {
        g.enemyHittable[s] = 1;
        // The parked attack mode comes back only once the loop is over and the fighter is inside
        // the 8-unit box.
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
  // The count advances before the guard and floor tests, so a blocked volley is lost but the
  // rhythm stays the same.
  const int a = ++g.enemyAttackCounter[s];
  if (playerBoxGuard(s, tier.guard)) return;
  if (tier.hasFloor && g.enemyY[s] < fighterFloor(ft)) return;
  if (a % fighterPeriod(ft) != g.enemyParamI0[s]) return;
  const float aim = aimAtPlayer(s);
  const float speed = fighterSpeed(ft);
  // The needles stand one degree apart around the aim: five of them run from aim - 2 to aim + 2,
  // and a single one goes straight along it.
  const float first = aim - static_cast<float>((tier.needles - 1) / 2);
  for (int i = 0; i < tier.needles; ++i)
    fireFromCentre(s, first + static_cast<float>(i), speed, BulletKind::Needle);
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
      // Scales a random draw to the firing period, so fighters that spawn together do not fire in
      // step. At tier 0, a draw of 16384 gives phase 60 of 120.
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

  setEnemyWorld(s, kFighterScale, kFighterScale, kFighterScale);
  // Flash values other than 100 and 0 draw nothing on that frame.
  if (g.enemyHitFlash[s] == 100)
    hitFlash(s, g.meshEnemy1, true);
  else if (g.enemyHitFlash[s] == 0)
    drawFighterShaded(s);
}
