#pragma once
// Lookup of the drawing routines the manifest names. A routine paints one
// frame in points on a surface already scaled to pixels (w, h in points).

#include <cairo.h>

#include <string>

namespace art {

using Routine = void (*)(cairo_t* cr, double w, double h, int a, int b);

// Null when the manifest names a routine that does not exist.
Routine findRoutine(const std::string& name);

}  // namespace art
