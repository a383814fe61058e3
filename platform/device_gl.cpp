// The OpenGL 3.3 backend. The game's 640 x 480 picture is drawn into an
// off-screen target and scaled to the window at present; one small shader
// stands in for the fixed-function states the game uses.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <array>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Turns fixed-function calls into OpenGL: setters record state, and each draw sends what has
// changed before it issues the GL call. Most render states go to GL at once, while matrices, lit
// colour, texture stage values and sampler filters wait behind dirty flags until prepareDraw.
// Draws land in an off-screen target that present scales to the window and readPixels copies out.
// Cached names of the bound vertex array and texture spare repeated binds, so code that binds or
// deletes such an object must keep the cache true. init must succeed before any other call.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uWVP;
uniform int uLit;
uniform vec4 uLitColor;
uniform int uDepthFix;
out vec4 vColor;
flat out vec4 vFlatColor;
out vec2 vUV;
void main() {
  vec4 p = uWVP * vec4(aPos, 1.0);
  // Pixel centres sit on whole coordinates in the original: half a pixel over.
  p.x += p.w * (1.0 / 640.0);
  p.y -= p.w * (1.0 / 480.0);
  if (uDepthFix == 1) p.z = 2.0 * p.z - p.w;
  gl_Position = p;
  vec4 c = (uLit == 1) ? uLitColor : aColor;
  vColor = c;
  vFlatColor = c;
  vUV = aUV;
}
)";

// uStage: colour op, arg1, arg2, alpha op; uStage2: alpha arg1, arg2, flat.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
flat in vec4 vFlatColor;
in vec2 vUV;
uniform sampler2D uTex;
uniform ivec4 uStage;
uniform ivec4 uStage2;
out vec4 fragColor;
vec4 pick(int arg, vec4 d, vec4 t) { return arg == 1 ? t : d; }
void main() {
  vec4 d = (uStage2.z == 1) ? vFlatColor : vColor;
  if (uStage.x == 0) { fragColor = d; return; }
  vec4 t = texture(uTex, vUV);
  vec3 rgb = pick(uStage.y, d, t).rgb;
  if (uStage.x == 2) rgb *= pick(uStage.z, d, t).rgb;
  float a = d.a;
  if (uStage.w == 1) a = pick(uStage2.x, d, t).a;
  else if (uStage.w == 2) a = pick(uStage2.x, d, t).a * pick(uStage2.y, d, t).a;
  fragColor = vec4(rgb, a);
}
)";

// Size of the ring buffer behind drawPrimitiveUP and so the limit of one such draw: 4,194,304
// bytes, or 174,762 whole vertices of 24 bytes.
constexpr GLuint kStreamBytes = 4u << 20;

GLenum blendFactor(uint32_t b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
  }
}

// LESSEQUAL has no case of its own; it shares the default with values outside the enum.
GLenum depthFunc(uint32_t f) {
  switch (f) {
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_ALWAYS: return GL_ALWAYS;
    default: return GL_LEQUAL;
  }
}

GLenum glPrimitive(PrimitiveType t) { return t == D3DPT_TRIANGLEFAN ? GL_TRIANGLE_FAN : GL_TRIANGLES; }

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Returns 0 on failure, after logging the compiler's message and deleting the shader, so callers
// need only test the name.
GLuint compileShader(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    SDL_Log("shader: %s", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Points attributes 0..2 of the bound VAO at a vertex of format fvf starting
// at byte `base` of the bound array buffer.
void pointAttributes(uint32_t fvf, GLsizei stride, uintptr_t base, bool meshLayout) {
  // The attribute pointers capture the array buffer bound at the time of the call, and the bound
  // vertex array object keeps them. Both must therefore be bound before this runs.
  uintptr_t off = base;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(off));
  if (meshLayout) {
    // MeshVertex keeps every field whatever the format says.
    if (fvf & D3DFVF_DIFFUSE) {
      glEnableVertexAttribArray(1);
      // GL_BGRA with normalised bytes reads a 0xAARRGGBB word, stored B, G, R, A in memory, as a
      // red-first colour in 0..1.
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(base + offsetof(MeshVertex, diffuse)));
    } else {
      // With the array off, the shader reads the constant attribute value that init sets, which is
      // white for colour.
      glDisableVertexAttribArray(1);
    }
    if (fvf & D3DFVF_TEX1) {
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(MeshVertex, u)));
    } else {
      glDisableVertexAttribArray(2);
    }
    return;
  }
  // In the packed layout each field present moves the next one along. XYZ, NORMAL, DIFFUSE and
  // TEX1 together put colour at byte 24 and texture coordinates at 28; without the normal they sit
  // at 12 and 16.
  off += 12;
  // Normals are skipped over but not passed on, because the shader has no input for them.
  if (fvf & D3DFVF_NORMAL) off += 12;
  if (fvf & D3DFVF_DIFFUSE) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(off));
    off += 4;
  } else {
    glDisableVertexAttribArray(1);
  }
  if (fvf & D3DFVF_TEX1) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(off));
  } else {
    glDisableVertexAttribArray(2);
  }
}

