// The OpenGL backend drawing for real (under Xvfb with Mesa in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/paths.h"

using namespace platform;

// Mesa and D-Bus keep allocations to exit inside driver modules that are
// unloaded by then, so the leak report cannot tell them apart: leave it off here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct QuadVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

struct Rgb {
  int r, g, b;
};

class GLDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dev = createDevice(DeviceKind::OpenGL);
    if (!dev) GTEST_SKIP() << "no OpenGL 3.3 display";
    // The game's fixed view and states.
    Matrix view, proj;
    const Vector3 eye{0, 0, 20}, at{0, 0, 0}, up{0, 1, 0};
    matrixLookAtLH(&view, &eye, &at, &up);
    matrixPerspectiveFovLH(&proj, 0.7853982f, 1.0f, 1.0f, 200.0f);
    dev->setTransform(D3DTS_VIEW, view);
    dev->setTransform(D3DTS_PROJECTION, proj);
    dev->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->setRenderState(D3DRS_LIGHTING, 0);
    dev->setRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    dev->setRenderState(D3DRS_ZENABLE, 1);
    dev->setRenderState(D3DRS_ZWRITEENABLE, 1);
    dev->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Point sampling keeps texel borders crisp for the pixel checks.
    dev->setTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    dev->setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    dev->setTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    dev->setVertexShader(0x142);

    quadVB = dev->createVertexBuffer(96);
    const QuadVertex q[4] = {{-1, 1, 0, kWhite, 1, 0}, {1, 1, 0, kWhite, 0, 0},
                             {1, -1, 0, kWhite, 0, 1}, {-1, -1, 0, kWhite, 1, 1}};
    std::memcpy(quadVB->bytes.data(), q, sizeof q);
    quadVB->dirty = true;
    dev->clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  }

  void TearDown() override {
    if (!dev) return;
    for (Texture* t : textures) {
      dev->releaseTexture(t);
      EXPECT_EQ(t->gpuName, 0u);
      delete t;
    }
    dev->releaseVertexBuffer(quadVB);
    destroyDevice(dev);
  }

  Texture* makeTexture(int w, int h, std::vector<uint32_t> pixels) {
    auto* t = new Texture;
    t->width = w;
    t->height = h;
    t->levels.push_back(std::move(pixels));
    dev->uploadTexture(t);
    textures.push_back(t);
    return t;
  }

  // drawQuad's normal form: Scaling(sx, sy, 0) x Translation(x, y, z).
  void quad(float x, float y, float sx, float sy, Texture* tex, float z = 0) {
    Matrix s, t, w;
    matrixScaling(&s, sx, sy, 0);
    matrixTranslation(&t, x, y, z);
    matrixMultiply(&w, &s, &t);
    dev->setRenderState(D3DRS_LIGHTING, 0);
    dev->setVertexShader(0x142);
    dev->setTransform(D3DTS_WORLD, w);
    dev->setTexture(0, tex);
    dev->setStreamSource(0, quadVB, 24);
    dev->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
  }

  void identityWorld() {
    Matrix m;
    dev->setTransform(D3DTS_WORLD, *matrixIdentity(&m));
  }

  // Screen pixel of a world point on the plane z = 0 (x runs to the left).
  static int screenX(float worldX) { return static_cast<int>(320 - worldX / 8.28427f * 320); }
  static int screenY(float worldY) { return static_cast<int>(240 - worldY / 8.28427f * 240); }

  Rgb at(float worldX, float worldY) {
    if (pixels.empty()) {
      EXPECT_TRUE(dev->readPixels(pixels));
      EXPECT_EQ(pixels.size(), 640u * 480u * 4u);
    }
    const size_t i = (static_cast<size_t>(screenY(worldY)) * 640 + screenX(worldX)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  Device* dev = nullptr;
  VertexBuffer* quadVB = nullptr;
  std::vector<Texture*> textures;
  std::vector<uint8_t> pixels;
};

void expectColour(const Rgb& got, const Rgb& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 2) << what;
  EXPECT_NEAR(got.g, want.g, 2) << what;
  EXPECT_NEAR(got.b, want.b, 2) << what;
}

TEST_F(GLDeviceTest, TexturedQuadShowsItsPictureTheRightWayRound) {
  // Top row red | green, bottom row blue | white.
  Texture* t = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
  quad(0, 0, 4, 4, t);
  expectColour(at(2, 2), {255, 0, 0}, "top left of the screen");
  expectColour(at(-2, 2), {0, 255, 0}, "top right");
  expectColour(at(2, -2), {0, 0, 255}, "bottom left");
  expectColour(at(-2, -2), {255, 255, 255}, "bottom right");
  expectColour(at(6, 0), {0, 0, 0}, "outside the quad");
  EXPECT_EQ(pixels[3], 255) << "the picture is opaque";
}

