#include "bench/SfmlPeer.h"

#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdlib>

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
    peer->window_.create(sf::VideoMode(unsigned(frame.width), unsigned(frame.height)), "render bench",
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
                sf::Color(v.color.r, v.color.g, v.color.b, v.color.a), sf::Vector2f(v.u * texels, v.v * texels));
        }
    peer->release();
    return peer;
}

SfmlPeer::~SfmlPeer() {
    if (window_.isOpen()) window_.close();
}

double SfmlPeer::draw() {
    (void)window_.setActive(true);
    const auto start = std::chrono::steady_clock::now();
    window_.clear(sf::Color::Black);
    window_.draw(vertices_.data(), vertices_.size(), sf::Triangles, states_);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SfmlPeer::release() { (void)window_.setActive(false); }

std::vector<uint8_t> SfmlPeer::readPixels() {
    (void)window_.setActive(true);
    std::vector<uint8_t> pixels(size_t(frame_.width) * size_t(frame_.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame_.width, frame_.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string SfmlPeer::rendererName() {
    (void)window_.setActive(true);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

}  // namespace bench