// Holds the GL context, the objects made in init and a copy of the game's current state. Textures,
// streams and meshes are held by pointer or name and are not owned, though releaseVertexBuffer
// does delete the buffer it is given.
class GLDevice final : public Device {
 public:
  ~GLDevice() override;
  bool init();

  void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
  // Draws go straight to the off-screen target, so the scene brackets have nothing to do here.
  void beginScene() override {}
  void endScene() override {}
  bool present() override;
  void setTransform(TransformType type, const Matrix& matrix) override;
  void setRenderState(RenderStateType state, uint32_t value) override;
  void setTextureStageState(uint32_t stage, TextureStageStateType type, uint32_t value) override;
  void setMaterial(const Material& material) override;
  void setTexture(uint32_t stage, Texture* texture) override;
  // The format is only stored; drawPrimitive and drawPrimitiveUP compare it with the one their
  // vertex array was last set up for. Meshes use their own fvf instead.
  void setVertexShader(uint32_t fvf) override { fvf_ = fvf; }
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
  bool readPixels(std::vector<uint8_t>& rgba) override;
  int textureCopies() const override { return 2; }  // the CPU's mip chain and the GPU's

 private:
  void applyRenderState(RenderStateType state, uint32_t value);
  void applySampler();
  void prepareDraw();
  void bindVao(GLuint vao) {
    // Binding a vertex array anywhere else must update boundVao_ too, or this test would skip a
    // bind that is needed.
    if (vao != boundVao_) {
      glBindVertexArray(vao);
      boundVao_ = vao;
    }
  }
  void uploadMesh(Mesh* mesh);

  // Borrowed from the platform unless ownWindow_ is set; only an owned window is destroyed with
  // the device.
  SDL_Window* window_ = nullptr;
  bool ownWindow_ = false;
  bool ownVideo_ = false;
  SDL_GLContext context_ = nullptr;

  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  GLuint program_ = 0;
  GLint locWVP_ = -1, locLit_ = -1, locLitColor_ = -1, locDepthFix_ = -1;
  GLint locStage_ = -1, locStage2_ = -1;
  GLuint whiteTex_ = 0, sampler_ = 0;
  GLuint streamVao_ = 0;  // draws from a VertexBuffer
  GLuint upVao_ = 0, upVbo_ = 0;
  // First byte of upVbo_ not yet written since its storage was last replaced.
  GLuint upOffset_ = 0;
  GLuint boundVao_ = 0;

  std::array<uint32_t, RENDER_STATE_COUNT> rs_{};
  std::array<uint32_t, TEXTURE_STAGE_STATE_COUNT> tss_{};
  Matrix world_{}, view_{}, proj_{};
  Material material_{};
  Texture* texture_ = nullptr;
  // All ones stands for no known binding, so the next prepareDraw binds whatever it needs.
  GLuint boundTex_ = ~0u;
  uint32_t fvf_ = 0;
  VertexBuffer* stream_ = nullptr;
  uint32_t streamStride_ = 0;

  // What the stream and immediate VAOs are pointed at now.
  GLuint streamVaoBuffer_ = 0;
  // No real format equals all ones, which makes the first draw set the attribute pointers.
  uint32_t streamVaoFvf_ = ~0u, streamVaoStride_ = 0;
  uint32_t upVaoFvf_ = ~0u, upVaoStride_ = 0;

