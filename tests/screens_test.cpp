// drawScreen: every screen's layout, the stage frame's layer order, counts,
// score rounding, HUD and the continue prompt, through the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "frame/draw_screen.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/letter_table.h"
#include "render/mesh.h"
#include "render/render.h"
#include "tests/support/draws.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

using testsupport::Draw;

// Blending starts as setUpRendering leaves it.
std::vector<Draw> drawsOf(const std::vector<RecordedCall>& calls) {
  // The fixture clears the recording after set-up, so the call that set the source blend is no
  // longer in the list; without this start value, draws made before the first blend change would
  // report the wrong blend.
  Draw before;
  before.srcBlend = D3DBLEND_SRCALPHA;
  return testsupport::drawsOf(calls, before);
}

// World matrices act on row vectors, so the translation sits in the fourth row.
float anchorX(const Draw& d) { return d.world.m[3][0]; }
float anchorY(const Draw& d) { return d.world.m[3][1]; }

// Puts its own texture and mesh arrays into the game state, so a recorded draw is identified by
// comparing its object pointer with an array element: &screen[9] is screen picture 9. The tests
// set state, call frame() and query the returned draws with the helpers below.
class ScreensTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    setUpRendering();
    fakeTextures(g.texDigit, digits, 10);
    fakeTextures(g.texScreen, screen, 20);
    fakeTextures(g.texLetter, letters, kLetterCount);
    fakeModel(g.meshShip1, ship[0]);
    fakeModel(g.meshShip2, ship[1]);
    fakeModel(g.meshShip3, ship[2]);
    // Drops the calls made by set-up, so a test that inspects the recorder sees just its own
    // frames.
    rec->clearCalls();
  }
  // Draws one screen and returns its draws. The recording is cleared first, so call indices start
  // again at 0 and rec->calls() holds this frame alone.
  std::vector<Draw> frame() {
    rec->clearCalls();
    drawScreen();
    return drawsOf(rec->calls());
  }
  std::vector<Draw> withTexture(const std::vector<Draw>& d, const void* texture) const {
    std::vector<Draw> out;
    for (const Draw& x : d)
      if (x.op == CallOp::DrawPrimitive && x.object == texture) out.push_back(x);
    return out;
  }
  // Returns -1 for an object that is not one of the digit pictures; callers use that to skip or to
  // end a number.
  int digitOf(const void* texture) const {
    for (int i = 0; i < 10; ++i)
      if (texture == &digits[i]) return i;
    return -1;
  }
  // The digits drawn with their units digit anchored at (x, y), units first
  // in the draw order; returned most significant first.
  std::string numberAt(const std::vector<Draw>& d, float x, float y) const {
    for (size_t i = 0; i < d.size(); ++i) {
      // The anchor is compared exactly, so callers must pass the very float the screen code
      // computes.
      if (digitOf(d[i].object) < 0 || anchorX(d[i]) != x || anchorY(d[i]) != y) continue;
      std::string s;
      const float size = d[i].world.m[0][0];
      for (size_t j = i; j < d.size(); ++j) {
        const int digit = digitOf(d[j].object);
        // Digits stand two scale units apart towards +x, the more significant ones further out: at
        // scale 0.25 the tens digit lies 0.5 beyond the units.
        const float expectX = x + 2.0f * size * static_cast<float>(j - i);
        // The digits must follow one another in the draw list; another object, another row or a
        // wrong gap ends the number.
        if (digit < 0 || anchorY(d[j]) != y || std::fabs(anchorX(d[j]) - expectX) > 1e-5f) break;
        // Units come first, so each later digit goes to the front: draws of 4, then 3, give "34".
        s.insert(s.begin(), static_cast<char>('0' + digit));
      }
      return s;
    }
    // An empty string means that no number starts at this place, which tests also use to check
    // that one is absent.
    return "";
  }
  // The additive quads with a screen picture, as (slot, x, y) in draw order.
  struct Placed {
    int slot;
    float x, y;
    // Exact comparison, and comparing whole vectors of these checks the draw order as well as the
    // places.
    bool operator==(const Placed& o) const { return slot == o.slot && x == o.x && y == o.y; }
  };
  std::vector<Placed> screenQuads(const std::vector<Draw>& d) const {
    std::vector<Placed> out;
    for (const Draw& x : d)
      for (int s = 0; s < 20; ++s)
        if (x.op == CallOp::DrawPrimitive && x.object == &screen[s])
          out.push_back({s, anchorX(x), anchorY(x)});
    return out;
  }

  Texture digits[10];
  Texture screen[20];
  Texture letters[kLetterCount];
  Mesh ship[3];
};


