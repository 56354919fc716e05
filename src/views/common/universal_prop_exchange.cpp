/*
 * Fills a panel with two item icons, a title and a progress bar from the player's counts, and
 * sends exchange requests for 1 or 10 target fragments. Opening stores the two ids, fills the
 * panel and then wires the buttons, because filling also works out the price that the exchange
 * multiplies by its count. An exchange runs its checks on this side first and sends only when they
 * pass. The reply runs the same filling again, so the counts, price and bar are read afresh from
 * the player's data and the item table.
 */
#include "views/common/universal_prop_exchange.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<WNFragmentPanel> kRegistration{"common.universal_prop_exchange"};

constexpr std::string_view kTag = "[WNFragmentPanel]";
constexpr int kDarkType = 0;

Value itemRow(const Value& id) {
    return id.isNil() ? Value() : tsv::commonRow("item", id);
}

// Gives -1 when the row has no itemType, so an unknown item takes neither fragment branch in the
// callers.
int64_t itemType(const Value& id) {
    return itemRow(id).getInt("itemType", -1);
}

// The weapon's level in the weapons record (20): nothing when the player has no record of it.
std::optional<double> weaponLevelOf(const Value& weaponId) {
    const Value record = uieasy::hostModule(static_cast<int64_t>(ModulesRecord::weaponModule));
    const Value own = record.isTable() && !weaponId.isNil() ? record.get(weaponId) : Value();
    if (!own.isTable()) return std::nullopt;
    // The level is the record's entry 1. A record without it reads as level 0, which still looks
    // up a row, unlike a weapon with no record.
    return own.getNumber(1, 0);
}

bool listHas(const Value& list, const Value& grade) {
    bool found = false;
    // The visitor cannot stop the walk, so a match is carried through the remaining entries. A
    // value that is not a table holds no grade and gives false.
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& v) { found = found || v == grade; });
    return found;
}

}  // namespace

void WNFragmentPanel::bindNodes() {
    labTitle_ = bind<engine::Text>("panel_box.sm_jh_exchange");
    targetIcon_ = bind("panel_box.jianghun_icon");
    universalIcon_ = bind("panel_box.suipian_icon");
    labExp_ = bind<engine::Text>("panel_box.lab_exp");
    barExp_ = bind<engine::LoadingBar>("bar_exp");
    btnExchange1_ = bind<engine::Button>("panel_box.btn_exchange1");
    btnExchange10_ = bind<engine::Button>("panel_box.btn_exchange10");
}

void WNFragmentPanel::onCreate(Args args) {
    wannengId_ = args.size() > 0 ? args[0] : Value();
    itemId_ = args.size() > 1 ? args[1] : Value();
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    initView();
    doEnterAni();
    widgetex::onClick(*btnExchange1_, [this](const widgetex::ClickPayload&) { exchange(1); });
    widgetex::onClick(*btnExchange10_, [this](const widgetex::ClickPayload&) { exchange(10); });
}

bool WNFragmentPanel::heroKind() const {
    return wannengId_ == Value(984) || wannengId_ == Value(985);
}

// Heroes get their number from the kit's lookup. For a weapon, attribute1 of the fragment's row is
// the weapon id, and the strengthening table is read by that id and then by the current level. The
// result is 0 when there is no weapon record, config or chipNum.
double WNFragmentPanel::neededCount() const {
    if (heroKind()) return uieasy::getCurrShowCardFrag(itemId_).toNumber(0);
    const Value weaponId = itemRow(itemId_).get("attribute1");
    const std::optional<double> level = weaponLevelOf(weaponId);
    if (!level || !alterConfigs) return 0;
    return alterConfigs->weapon_strengthen.get(weaponId).get(Value(*level)).getNumber("chipNum", 0);
}

