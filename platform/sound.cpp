// Sound through SDL2_mixer: audio paths with their own volume, segments from
// WAV files and overlapping one-shot plays. With no audio device (or on the
// headless backend) every call still works and the plays are silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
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
  Mix_Chunk* chunk = nullptr;    // null when there is no device to play it on
  std::vector<uint8_t> samples;  // what the chunk plays (it points into them)
  uint64_t mixerBytes = 0;       // counted against the budget, device or not
};

namespace detail {
namespace {

constexpr int kChannels = 64;

struct AudioState {
  bool open = false;
  bool subsystemUp = false;
  int32_t master = 0;
  int nextPathIndex = 0;
  std::vector<AudioPath*> paths;
  std::vector<SoundSegment*> segments;
  AudioPath* channelPath[kChannels] = {};
  uint64_t bytesHeld = 0;
  uint64_t budget = kSoundBudgetBytes;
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

// ---- loading ----

struct MixerFormat {
  int rate = 44100;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
};

// The device's format, or the one the game opens when there is no device, so
// that a headless run refuses the same files as the game.
MixerFormat mixerFormat() {
  MixerFormat mixer;
  if (audio.open) Mix_QuerySpec(&mixer.rate, &mixer.format, &mixer.channels);
  return mixer;
}

std::string mebibytes(uint64_t bytes) {
  char text[40];
  if (bytes % (uint64_t(1) << 20) == 0)
    std::snprintf(text, sizeof text, "%llu MiB", static_cast<unsigned long long>(bytes >> 20));
  else
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / double(1 << 20));
  return text;
}

uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool isRiffWave(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// SDL's reader allocates what the data chunk claims before it reads what is
// there. A claim past the end of the file is cut to the bytes present, which
// are all it would read anyway.
void fitDataChunkToFile(std::vector<uint8_t>& bytes) {
  size_t at = 12;
  while (at <= bytes.size() && bytes.size() - at >= 8) {
    uint8_t* header = bytes.data() + at;
    const uint32_t claimed = readLe32(header + 4);
    const size_t present = bytes.size() - at - 8;
    if (std::memcmp(header, "data", 4) == 0) {
      if (claimed > present) {
        for (int k = 0; k < 4; ++k) header[4 + k] = uint8_t(present >> (8 * k));
      }
      return;
    }
    if (claimed >= present) return;  // nothing can follow it
    at += 8 + size_t(claimed) + (claimed & 1);
  }
}

// The WAV's samples as SDL reads them (PCM, float, a-law, mu-law, ADPCM).
struct WaveSamples {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  WaveSamples() = default;
  WaveSamples(const WaveSamples&) = delete;
  WaveSamples& operator=(const WaveSamples&) = delete;
  ~WaveSamples() { SDL_FreeWAV(data); }
};

// How the samples become the mixer's: the same steps SDL_mixer takes.
struct Conversion {
  SDL_AudioCVT cvt{};
  bool needed = false;
  uint64_t workBytes = 0;   // the buffer the conversion runs in
  uint64_t mixerBytes = 0;  // what is left to play
};

bool planConversion(const WaveSamples& wave, const MixerFormat& mixer, Conversion& plan) {
  const int built = SDL_BuildAudioCVT(&plan.cvt, wave.spec.format, wave.spec.channels, wave.spec.freq,
                                      mixer.format, static_cast<Uint8>(mixer.channels), mixer.rate);
  if (built < 0) return false;
  plan.needed = built > 0;
  if (!plan.needed) {
    plan.workBytes = plan.mixerBytes = wave.length;
    return true;
  }
  const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(wave.spec.format) / 8) * wave.spec.channels;
  plan.cvt.len = static_cast<int>(wave.length - wave.length % frameBytes);
  plan.workBytes = uint64_t(plan.cvt.len) * uint64_t(plan.cvt.len_mult);
  plan.mixerBytes = static_cast<uint64_t>(std::ceil(double(plan.cvt.len) * plan.cvt.len_ratio));
  return true;
}

// Why the converted sound may not be kept; empty when it may.
std::string refusal(const Conversion& plan) {
  const uint64_t peak = std::max(plan.workBytes, plan.mixerBytes);
  if (peak > kMaxSoundBytes)
    return "converting the sound to the mixer's format would take " + mebibytes(peak) + ", past the " +
           mebibytes(kMaxSoundBytes) + " one sound may take";
  if (plan.mixerBytes > audio.budget || audio.bytesHeld > audio.budget - plan.mixerBytes)
    return "the sound would take the sounds past their " + mebibytes(audio.budget);
  return "";
}

// Runs the planned conversion into a buffer of our own.
bool convert(const WaveSamples& wave, Conversion& plan, std::vector<uint8_t>& samples) {
  if (!plan.needed) {
    samples.assign(wave.data, wave.data + wave.length);
    return true;
  }
  samples.assign(size_t(plan.workBytes), 0);
  std::memcpy(samples.data(), wave.data, size_t(plan.cvt.len));
  plan.cvt.buf = samples.data();
  if (SDL_ConvertAudio(&plan.cvt) < 0) return false;
  samples.resize(size_t(plan.cvt.len_cvt));
  samples.shrink_to_fit();
  return true;
}

std::string withSdlError(const char* what) { return std::string(what) + " (" + SDL_GetError() + ")"; }

// The whole file when it is a plain file of RIFF/WAVE data; otherwise false,
// with a reason unless the file is missing.
bool readWaveFile(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
  DataFile file(path);
  if (file.status() == FileStatus::Missing) return false;
  const FileStatus read = file.readAll(kMaxSoundFileBytes, bytes);
  if (read == FileStatus::TooLarge)
    why = "the file is larger than the " + mebibytes(kMaxSoundFileBytes) + " a sound file may be";
  else if (read != FileStatus::Opened)
    why = fileStatusText(read);
  else if (!isRiffWave(bytes))
    why = "the file holds no RIFF/WAVE data";
  return why.empty();
}

// The sound of a file, checked and (with a device) converted; null with a
// reason when it is refused, null without one when the file is missing.
SoundSegment* readSegment(const char* path, std::string& why) {
  std::vector<uint8_t> bytes;
  if (!readWaveFile(path, bytes, why)) return nullptr;
  fitDataChunkToFile(bytes);
  WaveSamples wave;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!SDL_LoadWAV_RW(source, 1, &wave.spec, &wave.data, &wave.length)) {
    why = withSdlError("the WAVE data does not load");
    return nullptr;
  }
  bytes = std::vector<uint8_t>();
  Conversion plan;
  if (!planConversion(wave, mixerFormat(), plan)) {
    why = withSdlError("the sound does not convert to the mixer's format");
    return nullptr;
  }
  why = refusal(plan);
  if (!why.empty()) return nullptr;
  auto segment = std::make_unique<SoundSegment>();
  segment->file = path;
  segment->mixerBytes = plan.mixerBytes;
  if (!audio.open) return segment.release();
  if (!convert(wave, plan, segment->samples)) {
    why = withSdlError("the sound does not convert to the mixer's format");
    return nullptr;
  }
  segment->chunk = Mix_QuickLoad_RAW(segment->samples.data(), static_cast<Uint32>(segment->samples.size()));
  if (!segment->chunk) {
    why = withSdlError("the mixer takes no chunk");
    return nullptr;
  }
  return segment.release();
}

}  // namespace