TEST_F(ScreensTest, TitleLayout) {
  g.gameMode = GameMode::Title;
  // The cursor picture, slot 3, must take its y from this value.
  g.menuCursor = -3.5f;
  const auto q = screenQuads(frame());
  const std::vector<Placed> expected = {{0, 0, 5.5f}, {1, 0, -2.5f}, {2, 0, -3.5f}, {3, 2, -3.5f}};
  EXPECT_TRUE(q == expected);
}

TEST_F(ScreensTest, StageStartAndUnknownModesDrawNothingAndCountNothing) {
  g.bulletLiveFlag[5] = 1;
  // A deliberately wrong count: if the frame summed the flags it would become 1, and if it rounded
  // the score 1239 would become 1230.
  g.liveBulletCount = 77;
  g.score = 1239;
  for (int mode : {10000, 10001, 10004, 7, 99, -5}) {
    SCOPED_TRACE(mode);
    g.gameMode = mode;
    EXPECT_TRUE(frame().empty());
    // Stronger than an empty draw list: not even a clear or a state change may reach the device.
    EXPECT_EQ(rec->callCount(), 0u);
    EXPECT_EQ(g.liveBulletCount, 77);
    EXPECT_EQ(g.score, 1239);
  }
}

TEST_F(ScreensTest, OptionsLayoutAndValuePictures) {
  g.gameMode = GameMode::Options;
  // Puts the cursor picture, slot 8, on the row at y 3.5.
  g.menuCursor = 3.5f;
  g.difficulty = 1;
  // A stock of 0 shows picture 16 in place of a number, and start stage 5 shows picture 15; the
  // second half uses 6 and 4, which are drawn as digits.
  g.playerStock = 0;
  g.optionStartStage = 5;
  const auto d = frame();
  const std::vector<Placed> expected = {
      {0, 4.5f, 5.5f},   {1, 1.5f, 5.5f},   {4, -3.5f, 5.5f},  {5, 4.5f, 4.5f},
      {6, 1.5f, 4.5f},   {16, -3.5f, 4.5f}, {7, 4.5f, 3.5f},   {6, 1.5f, 3.5f},
      {8, 6.5f, 3.5f},   {9, 4.5f, 2.5f},   {11, 1.5f, 2.5f},  {10, 4.5f, 1.5f},
      {11, 1.5f, 1.5f},  {7, 4.5f, 0.5f},   {11, 1.5f, 0.5f},  {13, 4.5f, -0.5f},
      {14, 1.5f, -0.5f}, {15, -3.5f, -0.5f}, {12, 4.5f, -1.5f}};
  EXPECT_TRUE(screenQuads(d) == expected);
  EXPECT_EQ(numberAt(d, -3.5f, 3.5f), "02");  // bombs
  EXPECT_EQ(numberAt(d, -3.5f, 1.5f), "1");   // power-shot button

  g.difficulty = 5;
  g.playerStock = 6;
  g.optionStartStage = 4;
  const auto d2 = frame();
  EXPECT_EQ(numberAt(d2, -3.5f, 4.5f), "06");
  EXPECT_EQ(numberAt(d2, -3.5f, -0.5f), "4");
  // Difficulty 5 has no picture, and the stock and the stage are now digits, so the value column
  // at x -3.5 must hold no screen picture.
  for (const Placed& p : screenQuads(d2)) EXPECT_NE(p.x, -3.5f) << p.slot;
}

