/*
 * Builds, animates and closes two full-screen chapter cards, one for a chapter that opens and one
 * for a chapter just passed. In both, onCreate takes a chapter number from the first argument, the
 * textures are loaded from paths made of that number, and a black layer fades in over the
 * background while the other nodes appear on fixed delays. The pass card may hold its build back
 * until a story has played. Each card keeps a closed flag, so that only the first continue tap
 * acts; on the pass card that tap can lead, through a delayed call on the base layer, to the open
 * card.
 */
#include "views/city/zone/zone_ani.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/game_ui.h"
#include "app/lib.h"
#include "base/format.h"
#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layer.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<ZoneOpenAni> kOpenRegistration{"city.zone.zone_open_ani"};
const mvc::ViewRegistration<ZonePassAni> kPassRegistration{"city.zone.zone_pass_ani"};

// Must stay equal to the name given to kOpenRegistration, since stackUI is called with this one.
constexpr std::string_view kOpenView = "city.zone.zone_open_ani";
constexpr int kBlackAlpha = 180;
constexpr int kBlackTarget = 160;
constexpr int64_t kGuideCardEvent = 16;

namespace act = engine::actions;

engine::Easing smooth() {
    return engine::Easing::bezierOf(0, 0.39, 0.77, 1);
}
engine::Easing inOut() {
    return engine::Easing::of(engine::EasingKind::CubicInOut);
}
// The easing shapes only the fade, not the wait. The node has to be at opacity 0 beforehand, or it
// would stay visible during the delay.
Ref<engine::Action> fadeInAfter(double delay, double seconds, engine::Easing easing) {
    return act::sequence({act::delay(delay), act::ease(act::fadeIn(seconds), easing)});
}

// A black layer over the whole screen at alpha 180, made transparent, just above the background.
Ref<engine::LayerColor> blackLayer(ViewBase& view, engine::Node& above) {
    Ref<engine::LayerColor> layer =
        engine::LayerColor::create({0, 0, 0, static_cast<uint8_t>(kBlackAlpha)});
    layer->setName("layer_black");
    // Starts from 0 because both callers fade the layer up to kBlackTarget.
    layer->setOpacity(0);
    // Between the background and the rest of the card.
    above.setLocalZOrder(-2);
    // As a sibling at -1 the layer lies over the background at -2 and under siblings at 0 or
    // higher. Without a parent it goes into the view itself.
    if (engine::Node* parent = above.getParent())
        parent->addChild(layer, -1);
    else
        view.addChild(layer);
    return layer;
}

// Callers test the result with truthy(): a falsy value means that there is no story to play.
Value story(uieasy::StoryTrigger trigger, int64_t chapter) {
    return uieasy::checkJuqing(Value(static_cast<int64_t>(trigger)), Value(chapter), Value(),
                               Value());
}

}  // namespace

namespace zone_ani {

// Chapter 3 gives res/img/instance/fb_3.astc.
std::string background(int64_t chapter) {
    return formatText("res/img/instance/fb_%s.astc", chapter);
}
std::string title(int64_t chapter) {
    return formatText("res/img/instance/fb_%s_title_new.astc", chapter);
}

}  // namespace zone_ani

// --- The chapter-open card ----------------------------------------------------------------------

void ZoneOpenAni::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    imgNode_ = bind<engine::Widget>("img_node");
    panelTitle_ = bind<engine::Widget>("img_node.panel_title");
    imgTitle_ = bind<engine::ImageView>("img_node.panel_title.img_title");
    toNext_ = bind<engine::ImageView>("img_to_next");
    cloudLeft_ = bind<engine::ImageView>("img_cloud_left");
    cloudRight_ = bind<engine::ImageView>("img_cloud_right");
}

void ZoneOpenAni::onCreate(Args args) {
    const Value given = args.empty() ? Value() : args[0];
    // The argument is the chapter before the one shown: 2 presents chapter 3. A missing or
    // non-numeric argument counts as 0 and presents chapter 1.
    chapter_ = (given.isNumber() ? given.toInt() : 0) + 1;
    closed_ = false;
    addSwallowTouchLayer(SwallowTap::ignore());
    imgBg_->loadTexture(zone_ani::background(chapter_));
    black_ = blackLayer(*this, *imgBg_);
    for (engine::Node* n :
         {static_cast<engine::Node*>(imgNode_), static_cast<engine::Node*>(toNext_),
          static_cast<engine::Node*>(cloudLeft_), static_cast<engine::Node*>(cloudRight_)})
        n->setOpacity(0);
    widgetex::onClick(*toNext_, [this](const widgetex::ClickPayload&) { tapContinue(); });

    // Drift and fade run together, the fade ending at 1 s and the drift at 1.6 s. The left cloud
    // moves 30 right and the right one 30 left, so they close in on each other.
    const auto cloud = [](engine::Node& c, double dx) {
        c.runAction(act::spawn(
            {act::ease(act::moveBy(1.6, {dx, 0}), engine::Easing::of(engine::EasingKind::CubicOut)),
             act::ease(act::fadeIn(1), engine::Easing::of(engine::EasingKind::CubicIn))}));
    };
    cloud(*cloudLeft_, 30);
    cloud(*cloudRight_, -30);
    black_->runAction(act::ease(act::fadeTo(0.6, kBlackTarget), smooth()));
    imgNode_->runAction(fadeInAfter(0.6, 1, smooth()));

    // The title reveal: the clipping panel widens in steps up to the title's width.
    imgTitle_->loadTexture(zone_ani::title(chapter_));
    const double full = imgTitle_->getContentSize().width;
    panelTitle_->setContentSize({0, panelTitle_->getContentSize().height});
    // Held by shared pointer because the count must outlive onCreate and persist between ticks.
    auto elapsed = std::make_shared<double>(0);
    viewSchedule(
        [this, elapsed, full] {
            *elapsed += kRevealStep;
            // Each tick adds 0.03 / 0.6, or 5% of the width, so about 20 ticks reveal the title.
            // The cap keeps the last step from widening the panel past it.
            const double share = std::min(*elapsed / kRevealSeconds, 1.0);
            panelTitle_->setContentSize({full * share, panelTitle_->getContentSize().height});
            return share < 1;
        },
        kRevealStep, kRevealStart);
    toNext_->runAction(fadeInAfter(kContinueAt, 0.8, inOut()));
    viewSchedule(
        [this] {
            // Looked up when the timer fires, as the continue image begins to fade in, not when
            // the card is created.
            const Value talk = story(uieasy::StoryTrigger::newChapter2, chapter_);
            if (talk.truthy()) uieasy::startJuqing(talk, {});
            return false;
        },
        kContinueAt, kContinueAt);
}

