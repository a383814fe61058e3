// The one block of game state. Every routine reads and writes the global `g`.
// Tables are structs of parallel arrays indexed by slot; a slot is free when
// its kind (or type) is 0.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/mesh_record.h"
#include "platform/d3dx.h"
#include "platform/device.h"
#include "platform/platform.h"

// ---- Table sizes ---------------------------------------------------------------
constexpr int kEnemySlots = 40;
constexpr int kShotSlots = 512;
constexpr int kShotSpawnSlots = 500;  // spawners hand out 0..499; 500 is the power shot's
constexpr int kBulletBank = 512;
constexpr int kBulletBanks = 3;
constexpr int kBulletSlots = kBulletBank * kBulletBanks;  // index bank * 512 + slot
constexpr int kLinkRecords = 512;
constexpr int kLinkSpawnRecords = 502;  // allocator uses records 0..501
constexpr int kEffectSlots = 60;
constexpr int kRankingRows = 20;
constexpr int kSoundCount = 15;
constexpr int kAudioPathCount = 4;
constexpr int kMaterialScratch = 30;

// A boss death writes this into modeClock.
constexpr int StageClearClock = 1000100;

// ---- Named ids ---------------------------------------------------------------------
namespace GameMode {
constexpr int Title = 0;
constexpr int RankingPage1 = -1;
constexpr int RankingPage2 = -2;
constexpr int RankingPage3 = -3;
constexpr int RankingPage4 = -4;
constexpr int Stage1 = 1;
constexpr int Stage2 = 2;
constexpr int Stage3 = 3;
constexpr int Stage4 = 4;
constexpr int Stage5 = 5;
constexpr int Options = 100;
constexpr int ShipSelect = 500;
constexpr int StageStart1 = 10000;
constexpr int StageStart2 = 10001;
constexpr int StageStart3 = 10002;
constexpr int StageStart4 = 10003;
constexpr int StageStart5 = 10004;
constexpr bool isStage(int mode) { return mode >= Stage1 && mode <= Stage5; }
}  // namespace GameMode

namespace PlayerState {
constexpr int Destroyed = 0;
constexpr int Playing = 1;
constexpr int FlyIn = 2;
constexpr int StageStartWait = 3;
constexpr int ContinueWait = -3;
constexpr int ContinuePrompt = 4;
constexpr int EnterScoreRanking = 5;
constexpr int EnterScoreRankingAllClear = -5;
constexpr int ReturnToTitle = 6;
constexpr int EnterHitRanking = 7;
constexpr int EnterHitRankingAllClear = -7;
constexpr int NameEntry = 100;
}  // namespace PlayerState

namespace Difficulty {
constexpr int Easy = -1;
constexpr int Normal = 0;
constexpr int Hard = 1;
}  // namespace Difficulty

namespace BulletKind {
constexpr int SpinningBullet = 1;
constexpr int Needle = 2;
constexpr int BigBullet = 3;
constexpr int LargeBullet = 4;
constexpr int MediumBullet = 5;
constexpr int SmallBullet = 6;
constexpr int Pellet = 7;
constexpr int DartA = 8;
constexpr int DartB = 9;
constexpr int ProximityShell = 100;
constexpr int HomingShell = 101;
constexpr int TargetShell = 102;
constexpr int TimedMine = 103;
constexpr int ProximityMine = 104;
constexpr int DelayedMine = 105;
constexpr int HomingComet = 200;
constexpr int TwoStageComet = 201;
constexpr int CurvingComet = 250;
constexpr int Debris = 299;
constexpr int HomingOrb = 300;
constexpr int OrbShot = 400;
constexpr int SoftOrbShot = 401;
constexpr int BeamBall = 10000;
constexpr int Blast = 10001;
constexpr int SmallBlast = 10002;
constexpr int RingEmitter = 10003;
constexpr int BurstBall = 10004;
constexpr int FanEmitter = 10005;
constexpr int RingBomb = 12000;
constexpr int BombLaser = 200000;
constexpr int BombLaserTrail = 200001;
constexpr int BombBlast = 200002;
}  // namespace BulletKind

