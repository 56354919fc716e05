/*
 * Shows one treasure of a hero on three pages, details, strengthening and star-up, and sends the
 * requests that raise it or take it off. load reads the record and the config rows, stores them
 * and redraws the pages; chooseTab then makes the right one visible, so the two go as a pair.
 * After a granted strengthening or star-up the pair runs again before the suit screen is told.
 * Currency and item messages redraw just the pages that show costs. In an entry 1 is the level, 2
 * the treasure id, 4 the stars and 5 the gems.
 */
#include "views/city/suit_gem/suit_up_panel.h"

#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/suit_gem/suit_blocks.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<SuitUpPanel> kRegistration{SuitUpPanel::kViewName};

constexpr std::string_view kTag = "[Suit]";
constexpr const char* kTabNames[3] = {"btn_detail", "btn_qh", "btn_star_up"};
constexpr const char* kPageNames[3] = {"panel_detail", "panel_qh", "panel_star_up"};
constexpr double kTipFont = 30;
constexpr double kTipDrop = 20;
constexpr double kTipWidth = 560;
constexpr double kCostScale = 0.55;
constexpr double kCostFont = 30;
constexpr double kItemScale = 0.8;
constexpr double kPopupDelay = 0.1;
constexpr int kTipColour = 7;
constexpr int kWarnColour = 28;
constexpr int kNormalColour = 8;

// The member pointer names the table to read. While alterConfigs is null the answer is nil, which
// load takes as a treasure without stars.
Value lookup(Value AlterConfigs::*member, const Value& treasureId) {
    return alterConfigs ? ((*alterConfigs).*member).get(treasureId) : Value();
}

int64_t playerLevel() {
    return uieasy::hostPlayer().getInt("level", 0);
}

