/*
 * Hands out random numbers from the system's arc4random and lrand48, or from replacements that
 * setRandomSourceForTesting() installs. Each draw checks for a replacement first.
 */
#include "engine/platform/RandomSource.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
std::function<uint32_t()>& override32() {
    // Held inside a function so that it is constructed on first use, even during another file's
    // static initialisation.
    static std::function<uint32_t()> fn;
    return fn;
}
std::function<long()>& override48() {
    static std::function<long()> fn;
    return fn;
}
}  // namespace

uint32_t random32() {
    if (override32()) return override32()();
    return arc4random();
}

long random48() {
    if (override48()) return override48()();
    return lrand48();
}

void setRandomSourceForTesting(std::function<uint32_t()> source32, std::function<long()> source48) {
    override32() = std::move(source32);
    override48() = std::move(source48);
}

}  // namespace engine
