/*
 * Ties the sound effects to their request bytes, wave files, segment slots, audio paths and
 * volumes, and fixes the order in which they load. Start-up walks kSoundLoadOrder and turns each
 * index back into an entry through soundBySegment.
 */
#include "frame/sound_table.h"

#include "core/game_state.h"

const SoundEntry kStageSounds[kStageSoundCount] = {
    {&g.sndBombUp, "Wave/bomb_up.wav", 6, 3, 0},
    {&g.sndGaugeLevel, "Wave/gazi_ok.wav", 3, 3, 0},
    {&g.sndPowerShot, "Wave/power_shot_on.wav", 4, 3, 0},
    {&g.sndPowerUp, "Wave/power_up.wav", 7, 3, 0},
    {&g.sndShield, "Wave/shield_on.wav", 5, 3, 0},
    {&g.sndShot, "Wave/ziki_tama_hasya.wav", 0, 1, -900},
    {&g.sndShotHit, "Wave/ziki_tama_hit.wav", 1, 2, -900},
    {&g.sndExplosion1, "Wave/baku1.wav", 8, 3, 0},
    {&g.sndExplosion2, "Wave/baku2.wav", 9, 3, 0},
    {&g.sndExplosion3, "Wave/baku3.wav", 10, 3, 0},
    {&g.sndExplosion4, "Wave/baku4.wav", 11, 3, 0},
    {&g.sndExplosion5, "Wave/baku5.wav", 12, 3, 0},
    {&g.sndExplosion6, "Wave/baku6.wav", 14, 3, 0},
    {nullptr, "Wave/tame.wav", 13, 3, 0},  // sndCharge
};

const SoundEntry kOptionRefusedSound = {&g.sndOptionRefused, "Wave/option_noexit.wav", 2, 0, 0};

// bomb_up, gazi_ok, option_noexit, power_shot_on, power_up, shield_on,
// ziki_tama_hasya, ziki_tama_hit, baku1 to baku5, tame, baku6
const int kSoundLoadOrder[15] = {6, 3, 2, 4, 7, 5, 0, 1, 8, 9, 10, 11, 12, 13, 14};

// Searches on the segment field because table position and segment differ: the entry at position 0
// has segment 6. Segment 2 is in no stage entry, so it falls through to the refused-option sound.
const SoundEntry& soundBySegment(int segment) {
  for (const SoundEntry& sound : kStageSounds) {
    if (sound.segment == segment) return sound;
  }
  return kOptionRefusedSound;
}
