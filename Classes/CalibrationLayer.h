#pragma once
// The timing check: a ball drops onto a line eight times at a steady beat
// and the player taps as it lands; how late the taps are stamped after the
// landings, the median of them, becomes the latency offset every swing is
// judged with. Any tap closes it once the result shows.
#include <vector>

#include "ModalLayer.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class CalibrationLayer : public ModalLayer {
public:
    static constexpr int kBeats = 8;
    static constexpr float kBeatSeconds = 1.0f;
    // The line is at this share of the window height; the ball drops onto it.
    static constexpr float kLineHeight = 0.35f;
    static constexpr float kDropSeconds = 0.6f;
    // Taps further than this from a landing answer none of them (ms).
    static constexpr double kMatchWindowMs = 350;

    static engine::RefPtr<CalibrationLayer> create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // Landings seen so far, in ms of the frame clock, and the lateness of each tap kept.
    const std::vector<double>& getLandings() const { return landings_; }
    const std::vector<double>& getLateness() const { return lateness_; }
    bool isFinished() const { return finished_; }
    engine::Sprite* getBall() const { return ball_; }

protected:
    CalibrationLayer() = default;
    ~CalibrationLayer() override = default;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    bool onTouchBegan(engine::Touch* touch);
    void startBeat();
    void finish();

    engine::Sprite* ball_ = nullptr;
    engine::Label* status_ = nullptr;
    std::vector<double> landings_;
    std::vector<double> lateness_;
    std::vector<double> taps_;  // stamps of taps not yet matched to a landing
    int beat_ = 0;
    bool finished_ = false;
    float lastY_ = 0;
    double lastMs_ = 0;
};
