/*
 * Draws render queues on the page's canvas or into framebuffer targets. openGl makes the context,
 * shader program and buffers once, and all renderer objects share them through gGl. submit() turns
 * the queue's vertices into target pixels, uploads them and carries out the commands in order,
 * while textureFor creates a GL texture on first use and keeps its id on the engine's texture. A
 * change of target goes through bind(), which also resets viewport and scissor; the target size in
 * the shader is refreshed by upload(), so vertices must be uploaded after the target is chosen.
 */
#include "engine/platform/web/webgl_renderer.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng::platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// Maps target pixels to clip space, with y growing upwards: on a target 1024 wide, x = 0 becomes
// -1, 512 becomes 0 and 1024 becomes 1.
constexpr const char* kVertexShader = R"(#version 300 es
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv) * vColor; })";

// What the GPU reads per vertex: target pixels, texture coordinates, colour.
struct GpuVertex {
  // Positions start at byte 0, texture coordinates at 8 and colour at 16, 20 bytes in all. The
  // attribute pointers in openGl spell out these offsets, so a change here needs one there.
  float x, y, u, v;
  uint8_t r, g, b, a;
};

// The context and what every backend object on it shares; made once, lives with the page.
struct Gl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
  GLint targetUniform = -1;
};

// Stays null when context creation fails, so a later call tries again.
Gl* gGl = nullptr;

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    logError("webgl: shader: %s", log);
  }
  return s;
}

// Null pixels reserve storage only, as render targets need. The minifying filter must be set,
// since GL's default expects mipmaps and a texture without them would sample as black. The new
// texture is left bound.
GLuint newTexture(int w, int h, const uint8_t* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return t;
}