namespace EffectKind {
constexpr int ChargeParticle = -104;
constexpr int MultiplierMark6 = -103;
constexpr int MultiplierMark4 = -102;
constexpr int MultiplierMark2 = -100;
constexpr int Vortex = -1;
constexpr int Explosion = 1;
constexpr int PlayerExplosion = 3;
constexpr int MeshExplosion = 4;
constexpr int OrbRing = 1000;
constexpr int OrbRingWide = 1001;
constexpr int Spinner = 1002;
constexpr int DeathRing = 10000;
constexpr int GaugeRing3 = 10001;
constexpr int GaugeRing2 = 10002;
constexpr int GaugeRing1 = 10003;
constexpr int PowerShotRing3 = 10004;
constexpr int PowerShotRing2 = 10005;
constexpr int PowerShotRing1 = 10006;
}  // namespace EffectKind

// ---- Records -------------------------------------------------------------------------
// Fields as M(type, name) and arrays as A(type, name, count). One line per
// field: the field registry (core/fields.h) is built from these same lists.
#define VQR_DECLARE_MEMBER(type, name) type name;
#define VQR_DECLARE_ARRAY(type, name, count) type name[count];

// Save-file layout: 13 little-endian int32 words.
#define VQR_RANKING_ROW_FIELDS(M, A)                                             \
  A(int32_t, name, 5)      /* LetterCodes */                                   \
  M(int32_t, value)        /* score, or hits taken */                          \
  M(int32_t, ship)                                                             \
  M(int32_t, stageReached) /* game mode the game ended in, 100 = all cleared */ \
  M(int32_t, difficulty)                                                       \
  A(int32_t, reserved, 4)

struct RankingRow {
  VQR_RANKING_ROW_FIELDS(VQR_DECLARE_MEMBER, VQR_DECLARE_ARRAY)
};
static_assert(sizeof(RankingRow) == 52, "ranking row is 52 bytes on disk");

struct SystemRecord {
  int32_t maxStartStage;
  int32_t reserved[10];
};
static_assert(sizeof(SystemRecord) == 44, "system record is 44 bytes on disk");

// A link parameter is copied bit for bit; kinds read it as float (or int).
union LinkParam {
  float f;
  int32_t i;
};
static_assert(sizeof(LinkParam) == 4, "link parameters are 4 bytes");

#define VQR_LINK_RECORD_FIELDS(M, A)                                 \
  M(int32_t, state) /* 0 free, 1 in use, 2 in use by a bomb laser */ \
  A(LinkParam, params, 10)

struct BulletLinkRecord {
  VQR_LINK_RECORD_FIELDS(VQR_DECLARE_MEMBER, VQR_DECLARE_ARRAY)
};

