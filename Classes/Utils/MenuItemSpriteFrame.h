/*
 * Declares a button built through factories: the templated ones turn a target and a member
 * function into one callback with bind and pass it on to the plain overloads. An absent disabled
 * picture travels as an empty name. The setters only store the pressed look; they start no action
 * and repaint nothing themselves.
 */
#pragma once
// Every button of the game: a sprite menu item made from frame names that
// zooms by selectedScaleRatio and tints to selectedColor while pressed.
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/MenuItemSprite.h"

class MenuItemSpriteFrame : public engine::MenuItemSprite {
public:
    // Tag of the zoom action, so a later press or release can stop it.
    static constexpr int kZoomActionTag = static_cast<int>(0xC0C05002u);

    // The tint of every pressed button of the game.
    static constexpr engine::Color3B kPressedGrey = engine::Color3B::pressedGrey();

    using Callback = engine::MenuItem::Callback;
    // T is deduced from the target and from the selector, and the two must agree. A method that T
    // inherits has its base class in its type, so it needs a cast to Selector<T> or a callback
    // instead.
    template <typename T>
    using Selector = void (T::*)(engine::Ref*);

    // The game's usual button: one picture, pressed or not, tinted kPressedGrey while pressed.
    static engine::RefPtr<MenuItemSpriteFrame> createGrey(const std::string& frame, const Callback& callback,
                                                          const std::string& disabled = std::string());
    template <typename T>
    static engine::RefPtr<MenuItemSpriteFrame> createGrey(const std::string& frame, T* target,
                                                          Selector<T> selector) {
        // The disabled name is left to its empty default, so this form offers no disabled picture.
        return createGrey(frame, bind(target, selector));
    }

    // An empty name means no such image.
    static engine::RefPtr<MenuItemSpriteFrame> create(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled);
    static engine::RefPtr<MenuItemSpriteFrame> create(const std::string& normal, const std::string& selected,
                                                      const Callback& callback);
    static engine::RefPtr<MenuItemSpriteFrame> create(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, const Callback& callback);
    template <typename T>
    static engine::RefPtr<MenuItemSpriteFrame> create(const std::string& normal, const std::string& selected,
                                                      T* target, Selector<T> selector) {
        return create(normal, selected, std::string(), bind(target, selector));
    }
    template <typename T>
    static engine::RefPtr<MenuItemSpriteFrame> create(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, T* target,
                                                      Selector<T> selector) {
        return create(normal, selected, disabled, bind(target, selector));
    }

    // Stores the ratio for later use; a zoom already running is not touched here.
    void setSelectedScaleRatio(float ratio) { selectedScaleRatio_ = ratio; }
    float getSelectedScaleRatio() const { return selectedScaleRatio_; }
    void setSelectedColor(const engine::Color3B& color) { selectedColor_ = color; }
    const engine::Color3B& getSelectedColor() const { return selectedColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;

protected:
    // Protected, as is the destructor, so code outside the class hierarchy can neither put a
    // button on the stack nor delete one directly; it holds buttons through the RefPtr the
    // factories return.
    MenuItemSpriteFrame() = default;
    ~MenuItemSpriteFrame() override = default;

private:
    bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                       const Callback& callback);
    void runZoomTo(float scaleX, float scaleY);

    template <typename T>
    static Callback bind(T* target, Selector<T> selector) {
        // The callback keeps a bare pointer and no share in the target's ownership, so the target
        // must live for as long as the button can call it.
        return [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    }

    // A ratio of 1 and a white tint leave the picture as it is, so a button shows no pressed
    // effect from them until a caller sets other values.
    float selectedScaleRatio_ = 1.0f;
    // Kept per axis, as runZoomTo takes x and y apart, so uneven scales fit.
    engine::Vec2 savedScale_{1.0f, 1.0f};
    engine::Color3B savedColor_ = engine::Color3B::white();
    engine::Color3B selectedColor_ = engine::Color3B::white();
};
