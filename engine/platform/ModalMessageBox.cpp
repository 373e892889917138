#include "engine/platform/ModalMessageBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

constexpr Color4B kDim{0, 0, 0, 140};
constexpr Color4B kPanel{250, 248, 240, 255};
constexpr Color4B kButton{52, 120, 210, 255};
constexpr Color3B kText{40, 40, 48};
constexpr float kPanelMaxWidth = 280;
constexpr float kMargin = 16;
constexpr float kCornerRadius = 12;
constexpr Size kButtonSize{120, 40};

// Boxes raised later are asked first, and all before the game's own listeners.
int nextTouchPriority = -100000;

// A filled rounded rectangle, antialiased, drawn at the content scale.
RefPtr<Texture2D> roundedRectTexture(Size points, float radius, Color4B color) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const int w = std::max(1, int(std::lround(points.width * scale)));
    const int h = std::max(1, int(std::lround(points.height * scale)));
    const float r = std::min({radius * scale, w / 2.0f, h / 2.0f});
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded corner's circle, from the pixel centre.
            const float px = x + 0.5f, py = y + 0.5f;
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            const float d = std::hypot(px - cx, py - cy) - r;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * (color.a / 255.0f);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(std::lround(color.r * coverage));
            p[1] = uint8_t(std::lround(color.g * coverage));
            p[2] = uint8_t(std::lround(color.b * coverage));
            p[3] = uint8_t(std::lround(255 * coverage));
        }
    }
    RefPtr<Image> image = Image::create();
    if (!image->initWithRawData(std::move(rgba), w, h, true)) return nullptr;
    return Texture2D::createWithImage(image.get());
}

RefPtr<Label> textLabel(const std::string& text, float fontSize, float width) {
    RefPtr<Label> label = Label::createWithTTF(text, ModalMessageBox::kFontFile, fontSize, Size(width, 0),
                                               TextHAlignment::CENTER, TextVAlignment::TOP);
    if (label) label->setColor(kText);
    return label;
}

}  // namespace

RefPtr<ModalMessageBox> ModalMessageBox::create(const std::string& title, const std::string& message) {
    RefPtr<ModalMessageBox> box = retained(new ModalMessageBox());
    return box->initWithText(title, message) ? box : nullptr;
}

bool ModalMessageBox::initWithText(const std::string& title, const std::string& message) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    addChild(LayerColor::create(kDim, win.width, win.height), 0);

    const float panelWidth = std::min(kPanelMaxWidth, win.width - 2 * kMargin);
    const float textWidth = panelWidth - 2 * kMargin;
    RefPtr<Label> titleLabel = textLabel(title, 18, textWidth);
    RefPtr<Label> messageLabel = textLabel(message, 14, textWidth);
    if (!titleLabel || !messageLabel) return false;
    const float titleHeight = title.empty() ? 0 : titleLabel->getContentSize().height;
    const float messageHeight = messageLabel->getContentSize().height;
    const float panelHeight = kMargin + titleHeight + (title.empty() ? 0 : kMargin / 2) + messageHeight +
                              kMargin + kButtonSize.height + kMargin;

    RefPtr<Texture2D> panelTexture = roundedRectTexture(Size(panelWidth, panelHeight), kCornerRadius, kPanel);
    RefPtr<Texture2D> buttonTexture = roundedRectTexture(kButtonSize, kButtonSize.height / 2, kButton);
    if (!panelTexture || !buttonTexture) return false;
    RefPtr<Sprite> panel = Sprite::createWithTexture(panelTexture);
    RefPtr<Sprite> button = Sprite::createWithTexture(buttonTexture);
    if (!panel || !button) return false;

    const Vec2 centre(win.width / 2, win.height / 2);
    panel->setPosition(centre);
    addChild(panel, 1);
    const float top = centre.y + panelHeight / 2;
    const float bottom = centre.y - panelHeight / 2;
    titleLabel->setAnchorPoint(Vec2(0.5f, 1));
    titleLabel->setPosition(centre.x, top - kMargin);
    addChild(titleLabel, 2);
    messageLabel->setAnchorPoint(Vec2(0.5f, 1));
    messageLabel->setPosition(centre.x, top - kMargin - titleHeight - (title.empty() ? 0 : kMargin / 2));
    addChild(messageLabel, 2);

    button->setPosition(centre.x, bottom + kMargin + kButtonSize.height / 2);
    button->setCascadeColorEnabled(true);
    addChild(button, 2);
    button_ = button.get();
    RefPtr<Label> ok = Label::createWithTTF("OK", kFontFile, 18);
    if (ok) {
        ok->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
        button->addChild(ok);
    }

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // As with any button: the press must start on OK, and it shows pressed
    // only while the finger is still on it.
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        tracking_ = isOnButton(touch);
        setPressed(tracking_);
        return true;  // every touch is ours while the box is up
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { setPressed(tracking_ && isOnButton(touch)); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        const bool tapped = tracking_ && isOnButton(touch);
        tracking_ = false;
        setPressed(false);
        if (tapped) close();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        tracking_ = false;
        setPressed(false);
    };

    // Keys are the box's too: the screen underneath must not act on them.
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [](EventKeyboard::KeyCode, Event* event) { event->stopPropagation(); };
    keys_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        event->stopPropagation();
        if (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_ESCAPE ||
            code == EventKeyboard::KeyCode::KEY_ENTER)
            close();
    };
    return true;
}

