// Any bytes handed to the .X loader must come back as a valid model or a
// clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/d3dx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Mesh* mesh = nullptr;
  std::vector<platform::XMaterial> materials;
  if (!platform::loadMeshFromXMemory(data, size, &mesh, &materials)) {
    if (mesh) std::abort();
    return 0;
  }
  const size_t vertices = mesh->vertices.size();
  if (mesh->indices.size() != mesh->attributes.size() * 3) std::abort();
  for (uint32_t i : mesh->indices)
    if (i >= vertices) std::abort();
  platform::Mesh* copy = platform::cloneMeshFVF(mesh, 0x112);
  platform::computeNormals(copy);
  platform::optimizeMeshInPlace(copy);
  platform::releaseMesh(nullptr, copy);
  platform::releaseMesh(nullptr, mesh);
  return 0;
}
