// The 15 sound effects: request flag, file, segment slot, audio path, volume.
#pragma once

#include <cstdint>

struct SoundEntry {
  uint8_t* flag;      // the request byte; null for sndCharge, the one int request
  const char* file;
  int segment;        // index into soundSegments
  int audioPath;      // index into audioPaths
  int32_t volume;     // audio-path volume, hundredths of a decibel
};

// The stage sounds in the order the sound service tests them.
constexpr int kStageSoundCount = 14;
extern const SoundEntry kStageSounds[kStageSoundCount];
// Served only on the options screen.
extern const SoundEntry kOptionRefusedSound;

// Segment indices in the order start-up loads them.
extern const int kSoundLoadOrder[15];

// The entry whose segment is `segment` (0..14); kOptionRefusedSound for any
// index no stage sound uses.
const SoundEntry& soundBySegment(int segment);
