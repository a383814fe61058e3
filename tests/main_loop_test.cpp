// The main loop on the headless backend: pacing, the global keys, the pause,
// the sound service and the ways the game ends.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "frame/main_loop.h"
#include "frame/startup.h"
#include "platform/platform.h"
#include "platform/recording_device.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;

namespace {

class MainLoop : public testsupport::HeadlessGameTest {
 protected:
  MainLoop() : HeadlessGameTest("loop") {}
};

TEST_F(MainLoop, TicksPerFrameDropTheFraction) {
  EXPECT_EQ(g.qpcFrequency, 10000000);
  EXPECT_EQ(g.qpcTicksPerFrame, 166666u);
  EXPECT_EQ(g.targetFps, 60);
}

TEST_F(MainLoop, AFrameStartsOnlyOnceTheCounterIsPastTheDeadline) {
  ASSERT_TRUE(runOneFrame());
  const long frames = framesRun();
  const int64_t deadline = g.nextFrameTime;
  hl::setCounter(deadline);  // equal is not enough
  ASSERT_TRUE(mainLoopPass());
  EXPECT_EQ(framesRun(), frames);
  hl::setCounter(deadline + 1);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_EQ(framesRun(), frames + 1);
  EXPECT_EQ(g.nextFrameTime, deadline + 1 + 166666);
}

TEST_F(MainLoop, ALateFrameIsNotCaughtUp) {
  ASSERT_TRUE(runOneFrame());
  const int64_t late = g.nextFrameTime + 10 * 166666;
  hl::setCounter(late);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_EQ(g.nextFrameTime, late + 166666);
  const long frames = framesRun();
  ASSERT_TRUE(mainLoopPass());  // no burst of frames to make up the time
  EXPECT_EQ(framesRun(), frames);
}

TEST_F(MainLoop, EnterPausesOnlyInAStageAndOnlyOnANewPress) {
  hl::setKey(platform::DIK_RETURN, true);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.paused, 0);  // title: no pause
  EXPECT_EQ(g.enterLatch, 0);

  g.gameMode = GameMode::Stage1;
  static int polls;
  polls = 0;
  // The pause loop ends on the first new Enter press: release, then press.
  setPausePollHook([] {
    ++polls;
    hl::setKey(platform::DIK_RETURN, polls >= 3);
  });
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.paused, 0);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(g.enterLatch, 1);
}

TEST_F(MainLoop, F12ReturnsToTheTitleEveryFrameItIsHeld) {
  g.gameMode = GameMode::Options;
  g.modeClock = 40;
  hl::setKey(platform::DIK_F12, true);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.gameMode, GameMode::Title);
  EXPECT_EQ(g.modeClock, 1);  // reset, then the director's first title frame
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.modeClock, 1);
}

TEST_F(MainLoop, ThePauseDoesNotSeeEscape) {
  g.gameMode = GameMode::Stage1;
  static int polls;
  polls = 0;
  hl::setKey(platform::DIK_RETURN, true);
  setPausePollHook([] {
    ++polls;
    hl::setKey(platform::DIK_ESCAPE, polls < 4);
    hl::setKey(platform::DIK_RETURN, polls == 1 || polls >= 4);
  });
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(g.paused, 0);
  EXPECT_EQ(g.quitRequested, 0);
  EXPECT_NE(g.d3dDevice, nullptr);
}

TEST_F(MainLoop, RequestsWaitForAStageAndPlayInTableOrder) {
  g.sndShot = 1;
  g.sndBombUp = 1;
  g.sndCharge = 1;
  hl::clearSoundPlays();
  ASSERT_TRUE(runOneFrame());
  EXPECT_TRUE(hl::soundPlays().empty());  // the title serves nothing
  EXPECT_EQ(g.sndShot, 1);

  g.gameMode = GameMode::Stage1;
  g.modeClock = 0;
  // The service runs before the director raises modeClock: it reads 0 on the
  // stage's first frame and 1 on its second, so the third frame plays.
  ASSERT_TRUE(runOneFrame());
  ASSERT_TRUE(runOneFrame());
  EXPECT_TRUE(hl::soundPlays().empty());
  ASSERT_TRUE(runOneFrame());
  const auto& plays = hl::soundPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].file, "Wave/bomb_up.wav");
  EXPECT_EQ(plays[1].file, "Wave/ziki_tama_hasya.wav");
  EXPECT_EQ(plays[1].path, 1);
  EXPECT_EQ(plays[1].volume, -900);
  EXPECT_EQ(plays[2].file, "Wave/tame.wav");
  EXPECT_EQ(g.sndShot, 0);
  EXPECT_EQ(g.sndCharge, 0);
}

