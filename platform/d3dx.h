// The helper kit the game draws with: matrix functions with the definitions
// the game relies on, texture loading from BMP/DDS/PNG/JPEG files, and .X
// model loading with the mesh operations (clone, normals, optimise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform {

// ---- Matrices (row-vector; out may alias an input) --------------------------
Matrix* matrixIdentity(Matrix* out);
Matrix* matrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);  // a then b
Matrix* matrixScaling(Matrix* out, float sx, float sy, float sz);
Matrix* matrixTranslation(Matrix* out, float x, float y, float z);
Matrix* matrixRotationX(Matrix* out, float radians);
Matrix* matrixRotationY(Matrix* out, float radians);
Matrix* matrixRotationZ(Matrix* out, float radians);
Matrix* matrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zNear, float zFar);
struct Vector3 {
  float x, y, z;
};
Matrix* matrixLookAtLH(Matrix* out, const Vector3* eye, const Vector3* at, const Vector3* up);

// ---- Images and textures -----------------------------------------------------
// A decoded picture: 0xAARRGGBB pixels, rows top-first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Refuse anything larger: no picture of the game comes near it, and it keeps
// a corrupt header from asking for unbounded memory.
constexpr int kMaxImageSide = 8192;

bool decodeBmp(const uint8_t* data, size_t size, Image& out);
bool decodeDds(const uint8_t* data, size_t size, Image& out);  // top level only
bool decodePng(const uint8_t* data, size_t size, Image& out);
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);
// By signature: BMP, DDS, PNG or JPEG.
bool decodeImage(const uint8_t* data, size_t size, Image& out);
// The size the picture's header gives, without decoding it; false when the
// header is one decodeImage refuses.
bool probeImage(const uint8_t* data, size_t size, int& width, int& height);
bool loadImageFile(const std::string& path, Image& out);

class DataFile;
// The texture of a picture file already opened: size from the file,
// A8R8G8B8, full mip chain, linear filters, no colour key. A picture whose
// texture would take the device's textures past their budget is not decoded
// (see Device::textureBudget; a null device has none). On failure *texture is
// left exactly as it was, and a file that is there but refused (not a plain
// file, too large, unreadable, past the budget) is said on stderr, by the
// name it was opened by: "NAME: not loaded: WHY", or for a picture a model names,
// "MODEL: picture "NAME" not loaded: WHY". A missing file or one that is not
// a picture is not said.
bool createTextureFromDataFile(Device* device, DataFile& file, Texture** texture,
                               const std::string& name, const std::string& namedByModel);
// The same for a file named by path: the screens' form and the form used for
// the textures that model materials name.
bool createTextureFromFileEx(Device* device, const char* path, Texture** texture);
bool createTextureFromFile(Device* device, const char* path, Texture** texture);
// Frees a texture made by the functions above (null is ignored) and gives its
// bytes back to the device's texture total.
void releaseTexture(Device* device, Texture* texture);

// ---- .X models -----------------------------------------------------------------
struct XMaterial {
  Material material;
  std::string textureFilename;  // UTF-8, as named in the file; empty = none
};

// Loads a text, binary or compressed .X file: every mesh of the file merged
// with its frame transforms applied, one material id per face. The materials
// are the meshes' material lists one after another, a material named by
// reference (by name, by GUID or both) standing where the list names it.
// Returns false (and leaves the outputs alone) when the file is missing or
// cannot be read; for a file that was read, *error (when given) says why
// it was refused.
// The parser runs in a child process, so a file that would crash it only
// fails the load, and one that keeps it busy past its deadline (XLoadLimits)
// fails with "took too long".
bool loadMeshFromX(const char* path, Mesh** mesh, std::vector<XMaterial>* materials,
                   std::string* error = nullptr);
// The same from bytes already in memory.
bool loadMeshFromXMemory(const void* data, size_t size, Mesh** mesh,
                         std::vector<XMaterial>* materials, std::string* error = nullptr);

// One file's load from loadMeshesFromX: mesh null = not loaded, and then
// error says why, or is empty for a missing file.
struct XLoad {
  Mesh* mesh = nullptr;
  std::vector<XMaterial> materials;
  std::string error;
};
// Loads several files as loadMeshFromX would, their parses side by side.
// take(i, load) is called for every file in index order, each as soon as
// its turn comes (the files before it taken and its own parse over); it owns
// the mesh in load.
void loadMeshesFromX(const std::vector<std::string>& paths,
                     const std::function<void(size_t index, XLoad& load)>& take);
// The same with every load kept until the last: load i is file i's. The
// caller owns the meshes.
std::vector<XLoad> loadMeshesFromX(const std::vector<std::string>& paths);

// Models larger than this are refused as corrupt.
constexpr uint32_t kMaxXVertices = 1u << 22;
constexpr uint32_t kMaxXFaces = 1u << 22;
// What all loaded models may hold together: the geometry (vertices, indices,
// attributes, subsets) of every live mesh that the loader or cloneMeshFVF
// made, and of the parse reports still on their way to becoming meshes. A
// report counts for the model and the one copy it is drawn from, twice its
// geometry, since the game keeps both. A model that would take the total
// past this is not loaded ("the models would hold more than the 512 MiB of
// geometry the game allows"); within a batch the earlier files keep
// priority. The stand-in data set holds about 0.8 MiB.
constexpr size_t kMaxXGeometryBytes = size_t{512} << 20;
// The geometry of a mesh as the budget counts it.
size_t meshGeometryBytes(const Mesh* mesh);
// What the live meshes the platform made hold now.
size_t geometryHeld();

// How long the parse of one file may take before its child is killed: the
// base and so much more per MiB of the file (which covers honest files of
// hundreds of MiB under the sanitizers); the child's CPU time is limited to
// the same. The clock stops once the child starts its report, so a game
// busy with other models never runs it out. sideBySide: children at once,
// 0 = one per core, at most 8. geometryBytes: the budget above (tests
// lower it).
struct XLoadLimits {
  double baseSeconds = 2.0;
  double secondsPerMiB = 4.0;
  int sideBySide = 0;
  size_t geometryBytes = kMaxXGeometryBytes;
};
void setXLoadLimits(const XLoadLimits& limits);
XLoadLimits xLoadLimits();

// A copy counts against the geometry budget as the loader's meshes do, until
// releaseMesh.
Mesh* cloneMeshFVF(const Mesh* mesh, uint32_t fvf);
void computeNormals(Mesh* mesh);
// Compacts unused vertices and sorts faces by material id, filling subsets.
void optimizeMeshInPlace(Mesh* mesh);
void releaseMesh(Device* device, Mesh* mesh);

namespace detail {
// Sets what the geometry budget counts for a mesh the platform made to its
// geometry now (charging it at first, re-charging after a change).
void chargeGeometry(Mesh* mesh);
// For tests: the fork the loader starts its children with (null = fork).
void setForkForTests(int (*forkFunction)());
// The memory a process holds of its own, not counting the pages it shares
// with another (a child's copy-on-write pages of its parent).
size_t ownMemoryBytes(int pid);
}  // namespace detail

}  // namespace platform