void ZoneOpenAni::tapContinue() {
    if (closed_) return;
    closed_ = true;
    // Holds the card alive through onClose, which might otherwise release the last reference while
    // this method is still running.
    Ref<ViewBase> keep(this);
    const int64_t chapter = chapter_;
    onClose();
    message::postMessage("onNewDungeonOpen", Value(chapter));
    message::postMessage("MsgGuideEvent", Value(kGuideCardEvent));
}

// --- The chapter-pass card ----------------------------------------------------------------------

void ZonePassAni::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    imgTitle_ = bind<engine::ImageView>("img_title");
    imgNode_ = bind<engine::Widget>("img_node");
    imgPass_ = bind<engine::ImageView>("img_pass");
    toNext_ = bind<engine::ImageView>("img_to_next");
}

void ZonePassAni::onCreate(Args args) {
    const Value given = args.empty() ? Value() : args[0];
    // Used as given, without the + 1 of the open card.
    chapter_ = given.isNumber() ? given.toInt() : 0;
    closed_ = false;
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*toNext_, [this](const widgetex::ClickPayload&) { tapContinue(); });
    widgetex::onClick(*imgPass_, [this](const widgetex::ClickPayload&) { tapContinue(); });
    const Value talk = story(uieasy::StoryTrigger::chapterPass, chapter_);
    if (!talk.truthy()) return build();
    setVisible(false);
    // The card may be gone when the story ends; the weak reference then yields null and nothing is
    // built.
    auto weak = weakSelf();
    uieasy::startJuqing(talk, [weak] {
        if (auto* self = dynamic_cast<ZonePassAni*>(weak.get())) {
            self->setVisible(true);
            self->build();
        }
    });
}

// Runs after any story, so that the delays below count from the moment the card is shown.
void ZonePassAni::build() {
    imgBg_->loadTexture(zone_ani::background(chapter_));
    imgTitle_->loadTexture(zone_ani::title(chapter_));
    black_ = blackLayer(*this, *imgBg_);
    black_->runAction(act::ease(act::fadeTo(0.6, kBlackTarget), smooth()));
    for (engine::Node* n :
         {static_cast<engine::Node*>(imgTitle_), static_cast<engine::Node*>(imgNode_),
          static_cast<engine::Node*>(imgPass_), static_cast<engine::Node*>(toNext_)})
        n->setOpacity(0);
    imgTitle_->runAction(act::ease(act::fadeIn(1), smooth()));
    imgNode_->runAction(act::ease(act::fadeIn(1), smooth()));
    // The closing text is optional: a missing node, or one of another type, is skipped.
    if (auto* text = dynamic_cast<engine::Text*>(imgNode_->getChildByName("txt_ending"))) {
        text->setString(langtool::getStr(formatText("instance_ending_%s", chapter_)));
        text->setOpacity(0);
        text->runAction(fadeInAfter(0.6, 1, smooth()));
    }
    // The stamp starts at twice its layout scale and shrinks back to it: a layout scale of 0.8
    // goes from 1.6 to 0.8 between 1.2 s and 1.4 s.
    const double scale = imgPass_->getScale();
    imgPass_->setScale(scale * 2);
    imgPass_->runAction(act::sequence(
        {act::delay(kStampAt),
         act::spawn({act::ease(act::fadeIn(0.3), inOut()), act::scaleTo(0.2, scale)})}));
    // A short jolt at 1.47 s, just after the stamp has landed. The two moves cancel out, so the
    // parent ends where it began.
    imgNode_->getParent()->runAction(act::sequence(
        {act::delay(kStampAt + 0.27), act::moveBy(0.05, {0, 5}), act::moveBy(0.05, {0, -5})}));
    toNext_->runAction(fadeInAfter(2, 0.57, inOut()));
}

void ZonePassAni::tapContinue() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    const int64_t next = chapter_ + 1;
    onClose();
    // Passing chapter 1 gives next = 2 and ends here, with the card closed and no story or further
    // card.
    if (next == 2 || !gGameUI) return;
    const Value talk = story(uieasy::StoryTrigger::newChapter, next);
    // Timed on the base layer: the card is gone by then.
    engine::performWithDelay(
        gGameUI->baseLayer(),
        [talk, next] {
            // Checks gGameUI again, because it runs after the delay and possibly after a whole
            // story. The captures are values, never the closed card.
            const auto openCard = [next] {
                if (gGameUI) gGameUI->stackUI(kOpenView, {Value(next)});
            };
            if (talk.truthy())
                uieasy::startJuqing(talk, openCard);
            else
                openCard();
        },
        kNextDelay);
}
