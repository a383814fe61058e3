// The player ship's state machine: stage-start wait, fly-in, blink and the
// first hittable frame, death and respawn, the continue, the ranking entry,
// the name entry and the return to the title; and the ship's drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "combat/combat.h"
#include "combat/player_ship.h"
#include "core/game_state.h"
#include "frame/menus.h"
#include "platform/recording_device.h"
#include "render/letter_table.h"
#include "render/render.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

// Tests place values in the game state g, run frame() an exact number of times, and then read g or
// the recorder. Each texture and mesh is a separate member object, so a drawn picture or model can
// be identified by comparing its address.
class PlayerShipTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    fakeTextures(g.texDigit, digits, 10);
    fakeTextures(g.texLetter, letters, kLetterCount);
    fakeModel(g.meshShip1, shipMesh[0]);
    fakeModel(g.meshShip2, shipMesh[1]);
    fakeModel(g.meshShip3, shipMesh[2]);
    // The shield is faked with two subsets, unlike the ships. One drawn shield therefore shows up
    // as two DrawSubset calls and two materials, and the shield tests below count on that.
    fakeModel(g.meshShield, shieldMesh, 2);
    g.gameMode = GameMode::Stage1;
    g.selectedShip = 1;
  }
  // The ship's two layers as a stage frame runs them.
  void frame() {
    // Clearing first means the recorder holds just the latest frame once frames(n) returns. Draw
    // counts read after it speak for frame n alone, not for the whole run.
    rec->clearCalls();
    updateDrawPlayerShip();
    // The fly-in step must follow the ship step. When the ship step switches the state to FlyIn,
    // the first fly-in frame then runs within the same frame() call, and the frame numbers in
    // these tests depend on it.
    updatePlayerFlyIn();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // What the player hit tests require before they test the ship.
  static bool hittable() { return g.playerBlink == 0 && g.playerStateCounter >= 2; }
  // Counts how often this mesh was drawn in the last frame. The comparison yields 0 or 1, which is
  // added straight to the total.
  int subsetsOf(const Mesh* mesh) const {
    int n = 0;
    for (const RecordedCall& c : rec->calls()) n += c.op == CallOp::DrawSubset && c.object == mesh;
    return n;
  }

  Texture digits[10], letters[35];
  Mesh shipMesh[3], shieldMesh;
};

// ---- From the stage start to play ---------------------------------------------------

TEST_F(PlayerShipTest, StageStartWaitsFlysInAndFirstTakesHitsAtPlayingFrame100) {
  g.playerState = PlayerState::StageStartWait;
  g.playerStateCounter = 0;
  // Zero stands for "not seen yet", which works because the loop numbers its frames from 1. Each
  // variable keeps the first frame that matched.
  int flyInFrame = 0, playingFrame = 0, firstHittable = 0;
  for (int n = 1; n <= 400; ++n) {
    frame();
    if (!flyInFrame && g.playerState == PlayerState::FlyIn) flyInFrame = n;
    if (!playingFrame && g.playerState == PlayerState::Playing) playingFrame = n;
    // Both halves of hittable() matter here. On Playing frame 1, which is n = 261, the blink is
    // already 0, and the counter condition is what keeps the ship closed to hits. Without it the
    // recorded frame would be 261 instead of 360.
    if (!firstHittable && hittable()) firstHittable = n;
    // A ship that is not in play is never open to a hit.
    if (g.playerState != PlayerState::Playing) {
      EXPECT_FALSE(hittable()) << n;
    }
  }
  EXPECT_EQ(flyInFrame, 100);     // the fly-in's frame 1 runs in the same frame
  // The fly-in counter is n - 99, so its frame 161, the one that hands over to Playing, falls on n
  // = 260. Playing then starts from counter 0 and reaches 100 at n = 360.
  EXPECT_EQ(playingFrame, 260);   // 160 fly-in frames
  EXPECT_EQ(firstHittable, 360);  // Playing frame 100
}

