// The door carrier (type 23) and its sliding doors (-23): a front hit circle,
// closed volleys, and a sweep of pellets while the doors stand open.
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

constexpr TypeValues kDoorCarrier = {3.5f, 2.0f, 2.0f, 2.0f, 30720, 3.5f, 13.0f, false};
constexpr float kDoorCarrierFrontDistance = 2.0f;
constexpr float kDoorScale = 4.5f;

// The doors do their own sliding, so a command is just a move mode written to their slot: 1
// closes, 2 opens. A link outside the table is skipped.
void commandDoors(int s, int moveMode) {
  const int doors = g.enemyParamI9[s];
  if (isEnemySlot(doors)) g.enemyMoveMode[doors] = moveMode;
}

void moveDoorCarrier(int s) {
  const int c = ++g.enemyMoveCounter[s];
  const float fc = static_cast<float>(c);
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  if (g.enemyMoveMode[s] == 1) {
    const float entry = g.enemyParamF2[s];
    // With F2 at 60 and F4 at 300, frames 1 to 60 fly in at F1, 61 to 359 drift at F3, frame 360
    // stands still, and from 361 heading 0 backs it out while it still faces 180.
    const float backOut = entry + g.enemyParamF4[s];
    if (c == 1) {
      g.enemyRotZ[s] = 180.0f;
      g.enemyAttackMode[s] = 0;
    }
    if (fc <= entry) {
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &x, &y);
    }
    // The attack starts on this one frame, so F2 has to be a whole number for the float comparison
    // to hold.
    if (fc == entry) {
      g.enemyAttackCounter[s] = 0;
      g.enemyAttackMode[s] = 1;
    }
    if (fc > entry && fc < backOut) moveByHeading(g.enemyRotZ[s], g.enemyParamF3[s], &x, &y);
    if (fc > backOut) moveByHeading(0.0f, 0.05f, &x, &y);
  } else if (g.enemyMoveMode[s] == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    commandDoors(s, 1);
    // The bank builds up across frames from the 0 set at spawn, reaching its 45 degree limit after
    // 15 frames on one side.
    float& bank = g.enemyRotY[s];
    if (x >= 0.0f) {
      bank += 3.0f;
      if (bank > 45.0f) bank = 45.0f;
      moveByHeading(270.0f, 0.1f, &x, &y);
    } else {
      bank -= 3.0f;
      if (bank < -45.0f) bank = -45.0f;
      moveByHeading(90.0f, 0.1f, &x, &y);
    }
  }
}

void attackDoorCarrier(int s) {
  const int mode = g.enemyAttackMode[s];
  if (mode == 0) {
    commandDoors(s, 1);
    return;
  }
  if (mode != 1 && mode != 2) return;
  const int tier = fireTier();
  // This gate comes before the counter is raised, so a frame it rejects does not advance the
  // attack.
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  const float rz = g.enemyRotZ[s];
  if (mode == 1) {
    if (a == 1) commandDoors(s, 1);
    // The switch takes effect on the next frame; the rest of this frame still runs as mode 1 with
    // a at 80.
    if (a == 80) {
      g.enemyAttackMode[s] = 2;
      g.enemyAttackCounter[s] = 0;
    }
    // The remainder lies between 21 and 30 depending on the slot, which staggers carriers. At tier
    // 6 the period is 50, so slot 3 fires on counts 24 and 74; at tier 0 it is 80 and only 24 fits
    // into the closed phase.
    if (a >= 20 && a % (5 * (16 - tier)) == s % 10 + 21) {
      for (int i = 0; i < tier + 5; ++i) {
        // Bullets from one muzzle share a heading but not a speed, so they string out into a line.
        // Tier 0 sends five per muzzle, from 0.08 to 0.10.
        const float speed = 0.08f + 0.005f * static_cast<float>(i);
        fireFromPoint(s, x + 0.3f, y - 4.5f, rz, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x + 2.0f, y, rz + 10.0f, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x - 0.3f, y - 4.5f, rz, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x - 2.0f, y, rz - 10.0f, speed, BulletKind::SpinningBullet);
      }
    }
    return;
  }
  // The sweep angle and its step live in the slot's parameters because they must survive between
  // frames; count 1 resets both each time the doors open.
  float& sweep = g.enemyParamF9[s];
  float& sweepStep = g.enemyParamF8[s];
  if (a == 1) {
    sweep = 90.0f;
    sweepStep = 10.0f;
    commandDoors(s, 2);
  }
  if (a == 600) {
    g.enemyAttackMode[s] = 1;
    g.enemyAttackCounter[s] = 0;
  }
  if (a >= 20 && a % 8 == 0) {
    // The step is added before firing, so the first volley, on count 24, leaves at 100. The angle
    // climbs by tens to 270, is set to 275, then returns through 265, 255 and so on to 95 and 90,
    // which puts the way back between the angles of the way out.
    sweep += sweepStep;
    if (sweep > 270.0f) {
      sweep = 275.0f;
      sweepStep = -10.0f;
    }
    if (sweep < 90.0f) {
      sweep = 90.0f;
      sweepStep = 10.0f;
    }
    for (int i = 0; i < tier + 2; ++i) {
      const float fi = static_cast<float>(i);
      const float speed = 0.04f + 0.005f * fi;
      // The second stream negates the angle to mirror the first. At tier 1 and sweep 100 the
      // headings are 100, 107.5 and 115, and their negatives.
      fireFromPoint(s, x - 0.1f, y + 0.5f, sweep + 7.5f * fi, speed, BulletKind::Pellet);
      fireFromPoint(s, x + 0.1f, y + 0.5f, -sweep - 7.5f * fi, speed, BulletKind::Pellet);
    }
  }
  if (a >= 20 && a % 60 == 0) {
    for (int i = 0; i < tier + 2; ++i) {
      const float fi = static_cast<float>(i);
      fireFromPoint(s, x - 0.1f, y - 0.5f, 60.0f + 15.0f * fi, 0.06f, BulletKind::LargeBullet);
      fireFromPoint(s, x + 0.1f, y - 0.5f, -60.0f - 15.0f * fi, 0.06f, BulletKind::LargeBullet);
    }
  }
}

