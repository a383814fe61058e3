// Whole frames on the headless backend: how the loop, the weapons, the
// director, the enemy pass, the shot pass, the effects and the sound service
// hand work to one another from one frame to the next.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "director/stage_script.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "frame/main_loop.h"
#include "frame/menus.h"
#include "frame/startup.h"
#include "platform/platform.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;

namespace {

class Integration : public testsupport::HeadlessGameTest {
 protected:
  Integration() : HeadlessGameTest("integration") {}

  // Enters stage 1 the way ship select does and runs `frames` stage frames
  // with the ship taken out of its fly-in, idle at (0, -4).
  void enterStage1(int frames) {
    g.gameMode = GameMode::StageStart1;
    g.modeClock = 0;
    ASSERT_TRUE(runOneFrame());
    ASSERT_EQ(g.gameMode, GameMode::Stage1);
    for (int i = 0; i < frames; ++i) {
      takeShipOutOfFlyIn();
      ASSERT_TRUE(runOneFrame());
    }
    takeShipOutOfFlyIn();
  }

  static void takeShipOutOfFlyIn() {
    g.playerState = PlayerState::Playing;
    g.playerStateCounter = 500;
    g.playerBlink = 0;
    g.playerX = 0.0f;
    g.playerY = -4.0f;
    g.playerZ = 0.0f;
  }

  // A Fighter that stands still and never fires (no script for move mode 77).
  static int standingFighter(float x, float y) {
    const int s = spawnEnemyEx(EnemyType::Fighter, 77, 0, x, y, 0.0f);
    g.enemyHittable[s] = 1;
    return s;
  }

  // One frame with the key down, one with every key up.
  void tap(uint8_t key) {
    hl::setKey(key, true);
    ASSERT_TRUE(runOneFrame());
    hl::setKey(key, false);
    ASSERT_TRUE(runOneFrame());
  }

  static int played(const std::string& file) {
    const auto& plays = hl::soundPlays();
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const hl::SoundPlay& p) { return p.file == file; }));
  }

  static int effectsOfKind(int kind) {
    int n = 0;
    for (int i = 0; i < kEffectSlots; ++i) n += g.effectKind[i] == kind ? 1 : 0;
    return n;
  }

};

// Frame N: Z starts the burst, the shot is spawned, its sound plays and the
// shot pass ages it to 1. Frame N+1: the Fighter's own hit test finds it,
// the kill scores 380 with multiplier 1, no mark, the explosion runs in the
// same frame. Frame N+2: the explosion sound plays.
TEST_F(Integration, AShotKillsAFighterOverThreeFrames) {
  enterStage1(3);
  // The first stage frames of stage 1 spawn nothing.
  ASSERT_EQ(countEnemies(), 0);
  const int fighter = standingFighter(0.0f, -1.5f);
  ASSERT_TRUE(runOneFrame());  // the Fighter's first frame sets its hit points
  takeShipOutOfFlyIn();
  ASSERT_EQ(g.enemyHp[fighter], 25);
  const int killsBefore = g.killCount;
  g.score = 0;

  // Frame N.
  hl::clearSoundPlays();
  hl::setKey(platform::DIK_Z, true);
  ASSERT_TRUE(runOneFrame());
  hl::setKey(platform::DIK_Z, false);
  EXPECT_EQ(played("Wave/ziki_tama_hasya.wav"), 1);
  ASSERT_EQ(g.shotKind[0], 7);  // the centre shot of ship 1 at power 0
  EXPECT_EQ(g.shotAge[0], 1);
  EXPECT_FLOAT_EQ(g.shotY[0], -2.1f);
  EXPECT_EQ(g.enemyType[fighter], EnemyType::Fighter);  // age 0 during the enemy pass
  EXPECT_EQ(g.enemyHp[fighter], 25);

  // Frame N+1.
  hl::clearSoundPlays();
  takeShipOutOfFlyIn();
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.enemyType[fighter], 0);
  EXPECT_EQ(g.shotKind[0], 0);  // the class-1 shot went with its hit
  EXPECT_EQ(g.score, 380);
  EXPECT_EQ(g.killCount, killsBefore + 1);
  EXPECT_EQ(g.killMultiplier, 1);
  EXPECT_EQ(effectsOfKind(EffectKind::MultiplierMark2) + effectsOfKind(EffectKind::MultiplierMark4) +
                effectsOfKind(EffectKind::MultiplierMark6),
            0);
  ASSERT_EQ(effectsOfKind(EffectKind::Explosion), 1);
  for (int i = 0; i < kEffectSlots; ++i) {
    if (g.effectKind[i] == EffectKind::Explosion) {
      EXPECT_EQ(g.effectAge[i], 1);
    }
  }
  EXPECT_EQ(g.sndExplosion2, 1);
  EXPECT_EQ(played("Wave/baku2.wav"), 0);

  // Frame N+2.
  hl::clearSoundPlays();
  takeShipOutOfFlyIn();
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(played("Wave/baku2.wav"), 1);
  EXPECT_EQ(g.sndExplosion2, 0);
}

