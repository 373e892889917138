/*
 * Both posting calls first ask for a running scene and answer false, after a logged warning, when
 * there is none. The delayed one gives the scene a wait followed by a call that dispatches; the
 * immediate one dispatches before it returns.
 */
#include "bridge/HostEventPoster.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"

namespace bridge {

namespace {
constexpr const char* kTag = "NativeInterface";

void dispatch(const std::string& eventName, std::optional<bool> flag) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // An answer of true from the posting calls means a scene was running, not that a dispatcher or
    // a listener took the event.
    if (!dispatcher) return;
    if (flag) {
        engine::Value boxed(*flag);
        dispatcher->dispatchCustomEvent(eventName, &boxed);
    } else {
        dispatcher->dispatchCustomEvent(eventName, nullptr);
    }
}

engine::Scene* runningScene(const std::string& eventName) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        engine::logAt(engine::LogPriority::Warning, kTag, "no running scene, %s dropped", eventName.c_str());
    return scene;
}
}  // namespace

// The lambda copies the name and the flag, since the caller's string may be gone when the wait
// ends.
bool HostEventPoster::postAfter(const std::string& eventName, float delay, std::optional<bool> flag) {
    engine::Scene* scene = runningScene(eventName);
    if (!scene) return false;
    // An action on the scene, so stopping the scene's actions cancels the news.
    scene->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::CallFunc::create([eventName, flag] { dispatch(eventName, flag); })));
    return true;
}

bool HostEventPoster::postNow(const std::string& eventName, std::optional<bool> flag) {
    if (!runningScene(eventName)) return false;
    dispatch(eventName, flag);
    return true;
}

}  // namespace bridge