Gl* openGl() {
  if (gGl) return gGl;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // An opaque canvas keeps the page behind it from showing through where a frame's alpha falls
  // below one.
  attrs.alpha = false;
  attrs.depth = false;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.premultipliedAlpha = false;
  // Pixels stay readable after the frame (screenshots, the pixel-exact touch test).
  attrs.preserveDrawingBuffer = true;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  // Emscripten reports failure as zero or a negative error code, which the log line prints.
  if (ctx <= 0) {
    logError("webgl: this browser offers no WebGL2 (%d)", int(ctx));
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  auto* gl = new Gl;  // lives as long as the page
  gl->context = ctx;
  gl->program = glCreateProgram();
  glAttachShader(gl->program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(gl->program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // Locations take effect at link time, so they are bound before glLinkProgram; the vertex
  // attribute calls below rely on 0, 1 and 2.
  glBindAttribLocation(gl->program, 0, "aPos");
  glBindAttribLocation(gl->program, 1, "aUv");
  glBindAttribLocation(gl->program, 2, "aColor");
  glLinkProgram(gl->program);
  glUseProgram(gl->program);
  gl->targetUniform = glGetUniformLocation(gl->program, "uTarget");
  glUniform1i(glGetUniformLocation(gl->program, "uTex"), 0);
  glGenVertexArrays(1, &gl->vao);
  glBindVertexArray(gl->vao);
  glGenBuffers(1, &gl->vbo);
  glGenBuffers(1, &gl->ibo);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  // The vertex array object records the index buffer binding, which is why upload() binds only the
  // vertex buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(8));
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
  const uint8_t white[4] = {255, 255, 255, 255};
  // Triangles without a texture sample this single texel; multiplying by white leaves their vertex
  // colour as it is, and one shader serves both cases.
  gl->white = newTexture(1, 1, white);
  glEnable(GL_BLEND);
  gGl = gl;
  return gl;
}

// Frees both the GL texture and the heap-allocated id that textureFor stored in backendHandle.
void releaseTexture(void* p) {
  auto* t = static_cast<GLuint*>(p);
  if (gGl) glDeleteTextures(1, t);
  delete t;
}

// Returns the GL id of a texture, uploading it on the first call and reusing the handle
// afterwards. 0 means there is nothing to draw: a null, invalid or undecodable texture.
GLuint textureFor(Texture* t) {
  if (!t || !t->valid()) return 0;
  if (auto* h = static_cast<GLuint*>(t->backendHandle)) return *h;
  t->releaseBackendHandle();
  // The stored part only: the draw list's texture coordinates address it.
  const std::vector<uint8_t>& pixels = t->storedPixels();
  if (!t->valid()) return 0;  // decoded on demand and found broken
  const PixelRect& stored = t->storedRect();
  auto* h = new GLuint(newTexture(stored.width, stored.height, pixels.data()));
  t->backendHandle = h;
  // Set along with the handle, so that the texture can free its GL side without knowing this
  // backend.
  t->releaseHandle = &releaseTexture;
  t->uploaded();  // an image from a file is then kept once, by GL
  return *h;
}

// Colour and alpha blended the way the desktop backend blends them: the alpha channel of a
// target keeps coverage (alpha blending), additive light leaves it alone.
void applyBlend(BlendFunc f) {
  if (f == BlendFunc::alpha()) {
    // The alpha channel uses a source factor of one: half-covering paint over alpha 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75. Weighting it by source alpha as well would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else if (f == BlendFunc::additive()) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFunc(f.src, f.dst);
  }
}

struct Target {
  GLuint framebuffer = 0, texture = 0;
  int width = 0, height = 0;
};

// A clip box in target pixels, measured from the bottom left as glScissor expects. pushClip keeps
// the width and height from going negative, which GL would reject.
struct Scissor {
  int x = 0, y = 0, w = 0, h = 0;
};

class WebGlRenderer : public Renderer {
 public:
  explicit WebGlRenderer(Gl* gl) : gl_(gl) {}

  Size outputSize() override { return canvasPixels(); }
  void prepareTexture(Texture* texture) override { textureFor(texture); }
  bool resizeOutput(int w, int h) override {
    if (w <= 0 || h <= 0) return false;
    setCanvasPixels(w, h);
    return true;
  }
  void beginFrame(Color4B clearColour) override {
    setTarget(nullptr);
    clear(clearColour);
  }
  using Renderer::submit;
  void submit(const RenderQueue& queue, const Viewport& view) override;
  // The browser shows the canvas by itself once the frame callback returns, so there is no buffer
  // to swap.
  void present() override {}

  // The new target is cleared to transparent with the scissor off, so an active clip cannot limit
  // the clear. On success and failure alike, bind() then puts back the framebuffer, viewport and
  // scissor of the current target.
  RenderTargetHandle createTarget(int w, int h) override {
    auto* t = new Target{0, newTexture(w, h, nullptr), w, h};
    glGenFramebuffers(1, &t->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("webgl: render target %dx%d is incomplete", w, h);
      destroy(t);
      bind();
      return nullptr;
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    bind();
    return t;
  }
  void destroyTarget(RenderTargetHandle target) override {
    if (!target) return;
    // Drawing falls back to the canvas before the current target is deleted, so target_ does not
    // dangle.
    if (target_ == target) setTarget(nullptr);
    destroy(static_cast<Target*>(target));
  }
  void setTarget(RenderTargetHandle target) override {
    target_ = static_cast<Target*>(target);
    bind();
  }
  RenderTargetHandle currentTarget() const override { return target_; }
  Size currentTargetSize() override {
    return target_ ? Size(float(target_->width), float(target_->height)) : outputSize();
  }
  // glClear obeys the scissor, so it is switched off to reach the whole target and the innermost
  // clip is restored afterwards.
  void clear(Color4B c) override {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
  }
  bool readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* out) override;

 private:
  static void destroy(Target* t) {
    glDeleteFramebuffers(1, &t->framebuffer);
    glDeleteTextures(1, &t->texture);
    delete t;
  }
  void bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->framebuffer : 0);
    const Size s = currentTargetSize();
    glViewport(0, 0, int(s.width), int(s.height));
    applyScissor();
  }
  void applyScissor() {
    if (clips_.empty()) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    const Scissor& s = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.x, s.y, s.w, s.h);
  }
  // Rounds the edges rather than the width, so neighbouring clips meet without a gap. At scale 1.5
  // and origin 0, the span 1 to 3 becomes pixels 2 to 5, and 3 to 5 becomes 5 to 8.
  void pushClip(const Rect& d, const Viewport& view) {
    const int x0 = int(std::lround((d.minX() - view.origin.x) * view.scale.x));
    const int x1 = int(std::lround((d.maxX() - view.origin.x) * view.scale.x));
    const int y0 = int(std::lround((d.minY() - view.origin.y) * view.scale.y));
    const int y1 = int(std::lround((d.maxY() - view.origin.y) * view.scale.y));
    Scissor s{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // A nested clip can only narrow the one around it; boxes that do not overlap give a zero size,
    // which hides everything drawn inside.
    if (!clips_.empty()) {
      const Scissor& o = clips_.back();
      const int l = std::max(s.x, o.x), b = std::max(s.y, o.y);
      const int r = std::min(s.x + s.w, o.x + o.w), t = std::min(s.y + s.h, o.y + o.h);
      s = {l, b, std::max(0, r - l), std::max(0, t - b)};
    }
    clips_.push_back(s);
    applyScissor();
  }
  // Applies the view's origin and scale on the CPU, then replaces the contents of the shared
  // buffers. With origin 10 and scale 2, x = 60 lands on pixel 100. Needs the final target to be
  // set, because its size goes into the shader here.
  void upload(const RenderQueue& queue, const Viewport& view) {
    const auto& verts = queue.vertices();
    scratch_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
      const Vertex& v = verts[i];
      scratch_[i] = {(v.x - view.origin.x) * view.scale.x, (v.y - view.origin.y) * view.scale.y,
                     std::clamp(v.u, 0.0f, 1.0f), std::clamp(v.v, 0.0f, 1.0f),
                     v.color.r, v.color.g, v.color.b, v.color.a};
    }
    glUseProgram(gl_->program);
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(GpuVertex)), scratch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(queue.indices().size() * sizeof(uint32_t)),
                 queue.indices().data(), GL_STREAM_DRAW);
    const Size s = currentTargetSize();
    glUniform2f(gl_->targetUniform, s.width, s.height);
    glActiveTexture(GL_TEXTURE0);
  }

  Gl* gl_;
  Target* target_ = nullptr;
  std::vector<Scissor> clips_;
  std::vector<GpuVertex> scratch_;
};