TEST_F(PlayerShipTest, FlyInPathEndsOnItsMarkAtSurfaceLevel) {
  g.playerState = PlayerState::FlyIn;
  g.playerStateCounter = 0;
  frame();
  EXPECT_FLOAT_EQ(g.flyInHeading, 360.0f);  // straight up
  EXPECT_NEAR(g.flyInX, 1.5f, 1e-6f);
  EXPECT_FLOAT_EQ(g.flyInY, -10.0f + 0.99f);
  EXPECT_FLOAT_EQ(g.flyInYaw, 140.0f);
  EXPECT_FLOAT_EQ(g.flyInZ, 9.0f);
  frames(59);  // c = 60: the rise is over and the ship drifts back down
  const float yAt60 = g.flyInY;
  EXPECT_GT(yAt60, -10.0f);
  frame();  // c = 61: a new leg toward (0, -6.5)
  // The second leg starts from wherever the drift ended, so the distance is taken from the
  // recorded height. With y near -1.03 at frame 60 it is hypot(1.5, 5.47), about 5.67, and it is
  // covered in the 100 frames from 61 to 160.
  EXPECT_NEAR(g.flyInDistance, std::hypot(1.5f, yAt60 + 6.5f), 1e-5f);
  frames(99);  // c = 160: on the mark, to single-precision steps
  EXPECT_NEAR(g.flyInX, 0.0f, 1e-4f);
  EXPECT_NEAR(g.flyInY, -6.5f, 1e-4f);
  EXPECT_NEAR(g.flyInZ, 0.0f, 1e-4f);
  EXPECT_EQ(g.playerState, PlayerState::FlyIn);
  // Depth and turn are set to nonzero values just before the handover, so the zeros expected
  // afterwards can only come from the handover itself.
  g.playerZ = 3.0f;
  g.playerRotY = 20.0f;
  frame();  // c = 161
  EXPECT_EQ(g.playerState, PlayerState::Playing);
  EXPECT_EQ(g.playerStateCounter, 0);
  // Compared exactly, since the ship must take over the fly-in's own position. Any difference
  // would show as a jump between the two states.
  EXPECT_EQ(g.playerX, g.flyInX);
  EXPECT_EQ(g.playerY, g.flyInY);
  EXPECT_FLOAT_EQ(g.playerZ, 0.0f);
  EXPECT_FLOAT_EQ(g.playerRotY, 0.0f);
  EXPECT_EQ(g.playerBlink, 1);
  EXPECT_EQ(subsetsOf(&shipMesh[0]), 1);  // still drawn on its last frame
}

// The rise: 0.99 a frame to frame 9, frame 10 adds both steps, then
// 0.99 - 0.05c a frame until that falls below -0.09 (from frame 22).
TEST_F(PlayerShipTest, FlyInRiseSlowsThenDriftsDown) {
  g.playerState = PlayerState::FlyIn;
  g.playerStateCounter = 0;
  struct Case {
    int c;
    float y;
  };
  // The 2.58 is the sum of 0.99 - 0.05c over the twelve frames 10 to 21, that is 12 * 0.99 - 0.05
  // * 186. At c = 22 the formula gives -0.11, so the step is held at -0.09 from there on, and by
  // frame 60 it has been added 39 times.
  const Case cases[] = {{9, -10.0f + 9 * 0.99f},
                        {10, -10.0f + 9 * 0.99f + 0.99f + 0.49f},
                        {21, -10.0f + 8.91f + 0.99f + 2.58f},
                        {22, -10.0f + 8.91f + 0.99f + 2.58f - 0.09f},
                        {60, -10.0f + 8.91f + 0.99f + 2.58f - 39 * 0.09f}};
  int c = 0;
  for (const Case& k : cases) {
    // The counter c carries over from one case to the next, so the cases must be listed in rising
    // order of c.
    while (c < k.c) {
      frame();
      ++c;
    }
    // The height is built up by repeated single-precision additions, so it is compared with a
    // tolerance and not bit for bit.
    EXPECT_NEAR(g.flyInY, k.y, 2e-4f) << "c = " << k.c;
    EXPECT_NEAR(g.flyInX, 1.5f, 1e-5f) << "c = " << k.c;
  }
}