TEST_F(ScreensTest, ShipSelectShowsTheSelectedShipPosed) {
  g.gameMode = GameMode::ShipSelect;
  struct Case {
    int ship;
    const Mesh* mesh;
    float sx;
  };
  const Case cases[] = {{1, &ship[0], 0.7f}, {2, &ship[1], 0.8f}, {3, &ship[2], 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ship);
    g.selectedShip = c.ship;
    g.playerRotX = -45.0f;
    g.playerRotY = 0.0f;
    g.playerRotZ = 30.0f;
    const auto d = frame();
    EXPECT_EQ(numberAt(d, -0.9f, -5.5f), std::to_string(c.ship));
    // The model has to be the last draw of the frame.
    ASSERT_EQ(d.back().op, CallOp::DrawSubset);
    EXPECT_EQ(d.back().object, c.mesh);
    EXPECT_EQ(d.back().lighting, 1u);
    const Matrix& m = d.back().world;
    EXPECT_FLOAT_EQ(m.m[3][2], 15.0f);
    EXPECT_NEAR(m.m[3][0], 0.0f, 1e-6f);
    // The scaling comes after the rotations: column 0 has the x scale's length.
    const float len = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] +
                                m.m[2][0] * m.m[2][0]);
    // Rotation keeps a column's length and the later x scale multiplies the whole column, so the
    // length equals the scale whatever the angles. Scaling first would show up in the rows
    // instead.
    EXPECT_NEAR(len, c.sx, 1e-5f);
  }
  // A ship number past the three models draws no model.
  g.selectedShip = 4;
  for (const Draw& x : frame()) EXPECT_NE(x.op, CallOp::DrawSubset);
}

TEST_F(ScreensTest, TopRankingRows) {
  g.gameMode = GameMode::RankingPage1;
  g.modeClock = 7;
  RankingRow& r0 = g.scoreRanking[0];
  // Code 35 is the blank. It draws nothing but keeps its column, so code 34 after it still lands
  // in the fifth place, at x 5 - 0.7 * 4 = 2.2.
  const int32_t name[5] = {0, 1, 2, 35, 34};
  for (int k = 0; k < 5; ++k) r0.name[k] = name[k];
  r0.value = 1234;
  r0.ship = 0;
  // Stage 100 selects the ALL picture, 5 in the next row ONLY BOSS, and 3 in the third row a plain
  // digit. Difficulty -1 is shown as EASY.
  r0.stageReached = 100;
  r0.difficulty = -1;
  g.scoreRanking[1].ship = 2;
  g.scoreRanking[1].stageReached = 5;
  g.scoreRanking[1].difficulty = 5;
  g.scoreRanking[2].ship = 3;
  g.scoreRanking[2].stageReached = 3;
  g.scoreRanking[3].ship = 9;
  g.scoreRanking[4].ship = -1;
  const auto d = frame();

  EXPECT_EQ(numberAt(d, 6.0f, 6.0f), "01");
  EXPECT_EQ(numberAt(d, -1.5f, 6.0f), "000001234");
  // Letters of row 0 at y = 5; the blank draws nothing.
  std::vector<float> xs;
  for (const Draw& x : d)
    for (int c = 0; c < kLetterCount; ++c)
      if (x.object == &letters[c] && anchorY(x) == 5.0f) xs.push_back(anchorX(x));
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_FLOAT_EQ(xs[3], 5.0f - 0.7f * 4.0f);

  const auto q = screenQuads(d);
  // x is compared exactly, but y gets a tolerance because it comes from the 2.9 row spacing and
  // may differ in the last bits.
  auto has = [&](int slot, float x, float y) {
    for (const Placed& p : q)
      if (p.slot == slot && p.x == x && std::fabs(p.y - y) < 1e-5f) return true;
    return false;
  };
  EXPECT_TRUE(has(9, 0.0f, 7.5f));
  EXPECT_TRUE(has(6, -7.1f, 5.0f));             // ALL
  EXPECT_TRUE(has(2, -7.1f, 6.0f));             // EASY
  EXPECT_TRUE(has(7, -7.1f, 5.0f - 2.9f));      // ONLY BOSS
  EXPECT_FALSE(has(2, -7.1f, 6.0f - 2.9f));     // difficulty 5: none
  EXPECT_FALSE(has(3, -7.1f, 6.0f - 2.9f));
  EXPECT_FALSE(has(4, -7.1f, 6.0f - 2.9f));
  // The third row lies two spacings down: 5 - 5.8 = -0.8.
  EXPECT_EQ(numberAt(d, -7.1f, 5.0f - 2.9f * 2.0f), "3");

  std::vector<const void*> models;
  for (const Draw& x : d)
    if (x.op == CallOp::DrawSubset) {
      models.push_back(x.object);
      EXPECT_EQ(x.lighting, 1u);
    }
  // The rows set above hold ships 0, 2, 3, 9 and -1, yet just three models may be drawn, in this
  // order.
  const std::vector<const void*> expected = {&ship[0], &ship[1], &ship[2]};
  EXPECT_EQ(models, expected);
  // Lighting is on for the models and has to be off again at the end, or later flat pictures would
  // be lit.
  EXPECT_EQ(rec->renderState(D3DRS_LIGHTING), 0u);
}

