#pragma once
// The rewarded video both the match popup and the match detail offer: asking
// the host to play it, and telling the player when it cannot.

class RewardVideo {
public:
    // True when the host started a video (the music pauses for it); its end
    // arrives later as the host's video-completed event.
    static bool show();
    // The music comes back and the player learns why there was no video.
    static void explainFailure();
};
