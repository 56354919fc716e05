/*
 * Shows what awaits the player on one tower floor and passes that floor on to the hero selection.
 * onCreate unpacks the arguments into `instanceId_`, `floor_`, `row_` and `tower_`, and the draw
 * methods then read the floor row. The entered and passed counts come from the server, so
 * showPassInfo fills its node later, when the reply arrives. tapFire sends the same floor and hero
 * types onward together with a callback that closes this popup.
 */
#include "views/city/liliansuo/liliansuo_wdsy_fight.h"

#include <string>
#include <vector>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tower.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/card_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/city/liliansuo/liliansuo_wdsy_common.h"
#include "views/common/host_request.h"

namespace liliansuo {

// Gives drawLines and tapFire one shape to work with. Their callers can read element 1 without a
// check, since an empty list also becomes {0}, and 0 there means no limit.
Value heroTypeList(const Value& heroType) {
    if (heroType.isTable() && heroType.asTable().length() > 0) return heroType;
    return makeList({Value(0)});
}

}  // namespace liliansuo

namespace {

const mvc::ViewRegistration<WDSYFightPanel> kRegistration{WDSYFightPanel::kViewName};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr double kIconScale = 0.85;
constexpr double kHeadGap = 8;
constexpr double kItemSize = 120;
constexpr double kPassWidth = 400;
constexpr double kPassFontSize = 30;
constexpr double kPassLineSpacing = 10;
constexpr double kComboGap = 30;
constexpr double kLineGap = 20;

// Takes the three colour channels only; callers that need an alpha value add it themselves.
engine::Color3B textColour(int n) {
    const ui::Color c = ui::TEXT_COLOR[n];
    return engine::Color3B{c.r, c.g, c.b};
}

}  // namespace

void WDSYFightPanel::bindNodes() {
    labFloor_ = bind<engine::Text>("panel_box.img_frame_bg.lab_dijiceng");
    nodeHeroes_ = bind("panel_box.node_zhenrong.node_hero");
    listItems_ = bind<engine::ListView>("li_items");
    nodePass_ = bind("node_pass");
    nodeBuff_ = bind("panel_box.node_buff");
    labBuff_ = bind<engine::Text>("panel_box.node_buff.lab_buff");
    nodeCombo_ = bind("panel_box.node_combo");
    labCombo_ = bind<engine::Text>("panel_box.node_combo.lab_combo");
    btnFire_ = bind<engine::Button>("panel_box.btn_fire");
    btnFastFight_ = bind<engine::Button>("panel_box.btn_fast_fight");
}

void WDSYFightPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

// Missing or mistyped arguments fall back to usable values: floor 0, an empty row and tower 1. The
// draw methods can therefore read `row_` as a table without testing it.
void WDSYFightPanel::onCreate(Args args) {
    instanceId_ = args.size() > 0 ? args[0] : Value();
    floor_ = args.size() > 1 ? liliansuo::numberOrZero(args[1]) : 0;
    row_ = args.size() > 2 && args[2].isTable() ? args[2] : makeTable();
    tower_ = args.size() > 3 && args[3].isNumber() ? args[3].toInt() : 1;
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);

    labFloor_->setString(langtool::formatStr("tip_di_ji_ceng", floor_));
    drawEnemies();
    drawRewards();
    // Emptied before the request goes out, so the node stays blank until showPassInfo has counts
    // to show.
    nodePass_->removeAllChildren();
    // The request is given a weak reference, and the handler receives the panel as a parameter
    // instead of capturing `this`.
    views::sendFromScreen<WDSYFightPanel>(
        weakSelf(), "tower/getEnterPassInfo", {Value(tower_)},
        [](WDSYFightPanel& panel, const Value& reply) { panel.showPassInfo(reply.get("data")); });
    drawLines();

    widgetex::onClick(*btnFire_, [this](const widgetex::ClickPayload&) { tapFire(); });
    // The quick fight button is a developer aid: without that setting it is hidden and gets no
    // handler.
    btnFastFight_->setVisible(developerAids());
    if (developerAids())
        widgetex::onClick(*btnFastFight_, [this](const widgetex::ClickPayload&) {
            // Handlers of the message run before onClose is reached, and the Ref keeps the panel
            // alive through both.
            Ref<ViewBase> keep(this);
            message::postMessage("liliansuo_wdsy_fast_fight", Value(floor_),
                                 Value::function([](Args) { return Value(); }));
            onClose();
        });
    doEnterAni();
}

// Lays the heads out from left to right. `x` is the left edge of the next head, while positions
// are given for the centre. Two heads 100 wide scale to 85 each: the first is centred at 42.5, the
// second starts at 93 and is centred at 135.5.
void WDSYFightPanel::drawEnemies() {
    nodeHeroes_->removeAllChildren();
    double x = 0;
    for (const Value& entry : uieasy::entryList(row_.get("enemy"))) {
        Value data = makeMap({{"cardId", entry.get(1)},
                              {"star", entry.get(2)},
                              {"quality", entry.get(3)},
                              {"level", entry.get(4)},
                              {"type", entry.get(5)}});
        data.set("starStep", true);
        Ref<engine::Widget> head = liliansuo::enemyHead(entry.get(1), data, kIconScale);
        // A head that could not be made leaves no gap, because `x` has not moved yet.
        if (!head) continue;
        const double width = head->getContentSize().width * kIconScale;
        head->setPosition({x + width / 2, 0});
        nodeHeroes_->addChild(head);
        x += width + kHeadGap;
    }
}

