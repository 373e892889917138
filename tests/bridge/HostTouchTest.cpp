// Touches as a phone's host hands them over, through the C entry points and
// the renderer's native method: a cancel (a system gesture took the finger)
// never presses the button under it; an end does.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "bridge/HostEntry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/HostSurface.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

extern "C" void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeTouches(JNIEnv* env, jclass, jint phase,
                                                                           jintArray ids, jfloatArray xs,
                                                                           jfloatArray ys, jlong eventTimeMs);

namespace {

// The renderer class's phase numbers.
constexpr jint kBegan = 0, kEnded = 2, kCancelled = 3;

class HostTouchTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        harness_ = std::make_unique<engine::Harness>();
        // This thread is the engine's: what the host sends runs at once.
        engine::HostSurface::getInstance()->surfaceCreated();
        auto scene = engine::Scene::create();
        auto item = engine::MenuItem::create([this](engine::Ref*) { ++presses_; });
        item->setContentSize(engine::Size(100, 60));
        scene->addChild(engine::Menu::create(item), 1);
        harness_->runScene(scene);
        harness_->step();
        // The menu sits at the window's centre: in surface pixels, origin top-left.
        const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
        x_ = frame.width / 2;
        y_ = frame.height / 2;
    }
    void TearDown() override {
        harness_.reset();
        BridgeTest::TearDown();
    }

    // Down, then the given phase, through the C entry points.
    void throughEntryPoints(void (*release)(int, const int*, const float*, const float*, long long)) {
        const int id = 7;
        strovelleTouchesBegan(1, &id, &x_, &y_, 1000);
        harness_->step();
        release(1, &id, &x_, &y_, 1050);
        harness_->step();
    }
    // The same through the renderer's native method, as the Java host calls it.
    void throughRenderer(jint phase) {
        JNIEnv* e = testhost::env();
        const jint id = 8;
        jintArray ids = e->NewIntArray(1);
        jfloatArray xs = e->NewFloatArray(1), ys = e->NewFloatArray(1);
        e->SetIntArrayRegion(ids, 0, 1, &id);
        e->SetFloatArrayRegion(xs, 0, 1, &x_);
        e->SetFloatArrayRegion(ys, 0, 1, &y_);
        Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeTouches(e, nullptr, kBegan, ids, xs, ys, 2000);
        harness_->step();
        Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeTouches(e, nullptr, phase, ids, xs, ys, 2050);
        harness_->step();
        e->DeleteLocalRef(ids);
        e->DeleteLocalRef(xs);
        e->DeleteLocalRef(ys);
    }

    std::unique_ptr<engine::Harness> harness_;
    int presses_ = 0;
    float x_ = 0, y_ = 0;
};

TEST_F(HostTouchTest, ACancelledTouchPressesNothingAndAnEndedOnePresses) {
    const struct {
        const char* how;
        bool renderer;
        jint phase;
        int presses;
    } cases[] = {
        {"entry points, cancelled", false, kCancelled, 0},
        {"renderer, cancelled", true, kCancelled, 0},
        {"entry points, ended", false, kEnded, 1},
        {"renderer, ended", true, kEnded, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        presses_ = 0;
        if (c.renderer) {
            throughRenderer(c.phase);
        } else {
            throughEntryPoints(c.phase == kCancelled ? strovelleTouchesCancelled : strovelleTouchesEnded);
        }
        EXPECT_EQ(presses_, c.presses);
        // Nothing is left held: the next touch starts afresh.
        EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 0u);
    }
}

}  // namespace