void WebGlRenderer::submit(const RenderQueue& queue, const Viewport& view) {
  if (queue.vertices().empty()) return;
  upload(queue, view);
  // Clips already open belong to an enclosing submit. Pops in this queue stop at this depth, and
  // clips it leaves open are dropped at the end.
  const size_t clipDepth = clips_.size();
  for (const DrawCommand& c : queue.commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::Triangles: {
        if (c.indexCount == 0) break;
        GLuint tex = gl_->white;
        if (c.texture) {
          tex = textureFor(c.texture);
          if (!tex) break;  // an empty texture draws nothing
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        applyBlend(c.blend);
        // The last argument is a byte offset into the bound index buffer: a first index of 6
        // becomes 24.
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        break;
      }
      case DrawCommand::Kind::Custom: {
        Target* target = target_;
        queue.customs()[c.custom]();
        // The custom code may have drawn other queues into other targets.
        target_ = target;
        bind();
        // A submit inside the custom code overwrites the shared buffers and the target size, so
        // this queue's data is loaded again for the commands that follow.
        upload(queue, view);
        break;
      }
      case DrawCommand::Kind::PushClip: pushClip(c.clip, view); break;
      case DrawCommand::Kind::PopClip:
        if (clips_.size() > clipDepth) {
          clips_.pop_back();
          applyScissor();
        }
        break;
    }
  }
  clips_.resize(std::min(clips_.size(), clipDepth));
  applyScissor();
}

// Copies a block of RGBA pixels, with y counted from the top, into out, which must hold w * h * 4
// bytes. Another target is bound just for the read and the previous one put back.
bool WebGlRenderer::readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* out) {
  if (w <= 0 || h <= 0) return false;
  Target* previous = target_;
  if (target != previous) setTarget(target);
  const int height = int(currentTargetSize().height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Converts the top-based y to GL's bottom-based one: in a target 768 high, 100 rows from y = 10
  // start at row 658.
  glReadPixels(x, height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  const bool ok = glGetError() == GL_NO_ERROR;
  // GL counts rows from the bottom; callers read from the top.
  std::vector<uint8_t> row(size_t(w) * 4);
  // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and the
  // middle one stays.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = out + size_t(top) * w * 4;
    uint8_t* b = out + size_t(bottom) * w * 4;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  if (target != previous) setTarget(previous);
  return ok;
}

}  // namespace

Size canvasPixels() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {float(w), float(h)};
}

void finishDrawing() {
  if (!gGl) return;
  // The browser's finish only flushes; reading a pixel back waits for the drawing.
  uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// Setting a canvas' size also clears it, even when the size is unchanged. The viewport follows at
// the next bind(), for example in beginFrame.
void setCanvasPixels(int w, int h) { emscripten_set_canvas_element_size(kCanvas, w, h); }

// Each call returns a new renderer with its own target and clip stack, but all of them draw
// through the one context.
std::unique_ptr<Renderer> createWebGlRenderer() {
  Gl* gl = openGl();
  if (!gl) return nullptr;
  return std::make_unique<WebGlRenderer>(gl);
}

// In the page, "off-screen" rendering (the headless runtime, screenshots) draws on the canvas too.
std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height) {
  // A size that is not positive is refused by resizeOutput and leaves the canvas as it was;
  // without WebGL2 the result is null.
  auto r = createWebGlRenderer();
  if (r) r->resizeOutput(width, height);
  return r;
}

}  // namespace eng::platform
