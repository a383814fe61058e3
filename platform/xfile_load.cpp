// .X model loading. The file is parsed by assimp and turned back into the
// form the game expects: the file's own coordinates, winding and texture v,
// every mesh merged with its frame transforms, one material id per face.
//
// assimp's .X reader trusts the indices it reads (skin weights in
// particular) and can write out of bounds on a corrupt file, so the parse
// runs in a child process that hands the finished model back through a pipe.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/d3dx.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "platform/xfile_references.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. Either way
// limitChildMemory then sets no limit.
#define VQR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQR_ASAN 1
#endif
#endif

namespace platform {

namespace {

// Bounds the file read, the rewritten text of inlined materials, and the texture names' share of
// the child's report.
constexpr size_t kMaxFileBytes = 256u << 20;
constexpr size_t kMaxMaterials = 1u << 16;

// What the child builds and the parent rebuilds from the pipe. The mesh holds three indices and
// one attribute per face; the attribute is a position in materials.
struct LoadedModel {
  Mesh mesh;
  std::vector<XMaterial> materials;
};

// ---- scene -> model ------------------------------------------------------------

bool exactIdentity(const aiMatrix4x4& m) {
  // Compared without tolerance: only a transform that changes nothing may skip the arithmetic in
  // Converter::mesh, which keeps those coordinates bit for bit.
  const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float* p = &m.a1;
  for (int i = 0; i < 16; ++i)
    if (p[i] != id[i]) return false;
  return true;
}

// The colour conversion of the original helper kit: clamp, then round.
uint32_t colorByte(float c) {
  // Written as a negated test so that NaN also ends up as 0; converting NaN to an integer would be
  // undefined.
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 0xFF;
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// Packs as 0xAARRGGBB: opaque red (1, 0, 0, 1) becomes 0xFFFF0000.
uint32_t packColor(const aiColor4D& c) {
  return colorByte(c.a) << 24 | colorByte(c.r) << 16 | colorByte(c.g) << 8 | colorByte(c.b);
}

ColorValue colorOf(const aiMaterial* m, const char* key, unsigned type, unsigned index,
                   bool hasAlpha) {
  // Opaque black stands when the material lacks the property.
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
    // Passing the property's own semantic to the lookup below is what makes the role irrelevant.
    // Only index 0 of a role counts.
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

// Compares raw bytes, so 0.0 and -0.0 are different vertices while a NaN matches the same NaN.
// Fields a mesh does not supply must therefore hold fixed values, which Converter::mesh sees to.
struct VertexKey {
  MeshVertex v;
  bool operator==(const VertexKey& o) const { return std::memcmp(&v, &o.v, sizeof v) == 0; }
};
struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&k.v);
    // Hashes exactly the bytes that operator== compares, so equal keys have equal hashes. Changing
    // one means changing the other.
    size_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k.v; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
};

// Walks the frame tree and appends every mesh it meets to one model. Once tooLarge is set the walk
// winds down, and convertScene discards the partial result.
struct Converter {
  const aiScene* scene;
  LoadedModel* out;
  std::vector<int> materialMap;  // scene material -> our material id
  bool anyNormals = false;
  bool anyColors = false;
  bool anyTexCoords = false;
  bool tooLarge = false;
  // Counts vertices before merging, so the work stays bounded even when nearly all of them turn
  // out to be duplicates.
  uint64_t corners = 0;