// A kill made during a power shot carries 2 x level into the score and the
// mark; a running bomb holds the multiplier at 1.
TEST_F(Integration, PowerShotLevelSetsTheMultiplierOfAShotKill) {
  struct Case {
    const char* name;
    int level;
    int bomb;
    int points;
    int mark;
  };
  const Case cases[] = {
      {"level 1", 1, 0, 760, EffectKind::MultiplierMark2},
      {"level 2", 2, 0, 1520, EffectKind::MultiplierMark4},
      {"level 3", 3, 0, 2280, EffectKind::MultiplierMark6},
      {"level 3 under a bomb", 3, 1, 380, 0},
  };
  enterStage1(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < kEffectSlots; ++i) g.effectKind[i] = 0;
    const int fighter = standingFighter(0.0f, 0.0f);
    g.enemyTimer[fighter] = 5;
    g.enemyHp[fighter] = 1;
    // A live shot of age 1 on the Fighter, as the previous shot pass left it.
    const int shot = spawnPlayerShot(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 7);
    g.shotAge[shot] = 1;
    g.shotHitClass[shot] = 1;
    g.shotHalfWidth[shot] = 0.5f;
    g.shotDamage[shot] = 32;
    g.powerShotActive = 1;
    g.powerShotLevel = c.level;
    g.bombActive = c.bomb;
    g.score = 0;
    g.killMultiplier = 1;
    updateDrawEnemies();
    EXPECT_EQ(g.enemyType[fighter], 0);
    EXPECT_EQ(g.score, c.points);
    EXPECT_EQ(g.killMultiplier, 1);
    if (c.mark != 0) {
      EXPECT_EQ(effectsOfKind(c.mark), 1);
    }
    EXPECT_EQ(effectsOfKind(EffectKind::MultiplierMark2) + effectsOfKind(EffectKind::MultiplierMark4) +
                  effectsOfKind(EffectKind::MultiplierMark6),
              c.mark != 0 ? 1 : 0);
    g.powerShotActive = 0;
    g.bombActive = 0;
  }
}

// The bomb runs before the enemy pass: every hittable slot whose immune byte
// (written by its routine the frame before) is 0 loses 20 hit points.
TEST_F(Integration, TheBombSparesImmuneAndUnhittableSlots) {
  enterStage1(3);
  const int fighter = standingFighter(3.0f, 3.0f);
  const int shy = standingFighter(-3.0f, 3.0f);
  ASSERT_TRUE(runOneFrame());
  takeShipOutOfFlyIn();
  g.enemyHittable[shy] = 0;
  const int capsule = spawnEnemyExFrom(35, EnemyType::ItemCapsule, 2, 0, 5.0f, 5.0f, 0.0f);
  g.enemyParamF9[capsule] = 2.0f;
  ASSERT_TRUE(runOneFrame());  // the capsule writes its immune byte
  takeShipOutOfFlyIn();
  g.enemyHittable[capsule] = 1;
  g.enemyHp[capsule] = 1000;
  g.enemyHp[fighter] = 1000;
  g.enemyHp[shy] = 1000;
  g.bombEnabled = 1;
  g.bombActive = 1;
  g.bombFrames = 19;  // the next bomb frame is the first that hurts
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.enemyHp[fighter], 980);
  EXPECT_EQ(g.enemyHp[shy], 1000);
  EXPECT_EQ(g.enemyHp[capsule], 1000);
}

