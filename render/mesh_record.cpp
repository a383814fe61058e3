/*
 * Loads a model file into a record and draws it one material subset at a time. Loading reads the
 * file before it releases the old contents, so a refused file leaves the record usable. A non-null
 * mesh marks a record as filled; release and drawing both test it first.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/d3dx.h"
#include "render/mesh.h"
#include "render/render.h"

using namespace platform;

namespace {

constexpr uint32_t kFvfColoured = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;  // 0x52
constexpr uint32_t kFvfDraw = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;         // 0x112

}  // namespace

int loadMesh(MeshRecord& record, const char* path) {
  Mesh* loaded = nullptr;
  std::vector<XMaterial> fileMaterials;
  std::string error;
  if (!loadMeshFromX(path, &loaded, &fileMaterials, &error) || !loaded) {
    // A missing model is normal; a model that is there but refused is not.
    if (!error.empty()) std::fprintf(stderr, "%s: not loaded: %s\n", path, error.c_str());
    return 0;
  }

  // This also zeroes numMaterials, so the new count has to be written after it.
  releaseMesh(record);
  record.mesh = loaded;
  record.numMaterials = static_cast<uint32_t>(fileMaterials.size());
  // Slots start null because a material without a file name never writes its own.
  record.textures.assign(record.numMaterials, nullptr);
  record.materials.resize(record.numMaterials);
  for (uint32_t i = 0; i < record.numMaterials; ++i) {
    Material m = fileMaterials[i].material;
    // Lit by the white ambient level alone, so ambient carries the colour.
    m.ambient = m.diffuse;
    record.materials[i] = m;
    if (!fileMaterials[i].textureFilename.empty())
      createTextureFromFile(g.d3dDevice, fileMaterials[i].textureFilename.c_str(),
                            &record.textures[i]);
  }

  // A mesh with vertex colours keeps them for draws from record.mesh. Other formats become
  // position, normal and texture coordinate with fresh normals; if that clone fails, the loaded
  // mesh stays.
  if (record.mesh->fvf != kFvfColoured) {
    Mesh* copy = cloneMeshFVF(record.mesh, kFvfDraw);
    if (copy) {
      platform::releaseMesh(g.d3dDevice, record.mesh);
      record.mesh = copy;
      computeNormals(record.mesh);
    }
  }
  // Cloning comes last so that drawMesh is made from the optimised mesh.
  optimizeMeshInPlace(record.mesh);
  record.drawMesh = cloneMeshFVF(record.mesh, kFvfDraw);
  return 1;
}

void releaseMesh(MeshRecord& record) {
  if (!record.mesh) return;
  for (Texture*& t : record.textures) releaseTextureSlot(&t);
  record.textures.clear();
  record.materials.clear();
  platform::releaseMesh(g.d3dDevice, record.mesh);
  platform::releaseMesh(g.d3dDevice, record.drawMesh);
  record.mesh = nullptr;
  record.drawMesh = nullptr;
  record.numMaterials = 0;
}

void renderMeshEx(const MeshRecord& record, const Material* materials, bool fromLoadedMesh) {
  Mesh* source = fromLoadedMesh ? record.mesh : record.drawMesh;
  if (!record.mesh || !source) return;
  // Never read past what the record holds, nor past the scratch block a
  // tinted draw passes in.
  size_t count = std::min<size_t>(record.numMaterials,
                                  std::min(record.materials.size(), record.textures.size()));
  if (materials) {
    // A bare pointer carries no length: with 40 materials and a 30-entry block, subsets 0 to 29
    // are drawn.
    count = std::min<size_t>(count, kMaterialScratch);
  } else {
    materials = record.materials.data();
  }
  Device* dev = g.d3dDevice;
  for (uint32_t i = 0; i < count; ++i) {
    dev->setMaterial(materials[i]);
    dev->setTexture(0, record.textures[i]);
    dev->drawSubset(source, i);
  }
}

void renderMesh(const MeshRecord& record) { renderMeshEx(record, nullptr, false); }
