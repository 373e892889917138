// Our sprite renderer against SDL's own renderer and against the floor (one
// pre-built vertex buffer, one draw call), all drawing the same 2,000 quads
// from one atlas into the same hidden 640x1136 window.
// Run with SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

namespace {

// Prebuilt numbers vertices with 16-bit indices, so four times this count must stay within 65,536;
// 2,000 quads need 8,000.
constexpr int kSprites = 2000;
constexpr int kFrameW = 640, kFrameH = 1136;
constexpr float kDesignW = 320, kDesignH = 568;
constexpr int kAtlasSize = 256, kCell = 64;

// Builds the atlas in memory as tightly packed RGBA rows, so all the renderers get identical
// texels without reading a file. Each cell has its own red and green, and blue varies inside it.
// Pixel (70, 130) is in cell 2 * 4 + 1 = 9, giving red 144, green 111 and blue 70 ^ 130 = 196.
std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> rgba(kAtlasSize * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            uint8_t* p = &rgba[(y * kAtlasSize + x) * 4];
            int cell = (y / kCell) * 4 + x / kCell;
            p[0] = uint8_t(cell * 16);
            p[1] = uint8_t(255 - cell * 16);
            p[2] = uint8_t((x ^ y) & 255);
            // Alpha is full everywhere, so straight and premultiplied colour are the same bytes
            // and no upload needs a conversion.
            p[3] = 255;
        }
    return rgba;
}

// The scene the renderer draws: 2,000 sprites, 16 frames of one atlas, spread
// over the screen and turned a little so every quad needs its own transform.
struct Scene {
    engine::RefPtr<engine::Node> root;
    std::vector<engine::Quad> quads;  // the same quads in world space, for the other renderers

    // scale 1 draws 32x32-point sprites (fill-bound on a software rasteriser);
    // 1/16 draws 2x2-point ones, so the CPU side of each renderer shows.
    explicit Scene(float scale) {
        engine::Director* director = engine::Director::getInstance();
        // The factor matches 640 pixels over 320 points, and makes a 64-pixel atlas cell 32 points
        // wide. It is set before the atlas and its frames are built.
        director->setContentScaleFactor(2.0f);
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithRawData(atlasPixels(), kAtlasSize, kAtlasSize, true);
        engine::RefPtr<engine::Texture2D> atlas = engine::Texture2D::createWithImage(image.get());
        root = engine::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            int cell = i % 16;
            auto frame = engine::SpriteFrame::create(
                atlas, engine::Rect(float((cell % 4) * kCell), float((cell / 4) * kCell), kCell, kCell));
            auto sprite = engine::Sprite::createWithSpriteFrame(frame);
            // The steps 37 and 53 share no factor with 320 and 568, so positions repeat only after
            // 22,720 sprites and no two here coincide. Sprite 10 lands at x = 370 % 320 = 50, y =
            // 530.
            sprite->setPosition(float((i * 37) % int(kDesignW)), float((i * 53) % int(kDesignH)));
            sprite->setRotation(float(i % 90));
            sprite->setScale(scale);
            // Opacity runs from 128 to 255, so nearly every sprite is translucent and has to be
            // blended.
            sprite->setOpacity(uint8_t(128 + i % 128));
            root->addChild(sprite);
        }
        // Takes a snapshot in world space once, in child order. The cast relies on root holding
        // nothing but the sprites added above. A sprite moved later would not move in quads, so
        // the scene has to stay still for the renderers to draw the same picture.
        for (const auto& child : root->getChildren()) {
            auto* sprite = static_cast<engine::Sprite*>(child.get());
            engine::Quad quad = sprite->getLocalQuad();
            auto transform = sprite->getNodeToWorldTransform();
            for (auto& v : quad) v.position = transform.apply(v.position);
            quads.push_back(quad);
        }
    }
};

// State shared by the benchmarks. Members are destroyed in reverse order, so the scenes go before
// the context they were built under; renderer is borrowed from the director, not owned here.
struct Gl {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<Scene> large, small;
    engine::Renderer* renderer = nullptr;
};

// Builds the context, the backend and both scenes on the first call and returns the same object
// after that. If the context fails, the scenes stay null, which ready() turns into a skipped
// benchmark.
Gl& gl() {
    static Gl state = [] {
        Gl s;
        std::string error;
        s.context = engine::GLContext::create(kFrameW, kFrameH, &error);
        if (!s.context) {
            fprintf(stderr, "no GL context: %s\n", error.c_str());
            return s;
        }
        engine::Director::getInstance()->getRenderer()->setBackend(engine::GLRenderBackend::create());
        s.renderer = engine::Director::getInstance()->getRenderer();
        s.large = std::make_unique<Scene>(1.0f);
        s.small = std::make_unique<Scene>(1.0f / 16);
        return s;
    }();
    return state;
}

