/*
 * Draws message boxes as a layer over the running scene, one at a time, and holds touches and keys
 * until the box is dismissed. present either shows a box or queues it behind the current one;
 * entering the scene makes it shownBox and registers its listeners, and leaving the scene removes
 * them and brings up the next. When the queue runs dry, MessageBox::setShowing(false) lets waiting
 * callbacks go. The current box, the queue and the priority counter are shared without a lock, so
 * everything here belongs on the thread that runs the scene.
 */
#include "engine/platform/ModalMessageBox.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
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
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

constexpr float kPanelMaxWidth = 280;
constexpr float kMargin = 16;
constexpr Size kButtonSize{120, 40};

// Boxes raised later are asked first, and all before the game's own listeners.
int nextTouchPriority = -100000;

// Built on first use, so it exists even when another file's start-up code sets the style.
ModalMessageBox::Style& style() {
    static ModalMessageBox::Style s;
    return s;
}

// The box on screen, and the ones waiting for it, oldest first.
ModalMessageBox* shownBox = nullptr;
std::deque<std::pair<std::string, std::string>>& waitingBoxes() {
    static std::deque<std::pair<std::string, std::string>> boxes;
    return boxes;
}

// Linear from a at t = 0 to b at t = 1. The difference is a signed int, so falling ranges work:
// 200 to 100 at 0.25 gives 175.
uint8_t mix(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(a + (b - a) * t)); }

// Over `under`, with straight alpha.
void blendOver(uint8_t* p, Color4B c, float coverage) {
    const float a = coverage * (c.a / 255.0f);
    // Opaque white at half coverage over opaque black: a is 0.5, out is 0.5 + 1 * 0.5 = 1, and
    // each channel becomes 127.5, rounded to 128.
    const float under = p[3] / 255.0f, out = a + under * (1 - a);
    // Nothing over nothing; the division by out below would be 0 / 0.
    if (out <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const uint8_t channel = i == 0 ? c.r : i == 1 ? c.g : c.b;
        p[i] = uint8_t(std::lround((channel * a + p[i] * under * (1 - a)) / out));
    }
    p[3] = uint8_t(std::lround(out * 255));
}

// A rounded panel, antialiased, drawn at the content scale: a vertical
// gradient body, an outline ring and a lighter line just inside it.
RefPtr<Texture2D> panelTexture(Size points, float radius, Color4B top, Color4B bottom, Color4B outline,
                               float outlineWidth, Color4B innerLine) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // At least one pixel each way, so a tiny size still makes a picture.
    const int w = std::max(1, int(std::lround(points.width * scale)));
    const int h = std::max(1, int(std::lround(points.height * scale)));
    // Capped at half the shorter side: the plain 120 by 40 button asks for radius 20 and gets
    // fully round ends.
    const float r = std::min({radius * scale, w / 2.0f, h / 2.0f});
    // All in pixels. With scale 2 and an outline of 2 points, the ring is 4 wide and the inner
    // line is 2.4 wide, centred 7 in from the edge.
    const float ring = outlineWidth * scale, inner = 1.2f * scale, innerAt = ring + 1.5f * scale;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // A picture one pixel high would divide by zero; it takes the top colour.
        const float t = h > 1 ? float(y) / float(h - 1) : 0;
        const Color4B body(mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t),
                           mix(top.a, bottom.a, t));
        for (int x = 0; x < w; ++x) {
            // Signed distance from the rounded edge, negative inside, from the pixel centre.
            const float qx = std::abs(x + 0.5f - w / 2.0f) - (w / 2.0f - r);
            const float qy = std::abs(y + 0.5f - h / 2.0f) - (h / 2.0f - r);
            // For a 40 by 40 panel with r = 10, pixel (0, 20) has qx = 9.5 and qy = -9.5, so d =
            // -0.5, just inside. Corner pixel (0, 0) has both at 9.5, so d is about 3.4 and it
            // stays transparent.
            const float d =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // Fades from 1 at d = -0.5 to 0 at d = 0.5, a ramp one pixel wide.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            blendOver(p, body, cover);
            // With ring = 4 the outline is full down to 3.5 pixels inside and gone at 4.5. The
            // factor cover keeps its outer edge as soft as the body's.
            if (ring > 0) blendOver(p, outline, cover * std::clamp(ring + 0.5f + d, 0.0f, 1.0f));
            // Strongest at depth innerAt and fading over one pixel on both sides. Alpha 0 turns it
            // off, as the plain button does.
            if (innerLine.a > 0)
                blendOver(p, innerLine, std::clamp(inner / 2 + 0.5f - std::abs(-d - innerAt), 0.0f, 1.0f));
        }
    }
    // Premultiplied, as the engine draws its own pictures.
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * rgba[i + 3] + 127) / 255);
    RefPtr<Image> image = Image::create();
    if (!image->initWithRawData(std::move(rgba), w, h, true)) return nullptr;
    return Texture2D::createWithImage(image.get());
}

