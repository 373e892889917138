/*
 * Checks that a screen capture is requested first, taken when a frame is drawn, and reported
 * through a callback at a later turn of the main loop. Each test hands captureScreen a recorder
 * that fills a Captured, draws a scene where GL is present, runs the main loop once and then
 * inspects the record. The order matters: the request comes before the drawing, and the record
 * must outlive the callback.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "GLTestFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;

namespace {
// The calls are counted rather than flagged, so a report that comes early or twice shows up.
struct Captured {
    int calls = 0;
    bool succeeded = false;
    std::string path;
    bool onMainThread = false;
};

// The callback keeps a reference to the record, which must live until it has run. The main thread
// is taken to be the one that calls this function.
engine::CaptureCallback recordInto(Captured& captured) {
    std::thread::id mainThread = std::this_thread::get_id();
    return [&captured, mainThread](bool succeeded, const std::string& path) {
        ++captured.calls;
        captured.succeeded = succeeded;
        captured.path = path;
        captured.onMainThread = std::this_thread::get_id() == mainThread;
    };
}

std::string writableDir() {
    std::string dir = STROVELLE_TEST_BINARY_DIR "/capture/";
    // The result is ignored: when the folder already exists mkdir merely fails, so tests can call
    // this repeatedly.
    mkdir(dir.c_str(), 0755);
    return dir;
}

using CaptureTest = GLTestFixture;
using CaptureWithoutGLTest = SpriteTestFixture;
}  // namespace

TEST_F(CaptureTest, TheNextFrameIsWrittenAsAPngInTheWritableFolder) {
    engine::FileUtils::getInstance()->setWritablePath(writableDir());
    // A file left by an earlier run could otherwise be decoded in place of a new one.
    std::remove((writableDir() + "result.png").c_str());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");

    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> layer = Sprite::create();
    layer->setTextureRect(engine::Rect(0, 0, kDesignW, kDesignH / 2));  // green lower half
    layer->setAnchorPoint({0, 0});
    layer->setColor(engine::Color3B(0, 200, 0));
    root->addChild(layer);
    RefPtr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(30, 45);
    red->setScale(5);  // 10x10 points
    root->addChild(red);

    Captured captured;
    engine::captureScreen(recordInto(captured), "result.png");
    drawFrame(root.get());
    EXPECT_EQ(captured.calls, 0) << "reported on the main thread at a later frame, not while drawing";
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_EQ(captured.calls, 1);
    EXPECT_TRUE(captured.succeeded);
    EXPECT_TRUE(captured.onMainThread);
    EXPECT_EQ(captured.path, writableDir() + "result.png");

    RefPtr<engine::Image> png = engine::Image::create();
    ASSERT_TRUE(png->initWithImageFile(captured.path));
    ASSERT_EQ(png->getWidth(), kFrameW);
    ASSERT_EQ(png->getHeight(), kFrameH);
    // The file's top row is the screen's top: black above, green below, red at its place.
    EXPECT_TRUE(near(pixelAtPoint(png.get(), 5, 55), 0x000000FF));
    EXPECT_TRUE(near(pixelAtPoint(png.get(), 5, 5), 0x00C800FF));
    EXPECT_TRUE(near(pixelAtPoint(png.get(), 30, 45), 0xFF0000FF));
    // Background is expected just below the red square, so a square that is misplaced or too large
    // is caught.
    EXPECT_TRUE(near(pixelAtPoint(png.get(), 30, 38), 0x000000FF));
}

TEST_F(CaptureTest, AnUnwritableFileReportsFailure) {
    Captured captured;
    // An absolute path must come back unchanged, not joined to the writable folder.
    engine::captureScreen(recordInto(captured), "/no_such_folder/for/result.png");
    RefPtr<Node> root = Node::create();
    drawFrame(root.get());
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_EQ(captured.calls, 1);
    EXPECT_FALSE(captured.succeeded);
    EXPECT_EQ(captured.path, "/no_such_folder/for/result.png");
}

TEST_F(CaptureTest, WithNoPrivateFolderNothingIsWrittenToTheWorkingFolder) {
    // No home, and the fallback's place taken by a file: there is no writable folder.
    const std::string temp = writableDir() + "no-home";
    mkdir(temp.c_str(), 0700);
    std::ofstream(temp + "/strovelle-" + std::to_string(geteuid())) << "not a folder";
    const char* home = std::getenv("HOME");
    // Copied because changing the environment can invalidate the pointer; afterwards home serves
    // only as a null test.
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("TMPDIR", temp.c_str(), 1);
    engine::FileUtils::getInstance()->setWritablePath("");
    std::remove("stray-capture.png");

    Captured captured;
    engine::captureScreen(recordInto(captured), "stray-capture.png");
    RefPtr<Node> root = Node::create();
    drawFrame(root.get());
    Director::getInstance()->mainLoop(1.0f / 60);
    // Restored before the assertions, since a failed ASSERT leaves the test at once.
    if (home) setenv("HOME", savedHome.c_str(), 1);
    unsetenv("TMPDIR");
    ASSERT_EQ(captured.calls, 1);
    EXPECT_FALSE(captured.succeeded);
    struct stat st;
    EXPECT_NE(stat("stray-capture.png", &st), 0) << "written to the working folder";
    std::remove("stray-capture.png");
}

TEST_F(CaptureWithoutGLTest, TheNullRendererReportsFailureAtALaterFrame) {
    engine::FileUtils::getInstance()->setWritablePath(writableDir());
    Captured captured;
    // Nothing is drawn here, yet the failure must still wait for the main loop and carry the full
    // path.
    engine::captureScreen(recordInto(captured), "result.png");
    EXPECT_EQ(captured.calls, 0);
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_EQ(captured.calls, 1);
    EXPECT_FALSE(captured.succeeded);
    EXPECT_TRUE(captured.onMainThread);
    EXPECT_EQ(captured.path, writableDir() + "result.png");
}
