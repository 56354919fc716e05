/*
 * Lets the player pick how many of an item to use, or skips the choice. onCreate gathers owned
 * amounts, keys and gem room into one LimitInput, and the resulting limits decide between a tip,
 * immediate use and the dialog proper. confirm then takes one of two routes, gem ore or the
 * general use request, both with the same closing callback.
 */
#include "views/city/bag/item_use_panel.h"

#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/bag/bag_actions.h"

namespace {

const mvc::ViewRegistration<ItemUsePanel> kRegistration{ItemUsePanel::kViewName};

constexpr int64_t kGemOre = 30;
constexpr int64_t kGemRecord = 44;

}  // namespace

void ItemUsePanel::bindNodes() {
    bindStepperNodes();
    labDesc_ = bind<engine::Text>("panel_box.lab_desc");
}

void ItemUsePanel::onCreate(Args args) {
    itemId_ = args.empty() ? Value() : args[0];
    itemRow_ = tsv::commonRow("item", itemId_);
    timedKey_ = args.size() > 2 ? args[2].get("otherId") : Value();
    const double owned = bag::ownedCount(itemId_);
    bag::LimitInput in;
    in.owned = owned;
    // keysOwned is filled in only for an item that names a key; for others it keeps its default.
    if (std::optional<int64_t> key = bag::chestKey(itemRow_))
        in.keysOwned = bag::ownedCount(Value(*key));
    in.gems = bag::gemCount(bag::playerRecord(kGemRecord));
    in.gemCap = bag::gemCap();
    in.timed = !timedKey_.isNil();
    const bag::Limits limits = bag::limitsFor(bag::Dialog::Use, itemRow_, in);
    setUp(limits, stepperControls());
    if (!limits.closeTip.empty()) {
        uieasy::showTip(langtool::getStr(Value(limits.closeTip)));
        // The close goes through closeViewSoon because the view is still inside its own onCreate
        // here.
        closeViewSoon(*this);
        return;
    }
    if (limits.useAtOnce) {
        bag::useGemOre(itemId_, 1);
        closeViewSoon(*this);
        return;
    }
    bag::fillItemHeader(itemId_, owned, nodeIcon_, labName_, labHas_);
    labDesc_->setString(langtool::getStr(itemRow_.get("itemDesc")));
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { confirm(); });
}

void ItemUsePanel::confirm() {
    if (count() <= 0) {
        onClose();
        return;
    }
    // The dialog closes on success only; a refusal leaves it open with its count.
    auto closeMe = [self = weakSelf()] {
        // The reply may come after the dialog has gone, so the reference is weak and a view
        // without a parent is not closed again.
        if (Ref<ViewBase> view = self.lock(); view && view->getParent()) view->onClose();
    };
    if (itemRow_.getInt("itemType", -1) == kGemOre) {
        bag::useGemOre(itemId_, count(), closeMe);
        return;
    }
    // A timed entry sends its key in place of the count.
    const Value param = timedKey_.isNil() ? Value(count()) : timedKey_;
    bag::sendUse(itemId_, param, Value(), [closeMe](const Value&) { closeMe(); });
}
