// The parts of boss 1: arm bases, arms with their homing missiles, the hatch
// with its doors and plates, arm turrets with their cover halves, big turrets.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Runs the parts that hang on the boss's body, which is taken to sit in slot 0, and the missiles
// the arms launch. The body writes a part's attack mode and sometimes its counter; the part counts
// on from there and times both its fire and its opening moves by that count. Hit positions are
// worked out from the body's position, while drawing chains the part's own matrix with those of
// its base or hatch and the body, so a change of place has to be made in both. The hatch and the
// arm turrets spawn helper slots and remove them when they are destroyed.
constexpr int kBody = 0;
// Has to match the phase number the body enters when its fight ends; parts that see it drop to
// attack mode 0.
constexpr int kDyingPhase = 3;

// sx, sy and sz scale the mesh. An hp of 0 belongs to a part that has no kill step here, the arm
// base and the hatch leaves.
struct PartLook {
  float sx, sy, sz;
  int hp;
  float radius;
  int points;
  int blinkStartHp;  // damageBlink's startHp: it blinks below half of it
};
constexpr PartLook kArmBase{3.8f, 5.5f, 2.5f, 0, 1.2f, 0, 0};
constexpr PartLook kArm{2.3f, 2.5f, 0.5f, 15000, 1.0f, 12060, 15000};
// An arm is tested as two circles, this small one at the shoulder and kArm.radius at the tip.
constexpr float kArmPivotRadius = 0.4f;
constexpr PartLook kHatch{2.3f, 2.5f, 3.0f, 5000, 1.2f, 15060, 5000};
constexpr PartLook kHatchLeaf{1.3f, 1.0f, 1.5f, 0, 1.2f, 0, 0};
constexpr PartLook kArmTurret{0.5f, 0.5f, 0.8f, 17000, 0.5f, 10560, 17000};
constexpr PartLook kBigTurret{1.0f, 0.8f, 1.3f, 25000, 0.8f, 15060, 25000};
constexpr PartLook kCover{1.0f, 0.6f, 0.8f, 4000, 0.5f, 22560, 4000};
constexpr PartLook kMissile{1.3f, 0.5f, 0.5f, 100, 0.7f, 350, 0};

bool isSide1(int slot) { return g.enemyParamI0[slot] == 1; }

bool bodyDying() { return g.enemyPhase[kBody] == kDyingPhase; }

// The link a part hangs on; an out-of-table link falls back to the body.
int linkedSlot(int link) { return isEnemySlot(link) ? link : kBody; }

// Factors apply from left to right, so this one goes last in a part's chain: the part is placed
// relative to the body first, then turned and carried along with it.
platform::Matrix bodyFrame() {
  return slotRotation(kBody) *
         matTranslation(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody]);
}

// The arm base's own factors; a base not on side 1 is mirrored.
platform::Matrix baseFrame(int base) {
  // Both bases hold the same angles and only the sign differs here, so the folded -60 becomes 60
  // on side 0.
  const float rotZ = isSide1(base) ? g.enemyRotZ[base] : -g.enemyRotZ[base];
  return matRotYZX(g.enemyRotY[base], rotZ, g.enemyRotX[base]) *
         matTranslation(g.enemyX[base], g.enemyY[base], g.enemyZ[base]) * bodyFrame();
}

// Side 0 is turned half round about Y with its Z angle negated, which lets one mesh and one set of
// angles serve both sides.
platform::Matrix mirroredOwn(int slot) {
  if (isSide1(slot)) return slotRotation(slot);
  return matRotYZX(g.enemyRotY[slot] + 180.0f, -g.enemyRotZ[slot], g.enemyRotX[slot]);
}

platform::Matrix partStart(const PartLook& look) {
  return uprightMatrix * matScaling(look.sx, look.sy, look.sz);
}

void drawOwn(int slot, const MeshRecord& model, const PartLook& look) {
  EnemyLook e;
  e.blinkStartHp = look.blinkStartHp;
  drawEnemyModel(slot, model, e);
}

float sideSign(int slot) { return isSide1(slot) ? 1.0f : -1.0f; }

// World position of an arm turret and of its covers.
void armTurretPlace(int slot) {
  // This is the position used for hits and bullets. The drawn place is set separately, as 2.2
  // across and 0.5 down in the base's frame.
  pointAtHeading(g.enemyX[kBody], g.enemyY[kBody], isSide1(slot) ? 264.0f : 96.0f, 2.0f,
                 &g.enemyX[slot], &g.enemyY[slot]);
  g.enemyY[slot] -= 0.5f;
}

void launchMissile(int arm, float launchHeading, float launchSpeed, float homingHeading) {
  const float x = g.enemyX[arm] + (isSide1(arm) ? 0.5f : -0.5f);
  const int m = spawnEnemyEx(EnemyType::Boss1HomingMissile, 1, 0, x, g.enemyY[arm], g.enemyZ[arm]);
  // runBoss1HomingMissile reads these as F0 launch heading, F1 launch speed, F2 heading at the
  // start of homing, F3 the move mode to go to, F4 the frames of acceleration, F5 the speed gained
  // per frame and F6 the turn rate.
  setEnemyParams(m, launchHeading, launchSpeed, homingHeading, 2.0f, 200.0f, 0.005f, 0.8f, 0.0f,
                 0.0f, 0.0f);
}

}  // namespace