RefPtr<Label> textLabel(const std::string& text, float fontSize, float width, Color3B color) {
    RefPtr<Label> label = Label::createWithTTF(text, style().fontFile, fontSize, Size(width, 0),
                                               TextHAlignment::CENTER, TextVAlignment::TOP);
    if (label) label->setColor(color);
    return label;
}

}  // namespace

// The style is read while a box is being built, so one already on screen keeps its look.
void ModalMessageBox::setStyle(const Style& s) { style() = s; }

const ModalMessageBox::Style& ModalMessageBox::getStyle() { return style(); }

// Null when a needed label, button or panel picture cannot be made; show checks for it.
RefPtr<ModalMessageBox> ModalMessageBox::create(const std::string& title, const std::string& message) {
    RefPtr<ModalMessageBox> box = retained(new ModalMessageBox());
    return box->initWithText(title, message) ? box : nullptr;
}

// Text and button are measured first, because the panel's picture is drawn at its final height.
// The layers go up from the dimming at 0 through the panel at 1 and the title's outline at 2 to
// the lettering and button at 3.
bool ModalMessageBox::initWithText(const std::string& title, const std::string& message) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    const Style& look = style();
    addChild(LayerColor::create(look.dim, win.width, win.height), 0);

    // A window 320 wide gives a panel of 280 and text of 248; one 240 wide gives 208 and 176.
    const float panelWidth = std::min(kPanelMaxWidth, win.width - 2 * kMargin);
    const float textWidth = panelWidth - 2 * kMargin;
    RefPtr<Label> titleLabel = textLabel(title, 18, textWidth, look.titleText);
    RefPtr<Label> messageLabel = textLabel(message, 14, textWidth, look.text);
    if (!titleLabel || !messageLabel) return false;
    // The game's OK button, when it has one; else a plain one.
    RefPtr<Sprite> button;
    bool drawnButton = false;
    if (!look.buttonFrame.empty() &&
        SpriteFrameCache::getInstance()->getSpriteFrameByName(look.buttonFrame)) {
        button = Sprite::createWithSpriteFrameName(look.buttonFrame);
        // The game's own button picture gets no extra "OK" label further down.
        drawnButton = button != nullptr;
    }
    // Also reached when the named frame exists but its sprite could not be made.
    if (!button) {
        RefPtr<Texture2D> plain = panelTexture(kButtonSize, kButtonSize.height / 2, look.button, look.button,
                                               look.outline, look.outlineWidth, Color4B(0, 0, 0, 0));
        if (plain) button = Sprite::createWithTexture(plain);
    }
    if (!button) return false;
    const Size buttonSize = button->getContentSize();
    // The label exists even for an empty string, so an empty title must be counted as 0 here, and
    // the gap is added only between two texts that are both there.
    const float titleHeight = title.empty() ? 0 : titleLabel->getContentSize().height;
    const float messageHeight = message.empty() ? 0 : messageLabel->getContentSize().height;
    const float gap = title.empty() || message.empty() ? 0 : kMargin / 2;
    // Title 22, message 50 and button 40 make 16 + 22 + 8 + 50 + 16 + 40 + 16 = 168.
    const float panelHeight =
        kMargin + titleHeight + gap + messageHeight + kMargin + buttonSize.height + kMargin;

    RefPtr<Texture2D> panelPicture =
        panelTexture(Size(panelWidth, panelHeight), look.cornerRadius, look.panelTop, look.panelBottom,
                     look.outline, look.outlineWidth, look.innerLine);
    if (!panelPicture) return false;
    RefPtr<Sprite> panel = Sprite::createWithTexture(panelPicture);
    if (!panel) return false;

    const Vec2 centre(win.width / 2, win.height / 2);
    panel->setPosition(centre);
    addChild(panel, 1);
    const float top = centre.y + panelHeight / 2;
    const float bottom = centre.y - panelHeight / 2;
    const Vec2 titleAt(centre.x, top - kMargin);
    if (look.titleOutlineWidth > 0 && !title.empty()) {
        // Lettered like the game's own: copies in the outline colour around the title.
        for (int i = 0; i < 8; ++i) {
            RefPtr<Label> edge = textLabel(title, 18, textWidth, look.titleOutline);
            // A missing copy costs only part of the outline, so the box is still built.
            if (!edge) break;
            const float a = float(i) * 3.14159265f / 4;
            edge->setAnchorPoint(Vec2(0.5f, 1));
            edge->setPosition(titleAt + Vec2(std::cos(a), std::sin(a)) * look.titleOutlineWidth);
            addChild(edge, 2);
        }
    }
    titleLabel->setAnchorPoint(Vec2(0.5f, 1));
    titleLabel->setPosition(titleAt);
    addChild(titleLabel, 3);
    messageLabel->setAnchorPoint(Vec2(0.5f, 1));
    messageLabel->setPosition(centre.x, top - kMargin - titleHeight - gap);
    addChild(messageLabel, 3);

    button->setPosition(centre.x, bottom + kMargin + buttonSize.height / 2);
    // setPressed tints the button alone; cascading carries the tint on to the "OK" label.
    button->setCascadeColorEnabled(true);
    addChild(button, 3);
    button_ = button.get();
    RefPtr<Label> ok = drawnButton ? nullptr : Label::createWithTTF("OK", look.fontFile, 18);
    if (ok) {
        ok->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        button->addChild(ok);
    }

    // Made here but registered in onEnter and removed in onExit. The callbacks hold a bare this,
    // so they must not stay registered once the box is gone.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // As with any button: the press must start on OK, and it shows pressed
    // only while the finger is still on it.
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        tracking_ = isOnButton(touch);
        setPressed(tracking_);
        return true;  // every touch is ours while the box is up
    };
    // tracking_ stays set when the finger slides off, so sliding back presses the button again.
    listener_->onTouchMoved = [this](Touch* touch, Event*) { setPressed(tracking_ && isOnButton(touch)); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // Worked out before tracking_ is cleared, and close comes last because it takes the box
        // out of the scene.
        const bool tapped = tracking_ && isOnButton(touch);
        tracking_ = false;
        setPressed(false);
        if (tapped) close();
    };
    // A cancelled touch never closes the box, even over OK.
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        tracking_ = false;
        setPressed(false);
    };

    // Keys are the box's too: the screen underneath must not act on them.
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [](EventKeyboard::KeyCode, Event* event) { event->stopPropagation(); };
    // Closing waits for the release. If the press closed the box, its listener would be gone and
    // the release would reach the screen underneath.
    keys_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        event->stopPropagation();
        if (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_ESCAPE ||
            code == EventKeyboard::KeyCode::KEY_ENTER)
            close();
    };
    return true;
}