// The drawn yaw spins 20 degrees a frame on the rise (twice on frame 10), then
// turns at most 6 degrees a frame, through 0, onto a slowly rising target.
TEST_F(PlayerShipTest, FlyInYawSpinsThenTurnsOntoItsTarget) {
  g.playerState = PlayerState::FlyIn;
  g.playerStateCounter = 0;
  struct Case {
    int c;
    float yaw;
  };
  // Frame 60 expects 340 + 50 * 20 = 1340, so the spin is not wrapped at 360. From frame 61 the
  // yaw counts down from 360 by 6 a frame. The later values fit a target of 315 + 0.45 * (c - 61):
  // at c = 67 it is 317.7, still out of reach from 324, and at c = 68 the yaw meets it at 318.15.
  const Case cases[] = {{1, 140.0f},  {9, 300.0f},  {10, 340.0f},  {60, 1340.0f},
                        {61, 354.0f}, {62, 348.0f}, {67, 318.0f}, {68, 318.15f},
                        {160, 359.55f}};
  int c = 0;
  for (const Case& k : cases) {
    while (c < k.c) {
      frame();
      ++c;
    }
    EXPECT_NEAR(g.flyInYaw, k.yaw, 1e-3f) << "c = " << k.c;
    // Row 3 of a Direct3D world matrix holds the translation, so these three checks show that the
    // model is drawn at the fly-in position and not at playerX and playerY.
    const Matrix& world = rec->transform(D3DTS_WORLD);
    EXPECT_FLOAT_EQ(world.m[3][0], g.flyInX) << k.c;
    EXPECT_FLOAT_EQ(world.m[3][1], g.flyInY) << k.c;
    EXPECT_FLOAT_EQ(world.m[3][2], g.flyInZ) << k.c;
  }
}

TEST_F(PlayerShipTest, FlyInWipesEnemyBulletsButTheBombsOwnPieces) {
  g.playerState = PlayerState::FlyIn;
  // The first three kinds must be wiped and the three bomb kinds must survive, which is what i < 3
  // decides below. They go into slots 1, 301, 601, 901, 1201 and 1501, so a wipe that stopped
  // early in the table would be noticed.
  const int kinds[] = {1, 300, 12000, BulletKind::BombLaser, BulletKind::BombLaserTrail,
                       BulletKind::BombBlast};
  for (int i = 0; i < 6; ++i) g.bulletKind[1 + i * 300] = kinds[i];
  // Links are told apart by state: a link in state 1 is reset to 0, while one in state 2 is left
  // as it is.
  g.bulletLinks[3].state = 1;
  g.bulletLinks[4].state = 2;
  frame();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.bulletKind[1 + i * 300], i < 3 ? 0 : kinds[i]) << i;
  EXPECT_EQ(g.bulletLinks[3].state, 0);
  EXPECT_EQ(g.bulletLinks[4].state, 2);
}

TEST_F(PlayerShipTest, BlinkInPlayFollowsTheCounterAndTheBombKeepsTheShipSafe) {
  g.playerState = PlayerState::Playing;
  g.playerStateCounter = 0;
  g.playerBlink = 1;
  frame();
  EXPECT_EQ(g.playerBlink, 0);  // c = 1
  frames(98);
  EXPECT_EQ(g.playerBlink, 1);  // c = 99
  frame();
  EXPECT_EQ(g.playerBlink, 0);  // c = 100
  // The blink is raised by hand after frame 100 to show that the play code no longer touches it.
  // Whoever raises it later in play must also lower it.
  g.playerBlink = 1;
  frame();
  EXPECT_EQ(g.playerBlink, 1);  // not written after c = 100

  // Starting from 0 and 99 makes the next frame c = 1 or c = 100, the two frames on which the
  // blink dropped to 0 above. With a bomb active it has to stay at 1 on both.
  for (int start : {0, 99}) {
    g.playerStateCounter = start;
    g.bombActive = 1;
    g.playerBlink = 1;
    frame();
    EXPECT_EQ(g.playerBlink, 1) << "c = " << g.playerStateCounter;
  }
}

TEST_F(PlayerShipTest, BlinkingShipIsDrawnEveryThirdFrameAndTheShieldEveryFrame) {
  g.playerState = PlayerState::Playing;
  g.playerStateCounter = 10;  // inside the blink window
  g.shieldOn = 1;
  // In this range the ship appears on c = 12 and c = 15, the multiples of 3, while the two shield
  // subsets are drawn on all six frames.
  for (int c = 11; c <= 16; ++c) {
    frame();
    EXPECT_EQ(subsetsOf(&shipMesh[0]), c % 3 == 0 ? 1 : 0) << c;
    EXPECT_EQ(subsetsOf(&shieldMesh), 2) << c;
  }
}