void runBoss1ArmBase(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const float side = isSide1(slot) ? -1.0f : 1.0f;  // folded and unfolded x: 0.2 or -0.2
  if (t == 1) {
    // Starts folded whatever mode the slot was spawned with; the body switches it to mode 1 during
    // its entrance.
    g.enemyMoveMode[slot] = 2;
    g.enemyMoveCounter[slot] = 0;
    resetRotations(slot);
  }
  enemyShotTests(slot, kArmBase.radius);
  const auto folded = [slot, side]() {
    g.enemyX[slot] = 0.2f * side;
    g.enemyY[slot] = -1.3f;
    g.enemyRotZ[slot] = -60.0f;
  };
  switch (g.enemyMoveMode[slot]) {
    case 2:
      folded();
      break;
    // Unfolds in 31 frames. The first 21 raise y from -1.3 to -0.25, turn rotZ from -60 to 3 and
    // push x to -0.64 * side; the next 10 bring x back to 0.16 * side. Mode 0 then pins the exact
    // resting values, which removes the small remainders.
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      if (m == 1) folded();
      if (m <= 21) {
        g.enemyY[slot] += 0.05f;
        g.enemyRotZ[slot] += 3.0f;
        g.enemyX[slot] -= 0.04f * side;
      } else if (m <= 31) {
        g.enemyX[slot] += 0.08f * side;
      }
      if (m == 31) g.enemyMoveMode[slot] = 0;
      break;
    }
    case 0:
      g.enemyX[slot] = 0.2f * side;
      g.enemyY[slot] = -0.3f;
      g.enemyRotZ[slot] = 0.0f;
      break;
    default:
      break;
  }
  setWorldTransform(partStart(kArmBase) * mirroredOwn(slot) *
                    matTranslation(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot]) * bodyFrame());
  // The base keeps no health of its own here, so it flashes with the body.
  drawOnFlashOf(slot, kBody, g.meshBoss1Part1, false);
}

void runBoss1Arm(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) {
    g.enemyHp[slot] = kArm.hp;
    resetRotations(slot);
  }
  const int base = linkedSlot(g.enemyParamI1[slot]);
  g.enemyX[slot] = g.enemyX[kBody] + 1.2f * sideSign(slot);
  g.enemyY[slot] = g.enemyY[kBody] + 1.3f;
  // The heading from shoulder to tip, mirrored between sides. At rest, with rotZ -10, it is -120
  // on side 1 and 120 on side 0; fully raised at 60 it is -50 and 50.
  const float tipHeading = isSide1(slot) ? g.enemyRotZ[slot] - 110.0f : 110.0f - g.enemyRotZ[slot];
  g.enemyParamF0[slot] = headingX(tipHeading, 1.5f);
  g.enemyParamF1[slot] = headingY(tipHeading, 1.5f);

  const HitCircle tip{g.enemyX[slot] + g.enemyParamF0[slot], g.enemyY[slot] + g.enemyParamF1[slot],
                      kArm.radius};
  enemyShotTests(slot, kArmPivotRadius, &tip, 1);
  if (g.enemyHp[slot] <= 0)
    partKill(slot, kArm.points, &g.sndExplosion3, EffectKind::MeshExplosion, 0.5f, g.enemyX[slot],
             g.enemyY[slot], g.enemyZ[slot] + 1.5f);
  g.killMultiplier = 1;

  // Raising covers 70 degrees at 1 a frame. The arm can be hit from the start of the raise and
  // stops being hittable as soon as it begins to lower, not when it arrives.
  switch (g.enemyMoveMode[slot]) {
    case 0:
      g.enemyRotZ[slot] = -10.0f;
      break;
    case 1:
      if (g.enemyRotZ[slot] < 60.0f) g.enemyRotZ[slot] += 1.0f;
      if (g.enemyRotZ[slot] > 60.0f) g.enemyRotZ[slot] = 60.0f;
      g.enemyHittable[slot] = 1;
      break;
    case 2:
      if (g.enemyRotZ[slot] > -10.0f) g.enemyRotZ[slot] -= 1.0f;
      if (g.enemyRotZ[slot] < -10.0f) g.enemyRotZ[slot] = -10.0f;
      g.enemyHittable[slot] = 0;
      break;
    default:
      break;
  }

  // The counter is left alone, so launches stop but a raised arm normally stays up: lowering is
  // started only at count 1.
  if (bodyDying()) g.enemyAttackMode[slot] = 0;
  const int mode = g.enemyAttackMode[slot];
  if (mode >= 0 && mode <= 4) {
    const int c = ++g.enemyAttackCounter[slot];
    // Mode 0 lowers the arm and the others raise it. The body's change to mode 3 or 4 keeps the
    // count, so an arm that is already up does not start its move again.
    if (c == 1) startPartMove(slot, mode == 0 ? 2 : 1);
    const bool side1 = isSide1(slot);
    switch (mode) {
      case 1:
        if (c % 20 == 0) {
          // The homing heading is drawn from 100 to 260, spread evenly about 180.
          const float homing = 100.0f + randScaled(160.0f);
          launchMissile(slot, side1 ? -80.0f : 80.0f, 0.1f, homing);
        }
        break;
      case 2:
        if (c % 60 == 0) {
          // Five missiles at once. On side 1 they leave at -140 to -60 degrees with speeds 0.05 to
          // 0.09 and begin homing at 180 to 280; side 0 mirrors both headings.
          for (int i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            launchMissile(slot, side1 ? 20.0f * fi - 140.0f : 140.0f - 20.0f * fi,
                          0.05f + 0.01f * fi, side1 ? 180.0f + 25.0f * fi : 180.0f - 25.0f * fi);
          }
        }
        break;
      case 3:
        // Twice as often as mode 1, with launch speeds of 0.02 to 0.1, so successive missiles
        // begin homing at different distances from the arm.
        if (c % 10 == 0) {
          const float homing = 80.0f + randScaled(200.0f);
          const float speed = 0.02f + randScaled(8.0f) * 0.01f;
          launchMissile(slot, side1 ? -80.0f : 80.0f, speed, homing);
        }
        break;
      case 4:
        if (c % 60 == 0) {
          // Nine missiles, launched at -200 to -40 degrees on side 1 and mirrored on side 0. The
          // homing headings, 260 down to 100, are the same for both sides.
          for (int i = 0; i < 9; ++i) {
            const float fi = static_cast<float>(i);
            launchMissile(slot, side1 ? 20.0f * fi - 200.0f : 200.0f - 20.0f * fi, 0.05f,
                          260.0f - 20.0f * fi);
          }
        }
        break;
      default:
        break;
    }
  }

  setWorldTransform(partStart(kArm) * mirroredOwn(slot) *
                    matTranslation(1.4f * sideSign(slot), 1.3f, 0.0f) * baseFrame(base));
  drawOwn(slot, g.meshBoss1Part2, kArm);
}

