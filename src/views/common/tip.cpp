/*
 * Builds the toast in one pass and lets a single action sequence on the plate run its whole life:
 * pop in, release the touches, stay, fade and close the view. No other timer or state is involved.
 */
#include "views/common/tip.h"

#include <string>

#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<Tip> kRegistration{"common.tip"};

constexpr engine::Rect kPlateInsets{201, 35, 1, 1};
constexpr engine::Size kPlateSize{1093, 79};
constexpr double kFontSize = 30;

}  // namespace

void Tip::onCreate(Args args) {
    // This must come before the swallow layer is added, or it would remove that layer too.
    removeAllChildren();
    const std::string text = args.empty() || args[0].isNil() ? std::string() : args[0].toString();
    // The screen base's swallow layer takes the touches while the toast pops; a touch on it only
    // plays the close sound.
    Ref<engine::LayerColor> block = addSwallowTouchLayer(SwallowTap::ignore());

    Ref<engine::Node> plate = engine::Node::create();
    plate->setName("panel_tip");
    // The fade runs on the plate alone; the cascade carries it to the picture and the text.
    plate->setCascadeOpacity(engine::Cascade::On);
    plate->setPosition(gDisplay.designCenter);
    Ref<engine::Sprite> bg = spritetool::scale9Create(kPlate, kPlateInsets, kPlateSize);
    bg->setAnchorPoint({0.5, 0.5});
    plate->addChild(bg);
    Ref<engine::Text> label = labeltool::newText(text, kFontSize);
    label->setName("lab_tip");
    label->setAnchorPoint({0.5, 0.5});
    const ui::Color c = ui::TEXT_COLOR[1];
    labelEffect::color(*label, {c.r, c.g, c.b, c.a});
    plate->addChild(label);
    addChild(plate);

    using namespace engine::actions;
    // The layer is held weakly, as it may be gone when the call comes. It is hidden after 0.1 +
    // 0.1 + 0.7 = 0.9 s, which has to agree with kBlockSeconds; 0.8 s more completes the 1.5 s
    // stay.
    WeakRef<engine::LayerColor> weakBlock(block.get());
    plate->setScale(1);
    plate->runAction(sequence({scaleTo(0.1, 1.1), scaleTo(0.1, 1), delay(0.7), call([weakBlock] {
                                   if (auto b = weakBlock.lock()) b->setVisible(false);
                               }),
                               delay(0.8), fadeOut(0.3), call([this] { onClose(); })}));
}
