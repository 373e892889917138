/*
 * Weighs a context's extension list, its renderer name and an environment override, and answers
 * whether to use ETC1, with a reason as text. The checks in decide run in order and the first that
 * matches wins. No state is kept here: the caller passes in what readOverride returned.
 */
#include "engine/render/Etc1Choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string lowerCase(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

Etc1Choice::Override Etc1Choice::readOverride() {
    const char* value = std::getenv(kEnvironmentVariable);
    // getenv gives null when the variable is unset, and a std::string must not be built from null.
    const std::string wanted = value ? lowerCase(value) : std::string();
    if (wanted == "on" || wanted == "1") return Override::On;
    if (wanted == "off" || wanted == "0") return Override::Off;
    return Override::Automatic;
}

Etc1Choice::Decision Etc1Choice::decide(const std::string& extensions, const std::string& renderer,
                                        Override override) {
    if (override == Override::Off) return {false, "RGBA, forced by STROVELLE_ETC1=off"};
    // Forcing cannot give a context a format it does not have.
    if (!hasExtension(extensions, kExtension)) return {false, "RGBA, the context has no ETC1"};
    if (override == Override::On) return {true, "ETC1, forced by STROVELLE_ETC1=on"};
    // Tested after On, so forcing works on a software renderer too.
    if (isSoftwareRenderer(renderer)) return {false, "RGBA, a software rasteriser gains nothing from ETC1"};
    return {true, "ETC1, the context has the extension"};
}

bool Etc1Choice::isSoftwareRenderer(const std::string& renderer) {
    const std::string name = lowerCase(renderer);
    // Entries must be lower case, as they are sought in the lowered name.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

bool Etc1Choice::hasExtension(const std::string& extensions, const std::string& name) {
    if (name.empty()) return false;
    // A rejected hit moves the search on: for "GL_foo" in "GL_foo_bar GL_foo", the hit at 0 ends
    // at '_', the one at 11 matches.
    for (size_t at = extensions.find(name); at != std::string::npos; at = extensions.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool startsToken = at == 0 || extensions[at - 1] == ' ';
        const bool endsToken = end == extensions.size() || extensions[end] == ' ';
        if (startsToken && endsToken) return true;
    }
    return false;
}

}  // namespace engine