// Flies in two stages held in the move mode: a 50 frame launch along a fixed heading, during which
// it cannot be hit and does not fire, then homing with rising speed. enemyRotZ is only a visual
// spin in the first stage and the true flight heading in the second.
void runBoss1HomingMissile(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) g.enemyHp[slot] = kMissile.hp;

  enemyShotTests(slot, kMissile.radius);
  if (g.enemyHp[slot] <= 0)
    partKill(slot, kMissile.points, &g.sndExplosion2, EffectKind::Explosion, 0.9f, g.enemyX[slot],
             g.enemyY[slot], g.enemyZ[slot]);
  g.killMultiplier = 1;

  float* x = &g.enemyX[slot];
  float* y = &g.enemyY[slot];
  switch (g.enemyMoveMode[slot]) {
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      if (m == 1) {
        g.enemyZ[slot] = 0.0f;
        g.enemyRotX[slot] = g.enemyRotY[slot] = 0.0f;
        g.enemyRotZ[slot] = g.enemyParamF0[slot];
        g.enemyHittable[slot] = 0;
        g.enemyAttackMode[slot] = 0;
        g.enemyParamF9[slot] = 0.0f;
      }
      if (m <= 50) {
        // The spin adds up to 600 degrees but does not steer, since the movement uses
        // enemyParamF0. Over the stage z rises from 0 to 0.5.
        g.enemyRotZ[slot] += 12.0f;
        g.enemyZ[slot] += 0.01f;
        moveByHeading(g.enemyParamF0[slot], g.enemyParamF1[slot], x, y);
      }
      if (m == 51) {
        // Zeroing the counter gives homing a count of its own from 1, and rotZ changes from spin
        // angle to flight heading here.
        g.enemyMoveCounter[slot] = 0;
        g.enemyMoveMode[slot] = ftol(g.enemyParamF3[slot]);
        g.enemyRotZ[slot] = g.enemyParamF2[slot];
      }
      break;
    }
    case 2: {
      const int m = ++g.enemyMoveCounter[slot];
      g.enemyAttackMode[slot] = 1;
      g.enemyHittable[slot] = 1;
      // The flame length, grown from 0 to about 0.3 over the first 20 or so homing frames and used
      // as the flames' x scale below.
      if (g.enemyParamF9[slot] <= 0.3f) g.enemyParamF9[slot] += 0.015f;
      // After 300 frames the missile keeps its heading, so it flies straight on and leaves the
      // field instead of circling the player.
      if (m <= 300)
        g.enemyRotZ[slot] =
            turnTowardPoint(*x, *y, g.enemyRotZ[slot], g.playerX, g.playerY, g.enemyParamF6[slot]);
      const float fm = static_cast<float>(m);
      // Speed grows with the frame count: 0.2 at frame 40 and 1.0 at frame 200, where it stays.
      const float step = fm <= g.enemyParamF4[slot] ? fm * g.enemyParamF5[slot]
                                                    : g.enemyParamF4[slot] * g.enemyParamF5[slot];
      moveByHeading(g.enemyRotZ[slot], step, x, y);
      // The first 49 homing frames have no bounds test, which gives a missile thrown past the edge
      // time to turn back in. Removal here does not go through partKill, so leaving the field does
      // not count as a kill.
      if (m >= 50 && (*x <= -9.0f || *x >= 9.0f || *y <= -9.0f || *y >= 9.0f))
        g.enemyType[slot] = 0;
      break;
    }
    default:
      break;
  }

  // Has to follow the move step, because homing sets the attack mode back to 1 on every frame.
  if (bodyDying()) g.enemyAttackMode[slot] = 0;
  if (g.enemyAttackMode[slot] == 1) {
    const int c = ++g.enemyAttackCounter[slot];
    const int a = g.bossAnger;
    const int d = g.difficulty;
    // v rises with anger and difficulty, shrinks the box around the player in which the missile
    // holds fire and lowers the line below which it stops firing. At difficulty 1 and anger 0 v is
    // 2, so the box reaches 1.3 each way and the line is y -3.
    const float v = static_cast<float>(a + 2 * d);
    const float h = 1.5f - 0.1f * v;
    const bool low = *y < -1.5f * v;
    const bool onShip = *x > g.playerX - h && *x < g.playerX + h && *y > g.playerY - h &&
                        *y < g.playerY + h;
    // 16 frames at difficulty 1 and anger 0, and 10 at anger 3.
    const int period = 2 * (10 - 2 * d - a);
    if (!low && !onShip && everyFrames(c, period, a < 3 ? 0 : 1))
      spawnEnemyBullet(*x, *y, 0.0f, g.enemyRotZ[slot], 0.05f, BulletKind::Needle);
  }

  // Body and flames share one flash, drawn from the loaded meshes.
  const int flash = g.enemyHitFlash[slot];
  // With any other flash value nothing is drawn in this frame. The counter is advanced here,
  // outside drawModel, so that three draws still count as one frame.
  if (flash != 0 && flash != 100) return;
  if (flash == 100) ++g.enemyHitFlashCounter[slot];
  const bool tinted = g.enemyTimer[slot] % 2 == 0;
  const platform::Matrix own = slotRotation(slot) * matTranslation(*x, *y, g.enemyZ[slot]);
  const auto drawModel = [flash, tinted](const MeshRecord& model) {
    if (flash == 0) {
      renderMeshEx(model, nullptr, true);
      return;
    }
    if (!model.mesh) return;
    platform::Device* dev = g.d3dDevice;
    for (uint32_t i = 0; i < model.numMaterials; ++i) {
      platform::Material spare;
      // The tint is made on a copy, so the mesh's own materials stay as loaded. A mesh with more
      // materials than the scratch array holds uses a local one for the rest.
      platform::Material& m =
          i < static_cast<uint32_t>(kMaterialScratch) ? g.materialScratch[i] : spare;
      m = model.materials[i];
      for (platform::ColorValue* c : {&m.diffuse, &m.ambient, &m.specular, &m.emissive}) {
        c->r = 1.0f;
        c->g *= 0.5f;
        c->b *= 0.5f;
      }
      dev->setTexture(0, model.textures[i]);
      // During a flash the red copy and the plain material alternate from frame to frame.
      dev->setMaterial(tinted ? m : model.materials[i]);
      dev->drawSubset(model.mesh, i);
    }
  };
  setWorldTransform(partStart(kMissile) * own);
  drawModel(g.meshBoss1Part6);
  // The two flames are one mesh drawn twice, turned half round and set 0.1 to either side. The
  // flame's own factors come before the missile's, so the flames spin and travel with it.
  for (int k = 0; k < 2; ++k) {
    setWorldTransform(uprightMatrix * matScaling(g.enemyParamF9[slot], 0.3f, 0.3f) *
                      matRotY(k == 0 ? 0.0f : 180.0f) *
                      matTranslation(k == 0 ? 0.1f : -0.1f, 0.0f, 0.0f) * own);
    drawModel(g.meshBoss1Part5);
  }
  if (flash == 100 && g.enemyHitFlashCounter[slot] >= 5) {
    g.enemyHitFlash[slot] = 0;
    g.enemyHitFlashCounter[slot] = 0;
  }
}