bool audioDeviceOpen() { return audio.open; }

uint64_t soundBytesHeld() { return audio.bytesHeld; }
void setSoundBudget(uint64_t bytes) { audio.budget = bytes; }

std::vector<uint8_t> segmentSamples(const SoundSegment* segment) {
  if (!segment || !segment->chunk) return {};
  return std::vector<uint8_t>(segment->chunk->abuf, segment->chunk->abuf + segment->chunk->alen);
}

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

void audioCloseDown() {
  if (audio.open) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (SoundSegment* s : audio.segments) {
      if (s->chunk) Mix_FreeChunk(s->chunk);
      s->chunk = nullptr;
      s->samples = std::vector<uint8_t>();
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

SoundSegment* loadSegment(const char* path) {
  if (!path) return nullptr;
  if (detail::backend == Backend::Headless && detail::headlessState().fakeSegments)
    return audio.segments.emplace_back(new SoundSegment{path, nullptr, {}, 0});
  std::string why;
  SoundSegment* segment = detail::readSegment(path, why);
  if (!segment) {
    if (!why.empty()) std::fprintf(stderr, "%s: not loaded: %s\n", path, why.c_str());
    return nullptr;
  }
  audio.bytesHeld += segment->mixerBytes;
  return audio.segments.emplace_back(segment);
}

void releaseSegment(SoundSegment* segment) {
  if (!segment) return;
  if (segment->chunk) Mix_FreeChunk(segment->chunk);  // halts its channels first
  audio.bytesHeld -= segment->mixerBytes;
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