void WNFragmentPanel::initView() {
    using game::ITEM_TYPE;
    const Value target = itemRow(itemId_);
    const int64_t type = itemType(itemId_);
    // Set back to 1 before the row is read, so an item of another type or without a usable
    // attribute2 costs one universal fragment for each target fragment.
    need1Per_ = 1;
    if (type == ITEM_TYPE["CardFragments"] || type == ITEM_TYPE["ShenBingFragments"]) {
        const Value per = target.get("attribute2");
        if (per.isNumber() && per.asNumber() > 0) {
            need1Per_ = per.asNumber();
        } else if (!per.isNil()) {
            logf(LogLevel::Warn, kTag, "item {}: attribute2 is not a count ({}), read as 1",
                 itemId_.describe(), per.describe());
        }
    }
    exchangeCount_ = 1;
    labTitle_->setString(
        langtool::formatStr(Value(heroKind() ? "frag_get_jh_title" : "frag_get_sb_title"),
                            numberToText(need1Per_), std::to_string(exchangeCount_)));
    const double owned = uieasy::hostItemCount(itemId_);
    const double universal = uieasy::hostItemCount(wannengId_);
    // This runs again after each reply, so the old icons have to go first or the new ones would
    // pile up on them.
    targetIcon_->removeAllChildren();
    universalIcon_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(itemId_, Value(owned))) {
        icon->setName("item_target");
        targetIcon_->addChild(icon);
    }
    uieasy::ItemIconParams params;
    params.cmp = true;
    // The total is the price of a single target fragment, not of ten, and the count passed beside
    // it is what the player owns.
    params.total = need1Per_;
    if (Ref<engine::Node> icon =
            uieasy::createItem(wannengId_, Value(universal), Value(0), params)) {
        icon->setName("item_universal");
        universalIcon_->addChild(icon);
    }
    const double needed = neededCount();
    labExp_->setString(formatText("%s/%s", numberToText(owned), numberToText(needed)));
    // A needed count of 0 or below shows a full bar.
    barExp_->setPercent(needed > 0 ? std::clamp(owned / needed * 100, 0.0, 100.0) : 100);
}

std::optional<std::string> WNFragmentPanel::exchange(int64_t n) {
    const bool hero = heroKind();
    const auto refuse = [](std::string key) {
        uieasy::showTip(langtool::getStr(Value(key)));
        return std::optional<std::string>(std::move(key));
    };
    if (!uieasy::isOwnCardOrShenBing(itemId_))
        return refuse(hero ? "frag_get_card_not_have" : "frag_get_weapon_not_have");
    // With a price of 5, the button for 10 needs 50 universal fragments; 49 are refused.
    if (uieasy::hostItemCount(wannengId_) < double(n) * need1Per_)
        return refuse(hero ? "frag_get_jh_not_enough" : "frag_get_sb_not_enough");
    // The column attribute1 has two meanings here: on the target's row it is the hero or weapon
    // id, on the universal item's row below it is the list of accepted grades.
    const Value targetOf = itemRow(itemId_).get("attribute1");
    Value grade;
    // The target's own type picks the table for the grade, whereas the wording of the refusals
    // follows the universal item's id. A hero's grade is read from entry 1 of its attributes.
    if (itemType(itemId_) == game::ITEM_TYPE["CardFragments"]) {
        if (alterConfigs) grade = alterConfigs->card_attr.get(targetOf).get(1).get("qualification");
    } else {
        grade = tsv::commonRow("weapon", targetOf).get("weaponQualification");
    }
    // A grade that could not be found, for example because the configs are not loaded, is refused
    // like one outside the list.
    if (grade.isNil() || !listHas(itemRow(wannengId_).get("attribute1"), grade))
        return refuse("frag_get_not_enough_qualifications");
    if (!gGameNet) return std::nullopt;
    gGameNet->doServerLogic(
        kUse,
        [this](const Value& reply) {
            initView();
            const Value reward = reply.get("data").get("reward");
            // A reply without a reward is normal and ends here quietly, with the panel already
            // refilled; only a reward of the wrong shape is logged.
            if (reward.isNil()) return;
            if (!uieasy::isRewardSet(reward)) {
                logf(LogLevel::Warn, kTag, "{}: reward is not a reward set ({}), not shown", kUse,
                     reward.describe());
                return;
            }
            uieasy::showAwards(reward, Value(), Value(kAwardTitle));
        },
        {wannengId_, Value(n), itemId_}, ReplyOwner(this));
    return std::nullopt;
}
