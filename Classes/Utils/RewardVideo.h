#pragma once
// The rewarded video both the match popup and the match detail offer: asking
// the host to play it, and telling the player when it cannot.
#include <functional>

class RewardVideo {
public:
    // True when the host started a video (the music pauses for it); its end
    // arrives later as the host's video-completed event.
    static bool show();
    // The music comes back and the player learns why there was no video.
    static void explainFailure();

    // Stands in for the host's video player where there is none (tests); null restores it.
    using HostPlayer = std::function<bool()>;
    static void setHostPlayer(HostPlayer player);

    // One offer of a video: the host is asked to play it once, however often
    // yes is pressed, as the host pays for one video per offer.
    class Offer {
    public:
        // Calls `show` unless this offer already started a video; answers
        // whether this call started one.
        bool ask(const std::function<bool()>& show);
        bool isAsked() const { return asked_; }
        // A new offer opens.
        void reset() { asked_ = false; }

    private:
        bool asked_ = false;
    };
};
