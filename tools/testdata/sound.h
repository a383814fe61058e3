// Synthesised sound effects: 16-bit PCM mono WAV at 22050 Hz.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/testdata/picture.h"

namespace testdata {

constexpr int kSampleRate = 22050;

inline std::vector<uint8_t> encodeWav(const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = uint32_t(samples.size()) * 2;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  for (float s : samples) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    put16(out, uint16_t(int16_t(std::lround(c * 32000.0f))));
  }
  return out;
}

struct Synth {
  std::vector<float> s;
  explicit Synth(float seconds) : s(size_t(seconds * kSampleRate), 0.0f) {}
  float seconds() const { return float(s.size()) / kSampleRate; }

  // A tone gliding from f0 to f1 Hz between t0 and t1 s, with a short attack
  // and an exponential decay; square = 0 sine .. 1 square-ish.
  void tone(float t0, float t1, float f0, float f1, float gain, float decay, float square = 0.0f) {
    double phase = 0.0;
    const size_t a = size_t(t0 * kSampleRate), b = std::min(s.size(), size_t(t1 * kSampleRate));
    for (size_t i = a; i < b; ++i) {
      const float t = float(i - a) / kSampleRate;
      const float k = float(i - a) / float(b - a);
      const float f = f0 + (f1 - f0) * k;
      phase += 6.283185307 * f / kSampleRate;
      float v = float(std::sin(phase));
      if (square > 0.0f) v = (1.0f - square) * v + square * (v >= 0.0f ? 0.7f : -0.7f);
      const float env = std::fmin(1.0f, t * 400.0f) * std::exp(-t * decay) * std::fmin(1.0f, float(b - i) / 200.0f);
      s[i] += v * gain * env;
    }
  }

  // Low-passed noise burst: cutoff falls from c0 to c1 (0..1 one-pole factor).
  void noise(float t0, float t1, float c0, float c1, float gain, float decay, uint32_t seed) {
    Lcg rng(seed);
    float y = 0.0f, y2 = 0.0f;
    const size_t a = size_t(t0 * kSampleRate), b = std::min(s.size(), size_t(t1 * kSampleRate));
    for (size_t i = a; i < b; ++i) {
      const float t = float(i - a) / kSampleRate;
      const float k = float(i - a) / float(b - a);
      const float c = c0 + (c1 - c0) * k;
      const float x = rng.unit() * 2.0f - 1.0f;
      y += c * (x - y);
      y2 += c * (y - y2);
      const float env = std::fmin(1.0f, t * 600.0f) * std::exp(-t * decay) * std::fmin(1.0f, float(b - i) / 200.0f);
      s[i] += y2 * gain * env;
    }
  }
};

// The sound for a file of the game's sound table, chosen by its name.
inline std::vector<float> makeSound(const std::string& path) {
  auto has = [&](const char* part) { return path.find(part) != std::string::npos; };
  if (has("ziki_tama_hasya")) {  // shot blip
    Synth x(0.08f);
    x.tone(0.0f, 0.08f, 1400.0f, 700.0f, 0.5f, 30.0f, 0.6f);
    return x.s;
  }
  if (has("ziki_tama_hit")) {  // hit tick
    Synth x(0.05f);
    x.noise(0.0f, 0.05f, 0.9f, 0.6f, 0.8f, 90.0f, 11);
    x.tone(0.0f, 0.03f, 2400.0f, 2000.0f, 0.25f, 120.0f);
    return x.s;
  }
  if (has("baku")) {  // explosions: each number longer, lower and heavier
    const int n = path[path.find("baku") + 4] - '0';
    const float len = 0.18f + 0.05f * float(n);
    Synth x(len);
    x.noise(0.0f, len, 0.55f - 0.06f * float(n), 0.04f, 0.9f + 0.1f * float(n), 9.0f - float(n), 100u + uint32_t(n));
    x.tone(0.0f, len, 140.0f - 12.0f * float(n), 45.0f, 0.15f * float(n), 8.0f);
    return x.s;
  }
  if (has("tame")) {  // charge tone, the one long sound
    Synth x(1.2f);
    x.tone(0.0f, 1.2f, 220.0f, 880.0f, 0.35f, 0.3f, 0.3f);
    x.tone(0.0f, 1.2f, 330.0f, 1320.0f, 0.15f, 0.3f);
    return x.s;
  }
  if (has("gazi_ok")) {  // gauge level reached
    Synth x(0.25f);
    x.tone(0.0f, 0.12f, 880.0f, 880.0f, 0.4f, 12.0f);
    x.tone(0.10f, 0.25f, 1320.0f, 1320.0f, 0.4f, 12.0f);
    return x.s;
  }
  if (has("power_shot_on")) {
    Synth x(0.4f);
    x.tone(0.0f, 0.4f, 300.0f, 1500.0f, 0.45f, 4.0f, 0.5f);
    x.noise(0.0f, 0.3f, 0.3f, 0.1f, 0.3f, 10.0f, 7);
    return x.s;
  }
  if (has("power_up")) {  // rising three-note chime
    Synth x(0.36f);
    x.tone(0.00f, 0.14f, 660.0f, 660.0f, 0.35f, 10.0f);
    x.tone(0.10f, 0.24f, 880.0f, 880.0f, 0.35f, 10.0f);
    x.tone(0.20f, 0.36f, 1320.0f, 1320.0f, 0.35f, 8.0f);
    return x.s;
  }
  if (has("bomb_up")) {
    Synth x(0.3f);
    x.tone(0.00f, 0.15f, 523.0f, 523.0f, 0.35f, 10.0f, 0.3f);
    x.tone(0.12f, 0.30f, 784.0f, 784.0f, 0.35f, 9.0f, 0.3f);
    return x.s;
  }
  if (has("shield_on")) {  // shimmer
    Synth x(0.32f);
    x.tone(0.0f, 0.32f, 1000.0f, 1400.0f, 0.25f, 6.0f);
    x.tone(0.0f, 0.32f, 1500.0f, 2100.0f, 0.2f, 6.0f);
    return x.s;
  }
  // option_noexit and anything else: a low refusal buzz
  Synth x(0.2f);
  x.tone(0.0f, 0.2f, 160.0f, 140.0f, 0.4f, 6.0f, 0.9f);
  return x.s;
}

}  // namespace testdata