// The hit-flash tint: red full, green and blue halved.
platform::ColorValue flashTint(platform::ColorValue c) { return {1.0f, c.g * 0.5f, c.b * 0.5f, c.a}; }

void drawDoorHalf(const MeshRecord& look, platform::Mesh* subsets, int flash, int doorTimer) {
  if (look.mesh == nullptr || subsets == nullptr) return;
  platform::Device* dev = g.d3dDevice;
  // While the flash lasts, the tint shows only on even door frames, which makes it flicker.
  const bool tinted = flash == 100 && doorTimer % 2 == 0;
  for (uint32_t i = 0; i < look.numMaterials; ++i) {
    // The tinted copy goes into the scratch array so the mesh's own materials stay unchanged. A
    // material past the end of that array is drawn untinted instead.
    if (tinted && i < static_cast<uint32_t>(kMaterialScratch)) {
      platform::Material& m = g.materialScratch[i];
      m = look.materials[i];
      m.diffuse = flashTint(m.diffuse);
      m.ambient = flashTint(m.ambient);
      m.specular = flashTint(m.specular);
      m.emissive = flashTint(m.emissive);
      dev->setTexture(0, nullptr);
      dev->setMaterial(m);
    } else if (flash == 100) {
      dev->setTexture(0, look.textures[i]);
      dev->setMaterial(look.materials[i]);
    } else {
      dev->setMaterial(look.materials[i]);
      dev->setTexture(0, look.textures[i]);
    }
    dev->drawSubset(subsets, i);
  }
}

}  // namespace

void runDoorCarrier(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 2000 * g.shotPower + 12000;
    const int doors = spawnEnemy(EnemyType::DoorCarrierDoors, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = doors;
    g.enemyParamI1[doors] = s;
  }
  // The circle is placed before moveDoorCarrier runs, so hits are tested at the position drawn
  // last frame.
  const HitCircle front = {
      g.enemyX[s] + headingX(g.enemyRotZ[s], kDoorCarrierFrontDistance),
      g.enemyY[s] + headingY(g.enemyRotZ[s], kDoorCarrierFrontDistance), kDoorCarrier.radius};
  enemyShotTests(s, kDoorCarrier.radius, &front, 1);
  platformDeathAndBounds(s, kDoorCarrier);
  moveDoorCarrier(s);
  attackDoorCarrier(s);
  drawEnemy(s, g.meshEnemy23, EnemyLook{}, kDoorCarrier.sx, kDoorCarrier.sy, kDoorCarrier.sz);
}

void runDoorCarrierDoors(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 1;
  // The offset is 0 when closed and -0.5 when open, and changes by 0.025 a frame, so a full slide
  // takes about 20 frames. The clamps absorb float drift, and each finished slide returns to mode
  // 0, so repeating a command to doors already there changes nothing.
  float& offset = g.enemyParamF0[s];
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    offset = 0.0f;
    g.enemyMoveMode[s] = 0;
  }
  const int owner = g.enemyParamI1[s];
  if (!keepWithOwner(s, owner)) return;

  if (g.enemyMoveMode[s] == 2) {
    if (offset > -0.5f) offset -= 0.025f;
    if (offset <= -0.5f) {
      offset = -0.5f;
      g.enemyMoveMode[s] = 0;
    }
  } else if (g.enemyMoveMode[s] == 1) {
    if (offset < 0.0f) offset += 0.025f;
    if (offset >= 0.0f) {
      offset = 0.0f;
      g.enemyMoveMode[s] = 0;
    }
  }

  const int flash = g.enemyHitFlash[owner];
  // The slide above has already run, so doors hidden by another flash value still open and close
  // on time.
  if (flash != 0 && flash != 100) return;
  using namespace platform;
  for (int half = 0; half < 2; ++half) {
    // Factors applied left to right, as the row-vector convention reads.
    Matrix world, m;
    matrixScaling(&m, kDoorScale, kDoorScale, kDoorScale);
    matrixMultiply(&world, &uprightMatrix, &m);
    // The halves move in opposite directions, up to 0.5 each. The shift follows the scaling, so it
    // is not multiplied by kDoorScale, and precedes the owner's rotation, so the doors slide along
    // the carrier's own axis.
    matrixTranslation(&m, half == 0 ? -offset : offset, 0.5f, 0.0f);
    matrixMultiply(&world, &world, &m);
    matrixRotationY(&m, g.enemyRotY[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationZ(&m, g.enemyRotZ[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationX(&m, g.enemyRotX[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixTranslation(&m, g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]);
    matrixMultiply(&world, &world, &m);
    g.d3dDevice->setTransform(D3DTS_WORLD, world);
    // Only the subsets differ between the halves; materials, textures and the subset count come
    // from the Part1 record for both.
    platform::Mesh* subsets =
        half == 0 ? g.meshEnemy23Part2.drawMesh : g.meshEnemy23Part1.drawMesh;
    drawDoorHalf(g.meshEnemy23Part1, subsets, flash, g.enemyTimer[s]);
  }
}
