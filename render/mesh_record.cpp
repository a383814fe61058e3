/*
 * Turns a loaded .X model into a record that can be drawn, and frees it again. Storing fills
 * materials and textures in parallel, one entry per file material, and ends with two meshes: the
 * loaded one, which may keep vertex colours, and a copy in the plain drawing format. Drawing pairs
 * subset i with entry i of both lists. A non-null record.mesh is what marks a record as filled,
 * for release and drawing alike.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/d3dx.h"
#include "platform/platform.h"
#include "render/mesh.h"
#include "render/render.h"

using namespace platform;

namespace {

constexpr uint32_t kFvfColoured = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;  // 0x52
constexpr uint32_t kFvfDraw = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;         // 0x112

// One texture per picture file: each name is opened once, and every name
// that reaches a file already made shares its texture.
struct MaterialTextures {
  std::string modelPath;
  std::map<std::string, Texture*> byName;
  std::map<FileIdentity, Texture*> byFile;

  Texture* of(const std::string& name) {
    const auto known = byName.find(name);
    if (known != byName.end()) return known->second;
    // A null result is remembered too, so a picture that failed is not tried again for the next
    // material.
    return byName[name] = fromFile(name);
  }

  Texture* fromFile(const std::string& name) {
    DataFile file(name);
    if (file.isOpen()) {
      // Two spellings of one path miss in byName but meet here, through the identity of the opened
      // file.
      const auto made = byFile.find(file.identity());
      if (made != byFile.end()) return made->second;
    }
    Texture* texture = nullptr;
    createTextureFromDataFile(g.d3dDevice, file, &texture, name, modelPath);
    if (file.isOpen()) byFile[file.identity()] = texture;
    return texture;
  }
};

}  // namespace

int loadMesh(MeshRecord& record, const char* path) {
  std::vector<XLoad> loads = loadMeshesFromX({path});
  return storeLoadedMesh(record, path, loads[0]);
}

int storeLoadedMesh(MeshRecord& record, const char* path, XLoad& load) {
  // Leaving before releaseMesh is what lets a failed load keep the record's old model.
  if (!load.mesh) {
    // A missing model is normal; a model that is there but refused is not.
    if (!load.error.empty()) std::fprintf(stderr, "%s: not loaded: %s\n", path, load.error.c_str());
    return 0;
  }
  Mesh* loaded = load.mesh;
  // From here the record alone owns the mesh.
  load.mesh = nullptr;
  const std::vector<XMaterial>& fileMaterials = load.materials;

  releaseMesh(record);
  record.mesh = loaded;
  record.numMaterials = static_cast<uint32_t>(fileMaterials.size());
  record.textures.assign(record.numMaterials, nullptr);
  record.materials.resize(record.numMaterials);
  MaterialTextures textures{path, {}, {}};
  for (uint32_t i = 0; i < record.numMaterials; ++i) {
    Material m = fileMaterials[i].material;
    // Lit by the white ambient level alone, so ambient carries the colour.
    m.ambient = m.diffuse;
    record.materials[i] = m;
    const std::string& name = fileMaterials[i].textureFilename;
    if (name.empty()) continue;
    record.textures[i] = textures.of(name);
  }

  // A coloured mesh keeps its format and its file's normals. Others are converted and get computed
  // normals; if the clone fails, the mesh stays as loaded.
  if (record.mesh->fvf != kFvfColoured) {
    Mesh* copy = cloneMeshFVF(record.mesh, kFvfDraw);
    if (copy) {
      platform::releaseMesh(g.d3dDevice, record.mesh);
      record.mesh = copy;
      computeNormals(record.mesh);
    }
  }
  optimizeMeshInPlace(record.mesh);
  // Cloned after the optimising step, so that both meshes come from the optimised one.
  record.drawMesh = cloneMeshFVF(record.mesh, kFvfDraw);
  return 1;
}

void releaseMesh(MeshRecord& record) {
  if (!record.mesh) return;
  // Each texture once, however many materials share it.
  std::vector<Texture*> distinct = record.textures;
  // unique drops only neighbouring repeats, so sorting comes first: A, B, A becomes A, A, B, then
  // A, B.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (Texture* t : distinct) releaseTexture(g.d3dDevice, t);
  record.textures.clear();
  record.materials.clear();
  platform::releaseMesh(g.d3dDevice, record.mesh);
  platform::releaseMesh(g.d3dDevice, record.drawMesh);
  // Nulling the mesh makes a second release return at once.
  record.mesh = nullptr;
  record.drawMesh = nullptr;
  record.numMaterials = 0;
}

// Material and texture stay set on the device after the last subset; the next draw has to set its
// own.
void renderMeshEx(const MeshRecord& record, const Material* materials, bool fromLoadedMesh) {
  Mesh* source = fromLoadedMesh ? record.mesh : record.drawMesh;
  if (!record.mesh || !source) return;
  // Never read past what the record holds, nor past the scratch block a
  // tinted draw passes in.
  size_t count = std::min<size_t>(record.numMaterials,
                                  std::min(record.materials.size(), record.textures.size()));
  if (materials) {
    // With 40 materials in the record and a 30-entry scratch block, entries 0 to 29 are read.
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
