/*
 * Hosts one tip at a time: it lays a clear layer under the tip that closes the view on release,
 * has the tip built for its type, places it and then plays the popup animation. The root node owns
 * the tip and the panel keeps only a weak reference, which the next onCreate uses to remove the
 * old one.
 */
#include "views/common/tips/tips_entrance.h"

#include <string>

#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/touch_dispatcher.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/tips_easy.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/tap.h"

namespace {

const mvc::ViewRegistration<UITipsPanel> kRegistration{UITipsPanel::kViewName};

constexpr engine::Color4B kClear{0, 0, 0, 0};
constexpr int kCloseLayerZ = -1;

}  // namespace

void UITipsPanel::onCreate(Args args) {
    using uieasy::margs::at;
    // Cleared on each start, or a panel shown again after closing would ignore every touch.
    closing_ = false;
    // Added before the tip is built, so a touch can still close the view when no tip comes of it.
    addCloseLayer();
    engine::Node* root = getResourceNode();
    if (Ref<engine::Node> old = tip_.lock()) old->removeFromParent();
    tip_ = {};
    const Value type = at(args, 0);
    Ref<engine::Node> tip = uieasy::getTipsAccType(type, at(args, 1));
    if (!tip || !root) return;
    root->addChild(tip);
    tip_ = WeakRef<engine::Node>(tip.get());
    const Value params = at(args, 4).isTable() ? at(args, 4) : makeTable();
    // The arguments are type, data, touched node, place function and parameters, in that order.
    // Placing comes before the popup animation is scheduled.
    place(*tip, type, uieasy::margs::node(at(args, 2)), at(args, 3), params);
    // The action lives on the tip, so it never outlives it.
    engine::performWithDelay(
        *tip, [node = tip.get()] { uieasy::playCommonPopupAni(node); }, 0);
}

void UITipsPanel::addCloseLayer() {
    // Without this a second start would leave two layers, each playing the sound and closing.
    removeChildByName(nodetool::kSwallowLayerName);
    Ref<engine::LayerColor> layer = engine::LayerColor::create(kClear, gDisplay.newFrameSize);
    layer->setPosition(gDisplay.screenOriginRef);
    layer->setName(std::string(nodetool::kSwallowLayerName));
    // The layer lets the touch go on, to the view stack's layer under the host.
    Ref<engine::TouchListener> listener = engine::TouchListener::create();
    listener->setSwallowTouches(engine::Swallow::No);
    listener->onTouchBegan = [](engine::Touch&) {
        playTapSound(TapSound("close"));
        return true;
    };
    // The layer lives below the host, so the host outlives every touch on it.
    listener->onTouchEnded = [this](engine::Touch&) {
        // Lifting a second finger must not close the view twice.
        if (closing_) return;
        closing_ = true;
        onClose();
    };
    engine::Director::instance().getTouchDispatcher().addListener(listener, *layer);
    addChild(layer, kCloseLayerZ);
}

void UITipsPanel::place(engine::Node& tip, const Value& type, engine::Node* touched,
                        const Value& placeFn, const Value& params) {
    engine::Node& root = *getResourceNode();
    // A touched node that has left the stage no longer gives a useful position, so the tip goes to
    // the centre. This test comes first and outranks the caller's own place function.
    if (!touched || !touched->isRunning()) {
        uieasy::placeTipAtScreenCentre(tip, root);
        return;
    }
    if (placeFn.isFunction()) {
        placeFn(uieasy::margs::handle(Ref<engine::Node>(&tip)),
                uieasy::margs::handle(Ref<engine::Node>(touched)),
                uieasy::margs::handle(Ref<engine::Node>(&root)));
        return;
    }
    if (type.isNumber() && type.asNumber() == ui::TIPS_TYPE["skill"]) {
        // The anchor point of the touched node, taken through world space into the root's
        // coordinates.
        const engine::Vec2 q = root.convertToNodeSpace(touched->convertToWorldSpaceAR({0, 0}));
        const engine::Size box = tip.getBoundingBox().size;
        // Only index 1 is lowered. With q.y 500 and a tip 300 high it gets 500 - 100 +
        // kSkillDropLess, while the others stay at 500. With q.x 800 and a width of 300, x is 500
        // + kSkillShiftX.
        const bool first = uieasy::margs::dataNumber(params.get("index")) == 1.0;
        const double y = first ? q.y - box.height / 3 + kSkillDropLess : q.y;
        tip.setPosition(q.x - box.width + kSkillShiftX, y);
        return;
    }
    uieasy::showItemInfoCommonStyle(&tip, touched, &root);
}
