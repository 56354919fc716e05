/*
 * Draws one offer on two screens and turns the recharge progress into one of three states that
 * decides what their button does. Both screens build the same reward row and figures through one
 * shared builder, and both pass through the same helper to read the progress and set the button.
 * The state is worked out on creation, on each "currencyRefresh" message and again at the start of
 * a tap, so a tap acts on current progress. The page stays open and sends the claim, while the
 * preview closes itself first and then navigates, directly or through the popup message.
 */
#include "views/activity/activity14.h"

#include <functional>
#include <string>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/activity/offer_pieces.h"

namespace {

const mvc::ViewRegistration<Activity14> kPageRegistration{Activity14::kViewName};
const mvc::ViewRegistration<Activity14Preview> kPreviewRegistration{Activity14Preview::kViewName};

constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kHubView = "activity.activity";
constexpr std::string_view kIntro = "UI/huodon/ui_activity_14/ui_activity_14";
constexpr std::string_view kCircle = "circle_card_activity";
constexpr int64_t kHeroId = 1;
constexpr std::string_view kHeroSkin = "01";
constexpr double kCircleScale = 0.8;
constexpr double kCircleDrop = 10;
constexpr int64_t kWelfareHub = 2;

// The label key of a state on the page and on the preview.
std::string_view labelKey(offers::FirstState s, bool preview) {
    // Recharge breaks out to the final return, which also gives a value outside the enum a label.
    // Only Claimable differs between the screens: name_2 on the preview, which leads to the hub,
    // and name_4 on the page, which claims.
    switch (s) {
        case offers::FirstState::Claimed:
            return "activity14_btn_name_3";
        case offers::FirstState::Claimable:
            return preview ? "activity14_btn_name_2" : "activity14_btn_name_4";
        case offers::FirstState::Recharge:
            break;
    }
    return "activity14_btn_name_1";
}

// Reads the progress afresh, updates the button to match and returns the state for the caller to
// store. The label is optional: without a text child "lab_btn_name" the button still gets its
// enabled state.
offers::FirstState decide(engine::Button& ok, const Value& activityId, bool preview) {
    const offers::FirstState s = offers::firstRechargeState(uieasy::activityProgress(activityId));
    if (auto* label = dynamic_cast<engine::Text*>(ok.getChildByName("lab_btn_name")))
        label->setString(langtool::getStr(Value(labelKey(s, preview))));
    // Both flags are written on every call, so a button disabled by Claimed comes back if the
    // state later changes.
    const bool enabled = s != offers::FirstState::Claimed;
    ok.setEnabled(enabled);
    ok.setBright(enabled);
    return s;
}

}  // namespace

namespace offers {

// The returned pointers do not own their nodes; the figures belong to spineHolder once added. hero
// or circle stays null when its spine could not be created, so callers must check them.
FirstRechargeLook showFirstRecharge(engine::Node& spineHolder, engine::Node& itemHolder,
                                    const Value& activityId) {
    FirstRechargeLook look;
    const Value row = uieasy::activityRows(activityId).get(int64_t{1});
    // Field 5 of row 1 holds the rewards. If the row is not a table, a nil value is passed on
    // instead.
    look.rewards = centredRewardRow(itemHolder, row.isTable() ? row.get(int64_t{5}) : Value());
    spineHolder.removeAllChildren();
    uieasy::SpineParams hero;
    hero.anim = "stand";
    hero.loop = true;
    hero.skin = std::string(kHeroSkin);
    if (Ref<engine::SkeletonAnimation> h = uieasy::createHeroSpine(Value(kHeroId), hero)) {
        h->setName("spine_hero");
        spineHolder.addChild(h, 1);
        look.hero = h.get();
    }
    uieasy::SpineParams circle;
    circle.anim = "stand";
    circle.loop = true;
    circle.name = "spine_circle";
    circle.scale = kCircleScale;
    if (Ref<engine::SkeletonAnimation> c = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, kCircle, kCircle), circle)) {
        // Sits 10 units below the holder's origin, and order 0 draws it behind the hero, which has
        // order 1.
        c->setPosition({0, -kCircleDrop});
        spineHolder.addChild(c, 0);
        look.circle = c.get();
    }
    return look;
}

}  // namespace offers

// ---- The page

void Activity14::bindNodes() {
    nodeItem_ = bind("node_item");
    nodeSpine_ = bind("node_spine");
    btnOk_ = bind<engine::Button>("btn_ok");
}

void Activity14::onCreate(Args args) {
    takePageArgs(args);
    offers::showFirstRecharge(*nodeSpine_, *nodeItem_, activityId());
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { onOk(); });
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });
    resetShow();
}

