/*
 * Draws a hero's bonds as list items and levels a bond up once the player confirms. resetView
 * stores heroId_ and calls refreshList, which fits the number of items to the bonds and has
 * refreshItem draw each one. A click on an item's button runs levelUp, then the message box, then
 * sendLevelUp, and the server's reply redraws that one item. items_ pairs bond ids with bare
 * pointers to widgets the list holds, so it is rebuilt whenever refreshList redraws the items.
 */
#include "views/city/card/card_jiban/card_jiban.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"

namespace {

const mvc::ViewRegistration<CardJiBanPanel> kRegistration{CardJiBanPanel::kViewName};

constexpr std::string_view kTag = "[CardJiBanPanel]";
constexpr double kVoiceDelay = 0.3;
constexpr double kCostFont = 30;
constexpr double kCostScale = 0.5;
constexpr int kMembers = 3;

void setText(engine::Node* node, std::string_view text, int color) {
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setString(text);
    t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[color]));
}

// An unknown or non-integral attribute gives an empty name, and the line then shows just the
// percentage.
std::string attrName(const Value& attrType) {
    if (!attrType.isIntegral()) return "";
    const auto name = game::ATTR_NUM.find(attrType.asInt());
    return name ? langtool::getStr(Value(std::string(*name))) : "";
}

}  // namespace

Value CardJiBanPanel::heroFragment(int64_t heroId) {
    const Value row = tsv::commonRow("item", Value(heroId));
    return row.isTable() && row.get("attribute1").isNumber() ? row.get("attribute1") : Value();
}

void CardJiBanPanel::bindNodes() {
    list_ = bind<engine::ListView>("list_jiban");
    template_ = bind<engine::Widget>("panel_item");
}

void CardJiBanPanel::onCreate(Args args) {
    template_->setVisible(false);
    list_->setItemsMargin(kItemGap);
    list_->setScrollBarEnabled(false);
    resetView(args.empty() ? 0 : args[0].toInt(), true);
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshList(); });
}

void CardJiBanPanel::resetView(int64_t heroId, bool force) {
    (void)force;
    // force is ignored because each call redraws the list anyway, even for the same hero.
    heroId_ = heroId;
    refreshList();
}

engine::Widget* CardJiBanPanel::itemOf(int64_t bondId) const {
    for (const auto& [id, item] : items_)
        if (id == bondId) return item;
    return nullptr;
}

void CardJiBanPanel::refreshList() {
    // Missing config and a missing row both give nil and are handled as a hero without bonds.
    const Value ids = alterConfigs ? alterConfigs->card_connection.get(Value(heroId_)) : Value();
    std::vector<int64_t> bonds;
    if (ids.isTable())
        ids.asTable().forEachIndex([&](int64_t, const Value& id) {
            if (id.isNumber()) bonds.push_back(id.toInt());
        });
    if (bonds.empty()) {
        logf(LogLevel::Info, kTag, "hero {} has no bond: the tab stays empty", heroId_);
        closeRightPanelSoon(*this);
        return;
    }
    // One item per bond: surplus items go, missing ones are cloned.
    std::vector<engine::Widget*> existing = list_->getItems();
    // Removal runs from the end so that the remaining indices stay valid: going from 4 bonds to 2
    // removes items 3 and 2.
    while (existing.size() > bonds.size()) {
        list_->removeItem(existing.size() - 1);
        existing.pop_back();
    }
    while (existing.size() < bonds.size()) {
        Ref<engine::Widget> item = refCast<engine::Widget>(template_->clone());
        if (!item) return;
        item->setVisible(true);
        list_->pushBackCustomItem(item);
        existing.push_back(item.get());
    }
    // Items are reused by position, so one that showed another hero's bond now gets a new name, a
    // new pair in items_ and a full redraw.
    items_.clear();
    for (size_t i = 0; i < bonds.size(); ++i) {
        existing[i]->setName("panel_item_" + std::to_string(bonds[i]));
        items_.emplace_back(bonds[i], existing[i]);
        refreshItem(*existing[i], bonds[i]);
    }
}

