/*
 * Stands in for a drawing device without drawing anything: state and draw calls are packed into a
 * RecordedCall and handed to record(), which counts them and, unless only counting, appends them
 * to a list. State setters also keep a shadow copy of the current values, so the getters answer
 * even when no calls are stored. Creating or releasing resources touches neither the list nor the
 * counters, but a release drops the shadow binding to the released object. describe() turns one
 * stored call into text, reading its generic slots in the layout the matching method wrote.
 */
#include <cstdio>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/recording_device.h"

namespace platform {

// Seeds the shadow tables with the default values, so a getter used before any setter returns the
// default for that state.
RecordingDevice::RecordingDevice() {
  for (uint32_t i = 0; i < RENDER_STATE_COUNT; ++i)
    renderStates_[i] = defaultRenderState(static_cast<RenderStateType>(i));
  for (uint32_t i = 0; i < TEXTURE_STAGE_STATE_COUNT; ++i)
    stageStates_[i] = defaultTextureStageState(static_cast<TextureStageStateType>(i));
  for (Matrix& m : transforms_) matrixIdentity(&m);
}

// Takes effect from the next call; entries already in the list stay there.
void RecordingDevice::setCountOnly(bool countOnly) { countOnly_ = countOnly; }
const std::vector<RecordedCall>& RecordingDevice::calls() const { return calls_; }

// Resets the log and both counters but not the shadow state: a render state set earlier still
// reads back afterwards, and a bound texture stays bound.
void RecordingDevice::clearCalls() {
  calls_.clear();
  drawCount_ = 0;
  callCount_ = 0;
}

uint64_t RecordingDevice::drawCount() const { return drawCount_; }
uint64_t RecordingDevice::callCount() const { return callCount_; }

// An out-of-range state reads as 0, since setRenderState logs such a state but never stores it.
uint32_t RecordingDevice::renderState(RenderStateType state) const {
  return state < RENDER_STATE_COUNT ? renderStates_[state] : 0;
}

// Holds values for stage 0 only; settings for other stages exist just in the log.
uint32_t RecordingDevice::textureStageState(TextureStageStateType type) const {
  return type < TEXTURE_STAGE_STATE_COUNT ? stageStates_[type] : 0;
}

// The result is a reference and must name a real matrix, so a type above D3DTS_PROJECTION gets the
// world matrix.
const Matrix& RecordingDevice::transform(TransformType type) const {
  return transforms_[type <= D3DTS_PROJECTION ? type : D3DTS_WORLD];
}

const Material& RecordingDevice::material() const { return material_; }
Texture* RecordingDevice::texture() const { return texture_; }
uint32_t RecordingDevice::vertexShader() const { return fvf_; }
VertexBuffer* RecordingDevice::streamSource() const { return stream_; }

// The counters move before the count-only test, so they are the same in both modes. The call is
// taken by rvalue so that its vertex bytes are moved into the list, not copied.
void RecordingDevice::record(RecordedCall&& call, bool isDraw) {
  ++callCount_;
  if (isDraw) ++drawCount_;
  if (!countOnly_) calls_.push_back(std::move(call));
}

// The slots a, b and c have no fixed meaning; each operation picks its own, and describe() must be
// changed together with it. Here b is the colour and c the stencil value.
void RecordingDevice::clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
  RecordedCall c{CallOp::Clear};
  c.a = flags;
  c.b = color;
  c.c = stencil;
  c.z = z;
  record(std::move(c), false);
}

void RecordingDevice::beginScene() { record(RecordedCall{CallOp::BeginScene}, false); }
void RecordingDevice::endScene() { record(RecordedCall{CallOp::EndScene}, false); }

bool RecordingDevice::present() {
  record(RecordedCall{CallOp::Present}, false);
  return true;
}

// A type beyond the shadow table is still logged with its matrix, only not stored.
void RecordingDevice::setTransform(TransformType type, const Matrix& matrix) {
  if (type <= D3DTS_PROJECTION) transforms_[type] = matrix;
  RecordedCall c{CallOp::SetTransform};
  c.a = type;
  c.matrix = matrix;
  record(std::move(c), false);
}

void RecordingDevice::setRenderState(RenderStateType state, uint32_t value) {
  if (state < RENDER_STATE_COUNT) renderStates_[state] = value;
  RecordedCall c{CallOp::SetRenderState};
  c.a = state;
  c.b = value;
  record(std::move(c), false);
}