ModalMessageBox::~ModalMessageBox() = default;

void ModalMessageBox::followView() {
    if (Node* parent = getParent()) setPosition(parent->getCameraCenter());
}

void ModalMessageBox::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    followView();
    Layer::visit(renderer, parentTransform);
}

void ModalMessageBox::onEnter() {
    Layer::onEnter();
    followView();
    // A fixed priority, not the scene graph: the box must outrank listeners
    // the game registered with fixed priorities as well.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener_, nextTouchPriority);
    dispatcher->addEventListenerWithFixedPriority(keys_, nextTouchPriority--);
}

void ModalMessageBox::onExit() {
    if (Director* director = Director::getInstanceIfCreated()) {
        director->getEventDispatcher()->removeEventListener(listener_.get());
        director->getEventDispatcher()->removeEventListener(keys_.get());
    }
    Layer::onExit();
}

ModalMessageBox* ModalMessageBox::show(const std::string& title, const std::string& message) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("ModalMessageBox: no running scene to show \"%s\" on", title.c_str());
        return nullptr;
    }
    RefPtr<ModalMessageBox> box = create(title, message);
    if (!box) {
        log("ModalMessageBox: the box for \"%s\" could not be built", title.c_str());
        return nullptr;
    }
    scene->addChild(box, kZOrder);
    return box.get();
}

void ModalMessageBox::install() {
    MessageBox::setPresenter(
        [](const std::string& title, const std::string& message) { show(title, message); });
}

void ModalMessageBox::uninstall() { MessageBox::setPresenter(nullptr); }

Rect ModalMessageBox::getOkButtonWorldRect() const {
    const Vec2 origin = button_->convertToWorldSpace(Vec2::zero());
    const Vec2 corner = button_->convertToWorldSpace(Vec2(kButtonSize.width, kButtonSize.height));
    return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool ModalMessageBox::isOnButton(Touch* touch) const {
    return getOkButtonWorldRect().containsPoint(touch->getLocation());
}

void ModalMessageBox::setPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    button_->setColor(pressed ? Color3B::pressedGrey() : Color3B::white());
}

void ModalMessageBox::close() {
    if (closing_) return;
    closing_ = true;
    // Touch call-backs may be running inside this box: keep it alive until they return.
    RefPtr<ModalMessageBox> self = retained(this);
    removeFromParent();
}

}  // namespace engine
