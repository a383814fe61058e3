// The turret carrier (type 15) and its two turrets (-15): the carrier's two
// hit circles, and turret variants that fire while the carrier attacks.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "render/mesh_record.h"

namespace {

// The carrier and the turret share this record type. The code here reads the carrier's
// hittableHalf, shotRadius and offScreenBound by name and passes the whole record to the hit and
// draw helpers.
constexpr OrdinaryType kTurretCarrier{2.5f, 2.5f, 2.5f, 0.6f, 8050, &GameState::sndExplosion5,
                                      2.5f, 11.0f, 11.0f};
constexpr OrdinaryType kCarrierTurret{0.0f, 0.0f, 0.0f, 0.8f, 1720, &GameState::sndExplosion3,
                                      1.5f, 0.0f, 0.0f};

// The carrier's second circle lies this far ahead of its centre.
constexpr float kCarrierNoseDistance = 1.0f;
// Turrets sit this far to each side of the carrier.
constexpr float kCarrierTurretOffset = 1.6f;

// Carrier turret variants 1 to 6 (F8 for turret A, F9 for turret B).
struct TurretVariant {
  // Selects both the firing pattern in carrierTurretFire and the mesh from turretModel.
  int kind;
  float scaleA, scaleB;
  // Passed to turnTowardPoint in move mode 2; the spin of mode 1 adds a fixed 3 degrees and
  // ignores it.
  float turnRate;
  int moveMode;  // 1 spins, 2 aims at the player
};
// Indexed by variant - 1. Kind doesn't follow the index: variant 5 gives kind 6, the one that
// spins, and variant 6 gives kind 5.
constexpr TurretVariant kCarrierVariants[6] = {
    {0, 0.9f, 1.0f, 1.5f, 2}, {1, 0.9f, 1.0f, 3.0f, 2}, {2, 0.9f, 1.0f, 2.0f, 2},
    {3, 1.0f, 1.1f, 3.0f, 2}, {6, 0.9f, 1.0f, 3.0f, 1}, {5, 0.9f, 1.0f, 2.0f, 2},
};

// rand15 scaled to 0..20 degrees.
constexpr float kRandTo20 = 0.000610370189f;

// Creates one turret and links both ways: the carrier keeps the slot number for freeOwnTurret, the
// turret keeps its owner in enemyParamI0. A variant outside 1 to 6 returns before anything is
// written, so that side stays without a turret. The position of 0, 0, 0 is only a start, as the
// turret's own step places it beside the carrier.
void spawnCarrierTurret(int s, float variantParam, int side) {
  const int variant = ftol(variantParam);
  if (variant < 1 || variant > 6) return;
  const TurretVariant& v = kCarrierVariants[variant - 1];
  const int t = spawnEnemy(EnemyType::TurretCarrierTurret, 0.0f, 0.0f, 0.0f);
  if (side == 0)
    g.enemyParamI8[s] = t;
  else
    g.enemyParamI9[s] = t;
  g.enemyParamI0[t] = s;
  g.enemyParamI1[t] = v.kind;
  g.enemyParamI2[t] = side;
  g.enemyParamF2[t] = side == 0 ? v.scaleA : v.scaleB;
  g.enemyParamF3[t] = v.turnRate;
  g.enemyMoveMode[t] = v.moveMode;
  g.enemyMoveCounter[t] = 0;
}

// Frees a remembered turret slot only while it still holds this carrier's turret:
// a turret shot down earlier may have left its slot to another enemy.
void freeOwnTurret(int carrier, int t) {
  if (t <= 0 || !isEnemySlot(t)) return;
  // The type alone isn't enough, since the slot may now hold a turret of another carrier; the
  // owner must match too.
  if (g.enemyType[t] == EnemyType::TurretCarrierTurret && g.enemyParamI0[t] == carrier)
    g.enemyType[t] = 0;
}

void turretCarrierMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      // The starting heading is taken over once; after that enemyRotZ belongs to the turn below.
      if (g.enemyMoveCounter[s] == 1) g.enemyRotZ[s] = g.enemyParamF0[s];
      const float t = static_cast<float>(g.enemyTimer[s]);
      const float turnStart = g.enemyParamF2[s];
      // The turn covers turnStart up to, but not including, turnStart + enemyParamF3. With a start
      // of 60 and a length of 30, frames 60 to 89 turn, so 3 degrees a frame makes 90 in all.
      // Outside it the carrier flies straight at enemyParamF1 instead of enemyParamF5.
      if (t < turnStart || t >= turnStart + g.enemyParamF3[s]) {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &g.enemyX[s], &g.enemyY[s]);
      } else {
        g.enemyRotZ[s] += g.enemyParamF4[s];
        moveByHeading(g.enemyRotZ[s], g.enemyParamF5[s], &g.enemyX[s], &g.enemyY[s]);
      }
      hittableBox(s, kTurretCarrier.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      leaveTurnAway(s, 0.0f, 0.1f, 7, 6);
      break;
    default:
      break;
  }
}

