/*
 * Plays the first boss through its entrance, attack patterns, phase changes and death, and checks
 * the state left in the shared enemy table. The body sits in slot 0 and spawns its parts on its
 * first frame, so a test has to run at least one frame before it touches slots 1 to 9. Tests that
 * depend on the order of body and parts step the whole table, while others call one part's routine
 * directly to keep the rest still. Timers and counters are often set one short of an event so that
 * the next call triggers it. The drawing tests read the recorded platform calls instead of the
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/enemy_fixture.h"

namespace {

using Shot = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::liveBullets;

class Boss1Test : public testsupport::EnemyTest {
 protected:
  // Tests with several cases call this again at the start of each case, so that score, slots and
  // timers left by one case do not leak into the next. The fixed seed makes the random choices
  // repeat from run to run.
  void SetUp() override {
    RecordingGameTest::SetUp();
    standardFight();
    seedRand15(3);
  }
  // The body has to be in slot 0: the tests rely on its parts landing in slots 1 to 9 behind it.
  // With n = 1 the parts exist and are linked, but the entrance has only begun.
  void spawnBoss(int n) {
    spawnEnemyAt(0, EnemyType::Boss1Body, 0.0f, 0.0f, 0.0f);
    frames(n);
  }
};

TEST_F(Boss1Test, FirstFrameSpawnsAndLinksTheNineParts) {
  spawnBoss(1);
  const int types[] = {EnemyType::Boss1ArmBase,   EnemyType::Boss1ArmBase,
                       EnemyType::Boss1Arm,       EnemyType::Boss1Arm,
                       EnemyType::Boss1Hatch,     EnemyType::Boss1ArmTurret,
                       EnemyType::Boss1ArmTurret, EnemyType::Boss1BigTurret,
                       EnemyType::Boss1BigTurret};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(g.enemyType[s], types[s - 1]) << s;
  // The links run backwards through the parameters: I9 names slot 1, I8 slot 2, and so on down to
  // I1, which names slot 9.
  const int links[] = {g.enemyParamI9[0], g.enemyParamI8[0], g.enemyParamI7[0],
                       g.enemyParamI6[0], g.enemyParamI5[0], g.enemyParamI4[0],
                       g.enemyParamI3[0], g.enemyParamI2[0], g.enemyParamI1[0]};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(links[i], i + 1);
  // The arms, arm turrets and big turrets come in pairs of neighbouring slots. I0 tells the two
  // sides apart as 0 and 1, and I1 holds 1 and 2.
  for (int s : {3, 6, 8}) {
    EXPECT_EQ(g.enemyParamI0[s], 0);
    EXPECT_EQ(g.enemyParamI1[s], 1);
    EXPECT_EQ(g.enemyParamI0[s + 1], 1);
    EXPECT_EQ(g.enemyParamI1[s + 1], 2);
  }
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.bossHpMax, 100000);
  EXPECT_EQ(g.enemyHp[0], 100000);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(g.enemyY[0], -14.6f);
  // The hatch's doors and plates and the turrets' cover halves follow in the same pass.
  int doors = 0, covers = 0;
  // The scan starts after the nine linked parts. Four covers are two halves for each of the two
  // arm turrets.
  for (int s = 10; s < kEnemySlots; ++s) {
    doors += g.enemyType[s] == EnemyType::Boss1HatchDoor ? 1 : 0;
    covers += g.enemyType[s] == EnemyType::Boss1TurretCover ? 1 : 0;
  }
  EXPECT_EQ(doors, 2);
  EXPECT_EQ(covers, 4);
}

TEST_F(Boss1Test, EntranceUnfoldsThePartsAndOpensTheFightAt160) {
  spawnBoss(159);
  EXPECT_FLOAT_EQ(g.enemyX[0], 0.0f);
  EXPECT_FLOAT_EQ(g.enemyY[0], 5.0f);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_EQ(g.enemyMoveMode[1], 0);  // arm bases unfolded
  EXPECT_FLOAT_EQ(g.enemyY[1], -0.3f);
  EXPECT_FLOAT_EQ(g.enemyParamF0[5], -5.0f);  // hatch slid out
  EXPECT_EQ(g.enemyHittable[5], 1);
  EXPECT_TRUE(liveBullets().empty());
  // Frame 160 makes the body hittable, starts its movement and picks the opening pattern. Either
  // of two patterns may come up, so both are accepted.
  updateDrawEnemies();
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyMoveMode[0], 2);
  const int pattern = g.enemyAttackMode[0];
  EXPECT_TRUE(pattern == 1 || pattern == 2) << pattern;
}

TEST_F(Boss1Test, PatternOneDrivesTheBigTurretsAndFiresAnAimedFan) {
  spawnBoss(1);
  clearBullets();
  // Set the body past its entrance by hand, at the start of pattern 1. Only the body's routine is
  // called from here on, so the turrets add no bullets of their own to the counts.
  g.enemyTimer[0] = 300;
  g.enemyY[0] = 5.0f;
  g.enemyMoveMode[0] = 0;
  g.enemyAttackMode[0] = 1;
  g.enemyAttackCounter[0] = 0;
  runBoss1Body(0);
  EXPECT_EQ(g.enemyAttackMode[8], 1);
  EXPECT_EQ(g.enemyAttackMode[9], 1);
  const std::vector<Shot> shots = liveBullets();
  // Eleven shots span 100 degrees centred on the player, from aim + 50 to aim - 50.
  ASSERT_EQ(shots.size(), 11u);
  const float aim = headingTo(0.0f, 5.0f, g.playerX, g.playerY);
  EXPECT_EQ(shots[0].kind, BulletKind::LargeBullet);
  EXPECT_FLOAT_EQ(shots[0].heading, aim + 50.0f);
  EXPECT_FLOAT_EQ(shots[10].heading, aim + 50.0f - 100.0f);
  EXPECT_FLOAT_EQ(shots[0].speed, 0.07f);
  // With one big turret gone the other switches to its harder mode and the
  // fan comes every 5 x (4 + 6) frames.
  g.enemyType[8] = 0;
  clearBullets();
  // These 50 calls take the attack counter from 2 to 51. The first fan came at 1 and the period is
  // now 50, so exactly one more falls in this stretch.
  for (int c = 2; c <= 51; ++c) runBoss1Body(0);
  EXPECT_EQ(g.enemyAttackMode[9], 3);
  EXPECT_EQ(liveBullets().size(), 11u);
  // Both gone ends the pattern at once: next is 3 or 4.
  g.enemyType[9] = 0;
  runBoss1Body(0);
  EXPECT_TRUE(g.enemyAttackMode[0] == 3 || g.enemyAttackMode[0] == 4);
  EXPECT_EQ(g.enemyAttackCounter[0], 0);
}

TEST_F(Boss1Test, LosingTheSixFightingPartsStartsPhaseTwoWithoutBonus) {
  spawnBoss(1);
  // Emptying the slots directly skips the parts' own deaths and their points, so the zero score
  // below shows that the phase change itself pays nothing. The arm bases and the hatch stay and do
  // not hold the phase back.
  for (int s : {3, 4, 6, 7, 8, 9}) g.enemyType[s] = 0;
  runBoss1Body(0);
  EXPECT_EQ(g.enemyPhase[0], 2);
  EXPECT_EQ(g.enemyTimer[0], 0);
  EXPECT_EQ(g.score, 0);
  for (int i = 0; i < 100; ++i) runBoss1Body(0);
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyAttackMode[0], 10);
}

// The parts check runs after the end test, so it also acts on the frame phase
// 1 ends: the body goes to phase 2, not to its death. Ended by damage, phase 2
// ends on its first frame with a second bonus; ended by time, phase 2 fights.
TEST_F(Boss1Test, PartsGoneAsPhaseOneEndsLeadToPhaseTwo) {
  const struct {
    const char* how;
    bool byDamage;
    // The points cover both frames together. A damage end pays 50000 at multiplier 1, so two of
    // them make 100000.
    int secondFramePhase, points;
  } cases[] = {{"killed", true, 3, 100000}, {"timed out", false, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    SetUp();
    // By frame 200 the entrance is over and the fight has started, which happens at frame 160.
    spawnBoss(200);
    // The parts fall in their own routines, after the body has run.
    for (int s : {3, 4, 6, 7, 8, 9}) g.enemyHp[s] = 0;
    // The body runs first in this pass and still sees its parts alive. They die after it, so phase
    // 1 lasts until the next pass.
    updateDrawEnemies();
    for (int s : {3, 4, 6, 7, 8, 9}) ASSERT_EQ(g.enemyType[s], 0) << s;
    ASSERT_EQ(g.enemyPhase[0], 1);
    // Taken after the parts have fallen, so that points paid for them are not counted as a phase
    // bonus.
    const int scoreBefore = g.score;
    if (c.byDamage)
      g.enemyHp[0] = 0;
    else
      g.bossPhaseTimer = 15499;
    updateDrawEnemies();
    EXPECT_EQ(g.enemyPhase[0], 2);
    EXPECT_EQ(g.enemyTimer[0], 0);
    updateDrawEnemies();
    EXPECT_EQ(g.enemyPhase[0], c.secondFramePhase);
    EXPECT_EQ(g.score - scoreBefore, c.points);
  }
}

TEST_F(Boss1Test, PhaseEndPaysOnlyWhenEndedByDamage) {
  struct Case {
    bool byDamage;
    int score;
  } cases[] = {{true, 100000}, {false, 0}};
  for (const Case& c : cases) {
    SetUp();
    spawnBoss(1);
    g.killMultiplier = 2;
    if (c.byDamage)
      g.enemyHp[0] = 0;
    else
      g.bossPhaseTimer = 15499;
    runBoss1Body(0);
    // The fighting parts are still there, so the body skips phase 2 and goes straight to dying.
    EXPECT_EQ(g.enemyPhase[0], 3);
    EXPECT_EQ(g.score, c.score);
    // The multiplier is used up by either ending, even when the phase timed out and paid nothing.
    EXPECT_EQ(g.killMultiplier, 1);
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(g.enemyHittable[s], 0);
  }
}

TEST_F(Boss1Test, DyingPhaseExplodesThenClearsTheField) {
  spawnBoss(200);
  g.enemyHp[0] = 0;
  // An unrelated enemy shows that the final clear empties the whole table and not just the boss's
  // own parts.
  spawnEnemy(EnemyType::Fighter, 3.0f, 3.0f, 0.0f);
  updateDrawEnemies();
  EXPECT_EQ(g.enemyPhase[0], 3);
  // The dying phase lasts 120 frames after the one that starts it. The body is still there after
  // 119 of them, and the next update clears the field.
  for (int i = 0; i < 119; ++i) updateDrawEnemies();
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss1Body);
  EXPECT_EQ(g.sndExplosion3, 1);
  updateDrawEnemies();
  for (int s = 0; s < kEnemySlots; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
  EXPECT_EQ(g.bossPresent, 0);
  EXPECT_EQ(g.modeClock, StageClearClock);
}

TEST_F(Boss1Test, HpShownIsTheValueBeforeThisFrame) {
  spawnBoss(170);
  ASSERT_EQ(g.enemyHittable[0], 1);
  g.enemyHp[0] = 4321;
  // A live shot on the body, hit by this frame's shot tests.
  g.shotKind[0] = 1;
  g.shotAge[0] = 1;
  g.shotHitClass[0] = 1;
  g.shotDamage[0] = 500;
  g.shotHalfWidth[0] = 0.2f;
  g.shotX[0] = g.enemyX[0];
  g.shotY[0] = g.enemyY[0];
  // The body's routine copies its hit points for display before it tests the shots, so the gauge
  // trails the real value by one frame: it shows 4321 while 3821 are left.
  runBoss1Body(0);
  ASSERT_EQ(g.enemyHp[0], 4321 - 500) << "the shot hits the body this frame";
  EXPECT_EQ(g.bossHpDisplay, 4321);
  // The hit shows on the next frame.
  runBoss1Body(0);
  EXPECT_EQ(g.bossHpDisplay, 4321 - 500);
}

TEST_F(Boss1Test, ArmLaunchesMissilesThatSpinThenHome) {
  spawnBoss(1);
  g.enemyAttackMode[3] = 1;
  // The launch comes when the counter reaches 20, so one call from 19 is enough.
  g.enemyAttackCounter[3] = 19;
  const int before = countEnemies();
  runBoss1Arm(3);
  EXPECT_EQ(countEnemies(), before + 1);
  int missile = -1;
  // The missile takes whichever slot is free, so it has to be looked up by type.
  for (int s = 0; s < kEnemySlots; ++s)
    if (g.enemyType[s] == EnemyType::Boss1HomingMissile) missile = s;
  ASSERT_GE(missile, 0);
  EXPECT_FLOAT_EQ(g.enemyParamF0[missile], 80.0f);
  EXPECT_FLOAT_EQ(g.enemyParamF1[missile], 0.1f);
  // The heading for the homing leg is drawn at random, so only its range can be checked here. The
  // exact value is kept to compare after the spin.
  const float homing = g.enemyParamF2[missile];
  EXPECT_GE(homing, 100.0f);
  EXPECT_LE(homing, 260.0f);
  EXPECT_FLOAT_EQ(g.enemyX[missile], g.enemyX[3] - 0.5f);
  // The missile spins for 50 calls and cannot be hit. Call 51 snaps it to the stored heading, and
  // call 52 makes it hittable and starts its attack.
  for (int i = 0; i < 50; ++i) runBoss1HomingMissile(missile);
  EXPECT_EQ(g.enemyMoveMode[missile], 1);
  EXPECT_EQ(g.enemyHittable[missile], 0);
  runBoss1HomingMissile(missile);
  EXPECT_EQ(g.enemyMoveMode[missile], 2);
  EXPECT_FLOAT_EQ(g.enemyRotZ[missile], homing);
  runBoss1HomingMissile(missile);
  EXPECT_EQ(g.enemyHittable[missile], 1);
  EXPECT_EQ(g.enemyAttackMode[missile], 1);
}

TEST_F(Boss1Test, ArmTurretCoversOpenAndMakeTheTurretHittable) {
  spawnBoss(1);
  // The turret finds its halves through I9 and I8. Each half carries its number in I2 and its
  // turret's slot in I4, and the second half also keeps the first one's slot in I3.
  const int first = g.enemyParamI9[6];
  const int second = g.enemyParamI8[6];
  EXPECT_EQ(g.enemyParamI2[first], 0);
  EXPECT_EQ(g.enemyParamI2[second], 1);
  EXPECT_EQ(g.enemyParamI3[second], first);
  EXPECT_EQ(g.enemyParamI4[first], 6);
  g.enemyAttackMode[6] = 1;
  g.enemyAttackCounter[6] = 0;
  runBoss1ArmTurret(6);
  EXPECT_EQ(g.enemyMoveMode[first], 1);
  EXPECT_EQ(g.enemyMoveMode[second], 1);
  // The halves slide to 0.4 within 20 calls and then return to move mode 0. By then the turret has
  // become hittable.
  for (int i = 0; i < 20; ++i) {
    runBoss1TurretCover(first);
    runBoss1TurretCover(second);
  }
  EXPECT_NEAR(g.enemyParamF0[first], 0.4f, 1e-5f);
  EXPECT_EQ(g.enemyMoveMode[first], 0);
  EXPECT_EQ(g.enemyHittable[6], 1);
  // The second half follows the first when that one is destroyed.
  g.enemyHp[first] = 0;
  g.enemyHittable[first] = 1;
  runBoss1TurretCover(first);
  EXPECT_EQ(g.enemyType[first], 0);
  EXPECT_EQ(g.score, 22560);
  // The second half sees that the first is gone and frees itself without paying, so the score
  // stays at 22560 for the pair.
  runBoss1TurretCover(second);
  EXPECT_EQ(g.enemyType[second], 0);
  EXPECT_EQ(g.score, 22560);
  // The turret resets the links of its lost covers to 0. Slot 0 is also where the body lives, so a
  // link of 0 must mean no cover, or the body would be freed as one.
  runBoss1ArmTurret(6);
  EXPECT_EQ(g.enemyParamI9[6], 0);
  EXPECT_EQ(g.enemyParamI8[6], 0);
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss1Body);
}

TEST_F(Boss1Test, DestroyedTurretFreesItsCoversButNotTheBody) {
  spawnBoss(1);
  const int first = g.enemyParamI9[7];
  g.enemyParamI9[7] = 0;  // a half already forgotten reads slot 0
  g.enemyHp[7] = 0;
  const int kills = g.killCount;
  runBoss1ArmTurret(7);
  EXPECT_EQ(g.enemyType[7], 0);
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss1Body);
  // With its link already cut, the turret cannot reach this half, which therefore outlives it.
  EXPECT_EQ(g.enemyType[first], EnemyType::Boss1TurretCover);
  EXPECT_EQ(g.score, 10560);
  EXPECT_EQ(g.killCount, kills);
  EXPECT_EQ(g.sndExplosion5, 1);
}

TEST_F(Boss1Test, BigTurretTwinMuzzlesFireDartPairs) {
  spawnBoss(1);
  clearBullets();
  g.enemyAttackMode[8] = 1;
  // The next call brings the counter to 5, when both muzzles fire along the turret's own angle.
  g.enemyAttackCounter[8] = 4;
  runBoss1BigTurret(8);
  const std::vector<Shot> shots = liveBullets();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].kind, BulletKind::DartA);
  EXPECT_FLOAT_EQ(shots[0].speed, 0.08f);
  EXPECT_FLOAT_EQ(shots[0].heading, g.enemyRotZ[8]);
}

TEST_F(Boss1Test, FightThroughEveryPatternThenTimeOutClearsTheStage) {
  g.playerStock = 0;  // hit-count mode: the ship is never destroyed
  spawnBoss(3400);
  EXPECT_EQ(g.enemyPhase[0], 1);
  EXPECT_GT(g.bossAnger, 0);
  const int scoreBefore = g.score;
  g.bossPhaseTimer = 15499;
  // One update ends the phase and 120 more play out the death. The loop stops early once the
  // body's slot is empty.
  for (int i = 0; i < 121 && g.enemyType[0] != 0; ++i) updateDrawEnemies();
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(g.score, scoreBefore);
}


// The colour of the material in force at the first subset drawn.
float firstDrawRed(const std::vector<platform::RecordedCall>& calls) {
  // The two negative results cannot be mistaken for a colour: -1 means a subset was drawn before
  // any material was set, and -2 that nothing was drawn.
  float red = -1.0f;
  for (const platform::RecordedCall& c : calls) {
    if (c.op == platform::CallOp::SetMaterial) red = c.material.diffuse.r;
    if (c.op == platform::CallOp::DrawSubset) return red;
  }
  return -2.0f;
}

// Each destructible part blinks below half its starting hit points.
TEST_F(Boss1Test, DamagedPartsBlinkBelowHalfTheirStartingHitPoints) {
  struct Case {
    const char* name;
    int startHp;
    MeshRecord* model;
    void (*run)(int);
    // A function and not a number, because a cover's slot is known only after the boss has spawned
    // and linked its parts.
    int (*slotOf)();
  } cases[] = {
      {"arm", 15000, &g.meshBoss1Part2, runBoss1Arm, [] { return 3; }},
      {"hatch", 5000, &g.meshBoss1Part3, runBoss1Hatch, [] { return 5; }},
      {"arm turret", 17000, &g.meshTurret[4], runBoss1ArmTurret, [] { return 6; }},
      {"big turret", 25000, &g.meshTurret[3], runBoss1BigTurret, [] { return 8; }},
      {"cover", 4000, &g.meshCoverHalf, runBoss1TurretCover, [] { return g.enemyParamI9[6]; }},
  };
  for (const Case& c : cases) {
    // Half is not yet low enough: the arm stays plain at 7500 of its 15000 points and blinks at
    // 7499.
    for (int below : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (below ? " below half" : " at half"));
      SetUp();
      platform::Mesh mesh;
      fakeModel(*c.model, mesh);
      spawnBoss(1);
      const int slot = c.slotOf();
      g.enemyHp[slot] = c.startHp / 2 - below;
      // A hit flash would also change the material, so it is switched off to leave the blink
      // alone. The recorded calls are cleared for a like reason: the spawn frame has already drawn
      // parts.
      g.enemyHitFlash[slot] = 0;
      g.enemyTimer[slot] = 24;  // the blink frame of the 25-frame period
      rec->clearCalls();
      c.run(slot);
      EXPECT_FLOAT_EQ(firstDrawRed(rec->calls()), below ? 1.0f : 0.0f);
    }
  }
}

// The missile's flash is the textured flash on the loaded mesh: texture, then
// the tinted material on even frames or the plain one on odd frames.
TEST_F(Boss1Test, MissileFlashTintsTheLoadedMeshOnEvenFrames) {
  // Each model gets a second mesh as its drawMesh, so that the object recorded with a draw tells
  // which of the two was used. The flash must use the loaded one.
  platform::Mesh body, flame, bodyCopy, flameCopy;
  fakeModel(g.meshBoss1Part6, body);
  fakeModel(g.meshBoss1Part5, flame);
  g.meshBoss1Part6.drawMesh = &bodyCopy;
  g.meshBoss1Part5.drawMesh = &flameCopy;
  platform::Texture picture;
  g.meshBoss1Part6.textures[0] = &picture;
  g.meshBoss1Part6.materials[0].diffuse = {0.5f, 0.8f, 0.4f, 1.0f};
  const int m = spawnEnemyEx(EnemyType::Boss1HomingMissile, 1, 0, 0.0f, 0.0f, 0.0f);
  setEnemyParams(m, 80.0f, 0.1f, 180.0f, 2.0f, 200.0f, 0.005f, 0.8f, 0.0f, 0.0f, 0.0f);
  runBoss1HomingMissile(m);
  for (int f = 2; f <= 6; ++f) {
    SCOPED_TRACE(f);
    // The flash is started after the first call, so that its first drawn frame is an even one.
    if (f == 2) {
      g.enemyHitFlash[m] = 100;
      g.enemyHitFlashCounter[m] = 0;
    }
    rec->clearCalls();
    runBoss1HomingMissile(m);
    std::vector<platform::RecordedCall> calls;
    for (const platform::RecordedCall& c : rec->calls())
      if (c.op == platform::CallOp::SetTexture || c.op == platform::CallOp::SetMaterial ||
          c.op == platform::CallOp::DrawSubset)
        calls.push_back(c);
    // Each of the three models gives a texture, a material and one subset, in that order, so the
    // draws are entries 2, 5 and 8.
    ASSERT_EQ(calls.size(), 9u);  // body and two flames
    EXPECT_EQ(calls[0].op, platform::CallOp::SetTexture);
    EXPECT_EQ(calls[0].object, &picture);
    EXPECT_EQ(calls[1].op, platform::CallOp::SetMaterial);
    const bool even = f % 2 == 0;
    EXPECT_FLOAT_EQ(calls[1].material.diffuse.r, even ? 1.0f : 0.5f);
    EXPECT_FLOAT_EQ(calls[1].material.diffuse.g, even ? 0.4f : 0.8f);
    EXPECT_EQ(calls[2].object, &body);
    EXPECT_EQ(calls[5].object, &flame);
    EXPECT_EQ(calls[8].object, &flame);
    // Frame 6 is still drawn with the tint, and the flash value falls to zero only afterwards.
    EXPECT_EQ(g.enemyHitFlash[m], f < 6 ? 100 : 0);
  }
}

// With the table full both halves land in slot 39, which keeps the second
// half's values, as the writes come in that order.
TEST_F(Boss1Test, ArmTurretInAFullTableLinksBothHalvesToSlot39) {
  // With no slot free, each spawn falls back to the last one. The turret then replaces the plate
  // in slot 6.
  for (int s = 0; s < kEnemySlots; ++s) spawnEnemyAt(s, EnemyType::Boss1HatchPlate, 0, 0, 0);
  spawnEnemyAt(6, EnemyType::Boss1ArmTurret, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[6] = 1;
  runBoss1ArmTurret(6);
  EXPECT_EQ(g.enemyParamI9[6], 39);
  EXPECT_EQ(g.enemyParamI8[6], 39);
  EXPECT_EQ(g.enemyParamI2[39], 1);
  // Both halves share one slot, so the second half's link to the first points at itself.
  EXPECT_EQ(g.enemyParamI3[39], 39);
  EXPECT_EQ(g.enemyParamI4[39], 6);
  EXPECT_EQ(g.enemyParamI0[39], 1);
}

}  // namespace

namespace {

// The second cover half has no hit test of its own: it draws on the first
// half's flash value, the tint on its own even frames.
TEST_F(Boss1Test, SecondCoverHalfFlashesWithTheFirstHalf) {
  struct Case {
    int firstFlash;
    float red;  // of the first subset drawn; -2 when nothing is drawn
  } cases[] = {{0, 0.0f}, {100, 1.0f}, {7, -2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstFlash);
    SetUp();
    platform::Mesh mesh;
    fakeModel(g.meshCoverHalf, mesh);
    spawnBoss(1);
    const int first = g.enemyParamI9[6];
    const int second = g.enemyParamI8[6];
    g.enemyHitFlash[first] = c.firstFlash;
    // The second half's own flash is off, so a tint or a skipped draw can only come from the first
    // half's value.
    g.enemyHitFlash[second] = 0;
    g.enemyTimer[second] = 1;  // its next frame is even
    rec->clearCalls();
    runBoss1TurretCover(second);
    EXPECT_FLOAT_EQ(firstDrawRed(rec->calls()), c.red);
    // The second half only reads the value. If it also changed it, the first half's flash would
    // run at the wrong length.
    EXPECT_EQ(g.enemyHitFlash[first], c.firstFlash);
  }
}

}  // namespace
