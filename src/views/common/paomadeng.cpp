/*
 * Scrolls queued notices one after another through a clipped window on a bar that hides when
 * nothing is left. showPMDMsg queues a text and starts next() if idle; each line's action sequence
 * ends by calling next() again, which keeps the chain going until the queue is empty. onCreate has
 * to run first, as next() adds its labels to window_.
 */
#include "views/common/paomadeng.h"

#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/ui/rich_text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<Paomadeng> kRegistration{"common.paomadeng"};

constexpr double kRise = 415;
constexpr double kFontSize = 30;
constexpr std::string_view kBarPicture = "ui/Resources/3_lingsansucai_yq/tishi_diban.astc";
constexpr engine::Rect kBarInsets{201, 35, 1, 1};
constexpr double kAlphaThreshold = 0.1;

// The bar's nine-slice picture at that size, centred on its position.
Ref<engine::Sprite> barPicture(engine::Size size) {
    Ref<engine::Sprite> bar = engine::Sprite::create(kBarPicture);
    bar->setScale9Enabled(true);
    bar->setCapInsets(kBarInsets);
    bar->setContentSize(size);
    bar->setAnchorPoint({0.5, 0.5});
    return bar;
}

}  // namespace

void Paomadeng::onCreate(Args) {
    // A repeated call keeps the existing bar and window instead of stacking a second set.
    if (window_) return;
    setPosition(gDisplay.designCx, gDisplay.designCy + kRise);
    Ref<engine::Sprite> bar = barPicture({kBarWidth, kBarHeight});
    bar->setName("img_bar");
    addChild(bar);
    Ref<engine::Sprite> stencil = barPicture({kWindowWidth, kWindowHeight});
    Ref<engine::ClippingNode> window = engine::ClippingNode::create(stencil);
    window->setAlphaThreshold(kAlphaThreshold);
    window->setName("panel_window");
    addChild(window);
    window_ = window.get();
    setVisible(false);
}

void Paomadeng::showPMDMsg(const Value& text) {
    queue_.push_back(text);
    // The oldest waiting text is dropped first; the line on screen has already left the queue and
    // scrolls on.
    while (queue_.size() > kMaxWaiting)
        queue_.pop_front();
    setVisible(true);
    // While a line is scrolling its own sequence fetches the next text; starting here too would
    // run two lines at once.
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
    line->setAnchorPoint({0, 0});
    // Lays the text out before its size is read for the position and the distance.
    line->formatText();
    // The window's centre is the bar's; the text starts just beyond its right edge.
    line->setPosition(kWindowWidth / 2, -line->getContentSize().height * 3 / 4);
    window_->addChild(line);
    // The window plus the text's own width takes the line fully out on the left: a 200 wide text
    // in a 600 wide window goes from x 300 to -500. Dividing by kSpeed gives long and short texts
    // the same pace.
    const double distance = kWindowWidth + line->getContentSize().width;
    using namespace engine::actions;
    // The line's own actions: they end with the bar. The label that has run out removes itself
    // once the next one stands.
    line->runAction(sequence({delay(kStartDelay), moveBy(distance / kSpeed, {-distance, 0}),
                              delay(kEndDelay), call([this] { next(); }), removeSelf()}));
}
