// The heaviest frame on the OpenGL backend: 3,000 textured quads, each with its
// own world transform, as the sprite-bullet pass draws them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/d3dx.h"

using namespace platform;

namespace {

// The fields pack to 12 + 4 + 8 = 24 bytes, the stride passed to both draw paths. Four vertices
// fill the 96-byte buffer exactly, so a change here must be carried to both numbers.
struct QuadVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

struct Scene {
  Device* dev = nullptr;
  VertexBuffer* quadVB = nullptr;
  Texture* tex = nullptr;

  bool open() {
    dev = createDevice(DeviceKind::OpenGL);
    if (!dev) return false;
    Matrix view, proj;
    const Vector3 eye{0, 0, 20}, at{0, 0, 0}, up{0, 1, 0};
    dev->setTransform(D3DTS_VIEW, *matrixLookAtLH(&view, &eye, &at, &up));
    dev->setTransform(D3DTS_PROJECTION, *matrixPerspectiveFovLH(&proj, 0.7853982f, 1, 1, 200));
    dev->setRenderState(D3DRS_LIGHTING, 0);
    dev->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->setTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    dev->setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    dev->setTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    quadVB = dev->createVertexBuffer(96);
    const QuadVertex q[4] = {{-1, 1, 0, 0xFFFFFFFF, 1, 0}, {1, 1, 0, 0xFFFFFFFF, 0, 0},
                             {1, -1, 0, 0xFFFFFFFF, 0, 1}, {-1, -1, 0, 0xFFFFFFFF, 1, 1}};
    std::memcpy(quadVB->bytes.data(), q, sizeof q);
    tex = new Texture;
    tex->width = tex->height = 32;
    // Builds the full mip chain, 32, 16, 8, 4, 2 and 1 texels a side. Halving 1 gives 0, which
    // ends the loop. The trilinear filter set above can read each of these six levels.
    for (int s = 32; s >= 1; s /= 2) tex->levels.emplace_back(static_cast<size_t>(s) * s, 0x80FFC040u);
    dev->uploadTexture(tex);
    return true;
  }

  void close() {
    if (!dev) return;
    // The texture and the buffer are released through the device, so the device has to be
    // destroyed last.
    dev->releaseTexture(tex);
    delete tex;
    dev->releaseVertexBuffer(quadVB);
    destroyDevice(dev);
  }

  void frame(int quads, bool immediate) {
    dev->clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->beginScene();
    dev->setVertexShader(0x142);
    dev->setTexture(0, tex);
    dev->setStreamSource(0, quadVB, 24);
    const QuadVertex q[4] = {{-1, 1, 0, 0xFFFFFFFF, 1, 0}, {1, 1, 0, 0xFFFFFFFF, 0, 0},
                             {1, -1, 0, 0xFFFFFFFF, 0, 1}, {-1, -1, 0, 0xFFFFFFFF, 1, 1}};
    // Lays the quads out 60 to a row. Quad 125 is column 5 of row 2, at x = 5 * 0.27 - 8 = -6.65
    // and y = 2 * 0.33 - 8 = -7.34; 3,000 quads make 50 rows.
    for (int i = 0; i < quads; ++i) {
      Matrix s, r, t, w;
      matrixScaling(&s, 0.2f, 0.2f, 0.2f);
      // The factor is pi / 180, so each quad is turned one degree further than the one before it.
      matrixRotationZ(&r, static_cast<float>(i) * 0.0174532924f);
      matrixTranslation(&t, static_cast<float>(i % 60) * 0.27f - 8.0f,
                        static_cast<float>(i / 60) * 0.33f - 8.0f, 0);
      // Scale, then turn, then move: with the translation last, the grid position is neither
      // shrunk nor rotated. The second product uses w as both input and output, so matrixMultiply
      // has to allow that.
      matrixMultiply(&w, &s, &r);
      matrixMultiply(&w, &w, &t);
      dev->setTransform(D3DTS_WORLD, w);
      if (immediate)
        dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, q, 24);
      else
        dev->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    }
    dev->endScene();
  }
};

void runFrames(benchmark::State& state, bool immediate, bool present) {
  Scene scene;
  if (!scene.open()) {
    state.SkipWithError("no OpenGL 3.3 display");
    return;
  }
  // Declared outside the loop so that its storage can carry over from one frame to the next.
  std::vector<uint8_t> sink;
  for (auto _ : state) {
    scene.frame(static_cast<int>(state.range(0)), immediate);
    if (present) {
      scene.dev->present();
    } else {
      scene.dev->readPixels(sink);  // waits for the frame to finish
    }
  }
  scene.close();
}

void BM_QuadsFromBuffer(benchmark::State& state) { runFrames(state, false, false); }
void BM_QuadsFromMemory(benchmark::State& state) { runFrames(state, true, false); }
void BM_QuadsPresented(benchmark::State& state) { runFrames(state, false, true); }

BENCHMARK(BM_QuadsFromBuffer)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsFromMemory)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsPresented)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