// Argument 1 picks the large scene and 0 the small one. The pointers are not checked, so ready()
// must have returned true first.
Scene& sceneFor(const benchmark::State& state) { return state.range(0) ? *gl().large : *gl().small; }

// Times one frame, from walking the scene graph to the finished picture. The context is made
// current before the clock starts, as SDL may have left its own one current.
double drawOurs(Scene& scene) {
    Gl& g = gl();
    g.context->makeCurrent();
    auto start = std::chrono::steady_clock::now();
    g.renderer->beginFrame({kDesignW, kDesignH}, {float(kFrameW), float(kFrameH)});
    scene.root->visit(*g.renderer, engine::AffineTransform::identity());
    g.renderer->endFrame();
    // GL calls may return before their work is done; waiting here puts the drawing itself into the
    // measured time.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// SDL's renderer on the same window, with the same quads.
struct SdlRenderer {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    explicit SdlRenderer(const Scene& scene) {
        Gl& g = gl();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(g.context->getWindow()), -1,
                                      SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            fprintf(stderr, "no SDL renderer: %s\n", SDL_GetError());
            return;
        }
        SDL_RenderSetLogicalSize(renderer, kFrameW, kFrameH);
        // ABGR8888 names a packed 32-bit value, whose bytes on a little-endian machine lie in
        // memory as R, G, B, A, the order atlasPixels() writes.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize,
                                    kAtlasSize);
        std::vector<uint8_t> pixels = atlasPixels();
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kAtlasSize * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // SDL samples nearest by default; ours filters linearly, which costs a
        // software rasteriser more. Like for like: the same filter on both.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const float sx = kFrameW / kDesignW, sy = kFrameH / kDesignH;
        for (const engine::Quad& quad : scene.quads) {
            int base = int(vertices.size());
            for (const engine::Vertex& v : quad) {
                // SDL has y down in pixels; our quads are y up in points.
                SDL_Vertex sv;
                // With both scales at 2, a vertex at (10, 20) points goes to (20, 1136 - 40) =
                // (20, 1096) pixels.
                sv.position = {v.position.x * sx, kFrameH - v.position.y * sy};
                sv.color = {v.color.r, v.color.g, v.color.b, v.color.a};
                sv.tex_coord = {v.u, v.v};
                vertices.push_back(sv);
            }
            // The two triangles share the edge between corners 1 and 2. The second quad has base 4
            // and adds 4, 5, 6, 6, 5, 7.
            for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(base + i);
        }
    }
    // Both handles are null when the renderer could not be created. The texture belongs to the
    // renderer, so it goes first; then the engine's context is made current again for the GL work
    // that follows.
    ~SdlRenderer() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        gl().context->makeCurrent();
    }

    double draw() {
        auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        // SDL queues its draw commands; without the flush, glFinish could return before they had
        // been handed to GL.
        SDL_RenderFlush(renderer);
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// The floor: every quad already in one GL buffer, one draw call a frame.
struct Prebuilt {
    GLuint vertexBuffer = 0, indexBuffer = 0, texture = 0;
    engine::RefPtr<engine::ShaderProgram> program;
    size_t quadCount = 0;

    explicit Prebuilt(const Scene& scene) : quadCount(scene.quads.size()) {
        Gl& g = gl();
        g.context->makeCurrent();
        program = engine::ShaderProgram::createDefault();
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Uploads the quads as they lie in memory, which ties the stride and attribute offsets in
        // draw() to the layout of engine::Vertex.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scene.quads.size() * sizeof(engine::Quad)),
                     scene.quads.data(), GL_STATIC_DRAW);
        std::vector<GLushort> indices;
        for (size_t q = 0; q < scene.quads.size(); ++q)
            for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(GLushort(q * 4 + i));
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        std::vector<uint8_t> pixels = atlasPixels();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    // These GL names belong to the engine's context, so that context must be current when this
    // runs.
    ~Prebuilt() {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteTextures(1, &texture);
    }

    double draw() {
        Gl& g = gl();
        g.context->makeCurrent();
        auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, kFrameW, kFrameH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Source colour is added in full, which is the blend for colours already multiplied by
        // their alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program->prepareForCurrentContext();
        glUseProgram(program->getProgramName());
        // Written column by column, as GL reads it: x from 0 to 320 and y from 0 to 568 map to -1
        // to 1. The middle, x = 160, gives 160 * 2 / 320 - 1 = 0. Y points up as in the scene, so
        // nothing is flipped.
        const float projection[16] = {2 / kDesignW, 0,  0, 0, 0, 2 / kDesignH, 0, 0, 0, 0, -1, 0,
                                      -1,           -1, 0, 1};
        glUniformMatrix4fv(program->getProjectionLocation(), 1, GL_FALSE, projection);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        using engine::ShaderProgram;
        GLuint pos = GLuint(program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_POSITION));
        GLuint col = GLuint(program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_COLOR));
        GLuint tex = GLuint(program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_TEX_COORD));
        glEnableVertexAttribArray(pos);
        glEnableVertexAttribArray(col);
        glEnableVertexAttribArray(tex);
        glVertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
        glVertexAttribPointer(col, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                              reinterpret_cast<void*>(offsetof(engine::Vertex, color)));
        glVertexAttribPointer(tex, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                              reinterpret_cast<void*>(offsetof(engine::Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
        // drawOurs() uses the same context, so the arrays are switched off rather than left
        // enabled for its next frame.
        glDisableVertexAttribArray(pos);
        glDisableVertexAttribArray(col);
        glDisableVertexAttribArray(tex);
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

bool ready(benchmark::State& state) {
    if (gl().large) return true;
    state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen without a display)");
    return false;
}

void BM_OurRenderer2000Sprites(benchmark::State& state) {
    if (!ready(state)) return;
    Scene& scene = sceneFor(state);
    for (auto _ : state) state.SetIterationTime(drawOurs(scene));
    state.counters["draw_calls"] = gl().renderer->getDrawCallsLastFrame();
    state.counters["quads"] = double(gl().renderer->getQuadsLastFrame());
}
BENCHMARK(BM_OurRenderer2000Sprites)
    ->ArgName("large")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SdlRenderGeometry2000Quads(benchmark::State& state) {
    if (!ready(state)) return;
    // Built before the loop, so creating the renderer and converting the vertices stay out of the
    // measured time.
    SdlRenderer sdl(sceneFor(state));
    if (!sdl.renderer) {
        state.SkipWithError("SDL's GLES2 renderer is not available");
        return;
    }
    for (auto _ : state) state.SetIterationTime(sdl.draw());
}
BENCHMARK(BM_SdlRenderGeometry2000Quads)
    ->ArgName("large")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PrebuiltBufferOneDrawCall(benchmark::State& state) {
    if (!ready(state)) return;
    Prebuilt prebuilt(sceneFor(state));
    for (auto _ : state) state.SetIterationTime(prebuilt.draw());
}
BENCHMARK(BM_PrebuiltBufferOneDrawCall)
    ->ArgName("large")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// All three in one run, frame by frame in turn, so the ratios compare like with like.
void BM_Ratios(benchmark::State& state) {
    if (!ready(state)) return;
    Scene& scene = sceneFor(state);
    // The order of these two locals matters. They are destroyed in reverse, so sdl goes first and
    // makes the engine's context current, and prebuilt then deletes its GL objects in the context
    // that owns them.
    Prebuilt prebuilt(scene);
    SdlRenderer sdl(scene);
    double ours = 0, theirs = 0, floor = 0;
    for (auto _ : state) {
        double t = drawOurs(scene);
        ours += t;
        if (sdl.renderer) theirs += sdl.draw();
        floor += prebuilt.draw();
        // Only our own frame counts as the iteration's time; the other two enter the ratios alone.
        state.SetIterationTime(t);
    }
    // Ratios of summed times, so a value below 1 means ours is faster: 3 ms against 4 ms gives
    // 0.75. Without an SDL renderer the counter reads 0, which means not measured.
    state.counters["ours_over_sdl"] = sdl.renderer && theirs > 0 ? ours / theirs : 0;
    state.counters["ours_over_prebuilt"] = floor > 0 ? ours / floor : 0;
    state.counters["draw_calls"] = gl().renderer->getDrawCallsLastFrame();
}
BENCHMARK(BM_Ratios)->ArgName("large")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // GL objects go while their context is still there.
    gl().large.reset();
    gl().small.reset();
    // gl().renderer came from the director, so it must not be used past this point.
    engine::Director::destroyInstance();
    gl().context.reset();
    return 0;
}