// ---- Scalars ---------------------------------------------------------------------------
// X(type, name, program-start value). One line per field: the field registry
// (core/fields.h) is built from this same list.
#define VQR_SCALAR_FIELDS(X)                 \
  /* modes and clocks */                     \
  X(int, gameMode, 0)                        \
  X(int, modeClock, 0)                       \
  X(int, paused, 0)                          \
  X(int, quitRequested, 0)                   \
  X(int, playerState, 0)                     \
  X(int, playerStateCounter, 0)              \
  X(int, waveIndex, 0)                       \
  X(int, waveClock, 0)                       \
  X(int, killCount, 0)                       \
  /* frame pacing */                         \
  X(int64_t, qpcFrequency, 0)                \
  X(uint32_t, qpcTicksPerFrame, 16)          \
  X(int64_t, qpcNow, 0)                      \
  X(int64_t, nextFrameTime, 0)               \
  X(int, targetFps, 0)                       \
  X(int, liveBulletCount, 0)                 \
  X(int, liveShotCount, 0)                   \
  /* random generator */                     \
  X(uint32_t, rand15State, 0)                \
  /* input */                                \
  X(int, joystickPresent, 0)                 \
  X(int, inputIsJoystick, 0)                 \
  X(int, shotLatch, 0)                       \
  X(int, powerShotLatch, 0)                  \
  X(int, bombLatch, 0)                       \
  X(int, upLatch, 0)                         \
  X(int, downLatch, 0)                       \
  X(int, leftLatch, 0)                       \
  X(int, rightLatch, 0)                      \
  X(int, enterLatch, 0)                      \
  X(int, shotHeldFrames, 0)                  \
  X(int, powerShotHeldFrames, 0)             \
  X(int, bombHeldFrames, 0)                  \
  X(int, leftHeldFrames, 0)                  \
  X(int, rightHeldFrames, 0)                 \
  /* options and menus */                    \
  X(int, difficulty, 0)                      \
  X(int, playerStock, 0)                     \
  X(int, bombStock, 0)                       \
  X(int, optionShotButton, 0)                \
  X(int, optionPowerShotButton, 0)           \
  X(int, optionBombButton, 0)                \
  X(int, shotButton, 0)                      \
  X(int, powerShotButton, 0)                 \
  X(int, bombButton, 0)                      \
  X(int, optionStartStage, 0)                \
  X(int, startStage, 0)                      \
  X(int, startedMidway, 0)                   \
  X(int, hitCountMode, 0)                    \
  X(int, selectedShip, 0)                    \
  X(float, menuCursor, 0.0f)                 \
  X(float, continueCursor, 0.0f)             \
  X(int, continuePromptShown, 0)             \
  X(int, continueFrames, 0)                  \
  X(int, nameEntryRow, 0)                    \
  X(int, nameCursor, 0)                      \
  X(int, skyBoxOn, 0)                        \
  X(int, bombEnabled, 0)                     \
  /* player and game */                      \
  X(float, playerX, 0.0f)                    \
  X(float, playerY, 0.0f)                    \
  X(float, playerZ, 0.0f)                    \
  X(float, playerRotX, 0.0f)                 \
  X(float, playerRotY, 0.0f)                 \
  X(float, playerRotZ, 0.0f)                 \
  X(int, lives, 0)                           \
  X(int, bombs, 0)                           \
  X(int, score, 0)                           \
  X(int, hitCount, 0)                        \
  X(float, scoreFactor, 0.0f)                \
  X(int, shotPower, 0)                       \
  X(int, killMultiplier, 0)                  \
  X(int, chargeGauge, 0)                     \
  X(int, chargeLevelLatch, 0)                \
  X(int, shieldOn, 0)                        \
  X(int, playerBlink, 0)                     \
  /* weapons */                              \
  X(int, shotBurstActive, 0)                 \
  X(int, shotBurstFrames, 0)                 \
  X(int, powerShotActive, 0)                 \
  X(int, powerShotLevel, 0)                  \
  X(int, powerShotFrames, 0)                 \
  X(int, bombActive, 0)                      \
  X(int, bombFrames, 0)                      \
  X(int, leftWeaponActive, 0)                \
  X(int, rightWeaponActive, 0)               \
  /* bosses */                               \
  X(int, bossPresent, 0)                     \
  X(int, bossHpDisplay, 0)                   \
  X(int, bossHpMax, 0)                       \
  X(int, bossAnger, 0)                       \
  X(float, beamWidth, 0.0f)                  \
  X(int, bossPhaseTimer, 0)                  \
  X(int, bossPose, 0)                        \
  X(int, bossPoseFrame, 0)                   \
  X(int, bossSidePick, 0)                    \
  X(int, bossSwaySpeed, 0)                   \
  X(int, bossPoseDuration, 0)                \
  X(int, bossPoseTargetX, 0)                 \
  X(int, bossPoseTargetY, 0)                 \
  X(int, bossPoseTargetZ, 0)                 \
  X(float, bossMoveHeading, 0.0f)            \
  X(float, bossMoveDistance, 0.0f)           \
  X(float, bossTiltSpan, 0.0f)               \
  X(float, bossWorkF0, 0.0f)                 \
  X(float, bossWorkF1, 0.0f)                 \
  X(float, bossWorkF2, 0.0f)                 \
  /* working values of single routines */   \
  X(float, flyInX, 0.0f)                     \
  X(float, flyInY, 0.0f)                     \
  X(float, flyInZ, 0.0f)                     \
  X(float, flyInHeading, 0.0f)               \
  X(float, flyInDistance, 0.0f)              \
  X(float, flyInYaw, 0.0f)                   \
  X(float, flyInTargetYaw, 0.0f)             \
  X(float, skyAngle, 0.0f)                   \
  X(float, shotTurnDelta, 0.0f)              \
  X(int, targetSearchBest, 0)                \
  X(float, bulletTurnDelta, 0.0f)            \
  /* sound requests: set to 1, the sound service plays and clears */ \
  X(uint8_t, sndShot, 0)                     \
  X(uint8_t, sndShotHit, 0)                  \
  X(uint8_t, sndOptionRefused, 0)            \
  X(uint8_t, sndGaugeLevel, 0)               \
  X(uint8_t, sndPowerShot, 0)                \
  X(uint8_t, sndShield, 0)                   \
  X(uint8_t, sndBombUp, 0)                   \
  X(uint8_t, sndPowerUp, 0)                  \
  X(uint8_t, sndExplosion1, 0)               \
  X(uint8_t, sndExplosion2, 0)               \
  X(uint8_t, sndExplosion3, 0)               \
  X(uint8_t, sndExplosion4, 0)               \
  X(uint8_t, sndExplosion5, 0)               \
  X(uint8_t, sndExplosion6, 0)               \
  X(int, sndCharge, 0)                       \
  /* platform objects without a handle of their own: 1 = created */ \
  X(int, mainWindow, 0)                      \
  X(int, d3d, 0)                             \
  X(int, directInput, 0)                     \
  X(int, directInput7, 0)                    \
  X(int, keyboard, 0)                        \
  X(int, joystick, 0)                        \
  X(int, performance, 0)                     \
  X(int, loader, 0)