  // All start true so that the first draw sends every uniform and the sampler filters.
  bool wvpDirty_ = true, litDirty_ = true, stageDirty_ = true, samplerDirty_ = true;
};

bool GLDevice::init() {
  window_ = static_cast<SDL_Window*>(sdlWindow());
  // Video is started here only when there is no window to borrow and nothing else has started it;
  // ownVideo_ records that the destructor must shut it down again.
  if (!window_) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
      ownVideo_ = true;
    }
  }
  // SDL reads these attributes when it creates a window or context, so they have to be set before
  // both calls below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (!window_) {
    window_ = SDL_CreateWindow("V.Q.R", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kScreenWidth, kScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    ownWindow_ = true;
  }
  context_ = SDL_GL_CreateContext(window_);
  // From here on an early return leaves objects half made. createOpenGLDevice then deletes the
  // device, and the destructor frees what exists, since GL ignores the name 0 in its delete calls.
  if (!context_) return false;
  if (SDL_GL_MakeCurrent(window_, context_) != 0) return false;
  if (epoxy_gl_version() < 33) return false;
  // A hidden window has no reason to wait for the display's refresh when it swaps. A borrowed
  // window keeps the interval it has.
  if (ownWindow_) SDL_GL_SetSwapInterval(0);

  // The picture the game draws on.
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colorRb_);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kScreenWidth, kScreenHeight);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kScreenWidth, kScreenHeight);
  // This framebuffer stays bound after init, which is what sends the draws to it. present binds
  // the window for a moment and then restores it.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  // The viewport matches the off-screen target and never follows the window size, because the blit
  // in present does not use it.
  glViewport(0, 0, kScreenWidth, kScreenHeight);

  GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  glUseProgram(program_);
  locWVP_ = glGetUniformLocation(program_, "uWVP");
  locLit_ = glGetUniformLocation(program_, "uLit");
  locLitColor_ = glGetUniformLocation(program_, "uLitColor");
  locDepthFix_ = glGetUniformLocation(program_, "uDepthFix");
  locStage_ = glGetUniformLocation(program_, "uStage");
  locStage2_ = glGetUniformLocation(program_, "uStage2");
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);

  // D3D's depth runs 0..1 in clip space.
  const bool clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  if (clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glUniform1i(locDepthFix_, clipControl ? 0 : 1);

  // Formats without a colour read white, without texture coordinates (0, 0).
  glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib4f(2, 0.0f, 0.0f, 0.0f, 1.0f);

  // One white texel stands in when no texture is set, so modulating by the texture leaves the
  // diffuse colour as it is.
  const uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &whiteTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  // Limits the texture to its single level; otherwise a mipmap filter in the sampler would make it
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A bound sampler object overrides the filter and wrap settings stored in each texture, so one
  // object serves whichever texture is bound to unit 0.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindSampler(0, sampler_);

  glGenVertexArrays(1, &streamVao_);
  glGenVertexArrays(1, &upVao_);
  glGenBuffers(1, &upVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, upVbo_);
  glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);

  // GL takes a flat colour from a triangle's last vertex by default, while D3D takes it from the
  // first.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glFrontFace(GL_CCW);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  matrixIdentity(&world_);
  matrixIdentity(&view_);
  matrixIdentity(&proj_);
  // Applying every default directly, rather than through setRenderState, makes GL agree with rs_
  // from the start; setRenderState would skip values that already match its cache. The source
  // blend step briefly uses a destination of 0, which the next step replaces.
  for (uint32_t i = 0; i < RENDER_STATE_COUNT; ++i) {
    rs_[i] = defaultRenderState(static_cast<RenderStateType>(i));
    applyRenderState(static_cast<RenderStateType>(i), rs_[i]);
  }
  for (uint32_t i = 0; i < TEXTURE_STAGE_STATE_COUNT; ++i)
    tss_[i] = defaultTextureStageState(static_cast<TextureStageStateType>(i));
  return glGetError() == GL_NO_ERROR;
}

