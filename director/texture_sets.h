// Every picture a screen or a stage start loads, as (slot, file) rows in load
// order. A row's slot is the texture handle in g that the picture goes to.
#pragma once

#include "platform/device.h"

struct TextureFile {
  platform::Texture** slot;
  const char* path;
};

struct TextureSet {
  const TextureFile* rows;
  int count;
};

// Screens, loaded on the screen's first frame.
extern const TextureSet kTitleTextures;       // texScreen 0..3
extern const TextureSet kRankingTextures;     // texScreen 0..9
extern const TextureSet kOptionsTextures;     // texScreen 0..16
extern const TextureSet kShipSelectTextures;  // texScreen 0..1
extern const TextureSet kDigitTextures;       // texDigit 0..9

// A stage start with set-up loads, in this order: kStageTextures (laser ..
// texScreen 8), kStageScoreLabel or kStageHitCountLabel (texScreen 9),
// kStageTexturesTail (texScreen 10..16), kStage5Label (texScreen 17, stage 5
// only), the letter set, then kPlayerShotTextures[selectedShip - 1].
extern const TextureSet kStageTextures;
extern const TextureFile kStageScoreLabel;
extern const TextureFile kStageHitCountLabel;
extern const TextureSet kStageTexturesTail;
extern const TextureFile kStage5Label;
extern const TextureSet kPlayerShotTextures[3];