TEST_F(PlayerShipTest, ShieldAlphaSwingsAndCullingWrapsTheShield) {
  g.playerState = PlayerState::Playing;
  g.shieldOn = 1;
  struct Case {
    int c;
    float alpha;
  };
  // The four values fit a triangle wave of 80 frames, 0.3 + 0.01 * |c % 80 - 40|. For c = 239 that
  // is 79 - 40 = 39, giving 0.69, and for c = 120 it is 0, giving the lowest alpha of 0.3.
  for (const Case& k : {Case{160, 0.7f}, Case{140, 0.5f}, Case{120, 0.3f}, Case{239, 0.69f}}) {
    // The counter is advanced before it is used, so it is set one lower than the frame under test.
    g.playerStateCounter = k.c - 1;
    frame();
    int materials = 0;
    std::vector<uint32_t> culls;
    for (const RecordedCall& call : rec->calls()) {
      if (call.op == CallOp::SetMaterial && ++materials > 1) {  // the first is the ship's
        EXPECT_FLOAT_EQ(call.material.diffuse.a, k.alpha) << k.c;
        EXPECT_FLOAT_EQ(call.material.emissive.a, k.alpha) << k.c;
      }
      if (call.op == CallOp::SetRenderState && call.a == D3DRS_CULLMODE) culls.push_back(call.b);
    }
    EXPECT_EQ(materials, 1 + 2);  // the ship's one material, then the shield's two
    // Exactly two cull changes are allowed, with D3DCULL_NONE last, so that whatever is drawn
    // after the shield is not left with back faces culled.
    EXPECT_EQ(culls, (std::vector<uint32_t>{D3DCULL_CCW, D3DCULL_NONE}));
  }
}

TEST_F(PlayerShipTest, ShipScaleByModel) {
  struct Case {
    int ship;
    const Mesh* mesh;
    float sx, sz;
  };
  g.playerState = PlayerState::Playing;
  // A counter of 150 lies beyond the blink window, so a missing draw cannot be the blink's doing.
  // Ship 4 has no model, and the frame must then draw nothing at all.
  g.playerStateCounter = 150;
  g.playerBlink = 0;
  for (const Case& c : {Case{1, &shipMesh[0], 0.7f, 0.7f}, Case{2, &shipMesh[1], 0.8f, 1.0f},
                        Case{3, &shipMesh[2], 0.7f, 0.7f}, Case{4, nullptr, 0, 0}}) {
    g.selectedShip = c.ship;
    frame();
    EXPECT_EQ(rec->drawCount(), c.mesh ? 1u : 0u) << c.ship;
    if (!c.mesh) continue;
    EXPECT_EQ(subsetsOf(c.mesh), 1);
    // With every turn 0 the world is RotationX(90) x Scaling: x keeps its scale.
    EXPECT_NEAR(rec->transform(D3DTS_WORLD).m[0][0], c.sx, 1e-6f);
  }
}

// ---- Death, respawn, continue ---------------------------------------------------------

TEST_F(PlayerShipTest, DestroyedShipRespawnsAfter20FramesWithBombsRefilled) {
  g.playerState = PlayerState::Destroyed;
  g.playerStateCounter = 0;
  g.lives = 2;
  g.bombs = 0;
  g.bombStock = 4;
  // Position and bank are moved away from their respawn values, so the resets to 0 can be seen.
  g.playerX = 5.0f;
  g.playerRotZ = 30.0f;
  frames(19);
  EXPECT_EQ(g.playerState, PlayerState::Destroyed);
  EXPECT_EQ(rec->drawCount(), 0u);
  frame();
  EXPECT_EQ(g.playerState, PlayerState::FlyIn);
  EXPECT_EQ(g.lives, 1);
  EXPECT_EQ(g.bombs, 4);
  EXPECT_FLOAT_EQ(g.playerX, 0.0f);
  EXPECT_FLOAT_EQ(g.playerY, -7.0f);
  EXPECT_FLOAT_EQ(g.playerRotZ, 0.0f);
  EXPECT_EQ(g.playerStateCounter, 1);  // the fly-in ran its first frame
}