// ---- Tables ----------------------------------------------------------------------------
// A(type, name, count): one array per line, in the block's order. The field
// registry (core/fields.h) is built from these same lists through VQR_TABLES.

// EnemyTable: 40 slots; slot 0 holds every boss body.
#define VQR_ENEMY_TABLE(A)                  \
  A(int, enemyType, kEnemySlots)            \
  A(int, enemyTimer, kEnemySlots)           \
  A(int, enemyPhase, kEnemySlots)           \
  A(float, enemyX, kEnemySlots)             \
  A(float, enemyY, kEnemySlots)             \
  A(float, enemyZ, kEnemySlots)             \
  A(float, enemyRotX, kEnemySlots)          \
  A(float, enemyRotY, kEnemySlots)          \
  A(float, enemyRotZ, kEnemySlots)          \
  A(int, enemyHp, kEnemySlots)              \
  A(int, enemyMoveMode, kEnemySlots)        \
  A(int, enemyMoveCounter, kEnemySlots)     \
  A(int, enemyAttackMode, kEnemySlots)      \
  A(int, enemyAttackCounter, kEnemySlots)   \
  A(int, enemyHittable, kEnemySlots)        \
  A(int, enemyHitFlash, kEnemySlots)        \
  A(int, enemyHitFlashCounter, kEnemySlots) \
  A(uint8_t, enemyBombImmune, kEnemySlots)  \
  A(uint8_t, enemyHitMarkA, kEnemySlots)    \
  A(uint8_t, enemyHitMarkB, kEnemySlots)    \
  A(float, enemyParamF0, kEnemySlots)       \
  A(float, enemyParamF1, kEnemySlots)       \
  A(float, enemyParamF2, kEnemySlots)       \
  A(float, enemyParamF3, kEnemySlots)       \
  A(float, enemyParamF4, kEnemySlots)       \
  A(float, enemyParamF5, kEnemySlots)       \
  A(float, enemyParamF6, kEnemySlots)       \
  A(float, enemyParamF7, kEnemySlots)       \
  A(float, enemyParamF8, kEnemySlots)       \
  A(float, enemyParamF9, kEnemySlots)       \
  A(int, enemyParamI0, kEnemySlots)         \
  A(int, enemyParamI1, kEnemySlots)         \
  A(int, enemyParamI2, kEnemySlots)         \
  A(int, enemyParamI3, kEnemySlots)         \
  A(int, enemyParamI4, kEnemySlots)         \
  A(int, enemyParamI5, kEnemySlots)         \
  A(int, enemyParamI6, kEnemySlots)         \
  A(int, enemyParamI7, kEnemySlots)         \
  A(int, enemyParamI8, kEnemySlots)         \
  A(int, enemyParamI9, kEnemySlots)

