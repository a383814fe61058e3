// The flower cruiser (type 19): enters straight and fires needle flowers whose
// muzzles and headings turn apart volley by volley.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Moves one cruiser slot and fires rings of needles whose pattern rotates between volleys.
// runFlowerCruiser draws two random base angles on the first frame, F7 for headings and F6 for
// muzzles. flowerCruiserAttack adds the running offsets F8 and F9 to them, so a pattern depends on
// both the bases and the number of volleys fired.
constexpr OrdinaryType kFlowerCruiser{3.5f, 3.5f, 3.0f, 2.5f, 25720, &GameState::sndExplosion5,
                                      3.5f, 11.0f, 9.0f};

// rand15 scaled to 0..360 degrees.
constexpr float kRandTo360 = 0.0109866634f;

void flowerCruiserMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1:
      cruiserEntryMove(s);
      break;
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyX[s] >= 0.0f ? 270.0f : 90.0f, 0.1f, &g.enemyX[s], &g.enemyY[s]);
      break;
    default:
      break;
  }
}

void flowerCruiserAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  const int a = g.enemyAttackCounter[s];
  // The height limit drops with the tier: tier 0 stops firing below y = 1, tier 5 below -4. The
  // attack frame has already been counted by then.
  if (g.enemyY[s] < 1.0f - static_cast<float>(ft)) return;

  static constexpr float kTwo[2] = {0.0f, 180.0f};
  // Only the lowest tiers use separate tables: their two needles head in opposite directions but
  // leave from muzzles 120 degrees apart.
  static constexpr float kTwoMuzzles[2] = {0.0f, 120.0f};
  static constexpr float kThree[3] = {0.0f, 120.0f, 240.0f};
  static constexpr float kFour[4] = {0.0f, 90.0f, 180.0f, 270.0f};
  static constexpr float kFive[5] = {0.0f, 72.0f, 144.0f, 216.0f, 288.0f};
  const float* headings = nullptr;
  const float* muzzles = nullptr;
  int count = 0;
  int period = 0;
  float speed = 0.0f;
  if (ft <= 0) {
    period = 4;
    headings = kTwo;
    muzzles = kTwoMuzzles;
    count = 2;
    speed = 0.04f;
  } else if (ft <= 2) {
    // Within a tier pair the period goes from 4 to 3 frames, and the same happens for tiers 3 and
    // 4 and for 5 and 6.
    period = 5 - ft;
    headings = muzzles = kThree;
    count = 3;
    speed = 0.045f + 0.01f * static_cast<float>(ft - 1);
  } else if (ft <= 4) {
    period = 7 - ft;
    headings = muzzles = kFour;
    count = 4;
    speed = 0.05f + 0.01f * static_cast<float>(ft - 3);
  } else {
    period = 9 - ft;
    headings = muzzles = kFive;
    count = 5;
    speed = 0.045f + 0.01f * static_cast<float>(ft - 5);
  }
  if (a % period != 0) return;
  // These move only when a volley fires. Muzzles turn back 12.5 degrees and headings forward 7.5,
  // so they part by 20 degrees a volley and line up again after 18.
  g.enemyParamF9[s] -= 12.5f;
  g.enemyParamF8[s] += 7.5f;
  for (int j = 0; j < count; ++j)
    fireFromMuzzle(s, muzzles[j] + g.enemyParamF9[s] + g.enemyParamF6[s], 1.0f,
                   headings[j] + g.enemyParamF7[s] + g.enemyParamF8[s], speed,
                   BulletKind::Needle);
}

}  // namespace

void runFlowerCruiser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    firstFrameUpright(s, 2000 * g.shotPower + 12000);
    // Drawn once per ship, so two cruisers do not repeat the same flower. The heading takes the
    // first draw and the muzzle the second; swapping them changes the pattern for a given random
    // sequence.
    const float headingBase = static_cast<float>(rand15()) * kRandTo360;
    g.enemyParamF7[s] = headingBase;
    const float muzzleBase = static_cast<float>(rand15()) * kRandTo360;
    g.enemyParamF6[s] = muzzleBase;
  }
  takeHits(s, kFlowerCruiser, nullptr, 0, true);
  g.killMultiplier = 1;
  offScreenRemoval(s, kFlowerCruiser.offScreenBound);
  hittableBox(s, kFlowerCruiser.hittableHalf);
  flowerCruiserMove(s);
  flowerCruiserAttack(s);
  drawOrdinary(s, g.meshEnemy19, kFlowerCruiser);
}