void setText(engine::Text* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

void SuitUpPanel::bindNodes() {
    nodeIcon_ = bind<engine::Node>("node_icon");
    labName_ = bind<engine::Text>("lab_name");
    labDesc_ = bind<engine::Text>("lab_desc");
    for (int i = 0; i < 3; ++i) {
        tabButtons_[i] = bind<engine::Widget>(std::string("panel_btns.") + kTabNames[i]);
        pages_[i] = bind<engine::Widget>(kPageNames[i]);
    }
    suitInfo_ = bind<engine::Widget>("panel_suit_info");
    noInfo_ = bind<engine::Node>("panel_detail.li_attr.panel_attr.sm_no_suit_info_temporary");
    detailRow_ = bind<engine::Node>("panel_detail.li_attr.panel_attr.node_row_1");
    for (const char* path : {"panel_detail.li_attr.panel_suit.lab_title",
                             "panel_detail.li_attr.panel_suit.sm_no_suit_attribute_temporary",
                             "panel_detail.li_attr.panel_suit.node_suit_blocks",
                             "panel_detail.li_attr.panel_gem.lab_title",
                             "panel_detail.li_attr.panel_gem.sm_no_gem_attribute_temporary",
                             "panel_detail.li_attr.panel_gem.node_gem_rows"})
        bind<engine::Node>(path);
    tplSuit_ = bind<engine::Node>("panel_detail.template_suit_attr");
    tplGem_ = bind<engine::Node>("panel_detail.template_gem_attr");
    btnUnload_ = bind<engine::Button>("panel_detail.btn_unload");
    qhCurr_ = bind<engine::Text>("panel_qh.lab_curr_level");
    qhNext_ = bind<engine::Text>("panel_qh.lab_next_level");
    qhAttrName_ = bind<engine::Text>("panel_qh.lab_attr_name");
    qhCurrAdd_ = bind<engine::Text>("panel_qh.lab_curr_add");
    qhNextAdd_ = bind<engine::Text>("panel_qh.lab_next_add");
    qhTip_ = bind<engine::Node>("panel_qh.node_qh_tip");
    btnQh_ = bind<engine::Button>("panel_qh.btn_qh");
    starDesc_ = bind<engine::Text>("panel_star_up.lab_suit_desc");
    for (int i = 0; i < 5; ++i)
        starImages_[i] =
            bind<engine::Node>("panel_star_up.panel_stars.img_start_" + std::to_string(i + 1));
    starTip_ = bind<engine::Text>("panel_star_up.lab_tip");
    starItem_ = bind<engine::Node>("panel_star_up.node_item");
    btnStarUp_ = bind<engine::Button>("panel_star_up.btn_star_up");
}

void SuitUpPanel::onCreate(Args args) {
    tplSuit_->setVisible(false);
    tplGem_->setVisible(false);
    // The title is chosen by whether the path contains "suit": panel_suit does and gets
    // treasure_suit_attribute, panel_gem does not and gets gem_attribute.
    for (const char* path :
         {"panel_detail.li_attr.panel_suit.lab_title", "panel_detail.li_attr.panel_gem.lab_title"})
        if (auto* t = dynamic_cast<engine::Text*>(getResourceNode(path)))
            t->setString(
                langtool::getStr(Value(std::string_view(path).find("suit") != std::string_view::npos
                                           ? "treasure_suit_attribute"
                                           : "gem_attribute")));
    for (int i = 0; i < 3; ++i) {
        const Tab tab = static_cast<Tab>(i);
        widgetex::onClick(*tabButtons_[i],
                          [this, tab](const widgetex::ClickPayload&) { chooseTab(tab); });
    }
    widgetex::onClick(*btnQh_, [this](const widgetex::ClickPayload&) { strengthen(); });
    widgetex::onClick(*btnStarUp_, [this](const widgetex::ClickPayload&) { starUp(); });
    widgetex::onClick(*btnUnload_, [this](const widgetex::ClickPayload&) { takeOff(); });
    regMsg("currencyRefresh", [this](std::string_view, Args) {
        // No treasure is loaded when the arguments were too few or the first load failed, yet the
        // messages can still arrive.
        if (entry_.isNil()) return;
        drawStarUp();
        drawStrengthen();
    });
    regMsg("itemRefresh", [this](std::string_view, Args) {
        if (!entry_.isNil()) drawStarUp();
    });
    tab_ = Tab::Detail;
    // load comes first because chooseTab reads canStar_. chooseTab runs even when load failed, so
    // that exactly one page shows.
    if (args.size() >= 2) load(args[0], args[1]);
    chooseTab(Tab::Detail);
}

// The open page stays open for the next treasure, unless it is the star page and that treasure has
// no stars. When load fails, the former treasure stays on show.
void SuitUpPanel::resetView(Args args) {
    if (args.size() < 2) {
        logf(LogLevel::Warn, kTag, "{}: a hero id and a treasure expected", kViewName);
        return;
    }
    if (load(args[0], args[1])) chooseTab(tab_);
}

// Every lookup is checked before the first member is written, so a false return leaves the panel
// whole on its former treasure. It may move tab_ off the star page but does not switch the visible
// pages; the caller does that with chooseTab(tab_).
bool SuitUpPanel::load(const Value& heroId, const Value& instanceId) {
    std::optional<Value> entry = uieasy::treasureGetOneData(instanceId);
    if (!entry) return false;
    const Value treasureId = entry->get(2);
    const Value row = tsv::commonRow("treasure", treasureId);
    const Value itemRow = tsv::commonRow("item", treasureId);
    if (!row.isTable() || !itemRow.isTable()) return false;
    heroId_ = heroId;
    instanceId_ = instanceId;
    entry_ = *entry;
    treasureId_ = treasureId;
    row_ = row;
    itemRow_ = itemRow;
    const Value stars = lookup(&AlterConfigs::treasure_star, treasureId_);
    canStar_ = stars.isTable() && stars.asTable().size() > 0;
    drawBase();
    drawStrengthen();
    drawDetail();
    tabButtons_[2]->setVisible(canStar_);
    if (!canStar_) {
        if (tab_ == Tab::StarUp) tab_ = Tab::Detail;
    } else {
        drawStarUp();
    }
    return true;
}

// Falls back to the details when the star page is asked for a treasure without stars. The open
// tab's button is disabled, so pressing it again does nothing.
void SuitUpPanel::chooseTab(Tab tab) {
    if (tab == Tab::StarUp && !canStar_) tab = Tab::Detail;
    tab_ = tab;
    for (int i = 0; i < 3; ++i) {
        const bool chosen = static_cast<int>(tab) == i;
        tabButtons_[i]->setEnabled(!chosen);
        tabButtons_[i]->setBright(!chosen);
        pages_[i]->setVisible(chosen);
    }
    suitInfo_->setVisible(tab != Tab::StarUp);
}

void SuitUpPanel::drawBase() {
    nodeIcon_->removeAllChildren();
    uieasy::ItemIconParams params;
    params.showHero = true;
    if (Ref<engine::Node> icon = uieasy::createItem(treasureId_, instanceId_, Value(0), params)) {
        icon->setName("icon");
        nodeIcon_->addChild(icon);
    }
    labName_->setString(langtool::getStr(itemRow_.get("itemName")));
    if (auto c = ui::ITEM_QUALITY_COLOR_BRIGHT.find(itemRow_.getInt("itemQuality", 0)))
        labName_->setTextColor(uieasy::parts::color4(*c));
    labDesc_->setString(langtool::getStr(itemRow_.get("itemDesc")));
}

// The worn list covers the whole hero, since the suit section is drawn from all the worn
// treasures; the attribute row and the gem section concern just this one.
void SuitUpPanel::drawDetail() {
    const std::vector<uieasy::TreasureEntry> worn =
        suit::wornInPositionOrder(suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId_)));
    noInfo_->setVisible(worn.empty());
    detailRow_->setVisible(!worn.empty());
    engine::Node* cell = detailRow_->getChildByName("node_attr_1");
    std::optional<std::array<uieasy::TreasureAttrText, 2>> attrs =
        uieasy::treasureGetAddtion(instanceId_, entry_);
    if (cell) {
        if (attrs && (*attrs)[0])
            suit::fillAttrCell(cell, (*attrs)[0]->first, (*attrs)[0]->second);
        else
            cell->setVisible(false);
    }
    if (engine::Node* second = detailRow_->getChildByName("node_attr_2")) second->setVisible(false);
    engine::Node& root = *getResourceNode();
    const Value suitId = row_.get("suitId");
    suit::drawSuitSection(suit::sectionAt(root, "panel_detail.li_attr.panel_suit",
                                          "sm_no_suit_attribute_temporary", "node_suit_blocks"),
                          *tplSuit_, worn, suitId.isNumber() ? suitId.toInt(-1) : -1);
    std::vector<Value> gems;
    if (Value gem = suit::firstGem(entry_); !gem.isNil()) gems.push_back(gem);
    suit::drawGemSection(suit::sectionAt(root, "panel_detail.li_attr.panel_gem",
                                         "sm_no_gem_attribute_temporary", "node_gem_rows"),
                         *tplGem_, gems);
    // The sections above have just been refilled and may differ in height, so the list is made to
    // lay itself out again.
    if (auto* list = dynamic_cast<engine::ListView*>(getResourceNode("panel_detail.li_attr")))
        list->forceDoLayout();
}