void runBoss1Hatch(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) {
    g.enemyHp[slot] = kHatch.hp;
    resetRotations(slot);
    g.enemyMoveMode[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    // Doors go in I9 and I8, plates in I7 and I6. Each leaf gets its side in enemyParamI0 and the
    // hatch's slot in enemyParamI1, which hatchLeaf needs to hang it in the right place.
    int* links[] = {&g.enemyParamI9[slot], &g.enemyParamI8[slot], &g.enemyParamI7[slot],
                    &g.enemyParamI6[slot]};
    for (int i = 0; i < 4; ++i) {
      const int type = i < 2 ? EnemyType::Boss1HatchDoor : EnemyType::Boss1HatchPlate;
      const int leaf = spawnEnemy(type, 0.0f, 0.0f, 0.0f);
      *links[i] = leaf;
      g.enemyParamI0[leaf] = i % 2;
      g.enemyParamI1[leaf] = slot;
      if (i < 2) {
        g.enemyMoveMode[leaf] = 0;
        g.enemyMoveCounter[leaf] = 0;
      }
    }
  }
  g.enemyX[slot] = g.enemyX[kBody];
  // enemyParamF0 is the hatch's height relative to the body. The leaves read the same field, so
  // they drop along with it.
  g.enemyY[slot] = g.enemyY[kBody] + g.enemyParamF0[slot];
  g.enemyZ[slot] = g.enemyZ[kBody];

  enemyShotTests(slot, kHatch.radius);
  if (g.enemyHp[slot] <= 0) {
    partKill(slot, kHatch.points, &g.sndExplosion5, EffectKind::Explosion, 3.5f, g.enemyX[slot],
             g.enemyY[slot], g.enemyZ[slot] + 1.5f);
    // The leaves have no kill step of their own, so they are removed here. Slot 0 is skipped
    // because clearing its type would remove the body.
    for (int leaf : {g.enemyParamI9[slot], g.enemyParamI8[slot], g.enemyParamI7[slot],
                     g.enemyParamI6[slot]})
      if (isEnemySlot(leaf) && leaf != kBody) g.enemyType[leaf] = 0;
  }
  g.killMultiplier = 1;

  switch (g.enemyMoveMode[slot]) {
    case 0:
      g.enemyParamF0[slot] = -2.0f;
      break;
    // Drops from -2 to -5 in 20 frames of 0.15. On the twentieth the hatch becomes hittable and
    // both doors start to open; the limit then holds it in place while the mode stays 1.
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      g.enemyParamF0[slot] -= 0.15f;
      if (g.enemyParamF0[slot] < -5.0f) g.enemyParamF0[slot] = -5.0f;
      if (m == 20) {
        g.enemyHittable[slot] = 1;
        startPartMove(g.enemyParamI9[slot], 2);
        startPartMove(g.enemyParamI8[slot], 2);
      }
      break;
    }
    default:
      break;
  }

  setWorldTransform(partStart(kHatch) * slotRotation(slot) *
                    matTranslation(0.0f, g.enemyParamF0[slot], 0.0f) * bodyFrame());
  drawOwn(slot, g.meshBoss1Part3, kHatch);
}