// Goes in reverse order of creation: GL objects while the context is current, then the context,
// the window and the video subsystem. Textures, vertex buffers and meshes are not tracked here, so
// they must be released through the device before it is destroyed.
GLDevice::~GLDevice() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &upVao_);
    glDeleteBuffers(1, &upVbo_);
    glDeleteSamplers(1, &sampler_);
    glDeleteTextures(1, &whiteTex_);
    glDeleteProgram(program_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    glDeleteFramebuffers(1, &fbo_);
    SDL_GL_DeleteContext(context_);
  }
  if (ownWindow_) SDL_DestroyWindow(window_);
  if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Colours arrive as 0xAARRGGBB: 0xFF204060 gives red 32/255, green 64/255, blue 96/255 and alpha
// 1. The target has no stencil, so that argument is ignored.
void GLDevice::clear(uint32_t flags, uint32_t color, float z, uint32_t) {
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, ((color >> 24) & 0xFF) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(clamp01(z));
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (!mask) return;
  // A clear writes depth whatever ZWRITEENABLE says.
  if (!rs_[D3DRS_ZWRITEENABLE]) glDepthMask(GL_TRUE);
  // The depth mask is put back afterwards, because setRenderState compares against rs_ and would
  // not notice that GL had drifted from it.
  glClear(mask);
  if (!rs_[D3DRS_ZWRITEENABLE]) glDepthMask(GL_FALSE);
}

// Copies the finished picture to the window. Returns false only for out of memory or a lost
// context; other GL errors do not stop the game.
bool GLDevice::present() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // The whole window is cleared first so that the bars beside the picture are black.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (w > 0 && h > 0) {
    // 4:3 inside the drawable, bars on the long side.
    int dw = w, dh = h;
    // Cross-multiplying compares w/h with 4/3 without fractions. At 1920 x 1080, 5760 exceeds
    // 4320, so the width becomes 1440 and x0 is 240, leaving equal bars left and right.
    if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4)
      dw = static_cast<int>(static_cast<int64_t>(h) * 4 / 3);
    else
      dh = static_cast<int>(static_cast<int64_t>(w) * 3 / 4);
    const int x0 = (w - dw) / 2, y0 = (h - dh) / 2;
    glBlitFramebuffer(0, 0, kScreenWidth, kScreenHeight, x0, y0, x0 + dw, y0 + dh,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  SDL_GL_SwapWindow(window_);
  // Later draws and clears rely on the off-screen target being bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  const GLenum err = glGetError();
  return err != GL_OUT_OF_MEMORY && err != GL_CONTEXT_LOST;
}

void GLDevice::setTransform(TransformType type, const Matrix& matrix) {
  switch (type) {
    case D3DTS_WORLD: world_ = matrix; break;
    case D3DTS_VIEW: view_ = matrix; break;
    case D3DTS_PROJECTION: proj_ = matrix; break;
    // An unknown type changes nothing, so the combined matrix stays valid.
    default: return;
  }
  wvpDirty_ = true;
}

void GLDevice::applyRenderState(RenderStateType state, uint32_t value) {
  switch (state) {
    case D3DRS_ZENABLE:
      if (value) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
      break;
    case D3DRS_ZWRITEENABLE: glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case D3DRS_ZFUNC: glDepthFunc(depthFunc(value)); break;
    case D3DRS_ALPHABLENDENABLE:
      if (value) glEnable(GL_BLEND); else glDisable(GL_BLEND);
      break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
      // GL sets both factors in one call, so this reads the pair from rs_ and ignores value. The
      // caller must store the new state before calling.
      glBlendFunc(blendFactor(rs_[D3DRS_SRCBLEND]), blendFactor(rs_[D3DRS_DESTBLEND]));
      break;
    case D3DRS_CULLMODE:
      // Winding as seen on screen: GL's window space has the same orientation.
      if (value == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
      } else if (value == D3DCULL_CW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      break;
    case D3DRS_LIGHTING:
    // Both feed the lit colour that prepareDraw works out, so they only mark it as stale.
    case D3DRS_AMBIENT: litDirty_ = true; break;
    // Flat shading travels to the shader in uStage2, together with the alpha arguments.
    case D3DRS_SHADEMODE: stageDirty_ = true; break;
    default: break;
  }
}

void GLDevice::setRenderState(RenderStateType state, uint32_t value) {
  if (state >= RENDER_STATE_COUNT || rs_[state] == value) return;
  // Stored before applying, because the blend case reads its factors back from rs_.
  rs_[state] = value;
  applyRenderState(state, value);
}

void GLDevice::setTextureStageState(uint32_t stage, TextureStageStateType type, uint32_t value) {
  // Only stage 0 exists here; settings for other stages are dropped, as are unknown types.
  if (stage != 0 || type >= TEXTURE_STAGE_STATE_COUNT || tss_[type] == value) return;
  tss_[type] = value;
  if (type == D3DTSS_MINFILTER || type == D3DTSS_MAGFILTER || type == D3DTSS_MIPFILTER)
    samplerDirty_ = true;
  else
    stageDirty_ = true;
}

void GLDevice::setMaterial(const Material& material) {
  material_ = material;
  litDirty_ = true;
}

void GLDevice::setTexture(uint32_t stage, Texture* texture) {
  // Only the pointer is kept, and the draw binds it. The texture must stay alive until another is
  // set or releaseTexture clears this pointer.
  if (stage == 0) texture_ = texture;
}

void GLDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
  if (stream != 0) return;
  stream_ = buffer;
  streamStride_ = stride;
}