// A capsule is picked up within 1.0 on both axes whatever the ship is doing.
TEST_F(Integration, ACapsuleIsPickedUpInAnyPlayerState) {
  struct Case {
    const char* name;
    int state;
    float dx, dy;
    bool taken;
  };
  const Case cases[] = {
      {"destroyed, on the corner", PlayerState::Destroyed, 1.0f, -1.0f, true},
      {"waiting", PlayerState::StageStartWait, 0.5f, 0.5f, true},
      {"playing, just outside", PlayerState::Playing, 1.01f, 0.0f, false},
  };
  enterStage1(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int capsule = spawnEnemyExFrom(35, EnemyType::ItemCapsule, 2, 0, 2.0f, 2.0f, 0.0f);
    g.enemyParamF9[capsule] = 2.0f;  // B: sinks 0.01 per frame
    g.enemyParamI9[capsule] = 1;
    g.enemyTimer[capsule] = 10;
    g.enemyMoveCounter[capsule] = 10;
    g.enemyParamI8[capsule] = 0;
    g.playerState = c.state;
    g.playerX = 2.0f + c.dx;
    g.playerY = 2.0f - 0.01f + c.dy;
    const int bombs = g.bombs;
    updateDrawEnemies();
    EXPECT_EQ(g.enemyType[capsule] == 0, c.taken);
    EXPECT_EQ(g.bombs, bombs + (c.taken ? 1 : 0));
    g.enemyType[capsule] = 0;
  }
}

// The clear-out sends only positive types away; parts and capsules keep
// their modes.
TEST_F(Integration, ClearOutTouchesOnlyPositiveTypes) {
  const int fighter = spawnEnemyEx(EnemyType::Fighter, 2, 1, 0, 0, 0);
  const int panels = spawnEnemyEx(EnemyType::PanelGunshipPanels, 3, 0, 0, 0, 0);
  const int capsule = spawnEnemyEx(EnemyType::ItemCapsule, 2, 0, 0, 0, 0);
  g.enemyMoveCounter[fighter] = 40;
  g.enemyMoveCounter[panels] = 40;
  g.enemyMoveCounter[capsule] = 40;
  clearOut();
  EXPECT_EQ(g.enemyMoveMode[fighter], 100);
  EXPECT_EQ(g.enemyMoveCounter[fighter], 0);
  EXPECT_EQ(g.enemyMoveMode[panels], 3);
  EXPECT_EQ(g.enemyMoveCounter[panels], 40);
  EXPECT_EQ(g.enemyMoveMode[capsule], 2);
  EXPECT_EQ(g.enemyMoveCounter[capsule], 40);
}

// The stage start hands modeClock 0 on, so the stage's first frame sees 1;
// every table is empty and the ship waits in state 3.
TEST_F(Integration, AStageStartHandsTheClockToTheStage) {
  g.gameMode = GameMode::StageStart1;
  g.modeClock = 0;
  spawnEnemyEx(EnemyType::Fighter, 2, 1, 0, 0, 0);
  spawnEffect(EffectKind::Explosion, 1.0f, 0, 0, 0);
  g.bulletKind[700] = 1;
  g.shotKind[3] = 7;
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.gameMode, GameMode::Stage1);
  EXPECT_EQ(g.modeClock, 0);
  EXPECT_EQ(g.playerState, PlayerState::StageStartWait);
  EXPECT_EQ(g.bulletKind[700], 0);
  EXPECT_EQ(g.shotKind[3], 0);
  EXPECT_EQ(effectsOfKind(EffectKind::Explosion), 0);
  EXPECT_EQ(g.enemyHp[0], -10);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.modeClock, 1);
}

// After a boss death the stage waits for a player state of 0 to 3 from
// 1000500 on, then starts the next stage, whose first frame sees 1.
TEST_F(Integration, TheStageEndWaitsForThePlayerThenStartsTheNextStage) {
  enterStage1(3);
  g.modeClock = StageClearClock + 398;
  g.playerState = PlayerState::ContinuePrompt;
  g.continuePromptShown = 0;
  g.playerStateCounter = 0;
  ASSERT_TRUE(runOneFrame());
  ASSERT_TRUE(runOneFrame());  // 1000500: still in the prompt
  EXPECT_EQ(g.gameMode, GameMode::Stage1);
  EXPECT_EQ(g.modeClock, StageClearClock + 400);
  g.playerState = PlayerState::Destroyed;
  g.playerStateCounter = 0;
  g.lives = 2;
  g.bombActive = 1;
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.gameMode, GameMode::StageStart2);
  EXPECT_EQ(g.modeClock, 0);
  EXPECT_EQ(g.bombActive, 0);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.gameMode, GameMode::Stage2);
  EXPECT_EQ(g.playerState, PlayerState::StageStartWait);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.modeClock, 1);
}