namespace {

// Shared by doors and plates. A plate is held at -90 degrees; a door stays there until the hatch
// gives it move mode 2, then turns 5 degrees a frame and is open at 0 after 18 frames.
void hatchLeaf(int slot, const MeshRecord& model, bool door) {
  ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int hatch = linkedSlot(g.enemyParamI1[slot]);
  enemyShotTests(slot, kHatchLeaf.radius);
  if (!door || g.enemyMoveMode[slot] == 0) {
    g.enemyRotY[slot] = -90.0f;
    g.enemyRotX[slot] = 0.0f;
    g.enemyRotZ[slot] = 0.0f;
  } else if (g.enemyMoveMode[slot] == 2) {
    ++g.enemyMoveCounter[slot];
    g.enemyRotY[slot] += 5.0f;
    if (g.enemyRotY[slot] > 0.0f) g.enemyRotY[slot] = 0.0f;
  }
  const bool side1 = isSide1(slot);
  // Side 0 mirrors the turn, so its door goes from 270 to 180 while side 1 goes from -90 to 0.
  const float rotY = side1 ? g.enemyRotY[slot] : 180.0f - g.enemyRotY[slot];
  setWorldTransform(partStart(kHatchLeaf) *
                    matRotYZX(rotY, g.enemyRotZ[slot], g.enemyRotX[slot]) *
                    matTranslation(side1 ? 0.3f : -0.3f, 0.0f, 0.0f) * slotRotation(hatch) *
                    matTranslation(0.0f, g.enemyParamF0[hatch], 0.0f) * bodyFrame());
  // Flashes with the hatch, which is the one that holds the health.
  drawOnFlashOf(slot, hatch, model, false);
}

}  // namespace

void runBoss1HatchDoor(int slot) { hatchLeaf(slot, g.meshBoss1Part4, true); }

void runBoss1HatchPlate(int slot) { hatchLeaf(slot, g.meshBoss1Part5, false); }

namespace {

// One strength step of the spinning spread. For example, difficulty 1 and anger 1 give s = 5 and
// so row 2; in mode 0 that is a period of 8 - 3 = 5 frames and 4 bullets at 0.08 + 0.02 * (3 - 2)
// = 0.1.
struct SpreadRow {
  int period;  // + (-2d - a)
  int count;
  float speedBase;
  int speedShift;  // speed = speedBase + 0.02 (a + 2d + speedShift)
};
// By spread index s / 2 (s = 2d + a + 2).
constexpr SpreadRow kSpreadMode0[4] = {
    {9, 2, 0.06f, 2}, {8, 3, 0.08f, 2}, {8, 4, 0.08f, -2}, {7, 5, 0.1f, -4}};
constexpr SpreadRow kSpreadMode2[4] = {
    {7, 2, 0.06f, 2}, {8, 3, 0.08f, 2}, {9, 4, 0.08f, -2}, {10, 5, 0.1f, -4}};
constexpr SpreadRow kSpreadMode4[4] = {
    {8, 3, 0.06f, 2}, {6, 4, 0.08f, 2}, {7, 5, 0.08f, -2}, {8, 6, 0.1f, -4}};

void spinningSpread(int slot, int c, const SpreadRow* rows) {
  const int a = g.bossAnger;
  const int d = g.difficulty;
  const int s = 2 * d + a + 2;
  // Keeps s / 2 inside the four rows; outside that range nothing is fired.
  if (s < 0 || s > 7) return;
  const SpreadRow& row = rows[s / 2];
  if (!everyFrames(c, row.period - 2 * d - a)) return;
  // The start angle moves on once per volley and not per frame, so the arms of the pattern bend
  // into spirals. It carries over between calls in enemyParamF0.
  g.enemyParamF0[slot] += g.enemyParamF1[slot];
  const float speed = row.speedBase + 0.02f * static_cast<float>(a + 2 * d + row.speedShift);
  // The counts in the tables, 2 to 6, divide 360 evenly, so whole degrees leave no gap.
  const int step = 360 / row.count;
  for (int k = 0; k < row.count; ++k)
    spawnEnemyBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot],
                     g.enemyParamF0[slot] + static_cast<float>(k * step), speed,
                     BulletKind::SpinningBullet);
}