TEST_F(PlayerShipTest, LastShipLostOpensTheContinuePromptAfter100Frames) {
  // Zero and a negative count must both be treated as "no ship left".
  for (int lives : {0, -1}) {
    g.playerState = PlayerState::Destroyed;
    g.playerStateCounter = 0;
    g.continuePromptShown = 0;
    g.lives = lives;
    frames(99);
    EXPECT_EQ(g.continuePromptShown, 0);
    frame();
    EXPECT_EQ(g.playerState, PlayerState::ContinuePrompt) << lives;
    EXPECT_EQ(g.continuePromptShown, 1);
    EXPECT_EQ(g.continueCursor, 2.6f);
    EXPECT_EQ(g.continueFrames, 359);
    // Opening the prompt does not restart the counter, unlike the switch to Playing, which sets it
    // to 0.
    EXPECT_EQ(g.playerStateCounter, 100);
    frames(50);  // the prompt's own code runs it; the ship waits
    EXPECT_EQ(g.playerState, PlayerState::ContinuePrompt);
  }
}

TEST_F(PlayerShipTest, ContinueYesWaits50FramesThenFliesInWithBombs) {
  g.playerState = PlayerState::ContinuePrompt;
  g.continuePromptShown = 1;
  g.continueCursor = 2.6f;
  g.playerStock = 3;
  g.bombStock = 3;
  g.bombs = 0;
  g.scoreFactor = 1.0f;
  // The cursor height is the whole choice: 2.6 leads to the wait and a new ship here, while -0.4
  // leads to the ranking in the next test.
  continueShot();
  ASSERT_EQ(g.playerState, PlayerState::ContinueWait);
  frames(49);
  EXPECT_EQ(g.playerState, PlayerState::ContinueWait);
  EXPECT_EQ(g.playerBlink, 1);
  frame();
  EXPECT_EQ(g.playerState, PlayerState::FlyIn);
  EXPECT_EQ(g.bombs, 3);
  // A playerStock of 3 ends up as 2 lives once the new ship is flying in.
  EXPECT_EQ(g.lives, 2);
  EXPECT_FLOAT_EQ(g.playerY, -7.0f);
}

TEST_F(PlayerShipTest, ContinueNoEntersTheRankingNamesItAndReturnsToTheTitle) {
  g.playerState = PlayerState::ContinuePrompt;
  g.continuePromptShown = 1;
  g.continueCursor = -0.4f;
  g.score = 5000;
  g.selectedShip = 2;
  g.difficulty = 1;
  g.gameMode = GameMode::Stage3;
  // The rows hold 10000, 9000 and so on down, so row 5 already holds 5000. The new score ties with
  // it and must go in above it.
  for (int r = 0; r < kRankingRows; ++r) g.scoreRanking[r].value = 10000 - 1000 * r;
  continueShot();
  ASSERT_EQ(g.playerState, PlayerState::EnterScoreRanking);
  frame();
  EXPECT_EQ(g.playerState, PlayerState::NameEntry);
  EXPECT_EQ(g.nameEntryRow, 5);
  EXPECT_EQ(g.scoreRanking[5].value, 5000);
  EXPECT_EQ(g.scoreRanking[5].ship, 2);
  EXPECT_EQ(g.scoreRanking[5].stageReached, GameMode::Stage3);
  EXPECT_EQ(g.scoreRanking[5].difficulty, 1);
  EXPECT_EQ(g.scoreRanking[6].value, 5000);  // the old row 5, moved down

  frames(10);
  // A name has five letters. Each call confirms one, and the fifth also ends the name entry. The
  // held count is set back to 1 before each call.
  for (int letter = 0; letter < 5; ++letter) {
    g.shotHeldFrames = 1;
    nameEntryShot();
  }
  ASSERT_EQ(g.playerState, PlayerState::ReturnToTitle);
  frames(199);
  EXPECT_EQ(g.gameMode, GameMode::Stage3);
  // A nonzero clock is planted just before the 200th frame, so the 0 checked below proves that the
  // change of mode restarts it.
  g.modeClock = 77;
  frame();
  EXPECT_EQ(g.gameMode, GameMode::Title);
  EXPECT_EQ(g.modeClock, 0);
  EXPECT_EQ(g.playerState, PlayerState::ReturnToTitle);
}

TEST_F(PlayerShipTest, NameEntryLeftAloneReturnsToTheTitle6200FramesLater) {
  g.playerState = PlayerState::NameEntry;
  g.playerStateCounter = 0;
  // Name entry gives up on its 6000th frame, and the 200 frames of the return follow, which makes
  // the 6200 in the test's name.
  frames(5999);
  EXPECT_EQ(g.playerState, PlayerState::NameEntry);
  frame();
  EXPECT_EQ(g.playerState, PlayerState::ReturnToTitle);
  EXPECT_GT(rec->drawCount(), 0u);  // the last name-entry frame still draws
  frames(199);
  EXPECT_EQ(g.gameMode, GameMode::Stage1);
  frame();
  EXPECT_EQ(g.gameMode, GameMode::Title);
}

