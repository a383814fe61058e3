// Boss 5 body: phases, pose controller, movement scripts and drawing.
#include <cmath>

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss5.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"

namespace {

// Runs the boss's main body once per frame. The phase step sets hittability, attack mode and pose;
// the pose step turns the body toward that pose and hands its id to both upper arms; movement,
// pattern and drawing follow. The body's own rotation is kept apart from its pose angles in
// enemyParamF7, F8 and F9, and the two are added when the body frame is built. Starting a pose,
// move or attack means zeroing its counter as well, since set-up happens at count 1.
constexpr int kHp = 370000;
constexpr float kHitRadius = 1.5f;
constexpr float kDrawScale = 3.2f;

struct PhaseEnd {
  // The phase ends at or below this HP, so from kHp the three phases take 100000, 100000 and
  // 170000 damage.
  int hpLimit;
  int timeLimit;
  int points;
};
// Indexed by fight phase - 1.
constexpr PhaseEnd kPhaseEnds[3] = {
    {270000, 10000, 12340},
    {170000, 10000, 23450},
    {0, 25000, 100000},
};

struct PoseEntry {
  int id;
  int duration;
  int targetX;
  int targetZ;
};
// The Y target is 0 in every pose.
constexpr PoseEntry kPoses[] = {
    {-19, 10, 330, 0}, {-17, 50, 60, 0},  {-16, 40, 40, 60}, {-15, 40, 40, 300},
    {-12, 10, 0, 0},   {-11, 10, 0, 80},  {-10, 20, 0, 300}, {-9, 10, 60, 0},
    {-8, 50, 0, 0},    {-7, 50, 0, 10},   {-6, 10, 0, 340},  {-5, 10, 0, 20},
    {-3, 50, 60, 0},   {-2, 50, 300, 0},  {1, 50, 10, 0},    {2, 50, 0, 0},
    {3, 50, 0, 0},     {4, 50, 0, 0},     {5, 50, 0, 270},   {6, 50, 0, 90},
    {7, 50, 0, 350},   {8, 50, 0, 0},     {9, 50, 280, 0},   {10, 20, 0, 60},
    {11, 10, 0, 280},  {12, 50, 40, 0},   {13, 30, 40, 0},   {14, 50, 0, 0},
    {15, 50, 320, 90}, {16, 50, 320, 270}, {17, 10, 300, 0}, {18, 50, 0, 0},
    {19, 20, 30, 0},   {20, 10, 60, 0},
};

// Pose 0 has no row, so it gives null, and the controller then leaves the body's pose angles and
// the arms alone.
const PoseEntry* findPose(int id) {
  for (const PoseEntry& p : kPoses)
    if (p.id == id) return &p;
  return nullptr;
}

float sinDegrees(float degrees) {
  return static_cast<float>(std::sin(static_cast<double>(degrees * kDegToRad)));
}

// The counter must go to 0 with the mode: an upper arm relays its mode to the hand only when the
// count reaches 1. A link that is no valid slot is skipped.
void setChildAttack(int link, int mode) {
  const int s = boss5Link(link);
  if (s < 0) return;
  g.enemyAttackMode[s] = mode;
  g.enemyAttackCounter[s] = 0;
}

// Called from the phase step, the pose starts in the same frame; called from movement, it starts
// in the next, because the controller has already run.
void startPose(int pose) {
  g.bossPose = pose;
  g.bossPoseFrame = 0;
}

void firstFrame(int slot) {
  g.bossPhaseTimer = 0;
  // I9 and I7 hold the side 0 children, I8 and I6 those of side 1. Each child's side must be in
  // its enemyParamI0 before it first runs, since an upper arm copies the side to its parts on its
  // first frame.
  g.enemyParamI9[slot] = spawnEnemy(EnemyType::Boss5UpperArm, 0.0f, 0.0f, 0.0f);
  g.enemyParamI8[slot] = spawnEnemy(EnemyType::Boss5UpperArm, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[g.enemyParamI9[slot]] = 0;
  g.enemyParamI0[g.enemyParamI8[slot]] = 1;
  g.enemyParamI7[slot] = spawnEnemy(EnemyType::Boss5SideCannon, 0.0f, 0.0f, 0.0f);
  g.enemyParamI6[slot] = spawnEnemy(EnemyType::Boss5SideCannon, 0.0f, 0.0f, 0.0f);
  g.enemyParamF7[slot] = 0.0f;
  g.enemyParamF8[slot] = 0.0f;
  g.enemyParamI0[g.enemyParamI7[slot]] = 0;
  g.enemyParamI0[g.enemyParamI6[slot]] = 1;
  g.enemyParamF9[slot] = 0.0f;
  g.bossPoseDuration = 0;
  g.bossPoseTargetX = 0;
  g.bossPoseTargetY = 0;
  g.bossPoseTargetZ = 0;
  g.bossPose = 0;
  resetRotations(slot);
  g.enemyParamI0[slot] = 0;
  startBossBody(slot, kHp);
}

// Phase 2 and 3 frame 1.
void phaseStart(int slot, int transition) {
  boss5RestoreFps();
  startPose(1);
  g.enemyMoveMode[slot] = 2;
  g.enemyMoveCounter[slot] = 0;
  g.enemyAttackMode[slot] = transition;
  g.enemyAttackCounter[slot] = 0;
  bulletWipe();
}

void shotTestsAndPhaseEnd(int slot, int phase) {
  g.enemyHitMarkA[slot] = 0;
  g.enemyHitMarkB[slot] = 0;
  for (int i = 0; i < kShotSlots; ++i) hitTestShotVsEnemy(i, slot, kHitRadius, g.shotHalfWidth[i]);

  const PhaseEnd& end = kPhaseEnds[phase - 1];
  // HP is tested apart from the clock, so a phase that reaches both limits on the same frame is
  // passed to the bonus as ended by damage.
  const bool byDamage = g.enemyHp[slot] <= end.hpLimit;
  if (byDamage || g.bossPhaseTimer >= end.timeLimit) {
    bossKillBonus(slot, end.points, byDamage, BulletClear::None);
    g.enemyAttackMode[slot] = 0;
    g.enemyAttackCounter[slot] = 0;
    g.enemyPhase[slot] += 1;
    // With the timer at 0 the next call counts to frame 1, where the new phase sets itself up.
    g.enemyTimer[slot] = 0;
    g.bossPhaseTimer = 0;
    g.enemyHittable[slot] = 0;
    setChildAttack(g.enemyParamI9[slot], 0);
    setChildAttack(g.enemyParamI8[slot], 0);
    setChildAttack(g.enemyParamI7[slot], 0);
    setChildAttack(g.enemyParamI6[slot], 0);
  }
  g.killMultiplier = 1;
}

void phaseBranch(int slot) {
  const int phase = g.enemyPhase[slot];
  // Phase 0 only moves on to 1, so firstFrame runs on the second call.
  if (phase == 0) {
    g.enemyPhase[slot] = 1;
    g.enemyTimer[slot] = 0;
    return;
  }
  if (phase < 1 || phase > 4) return;

  const int t = ++g.enemyTimer[slot];
  g.bossPhaseTimer += 1;
  switch (phase) {
    case 1:
      if (t == 1) firstFrame(slot);
      if (t == 190) startPose(1);
      if (t == 350) {
        g.enemyHittable[slot] = 1;
        g.enemyAttackMode[slot] = 1;
        g.enemyAttackCounter[slot] = 0;
      }
      break;
    case 2:
      if (t == 1) phaseStart(slot, 50);
      if (t == 300) {
        g.enemyHittable[slot] = 1;
        g.enemyAttackMode[slot] = 6;
        g.enemyAttackCounter[slot] = 0;
      }
      break;
    case 3:
      if (t == 1) phaseStart(slot, 51);
      if (t == 300) {
        g.enemyHittable[slot] = 1;
        const int next = boss5PickPattern(10);
        g.enemyAttackMode[slot] = next;
        g.enemyAttackCounter[slot] = 0;
      }
      break;
    case 4:
      if (t == 1) {
        boss5RestoreFps();
        bulletWipe();
        startPose(0);
        g.enemyAttackMode[slot] = 100;
        g.enemyAttackCounter[slot] = 0;
        g.enemyHittable[slot] = 0;
        g.enemyMoveMode[slot] = 2;
        g.enemyMoveCounter[slot] = 0;
      }
      // The return also keeps phase 4 away from kPhaseEnds, which has rows for phases 1 to 3 only.
      return;  // the dying phase takes no shots
  }
  shotTestsAndPhaseEnd(slot, phase);
}

void poseController(int slot) {
  const PoseEntry* pose = findPose(g.bossPose);
  if (pose == nullptr) return;
  const int frame = ++g.bossPoseFrame;
  if (frame == 1) {
    g.bossPoseDuration = pose->duration;
    g.bossPoseTargetX = pose->targetX;
    g.bossPoseTargetY = 0;
    g.bossPoseTargetZ = pose->targetZ;
    for (int link : {g.enemyParamI9[slot], g.enemyParamI8[slot]}) {
      const int arm = boss5Link(link);
      if (arm < 0) continue;
      g.enemyMoveMode[arm] = g.bossPose;
      g.enemyMoveCounter[arm] = 0;
    }
    // The spans are fixed at the start and divided by the duration each frame, which gives even
    // steps: X from 0 to 40 in 50 frames is 0.8 a frame.
    g.bossWorkF0 = angleDifference(g.enemyParamF7[slot], static_cast<float>(g.bossPoseTargetX));
    g.bossWorkF1 = angleDifference(g.enemyParamF8[slot], static_cast<float>(g.bossPoseTargetY));
    g.bossWorkF2 = angleDifference(g.enemyParamF9[slot], static_cast<float>(g.bossPoseTargetZ));
  }
  // At frame 50 the sine stands at 4 * 50 - 110 = 90 degrees, its peak. That gives 10, the pose's
  // own X target, so the sway takes over without a jump. One swing lasts 90 frames.
  if (g.bossPose == 1 && frame >= 50) {
    g.enemyParamF7[slot] = 10.0f * sinDegrees(static_cast<float>(4 * frame - 110));
    return;
  }
  g.enemyParamF7[slot] =
      boss5PoseTurn(g.enemyParamF7[slot], static_cast<float>(g.bossPoseTargetX), g.bossWorkF0);
  g.enemyParamF8[slot] =
      boss5PoseTurn(g.enemyParamF8[slot], static_cast<float>(g.bossPoseTargetY), g.bossWorkF1);
  g.enemyParamF9[slot] =
      boss5PoseTurn(g.enemyParamF9[slot], static_cast<float>(g.bossPoseTargetZ), g.bossWorkF2);
}

void glideSetUp(int slot) {
  g.bossMoveHeading = headingTo(g.enemyX[slot], g.enemyY[slot], 0.0f, 5.0f);
  g.bossMoveDistance = distance2D(g.enemyX[slot], g.enemyY[slot], 0.0f, 5.0f);
}

void glideStep(int slot) {
  moveToward(g.bossMoveHeading, g.bossMoveDistance * 0.02f, 0.0f, 5.0f, &g.enemyX[slot],
             &g.enemyY[slot]);
}

void entranceStep(int slot) {
  g.enemyZ[slot] += 0.1f;
  g.enemyRotX[slot] += 20.0f;
  moveByHeading(0.0f, 0.28f, &g.enemyX[slot], &g.enemyY[slot]);
}

// The first leg lasts 100 frames and later ones 200, so the motion stays centred on its start: at
// 0.05 a frame, 5 units out, then 10 back.
float swayHeading(int c, float first, float second) {
  if (c <= 100) return first;
  const int m = c % 400;
  return (m > 100 && m <= 300) ? second : first;
}

void movement(int slot) {
  const int mode = g.enemyMoveMode[slot];
  // Mode 0 is rest. Modes 1 to 3 go back to it by themselves, while 4 to 7 run until another mode
  // is written.
  if (mode < 1 || mode > 7) return;
  const int c = ++g.enemyMoveCounter[slot];
  switch (mode) {
    case 1:
      if (c == 1) {
        startPose(2);
        resetRotations(slot, 180.0f);
        g.enemyX[slot] = 0.0f;
        g.enemyY[slot] = -30.0f;
        g.enemyZ[slot] = -12.5f;
      } else if (c >= 51 && c <= 174) {
        entranceStep(slot);
      } else if (c == 175) {
        g.enemyMoveMode[slot] = 0;
        // The 124 steps before this one turned 2480 degrees, the same angle as -20, so the last
        // step lands on 0. The climb is 125 x 0.28 = 35, from -30 to 5.
        g.enemyRotX[slot] = -20.0f;
        g.enemyZ[slot] = 0.0f;
        entranceStep(slot);
      }
      break;
    case 2:
      if (c == 1) {
        g.enemyParamF6[slot] = angleDifference(g.enemyRotZ[slot], 180.0f);
        g.bossTiltSpan = angleDifference(g.enemyRotX[slot], 0.0f);
        glideSetUp(slot);
      }
      g.enemyRotZ[slot] =
          turnTowardHeading(180.0f, g.enemyRotZ[slot], g.enemyParamF6[slot] * 0.02f);
      g.enemyRotX[slot] = turnTowardHeading(0.0f, g.enemyRotX[slot], g.bossTiltSpan * 0.02f);
      glideStep(slot);
      // Turn, tilt and glide each move a fiftieth of their span per frame, so all three are done
      // at count 50.
      if (c == 50) g.enemyMoveMode[slot] = 0;
      break;
    case 3:
      g.enemyRotX[slot] += 20.0f;
      if (c >= 50 && c <= 120) moveByHeading(180.0f, 0.3f, &g.enemyX[slot], &g.enemyY[slot]);
      // The jump comes before the move below, so this frame counts as a step: 70 steps of 0.3 from
      // -16 end at 5, the height the glide aims for.
      if (c == 170) g.enemyY[slot] = -16.0f;
      if (c >= 170 && c <= 239) moveByHeading(0.0f, 0.3f, &g.enemyX[slot], &g.enemyY[slot]);
      if (c == 300) {
        g.enemyMoveMode[slot] = 0;
        g.enemyRotX[slot] = 0.0f;
        startPose(1);
      }
      break;
    case 4:
    case 5: {
      if (c == 1) g.enemyParamF6[slot] = angleDifference(g.enemyRotZ[slot], 180.0f);
      g.enemyRotZ[slot] =
          turnTowardHeading(180.0f, g.enemyRotZ[slot], g.enemyParamF6[slot] * 0.02f);
      const float h = mode == 4 ? swayHeading(c, 90.0f, 270.0f) : swayHeading(c, 270.0f, 90.0f);
      moveByHeading(h, static_cast<float>(g.bossSwaySpeed) * 0.01f, &g.enemyX[slot],
                    &g.enemyY[slot]);
      break;
    }
    case 6:
      if (c == 1) glideSetUp(slot);
      glideStep(slot);
      break;
    case 7:
      // From 180 the first 100 frames turn 30 degrees to 150; each later leg of 200 frames turns
      // 60.
      g.enemyRotZ[slot] = turnTowardHeading(swayHeading(c, 150.0f, 210.0f), g.enemyRotZ[slot], 0.3f);
      break;
  }
}

void draw(int slot) {
  platform::Matrix m = uprightMatrix * matScaling(kDrawScale, kDrawScale, kDrawScale);
  boss5ApplyBodyFrame(&m);
  setWorldTransform(m);
  drawEnemyModel(slot, g.meshBoss5, EnemyLook{});
}

}  // namespace

// Gives callers one test for a bad link, below 0, before they use the value as an index.
int boss5Link(int value) { return isEnemySlot(value) ? value : -1; }

void boss5SetFps(int fps) { setTargetFps(fps); }

void boss5RestoreFps() {
  if (g.targetFps < 60) boss5SetFps(60);
}

float boss5PoseTurn(float current, float target, float span) {
  // A pose always sets its duration; a rig that sees none turns in one frame.
  const int duration = g.bossPoseDuration >= 1 ? g.bossPoseDuration : 1;
  return turnTowardHeading(target, current, span / static_cast<float>(duration));
}

// Works on slot 0 whichever part is being drawn. The order Y, Z, X must match the last step of
// handPoint, or the hand's shots would leave from beside the drawn hand.
void boss5ApplyBodyFrame(platform::Matrix* out) {
  *out = *out * matRotY(g.enemyParamF8[0] + g.enemyRotY[0]) *
         matRotZ(g.enemyParamF9[0] + g.enemyRotZ[0]) * matRotX(g.enemyParamF7[0] + g.enemyRotX[0]) *
         matTranslation(g.enemyX[0], g.enemyY[0], g.enemyZ[0]);
}

void boss5RigDraw(int slot, const MeshRecord& model) { drawOnFlashOf(slot, 0, model, false); }

void runBoss5Body(int slot) {
  g.enemyBombImmune[slot] = 0;
  g.bossHpDisplay = g.enemyHp[slot];
  phaseBranch(slot);
  poseController(slot);
  movement(slot);
  runBoss5Pattern(slot);
  draw(slot);
}
