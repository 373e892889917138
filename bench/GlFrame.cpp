/*
 * Describes the current GL context's framebuffer, reads its pixels back and scores how far two
 * such readings differ; the first two need a context current on the calling thread.
 */
#include "bench/GlFrame.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace bench {

std::string currentFramebuffer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string description = name ? name : "unknown";
    description += ", RGBA ";
    for (GLenum channel : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS}) {
        GLint bits = 0;
        glGetIntegerv(channel, &bits);
        description += std::to_string(bits);
    }
    return description;
}

std::vector<uint8_t> readCurrentFrame(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Rows are packed without padding, to fit the vector's width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

double frameDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    double difference = 0, brightness = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;
        difference += std::abs(int(a[i]) - int(b[i]));
        brightness += a[i];
    }
    // Colour (200, 100, 100) against (190, 100, 110) gives 20 / 400 = 0.05. An all-black a gives 1
    // whatever b holds.
    return brightness > 0 ? difference / brightness : 1;
}

}  // namespace bench
