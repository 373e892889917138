#pragma once
// One overlay, two modes. Loading mode swaps the match's sprite sheets for
// the chosen stage's group behind a spinner, then enables its play button;
// pause mode is the in-match menu (resume, back to title, more apps).
// Presses are reported through PauseDelegate.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModalLayer.h"
#include "PauseDelegate.h"

namespace engine {
class MenuItemSprite;
class Sprite;
class Texture2D;
}  // namespace engine

class PauseLayer : public ModalLayer {
public:
    using CompletionCallback = std::function<void()>;

    static constexpr int kDimTag = 1;
    static constexpr int kResumeTag = 4;
    static constexpr int kTitleTag = 5;
    static constexpr int kMoreAppsTag = 6;
    static constexpr int kPauseMenuTag = 7;
    static constexpr int kMoreAppsMenuTag = 8;
    static constexpr int kPlayMenuTag = 9;
    static constexpr int kPlayButtonTag = 10;
    static constexpr int kSoundMenuTag = 11;
    static constexpr int kSoundToggleTag = 12;
    // Loading starts this long after the layer is on stage.
    static constexpr float kLoadingDelay = 1.0f;
    static constexpr const char* kLoadingSheet = "loading/main_gameimage_loading.plist";
    // The match sheets "main_gameimage_1" to "main_gameimage_11".
    static constexpr int kMatchSheetCount = 11;

    // `delegate` is borrowed: the scene or layer that shows this one as its
    // child and so outlives it (the match scene, the stage list). Null: none.
    static engine::RefPtr<PauseLayer> create(PauseDelegate* delegate, bool loadingMode);
    // A bare null means no delegate (it would fit both other forms).
    static engine::RefPtr<PauseLayer> create(std::nullptr_t, bool loadingMode) {
        return create(static_cast<PauseDelegate*>(nullptr), loadingMode);
    }
    // No delegate; the play button runs `callback` instead.
    static engine::RefPtr<PauseLayer> create(const CompletionCallback& callback, bool loadingMode);
    bool initWithDelegate(PauseDelegate* delegate, bool loadingMode);

    PauseDelegate* getDelegate() const { return delegate_; }

    void startLoading();
    void loadImage(int step);
    void onLoadImageDoneCallback(engine::Texture2D* texture);
    // The last sheet is in and on the GPU: the spinner goes, play is enabled.
    void showReady();
    // Asks for the pages of the match's bitmap fonts, without waiting for them.
    void prefetchMatchFonts();

    void restartTouched(engine::Ref* sender);
    void titleTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    // The title's sound switch, in the pause menu too: both switches at once.
    void soundTouched(engine::Ref* sender);
    void playTouched(engine::Ref* sender);

    bool isLoadingMode() const { return loadingMode_; }
    int getLoadStep() const { return loadStep_; }
    // Loading mode only; null in pause mode.
    engine::Sprite* getSpinnerSprite() const { return spinnerSprite_; }
    engine::MenuItemSprite* getPlayButton() const { return playButton_; }
    // The sheet base names of the group the selected stage needs.
    const std::vector<std::string>& currentGroup() const;

protected:
    PauseLayer();
    ~PauseLayer() override;

private:
    bool initLoadingMode();
    bool initPauseMode();

    CompletionCallback completionCallback_;
    PauseDelegate* delegate_ = nullptr;  // not owned
    std::vector<std::vector<std::string>> sheetGroups_;
    // Children (of the play button, of the play menu); the scene graph owns them.
    engine::Sprite* spinnerSprite_ = nullptr;
    engine::MenuItemSprite* playButton_ = nullptr;
    int loadStep_ = 0;
    bool loadingMode_ = false;
    // Cleared when the layer dies, so a texture request still in flight
    // does not call back into it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
