// Boss 4's side guns and turrets: gun mounts fixed in the body's frame that
// turn their barrels and fire by the pattern the body writes. Never hittable.
#include <cstdlib>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Keeps the gun mounts fixed to the body in slot 0 and runs their barrels and shots. A mount is
// first placed from the body's position and rotation, then its pattern steps, then it is drawn, so
// shots leave from the new position and the model shows the new heading. The barrel heading lives
// in enemyRotZ and the side in enemyParamI0. Whoever writes enemyAttackMode must zero
// enemyAttackCounter too, because several modes set themselves up at count 1.
constexpr int kBody = 0;
constexpr float kMuzzle = 0.9f;

struct MountValues {
  float offsetX, offsetY, offsetZ;  // side 1; side 0 mirrors x
  float scaleX, scaleY, scaleZ;
};
constexpr MountValues kSideGun{1.3f, 2.4f, 0.7f, 1.0f, 0.8f, 1.0f};
constexpr MountValues kTurret{2.6f, -0.3f, 0.5f, 1.3f, 1.3f, 1.3f};

bool side1(int slot) { return g.enemyParamI0[slot] == 1; }
float offsetX(int slot, const MountValues& m) { return side1(slot) ? m.offsetX : -m.offsetX; }

// The reset on the first frame also clears the attack mode, so a mode written before the mount has
// run once is dropped.
void mountFrameStart(int slot, const MountValues& m) {
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  rotateOffsetYZX(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody], offsetX(slot, m), m.offsetY,
                  m.offsetZ, g.enemyRotX[kBody], g.enemyRotY[kBody], g.enemyRotZ[kBody],
                  &g.enemyX[slot], &g.enemyY[slot], &g.enemyZ[slot]);
  if (g.enemyTimer[slot] == 1) {
    resetRotations(slot);
    g.enemyAttackMode[slot] = 0;
  }
}

void drawMount(int slot, const MountValues& m, const MeshRecord& model) {
  // Factors apply from left to right. The barrel heading is a world heading, so the body's Z is
  // taken off here and comes back with slotRotation; otherwise the model would turn with the body
  // while its shots did not.
  const platform::Matrix world =
      uprightMatrix * matScaling(m.scaleX, m.scaleY, m.scaleZ) *
      matRotZ(g.enemyRotZ[slot] - g.enemyRotZ[kBody]) * matRotY(g.enemyRotY[slot]) *
      matRotX(g.enemyRotX[slot]) * matTranslation(offsetX(slot, m), m.offsetY, m.offsetZ) *
      slotRotation(kBody) * matTranslation(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody]);
  setWorldTransform(world);
  drawEnemyModel(slot, model, EnemyLook{});
}

void bullet(int slot, float muzzleHeading, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], 0.0f, muzzleHeading, kMuzzle, heading,
                         speed, kind);
}

void track(int slot, float maxTurn) {
  g.enemyRotZ[slot] = turnTowardPoint(g.enemyX[slot], g.enemyY[slot], g.enemyRotZ[slot],
                                      g.playerX, g.playerY, maxTurn);
}

// The 50-frame opening turn to heading a; nothing fires meanwhile.
void openTo(int slot, int c, float a) {
  // The span is measured once and a fiftieth of it turned per frame, 1.8 degrees for a span of 90.
  // Measured anew each frame, the step would shrink as the barrel closed in.
  if (c == 1) g.enemyParamF9[slot] = angleDifference(g.enemyRotZ[slot], a);
  if (c < 50) g.enemyRotZ[slot] = turnTowardHeading(a, g.enemyRotZ[slot], g.enemyParamF9[slot] * 0.02f);
}