TEST_F(PlayerShipTest, NameEntryShowsRankAndLettersWithTheCursorLetterBlinking) {
  g.hitCountMode = 1;
  g.nameEntryRow = 11;
  const int32_t name[5] = {7, 8, 35, 9, 34};
  std::memcpy(g.hitRanking[11].name, name, sizeof name);
  std::memcpy(g.scoreRanking[11].name, name, sizeof name);
  // The two tables differ in their first letter alone. If the score table were read while
  // hitCountMode is 1, letters[1] would be drawn instead of letters[7].
  g.scoreRanking[11].name[0] = 1;
  // The textures drawn in order, and the x of the last one drawn.
  auto drawn = [&](int c, float* lastX) {
    rec->clearCalls();
    drawNameEntry(c);
    std::vector<const void*> out;
    for (const RecordedCall& call : rec->calls()) {
      if (call.op == CallOp::SetTexture) out.push_back(call.object);
      if (call.op == CallOp::SetTransform && call.a == D3DTS_WORLD) *lastX = call.matrix.m[3][0];
    }
    return out;
  };
  // The expected lists fit a cursor letter that is shown while c % 30 is below 15: visible at 14
  // and 30, hidden at 15, 29 and 45. The other letters stay on throughout.
  struct Case {
    int cursor, c;
    std::vector<const void*> want;
  };
  // Rank 12 (units digit first), then H, I, the blank (nothing), J, back arrow.
  const Case cases[] = {
      {0, 14, {&digits[2], &digits[1], &letters[7], &letters[8], &letters[9], &letters[34]}},
      {0, 15, {&digits[2], &digits[1], &letters[8], &letters[9], &letters[34]}},
      {0, 29, {&digits[2], &digits[1], &letters[8], &letters[9], &letters[34]}},
      {3, 30, {&digits[2], &digits[1], &letters[7], &letters[8], &letters[9], &letters[34]}},
      {3, 45, {&digits[2], &digits[1], &letters[7], &letters[8], &letters[34]}},
  };
  for (const Case& k : cases) {
    g.nameCursor = k.cursor;
    float lastX = 0.0f;
    EXPECT_EQ(drawn(k.c, &lastX), k.want) << "cursor " << k.cursor << " c " << k.c;
    // The fifth letter sits four steps of 0.7 from x = 5.0, at 2.2. It stays there when the cursor
    // letter is hidden and despite the blank, so a letter that is not drawn still keeps its place.
    EXPECT_FLOAT_EQ(lastX, 5.0f - 0.7f * 4.0f);
  }
  // A row number outside the table reads no row.
  for (int row : {-1, kRankingRows}) {
    g.nameEntryRow = row;
    rec->clearCalls();
    drawNameEntry(1);
    EXPECT_EQ(rec->drawCount(), 0u) << row;
  }
}

// ---- Ranking insertion ---------------------------------------------------------------------

class RankingTest : public PlayerShipTest {
 protected:
  // Values 1900, 1800, ... 0 (or hits 0, 10, ... 190), names and reserved
  // words marking each row.
  void fill(RankingRow* rows, bool hits) {
    // Scores fall from row to row and hits rise, because fewer hits rank higher. Each row's name
    // and reserved word carry its number, which lets a test follow where a row's content has
    // moved.
    for (int r = 0; r < kRankingRows; ++r) {
      rows[r] = RankingRow{};
      rows[r].value = hits ? 10 * r : 1900 - 100 * r;
      rows[r].name[0] = r;
      rows[r].ship = 1;
      rows[r].stageReached = r;
      rows[r].reserved[0] = 1000 + r;
    }
  }
};

