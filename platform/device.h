// The drawing device: the fixed-function calls the game makes, with two
// backends behind one interface (OpenGL 3.3 through SDL2, and a recorder that
// lists every call for tests). Matrices are row-vector matrices as the game
// composes them (the leftmost factor acts first); depth runs 0..1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

struct Matrix {
  float m[4][4];  // m[row][col]; a point p maps to p * M
};

struct ColorValue {
  float r, g, b, a;
};

struct Material {
  ColorValue diffuse;
  ColorValue ambient;
  ColorValue specular;
  ColorValue emissive;
  float power;
};

enum TransformType : uint32_t { D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION };

enum RenderStateType : uint32_t {
  D3DRS_ZENABLE,
  D3DRS_ZWRITEENABLE,
  D3DRS_ZFUNC,
  D3DRS_ALPHABLENDENABLE,
  D3DRS_SRCBLEND,
  D3DRS_DESTBLEND,
  D3DRS_CULLMODE,
  D3DRS_LIGHTING,
  D3DRS_SHADEMODE,
  D3DRS_AMBIENT,
  D3DRS_NORMALIZENORMALS,
  RENDER_STATE_COUNT
};

enum Blend : uint32_t {
  D3DBLEND_ZERO,
  D3DBLEND_ONE,
  D3DBLEND_SRCALPHA,
  D3DBLEND_INVSRCALPHA
};
enum Cull : uint32_t { D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW };
enum ShadeMode : uint32_t { D3DSHADE_FLAT, D3DSHADE_GOURAUD };
enum CompareFunc : uint32_t { D3DCMP_LESS, D3DCMP_LESSEQUAL, D3DCMP_ALWAYS };

enum TextureStageStateType : uint32_t {
  D3DTSS_COLOROP,
  D3DTSS_COLORARG1,
  D3DTSS_COLORARG2,
  D3DTSS_ALPHAOP,
  D3DTSS_ALPHAARG1,
  D3DTSS_ALPHAARG2,
  D3DTSS_MINFILTER,
  D3DTSS_MAGFILTER,
  D3DTSS_MIPFILTER,
  TEXTURE_STAGE_STATE_COUNT
};
enum TextureOp : uint32_t { D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_MODULATE };
enum TextureArg : uint32_t { D3DTA_DIFFUSE, D3DTA_TEXTURE };
enum TextureFilter : uint32_t { D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR };

enum PrimitiveType : uint32_t { D3DPT_TRIANGLELIST, D3DPT_TRIANGLEFAN };

enum ClearFlags : uint32_t { D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2 };

// Vertex format bits as the game names them.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_TEX1 = 0x100;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A texture: its mip chain as 0xAARRGGBB pixels, rows top-first. The OpenGL
// backend uploads it when it is created; gpuName is that backend's handle.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint32_t>> levels;
  uint32_t gpuName = 0;
  uint64_t chargedBytes = 0;  // what it added to its device's texture total
};

// The most the textures of one device may hold, every mip chain counted once
// on the CPU and once more on the GPU where the device keeps a copy there.
// The stand-in pictures take under 6 MiB on the OpenGL device; a data folder
// whose models all name one 8192 x 8192 picture would ask for 25 GiB.
constexpr uint64_t kTextureBudgetBytes = uint64_t(768) << 20;

struct VertexBuffer {
  std::vector<uint8_t> bytes;
  uint32_t gpuName = 0;
  bool dirty = true;
};

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t diffuse;  // meaningful when the format has D3DFVF_DIFFUSE
  float u, v;
};

struct AttributeRange {
  uint32_t attribId;
  uint32_t faceStart;
  uint32_t faceCount;
};

// A model's geometry: faces as index triples, each face with its material id.
// After optimisation the faces are sorted by material and `subsets` holds one
// range per material id that has faces.
struct Mesh {
  uint32_t fvf = 0;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;     // 3 per face
  std::vector<uint32_t> attributes;  // one material id per face
  std::vector<AttributeRange> subsets;
  uint32_t gpuVertexBuffer = 0;
  uint32_t gpuIndexBuffer = 0;
  uint32_t gpuVertexArray = 0;
  bool gpuDirty = true;
  uint64_t chargedBytes = 0;  // what it adds to the geometry total (d3dx.h); 0 for meshes made elsewhere
};