  void node(const aiNode* n, const aiMatrix4x4& parent, int depth) {
    // The depth limit bounds the recursion on the stack. Frames below it are left out without
    // failing the model.
    if (tooLarge || depth > 256) return;
    // Vectors are multiplied on the right, so a frame's own transform applies first and its
    // parent's after it.
    const aiMatrix4x4 world = parent * n->mTransformation;
    const bool identity = exactIdentity(world);
    aiMatrix3x3 normalMatrix(world);
    // The inverse transpose keeps normals perpendicular under uneven scaling: a frame that
    // stretches x by 2 multiplies the normal's x by 1/2. The length changes too, hence the
    // normalizing in mesh.
    normalMatrix.Inverse().Transpose();
    // assimp lists one mesh per material; vertices they share in the file
    // are shared again here, as long as every component matches exactly.
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> shared;
    // The map lives for one node, so equal vertices are shared between the meshes of a frame but
    // not between frames.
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
    // Id 0 also serves meshes whose material was not kept. With an empty material list it is the
    // one id that deserialize accepts.
    uint32_t material = 0;
    if (m->mMaterialIndex < materialMap.size() && materialMap[m->mMaterialIndex] >= 0)
      material = static_cast<uint32_t>(materialMap[m->mMaterialIndex]);

    // Maps this mesh's vertex numbers to positions in the merged vertex list, for the faces below.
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
      // Missing colours become opaque white, and missing normals and texture coordinates stay
      // zero, so meshes with different contents fit one vertex layout.
      v.diffuse = colors ? packColor(m->mColors[0][i]) : 0xFFFFFFFFu;
      if (tex) {
        v.u = m->mTextureCoords[0][i].x;
        v.v = m->mTextureCoords[0][i].y;
      }
      // Offers the next free position as the index. If the vertex is already known, emplace keeps
      // the old entry and its index is used instead; only a new one is appended, so map and list
      // stay in step.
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
      // Corners 0 to 4 give (0,1,2), (0,2,3) and (0,3,4). Points and lines, with fewer than three
      // corners, give nothing.
      for (unsigned k = 2; k < face.mNumIndices; ++k) {
        const unsigned a = face.mIndices[0], b = face.mIndices[k - 1], c = face.mIndices[k];
        if (a >= local.size() || b >= local.size() || c >= local.size()) continue;
        if (out->mesh.attributes.size() >= kMaxXFaces) {
          tooLarge = true;
          return;
        }
        // Three indices and one attribute are always added together; the report stores only the
        // face count and relies on this ratio.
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
  if (scene->mNumMaterials > kMaxMaterials) return false;
  Converter conv{scene, &out, {}};
  // assimp adds an unnamed grey material when the file has none; the file's
  // own materials always carry a name property, even an empty one.
  conv.materialMap.assign(scene->mNumMaterials, -1);
  // Ids are handed out in scene order with the gaps closed: if only material 1 of three is
  // unnamed, the map becomes 0, -1, 1.
  for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
    const aiMaterial* m = scene->mMaterials[i];
    aiString name;
    if (!m || m->Get(AI_MATKEY_NAME, name) != AI_SUCCESS) continue;
    conv.materialMap[i] = static_cast<int>(out.materials.size());
    out.materials.push_back(convertMaterial(m));
  }
  conv.node(scene->mRootNode, aiMatrix4x4(), 0);
  if (conv.tooLarge || out.mesh.attributes.empty()) return false;
  // The format is the union over all meshes: one mesh with normals is enough to declare them for
  // the whole model.
  uint32_t fvf = D3DFVF_XYZ;
  if (conv.anyNormals) fvf |= D3DFVF_NORMAL;
  if (conv.anyColors) fvf |= D3DFVF_DIFFUSE;
  if (conv.anyTexCoords) fvf |= D3DFVF_TEX1;
  out.mesh.fvf = fvf;
  return true;
}

// Runs in the child. On false, error holds the reason and out may be partly filled.
bool importInProcess(const void* data, size_t size, LoadedModel& out, std::string& error) {
  // A failed allocation, as under the limit set by limitChildMemory, arrives here as an exception
  // and becomes a reason the parent can show.
  try {
    std::vector<uint8_t> rewritten;
    switch (detail::inlineMaterialReferences(static_cast<const uint8_t*>(data), size, kMaxFileBytes,
                                             rewritten, error)) {
      case detail::MaterialLists::Refused:
        return false;
      case detail::MaterialLists::Rewritten:
        // From here data points into rewritten, which therefore has to outlive the import.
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
    // Memory has no file name, so the "x" hint tells assimp which format to expect. The scene
    // belongs to importer and dies with it; convertScene copies everything it needs.
    const aiScene* scene = importer.ReadFileFromMemory(data, size, flags, "x");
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

// ---- the child's report --------------------------------------------------------

constexpr uint32_t kMagic = 0x58514D56;        // "VMQX"
constexpr uint32_t kFailureMagic = 0x4C494146;  // "FAIL", then why
// The parent accepts a failure report only up to this length plus the mark, so writer and reader
// must share the limit.
constexpr size_t kMaxReason = 1000;

// Copies the value's bytes as they lie in memory. That suits a pipe between a process and its
// fork, which share layout and byte order, but only for types without pointers.
template <typename T>
void put(std::vector<uint8_t>& buf, const T& value) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
  buf.insert(buf.end(), p, p + sizeof value);
}
void putBytes(std::vector<uint8_t>& buf, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  buf.insert(buf.end(), p, p + size);
}

// The order here must match deserialize field by field. Counts come first so the reader can check
// them before it allocates; the mark is repeated at the end to show that nothing is missing.
std::vector<uint8_t> serialize(const LoadedModel& model) {
  std::vector<uint8_t> buf;
  put(buf, kMagic);
  put(buf, model.mesh.fvf);
  put(buf, static_cast<uint32_t>(model.mesh.vertices.size()));
  put(buf, static_cast<uint32_t>(model.mesh.attributes.size()));
  put(buf, static_cast<uint32_t>(model.materials.size()));
  putBytes(buf, model.mesh.vertices.data(), model.mesh.vertices.size() * sizeof(MeshVertex));
  putBytes(buf, model.mesh.indices.data(), model.mesh.indices.size() * sizeof(uint32_t));
  putBytes(buf, model.mesh.attributes.data(), model.mesh.attributes.size() * sizeof(uint32_t));
  for (const XMaterial& m : model.materials) {
    put(buf, m.material);
    put(buf, static_cast<uint32_t>(m.textureFilename.size()));
    putBytes(buf, m.textureFilename.data(), m.textureFilename.size());
  }
  put(buf, kMagic);
  return buf;
}

struct Reader {
  const std::vector<uint8_t>& buf;
  size_t at = 0;
  bool take(void* dst, size_t size) {
    // at never passes the end, so the subtraction cannot wrap, whereas at + size could.
    if (size > buf.size() - at) return false;
    if (size) std::memcpy(dst, buf.data() + at, size);
    at += size;
    return true;
  }
  template <typename T>
  bool get(T& value) {
    return take(&value, sizeof value);
  }
};

bool deserialize(const std::vector<uint8_t>& buf, LoadedModel& out) {
  Reader r{buf};
  uint32_t magic = 0, fvf = 0, vertexCount = 0, faceCount = 0, materialCount = 0;
  if (!r.get(magic) || magic != kMagic || !r.get(fvf) || !r.get(vertexCount) ||
      !r.get(faceCount) || !r.get(materialCount))
    return false;
  // Checked before the resizes below, so a damaged report cannot demand huge allocations.
  if (vertexCount > kMaxXVertices || faceCount > kMaxXFaces || faceCount == 0 ||
      materialCount > kMaxMaterials)
    return false;
  out.mesh.fvf = fvf;
  out.mesh.vertices.resize(vertexCount);
  out.mesh.indices.resize(size_t{faceCount} * 3);
  out.mesh.attributes.resize(faceCount);
  if (!r.take(out.mesh.vertices.data(), vertexCount * sizeof(MeshVertex)) ||
      !r.take(out.mesh.indices.data(), out.mesh.indices.size() * sizeof(uint32_t)) ||
      !r.take(out.mesh.attributes.data(), faceCount * sizeof(uint32_t)))
    return false;
  // Every index and material id is checked, so users of the mesh can look them up directly. With 2
  // materials the ids 0 and 1 pass; with none only 0 does.
  for (uint32_t i : out.mesh.indices)
    if (i >= vertexCount) return false;
  for (uint32_t a : out.mesh.attributes)
    if (materialCount > 0 ? a >= materialCount : a != 0) return false;
  out.materials.resize(materialCount);
  for (XMaterial& m : out.materials) {
    uint32_t length = 0;
    // The length is compared with the bytes left before the string is resized to it.
    if (!r.get(m.material) || !r.get(length) || length > buf.size() - r.at) return false;
    m.textureFilename.resize(length);
    if (!r.take(&m.textureFilename[0], length)) return false;
  }
  // The closing mark has to be the very last thing: a short report fails, and so does one with
  // bytes left over.
  return r.get(magic) && magic == kMagic && r.at == buf.size();
}

void limitChildMemory() {
#ifndef VQR_ASAN
  // Leave the sanitizer's reserved address space alone; elsewhere a header
  // asking for absurd counts should fail an allocation, not swap the host.
  long pages = 0;
  // The first number in statm is the process's total address space in pages. If it cannot be read,
  // the limit is simply 2 GiB.
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t current = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  rlimit limit{};
  // RLIMIT_AS also counts what the child inherited from the fork, so the 2 GiB come on top: with
  // 300 MiB inherited, the limit is 2348 MiB. Only the calling process is limited, hence the call
  // after fork.
  limit.rlim_cur = limit.rlim_max = current + (rlim_t{2} << 30);
  setrlimit(RLIMIT_AS, &limit);
#endif
}

// write may accept only part of the data or be interrupted by a signal; both cases carry on from
// the first unsent byte.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The child parses and writes either a serialized model or a failure mark with a reason; the
// parent collects the bytes, reaps the child and judges the result. If pipe or fork fails, error
// is left as it was.
bool importIsolated(const void* data, size_t size, LoadedModel& out, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Writes out pending stdio output, so the child does not start with a copy of it in its buffers.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    // A crash report from the parser is of no use to the player.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    limitChildMemory();
    LoadedModel model;
    std::string why;
    int status = 1;
    // The input needs no sending: after fork the child sees the same bytes at the same address.
    if (importInProcess(data, size, model, why)) {
      const std::vector<uint8_t> buf = serialize(model);
      if (writeAll(fds[1], buf.data(), buf.size())) status = 0;
    } else {
      std::vector<uint8_t> buf;
      put(buf, kFailureMagic);
      putBytes(buf, why.data(), std::min(why.size(), kMaxReason));
      writeAll(fds[1], buf.data(), buf.size());
    }
    close(fds[1]);
    // Ends the child without running exit handlers or static destructors, which belong to the
    // parent's state.
    _exit(status);
  }
  // While the parent held its own write end open, the read loop would never see the end of the
  // data.
  close(fds[1]);
  std::vector<uint8_t> buf;
  // Largest honest report: every vertex, face and material at its limit.
  const size_t maxReport = size_t{kMaxXVertices} * sizeof(MeshVertex) + size_t{kMaxXFaces} * 16 +
                           kMaxMaterials * (sizeof(Material) + 4) + kMaxFileBytes + 64;
  bool overflow = false;
  uint8_t chunk[65536];
  // Reading comes before waitpid because a pipe holds little: a child with a large report would
  // block in write while the parent waited for it to exit.
  for (;;) {
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (buf.size() + static_cast<size_t>(n) > maxReport) {
      overflow = true;
      break;
    }
    buf.insert(buf.end(), chunk, chunk + n);
  }
  // After an overflow the child may still be writing. Closing the read end makes that write fail
  // or kill it, so the wait below can finish.
  close(fds[0]);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // With SIGCHLD ignored there is no status to collect; the report's closing
  // mark then shows whether it is complete.
  uint32_t magic = 0;
  if (buf.size() >= sizeof magic) std::memcpy(&magic, buf.data(), sizeof magic);
  // A reason given by the child takes precedence over its exit status, which is 1 in that case.
  if (magic == kFailureMagic && buf.size() <= sizeof magic + kMaxReason) {
    error.assign(buf.begin() + sizeof magic, buf.end());
    return false;
  }
  if (waited == pid && WIFSIGNALED(status)) {
    error = "the .X reader crashed on the file";
    return false;
  }
  // A collected status must be a clean exit with 0. Without one, deserialize alone decides.
  if ((waited == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) || overflow ||
      !deserialize(buf, out)) {
    error = "the .X reader's report was cut short";
    return false;
  }
  return true;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  uint8_t chunk[65536];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n == 0) break;
    if (out.size() + n > kMaxFileBytes) {
      ok = false;
      break;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

}  // namespace

bool loadMeshFromXMemory(const void* data, size_t size, Mesh** mesh,
                         std::vector<XMaterial>* materials, std::string* error) {
  // A null pointer with size 0 passes, since an empty vector may give one, and is then reported as
  // an empty file.
  if (!mesh || (!data && size)) return false;
  LoadedModel model;
  std::string why;
  if (size == 0) why = "the file is empty";
  if (size > kMaxFileBytes) why = "the file is larger than the loader takes";
  // A reason already found skips the import. *mesh and *materials are written only on success, and
  // the caller then owns the new mesh.
  if (!why.empty() || !importIsolated(data, size, model, why)) {
    if (error) *error = why;
    return false;
  }
  *mesh = new Mesh(std::move(model.mesh));
  if (materials) *materials = std::move(model.materials);
  return true;
}

bool loadMeshFromX(const char* path, Mesh** mesh, std::vector<XMaterial>* materials,
                   std::string* error) {
  if (!path || !mesh) return false;
  std::vector<uint8_t> bytes;
  // A file that cannot be read, or exceeds kMaxFileBytes, fails here without touching *error.
  if (!readWholeFile(resolvePath(path), bytes)) return false;
  return loadMeshFromXMemory(bytes.data(), bytes.size(), mesh, materials, error);
}

}  // namespace platform
