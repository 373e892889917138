#include "Shaders.h"

#include <cstdio>

namespace assetgen {

namespace {

// Same attribute and uniform names as the engine's default program, so the
// renderer binds this pair exactly like its own.
const char* kVertex = R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_projection;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Rec. 601 luma; works on premultiplied texels too, because scaling rgb by
// alpha scales the luma by the same factor.
const char* kFragment = R"(#version 100
precision mediump float;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(luma, luma, luma, texel.a) * v_color;
}
)";

bool writeText(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fputs(text, f) >= 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool writeGrayShaders(const std::string& dataDir) {
    return writeText(dataDir + "/gray.vsh", kVertex) && writeText(dataDir + "/gray.fsh", kFragment);
}

}  // namespace assetgen
