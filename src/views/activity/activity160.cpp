/*
 * Shows one reward row with a claim button and a close button. Both ways out meet in close, which
 * runs its work once and tells the start-up chain whether to leave or go on.
 */
#include "views/activity/activity160.h"

#include "app/game_net.h"
#include "app/game_ui.h"
#include "engine/ui/button.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/activity/offer_pieces.h"

namespace {

const mvc::ViewRegistration<Activity160> kRegistration{Activity160::kViewName};

constexpr int kDarkType = 1;

}  // namespace

void Activity160::bindNodes() {
    nodeItem_ = bind("node_item");
    btnOk_ = bind<engine::Button>("btn_ok");
    btnClose_ = bind<engine::Button>("btn_close");
}

void Activity160::onCreate(Args args) {
    closed_ = false;
    activityId_ = offers::argAt(args, 0);
    isPopUP_ = offers::argAt(args, 1).truthy();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { close(false); });
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { claim(); });
    // Row 1 is the row shown, and claim sends the same index, so the two must stay in step.
    const Value row = uieasy::activityRows(activityId_).get(int64_t{1});
    offers::centredRewardRow(*nodeItem_, row.isTable() ? row.get(int64_t{5}) : Value());
}

void Activity160::claim() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this](const Value& reply) {
            // Closing comes before the rewards appear; a reply without a reward still closes the
            // screen and marks the list.
            close(true);
            offers::markActivityListChanged();
            const Value reward = reply.get("data").get("reward");
            if (!reward.isNil()) uieasy::showAwards2(reward);
        },
        {activityId_, Value(int64_t{1})}, ReplyOwner(this));
}

void Activity160::close(bool leftChain) {
    if (closed_) return;
    // Set before closeOffer, so a second call, for instance through onClose, returns at once.
    closed_ = true;
    offers::closeOffer(*this, isPopUP_,
                       leftChain ? activity::ChainExit::Leave : activity::ChainExit::Next);
}