TEST_F(RankingTest, InsertionPlacesTiesAboveAndShiftsTheRowsBelow) {
  struct Case {
    bool hits;
    int value;
    int row;  // -1: not placed
  };
  // A tie goes above the old row: 1200 equals row 7 and takes its place. 1250 lies between 1300 in
  // row 6 and 1200 in row 7 and lands there as well. For hits, 65 lies between 60 and 70. A score
  // of -1 or 191 hits is worse than the last row and is refused.
  const Case cases[] = {
      {false, 1200, 7}, {false, 1250, 7}, {false, 5000, 0}, {false, 0, 19}, {false, -1, -1},
      {true, 70, 7},    {true, 65, 7},    {true, 0, 0},     {true, 190, 19}, {true, 191, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hits ? "hits " : "score ") << c.value);
    RankingRow rows[kRankingRows];
    fill(rows, c.hits);
    RankingRow before[kRankingRows];
    std::memcpy(before, rows, sizeof rows);
    g.selectedShip = 3;
    g.difficulty = -1;
    g.nameCursor = 4;
    const int placed = insertRankingEntry(rows, c.value, c.hits, 4);
    if (c.row < 0) {
      EXPECT_EQ(placed, 0);
      // A refused value must leave the table untouched, so the rows are compared byte for byte
      // with the copy taken before the call.
      EXPECT_EQ(std::memcmp(rows, before, sizeof rows), 0);
      continue;
    }
    ASSERT_EQ(placed, 1);
    EXPECT_EQ(g.nameEntryRow, c.row);
    EXPECT_EQ(g.nameCursor, 0);
    for (int r = 0; r < c.row; ++r) EXPECT_EQ(rows[r].value, before[r].value);
    const RankingRow& fresh = rows[c.row];
    EXPECT_EQ(fresh.value, c.value);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(fresh.name[k], 0);
    EXPECT_EQ(fresh.ship, 3);
    EXPECT_EQ(fresh.stageReached, 4);
    EXPECT_EQ(fresh.difficulty, -1);
    // Each row below the new one holds what was one row higher, so the old last row drops out of
    // the table.
    for (int r = c.row + 1; r < kRankingRows; ++r) {
      EXPECT_EQ(rows[r].value, before[r - 1].value) << r;
      EXPECT_EQ(rows[r].name[0], before[r - 1].name[0]) << r;
      EXPECT_EQ(rows[r].stageReached, before[r - 1].stageReached) << r;
    }
    // The reserved words stay with their row number.
    for (int r = 0; r < kRankingRows; ++r) EXPECT_EQ(rows[r].reserved[0], 1000 + r);
  }
}

TEST_F(RankingTest, AllZeroHitRankingTakesANewZeroAtTheTop) {
  RankingRow rows[kRankingRows] = {};
  // A hit count of 0 ties with row 0 and goes above it. An empty table thus accepts even the
  // lowest possible count.
  EXPECT_EQ(insertRankingEntry(rows, 0, true, 2), 1);
  EXPECT_EQ(g.nameEntryRow, 0);
}

TEST_F(RankingTest, EntryStatesPickTheirTableAndStage) {
  struct Case {
    int state;
    bool hits;
    int stageReached;
  };
  const Case cases[] = {{PlayerState::EnterScoreRanking, false, GameMode::Stage2},
                        {PlayerState::EnterScoreRankingAllClear, false, 100},
                        {PlayerState::EnterHitRanking, true, GameMode::Stage2},
                        {PlayerState::EnterHitRankingAllClear, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Both tables are refilled for each state, because the previous round shifted the rows of one
    // of them.
    fill(g.scoreRanking, false);
    fill(g.hitRanking, true);
    g.gameMode = GameMode::Stage2;
    g.score = 1850;   // row 1 of the scores
    g.hitCount = 15;  // row 2 of the hits
    g.playerState = c.state;
    g.playerStateCounter = 0;
    frame();
    EXPECT_EQ(g.playerState, PlayerState::NameEntry);
    EXPECT_EQ(g.playerStateCounter, 0);
    RankingRow* placedIn = c.hits ? g.hitRanking : g.scoreRanking;
    RankingRow* untouched = c.hits ? g.scoreRanking : g.hitRanking;
    const int row = c.hits ? 2 : 1;
    EXPECT_EQ(g.nameEntryRow, row);
    EXPECT_EQ(placedIn[row].stageReached, c.stageReached);
    EXPECT_EQ(untouched[row].stageReached, row);
  }
  // Not placed: straight to the return to the title.
  fill(g.scoreRanking, false);
  // The lowest score in the table is 0, so -5 finds no row and the name entry is skipped.
  g.score = -5;
  g.playerState = PlayerState::EnterScoreRanking;
  g.playerStateCounter = 0;
  frame();
  EXPECT_EQ(g.playerState, PlayerState::ReturnToTitle);
  EXPECT_EQ(g.playerStateCounter, 0);
}

}  // namespace
