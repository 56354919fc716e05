#include "views/common/paomadeng.h"

#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/layer.h"
#include "engine/ui/rich_text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<Paomadeng> kRegistration{"common.paomadeng"};

constexpr double kRise = 415;
constexpr double kBarHeight = 50;
constexpr double kFontSize = 30;

}  // namespace

void Paomadeng::onCreate(Args) {
    if (window_) return;
    setPosition(gDisplay.designCx, gDisplay.designCy + kRise);
    Ref<engine::LayerColor> stencil =
        engine::LayerColor::create({255, 255, 255, 255}, {kWindowWidth, kBarHeight});
    Ref<engine::ClippingNode> window = engine::ClippingNode::create(stencil);
    window->setName("panel_window");
    window->setPosition(-kWindowWidth / 2, -kBarHeight / 2);
    addChild(window);
    window_ = window.get();
    setVisible(false);
}

void Paomadeng::showPMDMsg(const Value& text) {
    queue_.push_back(text);
    while (queue_.size() > kMaxWaiting)
        queue_.pop_front();
    setVisible(true);
    if (!scrolling_) next();
}

void Paomadeng::next() {
    if (queue_.empty()) {
        scrolling_ = false;
        setVisible(false);
        return;
    }
    scrolling_ = true;
    const Value text = queue_.front();
    queue_.pop_front();
    Ref<engine::RichText> line = richtext::createByStr(uieasy::fmtServerPushStr(text), kFontSize);
    line->setName("lab_notice");
    line->setAnchorPoint({0, 0.5});
    line->setPosition(kWindowWidth, kBarHeight / 2);
    window_->addChild(line);
    const double distance = kWindowWidth + line->getContentSize().width;
    using namespace engine::actions;
    // The line's own actions: they end with the bar.
    line->runAction(sequence({delay(0.1), moveBy(distance / kSpeed, {-distance, 0}), delay(0.2),
                              call([this] { next(); }), removeSelf()}));
}
