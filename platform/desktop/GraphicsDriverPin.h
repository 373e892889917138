#pragma once
// Keeps the GL driver's libraries loaded until the process ends. Closing the
// last context would unload them, and whatever the driver still holds then
// shows up under LeakSanitizer as leaks of no known library, which the
// suppressions for the driver can no longer match.

namespace desktop {

// Safe while another thread loads libraries (the JVM starting beside the window).
void pinGraphicsDriver();

}  // namespace desktop
