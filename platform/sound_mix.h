// How a path's and the master's volumes become mixer settings, and a tap on
// the mixed output (for level checks). Not for the game.
#pragma once

#include <cstdint>

namespace platform::detail {

// The mixer applies gains of at most 1 per channel; whatever the total gain
// holds above 1 goes to a saturating stage after the mix.
struct MixGains {
  int channelVolume;  // 0..128 (SDL_mixer's scale)
  float postGain;     // >= 1
};
MixGains splitGain(int32_t pathHundredthsDb, int32_t masterHundredthsDb);

// Multiplies and clamps to the 16-bit range instead of wrapping.
void applyPostGain(int16_t* samples, int count, float gain);

// Called from the audio thread with each finished buffer (interleaved stereo).
using OutputTap = void (*)(const int16_t* samples, int count, void* user);
void setOutputTap(OutputTap tap, void* user);

}  // namespace platform::detail