TEST_F(GLDeviceTest, TextureCoordinatesWrapAndNullTextureIsWhite) {
  Texture* t = makeTexture(2, 1, {kRed, kGreen});
  // u 0..2 across world x 4..-4: the two texels twice, red first on the left.
  identityWorld();
  const QuadVertex v[4] = {{4, 1, 0, kWhite, 0, 0}, {-4, 1, 0, kWhite, 2, 0},
                           {-4, -1, 0, kWhite, 2, 1}, {4, -1, 0, kWhite, 0, 1}};
  dev->setTexture(0, t);
  dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, 24);
  // No texture: the vertex colour alone.
  const QuadVertex w[4] = {{4, 5, 0, 0xFF3366CC, 0, 0}, {-4, 5, 0, 0xFF3366CC, 1, 0},
                           {-4, 3, 0, 0xFF3366CC, 1, 1}, {4, 3, 0, 0xFF3366CC, 0, 1}};
  dev->setTexture(0, nullptr);
  dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, w, 24);
  expectColour(at(3.5f, 0), {255, 0, 0}, "first repeat, red");
  expectColour(at(1.0f, 0), {0, 255, 0}, "first repeat, green");
  expectColour(at(-1.0f, 0), {255, 0, 0}, "second repeat, red");
  expectColour(at(-3.5f, 0), {0, 255, 0}, "second repeat, green");
  expectColour(at(0, 4), {0x33, 0x66, 0xCC}, "untextured quad");
}

TEST_F(GLDeviceTest, LitModelShowsAmbientAndEmissiveAndTakesAdditiveQuads) {
  // Two squares, one per material: x 1..5 (attrib 0) and x -5..-1 (attrib 1).
  Mesh mesh;
  mesh.fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  const float xs[2][2] = {{1, 5}, {-5, -1}};
  for (int s = 0; s < 2; ++s) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const float x0 = xs[s][0], x1 = xs[s][1];
    for (auto p : {std::make_pair(x0, -2.f), std::make_pair(x1, -2.f), std::make_pair(x1, 2.f),
                   std::make_pair(x0, 2.f)})
      mesh.vertices.push_back({p.first, p.second, 0, 0, 0, -1, 0xFF000000, 0, 0});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    mesh.attributes.push_back(static_cast<uint32_t>(s));
    mesh.attributes.push_back(static_cast<uint32_t>(s));
    mesh.subsets.push_back({static_cast<uint32_t>(s), static_cast<uint32_t>(2 * s), 2});
  }
  Material plain{};
  plain.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
  plain.ambient = plain.diffuse;
  Material glowing{};
  glowing.diffuse = {0.2f, 0.2f, 0.2f, 1.0f};
  glowing.ambient = glowing.diffuse;
  glowing.emissive = {0.6f, 0.0f, 0.0f, 0.0f};

  identityWorld();
  dev->setRenderState(D3DRS_LIGHTING, 1);
  dev->setMaterial(plain);
  dev->setTexture(0, nullptr);
  dev->drawSubset(&mesh, 0);
  dev->setMaterial(glowing);
  dev->drawSubset(&mesh, 1);
  dev->drawSubset(&mesh, 7);  // no such subset: nothing
  dev->setRenderState(D3DRS_LIGHTING, 0);

  // An additive grey quad over the left half of the plain square.
  Texture* grey = makeTexture(1, 1, {0xFF202020});
  dev->clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  dev->setRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  dev->setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  quad(4, 0, 1, 1, grey);
  dev->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

  expectColour(at(2, 0), {128, 64, 255}, "ambient colour under white ambient");
  expectColour(at(-3, 0), {204, 51, 51}, "ambient plus emissive");
  expectColour(at(4, 0), {160, 96, 255}, "additive quad adds its colour");
  expectColour(at(0, 0), {0, 0, 0}, "between the squares");

  dev->releaseMeshBuffers(&mesh);
  EXPECT_EQ(mesh.gpuVertexArray, 0u);
  EXPECT_TRUE(mesh.gpuDirty);
}

TEST_F(GLDeviceTest, CullModeCCWDropsTrianglesCounterClockwiseOnScreen) {
  identityWorld();
  dev->setTexture(0, nullptr);
  // World +x is on the screen's left, so (0,0) (1,0) (0,1) runs clockwise on screen.
  const QuadVertex clockwise[3] = {{1, 1, 0, kRed, 0, 0}, {5, 1, 0, kRed, 0, 0}, {1, 5, 0, kRed, 0, 0}};
  const QuadVertex counter[3] = {{-5, 1, 0, kGreen, 0, 0}, {-5, 5, 0, kGreen, 0, 0}, {-1, 1, 0, kGreen, 0, 0}};
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  dev->drawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, 24);
  dev->drawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, 24);
  // The same pair lower down with culling off: both show.
  Matrix down;
  matrixTranslation(&down, 0, -6, 0);
  dev->setTransform(D3DTS_WORLD, down);
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->drawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, 24);
  dev->drawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, 24);

  expectColour(at(2, 2), {255, 0, 0}, "clockwise kept");
  expectColour(at(-4, 2), {0, 0, 0}, "counter-clockwise culled");
  expectColour(at(2, -4), {255, 0, 0}, "unculled clockwise");
  expectColour(at(-4, -4), {0, 255, 0}, "unculled counter-clockwise");
}

