// Boss 5 arm rig: upper arm, rod, hand and claw follow the body's pose id
// (in the upper arm's move mode); the hand works out its tip and aim.
#include <cmath>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss5.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

using platform::Matrix;

// Poses and draws the parts of both arms as a chain: claw on hand, hand on rod, rod on upper arm,
// upper arm on the body in slot 0. The body writes a pose id into the upper arm's move mode; the
// other parts read it there through their links, look up their own target for their side and turn
// toward it. The upper arm spawns the rest of its chain on its first frame and passes attack modes
// on to the hand. The hand works out its tip and aim with the same angles and offsets as the
// drawing, so the two chains must be changed together.
float sinDegrees(float degrees) {
  return static_cast<float>(std::sin(static_cast<double>(degrees * kDegToRad)));
}

// ---- Pose tables ---------------------------------------------------------------
// Side 0 and side 1 targets; a part ignores ids it has no row for.

struct ArmPose {
  int id;
  float target0, target1;
  // Id 0 has no row in any table here, so once the arm falls back to it the rod, hand and claw
  // hold still too.
  bool ends;  // the arm's pose id returns to 0 after counter 50
};
constexpr ArmPose kArmPoses[] = {
    {-19, 0, 0, false},    {-17, 75, 105, true}, {-3, 75, 105, true},  {3, 75, 105, true},
    {20, 75, 105, true},   {-16, 90, 0, true},   {7, 90, 0, true},     {10, 90, 0, true},
    {16, 90, 0, true},     {-15, 0, 90, true},   {-10, 0, 90, true},   {-7, 0, 90, true},
    {15, 0, 90, true},     {-12, 90, 90, true},  {-11, 90, 90, true},  {11, 90, 90, true},
    {-9, 330, 330, true},  {-8, 90, 90, false},  {-2, 90, 90, false},  {2, 90, 90, false},
    {4, 90, 90, false},    {8, 90, 90, false},   {9, 90, 90, false},   {14, 90, 90, false},
    {17, 90, 90, false},   {18, 90, 90, false},  {-6, 90, 340, true},  {-5, 340, 90, true},
    {1, 40, 40, false},    {5, 40, 90, true},    {6, 90, 40, true},    {12, 320, 320, true},
    {13, 120, 140, true},  {19, 30, 30, false},
};

// Fast takes 20 frames and Slow 50, whatever the pose's duration. In pose -16, which lasts 40, the
// side 0 rod is done at half time.
enum class Step { Pose, Fast, Slow };  // span / duration, span x 0.05, span x 0.02
struct RodTarget {
  float y, z;
  Step step;
};
struct RodPose {
  int id;
  RodTarget side[2];
};
constexpr RodTarget R(float y, float z, Step s = Step::Pose) { return {y, z, s}; }
constexpr RodPose kRodPoses[] = {
    {-19, {R(10, 115), R(10, 115)}},  {1, {R(10, 115), R(10, 115)}},
    {19, {R(10, 115), R(10, 115)}},   {-17, {R(0, 0), R(0, 0)}},
    {-3, {R(0, 0), R(0, 0)}},         {3, {R(0, 0), R(0, 0)}},
    {20, {R(0, 0), R(0, 0)}},         {-16, {R(90, 0, Step::Fast), R(20, 90)}},
    {-15, {R(20, 90, Step::Fast), R(90, 0)}}, {-12, {R(0, 90), R(0, 90)}},
    {12, {R(0, 90), R(0, 90)}},       {-11, {R(90, 0), R(80, 0)}},
    {11, {R(80, 0), R(90, 0)}},       {-10, {R(0, 90), R(90, 0)}},
    {5, {R(0, 90), R(90, 0)}},        {6, {R(90, 0), R(0, 90)}},
    {10, {R(90, 0), R(0, 90)}},       {-9, {R(45, 115), R(45, 115)}},
    {-8, {R(90, 0), R(90, 0)}},       {-2, {R(90, 0), R(90, 0)}},
    {2, {R(90, 0), R(90, 0)}},        {4, {R(90, 0), R(90, 0)}},
    {8, {R(90, 0), R(90, 0)}},        {14, {R(90, 0), R(90, 0)}},
    {17, {R(90, 0), R(90, 0)}},       {18, {R(90, 0), R(90, 0)}},
    {-7, {R(0, 110, Step::Slow), R(45, 0, Step::Slow)}},
    {7, {R(45, 0, Step::Slow), R(0, 110, Step::Slow)}},
    {9, {R(0, 90, Step::Slow), R(0, 90, Step::Slow)}},
    {-6, {R(0, 0), R(20, 90)}},       {-5, {R(20, 90), R(0, 0)}},
    {13, {R(340, 0), R(340, 0)}},     {15, {R(20, 110), R(350, 0)}},
    {16, {R(350, 0), R(20, 110)}},
};

