#pragma once
// The sprite fixture drawing through the real GL backend into a hidden
// 80x120 window (40x60 points at content scale 2). Skips when no GL context
// can be made (run with SDL_VIDEODRIVER=offscreen without a display).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "SpriteTestFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/sprites/Image.h"

class GLTestFixture : public SpriteTestFixture {
protected:
    static constexpr int kFrameW = 80, kFrameH = 120;
    static constexpr float kDesignW = 40, kDesignH = 60;

    void SetUp() override {
        SpriteTestFixture::SetUp();
        std::string error;
        context = engine::GLContext::create(kFrameW, kFrameH, &error);
        if (!context) GTEST_SKIP() << "no GL context: " << error;
        auto backend = engine::GLRenderBackend::create();
        ASSERT_NE(backend, nullptr);
        gl = backend.get();
        engine::Director::getInstance()->getRenderer()->setBackend(std::move(backend));
    }

    void TearDown() override {
        // GL objects go while their context is alive.
        engine::Director::destroyInstance();
        context.reset();
        SpriteTestFixture::TearDown();
    }

    static void drawFrame(engine::Node* root, engine::Color4F clear = {0, 0, 0, 1}) {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        renderer->beginFrame({kDesignW, kDesignH}, {float(kFrameW), float(kFrameH)}, clear);
        root->visit(*renderer, engine::AffineTransform::identity());
        renderer->endFrame();
    }

    // The frame just drawn, read back through a capture.
    engine::RefPtr<engine::Image> drawAndRead(engine::Node* root) {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        gl->captureNextFrame([&](std::vector<uint8_t> rgba, int w, int h) {
            image->initWithRawData(std::move(rgba), w, h, true);
        });
        drawFrame(root);
        return image;
    }

    // A pixel at design point (x, y) (y up) of an image read back top row first.
    static uint32_t pixelAtPoint(const engine::Image* image, float x, float y) {
        int px = int(x * kFrameW / kDesignW), py = int((kDesignH - y) * kFrameH / kDesignH);
        return image->pixelAt(px, py);
    }

    static ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 3) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
            if (std::abs(a - e) > tolerance) {
                char text[64];
                snprintf(text, sizeof text, "pixel %08X, expected %08X", actual, expected);
                return ::testing::AssertionFailure() << text;
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<engine::GLContext> context;
    engine::GLRenderBackend* gl = nullptr;
};