void sideGunPattern(int slot) {
  const int d = g.difficulty;
  const bool s1 = side1(slot);
  const int c = ++g.enemyAttackCounter[slot];
  // A reference into the slot, so the turns made by track and openTo are already in h when the
  // shots are fired.
  float& h = g.enemyRotZ[slot];
  switch (g.enemyAttackMode[slot]) {
    case 1:
      track(slot, 2.0f);
      // At difficulty 0 the cycle is 120 frames, with seven shots at remainders 0, 5 and so on to
      // 30. The divisor needs a difficulty below 4.
      if (c % ((4 - d) * 30) <= 30 && c % 5 == 0) bullet(slot, h, h, 0.12f, BulletKind::SpinningBullet);
      break;
    case 2:
      track(slot, 2.0f);
      if (c % ((4 - d) * 5) == 0) bullet(slot, h, h, 0.12f, BulletKind::SpinningBullet);
      break;
    case 3:
      h += s1 ? 1.5f : -1.5f;
      if (c % 5 == 0) bullet(slot, h, h, 0.08f + 0.03f * d, BulletKind::SpinningBullet);
      break;
    case 4: {
      const float rest = s1 ? 1.0f : 359.0f;
      openTo(slot, c, rest);
      if (c < 50) break;
      const int r = c % 200;
      // Targets short of 180 keep the shorter way round on the mount's own side: 1 to 174, or 359
      // down to 186. The 100 outward frames at 1.43 cover at most 143 of those 173 degrees before
      // the target returns to rest.
      const float target = (r >= 50 && r < 150) ? (s1 ? 174.0f : 186.0f) : rest;
      h = turnTowardHeading(target, h, 1.43f);
      if (c % 5 == 0) bullet(slot, h, h, 0.12f, BulletKind::SpinningBullet);
      break;
    }
    default:
      break;
  }
}