// Builds one square cell per reward, with the icon in its middle. The cell takes the touch and
// opens the item tip, so the area that reacts is the full 120 by 120 even where the scaled icon is
// smaller.
void WDSYFightPanel::drawRewards() {
    listItems_->removeAllItems();
    for (const Value& entry : uieasy::entryList(row_.get("winReward"))) {
        const Value itemId = entry.get(1);
        if (!itemId.isNumber()) continue;
        // A reward without a numeric count is still listed, with count 0.
        const Value count(liliansuo::numberOrZero(entry.get(2)));
        uieasy::ItemIconParams params;
        params.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
        if (!icon) continue;
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setContentSize({kItemSize, kItemSize});
        cell->setName("item_" + itemId.describe());
        icon->setPosition({kItemSize / 2, kItemSize / 2});
        cell->addChild(icon);
        cell->setTouchEnabled(true);
        // A raw pointer is captured because the handler belongs to the cell itself; a counted
        // reference held there would keep the cell alive through its own handler.
        engine::Widget* target = cell.get();
        widgetex::onClick(*cell, [itemId, count, target](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", itemId}, {"count", count}}), target);
        });
        listItems_->pushBackCustomItem(cell);
    }
}

void WDSYFightPanel::showPassInfo(const Value& data) {
    if (!data.isTable()) return;
    // Clearing again here makes a repeated call replace the line instead of laying a second one
    // over it.
    nodePass_->removeAllChildren();
    const int64_t entered = liliansuo::numberOrZero(data.get("enterNum"));
    // The pass counts are looked up by floor number; a floor without a number shows 0.
    const int64_t passed = liliansuo::numberOrZero(data.get("passNumArray").get(floor_));
    richtext::RichBlock block = richtext::createWithWidth(
        langtool::formatStr("tip_pass_and_enter_wdsy", entered, passed), kPassFontSize, kPassWidth,
        textColour(22), std::nullopt, kPassLineSpacing);
    if (!block.widget) return;
    block.widget->setName("lab_pass");
    // Anchored at the top left, so a text that wraps to more lines grows downwards from the node.
    block.widget->setAnchorPoint({0, 1});
    block.widget->setPosition({0, 0});
    nodePass_->addChild(block.widget);
}

// Decides which of the two condition lines apply, fills them, then closes the gap left by a hidden
// one. The visibility set in the first part is what the stacking loop at the end reads.
void WDSYFightPanel::drawLines() {
    const config::FloorImmunity immunity = config::floorImmunity(row_);
    nodeBuff_->setVisible(immunity != config::FloorImmunity::None);
    if (immunity == config::FloorImmunity::Magic) {
        labBuff_->setString(langtool::getStr("tip_buff_magic_immune"));
        labBuff_->setTextColor(engine::Color4B(textColour(15), 255));
    } else if (immunity == config::FloorImmunity::Physical) {
        labBuff_->setString(langtool::getStr("tip_buff_physical_immune"));
        labBuff_->setTextColor(engine::Color4B(textColour(13), 255));
    }
    const Value types = liliansuo::heroTypeList(row_.get("heroType"));
    // The first element alone decides: {0} hides the line, {2, 3} shows it with badges for the
    // whole list.
    const bool limited = types.get(1).toInt() != 0;
    nodeCombo_->setVisible(limited);
    if (limited) {
        labCombo_->setString(langtool::getStr("select_heros_fyyw_limit_combo"));
        // The badge node carries a fixed name so that an earlier one can be found and removed
        // before new badges are added.
        if (engine::Node* old = nodeCombo_->getChildByName("node_combo_types"))
            old->removeFromParent();
        Ref<engine::Node> badges = engine::Node::create();
        badges->setName("node_combo_types");
        // The badges start 30 after the end of the label, so the text must be set before its width
        // is read here.
        badges->setPosition(
            {labCombo_->getPositionX() + labCombo_->getContentSize().width + kComboGap,
             labCombo_->getPositionY()});
        nodeCombo_->addChild(badges);
        uieasy::createHeroCombo(badges.get(), types);
    }
    // The shown lines stack down from the immunity line's place, 20 apart.
    double y = nodeBuff_->getPositionY();
    // With the immunity line at 100 and 40 high, the hero-type line goes to 40; when the immunity
    // line is hidden it moves up to 100.
    for (engine::Node* line : {nodeBuff_, nodeCombo_}) {
        if (!line->isVisible()) continue;
        line->setPositionY(y);
        y -= line->getContentSize().height + kLineGap;
    }
}

// Opens the hero selection for this floor. The popup stays open beneath it, since closing is left
// to the callback passed as func2.
void WDSYFightPanel::tapFire() {
    const Value types = liliansuo::heroTypeList(row_.get("heroType"));
    // The callback is handed to another screen and may be called after this panel is gone, hence
    // the weak reference. Locking it yields a Ref that also holds the panel while onClose runs.
    const WeakRef<ViewBase> weak = weakSelf();
    const Value close = Value::function([weak](Args) {
        if (Ref<ViewBase> self = weak.lock()) self->onClose();
        return Value();
    });
    stackFromControl("btn_fire", kSelectHeros,
                     {instanceId_, makeMap({{"fight", true},
                                            {"gateID", Value(floor_)},
                                            {"limitCombo", types},
                                            {"func2", close}})});
    postMsg("MsgGuideClick", Value("btn_fire"));
}
