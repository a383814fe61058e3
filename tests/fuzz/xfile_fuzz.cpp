// Any bytes handed to the .X loader must come back as a valid model or a
// clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/xfile_references.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader rewrites material references in its child process, out of
  // the fuzzer's sight; run the rewriting here as well.
  std::vector<uint8_t> rewritten;
  std::string why;
  platform::detail::inlineMaterialReferences(data, size, 1u << 24, rewritten, why);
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
