/*
 * Six registered popups share one panel class here; they differ in layout, and only the general
 * one turns on the festival branches. onCreate stores the activity id and the chain flag, which
 * close() and go() read later. Both ways out run through close(), which works once per opening.
 * go() looks up its target and the hero before it closes the panel, then opens the next screen
 * from local values alone.
 */
#include "views/activity/activity_draw_up_popups.h"

#include <string>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"

namespace {

const mvc::ViewRegistration<Activity168PopupPanel> k168{"activity.activity168_popup"};
const mvc::ViewRegistration<Activity169PopupPanel> k169{"activity.activity169_popup"};
const mvc::ViewRegistration<Activity170PopupPanel> k170{"activity.activity170_popup"};
const mvc::ViewRegistration<Activity178PopupPanel> k178{"activity.activity178_popup"};
const mvc::ViewRegistration<Activity187PopupPanel> k187{"activity.activity187_popup"};
const mvc::ViewRegistration<ActivityPopupPanel> kGeneral{ActivityPopupPanel::kViewName};

constexpr std::string_view kRecruitView = "city.pub.pub_new";
constexpr std::string_view kHubView = "activity.activity";
constexpr std::string_view kFirework = "res/spine/activity/firework/firework.skel";
constexpr int64_t kFestival = 200;
constexpr int64_t kRecruitment = 181;
constexpr int kDarkType = 1;
constexpr int kFireworkZ = 100;

// The first draw id of the activity's row 1, field 1 (a single id or a list); -1 without one.
Value firstDrawId(int64_t activityId) {
    // A field holding the list {5001, 5002} and a field holding plain 5001 both give 5001.
    const Value field = uieasy::activityRows(Value(activityId)).get(int64_t{1}).get(int64_t{1});
    const Value first = field.isTable() ? field.get(int64_t{1}) : field;
    const Value id = numericKey(first);
    return id.isNumber() ? id : Value(int64_t{-1});
}

// The first rate-up hero of the draw row's plan; nil without one.
Value firstRateUpHero(const Value& drawRow) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    // The serverTsv hook may be unset. The plan table is then nil, and the lookups below pass that
    // on as "no hero".
    const Value plans = h.serverTsv ? h.serverTsv("drawCardUpPlan") : Value();
    const Value heroes = plans.get(drawRow.get("drawPlanId")).get(int64_t{2});
    return heroes.isTable() ? heroes.get(int64_t{1}) : heroes;
}

}  // namespace

void DrawUpPopupPanel::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    btnClose_ = bind<engine::Button>("btn_close");
    btnGo_ = bind<engine::Button>("btn_go");
}

void DrawUpPopupPanel::onCreate(Args args) {
    closed_ = false;
    // The id may come as a number or as numeric text; a missing or unreadable one becomes -1.
    const std::optional<double> id = args.empty() ? std::nullopt : numberOrNumericText(args[0]);
    activityId_ = id ? static_cast<int64_t>(*id) : -1;
    isPopUP_ = args.size() > 1 && args[1].truthy();
    // Looking for the layer by name first keeps a repeated onCreate from stacking a second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { close(Go::No); });
    uieasy::setDrawCardUpPopupBg(imgBg_, Value(activityId_));
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { go(); });
    if (general() && activityId_ == kFestival && isPopUP_ && !getChildByName("firework")) {
        Ref<engine::SkeletonAnimation> firework =
            engine::SkeletonAnimation::createWithFile(std::string(kFirework));
        // The firework is decoration: when the skeleton can't be created, the popup opens without
        // it.
        if (firework) {
            firework->setName("firework");
            const engine::Size size = getResourceNode()->getContentSize();
            firework->setPosition({size.width / 2, size.height / 2});
            spinetool::play(firework.get(), "animation", spinetool::Loop::Yes);
            addChild(firework, kFireworkZ);
        }
    }
    doEnterAni();
}

// The flag is set before the base class closes the view, so a second tap or a nested onClose()
// returns at once and the chain message can't be posted twice.
void DrawUpPopupPanel::close(Go go) {
    if (closed_) return;
    closed_ = true;
    const bool post = isPopUP_;
    // Closing may drop the last other reference to the panel; this one keeps it alive until the
    // method returns.
    Ref<ViewBase> keep(this);
    ViewBase::onClose();
    if (!post) return;
    if (go == Go::Yes)
        message::postMessage("msgOnClosePopUp");
    else
        message::postMessage("msgOnNextPopUp");
}

void DrawUpPopupPanel::go() {
    if (closed_) return;
    if (general() && activityId_ == kFestival) {
        close(Go::Yes);
        if (!gGameNet || !viewBuilt(kHubView, "btn_go", MissingView::Tip)) return;
        // The panel is already closed when the reply comes, so the callback captures nothing of
        // it.
        gGameNet->doServerLogic("activity/getPlayerActivityData", [](const Value&) {
            stackFromControl("btn_go", kHubView, {Value(kFestival)});
        });
        return;
    }
    // Everything that depends on the panel's fields is read before close(), since the panel may be
    // gone afterwards.
    const Value drawId = firstDrawId(activityId_);
    const Value row = tsv::commonRow("draw_card", drawId);
    const Value hero = row.isTable() ? firstRateUpHero(row) : Value();
    close(Go::Yes);
    // The popup has closed by now, so a player without the feature gets the tip and stays where
    // they were.
    if (!uieasy::functionOn(Value(kRecruitment), uieasy::ShowTip::Yes).open) return;
    std::vector<Value> args;
    if (row.isTable()) args.push_back(row.get("pageShowId"));
    if (!stackFromControl("btn_go", kRecruitView, std::move(args))) return;
    // The voice belongs to the opened screen, so it is skipped when the screen could not be
    // stacked.
    if (!hero.isNil()) uieasy::playCardSound(hero, "introductionVoice", 0);
}