void CardJiBanPanel::refreshItem(engine::Widget& item, int64_t bondId) {
    const Value row = tsv::commonRow("card_connection", Value(bondId));
    const std::optional<uieasy::BondProcess> bond =
        uieasy::getCardJBProcessData(Value(bondId), Value(heroId_), row);
    if (!bond) {
        // The item is hidden but stays in the list and in items_, so positions still match the
        // bonds and a later redraw can show it again.
        item.setVisible(false);
        return;
    }
    item.setVisible(true);
    const uieasy::BondProgress& s = bond->state;
    setText(nodetool::get(item, "lab_name"), langtool::getStr(row.get("connectName")), 13);
    // The cast cuts a fraction, so an addition of 12.7 would read "+12%".
    setText(nodetool::get(item, "lab_attr"),
            fmt::format("{} +{}%", attrName(row.get("attrType")), static_cast<int64_t>(s.addition)),
            9);
    setText(nodetool::get(item, "lab_caption"),
            langtool::getStr(Value(s.level == 0 ? "tip_active_condition" : "tip_update_condition")),
            9);
    engine::Node* need = nodetool::get(item, "lab_need");
    engine::Node* cost = nodetool::get(item, "node_cost");
    // Cleared before the cases below, so that a redraw does not stack prices and a bond now at its
    // top loses its old one.
    if (cost) cost->removeAllChildren();
    const bool weaponBond = row.getInt("connectType", 1) == 2;
    std::string needText;
    // The order matters: the top level is tested first, so a finished bond shows no price even if
    // its condition is met. A met condition shows the price and leaves needText empty; otherwise
    // the text names what is still required.
    if (s.max) {
        needText = " " + langtool::getStr(Value("tip_this_version_reach_max_level"));
    } else if (s.conditionMeet) {
        if (cost)
            if (Ref<engine::Node> widget = uieasy::createCYNCommonUI(
                    Value(s.currency), Value(s.count),
                    makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(cost))},
                             {"fontSize", kCostFont},
                             {"scale", kCostScale},
                             {"color", uieasy::parts::colorList(ui::TEXT_COLOR[9])}})))
                cost->addChild(widget);
    } else if (weaponBond) {
        needText = " " + langtool::formatStr(Value("tip_hero_at_star_shenbing_at_star"), s.heroStar,
                                             s.sbLevel);
    } else {
        needText = " " + langtool::formatStr(Value("tip_all_hero_at_star"), s.heroStar);
    }
    // Written in each case, because the empty text also wipes what a reused item showed before.
    setText(need, needText, 10);

    // The places are emptied first, so a bond with two partners keeps no third icon from an
    // earlier draw.
    for (int k = 1; k <= kMembers; ++k)
        if (engine::Node* place = nodetool::get(item, "node_member_" + std::to_string(k)))
            place->removeAllChildren();
    int place = 0;
    for (const uieasy::BondMember& m : bond->members) {
        // place counts from 1 to match node_member_1 to node_member_3; members past the third are
        // not drawn.
        if (++place > kMembers) break;
        engine::Node* at = nodetool::get(item, "node_member_" + std::to_string(place));
        if (!at) break;
        Ref<engine::Node> icon;
        Value fragment;
        if (m.type == 2) {
            const Value weapon = tsv::commonRow("weapon", m.id);
            if (!weapon.isTable() || !weapon.get("weaponItemId").isNumber()) break;
            uieasy::ItemIconParams params;
            params.showName = true;
            icon = uieasy::createItem(weapon.get("weaponItemId"), Value(0), Value(0), params);
            fragment = weapon.get("weaponFragmentId");
        } else if (m.own) {
            icon = uieasy::createOwnHeroHead(m.id);
            fragment = heroFragment(m.id.toInt());
        } else {
            icon = uieasy::createOtherHeroHead(m.id, makeMap({{"star", m.star}}));
            fragment = heroFragment(m.id.toInt());
        }
        // place has already advanced, so a member without an icon leaves its own spot empty and
        // the next one keeps its number.
        if (!icon) continue;
        if (!m.own) gCache.setHSLGrayShader(*icon);
        icon->setScale(kIconScale);
        at->addChild(icon);
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            w->setTouchEnabled(true);
            // Touches are passed on so that a drag begun on an icon can still reach the list.
            w->setSwallowTouches(false);
            w->addTouchEventListener([](engine::Widget& t, engine::TouchEventType type) {
                // Any event but the first touch brings back the resting scale, so a cancelled
                // press does not stay at 0.75.
                t.setScale(type == engine::TouchEventType::Began ? kPressedScale : kIconScale);
            });
            widgetex::onClick(*w, [this, fragment](const widgetex::ClickPayload&) {
                if (fragment.isNumber())
                    stackFromControl("node_member", kObtainView, {fragment});
                else
                    logf(LogLevel::Warn, kTag, "a bond member without a fragment item");
            });
        }
    }

    auto* button = dynamic_cast<engine::Widget*>(nodetool::get(item, "btn_up"));
    if (!button) return;
    // A bond at its top has no next level to pay for.
    button->setVisible(s.conditionMeet && !s.max);
    setText(nodetool::get(*button, "lab_name"),
            langtool::getUIStr(Value(s.level == 0 ? "sm_active" : "sm_update")), 1);
    widgetex::onClick(*button, [this, bondId](const widgetex::ClickPayload&) { levelUp(bondId); });
}

void CardJiBanPanel::levelUp(int64_t bondId) {
    const Value row = tsv::commonRow("card_connection", Value(bondId));
    // The state is worked out anew, as it may have changed since the item was drawn.
    const std::optional<uieasy::BondProcess> bond =
        uieasy::getCardJBProcessData(Value(bondId), Value(heroId_), row);
    if (!bond || !bond->state.conditionMeet || bond->state.max) return;
    const uieasy::BondProgress& s = bond->state;
    if (!uieasy::isCurrencyEnough(Value(s.currency), Value(s.count))) return;
    // The box may outlive the panel, and the callback then does nothing.
    WeakRef<ViewBase> self = weakSelf();
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::formatStr(Value("tip_jiban_up_level"),
                                         uieasy::getCurrencyName(Value(s.currency)), s.count)},
         {"yesCb", Value::function([self, bondId](Args) -> Value {
              if (Ref<ViewBase> v = self.lock())
                  static_cast<CardJiBanPanel&>(*v).sendLevelUp(bondId);
              return Value();
          })}}));
}

void CardJiBanPanel::sendLevelUp(int64_t bondId) {
    if (!gGameNet) return;
    // Read before the request, so that the message sent after the reply carries the value from
    // before the level-up.
    const double fromCp = CardStarUpPanel::playerCp();
    gGameNet->doServerLogic(
        "heros/connectLevelUp",
        [this, bondId, fromCp](const Value&) {
            // The item is looked up when the reply comes, not captured, because refreshList may
            // have removed it or given it to another bond meanwhile; null skips the redraw.
            if (engine::Widget* item = itemOf(bondId)) refreshItem(*item, bondId);
            postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", heroId_}}));
            uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(bondId)}, ReplyOwner(this));
}
