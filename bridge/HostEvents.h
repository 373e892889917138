#pragma once
// Names of the custom events that carry the host's news into the game: the
// bridge posts them on the running scene and the game listens for them.

namespace HostEvents {

// A rewarded video ended; the flag says whether it played to the end.
inline constexpr const char* kVideoCompleted = "Video_Completed";
// The answer to the storage permission request; the flag says granted.
inline constexpr const char* kPermissionsResultExternalStorage = "PermissionsResultExternalStorage";
// The player met the quota for a hint by sharing; no flag.
inline constexpr const char* kShareDeHint = "ShareDeHint";
// A rewarded tweet was sent; no flag. The name is the one the shipped game listens for.
inline constexpr const char* kTweetCompleted = "XXXXX";

}  // namespace HostEvents