TEST_F(ScreensTest, HostileRankingRowsStayInsideEveryTable) {
  // Both integer limits, -1, a large number, and 35 and 36, which lie at the end of the letter
  // codes.
  const int32_t bad[] = {std::numeric_limits<int32_t>::min(), -1, 35, 36, 1000,
                         std::numeric_limits<int32_t>::max()};
  for (int i = 0; i < kRankingRows; ++i) {
    RankingRow& r = g.hitRanking[i];
    // Shifting the start by one per row moves the bad values through the name places: row 0 begins
    // with the minimum, row 1 with -1.
    for (int k = 0; k < 5; ++k) r.name[k] = bad[(i + k) % 6];
    r.value = bad[i % 6];
    r.ship = bad[(i + 1) % 6];
    r.stageReached = bad[(i + 2) % 6];
    r.difficulty = bad[(i + 3) % 6];
  }
  for (int page : {-3, -4}) {
    SCOPED_TRACE(page);
    g.gameMode = page;
    const auto d = frame();
    ASSERT_FALSE(d.empty());
    for (const Draw& x : d) {
      if (x.op != CallOp::DrawPrimitive) continue;
      // A draw whose texture came from outside the tables would match none of the fixture's
      // pictures.
      bool known = digitOf(x.object) >= 0;
      for (int s = 0; s < 20; ++s) known = known || x.object == &screen[s];
      for (int c = 0; c < kLetterCount; ++c) known = known || x.object == &letters[c];
      EXPECT_TRUE(known);
    }
    EXPECT_EQ(screenQuads(d).front().slot, 8);
  }
}

TEST_F(ScreensTest, OtherRankingPageRows) {
  g.gameMode = GameMode::RankingPage2;
  g.scoreRanking[5].value = 42;
  g.scoreRanking[19].value = 7;
  const auto d = frame();
  EXPECT_EQ(numberAt(d, 6.0f, 6.0f), "06");
  EXPECT_EQ(numberAt(d, -7.0f, 6.0f), "000000042");
  // This page starts at rank 6 and holds 15 rows, so rank 20 is 14 spacings down, at 6 - 12.6 =
  // -6.6.
  const float last = 6.0f - 0.9f * 14.0f;
  EXPECT_EQ(numberAt(d, 6.0f, last), "20");
  EXPECT_EQ(numberAt(d, -7.0f, last), "000000007");
  for (const Draw& x : d) EXPECT_NE(x.op, CallOp::DrawSubset);
}

