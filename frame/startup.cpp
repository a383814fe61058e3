/*
 * Brings the game up and takes it down again, with nearly all of its state in the global g.
 * startGame reads the saves, has startUp open the window platform, device, input and audio, then
 * loads sounds and models and enters the title. shutDown writes the saves and releases what was
 * acquired, device objects before the device and sound segments before the audio paths. windowProc
 * runs that same shutDown when the window is destroyed.
 */
#include "frame/startup.h"

#include "core/game_state.h"
#include "frame/saves.h"
#include "frame/sound_table.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/mesh_record.h"
#include "render/model_table.h"
#include "render/render.h"

namespace {

// Set by the first shutDown so that later calls return at once; startUp clears it, so each new
// start can be shut down again.
bool shutDownDone = false;

void releaseAllTextures() {
  releaseTextureSlot(&g.texBackground);
  releaseTextureSlots(g.texEnemyBullet);
  releaseTextureSlots(g.texDigit);
  releaseTextureSlot(&g.texLaser);
  releaseTextureSlots(g.texExplosion1);
  releaseTextureSlots(g.texExplosion2);
  releaseTextureSlot(&g.texLaserTip);
  releaseTextureSlots(g.texScreen);
  releaseTextureSlots(g.texRing);
  releaseTextureSlots(g.texPlayerShot);
  releaseTextureSlots(g.texLetter);
  releaseTextureSlot(&g.texVortex);
}

}  // namespace

long windowProc(platform::MessageId message) {
  switch (message) {
    case platform::WM_DESTROY:
      g.quitRequested = 1;
      shutDown();
      platform::postQuitMessage();
      return 0;
    case platform::WM_CLOSE:
      // Closing the window ends the game as Escape does, rankings saved.
      platform::destroyWindow();
      return 1;
    default:
      return 0;
  }
}

bool startUp(const LaunchOptions& options) {
  shutDownDone = false;
  if (!platform::initPlatform(options.backend)) {
    platform::messageBox("Direct3D の作成に失敗しました。", "Base");
    return false;
  }
  // The window procedure is set once the platform is up: bringing it up
  // fresh clears what it held before.
  platform::setWindowProc(windowProc);
  g.d3d = 1;
  g.mainWindow = 1;

  // Without a device the platform is closed again here and input and audio are never opened.
  g.d3dDevice = platform::createDevice(options.device);
  if (!g.d3dDevice) {
    platform::messageBox("Direct3D の初期化に失敗しました。", "V.Q.R");
    g.d3d = 0;
    platform::shutDownPlatform();
    return false;
  }
  if (options.device == platform::DeviceKind::Recording && options.countDrawsOnly) {
    platform::asRecording(g.d3dDevice)->setCountOnly(true);
  }

  g.keyboard = 1;
  platform::keyboardAcquire();

  if (platform::joystickOpen()) {
    g.joystick = 1;
    g.joystickPresent = 1;
    g.inputIsJoystick = 1;
    platform::joystickAcquire();
  } else {
    g.joystick = 0;
    g.joystickPresent = 0;
    g.inputIsJoystick = 0;
  }

  platform::audioInit();
  for (platform::AudioPath*& path : g.audioPaths) path = platform::createAudioPath();
  platform::setMasterVolume(500);
  return true;
}

void loadSounds() {
  // The order lists segment indices, and each segment is stored under its entry's own index, so
  // load order does not affect which slot a sound lands in.
  for (int index : kSoundLoadOrder) {
    const SoundEntry& sound = soundBySegment(index);
    g.soundSegments[sound.segment] = platform::loadSegment(sound.file);
  }
}

// Playback stops before any segment is freed. Slots are nulled, so a repeated call releases
// nothing twice.
void releaseSounds() {
  platform::stopAllSounds();
  for (platform::SoundSegment*& segment : g.soundSegments) {
    if (segment) platform::releaseSegment(segment);
    segment = nullptr;
  }
}

void releaseAudio() {
  for (platform::AudioPath*& path : g.audioPaths) {
    if (path) platform::releaseAudioPath(path);
    path = nullptr;
  }
  platform::audioCloseDown();
}

void loadModels() {
  // The files parse side by side; the records take them in the table's order,
  // each as soon as its turn comes.
  std::vector<std::string> paths;
  for (const ModelFile& file : kModelFiles) paths.push_back(file.path);
  // A file that failed to load still gets its turn, with a null mesh in load, so i stays in step
  // with kModelFiles.
  platform::loadMeshesFromX(paths, [](size_t index, platform::XLoad& load) {
    const int i = int(index);
    storeLoadedMesh(*kModelFiles[i].record, kModelFiles[i].path, load);
    if (i == kVortexLoadAfter) {
      platform::createTextureFromFileEx(g.d3dDevice, kVortexPicture, &g.texVortex);
    }
  });
}

void shutDown() {
  if (shutDownDone) return;
  shutDownDone = true;
  // Comes first, while the rankings and system record in g are still untouched by the teardown.
  writeSaveFiles();
  for (int i = 0; i < kModelFileCount; ++i) releaseMesh(*kModelFiles[i].record);
  releaseAllTextures();
  releaseQuadBuffers();
  if (g.d3dDevice) platform::destroyDevice(g.d3dDevice);
  g.d3dDevice = nullptr;
  g.d3d = 0;
  platform::joystickUnacquire();
  platform::keyboardUnacquire();
  platform::joystickClose();
  g.joystick = 0;
  g.keyboard = 0;
  releaseSounds();
  releaseAudio();
  g.mainWindow = 0;
}

bool startGame(const LaunchOptions& options) {
  // Runs before the platform is up, so missing save files are created with defaults even when
  // startUp then fails.
  loadSaveFiles();
  if (!startUp(options)) return false;
  platform::showCursor(false);
  setUpFrameTimer();
  createQuadBuffers();
  setUpRendering();
  loadSounds();
  setStartValues();
  loadModels();
  g.gameMode = GameMode::Title;
  return true;
}