void RecordingDevice::setTextureStageState(uint32_t stage, TextureStageStateType type,
                                           uint32_t value) {
  if (stage == 0 && type < TEXTURE_STAGE_STATE_COUNT) stageStates_[type] = value;
  RecordedCall c{CallOp::SetTextureStageState};
  c.a = stage;
  c.b = type;
  c.c = value;
  record(std::move(c), false);
}

void RecordingDevice::setMaterial(const Material& material) {
  material_ = material;
  RecordedCall c{CallOp::SetMaterial};
  c.material = material;
  record(std::move(c), false);
}

// The pointer is kept without ownership, both in the shadow state and in the log. A logged pointer
// can outlive its object, so treat it as an identity to compare or print.
void RecordingDevice::setTexture(uint32_t stage, Texture* texture) {
  if (stage == 0) texture_ = texture;
  RecordedCall c{CallOp::SetTexture};
  c.a = stage;
  c.object = texture;
  record(std::move(c), false);
}

void RecordingDevice::setVertexShader(uint32_t fvf) {
  fvf_ = fvf;
  RecordedCall c{CallOp::SetVertexShader};
  c.a = fvf;
  record(std::move(c), false);
}

void RecordingDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
  if (stream == 0) {
    stream_ = buffer;
    streamStride_ = stride;
  }
  RecordedCall c{CallOp::SetStreamSource};
  c.a = stream;
  c.b = stride;
  c.object = buffer;
  record(std::move(c), false);
}

// Takes the buffer from stream_ at the moment of the call, so the entry names its source without a
// search back for the last SetStreamSource. The buffer's contents are not copied.
void RecordingDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex,
                                    uint32_t primitiveCount) {
  RecordedCall c{CallOp::DrawPrimitive};
  c.a = type;
  c.b = startVertex;
  c.c = primitiveCount;
  c.object = stream_;
  record(std::move(c), true);
}

void RecordingDevice::drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                      const void* vertices, uint32_t stride) {
  RecordedCall c{CallOp::DrawPrimitiveUP};
  c.a = type;
  c.b = stride;
  c.c = primitiveCount;
  // The caller's vertices need only live for this call, so their bytes are copied, except in
  // count-only mode, where record() would drop them. If primitiveVertexCount gives 6 and the
  // stride is 32, 192 bytes are stored. Null vertices leave the copy empty, but the draw still
  // counts.
  if (!countOnly_ && vertices) {
    const size_t n = static_cast<size_t>(primitiveVertexCount(type, primitiveCount)) * stride;
    const auto* p = static_cast<const uint8_t*>(vertices);
    c.vertexBytes.assign(p, p + n);
  }
  record(std::move(c), true);
}

void RecordingDevice::drawSubset(Mesh* mesh, uint32_t attribId) {
  RecordedCall c{CallOp::DrawSubset};
  c.a = attribId;
  c.object = mesh;
  record(std::move(c), true);
}

// The buffer comes zero-filled and belongs to the caller until it goes back through
// releaseVertexBuffer().
VertexBuffer* RecordingDevice::createVertexBuffer(uint32_t bytes) {
  auto* vb = new VertexBuffer;
  vb->bytes.assign(bytes, 0);
  return vb;
}

void RecordingDevice::releaseVertexBuffer(VertexBuffer* buffer) {
  // Unbind before deleting, or the next drawPrimitive would record a dangling pointer.
  if (buffer && stream_ == buffer) stream_ = nullptr;
  delete buffer;
}

void RecordingDevice::uploadTexture(Texture*) {}

// Unlike releaseVertexBuffer(), this only forgets the binding; the texture itself is not deleted.
void RecordingDevice::releaseTexture(Texture* texture) {
  if (texture && texture_ == texture) texture_ = nullptr;
}

void RecordingDevice::releaseMeshBuffers(Mesh* mesh) {
  if (mesh) mesh->gpuDirty = true;
}

// There is no picture to read, so the vector is emptied as well, leaving no stale pixels for a
// caller that ignores the result.
bool RecordingDevice::readPixels(std::vector<uint8_t>& rgba) {
  rgba.clear();
  return false;
}

