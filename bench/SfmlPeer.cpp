#include "bench/SfmlPeer.h"

#include <SFML/OpenGL.hpp>
#include <cstdlib>

#include "bench/BenchClock.h"
#include "bench/GlFrame.h"

namespace bench {

std::unique_ptr<SfmlPeer> SfmlPeer::create(const std::vector<engine::Quad>& quads,
                                           const std::vector<uint8_t>& atlasRgba, int atlasSize,
                                           PeerFrame frame, std::string* error) {
    // SFML aborts the process when it cannot open the X display.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (error) *error = "no X display for SFML (run under Xvfb)";
        return nullptr;
    }
    std::unique_ptr<SfmlPeer> peer(new SfmlPeer);
    peer->frame_ = frame;
    sf::ContextSettings settings;  // no depth, stencil or multisampling: none of the others has them in use
    // 24 bits a pixel: no alpha channel, as our context has none, so both
    // blend into the same framebuffer format.
    peer->window_.create(sf::VideoMode(unsigned(frame.width), unsigned(frame.height), 24), "render bench",
                         sf::Style::None, settings);
    if (!peer->window_.isOpen()) {
        if (error) *error = "SFML could not open its window";
        return nullptr;
    }
    peer->window_.setVisible(false);
    sf::Image image;
    image.create(unsigned(atlasSize), unsigned(atlasSize), atlasRgba.data());
    if (!peer->atlas_.loadFromImage(image)) {
        if (error) *error = "SFML could not make the atlas texture";
        return nullptr;
    }
    peer->atlas_.setSmooth(true);  // linear filtering, as ours and SDL's
    peer->states_.texture = &peer->atlas_;
    // The quads' colours are premultiplied, as our renderer blends them.
    peer->states_.blendMode = sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);

    const float sx = float(frame.width) / frame.designW, sy = float(frame.height) / frame.designH;
    const auto texels = float(atlasSize);
    peer->vertices_.reserve(quads.size() * 6);
    for (const engine::Quad& quad : quads)
        // SFML has no indexed drawing: two triangles a quad, as SDL's six vertices.
        for (int i : {0, 1, 2, 2, 1, 3}) {
            const engine::Vertex& v = quad[size_t(i)];
            // SFML has y down in pixels and texture coordinates in texels.
            peer->vertices_.emplace_back(
                sf::Vector2f(v.position.x * sx, float(frame.height) - v.position.y * sy),
                sf::Color(v.color.r, v.color.g, v.color.b, v.color.a),
                sf::Vector2f(v.u * texels, v.v * texels));
        }
    peer->release();
    return peer;
}

SfmlPeer::~SfmlPeer() {
    if (window_.isOpen()) window_.close();
}

double SfmlPeer::draw() {
    (void)window_.setActive(true);
    const auto start = Clock::now();
    window_.clear(sf::Color::Black);
    window_.draw(vertices_.data(), vertices_.size(), sf::Triangles, states_);
    glFinish();
    const double seconds = secondsSince(start);
    release();
    return seconds;
}

void SfmlPeer::release() { (void)window_.setActive(false); }

std::vector<uint8_t> SfmlPeer::readPixels() {
    (void)window_.setActive(true);
    std::vector<uint8_t> pixels = readCurrentFrame(frame_.width, frame_.height);
    release();
    return pixels;
}

std::string SfmlPeer::framebuffer() {
    (void)window_.setActive(true);
    std::string description = currentFramebuffer();
    release();
    return description;
}

}  // namespace bench
