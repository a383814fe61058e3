// WAV files for the sound tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

// A PCM RIFF/WAVE file around the sample bytes (little-endian, channels
// interleaved). claimedDataBytes, when given, is what the data chunk says it
// holds in place of the bytes it does hold.
std::string pcmWav(uint32_t rate, uint16_t channels, uint16_t bits, const std::string& samples,
                   std::optional<uint32_t> claimedDataBytes = std::nullopt);

}  // namespace testsupport