void carrierTurretFire(int s, int kind, int ft) {
  const float h = g.enemyRotZ[s];
  if (kind == 4 || kind < 0 || kind > 6) return;  // kind 4 has no weapon
  // Counted before the height test, so the rhythm runs on while a low turret holds its fire.
  g.enemyAttackCounter[s] += 1;
  const int a = g.enemyAttackCounter[s];
  // The lowest firing height drops as ft rises: 3 at ft 0, 1 at ft 2.
  if (g.enemyY[s] < 3.0f - static_cast<float>(ft)) return;
  const float ftf = static_cast<float>(ft);
  switch (kind) {
    case 0: {
      // Every 120 frames at ft 0, every 90 at ft 3. The two muzzles open outward: at ft 0 the
      // three pairs leave 0, 8 and 16 degrees off the heading, the outer ones faster.
      if (a % (10 * (12 - ft)) != 1) return;
      for (int i = 0; i < ft + 3; ++i) {
        const float fi = static_cast<float>(i);
        const float speed = 0.07f + 0.008f * fi;
        fireFromMuzzle(s, h + 25.0f, 0.8f, h + 8.0f * fi, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h - 8.0f * fi, speed, BulletKind::BigBullet);
      }
      break;
    }
    case 1: {
      // Two shots a cycle, the second half a cycle later and faster. At ft 0 they fall on
      // remainders 1 and 45 of 90.
      const int P = 90 - 8 * ft;
      if (a % P == 1)
        fireFromMuzzle(s, h, 0.6f, h, 0.08f + 0.005f * ftf, BulletKind::SpinningBullet);
      if (a % P == P / 2)
        fireFromMuzzle(s, h, 0.6f, h, 0.1f + 0.005f * ftf, BulletKind::SpinningBullet);
      break;
    }
    case 2: {
      if (a % (4 * (25 - ft)) != 1) return;
      for (int i = 0; i < ft + 3; ++i) {
        // Each step sends four needles, a pair 5 degrees to either side from each muzzle. Later
        // steps are slower, which strings the volley out: 0.08, 0.077 and 0.074 at ft 0.
        const float speed = 0.08f + 0.01f * ftf - 0.003f * static_cast<float>(i);
        fireFromMuzzle(s, h + 25.0f, 0.8f, h - 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h + 25.0f, 0.8f, h + 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h + 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h - 5.0f, speed, BulletKind::Needle);
      }
      break;
    }
    case 3: {
      static constexpr int kTimes[5] = {1, 8, 15, 22, 29};
      static constexpr float kSpeeds[5] = {0.05f, 0.07f, 0.09f, 0.11f, 0.13f};
      // Five pairs in a row, each faster than the one before, so later pairs close up on earlier
      // ones. The last needs remainder 29, which the cycle reaches for ft up to 7, where it is 31
      // frames long.
      const int r = a % (80 - 7 * ft);
      for (int n = 0; n < 5; ++n) {
        if (r != kTimes[n]) continue;
        fireFromMuzzle(s, h + 15.0f, 0.8f, h, kSpeeds[n], BulletKind::DartA);
        fireFromMuzzle(s, h - 15.0f, 0.8f, h, kSpeeds[n], BulletKind::DartA);
      }
      break;
    }
    case 5: {
      // A burst, then a pause. At ft 0 the first cycle fires on 1, 7 and so on to 55, ten shots,
      // then waits for frame 140. Since 140 isn't a multiple of 6, the next burst starts at
      // remainder 5, on frame 145.
      if (!(a % 140 <= 6 * (ft + 10) && a % 6 == 1)) return;
      const float spread = static_cast<float>(rand15()) * kRandTo20;
      // Adding 10 centres the 0 to 20 degree roll, giving a scatter of 10 degrees to either side.
      fireFromMuzzle(s, h, 0.8f, h + 10.0f - spread, 0.09f + 0.005f * ftf,
                     BulletKind::LargeBullet);
      break;
    }
    case 6: {
      if (a % (5 * (24 - ft)) != 1) return;
      const int n = 2 * ft + 10;
      for (int i = 0; i < n; ++i) {
        // Ten steps of 36 degrees close the circle, so from i 10 on the headings repeat. The
        // slower second ring is turned by 18 degrees to fill the gaps.
        const float turn = h + 36.0f * static_cast<float>(i);
        fireFromCentre(s, turn, 0.08f, BulletKind::SmallBullet);
        fireFromCentre(s, turn + 18.0f, 0.06f, BulletKind::SmallBullet);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void runTurretCarrier(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) firstFrameUpright(s, 500 * g.shotPower + 4000);
  // Built before turretCarrierMove, so hits are tested against the position left by the previous
  // frame, the one that was drawn.
  const HitCircle nose{g.enemyX[s] + headingX(g.enemyRotZ[s], kCarrierNoseDistance),
                       g.enemyY[s] + headingY(g.enemyRotZ[s], kCarrierNoseDistance),
                       kTurretCarrier.shotRadius};
  // Frees the turrets at once when takeHits reports true. After any other removal they find the
  // owner's type at 0 in their own step.
  if (takeHits(s, kTurretCarrier, &nose, 1, false)) {
    freeOwnTurret(s, g.enemyParamI9[s]);
    freeOwnTurret(s, g.enemyParamI8[s]);
  }
  g.killMultiplier = 1;
  offScreenRemoval(s, kTurretCarrier.offScreenBound);
  turretCarrierMove(s);

  g.enemyAttackCounter[s] += 1;
  // The counter isn't reset in this step, so the turrets are created once.
  if (g.enemyAttackCounter[s] == 1) {
    spawnCarrierTurret(s, g.enemyParamF8[s], 0);
    spawnCarrierTurret(s, g.enemyParamF9[s], 1);
  }
  drawOrdinary(s, g.meshEnemy15, kTurretCarrier);
}

void runTurretCarrierTurret(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) firstFrameUpright(s, 500 * g.shotPower + 1400);
  takeHits(s, kCarrierTurret, nullptr, 0, true);
  g.killMultiplier = 1;

  const int owner = g.enemyParamI0[s];
  // The owner number must be a valid slot before it indexes the arrays below.
  if (!isEnemySlot(owner)) {
    g.enemyType[s] = 0;
    return;
  }
  // Copied after this frame's takeHits, so a change of the carrier's flag counts for the turret's
  // hits from the next frame.
  g.enemyHittable[s] = g.enemyHittable[owner];
  const int side = g.enemyParamI2[s] == 0 ? 0 : 1;
  if (g.enemyType[owner] == 0) {
    g.enemyType[s] = 0;
  } else {
    // The offset is rebuilt from the carrier's heading each frame, so the turrets swing round with
    // it.
    const float a = side == 0 ? g.enemyRotZ[owner] + 90.0f : g.enemyRotZ[owner] - 90.0f;
    g.enemyParamF0[s] = headingX(a, kCarrierTurretOffset);
    g.enemyParamF1[s] = headingY(a, kCarrierTurretOffset);
    g.enemyX[s] = g.enemyX[owner] + g.enemyParamF0[s];
    g.enemyY[s] = g.enemyY[owner] + g.enemyParamF1[s];
  }

  // The owner's rotation is applied again in the transform below. Aiming therefore subtracts it: a
  // turret heading of 200 on a carrier at 180 is drawn with 20. A spinning turret keeps its own
  // angle on top of the carrier's.
  float drawnTurn = g.enemyRotZ[s];
  switch (g.enemyMoveMode[s]) {
    case 1:
      g.enemyRotZ[s] += 3.0f;
      drawnTurn = g.enemyRotZ[s];
      break;
    case 2:
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                       g.playerY, g.enemyParamF3[s]);
      drawnTurn = g.enemyRotZ[s] - g.enemyRotZ[owner];
      break;
    default:
      break;
  }

  // Fire follows the carrier's attack mode, not the turret's own: one shot
  // down this frame still fires, on its reset counter.
  int ft = 0;
  // The attack counter advances only inside carrierTurretFire, so the pattern stands still while
  // the carrier has no attack mode or no tier is found.
  if (g.enemyAttackMode[owner] > 0 && fireTierInTable(&ft))
    carrierTurretFire(s, g.enemyParamI1[s], ft);

  const MeshRecord* model = turretModel(g.enemyParamI1[s]);
  if (!model) return;
  const float scale = g.enemyParamF2[s];
  // Must pick the same side as the +90 or -90 above: the drawn place comes from this offset, the
  // hit place from enemyX and enemyY.
  const float localX = side == 0 ? -kCarrierTurretOffset : kCarrierTurretOffset;
  // Read from left to right: the turret is scaled and turned about its own centre, moved out to
  // its mount, then carried along by the owner's rotation and position.
  setWorldTransform(uprightMatrix * matScaling(scale, scale, scale) * matRotY(g.enemyRotY[s]) *
                    matRotZ(drawnTurn) * matRotX(g.enemyRotX[s]) *
                    matTranslation(localX, 0.0f, 0.2f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawEnemyModel(s, *model, EnemyLook{});
}
