/*
 * Gives a test its own engine state and takes it down again, so nothing carries over through the
 * singletons. A test builds a node tree, passes it to drawFrame, and then reads the recorded
 * batches from nullBackend()->lastFrame(). Log lines gather in logLines from SetUp on, and
 * linesContaining counts them.
 */
#pragma once
// A fresh director (640x960 frame, 320x480 points, content scale 2) with the
// null renderer, FileUtils pointed at the sprite fixtures, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

class SpriteTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(std::make_unique<engine::GLView>("test", engine::Size(640, 960)));
        // 640/320 and 960/480 are both 2, so the design area fills the frame without cropping or
        // bars.
        director->getOpenGLView()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    }

    void TearDown() override {
        // Runs while the sink is still set, so lines logged during destruction are captured too. A
        // test may have destroyed the director already; this call then comes second.
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }

    static std::string dataDir() { return STROVELLE_TEST_DATA_DIR "/sprites"; }
    static std::string dataPath(const std::string& name) { return dataDir() + "/" + name; }

    // Draws `root` as one frame through the director's renderer.
    static void drawFrame(engine::Node* root) {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        // These sizes repeat the ones in SetUp and have to change with them.
        renderer->beginFrame({320, 480}, {640, 960});
        root->visit(*renderer, engine::AffineTransform::identity());
        renderer->endFrame();
    }

    static engine::NullRenderBackend* nullBackend() {
        return dynamic_cast<engine::NullRenderBackend*>(
            engine::Director::getInstance()->getRenderer()->getBackend());
    }

    size_t linesContaining(const std::string& text) const {
        size_t n = 0;
        // The comparison adds 0 or 1, so a line holding the text twice counts once.
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> logLines;
};