// The bullet count of frame N sets the pace of frame N+1; the title goes back
// to 60 frames per second and leaves targetFps as it was.
TEST_F(Integration, BulletCountPacesTheNextFrameAndTheTitleResetsThePace) {
  enterStage1(1);
  g.gameMode = GameMode::Stage2;
  g.modeClock = 100;
  g.difficulty = 0;
  for (int i = 1; i <= 150; ++i) {
    g.bulletKind[i] = 1;  // plain bullets far from the ship, standing still
    g.bulletX[i] = 5.0f;
    g.bulletY[i] = 5.0f;
    g.bulletSpeed[i] = 0.0f;
  }
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.liveBulletCount, 150);
  EXPECT_EQ(g.targetFps, 60);  // the rule read last frame's count
  const int64_t start = g.nextFrameTime - 166666;
  EXPECT_EQ(g.nextFrameTime, start + 166666);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(g.targetFps, 50);
  EXPECT_EQ(g.qpcTicksPerFrame, 200000u);
  EXPECT_EQ(g.nextFrameTime, g.qpcNow + 200000);

  hl::setKey(platform::DIK_F12, true);
  ASSERT_TRUE(runOneFrame());
  hl::setKey(platform::DIK_F12, false);
  EXPECT_EQ(g.gameMode, GameMode::Title);
  EXPECT_EQ(g.modeClock, 1);
  EXPECT_EQ(g.qpcTicksPerFrame, 166666u);
  EXPECT_EQ(g.targetFps, 50);
  EXPECT_EQ(g.nextFrameTime, g.qpcNow + 166666);
}

// A player sets stock 0 and leaves by EXIT (hit-count mode on), comes back,
// raises the stock and leaves by F12, which applies nothing: the next game
// still counts hits.
TEST_F(Integration, OptionsLeftByF12KeepHitCountMode) {
  ASSERT_TRUE(runOneFrame());
  ASSERT_EQ(g.gameMode, GameMode::Title);
  tap(platform::DIK_DOWN);  // OPTION
  tap(platform::DIK_Z);
  ASSERT_EQ(g.gameMode, GameMode::Options);
  tap(platform::DIK_DOWN);  // PLAYER STOCK
  ASSERT_EQ(g.menuCursor, kCursorPlayerStock);
  for (int i = 0; i < 3; ++i) tap(platform::DIK_LEFT);
  ASSERT_EQ(g.playerStock, 0);
  for (int i = 0; i < 6; ++i) tap(platform::DIK_DOWN);
  ASSERT_EQ(g.menuCursor, kCursorExit);
  tap(platform::DIK_Z);
  ASSERT_EQ(g.gameMode, GameMode::Title);
  ASSERT_EQ(g.hitCountMode, 1);

  tap(platform::DIK_DOWN);
  tap(platform::DIK_Z);
  ASSERT_EQ(g.gameMode, GameMode::Options);
  tap(platform::DIK_DOWN);
  tap(platform::DIK_RIGHT);
  ASSERT_EQ(g.playerStock, 1);
  tap(platform::DIK_F12);
  ASSERT_EQ(g.gameMode, GameMode::Title);

  ASSERT_EQ(g.menuCursor, kCursorStart);
  tap(platform::DIK_Z);
  ASSERT_EQ(g.gameMode, GameMode::ShipSelect);
  hl::setKey(platform::DIK_Z, true);
  ASSERT_TRUE(runOneFrame());
  hl::setKey(platform::DIK_Z, false);
  EXPECT_EQ(g.gameMode, GameMode::Stage1);  // through the one-frame stage start
  EXPECT_EQ(g.hitCountMode, 1);
}

}  // namespace
