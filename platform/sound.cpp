// Sound through SDL2_mixer: audio paths with their own volume, segments from
// WAV files and overlapping one-shot plays. With no audio device (or on the
// headless backend) every call still works and the plays are silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sound_mix.h"

namespace platform {

// The index follows creation order and identifies the path in the headless record of plays.
struct AudioPath {
  int index;
  int32_t volume;  // hundredths of a dB
};

struct SoundSegment {
  std::string file;
  Mix_Chunk* chunk;  // null when there is no device to play it on
};

namespace detail {
namespace {

constexpr int kChannels = 64;

// channelPath remembers the path each channel was last started on. It is not cleared when a sound
// ends, so an entry says something about current sound only while Mix_Playing is true.
struct AudioState {
  bool open = false;
  bool subsystemUp = false;
  int32_t master = 0;
  int nextPathIndex = 0;
  std::vector<AudioPath*> paths;
  std::vector<SoundSegment*> segments;
  AudioPath* channelPath[kChannels] = {};
};

AudioState audio;
// Atomic because the mixer's callback reads it on the audio thread while the game sets it.
std::atomic<float> postGain{1.0f};
std::mutex tapMutex;
OutputTap outputTap = nullptr;
void* outputTapUser = nullptr;

// Runs on the audio thread. The tap comes after the gain, so it sees the final samples. It is
// called under the lock, so once setOutputTap returns, the previous tap is no longer running.
void SDLCALL postMix(void*, Uint8* stream, int len) {
  int16_t* samples = reinterpret_cast<int16_t*>(stream);
  int count = len / static_cast<int>(sizeof(int16_t));
  applyPostGain(samples, count, postGain.load());
  std::lock_guard<std::mutex> lock(tapMutex);
  if (outputTap) outputTap(samples, count, outputTapUser);
}

int32_t pathVolume(const AudioPath* path) { return path ? path->volume : 0; }

void applyChannelVolume(int channel) {
  Mix_Volume(channel, splitGain(pathVolume(audio.channelPath[channel]), audio.master).channelVolume);
}

// Idle channels are skipped because playSegmentSecondary sets their volume when it next uses them.
void refreshPlayingChannels(const AudioPath* onlyPath, bool all) {
  if (!audio.open) return;
  for (int c = 0; c < kChannels; ++c)
    if (Mix_Playing(c) && (all || audio.channelPath[c] == onlyPath)) applyChannelVolume(c);
}

}  // namespace

bool audioDeviceOpen() { return audio.open; }

// A mixer channel can only attenuate, so a master above unity goes into postGain and is divided
// out of the channel. Path -600 with master 600 gives a total of 1.0 and a postGain of about
// 1.995; the channel gets about 0.501, which is 64 of 128. A path boost beyond full channel volume
// is cut off.
MixGains splitGain(int32_t pathHundredthsDb, int32_t masterHundredthsDb) {
  float master = gainFromHundredthsDb(masterHundredthsDb);
  float total = gainFromHundredthsDb(pathHundredthsDb) * master;
  MixGains g;
  g.postGain = master > 1.0f ? master : 1.0f;
  float channel = total / g.postGain;
  if (channel > 1.0f) channel = 1.0f;
  g.channelVolume = static_cast<int>(std::lround(channel * static_cast<float>(MIX_MAX_VOLUME)));
  return g;
}

void applyPostGain(int16_t* samples, int count, float gain) {
  if (gain == 1.0f) return;
  for (int i = 0; i < count; ++i) {
    float v = static_cast<float>(samples[i]) * gain;
    // Limited before the conversion, since a float outside the 16-bit range has no defined result
    // when cast.
    if (v >= 32767.0f)
      samples[i] = 32767;
    else if (v <= -32768.0f)
      samples[i] = -32768;
    else
      samples[i] = static_cast<int16_t>(std::lrint(v));
  }
}

void setOutputTap(OutputTap tap, void* user) {
  std::lock_guard<std::mutex> lock(tapMutex);
  outputTap = tap;
  outputTapUser = user;
}

}  // namespace detail

using detail::audio;

float gainFromHundredthsDb(int32_t hundredthsDb) {
  // 2000 hundredths are 20 dB, a factor of ten in amplitude: 0 gives 1.0, -2000 gives 0.1.
  return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

// Each early return leaves open false, and the other functions take that as silence rather than as
// an error.
void audioInit() {
  audioCloseDown();
  audio.master = 0;
  audio.nextPathIndex = 0;
  detail::postGain.store(1.0f);
  if (detail::backend != Backend::Sdl) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audio.subsystemUp = true;
  // No format changes allowed: the post-mix stage then always sees 16-bit stereo.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.subsystemUp = false;
    return;
  }
  Mix_AllocateChannels(detail::kChannels);
  Mix_SetPostMix(detail::postMix, nullptr);
  audio.open = true;
}

// Playback and the callback are stopped before the chunks are freed, and the chunks before the
// mixer closes. The segments themselves stay valid with a null chunk, so pointers the game holds
// still work but play nothing.
void audioCloseDown() {
  if (audio.open) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (SoundSegment* s : audio.segments) {
      if (s->chunk) Mix_FreeChunk(s->chunk);
      s->chunk = nullptr;
    }
    Mix_CloseAudio();
    audio.open = false;
  }
  if (audio.subsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.subsystemUp = false;
  }
  std::fill(std::begin(audio.channelPath), std::end(audio.channelPath), nullptr);
}