// The draw runs from 0 to 4, so about a quarter of the picks spin the other way. The step then
// stays in enemyParamF1 until the next pick.
void pickSpinStep(int slot, float magnitude, bool inclusive) {
  const float draw = randScaled(4.0f);
  const bool reverse = inclusive ? draw <= 1.0f : draw < 1.0f;
  g.enemyParamF1[slot] = reverse ? -magnitude : magnitude;
}

// Each ring starts at a fresh random angle, so its gaps do not line up with those of the last.
// Multiplying before dividing keeps rounding from building up: with 21 bullets the last sits at
// 342 degrees, where steps of 17 would reach only 340.
void mediumRing(int slot, int c, int period, int count, float speed) {
  if (!everyFrames(c, period) || count <= 0) return;
  g.enemyParamF0[slot] = randScaled(19.0f);
  for (int i = 0; i < count; ++i)
    spawnEnemyBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot],
                     g.enemyParamF0[slot] + static_cast<float>(360 * i / count), speed,
                     BulletKind::MediumBullet);
}

}  // namespace

void runBoss1ArmTurret(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int base = linkedSlot(g.enemyParamI1[slot]);
  if (t == 1) {
    g.enemyHp[slot] = kArmTurret.hp;
    resetRotations(slot);
    g.enemyAttackMode[slot] = 0;
    // Starting at 1 makes the first count 2, so the new turret skips the start-up step that would
    // send its closed covers through a closing move.
    g.enemyAttackCounter[slot] = 1;
    const int first = spawnEnemy(EnemyType::Boss1TurretCover, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[slot] = first;
    const int second = spawnEnemy(EnemyType::Boss1TurretCover, 0.0f, 0.0f, 0.0f);
    g.enemyParamI8[slot] = second;
    const int halves[2] = {first, second};
    // Each half gets its number in I2, the side and base copied from the turret, the first half's
    // slot in I3 and the turret's in I4. The second half needs I3 because it lives, dies and
    // flashes with the first.
    for (int h = 0; h < 2; ++h) {
      const int half = halves[h];
      g.enemyParamI2[half] = h;
      g.enemyParamI0[half] = g.enemyParamI0[slot];
      g.enemyParamI1[half] = g.enemyParamI1[slot];
      g.enemyParamI3[half] = first;
      g.enemyParamI4[half] = slot;
    }
  }
  armTurretPlace(slot);

  enemyShotTests(slot, kArmTurret.radius);
  if (g.enemyHp[slot] <= 0) {
    partKill(slot, kArmTurret.points, &g.sndExplosion5, EffectKind::MeshExplosion, 0.5f,
             g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot] + 1.5f);
    // A forgotten half reads 0, which is the body's slot: leave that alone.
    for (int half : {g.enemyParamI9[slot], g.enemyParamI8[slot]})
      if (isEnemySlot(half) && half != kBody) g.enemyType[half] = 0;
  }
  g.killMultiplier = 1;

  // These are references into the slot table, so writing 0 forgets the half for good. Otherwise a
  // new enemy in the same slot would pass for a living cover.
  int& cover0 = g.enemyParamI9[slot];
  int& cover1 = g.enemyParamI8[slot];
  if (cover0 != 0 && enemyTypeAt(cover0) <= 0) cover0 = 0;
  if (cover1 != 0 && enemyTypeAt(cover1) <= 0) cover1 = 0;
  const bool covered = cover0 != 0 || cover1 != 0;
  // With both halves gone nothing shields the turret, so it is kept hittable even while it rests.
  if (!covered) g.enemyHittable[slot] = 1;

  if (bodyDying()) g.enemyAttackMode[slot] = 0;
  const int mode = g.enemyAttackMode[slot];
  if (mode >= 0 && mode <= 4) {
    const int c = ++g.enemyAttackCounter[slot];
    const int a = g.bossAnger;
    const int d = g.difficulty;
    const float fa = static_cast<float>(a);
    // A new mode moves the covers once: open for modes 1 to 4, closed for mode 0. Opening takes 20
    // frames, and the firing modes wait until count 40.
    if (c == 1) {
      for (int half : {cover0, cover1})
        if (half != 0) startPartMove(half, mode == 0 ? 2 : 1);
    }
    switch (mode) {
      case 0:
        // A covered turret is silent at rest. Once its covers are gone it keeps firing between
        // patterns as well.
        if (covered) break;
        if (c == 1) pickSpinStep(slot, 10.0f - 1.5f * fa, false);
        spinningSpread(slot, c, kSpreadMode0);
        break;
      case 1:
        if (c >= 40 && c <= 500)
          mediumRing(slot, c, 4 * (13 - 2 * d - a), a + 2 * d + 18,
                     0.06f + 0.01f * static_cast<float>(a + 2 * d + 2));
        break;
      // The lone turret's version of mode 1. At difficulty 1 and anger 0 the period falls from 44
      // to 22 frames, the ring grows from 20 to 26 bullets and the speed rises from 0.1 to 0.12.
      case 3:
        if (c >= 40 && c <= 500)
          mediumRing(slot, c, 2 * (13 - 2 * d - a), a + 2 * d + 24,
                     0.08f + 0.01f * static_cast<float>(a + 2 * d + 2));
        break;
      case 2:
        if (c == 1) pickSpinStep(slot, 10.0f - 1.5f * fa, false);
        if (c >= 40 && c <= 500) spinningSpread(slot, c, kSpreadMode2);
        break;
      case 4:
        // Reached at count 1 only when the other turret was already gone as the pattern began. A
        // turret moved over from mode 2 midway keeps the step it picked there.
        if (c == 1) pickSpinStep(slot, 8.0f - fa, true);
        if (c >= 40 && c <= 500) spinningSpread(slot, c, kSpreadMode4);
        break;
      default:
        break;
    }
  }

  setWorldTransform(partStart(kArmTurret) * slotRotation(slot) *
                    matTranslation(2.2f * sideSign(slot), -0.5f, 0.1f) * baseFrame(base));
  drawOwn(slot, g.meshTurret[4], kArmTurret);
}

