// The mesh operations the model loader offers: format copy, normals,
// compaction with the attribute sort, and release; and the count of what
// the meshes they make hold, for the geometry budget.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/d3dx.h"

namespace platform {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::atomic<size_t> gGeometryHeld{0};

struct Vec {
  float x, y, z;
};

Vec position(const MeshVertex& v) { return {v.x, v.y, v.z}; }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

size_t meshGeometryBytes(const Mesh* mesh) {
  if (!mesh) return 0;
  return mesh->vertices.size() * sizeof(MeshVertex) + mesh->indices.size() * sizeof(uint32_t) +
         mesh->attributes.size() * sizeof(uint32_t) + mesh->subsets.size() * sizeof(AttributeRange);
}

size_t geometryHeld() { return gGeometryHeld.load(); }

void detail::chargeGeometry(Mesh* mesh) {
  const size_t now = meshGeometryBytes(mesh);
  gGeometryHeld += now;
  gGeometryHeld -= size_t(mesh->chargedBytes);
  mesh->chargedBytes = now;
}

Mesh* cloneMeshFVF(const Mesh* mesh, uint32_t fvf) {
  if (!mesh) return nullptr;
  Mesh* copy = new Mesh;
  copy->fvf = fvf;
  copy->vertices = mesh->vertices;
  copy->indices = mesh->indices;
  copy->attributes = mesh->attributes;
  copy->subsets = mesh->subsets;
  // A component the new format lacks, or the old one never had, starts from
  // its neutral value.
  const bool keepNormal = (fvf & D3DFVF_NORMAL) && (mesh->fvf & D3DFVF_NORMAL);
  const bool keepColor = (fvf & D3DFVF_DIFFUSE) && (mesh->fvf & D3DFVF_DIFFUSE);
  const bool keepTex = (fvf & D3DFVF_TEX1) && (mesh->fvf & D3DFVF_TEX1);
  for (MeshVertex& v : copy->vertices) {
    if (!keepNormal) v.nx = v.ny = v.nz = 0.0f;
    if (!keepColor) v.diffuse = kWhite;
    if (!keepTex) v.u = v.v = 0.0f;
  }
  detail::chargeGeometry(copy);
  return copy;
}

// Face normal: cross(v1 - v0, v2 - v0). With the faces wound clockwise as seen
// from the front (the left-handed convention), this points out of the front.
// Summing the unnormalised products weights each face by its area.
void computeNormals(Mesh* mesh) {
  if (!mesh) return;
  std::vector<MeshVertex>& verts = mesh->vertices;
  const size_t count = verts.size();
  std::vector<Vec> sum(count, Vec{0.0f, 0.0f, 0.0f});
  const size_t faces = mesh->indices.size() / 3;
  for (size_t f = 0; f < faces; ++f) {
    const uint32_t i0 = mesh->indices[f * 3];
    const uint32_t i1 = mesh->indices[f * 3 + 1];
    const uint32_t i2 = mesh->indices[f * 3 + 2];
    if (i0 >= count || i1 >= count || i2 >= count) continue;
    const Vec p0 = position(verts[i0]);
    const Vec n = cross(sub(position(verts[i1]), p0), sub(position(verts[i2]), p0));
    for (uint32_t i : {i0, i1, i2}) {
      sum[i].x += n.x;
      sum[i].y += n.y;
      sum[i].z += n.z;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const Vec s = sum[i];
    const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    MeshVertex& v = verts[i];
    if (length > 0.0f && std::isfinite(length)) {
      v.nx = s.x / length;
      v.ny = s.y / length;
      v.nz = s.z / length;
    } else {
      v.nx = v.ny = v.nz = 0.0f;
    }
  }
  mesh->gpuDirty = true;
}

void optimizeMeshInPlace(Mesh* mesh) {
  if (!mesh) return;
  const size_t vertexCount = mesh->vertices.size();
  size_t faces = std::min(mesh->indices.size() / 3, mesh->attributes.size());

  // A face that names a vertex outside the mesh cannot be drawn: drop it.
  std::vector<uint32_t> order;
  order.reserve(faces);
  for (size_t f = 0; f < faces; ++f) {
    const uint32_t* idx = &mesh->indices[f * 3];
    if (idx[0] < vertexCount && idx[1] < vertexCount && idx[2] < vertexCount)
      order.push_back(static_cast<uint32_t>(f));
  }
  std::stable_sort(order.begin(), order.end(), [mesh](uint32_t a, uint32_t b) {
    return mesh->attributes[a] < mesh->attributes[b];
  });

  constexpr uint32_t kUnused = 0xFFFFFFFFu;
  std::vector<uint32_t> remap(vertexCount, kUnused);
  for (uint32_t f : order)
    for (int k = 0; k < 3; ++k) remap[mesh->indices[f * 3 + k]] = 0;
  std::vector<MeshVertex> vertices;
  for (size_t i = 0; i < vertexCount; ++i) {
    if (remap[i] == kUnused) continue;
    remap[i] = static_cast<uint32_t>(vertices.size());
    vertices.push_back(mesh->vertices[i]);
  }

  std::vector<uint32_t> indices;
  std::vector<uint32_t> attributes;
  indices.reserve(order.size() * 3);
  attributes.reserve(order.size());
  for (uint32_t f : order) {
    for (int k = 0; k < 3; ++k) indices.push_back(remap[mesh->indices[f * 3 + k]]);
    attributes.push_back(mesh->attributes[f]);
  }

  std::vector<AttributeRange> subsets;
  for (uint32_t f = 0; f < attributes.size(); ++f) {
    if (subsets.empty() || subsets.back().attribId != attributes[f])
      subsets.push_back({attributes[f], f, 0});
    ++subsets.back().faceCount;
  }

  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  mesh->attributes = std::move(attributes);
  mesh->subsets = std::move(subsets);
  mesh->gpuDirty = true;
  if (mesh->chargedBytes) detail::chargeGeometry(mesh);
}

void releaseMesh(Device* device, Mesh* mesh) {
  if (!mesh) return;
  if (device) device->releaseMeshBuffers(mesh);
  gGeometryHeld -= size_t(mesh->chargedBytes);
  delete mesh;
}

}  // namespace platform