void GLDevice::applySampler() {
  const bool magLinear = tss_[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR;
  const bool minLinear = tss_[D3DTSS_MINFILTER] == D3DTEXF_LINEAR;
  GLenum minFilter;
  // GL folds the minification and mip filters into one value. Linear MIN with point MIP gives
  // GL_LINEAR_MIPMAP_NEAREST; linear MIN with no MIP gives GL_LINEAR, which reads only the base
  // level.
  switch (tss_[D3DTSS_MIPFILTER]) {
    case D3DTEXF_POINT:
      minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      break;
    case D3DTEXF_LINEAR:
      minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      break;
    default: minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break;
  }
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
}

// Sends the state that changed since the last draw and binds the texture. Each draw method calls
// it just before its GL draw call; it leaves the bound vertex array alone.
void GLDevice::prepareDraw() {
  if (wvpDirty_) {
    Matrix wv, wvp;
    // World acts first, then view, then projection; swapping factors would change the result,
    // since matrix products do not commute.
    matrixMultiply(&wv, &world_, &view_);
    matrixMultiply(&wvp, &wv, &proj_);
    // Stored row by row, GL reads it as the transpose: uWVP * v is then v * M.
    glUniformMatrix4fv(locWVP_, 1, GL_FALSE, &wvp.m[0][0]);
    wvpDirty_ = false;
  }
  if (litDirty_) {
    const bool lit = rs_[D3DRS_LIGHTING] != 0;
    glUniform1i(locLit_, lit ? 1 : 0);
    if (lit) {
      // No light is ever enabled: only the ambient level and emission count.
      const uint32_t amb = rs_[D3DRS_AMBIENT];
      const float ar = ((amb >> 16) & 0xFF) / 255.0f, ag = ((amb >> 8) & 0xFF) / 255.0f,
                  ab = (amb & 0xFF) / 255.0f;
      const Material& m = material_;
      // Each channel is ambient material times ambient level plus emission. A level byte of 128
      // with ambient 0.8 and emission 0.1 gives 0.8 * 0.502 + 0.1, about 0.50. Alpha comes from
      // the diffuse material, and vertex colours are not used while lit.
      glUniform4f(locLitColor_, clamp01(m.ambient.r * ar + m.emissive.r),
                  clamp01(m.ambient.g * ag + m.emissive.g), clamp01(m.ambient.b * ab + m.emissive.b),
                  clamp01(m.diffuse.a));
    }
    // Cleared even when lighting is off and no colour was sent: switching lighting on passes
    // through applyRenderState, which sets the flag again.
    litDirty_ = false;
  }
  if (stageDirty_) {
    // The enum values go to the shader unchanged, and it compares them with plain numbers: 0
    // disables, 1 selects the first argument, 2 multiplies, and argument 1 means the texture.
    // Renumbering TextureOp or TextureArg requires changing the shader too.
    glUniform4i(locStage_, static_cast<GLint>(tss_[D3DTSS_COLOROP]),
                static_cast<GLint>(tss_[D3DTSS_COLORARG1]), static_cast<GLint>(tss_[D3DTSS_COLORARG2]),
                static_cast<GLint>(tss_[D3DTSS_ALPHAOP]));
    glUniform4i(locStage2_, static_cast<GLint>(tss_[D3DTSS_ALPHAARG1]),
                static_cast<GLint>(tss_[D3DTSS_ALPHAARG2]),
                rs_[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0, 0);
    stageDirty_ = false;
  }
  if (samplerDirty_) {
    applySampler();
    samplerDirty_ = false;
  }
  // Uploads a texture that has pixels but no GPU copy yet. If the upload yields nothing, gpuName
  // stays 0 and the white texel is bound instead.
  if (texture_ && texture_->gpuName == 0 && !texture_->levels.empty()) uploadTexture(texture_);
  const GLuint name = (texture_ && texture_->gpuName) ? texture_->gpuName : whiteTex_;
  if (name != boundTex_) {
    glBindTexture(GL_TEXTURE_2D, name);
    boundTex_ = name;
  }
}

void GLDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
  VertexBuffer* vb = stream_;
  const uint32_t count = primitiveVertexCount(type, primitiveCount);
  if (!vb || count == 0 || streamStride_ == 0) return;
  // Widened to 64 bits so that startVertex plus count cannot wrap. Starting at vertex 2 with 6
  // vertices of 24 bytes needs 8 * 24 = 192 bytes.
  const uint64_t needed = (static_cast<uint64_t>(startVertex) + count) * streamStride_;
  if (needed > vb->bytes.size()) return;  // would read past the buffer
  if (vb->gpuName == 0) glGenBuffers(1, &vb->gpuName);
  // Code that writes to bytes must set dirty, or the GPU keeps drawing the old contents. New
  // buffers start dirty, so their first draw fills the GPU copy.
  if (vb->dirty) {
    glBindBuffer(GL_ARRAY_BUFFER, vb->gpuName);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb->bytes.size()), vb->bytes.data(),
                 GL_STATIC_DRAW);
    vb->dirty = false;
  }
  bindVao(streamVao_);
  // Pointers are set again only when buffer, format or stride differ. Uploading new contents keeps
  // the buffer's name, so it does not call for this.
  if (streamVaoBuffer_ != vb->gpuName || streamVaoFvf_ != fvf_ || streamVaoStride_ != streamStride_) {
    glBindBuffer(GL_ARRAY_BUFFER, vb->gpuName);
    pointAttributes(fvf_, static_cast<GLsizei>(streamStride_), 0, false);
    streamVaoBuffer_ = vb->gpuName;
    streamVaoFvf_ = fvf_;
    streamVaoStride_ = streamStride_;
  }
  prepareDraw();
  glDrawArrays(glPrimitive(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
}

// Copies the caller's vertices into a ring buffer and draws them from there, so the caller's
// memory is not needed after the return. A draw larger than the whole ring is dropped.
void GLDevice::drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride) {
  const uint32_t count = primitiveVertexCount(type, primitiveCount);
  if (!vertices || count == 0 || stride == 0) return;
  const uint64_t bytes64 = static_cast<uint64_t>(count) * stride;
  if (bytes64 > kStreamBytes) return;
  const GLuint bytes = static_cast<GLuint>(bytes64);
  // Whole vertices from the buffer's start, so the draw can name its first one.
  GLuint offset = (upOffset_ + stride - 1) / stride * stride;
  glBindBuffer(GL_ARRAY_BUFFER, upVbo_);
  if (offset + bytes > kStreamBytes) {
    // Fresh storage lets earlier draws finish reading the old one while writing restarts at the
    // beginning.
    glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);  // orphan
    offset = 0;
  }
  // Unsynchronized mapping skips waiting for the GPU. That holds because offsets only move forward
  // within one storage, so no pending draw reads the range being written.
  void* dst = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                   GL_MAP_UNSYNCHRONIZED_BIT);
  if (!dst) return;
  std::memcpy(dst, vertices, bytes);
  glUnmapBuffer(GL_ARRAY_BUFFER);
  upOffset_ = offset + bytes;
  bindVao(upVao_);
  if (upVaoFvf_ != fvf_ || upVaoStride_ != stride) {
    // upVbo_ is still bound from the copy above, so the pointers refer to it.
    pointAttributes(fvf_, static_cast<GLsizei>(stride), 0, false);
    upVaoFvf_ = fvf_;
    upVaoStride_ = stride;
  }
  prepareDraw();
  glDrawArrays(glPrimitive(type), static_cast<GLint>(offset / stride), static_cast<GLsizei>(count));
}