class Device {
 public:
  virtual ~Device() = default;

  virtual void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
  virtual void beginScene() = 0;
  virtual void endScene() = 0;
  virtual bool present() = 0;

  virtual void setTransform(TransformType type, const Matrix& matrix) = 0;
  virtual void setRenderState(RenderStateType state, uint32_t value) = 0;
  virtual void setTextureStageState(uint32_t stage, TextureStageStateType type,
                                    uint32_t value) = 0;
  virtual void setMaterial(const Material& material) = 0;
  virtual void setTexture(uint32_t stage, Texture* texture) = 0;
  virtual void setVertexShader(uint32_t fvf) = 0;
  virtual void setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) = 0;
  virtual void drawPrimitive(PrimitiveType type, uint32_t startVertex,
                             uint32_t primitiveCount) = 0;
  virtual void drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                               const void* vertices, uint32_t stride) = 0;
  virtual void drawSubset(Mesh* mesh, uint32_t attribId) = 0;

  // Resources. The device owns nothing it did not create. Null is ignored.
  // A new buffer of `bytes` zero bytes; after writing `bytes`, set dirty so
  // the next draw uploads it again. releaseVertexBuffer deletes the buffer and
  // its GPU copy.
  virtual VertexBuffer* createVertexBuffer(uint32_t bytes) = 0;
  virtual void releaseVertexBuffer(VertexBuffer* buffer) = 0;
  // Makes (or remakes) the GPU copy of a texture; releaseTexture frees only
  // that copy, the Texture belongs to whoever made it.
  virtual void uploadTexture(Texture* texture) = 0;
  virtual void releaseTexture(Texture* texture) = 0;
  // Frees only the mesh's GPU buffers (they are made again on the next draw);
  // the Mesh itself belongs to its loader.
  virtual void releaseMeshBuffers(Mesh* mesh) = 0;

  // The current picture as 640 x 480 RGBA bytes, rows top-first.
  virtual bool readPixels(std::vector<uint8_t>& rgba) = 0;

  // Texture memory. The texture loader charges each texture's bytes times
  // textureCopies() before it decodes the picture, and releasing the texture
  // gives them back.
  virtual int textureCopies() const { return 1; }  // the CPU's mip chain
  uint64_t textureBytes() const { return textureBytes_; }
  uint64_t textureBudget() const { return textureBudget_; }
  // Tests set a small budget; the game keeps kTextureBudgetBytes.
  void setTextureBudget(uint64_t bytes) { textureBudget_ = bytes; }
  // False, and nothing charged, when the bytes would take the total past the budget.
  bool chargeTextureBytes(uint64_t bytes) {
    if (textureBytes_ > textureBudget_ || bytes > textureBudget_ - textureBytes_) return false;
    textureBytes_ += bytes;
    return true;
  }
  void refundTextureBytes(uint64_t bytes) { textureBytes_ -= std::min(bytes, textureBytes_); }

 private:
  uint64_t textureBytes_ = 0;
  uint64_t textureBudget_ = kTextureBudgetBytes;
};

// The states a fresh device starts with (D3D's defaults, culling off and
// depth LESSEQUAL). Booleans are 1 / 0.
uint32_t defaultRenderState(RenderStateType state);
uint32_t defaultTextureStageState(TextureStageStateType type);
// Vertices a draw of `primitiveCount` primitives reads.
uint32_t primitiveVertexCount(PrimitiveType type, uint32_t primitiveCount);
// Bytes of one vertex of a format (XYZ, NORMAL, DIFFUSE, TEX1 in that order).
uint32_t fvfStride(uint32_t fvf);

enum class DeviceKind { OpenGL, Recording };

// OpenGL needs a window from the SDL backend, or makes a hidden one of its
// own when the platform runs headless (screenshots under a virtual X server).
// Returns null when OpenGL 3.3 is not available (no display).
Device* createDevice(DeviceKind kind);
void destroyDevice(Device* device);

// Writes RGBA rows (top-first) as a PNG file.
bool writePng(const char* path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform
