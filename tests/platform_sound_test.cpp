/*
 * Tests the sound calls in three layers: the gain and sample arithmetic alone, the headless
 * backend, which records plays, and real mixing through SDL2_mixer. The test WAV files are built
 * in memory and written to a temporary directory. The fixtures start the platform, then the audio,
 * then make the paths, and take them down in reverse. In the mixing tests a tap on the audio
 * thread fills a Levels object that the test thread polls and then checks.
 */
#include <gtest/gtest.h>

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
#include "platform/sound_mix.h"
#include "tests/support/paths.h"
#include "tests/support/sdl_fixture.h"

namespace {

using namespace platform;

// Low byte first, since RIFF fields are little-endian whatever the host's byte order.
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
// 44100 is 0x0000AC44 and comes out as 44 AC 00 00.
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM WAV at 44.1 kHz holding the given samples.
std::string wavBytes(const std::vector<int16_t>& samples) {
  std::string s = "RIFF";
  // The RIFF size leaves out the first 8 bytes: four samples make a 52-byte file and a size of 44.
  put32(s, static_cast<uint32_t>(36 + samples.size() * 2));
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);
  put32(s, 44100);
  put32(s, 44100 * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t v : samples) put16(s, static_cast<uint16_t>(v));
  return s;
}

// Full-scale square wave: loud enough that +5 dB must saturate.
std::vector<int16_t> loudSquare(int count) {
  std::vector<int16_t> v(count);
  for (int i = 0; i < count; ++i) v[i] = (i / 50) % 2 ? -32767 : 32767;
  return v;
}

std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The gain is 10^(hundredths / 2000), so -900 gives 10^-0.45 = 0.3548. The tolerance scales with
// the gain because a fixed one would let a wrong value pass at 1e-5.
TEST(PlatformSoundGain, HundredthsOfDecibels) {
  struct Case {
    int32_t hundredths;
    float gain;
  } cases[] = {{0, 1.0f}, {-900, 0.3548134f}, {500, 1.7782794f}, {-2000, 0.1f}, {-10000, 1e-5f}};
  for (const Case& c : cases)
    EXPECT_NEAR(gainFromHundredthsDb(c.hundredths), c.gain, c.gain * 1e-5f) << c.hundredths;
}

// A master above 0 goes to the post stage, one below 0 into the channel volume: -600 gives 0.501 *
// 128, which ends as 64. Channel volumes are whole steps, so 45.4 ends as 45.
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

// 20000 * 1.778 is about 35566, which would wrap to about -29970 in 16 bits; 100 gives 177.8,
// which must round to 178.
TEST(PlatformSoundGain, PostStageSaturatesInsteadOfWrapping) {
  std::vector<int16_t> s = {32767, -32768, 20000, -20000, 100, -100, 0};
  detail::applyPostGain(s.data(), static_cast<int>(s.size()), gainFromHundredthsDb(500));
  EXPECT_EQ(s, (std::vector<int16_t>{32767, -32768, 32767, -32768, 178, -178, 0}));
}

class HeadlessSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initPlatform(Backend::Headless));
    audioInit();
    dir = testsupport::makeTempDir("sound");
    // Creation order matters: the play records name a path by its number, 0 to 3, and the tests
    // compare it with the index here.
    for (int i = 0; i < 4; ++i) paths[i] = createAudioPath();
    setMasterVolume(500);
  }
  void TearDown() override {
    for (AudioPath* p : paths) releaseAudioPath(p);
    audioCloseDown();
    shutDownPlatform();
  }
  std::string dir;
  AudioPath* paths[4] = {};
};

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
    // The record must hold the path volume in force at the play, without the master's 500 added,
    // so the volume is set before each play.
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
  // The good file is 52 bytes long. Cut at 20 it ends just before the format tag; badformat.wav
  // keeps the full length but has 0x7777 as the tag in bytes 20 and 21.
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

// Real mixing through SDL2_mixer on the dummy audio driver.
class SdlSound : public testsupport::SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here before
    // audio is opened.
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

  // Written by the tap on the audio thread and read by the test, hence the atomics. smallestLoud
  // starts above 32768 so that the first nonzero sample replaces it.
  struct Levels {
    std::atomic<int> peak{0};
    std::atomic<int> trough{0};
    std::atomic<int> smallestLoud{40000};  // smallest |v| among nonzero samples
    std::atomic<long> nonzero{0};
  };
  static void tap(const int16_t* s, int n, void* user) {
    Levels* l = static_cast<Levels*>(user);
    for (int i = 0; i < n; ++i) {
      int v = s[i];
      // Silence around the sound would otherwise pull smallestLoud down to 0.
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
    // Gives up after 300 waits of 10 ms, about 3 seconds, so a driver that runs no mix ends in a
    // skip and not a hang.
    for (int i = 0; i < 300 && levels.nonzero < 8000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The tap goes first: levels belongs to the caller and must not be written after it is gone.
    detail::setOutputTap(nullptr, nullptr);
    stopAllSounds();
  }

  std::string dir;
  AudioPath* path = nullptr;
};

// 32767 * 1.778 is about 58269 and must clamp. Wrapped to 16 bits it would be about -7267, which
// smallestLoud would show.
TEST_F(SdlSound, LoudSampleSaturatesAtFullScale) {
  SoundSegment* seg = loadSegment(writeFile(dir, "loud.wav", wavBytes(loudSquare(44100))).c_str());
  ASSERT_NE(seg, nullptr);
  audioPathSetVolume(path, 0, 0);
  Levels levels;
  playAndListen(seg, levels);
  if (levels.nonzero == 0) GTEST_SKIP() << "the audio driver ran no mix";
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
  // 10^-0.2 is 0.631, or 20676. The channel step of 45/128 gives 0.3516 * 1.778 = 0.625, about
  // 20485, which the 2% tolerance of 655 covers.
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

}  // namespace
