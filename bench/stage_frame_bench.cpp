// One stage frame's object passes with every table full: 500 player shots,
// 1,497 enemy bullets and 60 effects, drawn in the stage's layer order. On
// the recording backend (count-only) it measures the game logic alone; on
// OpenGL (run under `xvfb-run -a` with LIBGL_ALWAYS_SOFTWARE=1) the whole frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "platform/recording_device.h"
#include "render/render.h"

using namespace platform;

namespace {

// Bullet spawners hand out slots 1..499 of each bank.
constexpr int kBulletSlotEnd = 500;

struct Stage {
  Texture picture;

  bool open(DeviceKind kind) {
    resetGameState();
    setStartValues();
    g.d3dDevice = createDevice(kind);
    if (g.d3dDevice == nullptr) return false;
    if (RecordingDevice* rec = asRecording(g.d3dDevice)) rec->setCountOnly(true);
    createQuadBuffers();
    setUpRendering();
    picture.width = picture.height = 32;
    for (int s = 32; s >= 1; s /= 2)
      picture.levels.emplace_back(static_cast<size_t>(s) * s, 0x80FFC040u);
    g.d3dDevice->uploadTexture(&picture);
    for (auto& t : g.texPlayerShot) t = &picture;
    for (auto& t : g.texEnemyBullet) t = &picture;
    for (auto& t : g.texExplosion1) t = &picture;
    g.gameMode = GameMode::Stage1;
    g.playerState = PlayerState::Playing;
    g.playerStateCounter = 100;
    g.playerBlink = 1;  // no bullet takes the ship: the tables stay full
    g.selectedShip = 1;
    g.playerY = -6.0f;
    return true;
  }

  void close() {
    if (g.d3dDevice == nullptr) return;
    g.d3dDevice->releaseTexture(&picture);
    releaseQuadBuffers();
    destroyDevice(g.d3dDevice);
    g.d3dDevice = nullptr;
  }

  // Shots, bullets and effects spread over the field, standing still so that
  // none leaves it during the frame.
  static void fill() {
    for (int i = 0; i < kShotSpawnSlots; ++i) {
      g.shotKind[i] = 2 + 3 * (i % 3);  // narrow, narrow and spinning looks
      g.shotAge[i] = 0;
      g.shotX[i] = static_cast<float>(i % 20) * 0.9f - 8.5f;
      g.shotY[i] = static_cast<float>(i / 20) * 0.8f - 10.0f;
      g.shotZ[i] = -0.0011f;
      g.shotHeading[i] = 0.0f;
      g.shotSpeed[i] = 0.0f;
    }
    int n = 0;
    for (int bank = 0; bank < kBulletBanks; ++bank) {
      for (int slot = 1; slot < kBulletSlotEnd; ++slot, ++n) {
        const int e = bank * kBulletBank + slot;
        g.bulletKind[e] = BulletKind::SpinningBullet + n % 9;
        g.bulletAge[e] = 0;
        g.bulletX[e] = static_cast<float>(n % 40) * 0.45f - 9.0f;
        g.bulletY[e] = static_cast<float>(n / 40) * 0.45f - 8.5f;
        g.bulletZ[e] = 0.0f;
        g.bulletHeading[e] = static_cast<float>(n % 360);
        g.bulletSpeed[e] = 0.0f;
        g.bulletVelX[e] = 0.0f;
        g.bulletVelY[e] = 0.0f;
      }
    }
    for (int i = 0; i < kEffectSlots; ++i) {
      g.effectKind[i] = EffectKind::Explosion;
      g.effectAge[i] = 0;
      g.effectFrame[i] = 0;
      g.effectScale[i] = 1.0f;
      g.effectX[i] = static_cast<float>(i % 10) * 1.6f - 8.0f;
      g.effectY[i] = static_cast<float>(i / 10) * 2.0f - 5.0f;
      g.effectZ[i] = 0.0f;
    }
  }

  static void frame() {
    Device* dev = g.d3dDevice;
    dev->clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    dev->beginScene();
    updateDrawPlayerShots();
    updateDrawEffects();
    updateDrawMeshBullets();
    updateDrawSpriteBullets();
    dev->endScene();
    dev->present();
  }
};

void runFrames(benchmark::State& state, DeviceKind kind) {
  Stage stage;
  if (!stage.open(kind)) {
    state.SkipWithError("no OpenGL 3.3 device (run under xvfb-run -a)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Stage::fill();
    state.ResumeTiming();
    Stage::frame();
  }
  stage.close();
}

void BM_StageFrameRecording(benchmark::State& state) { runFrames(state, DeviceKind::Recording); }
void BM_StageFrameOpenGL(benchmark::State& state) { runFrames(state, DeviceKind::OpenGL); }

}  // namespace

BENCHMARK(BM_StageFrameRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrameOpenGL)->Unit(benchmark::kMillisecond);