// PlayerShotTable: 512 slots.
#define VQR_SHOT_TABLE(A)              \
  A(int, shotKind, kShotSlots)         \
  A(int, shotAge, kShotSlots)          \
  A(float, shotX, kShotSlots)          \
  A(float, shotY, kShotSlots)          \
  A(float, shotZ, kShotSlots)          \
  A(float, shotHeading, kShotSlots)    \
  A(float, shotSpeed, kShotSlots)      \
  A(int, shotHomingState, kShotSlots)  \
  A(int, shotTarget, kShotSlots)       \
  A(int, shotLiveFlag, kShotSlots)     \
  A(int, shotHitClass, kShotSlots)     \
  A(int, shotDamage, kShotSlots)       \
  A(float, shotHalfWidth, kShotSlots)  \
  A(float, shotHalfHeight, kShotSlots) \
  A(float, shotTrailWidth, kShotSlots)

// EnemyBulletTable: 3 banks of 512, one array each, index bank * 512 + slot.
#define VQR_BULLET_TABLE(A)             \
  A(int, bulletKind, kBulletSlots)      \
  A(int, bulletAge, kBulletSlots)       \
  A(float, bulletX, kBulletSlots)       \
  A(float, bulletY, kBulletSlots)       \
  A(float, bulletZ, kBulletSlots)       \
  A(float, bulletHeading, kBulletSlots) \
  A(float, bulletSpeed, kBulletSlots)   \
  A(float, bulletVelX, kBulletSlots)    \
  A(float, bulletVelY, kBulletSlots)    \
  A(int, bulletLink, kBulletSlots)      \
  A(int, bulletLiveFlag, kBulletSlots)

// BulletLinkTable: 512 records.
#define VQR_LINK_TABLE(A)                        \
  A(BulletLinkRecord, bulletLinks, kLinkRecords)

// EffectTable: 60 slots.
#define VQR_EFFECT_TABLE(A)                \
  A(int, effectKind, kEffectSlots)         \
  A(int, effectAge, kEffectSlots)          \
  A(float, effectX, kEffectSlots)          \
  A(float, effectY, kEffectSlots)          \
  A(float, effectZ, kEffectSlots)          \
  A(float, effectScale, kEffectSlots)      \
  A(int, effectFrame, kEffectSlots)        \
  A(float, effectSpin, kEffectSlots)       \
  A(float, effectTargetX, kEffectSlots)    \
  A(float, effectTargetY, kEffectSlots)    \
  A(float, effectTargetZ, kEffectSlots)    \
  A(float, effectStartScale, kEffectSlots) \
  A(float, effectLifetime, kEffectSlots)   \
  A(float, effectHeading, kEffectSlots)    \
  A(float, effectDistance, kEffectSlots)   \
  A(float, effectZSpan, kEffectSlots)

// The two rankings, 20 rows each.
#define VQR_RANKING_TABLES(A)                 \
  A(RankingRow, scoreRanking, kRankingRows)   \
  A(RankingRow, hitRanking, kRankingRows)

// The keyboard as read this frame, one byte per key code.
#define VQR_KEYBOARD_TABLE(A) A(uint8_t, keyboardState, 256)

#define VQR_TABLES(A)   \
  VQR_ENEMY_TABLE(A)    \
  VQR_SHOT_TABLE(A)     \
  VQR_BULLET_TABLE(A)   \
  VQR_LINK_TABLE(A)     \
  VQR_EFFECT_TABLE(A)   \
  VQR_RANKING_TABLES(A) \
  VQR_KEYBOARD_TABLE(A)

#define VQR_DECLARE_SCALAR(type, name, init) type name = init;

struct GameState {
  VQR_SCALAR_FIELDS(VQR_DECLARE_SCALAR)

  // ---- Object tables ----
  VQR_ENEMY_TABLE(VQR_DECLARE_ARRAY)
  VQR_SHOT_TABLE(VQR_DECLARE_ARRAY)
  VQR_BULLET_TABLE(VQR_DECLARE_ARRAY)
  VQR_LINK_TABLE(VQR_DECLARE_ARRAY)
  VQR_EFFECT_TABLE(VQR_DECLARE_ARRAY)

  // ---- Rankings and system record ----
  VQR_RANKING_TABLES(VQR_DECLARE_ARRAY)
  SystemRecord systemRecord;

  // ---- Input records ----
  VQR_KEYBOARD_TABLE(VQR_DECLARE_ARRAY)
  platform::JoystickState joystickState;

