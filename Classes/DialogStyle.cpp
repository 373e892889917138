#include "DialogStyle.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/platform/ModalMessageBox.h"

void DialogStyle::install() {
    engine::ModalMessageBox::Style style;
    style.fontFile = "Basic.ttf";
    style.dim = kDim;
    // As the panels of the content: a cream body lit from above, a thick ink
    // outline with a white line inside it.
    style.panelTop = engine::Color4B(255, 252, 244, 255);
    style.panelBottom = engine::Color4B(255, 242, 214, 255);
    style.outline = engine::Color4B(42, 35, 64, 255);
    style.outlineWidth = 2.2f;
    style.cornerRadius = 14;
    style.innerLine = engine::Color4B(255, 255, 255, 140);
    style.text = engine::Color3B(42, 35, 64);
    style.titleText = engine::Color3B(255, 255, 255);
    style.titleOutline = engine::Color3B(42, 50, 112);
    style.titleOutlineWidth = 1.6f;
    style.buttonFrame = "common_btn_ok.png";
    style.button = engine::Color4B(60, 140, 240, 255);
    engine::ModalMessageBox::setStyle(style);
}

void DialogStyle::addDimBehind(engine::Node* dialog) {
    if (!dialog) return;
    // Three windows each way: the dialog may sit anywhere in its layer's view.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::LayerColor> dim = engine::LayerColor::create(kDim, win.width * 3, win.height * 3);
    if (!dim) return;
    const engine::Vec2 onScreen = dialog->convertToWorldSpace(engine::Vec2::zero());
    dim->setPosition(engine::Vec2(-onScreen.x - win.width, -onScreen.y - win.height));
    dialog->addChild(dim, -1);
}