TEST_F(GLDeviceTest, DepthRules) {
  Texture* red = makeTexture(1, 1, {kRed});
  Texture* green = makeTexture(1, 1, {kGreen});
  Texture* clearTexel = makeTexture(1, 1, {0x00FFFFFF});
  Texture* blue = makeTexture(1, 1, {kBlue});
  // Coplanar quads at z = 0: the later one draws over the earlier one.
  quad(4, 4, 1, 1, red);
  quad(4, 4, 1, 1, green);
  // ... unless the test is strict.
  dev->setRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  quad(-4, 4, 1, 1, red);
  quad(-4, 4, 1, 1, green);
  dev->setRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  // A fully transparent quad still writes depth: what lies behind it is hidden.
  quad(4, -4, 1, 1, clearTexel);
  quad(4, -4, 2, 2, blue, -1);
  // A Z clear lets it through again.
  quad(-4, -4, 1, 1, clearTexel);
  dev->clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  quad(-4, -4, 1, 1, blue, -1);

  expectColour(at(4, 4), {0, 255, 0}, "LESSEQUAL: second coplanar quad on top");
  expectColour(at(-4, 4), {255, 0, 0}, "LESS: first coplanar quad stays");
  expectColour(at(4, -4), {0, 0, 0}, "transparent texels keep the depth");
  expectColour(at(5.5f, -4), {0, 0, 255}, "far quad beyond the transparent one");
  expectColour(at(-4, -4), {0, 0, 255}, "after the Z clear");
}

TEST_F(GLDeviceTest, MalformedInputIsRefusedWithoutReadingPastIt) {
  // Level 0 shorter than its size: not uploaded, so it samples white.
  Texture* shortLevel = makeTexture(2, 2, {kRed, kRed, kRed});
  EXPECT_EQ(shortLevel->gpuName, 0u);
  quad(4, 4, 1, 1, shortLevel);
  // A draw that would run past the four vertices of the buffer draws nothing.
  Texture* red = makeTexture(1, 1, {kRed});
  Matrix w;
  dev->setTransform(D3DTS_WORLD, *matrixIdentity(&w));
  dev->setTexture(0, red);
  dev->setStreamSource(0, quadVB, 24);
  dev->drawPrimitive(D3DPT_TRIANGLEFAN, 2, 2);
  // Faces naming vertices the mesh lacks, and a subset past the last face.
  Mesh mesh;
  mesh.fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  mesh.vertices = {{-4, -3, 0, 0, 0, -1, 0, 0, 0}, {-6, -3, 0, 0, 0, -1, 0, 0, 0}, {-6, -5, 0, 0, 0, -1, 0, 0, 0}};
  mesh.indices = {0, 1, 2, 0, 2, 1000000};
  mesh.attributes = {0, 0};
  mesh.subsets = {{0, 0, 2}, {1, 5, 9}};
  dev->drawSubset(&mesh, 0);
  dev->drawSubset(&mesh, 1);
  dev->releaseMeshBuffers(&mesh);

  expectColour(at(4, 4), {255, 255, 255}, "bad texture samples white");
  expectColour(at(0, 0), {0, 0, 0}, "overlong draw skipped");
  expectColour(at(-5.5f, -3.5f), {255, 0, 0}, "the sound face of the mesh still draws");
}

TEST_F(GLDeviceTest, PresentAndReadback) {
  dev->clear(D3DCLEAR_TARGET, 0x00102030, 1.0f, 0);
  dev->beginScene();
  dev->endScene();
  EXPECT_TRUE(dev->present());
  expectColour(at(0, 0), {0x10, 0x20, 0x30}, "the clear colour, behind the present");
  EXPECT_EQ(pixels[3], 255);
}

// The OpenGL device holds each texture twice, the mip chain on the CPU and
// its GPU copy, and counts both against the texture budget.
TEST_F(GLDeviceTest, TextureBytesCountTheGpuCopyToo) {
  const std::string path = testsupport::makeTempDir("gl") + "/pic.bmp";
  testsupport::writeBmp(path, 8, 4);
  const uint64_t chain = 4 * (32 + 8 + 2 + 1);  // 8 x 4 down to 1 x 1
  RecordingDevice recording;
  Texture* onGpu = nullptr;
  Texture* onCpu = nullptr;
  ASSERT_TRUE(createTextureFromFile(dev, path.c_str(), &onGpu));
  ASSERT_TRUE(createTextureFromFile(&recording, path.c_str(), &onCpu));
  EXPECT_NE(onGpu->gpuName, 0u);
  EXPECT_EQ(dev->textureBytes(), 2 * chain);
  EXPECT_EQ(recording.textureBytes(), chain);

  // Room for one more mip chain but not for its GPU copy: refused.
  dev->setTextureBudget(3 * chain);
  Texture* second = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(createTextureFromFile(dev, path.c_str(), &second));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("would take the textures past"),
            std::string::npos);
  EXPECT_EQ(second, nullptr);

  releaseTexture(dev, onGpu);
  releaseTexture(&recording, onCpu);
  EXPECT_EQ(dev->textureBytes(), 0u);
  EXPECT_EQ(recording.textureBytes(), 0u);
}

}  // namespace
