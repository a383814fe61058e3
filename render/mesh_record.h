// One loaded .X model. An empty record (mesh null) draws nothing.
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

// Loads a .X model into the record: 1 = loaded, 0 = not (record untouched).
// A record that held a model releases it first.
int loadMesh(MeshRecord& record, const char* path);
// Releases textures, materials and both meshes; an empty record is left as is.
void releaseMesh(MeshRecord& record);
// Draws every subset of drawMesh with its material and texture, under the
// caller's world transform and lighting. An empty record draws nothing.
void renderMesh(const MeshRecord& record);
// The same with other materials (tinted copies, one per material) and/or from
// the mesh as loaded (keeps vertex colours). materials null = the record's;
// other materials are read for at most the 30 entries of the scratch block.
void renderMeshEx(const MeshRecord& record, const platform::Material* materials,
                  bool fromLoadedMesh);