// ---- stage frame ----

class StageScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    g.gameMode = GameMode::Stage1;
    g.modeClock = 10;
  }
  // The bars drawn from the gauge anchor, as (slot, length).
  std::vector<std::pair<int, float>> gaugeBars(const std::vector<Draw>& d) const {
    std::vector<std::pair<int, float>> out;
    for (const Draw& x : d) {
      // The boss bar also uses picture 2 on this stream but is anchored at x 8.0, so the exact
      // test for 7.95 keeps it out.
      if (x.stream != g.quadAboveVB || anchorX(x) != 7.95f) continue;
      for (int s = 2; s <= 4; ++s)
        if (x.object == &screen[s]) out.push_back({s, -x.world.m[1][0]});
    }
    return out;
  }
};

TEST_F(StageScreenTest, LayersRunBetweenTheZClearsAndTheBlendSwitch) {
  const auto d = frame();
  const auto& calls = rec->calls();
  std::vector<size_t> clears;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == CallOp::Clear) {
      clears.push_back(i);
      EXPECT_EQ(calls[i].a, static_cast<uint32_t>(D3DCLEAR_ZBUFFER));
      EXPECT_EQ(calls[i].z, 1.0f);
    }
  ASSERT_EQ(clears.size(), 4u);
  // The effects' additive blend sits between the second and third clears.
  size_t one = 0, back = 0;
  for (size_t i = clears[1]; i < clears[2]; ++i) {
    if (calls[i].op != CallOp::SetRenderState || calls[i].a != D3DRS_SRCBLEND) continue;
    // Keeps the first switch to additive blending; the next line then accepts a switch back only
    // after it.
    if (calls[i].b == D3DBLEND_ONE && !one) one = i;
    if (calls[i].b == D3DBLEND_SRCALPHA && one) back = i;
  }
  EXPECT_GT(one, 0u);
  EXPECT_GT(back, one);
  // Gauge bars before the first clear, the HUD after the last.
  const auto bars = withTexture(d, &screen[2]);
  ASSERT_FALSE(bars.empty());
  // callIndex counts in the same list as the clears, so the two can be compared directly.
  EXPECT_LT(bars.front().callIndex, clears[0]);
  const auto label = withTexture(d, &screen[9]);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_GT(label[0].callIndex, clears[3]);
}