TEST_F(MainLoop, TheOptionsScreenServesOnlyTheRefusal) {
  g.gameMode = GameMode::Options;
  g.sndOptionRefused = 1;
  g.sndShot = 1;
  hl::clearSoundPlays();
  ASSERT_TRUE(runOneFrame());
  ASSERT_EQ(hl::soundPlays().size(), 1u);
  EXPECT_EQ(hl::soundPlays()[0].file, "Wave/option_noexit.wav");
  EXPECT_EQ(hl::soundPlays()[0].path, 0);
  EXPECT_EQ(g.sndOptionRefused, 0);
  EXPECT_EQ(g.sndShot, 1);
}

// The gauge step tests powerShotActive after the power shot's own step, so
// the frame in which the power shot ends already charges the gauge.
TEST_F(MainLoop, GaugeChargesInTheFrameThePowerShotEnds) {
  struct Case {
    const char* name;
    int powerShotActive;
    int leftWeaponActive;
    int expectedActive;
    int expectedGauge;
  };
  const Case cases[] = {
      {"ends this frame", 1, 0, 0, 100},
      {"still running", 1, 1, 1, 0},
      {"none running", 0, 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.gameMode = GameMode::Stage1;
    g.modeClock = 10;
    g.playerState = PlayerState::Playing;
    g.shotPower = 0;
    g.chargeGauge = 0;
    g.powerShotActive = c.powerShotActive;
    g.powerShotLevel = 1;
    g.powerShotFrames = 5;
    g.leftWeaponActive = c.leftWeaponActive;
    g.rightWeaponActive = 0;
    g.shotBurstActive = 0;
    g.bombActive = 0;
    hl::clearKeys();
    ASSERT_TRUE(runOneFrame());
    EXPECT_EQ(g.powerShotActive, c.expectedActive);
    EXPECT_EQ(g.chargeGauge, c.expectedGauge);
  }
}

// A device whose every Present fails (a lost display, for instance).
class PresentFails : public platform::RecordingDevice {
 public:
  PresentFails() { setCountOnly(true); }
  bool present() override { return false; }
};

struct EndCase {
  const char* name;
  void (*cause)();
};

class GameEnds : public MainLoop, public ::testing::WithParamInterface<EndCase> {};

// Escape, a window close and a close during the pause all save once.
TEST_P(GameEnds, WithTheSaveFilesWritten) {
  ASSERT_TRUE(runOneFrame());
  fs::remove("Save/HIDAN.sav");
  fs::remove("Save/SCORE.sav");
  {
    FILE* f = std::fopen("Save/SCORE.sav", "wb");  // present at exit: written
    std::fclose(f);
  }
  g.scoreRanking[0].value = 4242;
  GetParam().cause();
  for (int i = 0; i < 1000 && mainLoopPass(); ++i) hl::advanceCounter(g.qpcTicksPerFrame + 1);
  EXPECT_EQ(g.quitRequested, 1);
  EXPECT_FALSE(mainLoopPass());
  EXPECT_EQ(fs::file_size("Save/SCORE.sav"), 1040u);
  EXPECT_FALSE(fs::exists("Save/HIDAN.sav"));  // missing at exit: not recreated
  EXPECT_EQ(g.d3dDevice, nullptr);
}

// The game itself brings the platform up from nothing, which clears all the
// platform held: the window procedure must still be in place afterwards.
TEST_F(MainLoop, EscapeSavesAfterAStartFromAFreshPlatform) {
  shutDown();  // end the fixture's game first
  platform::shutDownPlatform();
  resetGameState();
  ASSERT_TRUE(startGame(testsupport::headlessLaunch()));
  ASSERT_TRUE(runOneFrame());
  g.scoreRanking[0].value = 4242;
  hl::setKey(platform::DIK_ESCAPE, true);
  for (int i = 0; i < 100 && mainLoopPass(); ++i) hl::advanceCounter(g.qpcTicksPerFrame + 1);
  EXPECT_EQ(g.quitRequested, 1);
  EXPECT_EQ(g.d3dDevice, nullptr);
  FILE* f = std::fopen("Save/SCORE.sav", "rb");
  ASSERT_NE(f, nullptr);
  int32_t row0[6] = {};
  EXPECT_EQ(std::fread(row0, 4, 6, f), 6u);
  std::fclose(f);
  EXPECT_EQ(row0[5], 4242);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GameEnds,
    ::testing::Values(EndCase{"Escape", [] { hl::setKey(platform::DIK_ESCAPE, true); }},
                      EndCase{"WindowClose", [] { hl::requestClose(); }},
                      EndCase{"PresentFails",
                              [] {
                                platform::destroyDevice(g.d3dDevice);
                                g.d3dDevice = new PresentFails;
                              }},
                      EndCase{"CloseWhilePaused",
                              [] {
                                g.gameMode = GameMode::Stage1;
                                hl::setKey(platform::DIK_RETURN, true);
                                g.enterLatch = 0;
                                setPausePollHook([] { hl::requestClose(); });
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