// Two halves slide apart and together over one turret. The first half takes the hits for both, and
// the second removes itself once the first is gone. enemyParamF0 is how far each has moved from
// the middle, from 0 closed to 0.4 open.
void runBoss1TurretCover(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const bool secondHalf = g.enemyParamI2[slot] == 1;
  const int base = linkedSlot(g.enemyParamI1[slot]);
  const int turret = g.enemyParamI4[slot];
  if (t == 1) {
    g.enemyHp[slot] = kCover.hp;
    g.enemyParamF0[slot] = 0.0f;
    g.enemyMoveMode[slot] = 0;
  }
  resetRotations(slot, 90.0f);
  armTurretPlace(slot);

  if (!secondHalf) {
    enemyShotTests(slot, kCover.radius);
    if (g.enemyHp[slot] <= 0)
      partKill(slot, kCover.points, &g.sndExplosion3, EffectKind::MeshExplosion, 0.5f,
               g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot] + 1.5f);
    g.killMultiplier = 1;
  } else if (enemyTypeAt(g.enemyParamI3[slot]) == 0) {
    g.enemyType[slot] = 0;
  }

  // A half can be hit only while it slides. At rest, open or closed, mode 0 turns that off.
  switch (g.enemyMoveMode[slot]) {
    case 0:
      g.enemyHittable[slot] = 0;
      break;
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      g.enemyHittable[slot] = 1;
      if (m == 1) g.enemyParamF0[slot] = 0.0f;
      g.enemyParamF0[slot] += 0.02f;
      if (m == 20) {
        g.enemyMoveMode[slot] = 0;
        // The turret becomes hittable only when the covers are fully open, after 20 steps of 0.02.
        setPartHittable(turret, 1);
      }
      break;
    }
    case 2: {
      const int m = ++g.enemyMoveCounter[slot];
      g.enemyHittable[slot] = 1;
      if (m == 1) {
        g.enemyParamF0[slot] = 0.4f;
        // When closing, the turret is shielded on the first frame, before the halves have moved.
        setPartHittable(turret, 0);
      }
      g.enemyParamF0[slot] -= 0.02f;
      if (m == 20) g.enemyMoveMode[slot] = 0;
      break;
    }
    default:
      break;
  }

  const float f0 = g.enemyParamF0[slot];
  const bool side1 = isSide1(slot);
  float cx;
  // The halves go opposite ways along x and the second is turned half round. On side 1, fully
  // open, they stand at 2.6 and 1.8 about the turret's 2.2.
  if (!secondHalf)
    cx = side1 ? f0 + 2.2f : f0 - 2.2f;
  else
    cx = side1 ? 2.2f - f0 : -2.2f - f0;
  const float rotZ = secondHalf ? g.enemyRotZ[slot] + 180.0f : g.enemyRotZ[slot];
  setWorldTransform(partStart(kCover) * matRotYZX(g.enemyRotY[slot], rotZ, g.enemyRotX[slot]) *
                    matTranslation(cx, -0.5f, 0.1f) * baseFrame(base));
  if (secondHalf)
    drawOnFlashOf(slot, g.enemyParamI3[slot], g.meshCoverHalf, false);
  else
    drawOwn(slot, g.meshCoverHalf, kCover);
}

