// .X files parsed in this process: material references inlined, the file
// read by assimp, and the scene turned back into the form the game expects:
// the file's own coordinates, winding and texture v, every mesh merged with
// its frame transforms, one material id per face. Only the loader's child
// processes call this (a corrupt file may crash assimp).
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/text_encoding.h"
#include "platform/xfile_model.h"
#include "platform/xfile_references.h"

namespace platform::detail {

namespace {

bool exactIdentity(const aiMatrix4x4& m) {
  const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float* p = &m.a1;
  for (int i = 0; i < 16; ++i)
    if (p[i] != id[i]) return false;
  return true;
}

// The colour conversion of the original helper kit: clamp, then round.
uint32_t colorByte(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 0xFF;
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

uint32_t packColor(const aiColor4D& c) {
  return colorByte(c.a) << 24 | colorByte(c.r) << 16 | colorByte(c.g) << 8 | colorByte(c.b);
}

ColorValue colorOf(const aiMaterial* m, const char* key, unsigned type, unsigned index,
                   bool hasAlpha) {
  aiColor4D c(0.0f, 0.0f, 0.0f, 1.0f);
  if (hasAlpha) {
    m->Get(key, type, index, c);
  } else {
    aiColor3D rgb(0.0f, 0.0f, 0.0f);
    if (m->Get(key, type, index, rgb) == AI_SUCCESS) c = aiColor4D(rgb.r, rgb.g, rgb.b, 1.0f);
  }
  return {c.r, c.g, c.b, c.a};
}

// The first texture the material names, whatever role assimp gave it.
std::string firstTextureName(const aiMaterial* m) {
  for (unsigned i = 0; i < m->mNumProperties; ++i) {
    const aiMaterialProperty* prop = m->mProperties[i];
    if (std::strcmp(prop->mKey.C_Str(), "$tex.file") != 0 || prop->mIndex != 0) continue;
    aiString name;
    if (aiGetMaterialString(m, "$tex.file", prop->mSemantic, prop->mIndex, &name) == AI_SUCCESS)
      return std::string(name.C_Str(), name.length);
  }
  return std::string();
}

XMaterial convertMaterial(const aiMaterial* m) {
  XMaterial out;
  out.material.diffuse = colorOf(m, AI_MATKEY_COLOR_DIFFUSE, true);
  out.material.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  out.material.specular = colorOf(m, AI_MATKEY_COLOR_SPECULAR, false);
  out.material.emissive = colorOf(m, AI_MATKEY_COLOR_EMISSIVE, false);
  float power = 0.0f;
  m->Get(AI_MATKEY_SHININESS, power);
  out.material.power = power;
  out.textureFilename = shiftJisToUtf8(firstTextureName(m));
  return out;
}

struct VertexKey {
  MeshVertex v;
  bool operator==(const VertexKey& o) const { return std::memcmp(&v, &o.v, sizeof v) == 0; }
};
struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&k.v);
    size_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k.v; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
};

struct Converter {
  const aiScene* scene;
  LoadedModel* out;
  std::vector<int> materialMap;  // scene material -> our material id
  bool anyNormals = false;
  bool anyColors = false;
  bool anyTexCoords = false;
  bool tooLarge = false;
  uint64_t corners = 0;

  void node(const aiNode* n, const aiMatrix4x4& parent, int depth) {
    if (tooLarge || depth > 256) return;
    const aiMatrix4x4 world = parent * n->mTransformation;
    const bool identity = exactIdentity(world);
    aiMatrix3x3 normalMatrix(world);
    normalMatrix.Inverse().Transpose();
    // assimp lists one mesh per material; vertices they share in the file
    // are shared again here, as long as every component matches exactly.
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> shared;
    for (unsigned i = 0; i < n->mNumMeshes && !tooLarge; ++i) {
      if (n->mMeshes[i] >= scene->mNumMeshes) continue;
      mesh(scene->mMeshes[n->mMeshes[i]], world, normalMatrix, identity, shared);
    }
    for (unsigned i = 0; i < n->mNumChildren; ++i)
      if (n->mChildren[i]) node(n->mChildren[i], world, depth + 1);
  }

