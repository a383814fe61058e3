// The recording backend: no GPU; it keeps every call with its arguments so
// tests can check the exact sequence, or only counts them when speed matters.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform {

enum class CallOp {
  Clear,
  BeginScene,
  EndScene,
  Present,
  SetTransform,
  SetRenderState,
  SetTextureStageState,
  SetMaterial,
  SetTexture,
  SetVertexShader,
  SetStreamSource,
  DrawPrimitive,
  DrawPrimitiveUP,
  DrawSubset,
};

struct RecordedCall {
  CallOp op = CallOp::Clear;
  uint32_t a = 0;  // clear flags, transform type, state, stage, fvf, stream, primitive type, attribId
  uint32_t b = 0;  // clear colour, state value, texture-stage type, stride, start vertex
  uint32_t c = 0;  // clear stencil, texture-stage value, primitive count
  float z = 0;     // clear depth
  Matrix matrix{};                   // SetTransform
  Material material{};               // SetMaterial
  const void* object = nullptr;      // texture, vertex buffer or mesh
  std::vector<uint8_t> vertexBytes{};  // DrawPrimitiveUP: a copy of the vertices
};

// Field use by call:
//   Clear              a flags, b colour, c stencil, z depth
//   SetTransform       a type, matrix
//   SetRenderState     a state, b value
//   SetTextureStageState a stage, b type, c value
//   SetMaterial        material
//   SetTexture         a stage, object texture
//   SetVertexShader    a fvf
//   SetStreamSource    a stream, b stride, object buffer
//   DrawPrimitive      a type, b start vertex, c primitive count
//   DrawPrimitiveUP    a type, b stride, c primitive count, vertexBytes
//   DrawSubset         a attribId, object mesh
class RecordingDevice : public Device {
 public:
  RecordingDevice();

  // count-only: calls are counted, not stored; state is still tracked.
  void setCountOnly(bool countOnly);
  const std::vector<RecordedCall>& calls() const;
  void clearCalls();
  // DrawPrimitive, DrawPrimitiveUP and DrawSubset calls since the last clearCalls.
  uint64_t drawCount() const;
  // Every call since the last clearCalls.
  uint64_t callCount() const;
  // Current state as the recorder tracks it (stage 0 for the texture).
  uint32_t renderState(RenderStateType state) const;
  uint32_t textureStageState(TextureStageStateType type) const;
  const Matrix& transform(TransformType type) const;
  const Material& material() const;
  Texture* texture() const;
  uint32_t vertexShader() const;
  VertexBuffer* streamSource() const;
  // One line per call, for failure messages.
  std::string describe(const RecordedCall& call) const;

  void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
  void beginScene() override;
  void endScene() override;
  bool present() override;
  void setTransform(TransformType type, const Matrix& matrix) override;
  void setRenderState(RenderStateType state, uint32_t value) override;
  void setTextureStageState(uint32_t stage, TextureStageStateType type, uint32_t value) override;
  void setMaterial(const Material& material) override;
  void setTexture(uint32_t stage, Texture* texture) override;
  void setVertexShader(uint32_t fvf) override;
  void setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
  void drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
  void drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                       uint32_t stride) override;
  void drawSubset(Mesh* mesh, uint32_t attribId) override;
  VertexBuffer* createVertexBuffer(uint32_t bytes) override;
  void releaseVertexBuffer(VertexBuffer* buffer) override;
  void uploadTexture(Texture* texture) override;
  void releaseTexture(Texture* texture) override;
  void releaseMeshBuffers(Mesh* mesh) override;
  // There is no picture: returns false with rgba emptied.
  bool readPixels(std::vector<uint8_t>& rgba) override;

 private:
  void record(RecordedCall&& call, bool isDraw);

  bool countOnly_ = false;
  std::vector<RecordedCall> calls_;
  uint64_t drawCount_ = 0;
  uint64_t callCount_ = 0;
  std::array<uint32_t, RENDER_STATE_COUNT> renderStates_{};
  std::array<uint32_t, TEXTURE_STAGE_STATE_COUNT> stageStates_{};
  std::array<Matrix, 3> transforms_{};
  Material material_{};
  Texture* texture_ = nullptr;
  uint32_t fvf_ = 0;
  VertexBuffer* stream_ = nullptr;
  uint32_t streamStride_ = 0;
};

// The device made by createDevice(DeviceKind::Recording), for tests; null for
// any other device.
RecordingDevice* asRecording(Device* device);

}  // namespace platform