// Hand rows with a rule of their own (-19, -8 and 1) are handled in code.
struct SidedPose {
  int id;
  float target0, target1;
};
constexpr SidedPose kHandPoses[] = {
    {-17, 90, 90}, {-3, 90, 90},  {3, 90, 90},   {9, 90, 90},   {14, 90, 90},  {15, 90, 90},
    {16, 90, 90},  {18, 90, 90},  {20, 90, 90},  {-16, 0, 90},  {-15, 90, 0},  {-12, 0, 0},
    {-9, 0, 0},    {-2, 0, 0},    {2, 0, 0},     {17, 0, 0},    {-11, 135, 0}, {11, 0, 135},
    {-10, 135, 135}, {10, 135, 135}, {-7, 110, 60}, {7, 60, 110}, {-6, 60, 0},  {-5, 0, 60},
    {4, 60, 60},   {8, 60, 60},   {5, 70, 0},    {6, 0, 70},    {12, 130, 130}, {13, 20, 20},
    {19, 100, 100},
};

// Claw: 55 open, 10 closed; pose 1 is handled in code.
constexpr SidedPose kClawPoses[] = {
    {-19, 10, 10}, {-12, 10, 10}, {-11, 10, 10}, {-8, 10, 10},  {-3, 10, 10},  {-2, 10, 10},
    {2, 10, 10},   {3, 10, 10},   {4, 10, 10},   {8, 10, 10},   {9, 10, 10},   {11, 10, 10},
    {14, 10, 10},  {17, 10, 10},  {18, 10, 10},  {19, 10, 10},  {20, 10, 10},  {-17, 55, 55},
    {-10, 55, 55}, {-9, 55, 55},  {10, 55, 55},  {12, 55, 55},  {13, 55, 55},  {15, 55, 55},
    {16, 55, 55},  {-16, 10, 55}, {-5, 10, 55},  {5, 10, 55},   {7, 10, 55},   {-15, 55, 10},
    {-7, 55, 10},  {-6, 55, 10},  {6, 55, 10},
};

// The row count comes from the array itself, so tables can grow freely. Null is a normal result:
// unless the caller handles the id in code, the part keeps its angles and its counter stands
// still.
template <typename Row, size_t N>
const Row* findRow(const Row (&table)[N], int id) {
  for (const Row& r : table)
    if (r.id == id) return &r;
  return nullptr;
}

float sided(const SidedPose& p, int side) { return side == 0 ? p.target0 : p.target1; }

// ---- Links and frames ------------------------------------------------------------

int sideOf(int arm) { return arm >= 0 ? g.enemyParamI0[arm] : 0; }
// A part without a valid arm gets pose 0, finds no row and holds still, though it is still drawn.
int armPose(int arm) { return arm >= 0 ? g.enemyMoveMode[arm] : 0; }

void rotY(Matrix* m, float degrees) { *m = *m * matRotY(degrees); }
void rotZ(Matrix* m, float degrees) { *m = *m * matRotZ(degrees); }
void rotX(Matrix* m, float degrees) { *m = *m * matRotX(degrees); }
void translate(Matrix* m, float x, float y, float z) { *m = *m * matTranslation(x, y, z); }

// The frames multiply onto m factor by factor, in the drawing's order.
void applyArm(Matrix* m, int arm, int side) {
  if (arm >= 0) {
    // Side 0 is turned half round about Z and hung from the mirrored shoulder offset below. That
    // offset applies even without a valid arm link, so the other parts stay at the shoulder.
    rotZ(m, g.enemyRotZ[arm] + (side == 0 ? 180.0f : 0.0f));
    rotY(m, g.enemyRotY[arm]);
    rotX(m, g.enemyRotX[arm]);
  }
  translate(m, side == 0 ? -2.1f : 2.1f, -0.8f, -0.4f);
  boss5ApplyBodyFrame(m);
}

// Z turns the other way on side 1, while Y is negated on both sides. handPoint repeats these
// signs.
void applyRod(Matrix* m, int rod, int arm, int side) {
  if (rod >= 0) {
    rotZ(m, side == 0 ? g.enemyRotZ[rod] : -g.enemyRotZ[rod]);
    rotY(m, -g.enemyRotY[rod]);
    rotX(m, g.enemyRotX[rod]);
  }
  applyArm(m, arm, side);
}

void applyHand(Matrix* m, int hand, int rod, int arm, int side) {
  if (hand >= 0) {
    rotY(m, g.enemyRotY[hand]);
    rotZ(m, side == 0 ? g.enemyRotZ[hand] : -g.enemyRotZ[hand]);
    rotX(m, side == 0 ? -g.enemyRotX[hand] : g.enemyRotX[hand]);
  }
  // The hand's own turns come before this move along the rod, so it pivots about its wrist and not
  // about the shoulder.
  translate(m, 0.0f, 0.0f, -2.5f);
  applyRod(m, rod, arm, side);
}

// uprightMatrix x Scaling, the start of every rig part's world matrix.
Matrix scaled(float sx, float sy, float sz) { return uprightMatrix * matScaling(sx, sy, sz); }

void drawWith(int slot, const Matrix& world, const MeshRecord& model) {
  setWorldTransform(world);
  boss5RigDraw(slot, model);
}

// A point of the hand frame in world units, through the same chain as the
// drawing: hand Y, Z, X; the wrist offset; rod Z, Y, X; arm Z, Y, X; the
// shoulder offset; the body.
void handPoint(int hand, int rod, int arm, int side, float px, float py, float pz, float* x,
               float* y, float* z) {
  // The hand index must be valid, since unlike rod and arm it is not tested here; runBoss5Hand
  // passes its own slot. Each sign and offset repeats applyHand, applyRod or applyArm, and a
  // change in one place alone would part the tip from the drawn hand.
  float ox = px, oy = py, oz = pz;
  rotateOffsetYZX(0.0f, 0.0f, 0.0f, ox, oy, oz,
                  side == 0 ? -g.enemyRotX[hand] : g.enemyRotX[hand], g.enemyRotY[hand],
                  side == 0 ? g.enemyRotZ[hand] : -g.enemyRotZ[hand], &ox, &oy, &oz);
  oz += -2.5f;
  if (rod >= 0)
    rotateOffsetZYX(0.0f, 0.0f, 0.0f, ox, oy, oz, g.enemyRotX[rod], -g.enemyRotY[rod],
                    side == 0 ? g.enemyRotZ[rod] : -g.enemyRotZ[rod], &ox, &oy, &oz);
  if (arm >= 0)
    rotateOffsetZYX(0.0f, 0.0f, 0.0f, ox, oy, oz, g.enemyRotX[arm], g.enemyRotY[arm],
                    g.enemyRotZ[arm] + (side == 0 ? 180.0f : 0.0f), &ox, &oy, &oz);
  ox += side == 0 ? -2.1f : 2.1f;
  oy += -0.8f;
  oz += -0.4f;
  rotateOffsetYZX(g.enemyX[0], g.enemyY[0], g.enemyZ[0], ox, oy, oz,
                  g.enemyParamF7[0] + g.enemyRotX[0], g.enemyParamF8[0] + g.enemyRotY[0],
                  g.enemyParamF9[0] + g.enemyRotZ[0], x, y, z);
}

// Starts a part's pose step: counter + 1, and true on the pose start.
bool poseCounter(int slot) { return ++g.enemyMoveCounter[slot] == 1; }

}  // namespace