void turretPattern(int slot) {
  const int d = g.difficulty;
  const bool s1 = side1(slot);
  const int c = ++g.enemyAttackCounter[slot];
  float& h = g.enemyRotZ[slot];
  switch (g.enemyAttackMode[slot]) {
    case 1: {
      track(slot, 1.5f);
      // The sides fire half a cycle apart. With k at 0 both calls use the centre line, so
      // difficulty 0 gives 8 bullets.
      if (c % 100 == (s1 ? 1 : 51)) {
        for (int k = 0; k <= d + 3; ++k) {
          bullet(slot, h + 4.5f * k, h + 2.0f * k, 0.08f, BulletKind::MediumBullet);
          bullet(slot, h - 4.5f * k, h - 2.0f * k, 0.08f, BulletKind::MediumBullet);
        }
      }
      if (c % (50 - 15 * d) == 1) {
        for (int k = 0; k <= 3; ++k) {
          const float heading = h - 50.0f + randScaled(1000.0f) * 0.1f;
          bullet(slot, h, heading, 0.07f - 0.005f * k, BulletKind::Pellet);
        }
      }
      break;
    }
    case 2:
      openTo(slot, c, s1 ? 270.0f : 90.0f);
      if (c >= 50 && c % 30 == 1) {
        for (int k = 0; k <= d + 5; ++k) {
          bullet(slot, h + 2.0f * k, h + 10.0f * k, 0.15f, BulletKind::BigBullet);
          bullet(slot, h - 2.0f * k, h - 10.0f * k, 0.15f, BulletKind::BigBullet);
        }
      }
      break;
    case 3: {
      h += s1 ? 5.5f : -5.5f;
      float& swing = g.enemyParamF0[slot];
      float& swingStep = g.enemyParamF1[slot];
      if (c == 1) {
        swing = 30.0f;
        swingStep = -2.0f;
      }
      // The swing is clamped when it passes an end, so the end value serves two volleys running:
      // -28, -30, then -32 cut to -30, then -28.
      if (c % (5 - d) == 1) {
        swing += swingStep;
        if (swing < -30.0f) {
          swing = -30.0f;
          swingStep = 2.0f;
        }
        if (swing > 30.0f) {
          swing = 30.0f;
          swingStep = -2.0f;
        }
        const float speed = 0.06f - 0.001f * std::abs(swing);
        for (int k = 0; k <= 4; ++k) {
          bullet(slot, h + 5.0f + 8.0f * k, h - k * swing, speed, BulletKind::Needle);
          bullet(slot, h - 5.0f - 8.0f * k, h - k * swing, speed, BulletKind::Needle);
        }
      }
      break;
    }
    case 4: {
      track(slot, 1.5f);
      const int p = 160 - 30 * d;
      if (c % p == 1) {
        // The heading offset divides whole numbers and drops the fraction: at difficulty 0 the
        // seven bullets go to -40, -27, -14, 0, 13, 26 and 40 from h.
        for (int k = 0; k <= 2 * d + 6; ++k)
          bullet(slot, h - 18.0f + 4.5f * k,
                 h - 40.0f + static_cast<float>(80 * k / (2 * d + 6)), 0.07f,
                 BulletKind::LargeBullet);
      }
      if (c % p == p / 5) {
        for (int k = 0; k <= 2 * d + 7; ++k)
          bullet(slot, h - 18.0f + 4.5f * k,
                 h - 40.0f + 0.5f * static_cast<float>(80 * k / (2 * d + 7)) +
                     static_cast<float>(k * (80 * k / (2 * d + 8))),
                 0.07f, BulletKind::LargeBullet);
      }
      break;
    }
    case 5: {
      track(slot, 1.5f);
      const int p = (5 - d) * 30;
      const float step = static_cast<float>(12 - 2 * d);
      const float half = static_cast<float>(6 - d);
      const bool first = c % p == 1;
      const bool second = c % p == static_cast<int>(p * 0.5f);
      if (first || second) {
        // The second volley moves out half a step to fill the first one's gaps: at difficulty 0,
        // 0, 12, 24 and 36 to either side, then 6, 18, 30 and 42.
        const float shift = second && !first ? half : 0.0f;
        for (int k = 0; k <= d + 3; ++k) {
          const float muzzle = h - 18.0f + 4.5f * k;
          bullet(slot, muzzle, h + step * k + shift, 0.07f, BulletKind::LargeBullet);
          bullet(slot, muzzle, h - shift - step * k, 0.07f, BulletKind::LargeBullet);
        }
      }
      break;
    }
    case 6: {
      track(slot, 3.0f);
      const int p = 75 - 10 * d;
      if (c % p == (s1 ? 1 : static_cast<int>(p * 0.5f))) {
        // The needles fly parallel; j spreads the muzzles and k the speeds. One volley is 8 x 6 x
        // 2 = 96 bullets at difficulty 0 and 160 at 2.
        for (int j = 0; j <= d + 7; ++j)
          for (int k = 0; k <= d + 5; ++k) {
            const float speed = 0.22f + 0.05f * d + 0.007f * k;
            bullet(slot, h + 10.0f * j, h, speed, BulletKind::Needle);
            bullet(slot, h - 10.0f * j, h, speed, BulletKind::Needle);
          }
      }
      break;
    }
    case 7:
      openTo(slot, c, s1 ? 359.0f : 1.0f);
      if (c < 50) break;
      // Needs a difficulty below 3, or the divisor is 0. The barrel turns after the spawn, so a
      // mine uses the heading before this frame's turn.
      if (c % (3 - d) == 0)
        spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], 0.0f, 1.8f + 0.2f * d, 1.2f, 0.0f, 0.0f,
                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, h, 0.08f, h, kMuzzle,
                          BulletKind::DelayedMine);
      h += s1 ? 3.0f : -3.0f;
      break;
    default:
      break;
  }
}

}  // namespace

void runBoss4SideGun(int slot) {
  if (!isEnemySlot(slot)) return;
  mountFrameStart(slot, kSideGun);
  sideGunPattern(slot);
  drawMount(slot, kSideGun, g.meshBoss4Part1);
}

void runBoss4Turret(int slot) {
  if (!isEnemySlot(slot)) return;
  mountFrameStart(slot, kTurret);
  turretPattern(slot);
  drawMount(slot, kTurret, g.meshTurret[0]);
}
