/*
 * Builds a 44-byte RIFF/WAVE header field by field, low byte first whatever the host's byte order,
 * and appends the samples.
 */
#include "tests/support/wav_writer.h"

namespace testsupport {
namespace {

void put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

}  // namespace

std::string pcmWav(uint32_t rate, uint16_t channels, uint16_t bits, const std::string& samples,
                   std::optional<uint32_t> claimedDataBytes) {
  const uint32_t frameBytes = uint32_t(channels) * bits / 8;
  std::string s = "RIFF";
  // The 44 header bytes less the first 8, plus the real sample bytes: 4 of them give 40, even when
  // claimedDataBytes says otherwise.
  put32(s, static_cast<uint32_t>(36 + samples.size()));
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, channels);
  put32(s, rate);
  put32(s, rate * frameBytes);
  put16(s, frameBytes);
  put16(s, bits);
  s += "data";
  put32(s, claimedDataBytes.value_or(static_cast<uint32_t>(samples.size())));
  return s + samples;
}

}  // namespace testsupport
