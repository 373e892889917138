#pragma once
// Screen mock-ups for reviewing the art in place: frames composed with the
// layouts the screens use, on a 320 x 568 point portrait screen.

#include <cairo.h>

#include <map>
#include <string>

namespace art {

void writeMockups(const std::map<std::string, cairo_surface_t*>& frames, const std::string& dir);

}  // namespace art