  void mesh(const aiMesh* m, const aiMatrix4x4& world, const aiMatrix3x3& normalMatrix,
            bool identity, std::unordered_map<VertexKey, uint32_t, VertexKeyHash>& shared) {
    corners += m->mNumVertices;
    if (corners > kMaxXVertices * 4ull || out->mesh.attributes.size() > kMaxXFaces) {
      tooLarge = true;
      return;
    }
    const bool normals = m->HasNormals();
    const bool colors = m->HasVertexColors(0);
    const bool tex = m->HasTextureCoords(0);
    anyNormals |= normals;
    anyColors |= colors;
    anyTexCoords |= tex;
    uint32_t material = 0;
    if (m->mMaterialIndex < materialMap.size() && materialMap[m->mMaterialIndex] >= 0)
      material = static_cast<uint32_t>(materialMap[m->mMaterialIndex]);

    std::vector<uint32_t> local(m->mNumVertices);
    for (unsigned i = 0; i < m->mNumVertices; ++i) {
      MeshVertex v{};
      aiVector3D p = m->mVertices[i];
      aiVector3D nrm = normals ? m->mNormals[i] : aiVector3D(0.0f, 0.0f, 0.0f);
      if (!identity) {
        p = world * p;
        if (normals) {
          nrm = normalMatrix * nrm;
          // A flattening frame has no inverse: such a normal is unknown.
          const float len = nrm.Length();
          if (len > 0.0f && std::isfinite(len))
            nrm /= len;
          else
            nrm = aiVector3D(0.0f, 0.0f, 0.0f);
        }
      }
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
      v.nx = nrm.x;
      v.ny = nrm.y;
      v.nz = nrm.z;
      v.diffuse = colors ? packColor(m->mColors[0][i]) : 0xFFFFFFFFu;
      if (tex) {
        v.u = m->mTextureCoords[0][i].x;
        v.v = m->mTextureCoords[0][i].y;
      }
      auto found = shared.emplace(VertexKey{v}, static_cast<uint32_t>(out->mesh.vertices.size()));
      if (found.second) {
        if (out->mesh.vertices.size() >= kMaxXVertices) {
          tooLarge = true;
          return;
        }
        out->mesh.vertices.push_back(v);
      }
      local[i] = found.first->second;
    }
    // Polygons become fans from their first corner, in the file's order.
    for (unsigned f = 0; f < m->mNumFaces; ++f) {
      const aiFace& face = m->mFaces[f];
      for (unsigned k = 2; k < face.mNumIndices; ++k) {
        const unsigned a = face.mIndices[0], b = face.mIndices[k - 1], c = face.mIndices[k];
        if (a >= local.size() || b >= local.size() || c >= local.size()) continue;
        if (out->mesh.attributes.size() >= kMaxXFaces) {
          tooLarge = true;
          return;
        }
        out->mesh.indices.push_back(local[a]);
        out->mesh.indices.push_back(local[b]);
        out->mesh.indices.push_back(local[c]);
        out->mesh.attributes.push_back(material);
      }
    }
  }
};

bool convertScene(const aiScene* scene, LoadedModel& out) {
  if (!scene || !scene->mRootNode || scene->mNumMeshes == 0) return false;
  if (scene->mNumMaterials > kMaxXMaterials) return false;
  Converter conv{scene, &out, {}};
  // assimp adds an unnamed grey material when the file has none; the file's
  // own materials always carry a name property, even an empty one.
  conv.materialMap.assign(scene->mNumMaterials, -1);
  for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
    const aiMaterial* m = scene->mMaterials[i];
    aiString name;
    if (!m || m->Get(AI_MATKEY_NAME, name) != AI_SUCCESS) continue;
    conv.materialMap[i] = static_cast<int>(out.materials.size());
    out.materials.push_back(convertMaterial(m));
  }
  conv.node(scene->mRootNode, aiMatrix4x4(), 0);
  if (conv.tooLarge || out.mesh.attributes.empty()) return false;
  uint32_t fvf = D3DFVF_XYZ;
  if (conv.anyNormals) fvf |= D3DFVF_NORMAL;
  if (conv.anyColors) fvf |= D3DFVF_DIFFUSE;
  if (conv.anyTexCoords) fvf |= D3DFVF_TEX1;
  out.mesh.fvf = fvf;
  return true;
}

}  // namespace

bool importInProcess(const void* data, size_t size, LoadedModel& out, std::string& error) {
  try {
    std::vector<uint8_t> rewritten;
    switch (detail::inlineMaterialReferences(static_cast<const uint8_t*>(data), size, kMaxXFileBytes,
                                             rewritten, error)) {
      case detail::MaterialLists::Refused:
        return false;
      case detail::MaterialLists::Rewritten:
        data = rewritten.data();
        size = rewritten.size();
        break;
      case detail::MaterialLists::Unchanged:
        break;
    }
    Assimp::Importer importer;
    // The reader turns the file's left-handed data right-handed and flips v;
    // these steps turn it back (both are sign changes, so exact for the
    // coordinates and the winding; v comes back as 1 - (1 - v)).
    const unsigned flags = aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder | aiProcess_FlipUVs;
    const aiScene* scene = importer.ReadFileFromMemory(data, size, flags, "x");
    // The scene holds what it needs; an unpacked file may be most of the
    // child's memory.
    rewritten = std::vector<uint8_t>();
    if (!scene) {
      error = importer.GetErrorString();
      return false;
    }
    if (!convertScene(scene, out)) {
      error = "the model has no faces, or more than the loader takes";
      return false;
    }
    return true;
  } catch (...) {
    error = "the .X reader gave up on the file";
    return false;
  }
}

}  // namespace platform::detail