ModalMessageBox::~ModalMessageBox() = default;

// Centres the layer on the parent's camera, so the box stays in view when the scene scrolls.
void ModalMessageBox::followView() {
    if (Node* parent = getParent()) setPosition(parent->getCameraCenter());
}

void ModalMessageBox::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Before drawing, so the box does not trail a moving camera by a frame.
    followView();
    Layer::visit(renderer, parentTransform);
}

void ModalMessageBox::onEnter() {
    Layer::onEnter();
    shownBox = this;
    MessageBox::setShowing(true);
    followView();
    // A fixed priority, not the scene graph: the box must outrank listeners
    // the game registered with fixed priorities as well.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener_, nextTouchPriority);
    // Both listeners get the same number and only then does it drop: the first box uses -100000
    // for each, the next -100001.
    dispatcher->addEventListenerWithFixedPriority(keys_, nextTouchPriority--);
}

void ModalMessageBox::onExit() {
    // At shutdown the director may already be gone; asking this way does not create a new one.
    if (Director* director = Director::getInstanceIfCreated()) {
        director->getEventDispatcher()->removeEventListener(listener_.get());
        director->getEventDispatcher()->removeEventListener(keys_.get());
    }
    Layer::onExit();
    if (shownBox == this) {
        // Cleared before showNext, because the next box sets shownBox as it enters and clearing
        // later would wipe that out. This runs however the box leaves the scene, not only through
        // close.
        shownBox = nullptr;
        showNext();
    }
}