// Compares the treasure with itself one level higher: at level 7 the labels read 7 and 8, and the
// same attribute function runs on the current entry and on a changed copy. Below them stands
// either the price or the level tip, not both, and nothing at all when the config has no cost for
// this level.
void SuitUpPanel::drawStrengthen() {
    const int64_t level = entry_.getInt(1, 1);
    qhCurr_->setString(std::to_string(level));
    qhNext_->setString(std::to_string(level + 1));
    // A deep copy, so that raising the level for the preview does not touch the held entry.
    Value next = entry_.deepCopy();
    next.set(1, Value(level + 1));
    const auto now = uieasy::treasureGetAddtion(instanceId_, entry_);
    const auto after = uieasy::treasureGetAddtion(instanceId_, next);
    const uieasy::TreasureAttrText first = now ? (*now)[0] : std::nullopt;
    const uieasy::TreasureAttrText firstAfter = after ? (*after)[0] : std::nullopt;
    setText(qhAttrName_, first ? first->first : std::string());
    setText(qhCurrAdd_, first ? first->second : std::string());
    setText(qhNextAdd_, firstAfter ? firstAfter->second : std::string());

    qhTip_->removeAllChildren();
    const std::optional<config::TreasureCost> cost =
        config::treasureStepCost(lookup(&AlterConfigs::treasure_strengthen, treasureId_), level);
    qhTip_->setVisible(cost.has_value());
    if (!cost) return;
    // The player's level limits the step; until it is high enough the tip takes the place of the
    // cost.
    if (!config::treasureStrengthenAllowed(level, row_, playerLevel())) {
        const ui::Color c = ui::TEXT_COLOR[kTipColour];
        const std::string mark = uieasy::rgbToHex(engine::Color3B{c.r, c.g, c.b}, "#C%s#");
        const std::string text =
            langtool::formatStr(Value("treasure_tip_player_reach_level_can_up"), mark,
                                config::treasureStrengthenTipLevel(level), "#R#");
        richtext::RichBlock tip = richtext::createWithWidth(
            text, kTipFont, kTipWidth, engine::Color3B::white(), engine::TextHAlignment::Center);
        if (!tip.widget) return;
        tip.widget->setName("rich_tip");
        tip.widget->setAnchorPoint({0.5, 0.5});
        tip.widget->setPosition({0, -kTipDrop});
        qhTip_->addChild(tip.widget);
        return;
    }
    Ref<engine::Node> widget = uieasy::createCYNCommonUI(
        cost->id, Value(cost->amount), makeMap({{"scale", kCostScale}, {"fontSize", kCostFont}}));
    if (!widget) return;
    widget->setName("node_cost");
    widget->setAnchorPoint({0.5, 0.5});
    qhTip_->addChild(widget);
}