TEST_F(StageScreenTest, GaugeBarLengths) {
  struct Case {
    int gauge;
    std::vector<std::pair<int, float>> bars;
  };
  // Three bars of full length 1.17 cover 0 to 40000, 40000 to 130000 and 130000 to 300000. For
  // 85000 the first is full and the second is 45000 / 90000 * 1.17 = 0.585. A later bar appears
  // only once its lower bound is passed, while gauge 0 still draws a first bar of length 0.
  const Case cases[] = {
      {0, {{2, 0.0f}}},
      {20000, {{2, 0.585f}}},
      {40000, {{2, 1.17f}}},
      {40001, {{2, 1.17f}, {3, 1.3e-05f}}},
      {85000, {{2, 1.17f}, {3, 0.585f}}},
      {130000, {{2, 1.17f}, {3, 1.17f}}},
      {130001, {{2, 1.17f}, {3, 1.17f}, {4, 6.882353e-06f}}},
      {300000, {{2, 1.17f}, {3, 1.17f}, {4, 1.17f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    g.chargeGauge = c.gauge;
    const auto bars = gaugeBars(frame());
    ASSERT_EQ(bars.size(), c.bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(bars[i].first, c.bars[i].first);
      // The tolerance is below the shortest sliver, 1.17 / 170000 = 6.88e-6, so a bar of length 0
      // in its place would fail.
      EXPECT_NEAR(bars[i].second, c.bars[i].second, 1e-6f);
    }
  }
}

// The lengths are products with the single-precision factors, which differ
// in the last bit from g * 1.17 / 40000 (and its like) for many gauges.
TEST_F(StageScreenTest, GaugeBarLengthsUseTheFloatFactors) {
  struct Case {
    int gauge, slot;
    float length;
  };
  const Case cases[] = {
      {3, 2, 8.77499988e-05f},
      {40015, 3, 0.000195000001f},
      {130013, 4, 8.94705881e-05f},
      {300000, 4, 1.16999996f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    g.chargeGauge = c.gauge;
    const auto bars = gaugeBars(frame());
    ASSERT_FALSE(bars.empty());
    // The last bar is the one still filling, so it carries the product under test.
    EXPECT_EQ(c.slot, bars.back().first);
    // Exact on purpose: a tolerance would hide the last-bit difference that this test is about.
    EXPECT_EQ(c.length, bars.back().second);
  }
}

TEST_F(StageScreenTest, ScoreRoundingAndCounter) {
  struct Case {
    int hitCountMode;
    int score;
    int after;
  };
  // Dropping the units is not plain integer truncation: 123456789 goes up to 123456790. Its
  // nearest single-precision value is 123456792, and that without its units gives this result.
  // With the hit counter on, the score is reset to 0.
  const Case cases[] = {
      {0, 1239, 1230},
      {0, 123456789, 123456790},
      {0, 0, 0},
      {0, 2147483647, 2147483640},
      {1, 5555, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    g.hitCountMode = c.hitCountMode;
    g.score = c.score;
    g.hitCount = 12;
    g.lives = 2;
    const auto d = frame();
    EXPECT_EQ(g.score, c.after);
    if (c.hitCountMode) {
      EXPECT_EQ(numberAt(d, 4.5f, 6.5f), "000000012");
      // In hit-count mode the lives are not drawn.
      EXPECT_EQ(numberAt(d, 7.0f, 6.0f), "");
    } else {
      EXPECT_EQ(numberAt(d, 4.5f, 6.5f).size(), 9u);
      EXPECT_EQ(numberAt(d, 7.0f, 6.0f), "02");
    }
  }
  g.hitCountMode = 0;
  g.score = 1239;
  // The rounding has to come before the HUD is drawn, since the rounded score shows in the same
  // frame.
  EXPECT_EQ(numberAt(frame(), 4.5f, 6.5f), "000001230");
}

TEST_F(StageScreenTest, LiveCountsSumTheFlags) {
  g.bulletLiveFlag[0] = 1;
  g.bulletLiveFlag[700] = 1;
  g.bulletLiveFlag[1535] = 1;
  g.shotLiveFlag[511] = 1;
  g.shotLiveFlag[3] = 1;
  frame();
  // The placeholders of the layers leave the flags alone; real passes rewrite
  // them from their tables, so only check what they could not have set.
  EXPECT_GE(g.liveBulletCount, 0);
  EXPECT_LE(g.liveBulletCount, kBulletSlots);
  int bullets = 0, shots = 0;
  for (int v : g.bulletLiveFlag) bullets += v;
  for (int v : g.shotLiveFlag) shots += v;
  // Compares with the flags as the frame left them, so the stored count must not go stale before
  // the frame ends.
  EXPECT_EQ(g.liveBulletCount, bullets);
  EXPECT_EQ(g.liveShotCount, shots);
}

TEST_F(StageScreenTest, HudWithAndWithoutBoss) {
  g.bombs = 3;
  // With no boss set, the HUD shows picture 9 and not 14; the boss cases below expect the reverse.
  auto d = frame();
  EXPECT_EQ(withTexture(d, &screen[9]).size(), 1u);
  EXPECT_TRUE(withTexture(d, &screen[14]).empty());
  EXPECT_EQ(numberAt(d, 4.3f, -7.5f), "03");
  const auto icon = withTexture(d, &screen[0]);
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(anchorX(icon[0]), 5.1f);
  const auto frameQuad = withTexture(d, &screen[1]);
  ASSERT_EQ(frameQuad.size(), 1u);
  EXPECT_EQ(anchorX(frameQuad[0]), 6.8f);

  struct Case {
    int present, hpMax, hp;
    float length;
  };
  // The length is 8 * hp / hpMax, so 500 of 1000 gives 4. A maximum of 0 must give length 0 and
  // not a division by zero.
  const Case cases[] = {{2, 1000, 500, 4.0f}, {1, 1000, 1000, 8.0f}, {2, 0, 10, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpMax);
    g.bossPresent = c.present;
    g.bossHpMax = c.hpMax;
    g.bossHpDisplay = c.hp;
    d = frame();
    EXPECT_TRUE(withTexture(d, &screen[9]).empty());
    ASSERT_EQ(withTexture(d, &screen[14]).size(), 1u);
    EXPECT_EQ(numberAt(d, 4.5f, 6.5f).size(), 9u);
    std::vector<Draw> bar;
    for (const Draw& x : withTexture(d, &screen[2]))
      if (anchorX(x) == 8.0f) bar.push_back(x);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].stream, g.quadAboveVB);
    EXPECT_EQ(anchorY(bar[0]), 7.0f);
    EXPECT_NEAR(-bar[0].world.m[1][0], c.length, 1e-6f);
    EXPECT_TRUE(std::isfinite(bar[0].world.m[1][0]));
  }
  // A value of 3 shows neither the normal picture nor the boss one.
  g.bossPresent = 3;
  d = frame();
  EXPECT_TRUE(withTexture(d, &screen[9]).empty());
  EXPECT_TRUE(withTexture(d, &screen[14]).empty());
}

TEST_F(StageScreenTest, ContinuePromptCountsDownAndTimesOut) {
  g.continuePromptShown = 1;
  g.continueFrames = 359;
  g.continueCursor = 2.6f;
  g.playerState = PlayerState::ContinuePrompt;
  // Any value but 0 will do, so that the reset at the time-out can be seen.
  g.playerStateCounter = 123;
  auto d = frame();
  EXPECT_EQ(g.continueFrames, 358);
  // The digit is the frames left divided by 60: 358 / 60 gives 5.
  EXPECT_EQ(numberAt(d, 0.0f, 0.5f), "5");
  const auto cursor = withTexture(d, &screen[13]);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_EQ(anchorX(cursor[0]), 2.6f);
  EXPECT_EQ(cursor[0].srcBlend, static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  for (int n = 2; n <= 299; ++n) frame();
  // The count drops before the digit is drawn: this frame starts at 60, which would show 1, and
  // draws 59 as 0.
  EXPECT_EQ(numberAt(frame(), 0.0f, 0.5f), "0");  // frame 300: 59 left
  // Leaves the count at 1, the last frame on which the prompt is still open.
  for (int n = 301; n <= 358; ++n) frame();
  EXPECT_EQ(g.continuePromptShown, 1);
  EXPECT_EQ(g.playerState, PlayerState::ContinuePrompt);
  // Frame 359 brings the count to 0, and in that same frame the prompt closes and the player state
  // moves on.
  frame();
  EXPECT_EQ(g.continueFrames, 0);
  EXPECT_EQ(g.continuePromptShown, 0);
  EXPECT_EQ(g.playerState, PlayerState::EnterScoreRanking);
  EXPECT_EQ(g.playerStateCounter, 0);
  d = frame();
  EXPECT_TRUE(withTexture(d, &screen[10]).empty());
  // The count stays at 0 once the prompt is closed and does not run negative.
  EXPECT_EQ(g.continueFrames, 0);
}

}  // namespace