  // ---- Models (74 loaded at start-up; the others stay empty) ----
  MeshRecord meshShip1, meshShip2, meshShip3;
  MeshRecord meshShield;
  MeshRecord meshEnemy1, meshEnemy2, meshEnemy3, meshEnemy4, meshEnemy5;
  MeshRecord meshEnemy6, meshEnemy7, meshEnemy8, meshEnemy9, meshEnemy10;
  MeshRecord meshEnemy11, meshEnemy12, meshEnemy13, meshEnemy14, meshEnemy15;
  MeshRecord meshEnemy16, meshEnemy17, meshEnemy18, meshEnemy19, meshEnemy20;
  MeshRecord meshEnemy21, meshEnemy22, meshEnemy23, meshEnemy24, meshEnemy25;
  MeshRecord meshEnemy4Part1, meshEnemy13Part1, meshEnemy17Part1, meshEnemy18Part1;
  MeshRecord meshEnemy23Part1, meshEnemy23Part2;
  MeshRecord meshEnemy99;
  MeshRecord meshBoss1, meshBoss2, meshBoss3, meshBoss4, meshBoss5;
  MeshRecord meshBoss1Part1, meshBoss1Part2, meshBoss1Part3, meshBoss1Part4, meshBoss1Part5,
      meshBoss1Part6;
  MeshRecord meshBoss2Part1, meshBoss2Part2, meshBoss2Part3, meshBoss2Part4, meshBoss2Part5,
      meshBoss2Part6;
  MeshRecord meshBoss3Part1, meshBoss3Part2, meshBoss3Part3, meshBoss3Part4, meshBoss3Part5,
      meshBoss3Part6;
  MeshRecord meshBoss4Part1, meshBoss4Part2, meshBoss4Part3, meshBoss4Part4, meshBoss4Part5,
      meshBoss4Part6;
  MeshRecord meshBoss5Part1, meshBoss5Part2, meshBoss5Part3, meshBoss5Part4, meshBoss5Part5,
      meshBoss5Part6;
  MeshRecord meshTurret[20];      // [0..6] loaded
  MeshRecord meshItemLetter[3];   // P, B, S
  MeshRecord meshItemCapsule;
  MeshRecord meshCoverHalf;
  MeshRecord meshBullet;
  MeshRecord meshParticle;
  MeshRecord meshExplosion1, meshExplosion2;

  // ---- Texture slots (null until a screen loads them) ----
  platform::Texture* texBackground;
  platform::Texture* texEnemyBullet[20];
  platform::Texture* texDigit[10];
  platform::Texture* texLaser;
  platform::Texture* texExplosion1[20];
  platform::Texture* texExplosion2[16];
  platform::Texture* texLaserTip;
  platform::Texture* texScreen[20];
  platform::Texture* texRing[10];
  platform::Texture* texPlayerShot[20];
  platform::Texture* texLetter[35];
  platform::Texture* texVortex;

  // Tinted copies of a mesh's materials, built just before drawing it.
  platform::Material materialScratch[kMaterialScratch];

  // ---- Render values ----
  platform::Matrix viewMatrix;
  platform::Matrix projMatrix;
  platform::VertexBuffer* quadVB;
  platform::VertexBuffer* quadAboveVB;

  // ---- Platform handles ----
  platform::Device* d3dDevice;
  // [0] option refusal, [1] shot, [2] shot hit, [3] every other sound
  platform::AudioPath* audioPaths[kAudioPathCount];
  platform::SoundSegment* soundSegments[kSoundCount];
  FILE* saveStream;
};

#undef VQR_DECLARE_SCALAR
#undef VQR_DECLARE_MEMBER
#undef VQR_DECLARE_ARRAY

extern GameState g;

// Program-start state: everything zero (tables, handles, records) except
// qpcTicksPerFrame = 16. Objects the handles point at are not released.
void resetGameState();

// The values start-up sets once the devices are up (maxStartStage = 5
// whatever the save file held).
void setStartValues();

// Adds to the score; a sum past the int range stops at its end instead of
// wrapping into a negative score.
void addScore(int32_t points);

// The slow-down step of the stage scripts and the bosses: records fps and
// re-derives the pacing interval from the counter frequency. Callers compare
// targetFps first, so it runs only on a change.
void setTargetFps(int fps);