namespace {

// The pair starts 0.7 out, 25 degrees to either side of the barrel, but both bullets fly along
// rotZ, so they stay parallel.
void twinShot(int slot, float speed, int kind) {
  const float rotZ = g.enemyRotZ[slot];
  const float x = g.enemyX[slot];
  const float y = g.enemyY[slot];
  const float z = g.enemyZ[slot];
  spawnEnemyBulletOffset(x, y, z, rotZ + 25.0f, 0.7f, rotZ, speed, kind);
  spawnEnemyBulletOffset(x, y, z, rotZ - 25.0f, 0.7f, rotZ, speed, kind);
}

}  // namespace

void runBoss1BigTurret(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int base = linkedSlot(g.enemyParamI1[slot]);
  const bool side1 = isSide1(slot);
  if (t == 1) {
    g.enemyHp[slot] = kBigTurret.hp;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
  }
  // Later than the body, which becomes hittable at frame 160 of its first phase.
  if (t == 200) g.enemyHittable[slot] = 1;
  pointAtHeading(g.enemyX[kBody], g.enemyY[kBody], side1 ? 255.0f : 105.0f, 4.9f, &g.enemyX[slot],
                 &g.enemyY[slot]);
  g.enemyY[slot] += 0.3f;

  enemyShotTests(slot, kBigTurret.radius);
  if (g.enemyHp[slot] <= 0)
    partKill(slot, kBigTurret.points, &g.sndExplosion5, EffectKind::MeshExplosion, 0.5f,
             g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot] + 1.5f);
  g.killMultiplier = 1;

  if (bodyDying()) g.enemyAttackMode[slot] = 0;
  const int mode = g.enemyAttackMode[slot];
  // Mode 0 does nothing here, not even count, so a resting turret keeps its last angle.
  if (mode >= 1 && mode <= 4) {
    const int c = ++g.enemyAttackCounter[slot];
    const int a = g.bossAnger;
    const int d = g.difficulty;
    const float v = static_cast<float>(a + 2 * d);
    float& rotZ = g.enemyRotZ[slot];
    switch (mode) {
      case 1:
      case 3: {
        rotZ = turnTowardPoint(g.enemyX[slot], g.enemyY[slot], rotZ, g.playerX, g.playerY, 2.0f);
        const int period = 7 * (10 - 2 * d - a);
        // Fires in bursts on every fifth count inside the first part of each period. At difficulty
        // 1 and anger 0 the period is 56, so the shots come at 5, 10, 15 and 20, then at 60, 65,
        // 70 and 75. The zero test guards the remainder.
        if (period != 0 && c % period <= 20 && c % 5 == 0)
          twinShot(slot, (mode == 1 ? 0.08f : 0.12f) + 0.01f * v, BulletKind::DartA);
        break;
      }
      case 2: {
        // Swings between two headings, mirrored by side. At 3 degrees a frame the 49 early frames
        // allow 147 degrees, less than the 170 between the targets, so the gun turns back before
        // it reaches the first one.
        const bool early = c % 100 < 49;
        const float target = early ? (side1 ? 30.0f : 330.0f) : (side1 ? 200.0f : 160.0f);
        rotZ = turnTowardHeading(target, rotZ, 3.0f);
        if (everyFrames(c, 9 - 2 * d - a)) {
          const float r = randScaled(40.0f);
          // At difficulty 1 and anger 0 the pair's speed falls between 0.045 and 0.085. One draw
          // serves both bullets, which keeps them level.
          g.enemyParamF0[slot] = (r + 5.0f * v) * 0.001f;
          twinShot(slot, g.enemyParamF0[slot] + 0.035f, BulletKind::DartB);
        }
        break;
      }
      case 4: {
        // A full turn takes 60 frames with a pair fired on every one of them. Speeds run from 0.02
        // to 0.06 at anger 0 and up to 0.07 at anger 2, which scatters the spiral.
        rotZ += 6.0f;
        g.enemyParamF0[slot] = randScaled(static_cast<float>(5 * a + 40)) * 0.001f;
        twinShot(slot, g.enemyParamF0[slot] + 0.02f, BulletKind::DartB);
        // From anger 2 a second pair joins on the same heading with its own random speed, at a
        // period of 2 frames for difficulty 1 and anger 2.
        if (a >= 2 && everyFrames(c, 2 * (3 - d) - a)) {
          g.enemyParamF0[slot] = randScaled(40.0f) * 0.001f;
          twinShot(slot, g.enemyParamF0[slot] + 0.02f, BulletKind::DartB);
        }
        break;
      }
      default:
        break;
    }
  }

  const float baseRotZ = g.enemyRotZ[base];
  // The base's angle is 0 once it has unfolded, so this changes the drawn angle only during the
  // entrance. Its sign follows the same side rule as baseFrame.
  const float rotZ = isSide1(base) ? g.enemyRotZ[slot] + baseRotZ : g.enemyRotZ[slot] - baseRotZ;
  setWorldTransform(partStart(kBigTurret) * matRotYZX(g.enemyRotY[slot], rotZ, g.enemyRotX[slot]) *
                    matTranslation(4.8f * sideSign(slot), -0.6f, 0.2f) * baseFrame(base));
  drawOwn(slot, g.meshTurret[3], kBigTurret);
}