void runBoss5UpperArm(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int side = g.enemyParamI0[slot];
  if (t == 1) {
    // The arm keeps rod, hand and claw in I9, I8 and I7. Each part gets the arm in I1, the hand
    // and claw also the rod in I2, and the claw the hand in I3. The spawn order follows from this,
    // as each part needs the slots of those before it.
    const int rod = spawnEnemy(EnemyType::Boss5ArmRod, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[slot] = rod;
    g.enemyParamI0[rod] = side;
    g.enemyParamI1[rod] = slot;
    const int hand = spawnEnemy(EnemyType::Boss5Hand, 0.0f, 0.0f, 0.0f);
    g.enemyParamI8[slot] = hand;
    g.enemyParamI0[hand] = side;
    g.enemyParamI1[hand] = slot;
    g.enemyParamI2[hand] = rod;
    const int claw = spawnEnemy(EnemyType::Boss5Claw, 0.0f, 0.0f, 0.0f);
    g.enemyParamI7[slot] = claw;
    g.enemyParamI0[claw] = side;
    g.enemyParamI1[claw] = slot;
    g.enemyParamI2[claw] = rod;
    g.enemyParamI3[claw] = hand;
    resetRotations(slot);
    g.enemyMoveMode[slot] = 0;
  }

  // Pose. The target is kept in enemyParamF1, the span in enemyParamF0.
  if (const ArmPose* p = findRow(kArmPoses, g.enemyMoveMode[slot])) {
    const int c = ++g.enemyMoveCounter[slot];
    // The body zeroes this counter with each new pose, and the arm passes that on here, so each
    // part measures its span afresh from the angle it has now.
    if (c == 1) {
      for (int link : {g.enemyParamI7[slot], g.enemyParamI8[slot], g.enemyParamI9[slot]}) {
        const int part = boss5Link(link);
        if (part >= 0) g.enemyMoveCounter[part] = 0;
      }
      g.enemyParamF1[slot] = side == 0 ? p->target0 : p->target1;
      g.enemyParamF0[slot] = angleDifference(g.enemyRotX[slot], g.enemyParamF1[slot]);
    }
    // At count 50 this gives 10 x sin(90) + 30 = 40, the row's target, so the sway begins where
    // the turn ended. It then runs between 20 and 40 in cycles of 90 frames, as long as the
    // body's.
    if (p->id == 1 && c >= 50)
      g.enemyRotX[slot] = 10.0f * sinDegrees(static_cast<float>(4 * c - 110)) + 30.0f;
    else
      g.enemyRotX[slot] =
          boss5PoseTurn(g.enemyRotX[slot], g.enemyParamF1[slot], g.enemyParamF0[slot]);
    if (p->ends && c == 50) g.enemyMoveMode[slot] = 0;
  }

  const int attack = g.enemyAttackMode[slot];
  if (attack >= 0 && attack <= 21) {
    // The relay happens once, at count 1, so a mode gets through only if its writer zeroed the
    // counter. Mode 0 is in the range, so a stop reaches the hand too; modes above 21 do not.
    if (++g.enemyAttackCounter[slot] == 1) {
      const int hand = boss5Link(g.enemyParamI8[slot]);
      if (hand >= 0) {
        g.enemyAttackMode[hand] = attack;
        g.enemyAttackCounter[hand] = 0;
      }
    }
  }

  Matrix m = scaled(1.2f, 1.2f, 1.2f);
  applyArm(&m, slot, side);
  drawWith(slot, m, g.meshBoss5Part2);
}

void runBoss5ArmRod(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) {
    g.enemyMoveMode[slot] = 0;
    resetRotations(slot);
  }
  const int arm = boss5Link(g.enemyParamI1[slot]);
  const int side = sideOf(arm);

  if (const RodPose* p = findRow(kRodPoses, armPose(arm))) {
    const RodTarget& tg = p->side[side == 0 ? 0 : 1];
    if (poseCounter(slot)) {
      // Only the spans are stored, because the targets are read from the row again each frame.
      g.enemyParamF0[slot] = angleDifference(g.enemyRotY[slot], tg.y);
      g.enemyParamF1[slot] = angleDifference(g.enemyRotZ[slot], tg.z);
    }
    if (tg.step == Step::Pose) {
      g.enemyRotY[slot] = boss5PoseTurn(g.enemyRotY[slot], tg.y, g.enemyParamF0[slot]);
      g.enemyRotZ[slot] = boss5PoseTurn(g.enemyRotZ[slot], tg.z, g.enemyParamF1[slot]);
    } else {
      // For pose -16 on side 0, Y from 0 to 90 is a span of 90, so 4.5 degrees a frame for 20
      // frames.
      const float k = tg.step == Step::Fast ? 0.05f : 0.02f;
      g.enemyRotY[slot] = turnTowardHeading(tg.y, g.enemyRotY[slot], g.enemyParamF0[slot] * k);
      g.enemyRotZ[slot] = turnTowardHeading(tg.z, g.enemyRotZ[slot], g.enemyParamF1[slot] * k);
    }
  }

  Matrix m = scaled(0.2f, 0.2f, 1.2f);
  applyRod(&m, slot, arm, side);
  drawWith(slot, m, g.meshBoss5Part5);
}

