// One loaded .X model, as the state block holds it. Loading, release and
// drawing are render's (render/mesh_record.h). An empty record (mesh null)
// draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device.h"

struct MeshRecord {
  platform::Mesh* mesh = nullptr;      // as loaded (keeps vertex colours of 0x52 models)
  platform::Mesh* drawMesh = nullptr;  // copy in format XYZ | NORMAL | TEX1 (0x112)
  std::vector<platform::Texture*> textures;    // one per material, null = untextured
  std::vector<platform::Material> materials;   // ambient = diffuse
  uint32_t numMaterials = 0;                   // also the number of subsets drawn
};