// Builds or refreshes a mesh's GPU copy, reusing names it already has. The format is fixed into
// the vertex array here, so changing fvf, vertices or indices needs gpuDirty set.
void GLDevice::uploadMesh(Mesh* mesh) {
  if (mesh->gpuVertexArray == 0) glGenVertexArrays(1, &mesh->gpuVertexArray);
  if (mesh->gpuVertexBuffer == 0) glGenBuffers(1, &mesh->gpuVertexBuffer);
  if (mesh->gpuIndexBuffer == 0) glGenBuffers(1, &mesh->gpuIndexBuffer);
  // The element buffer binding belongs to the bound vertex array, so the mesh's own array must be
  // bound first or another one would pick up these indices.
  bindVao(mesh->gpuVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->gpuVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  // An index past the vertices would read outside the buffer: point it at vertex 0.
  std::vector<uint32_t> indices(mesh->indices);
  const uint32_t n = static_cast<uint32_t>(mesh->vertices.size());
  for (uint32_t& i : indices)
    if (i >= n) i = 0;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->gpuIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  pointAttributes(mesh->fvf, sizeof(MeshVertex), 0, true);
  mesh->gpuDirty = false;
}

void GLDevice::drawSubset(Mesh* mesh, uint32_t attribId) {
  if (!mesh || mesh->vertices.empty()) return;
  // Rounds down, so one or two indices left over at the end are not drawn.
  const uint32_t faces = static_cast<uint32_t>(mesh->indices.size() / 3);
  if (faces == 0) return;
  if (mesh->gpuDirty || mesh->gpuVertexArray == 0) uploadMesh(mesh);
  bindVao(mesh->gpuVertexArray);
  prepareDraw();
  auto drawFaces = [&](uint32_t start, uint32_t count) {
    if (start >= faces) return;
    // Keeps a range inside the index buffer: with 10 faces, a range starting at 8 with count 5
    // draws 2. Its byte offset is 8 * 3 * 4 = 96.
    count = std::min(count, faces - start);
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 3), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * 3 * sizeof(uint32_t)));
  };
  if (!mesh->subsets.empty()) {
    // Ranges are compared by id, not by position, because ids without faces may have no entry; an
    // id that matches none draws nothing.
    for (const AttributeRange& r : mesh->subsets)
      if (r.attribId == attribId) drawFaces(r.faceStart, r.faceCount);
    return;
  }
  // Not optimised: every run of faces with this material id.
  if (mesh->attributes.size() < faces) {
    // Without an id for every face the whole mesh counts as material 0, and other ids draw
    // nothing.
    if (attribId == 0) drawFaces(0, faces);
    return;
  }
  // Neighbouring faces with the same id share one draw call. Ids 0, 1, 1, 0 with attribId 0 give
  // two calls, for face 0 and for face 3.
  uint32_t f = 0;
  while (f < faces) {
    if (mesh->attributes[f] != attribId) {
      ++f;
      continue;
    }
    uint32_t e = f;
    while (e < faces && mesh->attributes[e] == attribId) ++e;
    drawFaces(f, e - f);
    f = e;
  }
}