// Runs on each load and on currency and item messages, so the icon and the price from the last
// call are removed before new ones are made. The guard is needed because those messages also
// arrive while a treasure without stars is shown.
void SuitUpPanel::drawStarUp() {
    if (!canStar_) return;
    starDesc_->setString(langtool::getStr(itemRow_.get("itemDesc")));
    const int64_t star = entry_.getInt(4, 0);
    for (int64_t i = 1; i <= 5; ++i)
        starImages_[i - 1]->setVisible(i <= star);
    uieasy::treasureSetStarUp(pages_[2], instanceId_, entry_);
    // The row of the star to reach, not of the current one. When there is none, the limit line is
    // hidden and no cost is drawn.
    const Value next = lookup(&AlterConfigs::treasure_star, treasureId_).get(star + 1);
    starTip_->setVisible(next.isTable());
    if (next.isTable()) {
        starTip_->setString(
            langtool::formatStr(Value("treasure_up_star_limit"), next.getInt("needLevel", 0)));
        // A need of 20 shows in the warning colour at level 19 and in the normal one from 20 on.
        const bool below = entry_.getNumber(1, 1) < next.getNumber("needLevel");
        starTip_->setTextColor(
            uieasy::parts::color4(ui::TEXT_COLOR[below ? kWarnColour : kNormalColour]));
    }
    starItem_->removeAllChildren();
    // The price hangs on the button itself, which stays between redraws, so without this a second
    // price would land on the first.
    if (engine::Node* old = btnStarUp_->getChildByName("node_currency")) old->removeFromParent();
    // Two pairs of id and amount: the first is the item, the second the currency. Each is checked
    // on its own, so a cost with just one of them still draws that one.
    const Value cost = next.get("cost");
    const Value item = cost.get(1);
    if (item.isTable() && item.get(1).isNumber() && item.get(2).isNumber()) {
        const Value itemId = item.get(1);
        uieasy::ItemIconParams params;
        params.cmp = true;
        params.total = item.get(2).asNumber();
        if (Ref<engine::Node> icon = uieasy::createItem(
                itemId, Value(uieasy::getCurrencyOrItemCount(itemId)), Value(0), params)) {
            icon->setName("icon_cost");
            icon->setScale(kItemScale);
            // The icon is handled as a plain node, so a touchable widget of its size is added to
            // it to catch the press, which opens the view of ways to obtain the item.
            Ref<engine::Widget> hit = engine::Widget::create();
            hit->setName("btn_source");
            hit->setContentSize(icon->getContentSize());
            hit->setTouchEnabled(true);
            icon->addChild(hit);
            widgetex::onClick(*hit, [itemId](const widgetex::ClickPayload&) {
                stackFromControl("node_item", "common.obtain_way.obtain_way", {itemId});
            });
            starItem_->addChild(icon);
        }
    }
    const Value currency = cost.get(2);
    if (!currency.isTable() || !currency.get(1).isNumber()) return;
    Ref<engine::Node> price =
        uieasy::createCYNCommonUI(currency.get(1), currency.get(2),
                                  makeMap({{"scale", kCostScale}, {"fontSize", kCostFont}}));
    if (!price) return;
    price->setName("node_currency");
    const engine::Size button = btnStarUp_->getContentSize();
    // A button 200 wide and a price 80 wide give x = 100 - 40 = 60, which centres a price placed
    // by its left edge.
    price->setPosition(button.width / 2 - price->getContentSize().width / 2, button.height / 2);
    btnStarUp_->addChild(price);
}