ModalMessageBox* ModalMessageBox::current() { return shownBox; }

void ModalMessageBox::present(const std::string& title, const std::string& message) {
    // The queue is checked as well, so a box raised between two others cannot overtake those
    // already waiting.
    if (shownBox || !waitingBoxes().empty()) {
        waitingBoxes().emplace_back(title, message);
        return;
    }
    // No box came up, so callbacks waiting for a clear screen are released here.
    if (!show(title, message)) MessageBox::setShowing(false);
}

void ModalMessageBox::showNext() {
    while (!waitingBoxes().empty()) {
        // Taken by value, since pop_front destroys the entry.
        auto [title, message] = waitingBoxes().front();
        waitingBoxes().pop_front();
        // A box that cannot be shown is passed over, so it does not hold up the ones behind it.
        if (show(title, message)) return;
    }
    MessageBox::setShowing(false);
}

// The pointer returned is borrowed: the scene owns the box, which may go as soon as it closes.
// Null means nothing was shown.
ModalMessageBox* ModalMessageBox::show(const std::string& title, const std::string& message) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        logWarning("ModalMessageBox: no running scene to show \"%s\" on", title.c_str());
        return nullptr;
    }
    RefPtr<ModalMessageBox> box = create(title, message);
    if (!box) {
        logError("ModalMessageBox: the box for \"%s\" could not be built", title.c_str());
        return nullptr;
    }
    scene->addChild(box, kZOrder);
    return box.get();
}

void ModalMessageBox::install() {
    MessageBox::setPresenter(
        [](const std::string& title, const std::string& message) { present(title, message); });
}

// A box already on screen stays until it is dismissed; those still waiting are dropped.
void ModalMessageBox::uninstall() {
    MessageBox::setPresenter(nullptr);
    waitingBoxes().clear();
}

// Converting two opposite corners brings in the position and scale of every parent, so the
// rectangle is right only while nothing is rotated.
Rect ModalMessageBox::getOkButtonWorldRect() const {
    const Size size = button_->getContentSize();
    const Vec2 origin = button_->convertToWorldSpace(Vec2::zero());
    const Vec2 corner = button_->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool ModalMessageBox::isOnButton(Touch* touch) const {
    return getOkButtonWorldRect().containsPoint(touch->getLocation());
}

void ModalMessageBox::setPressed(bool pressed) {
    // Moves arrive in a stream; the colour is set only when the state changes.
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    button_->setColor(pressed ? Color3B::pressedGrey() : Color3B::white());
}

void ModalMessageBox::close() {
    // A second call while the box is leaving does nothing. Removal leads to onExit, which brings
    // up the next box.
    if (closing_) return;
    closing_ = true;
    // Touch call-backs may be running inside this box: keep it alive until they return.
    RefPtr<ModalMessageBox> self = retained(this);
    removeFromParent();
}

}  // namespace engine