VertexBuffer* GLDevice::createVertexBuffer(uint32_t bytes) {
  auto* vb = new VertexBuffer;
  // No GPU buffer is made yet; the first drawPrimitive that uses this one creates it.
  vb->bytes.assign(bytes, 0);
  return vb;
}

void GLDevice::releaseVertexBuffer(VertexBuffer* buffer) {
  if (!buffer) return;
  // Drops the current stream so that the next drawPrimitive does not follow a deleted pointer.
  if (stream_ == buffer) stream_ = nullptr;
  if (buffer->gpuName) {
    // GL may hand the freed name to a new buffer. Forgetting it here makes the next draw set the
    // pointers again rather than take the new buffer for the old.
    if (streamVaoBuffer_ == buffer->gpuName) streamVaoBuffer_ = 0;
    glDeleteBuffers(1, &buffer->gpuName);
  }
  delete buffer;
}

void GLDevice::uploadTexture(Texture* texture) {
  if (!texture) return;
  if (texture->gpuName) {
    // A deleted name can be given out again, so the cache must forget it or a later bind could be
    // skipped by mistake.
    if (boundTex_ == texture->gpuName) boundTex_ = ~0u;
    glDeleteTextures(1, &texture->gpuName);
    texture->gpuName = 0;
  }
  if (texture->width <= 0 || texture->height <= 0 || texture->levels.empty()) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // This bind went around the cache, so prepareDraw has to bind again.
  boundTex_ = ~0u;
  int uploaded = 0;
  for (size_t i = 0; i < texture->levels.size() && i < 16; ++i) {
    // Each level halves the sides and stops at 1: an 8 x 2 texture has levels 8 x 2, 4 x 1, 2 x 1
    // and 1 x 1.
    const int w = std::max(1, texture->width >> i), h = std::max(1, texture->height >> i);
    // A level with too few pixels ends the chain, since GL would read past its data; the levels
    // before it are kept.
    if (texture->levels[i].size() < static_cast<size_t>(w) * static_cast<size_t>(h)) break;
    // 0xAARRGGBB words are B, G, R, A bytes in memory.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, w, h, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, texture->levels[i].data());
    ++uploaded;
    if (w == 1 && h == 1) break;
  }
  if (uploaded == 0) {
    glDeleteTextures(1, &name);
    return;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Tells GL where the chain ends. With a mipmap filter, a texture whose expected levels are
  // missing is incomplete and does not sample its picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, uploaded - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  uploaded > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  texture->gpuName = name;
}

void GLDevice::releaseTexture(Texture* texture) {
  if (!texture) return;
  // Unsets the texture if it is current, so later draws use the white texel and do not upload it
  // again.
  if (texture_ == texture) texture_ = nullptr;
  if (texture->gpuName) {
    if (boundTex_ == texture->gpuName) boundTex_ = ~0u;
    glDeleteTextures(1, &texture->gpuName);
    texture->gpuName = 0;
  }
}

void GLDevice::releaseMeshBuffers(Mesh* mesh) {
  if (!mesh) return;
  if (mesh->gpuVertexArray) {
    if (boundVao_ == mesh->gpuVertexArray) {
      // Deleting the bound vertex array makes GL fall back to 0; the cache has to say the same, in
      // case the name is reused.
      glBindVertexArray(0);
      boundVao_ = 0;
    }
    glDeleteVertexArrays(1, &mesh->gpuVertexArray);
  }
  if (mesh->gpuVertexBuffer) glDeleteBuffers(1, &mesh->gpuVertexBuffer);
  if (mesh->gpuIndexBuffer) glDeleteBuffers(1, &mesh->gpuIndexBuffer);
  mesh->gpuVertexArray = mesh->gpuVertexBuffer = mesh->gpuIndexBuffer = 0;
  // Makes the next drawSubset build the buffers again from the mesh's own data.
  mesh->gpuDirty = true;
}

// Reads the off-screen target rather than the window, so the result is 640 x 480 whatever the
// window size and has no bars. On failure rgba is left empty.
bool GLDevice::readPixels(std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(kScreenWidth) * 4;
  std::vector<uint8_t> raw(row * kScreenHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) {
    rgba.clear();
    return false;
  }
  rgba.resize(raw.size());
  // GL returns the bottom row first, so output row 0 comes from raw row 479 and output row 479
  // from raw row 0.
  for (int y = 0; y < kScreenHeight; ++y)
    std::memcpy(&rgba[row * static_cast<size_t>(y)], &raw[row * static_cast<size_t>(kScreenHeight - 1 - y)], row);
  // The original target has no alpha channel: the picture is opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
  return true;
}

}  // namespace

// Returns null when any step of init fails, with the partly built device already deleted.
// Otherwise the caller owns the device.
Device* createOpenGLDevice() {
  auto* device = new GLDevice;
  if (!device->init()) {
    delete device;
    return nullptr;
  }
  return device;
}

}  // namespace platform
