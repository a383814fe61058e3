/*
 * Checks sound loading, volume arithmetic and playing, both on the headless backend, which records
 * plays, and through SDL2_mixer with its mixed output tapped. Helpers build sound files as byte
 * strings; a test writes them to a temporary folder, loads them with loadSegment and judges the
 * result by the recorded plays, the tapped samples, the bytes counted by soundBytesHeld or the
 * line on stderr. That count covers all loaded segments, so tests compare it with a value taken
 * beforehand. Both fixtures start the platform before the audio and close them in the opposite
 * order.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sound_mix.h"
#include "tests/support/paths.h"
#include "tests/support/sdl_fixture.h"
#include "tests/support/wav_writer.h"
#include "tools/testdata/sound.h"

namespace {

using namespace platform;

// A mono 16-bit PCM WAV at 44.1 kHz holding the given samples.
std::string wavBytes(const std::vector<int16_t>& samples) {
  std::string data;
  for (int16_t v : samples) {
    // WAV samples are little-endian: -1000 is 0xFC18 and is stored as 18 FC. The cast to unsigned
    // in the next line keeps the sign out of the shift.
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
  }
  return testsupport::pcmWav(44100, 1, 16, data);
}

// Full-scale square wave: loud enough that +5 dB must saturate.
std::vector<int16_t> loudSquare(int count) {
  std::vector<int16_t> v(count);
  // The sign flips every 50 samples, giving a period of 100, or 441 Hz at 44.1 kHz. No sample is
  // zero, so each one counts in the level checks.
  for (int i = 0; i < count; ++i) v[i] = (i / 50) % 2 ? -32767 : 32767;
  return v;
}

std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// An 8-bit mono WAV of that many samples of silence.
std::string silentMono8(uint32_t rate, size_t samples) {
  return testsupport::pcmWav(rate, 1, 8, std::string(samples, '\x80'));
}

std::string standInSound(const std::string& dataPath) {
  const std::vector<uint8_t> wav = testdata::encodeWav(testdata::makeSound(dataPath));
  return std::string(wav.begin(), wav.end());
}

// An AIFF file, which SDL_mixer reads as readily as a WAV: 8-bit mono.
std::string aiffBytes(uint32_t rate, const std::string& samples) {
  auto be = [](uint64_t v, int bytes) {
    std::string s;
    for (int k = bytes - 1; k >= 0; --k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return s;
  };
  // Finds the highest set bit of the rate, which must not be 0 or the loop runs past the last bit.
  // For 22050 it stops at 14, since 2^14 = 16384 is the largest power of two that fits.
  int exponent = 31;
  while (!(rate >> exponent)) --exponent;
  // The rate is stored as an 80-bit extended float: a biased exponent, 16383 + 14 = 16397 for
  // 22050, then a 64-bit mantissa whose top bit is set, here 22050 shifted left by 49.
  const std::string comm = be(1, 2) + be(samples.size(), 4) + be(8, 2) + be(16383 + exponent, 2) +
                           be(uint64_t(rate) << (63 - exponent), 8);
  const std::string ssnd = be(0, 4) + be(0, 4) + samples;
  const std::string body = "AIFFCOMM" + be(comm.size(), 4) + comm + "SSND" + be(ssnd.size(), 4) + ssnd;
  return "FORM" + be(body.size(), 4) + body;
}

// The largest single request SDL makes of the allocator between reset() and
// largest(); the counting functions pass every call on to SDL's own.
class SdlAllocations {
 public:
  static void watch() {
    static bool installed = false;
    // A second pass would read back the counting functions as if they were SDL's own, and each
    // would then call itself without end.
    if (installed) return;
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, free_);
    installed = true;
  }
  static void reset() { largest_ = 0; }
  static size_t largest() { return largest_; }

 private:
  // Keeps a running maximum without a lock, since SDL may allocate from several threads. A failed
  // exchange reloads seen with the current maximum, so the loop ends once n is stored or something
  // at least as large already is.
  static void note(size_t n) {
    size_t seen = largest_;
    while (n > seen && !largest_.compare_exchange_weak(seen, n)) {
    }
  }
  static void* SDLCALL countedMalloc(size_t n) { return note(n), malloc_(n); }
  static void* SDLCALL countedCalloc(size_t count, size_t n) { return note(count * n), calloc_(count, n); }
  static void* SDLCALL countedRealloc(void* p, size_t n) { return note(n), realloc_(p, n); }
  static inline SDL_malloc_func malloc_;
  static inline SDL_calloc_func calloc_;
  static inline SDL_realloc_func realloc_;
  static inline SDL_free_func free_;
  static inline std::atomic<size_t> largest_{0};
};

// loadSegment(path); should the load sit waiting for a writer of the FIFO,
// one comes after half a minute, so that the test fails instead of hanging.
SoundSegment* loadUnlessItWaits(const std::string& path, const std::string& fifo, bool& waited) {
  std::atomic<bool> done{false}, rescued{false};
  // Waits 3000 times 10 ms before it steps in. Opening the FIFO for writing releases a blocked
  // reader, and closing it at once gives that reader the end of the file.
  std::thread rescuer([&] {
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!done) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // only opens while a reader waits
      if (fd >= 0) {
        rescued = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  SoundSegment* segment = loadSegment(path.c_str());
  done = true;
  // The thread uses fifo, done and rescued by reference, so it must end before this function does,
  // and rescued is final only after that.
  rescuer.join();
  waited = rescued;
  return segment;
}

// What loadSegment wrote to stderr, with the segment it gave.
struct Load {
  SoundSegment* segment;
  std::string said;
};
Load loadSaying(const std::string& path) {
  testing::internal::CaptureStderr();
  SoundSegment* segment = loadSegment(path.c_str());
  return {segment, testing::internal::GetCapturedStderr()};
}

// The gain is 10^(hundredths / 2000), so -900, which is -9 dB, gives 10^-0.45 = 0.3548. The
// tolerance is relative because the expected values span five orders of magnitude.
TEST(PlatformSoundGain, HundredthsOfDecibels) {
  struct Case {
    int32_t hundredths;
    float gain;
  } cases[] = {{0, 1.0f}, {-900, 0.3548134f}, {500, 1.7782794f}, {-2000, 0.1f}, {-10000, 1e-5f}};
  for (const Case& c : cases)
    EXPECT_NEAR(gainFromHundredthsDb(c.hundredths), c.gain, c.gain * 1e-5f) << c.hundredths;
}

// SDL_mixer's channel volume runs from 0 to 128 and can only make a sound quieter, so a master
// gain above 0 dB has to be applied after mixing. At -10000 the channel's share, 0.00001 * 128,
// comes to 0, and the sound is silent whatever the post stage does.
TEST(PlatformSoundGain, ChannelTakesAtMostOneAndThePostStageTheRest) {
  struct Case {
    int32_t path, master;
    int channel;
    float post;
  } cases[] = {
      {0, 500, 128, 1.7782794f},    // the game's loudest play
      {-900, 500, 45, 1.7782794f},  // shot sounds: 0.3548 * 128
      {0, 0, 128, 1.0f},
      {0, -600, 64, 1.0f},          // a quiet master needs no post stage
      {300, 0, 128, 1.0f},          // above unity on a path alone is clipped to full
      {-10000, 500, 0, 1.7782794f},
  };
  for (const Case& c : cases) {
    detail::MixGains g = detail::splitGain(c.path, c.master);
    EXPECT_EQ(g.channelVolume, c.channel) << c.path << " " << c.master;
    EXPECT_NEAR(g.postGain, c.post, 1e-5f) << c.path << " " << c.master;
  }
}

TEST(PlatformSoundGain, PostStageSaturatesInsteadOfWrapping) {
  std::vector<int16_t> s = {32767, -32768, 20000, -20000, 100, -100, 0};
  detail::applyPostGain(s.data(), static_cast<int>(s.size()), gainFromHundredthsDb(500));
  // 20000 * 1.778 is about 35,566, past the 16-bit range, and stops at 32767; wrapped, it would
  // turn negative. 100 becomes 177.8 and then 178, so the result is rounded, not truncated.
  EXPECT_EQ(s, (std::vector<int16_t>{32767, -32768, 32767, -32768, 178, -178, 0}));
}

class HeadlessSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initPlatform(Backend::Headless));
    audioInit();
    dir = testsupport::makeTempDir("sound");
    for (int i = 0; i < 4; ++i) paths[i] = createAudioPath();
    setMasterVolume(500);
  }
  void TearDown() override {
    for (AudioPath* p : paths) releaseAudioPath(p);
    detail::setSoundBudget(kSoundBudgetBytes);
    audioCloseDown();
    shutDownPlatform();
  }
  std::string dir;
  AudioPath* paths[4] = {};
};

// A play is recorded with the path's number in order of creation, 0 to 3, and the path's own
// volume: shots on path 1 show -900, although the master is at 500.
TEST_F(HeadlessSound, RecordsEveryPlayWithItsPathVolume) {
  std::string shot = writeFile(dir, "ziki_tama_hasya.wav", wavBytes({0, 1000, -1000, 0}));
  std::string bomb = writeFile(dir, "bomb_up.wav", wavBytes({0, 5, 0}));
  SoundSegment* shotSeg = loadSegment(shot.c_str());
  SoundSegment* bombSeg = loadSegment(bomb.c_str());
  ASSERT_NE(shotSeg, nullptr);
  ASSERT_NE(bombSeg, nullptr);

  struct Play {
    SoundSegment* seg;
    int path;
    int32_t volume;
  } plays[] = {{bombSeg, 3, 0}, {shotSeg, 1, -900}, {shotSeg, 2, -900}, {shotSeg, 1, -900},
               {bombSeg, 0, 0}};
  for (const Play& p : plays) {
    audioPathSetVolume(paths[p.path], p.volume, 0);
    playSegmentSecondary(p.seg, paths[p.path]);
  }
  const auto& rec = headless::soundPlays();
  ASSERT_EQ(rec.size(), std::size(plays));
  for (size_t i = 0; i < rec.size(); ++i) {
    EXPECT_EQ(rec[i].file, plays[i].seg == shotSeg ? shot : bomb) << i;
    EXPECT_EQ(rec[i].path, plays[i].path) << i;
    EXPECT_EQ(rec[i].volume, plays[i].volume) << i;
  }
  headless::clearSoundPlays();
  EXPECT_TRUE(headless::soundPlays().empty());
  releaseSegment(shotSeg);
  releaseSegment(bombSeg);
}

TEST_F(HeadlessSound, UnreadableFilesGiveNullSegmentsThatPlayNothing) {
  std::string good = wavBytes({1, 2, 3, 4});
  // With the fmt chunk first, a WAV's format tag sits at bytes 20 and 21. truncated.wav ends just
  // before it, and badformat.wav overwrites those two bytes and nothing else.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.wav", ""},
      {"garbage.wav", "this is not a wave file at all"},
      {"truncated.wav", good.substr(0, 20)},
      {"badformat.wav", good.substr(0, 20) + std::string(2, '\x77') + good.substr(22)},
  };
  for (const Case& c : cases) {
    std::string path = writeFile(dir, c.name, c.bytes);
    SoundSegment* seg = loadSegment(path.c_str());
    EXPECT_EQ(seg, nullptr) << c.name;
    playSegmentSecondary(seg, paths[0]);
  }
  EXPECT_EQ(loadSegment((dir + "/missing.wav").c_str()), nullptr);
  EXPECT_EQ(loadSegment(nullptr), nullptr);
  EXPECT_TRUE(headless::soundPlays().empty());
}

TEST_F(HeadlessSound, FileNamesResolveIgnoringCase) {
  writeFile(dir, "Baku1.WAV", wavBytes({1, 2}));
  std::string asked = dir + "/baku1.wav";
  SoundSegment* seg = loadSegment(asked.c_str());
  ASSERT_NE(seg, nullptr);
  playSegmentSecondary(seg, paths[3]);
  ASSERT_EQ(headless::soundPlays().size(), 1u);
  EXPECT_EQ(headless::soundPlays()[0].file, asked);  // the name the game asked for
  releaseSegment(seg);
}

TEST_F(HeadlessSound, FakeSegmentsNeedNoFiles) {
  headless::setFakeSegments(true);
  SoundSegment* seg = loadSegment("Wave/tame.wav");
  ASSERT_NE(seg, nullptr);
  playSegmentSecondary(seg, nullptr);
  ASSERT_EQ(headless::soundPlays().size(), 1u);
  EXPECT_EQ(headless::soundPlays()[0].file, "Wave/tame.wav");
  EXPECT_EQ(headless::soundPlays()[0].path, -1);
  releaseSegment(seg);
}

TEST_F(HeadlessSound, NamesThatReachNoPlainFileGiveNullSegmentsWithoutWaiting) {
  const std::string fifo = dir + "/baku1.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/baku2.wav").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "/baku3.wav").c_str()), 0);
  // A FIFO, a folder and a link to a device are asked for in turn. BAKU2.WAV also has the wrong
  // case, and the message must quote the name as asked, not as found.
  for (const char* name : {"baku1.wav", "BAKU2.WAV", "baku3.wav"}) {
    const std::string path = dir + "/" + name;
    bool waited = false;
    testing::internal::CaptureStderr();
    SoundSegment* seg = loadUnlessItWaits(path, fifo, waited);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": not loaded: the file is not a plain file\n");
    EXPECT_FALSE(waited) << name;
    EXPECT_EQ(seg, nullptr) << name;
  }
}

TEST_F(HeadlessSound, FilesHoldingNoWaveDataAreRefused) {
  const std::string wav = wavBytes({1, 2, 3, 4});
  const std::string cases[] = {
      "OggS" + std::string(60, '\0'),             // what SDL_mixer would decode as Vorbis
      "ID3\x04" + std::string(60, '\0'),          // ... or as MP3
      "RIFF" + wav.substr(4, 4) + "AVI " + wav.substr(12),  // RIFF, but not WAVE
      "just some text in a file named .wav\n",
      "",
  };
  int n = 0;
  for (const std::string& bytes : cases) {
    const std::string path = writeFile(dir, "notwave" + std::to_string(n++) + ".wav", bytes);
    const Load load = loadSaying(path);
    EXPECT_EQ(load.segment, nullptr) << path;
    EXPECT_EQ(load.said, path + ": not loaded: the file holds no RIFF/WAVE data\n");
  }
  // A file that is not there also gives null, but silently: the message is kept for files that
  // exist and are refused.
  const Load missing = loadSaying(dir + "/missing.wav");
  EXPECT_EQ(missing.segment, nullptr);
  EXPECT_EQ(missing.said, "");
}

// A low sample rate multiplies every byte: at 1 Hz one 8-bit byte becomes
// 176,400 bytes of 44.1 kHz 16-bit stereo, and the conversion runs in four
// times that.
TEST_F(HeadlessSound, SoundsTooLargeInTheMixersFormatAreRefusedBeforeConverting) {
  SdlAllocations::watch();
  // For 40000 bytes at 100 Hz the result would be 40000 * 441 * 4 = 70,560,000 bytes, and four
  // times that is 269.2 MiB. At 11025 Hz each byte becomes 16, so 9 MiB grow to 144 MiB and need
  // 576 MiB.
  struct Case {
    uint32_t rate;
    size_t bytes;
    const char* need;  // the buffer the conversion would run in
  } cases[] = {
      {1, 1000, "672.9 MiB"},
      {100, 40000, "269.2 MiB"},
      {11025, 9 << 20, "576 MiB"},  // an ordinary rate, but far too long for a sound
  };
  const uint64_t held = detail::soundBytesHeld();
  for (const Case& c : cases) {
    const std::string path =
        writeFile(dir, "low" + std::to_string(c.rate) + ".wav", silentMono8(c.rate, c.bytes));
    SdlAllocations::reset();
    const Load load = loadSaying(path);
    EXPECT_EQ(load.segment, nullptr) << c.rate;
    EXPECT_EQ(load.said, path + ": not loaded: converting the sound to the mixer's format would take " +
                             c.need + ", past the 64 MiB one sound may take\n");
    // For the 1 Hz file the bound is 67,536 bytes while its converted sound would take 176 MB, so
    // starting a conversion would show here.
    EXPECT_LE(SdlAllocations::largest(), 2 * c.bytes + 65536) << c.rate;  // the file, no conversion
    EXPECT_EQ(detail::soundBytesHeld(), held);
  }
  // A low rate alone is no fault: a short sound at 100 Hz loads.
  const std::string shortOne = writeFile(dir, "short.wav", silentMono8(100, 1000));
  SoundSegment* seg = loadSegment(shortOne.c_str());
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(detail::soundBytesHeld(), held + 1764000);
  releaseSegment(seg);
}

// SDL's reader asks for what the data chunk claims before it reads what is there.
TEST_F(HeadlessSound, ADataChunkClaimingMoreThanTheFileHoldsLoadsWhatIsThere) {
  SdlAllocations::watch();
  const std::string path =
      writeFile(dir, "cut.wav", testsupport::pcmWav(22050, 1, 8, std::string(1000, '\x80'), 0xFFFFFFF0u));
  const uint64_t held = detail::soundBytesHeld();
  SdlAllocations::reset();
  SoundSegment* seg = loadSegment(path.c_str());
  EXPECT_LT(SdlAllocations::largest(), size_t(1) << 20);
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(detail::soundBytesHeld(), held + 8000);  // 1000 samples at twice the rate, 4 bytes each
  releaseSegment(seg);
}

TEST_F(HeadlessSound, TheBudgetCoversAllLoadedSoundsAndReleasingGivesItBack) {
  std::string path[3];  // a second each: 176,400 bytes in the mixer
  for (int i = 0; i < 3; ++i)
    path[i] = writeFile(dir, "s" + std::to_string(i) + ".wav", silentMono8(22050, 22050));
  const uint64_t held = detail::soundBytesHeld();
  // Leaves room for two sounds and 1000 bytes more, so the third, which needs 176,400, can load
  // only after one of them is released.
  detail::setSoundBudget(held + 2 * 176400 + 1000);
  SoundSegment* a = loadSegment(path[0].c_str());
  SoundSegment* b = loadSegment(path[1].c_str());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(detail::soundBytesHeld(), held + 2 * 176400);
  Load refused = loadSaying(path[2]);
  EXPECT_EQ(refused.segment, nullptr);
  EXPECT_EQ(refused.said.rfind(path[2] + ": not loaded: the sound would take the sounds past their ", 0), 0u)
      << refused.said;
  EXPECT_EQ(std::count(refused.said.begin(), refused.said.end(), '\n'), 1);
  EXPECT_EQ(detail::soundBytesHeld(), held + 2 * 176400);

  releaseSegment(a);
  EXPECT_EQ(detail::soundBytesHeld(), held + 176400);
  SoundSegment* c = loadSegment(path[2].c_str());
  ASSERT_NE(c, nullptr);
  releaseSegment(b);
  releaseSegment(c);
  EXPECT_EQ(detail::soundBytesHeld(), held);
}

TEST_F(HeadlessSound, HonestWavesCountWhatTheyTakeInTheMixersFormat) {
  // An 8-bit mono sample at 22050 Hz becomes two stereo frames of 4 bytes, so 22050 samples take
  // 176,400 bytes. stereo16.wav already has the mixer's format and keeps its 88,200 bytes;
  // tame.wav's 211,680 are 1.2 seconds of sound.
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t mixerBytes;
  } cases[] = {
      {"mono8.wav", testsupport::pcmWav(22050, 1, 8, std::string(22050, '\x40')), 176400},
      {"stereo16.wav", testsupport::pcmWav(44100, 2, 16, std::string(44100 * 2, '\x11')), 88200},
      {"tame.wav", standInSound("Wave/tame.wav"), 211680},
  };
  const uint64_t held = detail::soundBytesHeld();
  for (const Case& c : cases) {
    const Load load = loadSaying(writeFile(dir, c.name, c.bytes));
    ASSERT_NE(load.segment, nullptr) << c.name;
    EXPECT_EQ(load.said, "");
    EXPECT_EQ(detail::soundBytesHeld(), held + c.mixerBytes) << c.name;
    releaseSegment(load.segment);
  }
}

// Real mixing through SDL2_mixer on the dummy audio driver.
class SdlSound : public testsupport::SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked for here
    // before the audio is started.
    if (IsSkipped()) return;
    audioInit();
    dir = testsupport::makeTempDir("sdlsound");
    path = createAudioPath();
    setMasterVolume(500);
  }
  void TearDown() override {
    detail::setOutputTap(nullptr, nullptr);
    releaseAudioPath(path);
    audioCloseDown();
    SdlPlatformTest::TearDown();
  }

  // Written by the tap while the mixer runs and polled by the test's thread, hence the atomics.
  // smallestLoud starts above 32768, the largest 16-bit magnitude, so the first nonzero sample
  // replaces it.
  struct Levels {
    std::atomic<int> peak{0};
    std::atomic<int> trough{0};
    std::atomic<int> smallestLoud{40000};  // smallest |v| among nonzero samples
    std::atomic<long> nonzero{0};
  };
  // Zeros are skipped, so silence around the sound neither counts as progress nor becomes the
  // smallest level. Each extreme is compared and stored in two steps, which relies on one thread
  // at a time calling this.
  static void tap(const int16_t* s, int n, void* user) {
    Levels* l = static_cast<Levels*>(user);
    for (int i = 0; i < n; ++i) {
      int v = s[i];
      if (v == 0) continue;
      l->nonzero++;
      if (v > l->peak) l->peak = v;
      if (v < l->trough) l->trough = v;
      if (std::abs(v) < l->smallestLoud) l->smallestLoud = std::abs(v);
    }
  }
  // Plays and listens until enough sound has passed (a few buffers of the dummy device).
  void playAndListen(SoundSegment* seg, Levels& levels) {
    detail::setOutputTap(tap, &levels);
    playSegmentSecondary(seg, path);
    // Gives up after 300 waits of 10 ms, 3 seconds, so a driver that mixes nothing leaves nonzero
    // at 0 and the callers skip the test instead of hanging.
    for (int i = 0; i < 300 && levels.nonzero < 8000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // levels is a local of the calling test, so the tap has to be gone before this returns.
    detail::setOutputTap(nullptr, nullptr);
    stopAllSounds();
  }

  std::string dir;
  AudioPath* path = nullptr;
};

TEST_F(SdlSound, LoudSampleSaturatesAtFullScale) {
  SoundSegment* seg = loadSegment(writeFile(dir, "loud.wav", wavBytes(loudSquare(44100))).c_str());
  ASSERT_NE(seg, nullptr);
  audioPathSetVolume(path, 0, 0);
  Levels levels;
  playAndListen(seg, levels);
  if (levels.nonzero == 0) GTEST_SKIP() << "the audio driver ran no mix";
  // The gain of +5 dB would take 32767 to about 58,269. Clipped, it gives 32767, and the negative
  // half -32768, one below the sample's own -32767. Wrapped to 16 bits it would come out near
  // -7267.
  EXPECT_EQ(levels.peak, 32767);
  EXPECT_EQ(levels.trough, -32768);
  EXPECT_GE(levels.smallestLoud, 32767);  // a wrapped sample would come out small
  releaseSegment(seg);
}

TEST_F(SdlSound, PathVolumeScalesTheMix) {
  SoundSegment* seg = loadSegment(writeFile(dir, "loud.wav", wavBytes(loudSquare(44100))).c_str());
  ASSERT_NE(seg, nullptr);
  audioPathSetVolume(path, -900, 0);  // -9 dB + 5 dB master = -4 dB
  Levels levels;
  playAndListen(seg, levels);
  if (levels.nonzero == 0) GTEST_SKIP() << "the audio driver ran no mix";
  // The channel volume is a whole number, 45 of 128, so the real factor is about 0.3516 * 1.778 =
  // 0.625 and not 0.631. The 2 % tolerance, 655 steps, covers the difference of some 190.
  EXPECT_NEAR(levels.peak, 32767 * 0.631, 32767 * 0.02);
  EXPECT_NEAR(levels.trough, -32767 * 0.631, 32767 * 0.02);
  releaseSegment(seg);
}

TEST_F(SdlSound, CorruptFileGivesNullSegment) {
  std::string bad = writeFile(dir, "bad.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
  SoundSegment* seg = loadSegment(bad.c_str());
  EXPECT_EQ(seg, nullptr);
  playSegmentSecondary(seg, path);
  stopAllSounds();
}

// The chunk SDL_mixer itself would make of the same bytes.
std::vector<uint8_t> mixerChunkOf(const std::string& bytes) {
  // The memory stream reads bytes in place, so the string must outlive the call; the 1 makes
  // SDL_mixer close the stream. The mixer must be open, since the chunk is converted to its output
  // format.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return {};
  std::vector<uint8_t> samples(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  return samples;
}

TEST_F(SdlSound, HonestWavesReachTheMixerAsSdlMixerWouldConvertThem) {
  std::string ramp;
  // 7 shares no factor with 256, so the ramp runs through all 256 byte values before it repeats,
  // and shifted or swapped bytes show up in the comparison.
  for (int i = 0; i < 44100 * 2; ++i) ramp.push_back(static_cast<char>(i * 7));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"mono8.wav", testsupport::pcmWav(22050, 1, 8, ramp.substr(0, 22050))},
      {"stereo16.wav", testsupport::pcmWav(44100, 2, 16, ramp)},
      {"baku1.wav", standInSound("Wave/baku1.wav")},
      {"tame.wav", standInSound("Wave/tame.wav")},
      // the data chunk claims more than the file holds
      {"cut.wav", testsupport::pcmWav(22050, 1, 16, ramp.substr(0, 1001), 1 << 20)},
  };
  const uint64_t held = detail::soundBytesHeld();
  for (const Case& c : cases) {
    SoundSegment* seg = loadSegment(writeFile(dir, c.name, c.bytes).c_str());
    ASSERT_NE(seg, nullptr) << c.name;
    // For cut.wav, 1001 bytes hold 500 16-bit samples and one odd byte; the loader must treat the
    // remainder just as SDL_mixer does.
    const std::vector<uint8_t> samples = detail::segmentSamples(seg);
    const std::vector<uint8_t> expected = mixerChunkOf(c.bytes);
    ASSERT_FALSE(expected.empty()) << c.name;
    EXPECT_TRUE(samples == expected) << c.name << ": " << samples.size() << " bytes, SDL_mixer's "
                                     << expected.size();
    EXPECT_EQ(detail::soundBytesHeld(), held + samples.size()) << c.name;
    releaseSegment(seg);
  }
  // The mixer's own format reaches it byte for byte.
  const std::string same = writeFile(dir, "same.wav", testsupport::pcmWav(44100, 2, 16, ramp));
  SoundSegment* seg = loadSegment(same.c_str());
  ASSERT_NE(seg, nullptr);
  EXPECT_TRUE(detail::segmentSamples(seg) == std::vector<uint8_t>(ramp.begin(), ramp.end()));
  releaseSegment(seg);
  EXPECT_EQ(detail::soundBytesHeld(), held);
}

TEST_F(SdlSound, WhatSdlMixerWouldDecodeBesidesWaveIsRefused) {
  const std::string aiff = aiffBytes(22050, std::string(22050, '\x10'));
  // Proves that SDL_mixer can decode these bytes, so the null segment below comes from the
  // loader's own check of the content and not from a decoding failure.
  ASSERT_FALSE(mixerChunkOf(aiff).empty());  // SDL_mixer would play it
  const std::string path = writeFile(dir, "baku1.wav", aiff);
  const Load load = loadSaying(path);
  EXPECT_EQ(load.segment, nullptr);
  EXPECT_EQ(load.said, path + ": not loaded: the file holds no RIFF/WAVE data\n");
}

TEST_F(SdlSound, SoundsTooLargeInTheMixersFormatAreRefusedBeforeConverting) {
  // SDL_mixer would convert this into 70 MB, in a buffer of 280 MB.
  const std::string path = writeFile(dir, "low.wav", silentMono8(100, 40000));
  const uint64_t held = detail::soundBytesHeld();
  const Load load = loadSaying(path);
  EXPECT_EQ(load.segment, nullptr);
  EXPECT_EQ(load.said, path +
                           ": not loaded: converting the sound to the mixer's format would take 269.2 MiB, "
                           "past the 64 MiB one sound may take\n");
  // A refused sound must leave the count as it was, or each failed load would use up part of the
  // budget for good.
  EXPECT_EQ(detail::soundBytesHeld(), held);
}

}  // namespace
