#pragma once
// Turns news from the host into custom events of the engine, posted on the
// running scene so that listeners run on the engine's own frame, outside the
// host's call. With no running scene the news is dropped.
#include <optional>
#include <string>

namespace bridge {

class HostEventPoster {
public:
    // The event's user data is a boxed engine::Value holding `flag`, or null
    // without one; it lives only for the dispatch. Answers false when dropped.
    static bool postAfter(const std::string& eventName, float delay, std::optional<bool> flag);
    static bool postNow(const std::string& eventName, std::optional<bool> flag);
};

}  // namespace bridge
