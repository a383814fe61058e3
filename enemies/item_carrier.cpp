// The item carrier and the capsule it drops: the only way the player's shot
// power, bombs and shield go up.
#include <cstdint>
#include <limits>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"
#include "render/render.h"

namespace {

// Runs two linked enemies: a carrier that fires spreads of three, and the capsule it leaves when
// shot down. The carrier's F9 becomes the capsule's move mode, and that one number decides how the
// capsule moves, what it gives and which letter it shows. A capsule moves first, then tests for
// pick-up, then draws. When the player has no use for the item, the same slot becomes a short
// points display.
constexpr float kCarrierRadius = 1.3f;
constexpr int kCarrierHp = 2000;
constexpr int kCarrierPoints = 2220;
constexpr float kCarrierExplosion = 1.8f;
constexpr float kCarrierRemovalBound = 11.0f;
constexpr float kCarrierHittableBox = 9.0f;
constexpr int kCapsuleFirstSlot = 35;

// These values double as the capsule's enemyMoveMode. The move steps store the value less one in
// I9 as the index into meshItemLetter, so a new kind needs a move step, a pick-up case and a
// letter.
constexpr int kItemPower = 1;
constexpr int kItemBomb = 2;
constexpr int kItemShield = 3;
constexpr int kBonusDisplay = 4;
constexpr int kBonusPoints = 10000;

// 6 / 32767 as the game's float factor.
constexpr float kTumbleFactor = 0.000183111057f;

// The kill of the shared sequence, with the capsule dropped while the
// carrier's slot is still taken (it never lands in the carrier's own slot).
void killCarrier(int s) {
  spawnKillMark(s);
  // A multiplier of 3 with a score factor of 1 pays 6660 points.
  const float points = static_cast<float>(g.killMultiplier) * g.scoreFactor *
                       static_cast<float>(kCarrierPoints);
  addScore(ftol(points));
  g.killCount += 1;
  g.sndExplosion3 = 1;
  spawnEffect(EffectKind::Explosion, kCarrierExplosion, g.enemyX[s], g.enemyY[s], g.enemyZ[s]);
  spawnEnemyExFrom(kCapsuleFirstSlot, EnemyType::ItemCapsule, ftol(g.enemyParamF9[s]), 0,
                   g.enemyX[s], g.enemyY[s], g.enemyZ[s]);
  g.enemyType[s] = 0;
  g.enemyHittable[s] = 0;
  g.enemyAttackMode[s] = 0;
  g.enemyAttackCounter[s] = 0;
}

float randomScaled(float factor) { return static_cast<float>(rand15()) * factor; }

// Three separate rates from 1 to 7 degrees a frame, so the axes turn out of step and the capsule
// tumbles.
void drawTumbleRates(int s) {
  g.enemyParamF0[s] = 1.0f + randomScaled(kTumbleFactor);
  g.enemyParamF1[s] = 1.0f + randomScaled(kTumbleFactor);
  g.enemyParamF2[s] = 1.0f + randomScaled(kTumbleFactor);
}

// The removal edge lies one unit beyond the walls at 8 where moveBouncing turns back, so an
// ordinary bounce does not remove the capsule.
bool outsideNine(int s) {
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  return x <= -9.0f || x >= 9.0f || y <= -9.0f || y >= 9.0f;
}

// r * (k / 32767), formed as rand15 times (10k / 32767) times 0.1.
float wallRandom(int r, float tenthsFactor) { return static_cast<float>(r) * tenthsFactor * 0.1f; }

void moveBouncing(int s, int c) {
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  float& heading = g.enemyParamF3[s];
  if (c == 1) {
    g.enemyParamI9[s] = 0;
    drawTumbleRates(s);
    heading = aimAtPlayer(s);
  }
  // The last aim. From frame 5001 the walls no longer count: it flies straight on and frees its
  // slot on passing 9.
  if (c == 5000) heading = aimAtPlayer(s);
  if (c > 5000) {
    moveByHeading(heading, 0.1f, &x, &y);
    if (outsideNine(s)) g.enemyType[s] = 0;
    return;
  }
  moveByHeading(heading, 0.1f, &x, &y);
  constexpr float k150 = 150.0f / 32767.0f;
  constexpr float k120 = 120.0f / 32767.0f;
  constexpr float k160 = 160.0f / 32767.0f;
  if (x > 8.0f) {
    // Put back on the wall first, so the new heading starts from inside the field and the next
    // frame does not bounce again at once.
    x = 8.0f;
    const int r1 = rand15();
    const int r2 = rand15();
    // Picks a random point to fly to, x from -8 to 7 and y from -7.5 to 7.5. The first draw sets y
    // and the second x; the other walls keep that order.
    heading = headingTo(x, y, 7.0f - wallRandom(r2, k150), -7.5f + wallRandom(r1, k150));
  }
  if (x < -8.0f) {
    x = -8.0f;
    const int r1 = rand15();
    const int r2 = rand15();
    heading = headingTo(x, y, wallRandom(r2, k150) - 7.0f, wallRandom(r1, k150) - 7.5f);
  }
  if (y > 8.0f) {
    y = 8.0f;
    const int r1 = rand15();
    const int r2 = rand15();
    // From the top wall the target lies between y = -7 and 5, so the capsule comes back down; the
    // bottom wall mirrors this with -5 to 7.
    heading = headingTo(x, y, wallRandom(r2, k160) - 8.0f, 5.0f - wallRandom(r1, k120));
  }
  if (y < -8.0f) {
    y = -8.0f;
    const int r1 = rand15();
    const int r2 = rand15();
    heading = headingTo(x, y, wallRandom(r2, k160) - 8.0f, wallRandom(r1, k120) - 5.0f);
  }
}

void moveSinking(int s, int c) {
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  if (c == 1) {
    g.enemyParamI9[s] = 1;
    // I8 is the direction: 0 sinking, 1 rising.
    g.enemyParamI8[s] = 0;
    drawTumbleRates(s);
    resetRotations(s);
  }
  if (g.enemyParamI8[s] == 0) {
    // Slow enough to catch: at 0.01 a frame, sinking from y = 0 to -7.5 takes about 750 frames.
    moveByHeading(180.0f, 0.01f, &x, &y);
    if (y < -7.5f) {
      y = -7.5f;
      g.enemyParamI8[s] = 1;
    }
  }
  // Tested afresh: the frame that reaches the bottom already starts back up.
  if (g.enemyParamI8[s] == 1) {
    moveByHeading(0.0f, 0.01f, &x, &y);
    if (outsideNine(s)) g.enemyType[s] = 0;
  }
}

void moveChasing(int s, int c) {
  if (c == 1) {
    g.enemyParamI9[s] = 2;
    drawTumbleRates(s);
  }
  // Aims afresh each frame up to 2500, then keeps the last heading and flies out.
  if (c <= 2500) g.enemyParamF3[s] = aimAtPlayer(s);
  moveByHeading(g.enemyParamF3[s], 0.07f, &g.enemyX[s], &g.enemyY[s]);
  if (c > 2500 && outsideNine(s)) g.enemyType[s] = 0;
}

void turnIntoBonus(int s) {
  addScore(kBonusPoints);
  g.enemyMoveMode[s] = kBonusDisplay;
  // The display frames are counted from here; without the reset, an old capsule would already be
  // past the 60-frame limit.
  g.enemyMoveCounter[s] = 0;
}

void pickUp(int s) {
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  // Pick-up is a square reaching one unit each way from the capsule's centre, edges included.
  if (!(x - 1.0f <= g.playerX && g.playerX <= x + 1.0f && y - 1.0f <= g.playerY &&
        g.playerY <= y + 1.0f))
    return;
  switch (g.enemyMoveMode[s]) {
    case kItemPower:
      // Power stops at 2. Another power capsule, like a second shield, pays 10000 points instead.
      if (g.shotPower < 2) {
        g.sndPowerUp = 1;
        g.shotPower += 1;
        g.enemyType[s] = 0;
      } else {
        g.shotPower = 2;
        turnIntoBonus(s);
      }
      break;
    case kItemBomb:
      g.sndBombUp = 1;
      g.bombs += 1;
      g.enemyType[s] = 0;
      break;
    case kItemShield:
      if (g.shieldOn == 1) {
        turnIntoBonus(s);
      } else {
        g.sndShield = 1;
        g.shieldOn = 1;
        g.enemyType[s] = 0;
      }
      break;
    default:
      break;
  }
}

void drawCapsule(int s) {
  using namespace platform;
  const float t = static_cast<float>(g.enemyTimer[s]);
  Matrix world, m;
  matrixScaling(&m, 1.0f, 2.0f, 1.0f);
  matrixMultiply(&world, &uprightMatrix, &m);
  // The angle is age times rate, so no rotation is stored: at rate 3 the capsule has turned 90
  // degrees by frame 30.
  matrixRotationY(&m, t * g.enemyParamF1[s] * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationZ(&m, t * g.enemyParamF2[s] * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationX(&m, t * g.enemyParamF0[s] * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, g.enemyX[s], g.enemyY[s], g.enemyZ[s]);
  matrixMultiply(&world, &world, &m);
  g.d3dDevice->setTransform(D3DTS_WORLD, world);
  renderMesh(g.meshItemCapsule);

  // The letter is squashed flat and faces the camera.
  matrixScaling(&world, 0.5f, 0.5f, 0.0f);
  matrixTranslation(&m, g.enemyX[s], g.enemyY[s], g.enemyZ[s]);
  matrixMultiply(&world, &world, &m);
  g.d3dDevice->setTransform(D3DTS_WORLD, world);
  // I9 is set by the move step on its first frame, which is why moving must come before drawing.
  const int letter = g.enemyParamI9[s];
  if (letter >= 0 && letter < 3) renderMesh(g.meshItemLetter[letter]);
}

}  // namespace

void runItemCarrier(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    g.enemyHp[s] = kCarrierHp;
    resetRotations(s);
  }
  enemyShotTests(s, kCarrierRadius);
  if (g.enemyHp[s] <= 0) killCarrier(s);
  // The reset has to follow the kill, since killCarrier multiplies its score by this value.
  g.killMultiplier = 1;
  offScreenRemoval(s, kCarrierRemovalBound);
  hittableBox(s, kCarrierHittableBox);

  const int c = ++g.enemyMoveCounter[s];
  const float fc = static_cast<float>(c);
  if (g.enemyMoveMode[s] == 1) {
    if (c == 1) {
      g.enemyRotZ[s] = g.enemyParamF0[s];
      g.enemyParamI9[s] = g.enemyAttackMode[s];
      // The carrier fires from its first frame, whatever attack mode it was given; that one is
      // kept in I9.
      g.enemyAttackMode[s] = 1;
    }
    straightEntryStep(s, fc);
  } else if (g.enemyMoveMode[s] == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    moveByHeading(g.enemyRotZ[s], 0.1f, &g.enemyX[s], &g.enemyY[s]);
  }

  if (g.enemyAttackMode[s] == 1) {
    const int a = ++g.enemyAttackCounter[s];
    // Difficulty 0 to 3 gives 80, 60, 40 and 20 frames. At 4 or more the period is not positive,
    // and the test below then skips the shots and avoids a modulo by zero.
    const int period = 20 * (4 - g.difficulty);
    if (period > 0 && a % period == 10) {
      const float aim = aimAtPlayer(s);
      const float speed = 0.1f + 0.02f * static_cast<float>(g.difficulty);
      const float x = g.enemyX[s];
      const float y = g.enemyY[s];
      const float z = g.enemyZ[s];
      spawnEnemyBullet(x, y, z, aim - 25.0f, speed, BulletKind::SpinningBullet);
      spawnEnemyBullet(x, y, z, aim, speed, BulletKind::SpinningBullet);
      spawnEnemyBullet(x, y, z, aim + 25.0f, speed, BulletKind::SpinningBullet);
    }
  }

  g.d3dDevice->setTransform(platform::D3DTS_WORLD, meshWorldMatrix(s, 1.5f, 2.0f, 2.0f));
  drawEnemyModel(s, g.meshEnemy99, EnemyLook{});
}

void runItemCapsule(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 1;
  const int c = ++g.enemyMoveCounter[s];
  switch (g.enemyMoveMode[s]) {
    case kItemPower: moveBouncing(s, c); break;
    case kItemBomb: moveSinking(s, c); break;
    case kItemShield: moveChasing(s, c); break;
    case kBonusDisplay:
      if (c >= 60) g.enemyType[s] = 0;
      drawNumber(5, g.enemyX[s], g.enemyY[s], 0.2f, static_cast<float>(kBonusPoints));
      // Turns lighting back on after the number, so that meshes drawn later are lit.
      g.d3dDevice->setRenderState(platform::D3DRS_LIGHTING, 1);
      return;
    default:
      return;
  }
  pickUp(s);
  // Picking up an item may have just turned this slot into the points display, which has no
  // capsule to draw.
  if (g.enemyMoveMode[s] != kBonusDisplay) drawCapsule(s);
}