void setMasterVolume(int32_t hundredthsDb) {
  audio.master = hundredthsDb;
  // The post gain depends on the master alone, so any path volume would do here. Playing channels
  // are then refreshed to match the new split.
  detail::postGain.store(detail::splitGain(0, hundredthsDb).postGain);
  detail::refreshPlayingChannels(nullptr, true);
}

AudioPath* createAudioPath() {
  AudioPath* path = new AudioPath{audio.nextPathIndex++, 0};
  audio.paths.push_back(path);
  return path;
}

void releaseAudioPath(AudioPath* path) {
  if (!path) return;
  // Channels must forget the path before it is deleted, or a later volume refresh would read freed
  // memory. Their sounds play on and count as 0 dB from the next refresh.
  for (AudioPath*& p : audio.channelPath)
    if (p == path) p = nullptr;
  audio.paths.erase(std::remove(audio.paths.begin(), audio.paths.end(), path), audio.paths.end());
  delete path;
}

// Takes effect at once on sounds already playing; the duration is ignored.
void audioPathSetVolume(AudioPath* path, int32_t hundredthsDb, int32_t /*durationMs*/) {
  if (!path) return;
  path->volume = hundredthsDb;
  detail::refreshPlayingChannels(path, false);
}

// The layer keeps the segment in its list until releaseSegment. With fake segments on, the
// headless backend makes one without touching the file.
SoundSegment* loadSegment(const char* path) {
  if (!path) return nullptr;
  if (detail::backend == Backend::Headless && detail::headlessState().fakeSegments)
    return audio.segments.emplace_back(new SoundSegment{path, nullptr});
  std::string resolved = resolvePath(path);
  Mix_Chunk* chunk = nullptr;
  if (audio.open) {
    chunk = Mix_LoadWAV(resolved.c_str());
    if (!chunk) return nullptr;
  } else {
    // Nothing to play it on, but a file that would not load still gives no segment.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(resolved.c_str(), &spec, &buffer, &length)) return nullptr;
    SDL_FreeWAV(buffer);
  }
  return audio.segments.emplace_back(new SoundSegment{path, chunk});
}

void releaseSegment(SoundSegment* segment) {
  if (!segment) return;
  if (segment->chunk) Mix_FreeChunk(segment->chunk);  // halts its channels first
  audio.segments.erase(std::remove(audio.segments.begin(), audio.segments.end(), segment),
                       audio.segments.end());
  delete segment;
}

void playSegmentSecondary(SoundSegment* segment, AudioPath* path) {
  if (!segment) return;
  if (detail::backend == Backend::Headless) {
    // Records the volume in force at this moment, so later changes to the path do not alter it.
    // Index -1 means no path.
    detail::headlessState().plays.push_back({segment->file, path ? path->index : -1, detail::pathVolume(path)});
    return;
  }
  if (!audio.open || !segment->chunk) return;
  // A free channel gets its volume before it starts, so no buffer plays at a stale level.
  for (int c = 0; c < detail::kChannels; ++c) {
    // Each play takes the first idle channel, so the same segment can overlap itself.
    if (Mix_Playing(c)) continue;
    audio.channelPath[c] = path;
    detail::applyChannelVolume(c);
    Mix_PlayChannel(c, segment->chunk, 0);
    return;
  }
  // Every channel busy: the play is dropped.
}

void stopAllSounds() {
  if (audio.open) Mix_HaltChannel(-1);
}

}  // namespace platform
