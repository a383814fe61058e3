/*
 * Replays a recorded call list into a running state and copies that state out at each draw, so a
 * test can ask what was in force without following the calls itself.
 */
#include "tests/support/draws.h"

namespace testsupport {

using platform::CallOp;

std::vector<Draw> drawsOf(const std::vector<platform::RecordedCall>& calls, const Draw& before) {
  std::vector<Draw> out;
  Draw s = before;
  for (size_t i = 0; i < calls.size(); ++i) {
    const platform::RecordedCall& c = calls[i];
    switch (c.op) {
      case CallOp::SetTexture: s.texture = c.object; break;
      case CallOp::SetStreamSource:
        s.stream = c.object;
        s.stride = c.b;
        break;
      case CallOp::SetVertexShader: s.fvf = c.a; break;
      case CallOp::SetTransform:
        // Other transforms are skipped, so world keeps the last world matrix.
        if (c.a == platform::D3DTS_WORLD) s.world = c.matrix;
        break;
      case CallOp::SetRenderState:
        if (c.a == platform::D3DRS_LIGHTING) s.lighting = c.b;
        if (c.a == platform::D3DRS_SRCBLEND) s.srcBlend = c.b;
        if (c.a == platform::D3DRS_DESTBLEND) s.destBlend = c.b;
        break;
      case CallOp::DrawPrimitive:
      case CallOp::DrawPrimitiveUP:
      case CallOp::DrawSubset:
        // The draw fields are overwritten at every draw, while the rest carries over from one draw
        // to the next.
        s.callIndex = i;
        s.op = c.op;
        s.object = c.op == CallOp::DrawSubset ? c.object : s.texture;
        s.primType = c.a;
        s.primCount = c.c;
        out.push_back(s);
        break;
      default: break;
    }
  }
  return out;
}

std::vector<Draw> drawsOf(const std::vector<platform::RecordedCall>& calls, CallOp op,
                          const Draw& before) {
  std::vector<Draw> out;
  // Filters after the full replay, so state set between draws of other kinds still counts.
  for (const Draw& d : drawsOf(calls, before))
    if (d.op == op) out.push_back(d);
  return out;
}

}  // namespace testsupport
