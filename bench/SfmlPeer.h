#pragma once
// SFML's renderer as a peer in the renderer benchmark: the same quads from the
// same atlas, linearly filtered, drawn with one call into a hidden window of
// the same size. SFML draws through desktop OpenGL in a GLX context of its
// own, so it needs an X display (bench/run starts Xvfb for it).
#include <SFML/Graphics.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace bench {

struct PeerFrame {
    int width, height;       // the window, in pixels
    float designW, designH;  // the quads' world, in points, y up
};

class SfmlPeer {
public:
    // Null without an X display (SFML would abort the process); `error` says why.
    static std::unique_ptr<SfmlPeer> create(const std::vector<engine::Quad>& quads,
                                            const std::vector<uint8_t>& atlasRgba, int atlasSize,
                                            PeerFrame frame, std::string* error);
    ~SfmlPeer();
    SfmlPeer(const SfmlPeer&) = delete;
    SfmlPeer& operator=(const SfmlPeer&) = delete;

    // Each call makes SFML's context current and lets it go again, so that
    // another window system's context can be made current in between.

    // One frame: clear, the draw call, glFinish; its wall time in seconds.
    double draw();
    // The last frame's pixels, RGBA, bottom row first (as glReadPixels gives them).
    std::vector<uint8_t> readPixels();
    // SFML's driver and framebuffer format, to show they are ours.
    std::string framebuffer();

private:
    SfmlPeer() = default;
    void release();

    PeerFrame frame_{};
    sf::RenderWindow window_;
    sf::Texture atlas_;
    std::vector<sf::Vertex> vertices_;
    sf::RenderStates states_;
};

}  // namespace bench
