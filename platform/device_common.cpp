/*
 * Supplies the backend-neutral parts of the drawing device: starting states, vertex counts and
 * sizes, and creation and destruction by kind. The OpenGL backend fills its state tables from
 * these defaults, so changing one changes how its first draws look.
 */
#include "platform/device.h"
#include "platform/recording_device.h"

namespace platform {

Device* createOpenGLDevice();  // device_gl.cpp

uint32_t defaultRenderState(RenderStateType state) {
  switch (state) {
    case D3DRS_ZENABLE: return 1;
    case D3DRS_ZWRITEENABLE: return 1;
    case D3DRS_ZFUNC: return D3DCMP_LESSEQUAL;
    case D3DRS_ALPHABLENDENABLE: return 0;
    case D3DRS_SRCBLEND: return D3DBLEND_ONE;
    case D3DRS_DESTBLEND: return D3DBLEND_ZERO;
    case D3DRS_CULLMODE: return D3DCULL_NONE;
    case D3DRS_LIGHTING: return 1;
    case D3DRS_SHADEMODE: return D3DSHADE_GOURAUD;
    case D3DRS_AMBIENT: return 0;
    case D3DRS_NORMALIZENORMALS: return 0;
    default: return 0;
  }
}

uint32_t defaultTextureStageState(TextureStageStateType type) {
  switch (type) {
    case D3DTSS_COLOROP: return D3DTOP_MODULATE;
    case D3DTSS_COLORARG1: return D3DTA_TEXTURE;
    case D3DTSS_COLORARG2: return D3DTA_DIFFUSE;
    // Alpha comes from the texture alone by default; vertex alpha counts once the operation is
    // changed to modulate.
    case D3DTSS_ALPHAOP: return D3DTOP_SELECTARG1;
    case D3DTSS_ALPHAARG1: return D3DTA_TEXTURE;
    case D3DTSS_ALPHAARG2: return D3DTA_DIFFUSE;
    case D3DTSS_MINFILTER: return D3DTEXF_POINT;
    case D3DTSS_MAGFILTER: return D3DTEXF_POINT;
    case D3DTSS_MIPFILTER: return D3DTEXF_NONE;
    default: return 0;
  }
}

// Two triangles read 4 vertices as a fan and 6 as a list. Zero is handled first because the fan
// formula would turn it into 2.
uint32_t primitiveVertexCount(PrimitiveType type, uint32_t primitiveCount) {
  if (primitiveCount == 0) return 0;
  if (type == D3DPT_TRIANGLEFAN) return primitiveCount + 2;
  if (type == D3DPT_TRIANGLELIST) return primitiveCount * 3;
  return 0;
}

// XYZ with DIFFUSE and TEX1 gives 12 + 4 + 8 = 24 bytes.
uint32_t fvfStride(uint32_t fvf) {
  uint32_t bytes = 0;
  if (fvf & D3DFVF_XYZ) bytes += 12;
  if (fvf & D3DFVF_NORMAL) bytes += 12;
  if (fvf & D3DFVF_DIFFUSE) bytes += 4;
  if (fvf & D3DFVF_TEX1) bytes += 8;
  return bytes;
}

Device* createDevice(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::OpenGL: return createOpenGLDevice();
    case DeviceKind::Recording: return new RecordingDevice();
  }
  return nullptr;
}

void destroyDevice(Device* device) { delete device; }

// Gives null when the device is of another kind, so callers check the kind or the result.
RecordingDevice* asRecording(Device* device) { return dynamic_cast<RecordingDevice*>(device); }

}  // namespace platform