// Repeats the checks the page was drawn with, since the button stays enabled whatever the page
// shows. A missing cost ends it silently, a level the player does not yet allow gives a tip, and
// the currency is left to checkCurrencyEnoughAndCall, which is handed the rest as a callback.
void SuitUpPanel::strengthen() {
    if (entry_.isNil()) return;
    const int64_t level = entry_.getInt(1, 1);
    const std::optional<config::TreasureCost> cost =
        config::treasureStepCost(lookup(&AlterConfigs::treasure_strengthen, treasureId_), level);
    if (!cost || !row_.isTable()) return;
    if (!config::treasureStrengthenAllowed(level, row_, playerLevel())) {
        uieasy::showTip(langtool::getStr(Value("treasure_tip_level_is_not_enought")));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The panel may be gone by the time this runs, so the callback holds a weak reference and not
    // the panel itself.
    uieasy::checkCurrencyEnoughAndCall(cost->id, Value(cost->amount), [weak] {
        auto* self = dynamic_cast<SuitUpPanel*>(weak.get());
        if (!self) return;
        // Read before the request goes out, since the cp message needs the value from before the
        // change to compare with the new one.
        const Value fromCp = suit::playerCp();
        suit::send<SuitUpPanel>(*self, "treasure/strengthen", {self->instanceId_},
                                [fromCp](SuitUpPanel& p, const Value&) {
                                    // The reply itself is not used: the new level is read back
                                    // from the record. If that fails, no message is sent.
                                    if (!p.load(p.heroId_, p.instanceId_)) return;
                                    p.chooseTab(p.tab_);
                                    p.postMsg(suit::kResetOneSuit);
                                    p.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
                                });
    });
}

// treasureStarUpCheck weighs the stars, the level and the owned counts. Each reason it gives for a
// block ends the method in its own case, and None alone reaches the request.
void SuitUpPanel::starUp() {
    if (entry_.isNil()) return;
    const int64_t star = entry_.getInt(4, 0);
    const config::StarUpCheck check = config::treasureStarUpCheck(
        lookup(&AlterConfigs::treasure_star, treasureId_), star, entry_.getInt(1, 1),
        [](const Value& id) { return uieasy::getCurrencyOrItemCount(id); });
    switch (check.block) {
        case config::StarUpBlock::NoNextStar:
            uieasy::showTip(langtool::getStr(Value("treasure_max_star")));
            return;
        case config::StarUpBlock::LevelTooLow:
            uieasy::showTip(langtool::getStr(Value("treasure_tip_level_is_not_enough_star_up")));
            return;
        // A fault in the config is nothing the player can mend, so it goes to the log without a
        // tip.
        case config::StarUpBlock::BadCost:
            logf(LogLevel::Warn, kTag, "treasure {} star {}: the cost is no list of pairs",
                 treasureId_.describe(), star + 1);
            return;
        case config::StarUpBlock::CostShort:
            // A currency goes the kit's way to more of it; an item shows where it is got.
            if (game::GENERIC_CURRENCY_TYPES.find(check.shortId.toInt(0)))
                uieasy::whetherSomeOwnCountMoreThanNeed1(check.nextRow.get("cost"),
                                                         uieasy::ShowAccess::Yes);
            else
                stackFromControl("btn_star_up", "common.obtain_way.obtain_way", {check.shortId});
            return;
        case config::StarUpBlock::None:
            break;
    }
    // The model replaces a merged entry whole, so this one keeps the values from before.
    const Value before = entry_;
    const Value fromCp = suit::playerCp();
    suit::send<SuitUpPanel>(*this, "treasure/star", {instanceId_},
                            [fromCp, before](SuitUpPanel& p, const Value&) {
                                if (!p.load(p.heroId_, p.instanceId_)) return;
                                p.chooseTab(p.tab_);
                                p.postMsg(suit::kResetOneSuit);
                                p.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
                                const Value instance = p.instanceId_;
                                // The task keeps two values and not the panel: the instance id,
                                // which leads to the new record, and the entry from before the
                                // star-up. The result view is given both.
                                engine::performWithDelay(
                                    p,
                                    [instance, before] {
                                        if (!viewBuilt(kStarUpResult)) return;
                                        if (gGameUI)
                                            gGameUI->stackUI(kStarUpResult, {instance, before});
                                    },
                                    kPopupDelay);
                            });
}

// Nothing is redrawn here: the treasure is off the hero, so the suit screen is told to reset its
// centre for that hero instead. That message goes last because it may lead to this panel being
// replaced.
void SuitUpPanel::takeOff() {
    if (entry_.isNil()) return;
    const Value fromCp = suit::playerCp();
    suit::send<SuitUpPanel>(*this, "treasure/unWear", {instanceId_},
                            [fromCp](SuitUpPanel& p, const Value&) {
                                p.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
                                p.postMsg(suit::kResetCenter, p.heroId_);
                            });
}
