// GPU memory of each stage group's sheets on the real GL backend: every sheet
// of the group read and sent up whole, once as RGBA and once as ETC1, and the
// bytes the backend holds for them counted (level 0, as uploaded). ETC1 is
// forced on for its half, since this machine's Mesa rasteriser would be
// given RGBA; the bytes are what a phone's GPU gets.
//
//   gpu_bytes_bench
// prints "gpu_bytes <stage> <sheets> <rgba_bytes> <etc1_bytes>" per group.
#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Director.h"
#include "engine/render/Etc1Choice.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace {

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The group's sheets loaded and uploaded; the backend's bytes for them; then let go.
uint64_t groupBytes(engine::GLRenderBackend* gl, int stage, bool etc1) {
    gl->decideEtc1For(etc1 ? glText(GL_EXTENSIONS) : "", glText(GL_RENDERER));
    if (gl->takesEtc1() != etc1) return 0;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    const uint64_t before = gl->getTextureBytes();
    for (const std::string& sheet : bench::BenchWorld::stageSheets(stage)) {
        engine::Texture2D* texture = cache->addImage(sheet + ".png");
        if (!texture || texture->isEtc1() != etc1) return 0;
        gl->uploadTextureRows(texture, 0, texture->getPixelsHigh());
    }
    const uint64_t bytes = gl->getTextureBytes() - before;
    for (const std::string& sheet : bench::BenchWorld::stageSheets(stage))
        cache->removeTextureForKey(sheet + ".png");
    return bytes;
}

}  // namespace

int main() {
    setenv(engine::Etc1Choice::kEnvironmentVariable, "on", 1);
    bench::BenchWorld world(bench::Backend::Gl);
    if (!world.ok()) {
        std::fprintf(stderr, "gpu_bytes_bench: %s\n", world.why().c_str());
        return 1;
    }
    auto* gl =
        dynamic_cast<engine::GLRenderBackend*>(engine::Director::getInstance()->getRenderer()->getBackend());
    if (!gl) return 1;
    int failures = 0;
    for (int stage : {0, 2, 4, 5}) {
        const uint64_t rgba = groupBytes(gl, stage, false), etc1 = groupBytes(gl, stage, true);
        if (rgba == 0 || etc1 == 0) ++failures;
        std::printf("gpu_bytes %d %zu %llu %llu\n", stage, bench::BenchWorld::stageSheets(stage).size(),
                    static_cast<unsigned long long>(rgba), static_cast<unsigned long long>(etc1));
    }
    return failures ? 1 : 0;
}