void Activity14::resetShow() {
    state_ = decide(*btnOk_, activityId(), false);
}

void Activity14::onOk() {
    // Refreshed first because state_ may date from an earlier message; the branches below rely on
    // it.
    resetShow();
    if (state_ == offers::FirstState::Recharge) {
        stackFromControl("btn_ok", kRechargeView);
        return;
    }
    if (state_ != offers::FirstState::Claimable || !gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this](const Value& reply) {
            // Redraws from the records before the award display opens. The refresh message is
            // posted even when the reply carries no reward.
            resetShow();
            const Value reward = reply.get("data").get("reward");
            if (!reward.isNil()) uieasy::showAwards(reward);
            message::postMessage("msgRightUpBtnsRefresh");
        },
        {activityId(), Value(int64_t{1})}, ReplyOwner(this));
}

// ---- The preview

void Activity14Preview::bindNodes() {
    nodeItem_ = bind("node_item");
    nodeSpine_ = bind("node_spine");
    nodeCenter_ = bind("node_center");
    tip_ = bind("sm_shouchong_tip");
    btnOk_ = bind<engine::Button>("btn_ok");
    btnClose_ = bind<engine::Button>("btn_close");
}

void Activity14Preview::onCreate(Args args) {
    closed_ = false;
    activityId_ = offers::argAt(args, 0);
    isPopUP_ = offers::argAt(args, 1).truthy();
    // Added only if the view has no layer of that name yet, so there is never a second one from
    // here.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { close(false); });
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { onOk(); });
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });

    nodeCenter_->removeAllChildren();
    uieasy::SpineParams intro;
    intro.anim = "stand";
    intro.loop = false;
    intro.name = "spine_intro";
    if (Ref<engine::SkeletonAnimation> a =
            uieasy::createCommonSpine(formatText(ui::SPINE_PATH1, kIntro), intro))
        nodeCenter_->addChild(a);

    const offers::FirstRechargeLook look =
        offers::showFirstRecharge(*nodeSpine_, *nodeItem_, activityId_);
    // The groups are held weakly because the timers fire later, when a node may already be gone;
    // such a node is skipped.
    std::vector<WeakRef<engine::Node>> first{WeakRef<engine::Node>(tip_)};
    for (engine::Node* n : look.rewards)
        first.emplace_back(n);
    std::vector<WeakRef<engine::Node>> second{WeakRef<engine::Node>(btnOk_)};
    for (engine::Node* n : {look.hero, look.circle})
        if (n) second.emplace_back(n);
    for (const auto& group : {first, second})
        for (const auto& n : group)
            if (engine::Node* node = n.get()) node->setVisible(false);
    // The tip and rewards appear after 1.2 s. The second delay starts only then, so the button and
    // figures follow at 1.2 + 0.3 = 1.5 s.
    engine::performWithDelay(
        *this,
        [this, first, second] {
            for (const auto& n : first)
                if (engine::Node* node = n.get()) node->setVisible(true);
            engine::performWithDelay(
                *this,
                [second] {
                    for (const auto& n : second)
                        if (engine::Node* node = n.get()) node->setVisible(true);
                },
                kSecondShow);
        },
        kFirstShow);
    resetShow();
}

void Activity14Preview::resetShow() {
    state_ = decide(*btnOk_, activityId_, true);
}

void Activity14Preview::close(bool skipNext) {
    // A second call does nothing, so the chain cannot be moved on twice.
    if (closed_) return;
    closed_ = true;
    if (skipNext) {
        // Keeps the view alive until the base close has returned. The base method is called by
        // name because the override would only re-enter close and stop at closed_.
        Ref<ViewBase> keep(this);
        ViewBase::onClose();
        return;
    }
    offers::closeOffer(*this, isPopUP_, activity::ChainExit::Next);
}

void Activity14Preview::onOk() {
    resetShow();
    // State, id and popup flag are copied before close, and go captures no view pointer, so it can
    // run after this view is gone. With Claimed it does nothing.
    const offers::FirstState state = state_;
    const Value id = activityId_;
    const bool isPopUP = isPopUP_;
    std::function<void()> go = [state, id] {
        if (state == offers::FirstState::Recharge)
            stackFromControl("btn_ok", kRechargeView);
        else if (state == offers::FirstState::Claimable)
            stackFromControl("btn_ok", kHubView, {Value(kWelfareHub), id});
    };
    close(true);
    if (!isPopUP) {
        go();
        return;
    }
    // For a popup the navigation is not run here but handed over as the message's argument, to be
    // called by whoever handles it.
    message::postMessage("msgOnClosePopUp", Value::function([go](Args) { go(); }));
}
