// The 74 models start-up loads, in load order.
#pragma once

#include "render/mesh_record.h"

struct ModelFile {
  MeshRecord* record;
  const char* path;
};

constexpr int kModelFileCount = 74;
extern const ModelFile kModelFiles[kModelFileCount];

// The vortex picture is loaded right after this row (the last boss-2 model).
constexpr int kVortexLoadAfter = 13;
extern const char* const kVortexPicture;