void runBoss5Hand(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int arm = boss5Link(g.enemyParamI1[slot]);
  const int rod = boss5Link(g.enemyParamI2[slot]);
  const int side = sideOf(arm);

  float wx, wy, wz;
  // The tip lies 3 units out from the wrist. Both points are taken before the pose step below, so
  // tip and aim use the hand's angles from the last frame, while the drawing uses the new ones.
  handPoint(slot, rod, arm, side, 0.0f, 0.0f, -3.0f, &g.enemyX[slot], &g.enemyY[slot],
            &g.enemyZ[slot]);
  handPoint(slot, rod, arm, side, 0.0f, 0.0f, 0.0f, &wx, &wy, &wz);
  g.enemyParamF9[slot] = headingTo(wx, wy, g.enemyX[slot], g.enemyY[slot]);

  if (t == 1) {
    g.enemyMoveMode[slot] = 0;
    resetRotations(slot);
    g.enemyAttackMode[slot] = 0;
  }

  const int pose = armPose(arm);
  const SidedPose* row = findRow(kHandPoses, pose);
  if (row != nullptr || pose == -19 || pose == -8 || pose == 1) {
    const int c = ++g.enemyMoveCounter[slot];
    float target = 0.0f;
    if (row != nullptr)
      target = sided(*row, side);
    else if (pose == -8)
      target = g.enemyAttackMode[0] == 5 ? 110.0f
                                         : 109.0f + 0.5f * static_cast<float>(g.difficulty);
    else if (pose == 1)
      target = 110.0f;
    if (c == 1) g.enemyParamF0[slot] = angleDifference(g.enemyRotY[slot], target);

    if (pose == -19) {
      // At 36 degrees a frame one shake takes 10 frames. Count 1 gives a wave of 0 and an angle of
      // 100, which is pose 19's target, and the two sides shake in opposite directions.
      const float wave = 45.0f * sinDegrees(static_cast<float>(36 * (c - 1)));
      g.enemyRotY[slot] = side == 0 ? 100.0f - wave : 100.0f + wave;
    } else if (pose == -8) {
      // The step is a 350th of the span and ignores the pose's duration of 50, which makes this a
      // slow turn: from 60 to 110 it moves a seventh of a degree a frame.
      g.enemyRotY[slot] =
          turnTowardHeading(target, g.enemyRotY[slot], g.enemyParamF0[slot] / 350.0f);
    } else if (pose == 1 && c >= 50) {
      // Count 50 gives 80 + 30 = 110, the target of the turn before it; from there the hand moves
      // between 50 and 110.
      g.enemyRotY[slot] = 80.0f + 30.0f * sinDegrees(static_cast<float>(4 * c - 110));
    } else {
      g.enemyRotY[slot] = boss5PoseTurn(g.enemyRotY[slot], target, g.enemyParamF0[slot]);
    }
  }

  runBoss5HandAttack(slot, g.enemyParamF9[slot], side);

  Matrix m = scaled(2.5f, 2.5f, 2.5f);
  applyHand(&m, slot, rod, arm, side);
  drawWith(slot, m, g.meshBoss5Part1);
}

void runBoss5Claw(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) {
    g.enemyRotX[slot] = 55.0f;
    g.enemyMoveMode[slot] = 0;
    g.enemyRotZ[slot] = 0.0f;
    g.enemyRotY[slot] = 0.0f;
  }
  const int arm = boss5Link(g.enemyParamI1[slot]);
  const int rod = boss5Link(g.enemyParamI2[slot]);
  const int hand = boss5Link(g.enemyParamI3[slot]);
  const int side = sideOf(arm);

  const int pose = armPose(arm);
  const SidedPose* row = findRow(kClawPoses, pose);
  if (row != nullptr || pose == 1) {
    const int c = ++g.enemyMoveCounter[slot];
    const float target = row != nullptr ? sided(*row, side) : 55.0f;
    if (c == 1) g.enemyParamF0[slot] = angleDifference(g.enemyRotX[slot], target);
    if (pose == 1 && c >= 50) {
      // From count 50 the claw closes for 45 frames, then opens for 45, a cycle as long as the
      // arm's sway. At 2 degrees a frame the 45 degrees between 55 and 10 take 23 frames, and the
      // rest of each half is a hold.
      const int m = c % 90;
      const float to = (m >= 5 && m < 50) ? 55.0f : 10.0f;
      g.enemyRotX[slot] = turnTowardHeading(to, g.enemyRotX[slot], 2.0f);
    } else {
      g.enemyRotX[slot] = boss5PoseTurn(g.enemyRotX[slot], target, g.enemyParamF0[slot]);
    }
  }

  // Draws the model three times, a third of a turn apart. Each copy is tilted about its own root
  // first, then moved 0.35 out and turned into place; tilting after the turn would lean all three
  // the same way.
  for (float k : {0.0f, 120.0f, 240.0f}) {
    Matrix m = scaled(1.0f, 1.0f, 1.0f);
    rotX(&m, -g.enemyRotX[slot]);
    translate(&m, 0.0f, 0.35f, 0.0f);
    rotZ(&m, k + g.enemyRotZ[slot] + (side == 0 ? 180.0f : 0.0f));
    rotY(&m, g.enemyRotY[slot]);
    // The same 3 units as the tip in runBoss5Hand, so the claw sits at the point the hand stores
    // as its position.
    translate(&m, 0.0f, 0.0f, -3.0f);
    applyHand(&m, hand, rod, arm, side);
    drawWith(slot, m, g.meshBoss5Part4);
  }
}