namespace {

const char* opName(CallOp op) {
  switch (op) {
    case CallOp::Clear: return "Clear";
    case CallOp::BeginScene: return "BeginScene";
    case CallOp::EndScene: return "EndScene";
    case CallOp::Present: return "Present";
    case CallOp::SetTransform: return "SetTransform";
    case CallOp::SetRenderState: return "SetRenderState";
    case CallOp::SetTextureStageState: return "SetTextureStageState";
    case CallOp::SetMaterial: return "SetMaterial";
    case CallOp::SetTexture: return "SetTexture";
    case CallOp::SetVertexShader: return "SetVertexShader";
    case CallOp::SetStreamSource: return "SetStreamSource";
    case CallOp::DrawPrimitive: return "DrawPrimitive";
    case CallOp::DrawPrimitiveUP: return "DrawPrimitiveUP";
    case CallOp::DrawSubset: return "DrawSubset";
  }
  return "?";
}

const char* stateName(uint32_t s) {
  // Indexed directly by the state's number, so the order must follow RenderStateType. A state
  // added without a name would leave a null pointer at the end.
  static const char* const names[RENDER_STATE_COUNT] = {
      "ZENABLE",  "ZWRITEENABLE", "ZFUNC",     "ALPHABLENDENABLE", "SRCBLEND",        "DESTBLEND",
      "CULLMODE", "LIGHTING",     "SHADEMODE", "AMBIENT",          "NORMALIZENORMALS"};
  return s < RENDER_STATE_COUNT ? names[s] : "?";
}

}  // namespace

// Works from the record alone and never from the shadow state, so old entries can be described at
// any time. Text beyond 511 characters is cut off by snprintf.
std::string RecordingDevice::describe(const RecordedCall& call) const {
  char buf[512];
  switch (call.op) {
    case CallOp::Clear:
      std::snprintf(buf, sizeof buf, "Clear(flags %u, colour 0x%08X, z %g, stencil %u)", call.a,
                    call.b, static_cast<double>(call.z), call.c);
      break;
    case CallOp::SetTransform: {
      const auto& m = call.matrix.m;
      std::snprintf(buf, sizeof buf,
                    "SetTransform(%u, [%g %g %g %g | %g %g %g %g | %g %g %g %g | %g %g %g %g])",
                    call.a, m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
                    m[2][0], m[2][1], m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]);
      break;
    }
    case CallOp::SetRenderState:
      std::snprintf(buf, sizeof buf, "SetRenderState(%s, %u)", stateName(call.a), call.b);
      break;
    case CallOp::SetTextureStageState:
      std::snprintf(buf, sizeof buf, "SetTextureStageState(%u, %u, %u)", call.a, call.b, call.c);
      break;
    case CallOp::SetMaterial: {
      const Material& m = call.material;
      std::snprintf(buf, sizeof buf,
                    "SetMaterial(diffuse %g %g %g %g, ambient %g %g %g %g, emissive %g %g %g %g)",
                    m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.ambient.r, m.ambient.g,
                    m.ambient.b, m.ambient.a, m.emissive.r, m.emissive.g, m.emissive.b,
                    m.emissive.a);
      break;
    }
    case CallOp::SetTexture:
      std::snprintf(buf, sizeof buf, "SetTexture(%u, %p)", call.a, call.object);
      break;
    case CallOp::SetVertexShader:
      std::snprintf(buf, sizeof buf, "SetVertexShader(0x%X)", call.a);
      break;
    case CallOp::SetStreamSource:
      std::snprintf(buf, sizeof buf, "SetStreamSource(%u, %p, %u)", call.a, call.object, call.b);
      break;
    case CallOp::DrawPrimitive:
      // Any type other than D3DPT_TRIANGLEFAN prints as LIST.
      std::snprintf(buf, sizeof buf, "DrawPrimitive(%s, %u, %u)",
                    call.a == D3DPT_TRIANGLEFAN ? "FAN" : "LIST", call.b, call.c);
      break;
    case CallOp::DrawPrimitiveUP:
      std::snprintf(buf, sizeof buf, "DrawPrimitiveUP(%s, %u, %zu bytes, stride %u)",
                    call.a == D3DPT_TRIANGLEFAN ? "FAN" : "LIST", call.c, call.vertexBytes.size(),
                    call.b);
      break;
    case CallOp::DrawSubset:
      std::snprintf(buf, sizeof buf, "DrawSubset(%p, %u)", call.object, call.a);
      break;
    default:
      // Reached by the operations without arguments: BeginScene, EndScene and Present.
      std::snprintf(buf, sizeof buf, "%s()", opName(call.op));
      break;
  }
  return buf;
}

}  // namespace platform
