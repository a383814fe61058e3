// The panel gunship (type 4) and its four side panels, which open for its
// broadside, missiles and spray and close again.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"

namespace {

// Runs two slots that make up one ship: a body that glides, turns and fires, and a second slot
// that draws four panels around it. The body spawns the panel slot on its first frame, and each
// stores the other's index. The body then gives its orders by writing a command into the panel
// slot's hit-flash fields, which the panel routine plays as a 40-frame motion. Within a frame the
// body moves before it attacks, because the move step sets the attack mode and zeroes the counter
// that the attack step counts up from.
constexpr float kGunshipScaleX = 2.6f, kGunshipScaleY = 2.7f, kGunshipScaleZ = 2.6f;
constexpr float kGunshipRadius = 2.6f;
constexpr int kGunshipPoints = 8530;
constexpr float kGunshipBlast = 2.9f;
constexpr float kGunshipBound = 12.0f;
constexpr float kGunshipBoxX = 10.0f, kGunshipBoxY = 9.0f;
constexpr float kGunshipMuzzle = 2.15f;

// Kept in the panel slot's hit-flash field, which serves as a command there; 0 means that no
// motion is under way.
constexpr int kPanelsClose = 1;
constexpr int kPanelsOpen = 2;

bool outsideBound(int s, float b) {
  const float x = g.enemyX[s], y = g.enemyY[s];
  return x <= -b || x >= b || y <= -b || y >= b;
}

void panelCommand(int s, int command) {
  const int p = g.enemyParamI9[s];
  if (!isEnemySlot(p)) return;
  g.enemyHitFlash[p] = command;
  // Restarts the motion from its first frame. A command must therefore be sent once: sent on each
  // frame, it would hold the panels at the start of their motion.
  g.enemyHitFlashCounter[p] = 0;
}

void gunshipBox(int s) {
  const float x = g.enemyX[s], y = g.enemyY[s];
  // The box is smaller than the removal bound of 12 on both axes, so a departing ship stops being
  // hittable before its slot is freed.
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
    // The start point is kept because the step length below is measured from it on later frames,
    // when the ship has already moved.
    g.enemyParamF9[s] = g.enemyX[s];
    g.enemyParamF8[s] = g.enemyY[s];
    g.enemyParamF6[s] = headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
    g.enemyRotZ[s] = g.enemyParamF6[s];
    // The whole turn is measured once and spread over the second half of the glide. With F2 at 60
    // and a turn of 90 degrees, the rate is 90 / 30 = 3 degrees a frame from frame 30 on.
    g.enemyParamF5[s] = angleDifference(g.enemyParamF6[s], 180.0f);
  }
  const float f2 = g.enemyParamF2[s];
  if (c <= f2) {
    // Start-to-target distance over F2 gives a constant speed: 12 units in 60 frames is 0.2 a
    // frame. Measured from the current position, the step would shrink on the way.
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
    // This branch returns before the increment below, so the counter tested here is the one
    // leaveTurnAway has left.
    if (g.enemyMoveCounter[s] == 1) panelCommand(s, kPanelsClose);
    return;
  }
  if (g.enemyMoveMode[s] < 1 || g.enemyMoveMode[s] > 3) return;
  const int counter = ++g.enemyMoveCounter[s];
  const float c = static_cast<float>(counter);
  // The parameters change meaning with the move. F3 is the departure speed in move 1, but the
  // length of a phase in moves 2 and 3, where F4 or F5 carries the departure speed.
  const float f2 = g.enemyParamF2[s];
  const float f3 = g.enemyParamF3[s];
  switch (g.enemyMoveMode[s]) {
    case 1:
      gunshipGlideIn(s, counter);
      if (c == f2) {
        g.enemyAttackMode[s] = 1;
        g.enemyAttackCounter[s] = 0;
      }
      // The attack counter reads 1 on frame F2, so the broadside ends on F2 + 220. The turn away
      // is measured after that, since the broadside itself keeps changing the heading.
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
      // The missile mode ends one frame earlier, when its own counter reaches F3. With F2 at 60
      // and F3 at 200 it stops on frame 259, and the turn is measured on 260 and made from 262 to
      // 317 at a 55th a frame.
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
      // Three legs: speed F1 up to frame F2, speed F4 for F3 more frames while the spray goes on,
      // then 55 frames standing still to turn back to heading F0 before the exit at speed F5.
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

// The two muzzles sit 70 degrees to either side of the ship's nose, but both bullets take the same
// heading, so a pair flies in parallel. The heading is passed in apart from the ship's own to let
// a caller fan several pairs.
void largePair(int s, float heading, float speed) {
  const float h = g.enemyRotZ[s];
  fireFromMuzzle(s, h + 70.0f, kGunshipMuzzle, heading, speed, BulletKind::LargeBullet);
  fireFromMuzzle(s, h - 70.0f, kGunshipMuzzle, heading, speed, BulletKind::LargeBullet);
}

void gunshipBroadside(int s, int a) {
  // Worked out anew on each frame, yet steady through the attack: move 1 does not shift the ship
  // between the end of the glide and frame F2 + 280.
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
  // Frames 41 to 220 give 180 steps of one degree, which carries the ship from one side right
  // round to the other while it fires.
  g.enemyRotZ[s] = turnTowardHeading(right ? 270.0f : 90.0f, g.enemyRotZ[s], 1.0f);
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const float f = static_cast<float>(ft);
  // Higher tiers shorten the period or add pairs. Tier 4 fires on frames 43, 50, 57 and so on,
  // with two pairs at h and h - 12 and speeds 0.09 and 0.10. The period reaches 0 at tier 10, so
  // the table check has to stay ahead of the modulo.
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
    // The sides take turns half a period apart. At difficulty 1 the period is 80: the h - 75
    // muzzle fires on frame 40, the other on 80. Each salvo has four missiles, headed h + 70, h, h
    // - 70 and h - 140.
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
  // Ends on the move counter, so that the spray stops with the slow leg of move 3. There is no
  // return here, and a volley due on this frame still goes out.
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
        // Speed is drawn before heading, in separate statements. Swapping the draws, or putting
        // both into the call's arguments, could change the pattern a given random sequence
        // produces. The draws add up to 0.03 of speed and spread the headings from h - 70 to h +
        // 70.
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
  // Two panels on each side, at x of -2.15 and 2.15. The second of each pair is turned half round,
  // so its fold angle and z offset change sign to mirror the first.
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
    // The fold comes before the translation, so a panel swings about its own origin and is then
    // set in place. Swapped, it would swing in an arc about the ship's centre.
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

void runPanelGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  enemyShotTests(s, kGunshipRadius);
  // Health is set further down on frame 1, after this test, so a leftover value in the slot could
  // otherwise count as a kill.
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
  // The first 49 frames are exempt, which lets the ship start beyond the bound and glide in. The
  // panel slot is freed along with it.
  if (g.enemyTimer[s] >= 50 && outsideBound(s, kGunshipBound)) {
    offScreenRemoval(s, kGunshipBound, true);
    if (isEnemySlot(g.enemyParamI9[s])) g.enemyType[g.enemyParamI9[s]] = 0;
  }
  gunshipMove(s);
  gunshipAttack(s);

  setEnemyWorld(s, kGunshipScaleX, kGunshipScaleY, kGunshipScaleZ);
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = true;
  drawEnemyModel(s, g.meshEnemy4, look);
}

void runPanelGunshipPanels(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 1;
  if (g.enemyTimer[s] == 1) {
    // The closed pose: F0 is the panels' y offset, F1 their z offset and RotX the fold. The open
    // pose is 0, 0.9 and 0.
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
      // Closing plays the opening backwards: 20 frames of sliding, then 20 of folding. The steps
      // fit that length, as 0.8 / 0.04, 0.1 / 0.005 and 90 / 4.5 all come to 20.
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
      // Sets the exact end pose, which removes rounding left by the repeated steps, and clears the
      // command so that the motion stops.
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
