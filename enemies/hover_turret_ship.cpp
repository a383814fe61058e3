// The hover turret ship (type 3): glides in or drops to the player's height and
// bobs there, firing needle and dart pairs.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Moves a turret ship by glide, drop or bob and fires paired shots from its nose. The drop turns
// into the bob when the ship reaches its height above or below the player, and the attack step
// runs separately on its own counter. The F parameters change meaning with the move: F7 is the
// glide heading in move 1 and the base height in move 3.
constexpr float kHoverScaleX = 0.8f, kHoverScaleY = 1.0f, kHoverScaleZ = 0.7f;
constexpr float kHoverRadius = 0.8f;
constexpr int kHoverPoints = 1850;
constexpr float kHoverBlast = 1.4f;
constexpr float kHoverBound = 12.0f;
constexpr float kHoverBox = 9.0f;

// Leaves the move counter running, so move 3 skips its first-frame setup and its time limit F5
// includes the frames spent dropping. Phase 90 is a sideways heading with no vertical part, so the
// bob starts without a jump.
void hoverStartBob(int s) {
  g.enemyMoveMode[s] = 3;
  g.enemyParamF7[s] = g.enemyY[s];
  g.enemyParamF8[s] = 0.0f;
  g.enemyParamI9[s] = 90;
}

// Caps the height at 7: a player at 5 with offset 4 gives 7, not 9. There is no lower limit.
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
        // The flight heading needs its own field because turnToPlayer changes RotZ from this frame
        // on.
        g.enemyParamF7[s] =
            headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
        g.enemyRotZ[s] = g.enemyParamF7[s];
      }
      turnToPlayer(s, g.enemyParamF6[s]);
      if (c <= g.enemyParamF2[s]) {
        // The step comes from the saved start, so it stays constant: 6 units in 60 frames is 0.1 a
        // frame. With F2 at 0 the test above fails from the first frame, which also keeps this
        // division away from zero.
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
        // Compares with the player's height now, not the one saved at the start, so the drop can
        // end early or late as the player moves. The new mode takes effect on the next frame; this
        // one still finishes the move below.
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
        // F6 is a scratch x. moveToward needs both coordinates, and this way the chase changes the
        // base height F7 without touching the ship's real x.
        g.enemyParamF6[s] = g.enemyX[s];
        moveToward(g.enemyParamF8[s], g.enemyParamF2[s], g.enemyX[s], g.enemyParamF9[s],
                   &g.enemyParamF6[s], &g.enemyParamF7[s]);
        // The bob is added to the base height and not fed back into it, so it cannot drift. The
        // phase gains 2 a frame, giving a 180-frame cycle with F3 as its reach; 45 frames after
        // phase 90 the ship is F3 below the base.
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

// The needles open outward by the spread on their own side, unlike the darts, which fly parallel.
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
    // The slot number serves as the phase, so ships in different slots fire on different counts.
    if (c % 80 == s) hoverDartPair(s, 0.07f);
  } else if (ft <= 2) {
    const int p = 10 * (12 - ft);
    // The two kinds alternate: at tier 0 the period is 120, with needles on count 1 and darts on
    // count 60.
    if (c % p == 1) hoverNeedlePair(s, 20.0f, 0.05f);
    if (c % p == p / 2) hoverDartPair(s, 0.07f);
  } else if (ft <= 4) {
    const int p = 15 * (9 - ft);
    if (c % p == 1) hoverNeedlePair(s, 20.0f, 0.03f + 0.01f * f);
    if (c % p == p / 2) hoverDartPair(s, 0.05f + 0.01f * f);
  } else {
    // Two needle pairs at once: at tier 5 one at 20 degrees and speed 0.08, the other at 40
    // degrees and 0.06. The remainder s % 20 stays under 20, below the shortest period here of 45,
    // so it can always come up.
    if (c % (145 - 15 * ft) == s % 20)
      for (int k = 0; k < 2; ++k)
        hoverNeedlePair(s, 20.0f * static_cast<float>(k + 1),
                        0.03f + 0.01f * f - 0.02f * static_cast<float>(k));
    if (c % (15 * (9 - ft)) == s % 20) hoverDartPair(s, 0.05f + 0.01f * f);
  }
}

}  // namespace

void runHoverTurretShip(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    // Stays off until the move step turns it on: move 2 does so on its first frame, while moves 1
    // and 3 use hittableBox.
    g.enemyHittable[s] = 0;
    g.enemyHp[s] = 300 * g.shotPower + 300;
  }
  enemyShotTests(s, kHoverRadius);
  // Hits count from the start, but a ship brought to 0 before frame 10 is not killed until then.
  if (g.enemyTimer[s] >= 10 && g.enemyHp[s] <= 0)
    killSequence(s, kHoverPoints, &g.sndExplosion3, kHoverBlast);
  offScreenRemoval(s, kHoverBound, true);
  hoverMove(s);
  hoverAttack(s);

  setEnemyWorld(s, kHoverScaleX, kHoverScaleY, kHoverScaleZ);
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = true;
  drawEnemyModel(s, g.meshEnemy3, look);
}
