#pragma once
// --autoplay and --balance: automatic play in the game's library, with the
// runner's folders; no window is opened.
#include "RunnerOptions.h"

namespace desktop {

bool wantsAutoplay(const RunnerOptions& options);
// The process's exit status.
int runAutoplayCommand(const RunnerOptions& options);

}  // namespace desktop
