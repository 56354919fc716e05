/*
 * Shows the opponent of a place, the difficulty choice of a reset and the options of a sweep, and
 * hands the player's choice on to another screen, a callback or the server. The preview and the
 * sweep panel read the chaos run record when they are created and keep the derived values in
 * members that their button handlers use later. In the sweep panel the order matters: the plan
 * comes first, the costs follow from its box count, and only then can an option be selected and
 * priced. Work that may finish after a dialog has closed goes through a weak reference, and
 * handlers that close their own dialog hold a strong one meanwhile.
 */
#include "views/city/liliansuo/liliansuo_ggzj_preview.h"

#include <algorithm>
#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/common/host_request.h"

namespace {

// Nothing refers to these three objects again; constructing them at start-up ties each view name
// to its class.
const mvc::ViewRegistration<ChaosPreView> kPreviewRegistration{ChaosPreView::kViewName};
const mvc::ViewRegistration<GGZJResetPanel> kResetRegistration{GGZJResetPanel::kViewName};
const mvc::ViewRegistration<GGZJSaoDangPanel> kSweepRegistration{GGZJSaoDangPanel::kViewName};

constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kSweepView = "common.sweep";
constexpr int64_t kChaosDungeon = 8;
constexpr double kHeadScale = 0.8;
constexpr double kCellWidth = 130;
constexpr double kCellHeight = 150;
constexpr double kTipWidth = 660;

// Health of a hero as a fraction; full without a numeric `hpPer`.
double healthOf(const Value& cards, const Value& heroId) {
    // A hero without an entry has no recorded damage and counts as 1. The result is a fraction, so
    // a stored 0.25 means a quarter of the health is left.
    const Value hp = cards.get(heroId).get("hpPer");
    return hp.isNumber() ? hp.asNumber() : 1;
}

// The hook is tested before it is called; without it the sweep costs are worked out from an empty
// Value.
Value sweepTable() {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    return host.serverTsv ? host.serverTsv("randBox1") : Value();
}

}  // namespace

void ChaosPreView::bindNodes() {
    title_ = bind<engine::Text>("panel_box.sm_ggzj_title");
    nodeHead_ = bind("panel_box.node_head");
    labName_ = bind<engine::Text>("panel_box.lab_name");
    labCp_ = bind<engine::Text>("panel_box.lab_cp");
    liHeros_ = bind<engine::ListView>("panel_box.li_heros");
    btnFight_ = bind<engine::Button>("panel_box.btn_fight");
    btnQuick_ = bind<engine::Button>("panel_box.btn_battle_quick");
}

void ChaosPreView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ChaosPreView::onCreate(Args args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    const Value given = args.empty() ? Value() : args[0];
    // Place numbers start at 1. A missing or non-numeric argument gives place 1, and numbers out
    // of range are pulled to the nearest end, so 0 also becomes 1.
    place_ = given.isNumber() ? std::clamp<int64_t>(given.toInt(), 1, liliansuo::kChaosPlaces) : 1;
    // Resolved once here, because both the hero selection in fire and the message posted by
    // quickBattle need the same id.
    instanceId_ =
        uieasy::getBattleInfoByChapterIdx(Value(kChaosDungeon), Value(1), Value(place_)).id;

    // Regular opponents carry their place number in the title; the places after the last regular
    // one share a single title without a number.
    if (place_ <= liliansuo::kChaosLastRegular)
        title_->setString(langtool::formatStr(langtool::getUIStr("sm_ggzj_title"), place_));
    else
        title_->setString(langtool::getStr("ui_chaos_enemy_cateran_name"));

    const Value entry = liliansuo::chaosRun().get(place_);
    const Value pk = entry.get("pkData");
    nodeHead_->removeAllChildren();
    if (Ref<engine::Widget> head = uieasy::createPlayerHead(pk)) nodeHead_->addChild(head);
    // The label joins server id and player name with a dash, and stays empty when the place has no
    // opponent data.
    labName_->setString(pk.isTable() ? uieasy::getActualServerIDString(pk.get("playerId")) + "-" +
                                           pk.get("name").describe()
                                     : "");
    initEnemyList(pk.get("heros"), entry.get("status").get("cards"));
    // Must follow initEnemyList, which adds up power_ while it builds the cells.
    labCp_->setString(liliansuo::wholeAmount(power_));

    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { fire(); });
    btnQuick_->setVisible(developerAids());
    if (developerAids())
        widgetex::onClick(*btnQuick_, [this](const widgetex::ClickPayload&) { quickBattle(); });
    doEnterAni();
}

// Builds one cell per hero and sums their power on the way. The sum is cleared before the early
// return, so an opponent without a hero table shows an empty list and a power of 0. Fallen heroes
// still count towards the sum.
void ChaosPreView::initEnemyList(const Value& heroes, const Value& status) {
    liHeros_->removeAllItems();
    liHeros_->setTouchEnabled(false);
    liHeros_->setBounceEnabled(false);
    power_ = 0;
    const Table* t = heroes.tablePtr();
    if (!t) return;
    std::vector<Value> ids;
    t->forEach([&](const Value& id, const Value&) { ids.push_back(id); });
    // Sorting by numeric value keeps the row independent of the table's traversal order and puts
    // id 10 after 9, which a text comparison would not.
    std::sort(ids.begin(), ids.end(),
              [](const Value& a, const Value& b) { return a.toNumber(0) < b.toNumber(0); });
    for (const Value& id : ids) {
        const Value kv = formatCardData(heroes.get(id));
        power_ += kv.getNumber("cp", 0);
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setName(formatText("hero_%s", id.describe()));
        cell->setContentSize({kCellWidth, kCellHeight});
        Ref<engine::Widget> head = uieasy::createOtherHeroHead(kv.get("cardId"), kv);
        const double hp = healthOf(status, id);
        // The portrait can be null; the cell then still gets its health bar and, if needed, the
        // fallen mark.
        if (head) {
            head->setScale(kHeadScale);
            head->setPosition({kCellWidth / 2, kCellHeight / 2 + 15});
            head->setName("head");
            cell->addChild(head);
        }
        Ref<engine::ImageView> barBg =
            engine::ImageView::create("3_lingsansucai_yq/hp_black_small.astc");
        barBg->setPosition({kCellWidth / 2, 12});
        barBg->setName("img_hp_bg");
        cell->addChild(barBg);
        // The bar takes a percentage while healthOf gives a fraction, so 0.25 is passed as 25.
        Ref<engine::LoadingBar> bar =
            engine::LoadingBar::create("3_lingsansucai_yq/hp_red_small.astc", hp * 100);
        bar->setPosition({kCellWidth / 2, 12});
        bar->setName("bar_hp");
        cell->addChild(bar);
        // Zero or less counts as fallen: the portrait is greyed and the mark is laid over it at
        // the same position.
        if (hp * 1000 <= 0) {
            if (head) head->setColor({100, 100, 100});
            Ref<engine::ImageView> mark = engine::ImageView::create("text_yq/yizhenwang.astc");
            mark->setScale(0.5);
            mark->setPosition({kCellWidth / 2, kCellHeight / 2 + 15});
            mark->setName("img_dead");
            cell->addChild(mark);
        }
        liHeros_->pushBackCustomItem(cell);
    }
}

// The preview stays open under the hero selection and gives it a function to close it with. That
// function holds only a weak reference, so calling it after the preview has gone does nothing.
void ChaosPreView::fire() {
    const WeakRef<ViewBase> weak = weakSelf();
    const Value close = Value::function([weak](Args) {
        if (Ref<ViewBase> self = weak.lock()) self->onClose();
        return Value();
    });
    stackFromControl("btn_fight", kSelectHeros,
                     {instanceId_, makeMap({{"fight", true}, {"func2", close}})});
}

// Two requests in sequence: the fight is ended only from the reply that opened it. The place is
// captured by value, so the second request does not depend on the view's members.
void ChaosPreView::quickBattle() {
    const Value place(place_);
    views::sendFromScreen<ChaosPreView>(
        weakSelf(), "chaos/fight", {place}, [place](ChaosPreView& view, const Value&) {
            views::sendFromScreen<ChaosPreView>(view.weakSelf(), "chaos/fightEnd",
                                                {place, Value(1), Value(1), Value(1)},
                                                [](ChaosPreView& v, const Value& reply) {
                                                    // Keeps the view alive through onClose. The message
                                                    // goes out first because it still reads instanceId_
                                                    // from the view.
                                                    Ref<ViewBase> keep(&v);
                                                    v.postMsg("onRefreshChaosPage", v.instanceId_,
                                                              reply.get("data").get("boxUniqId"));
                                                    v.onClose();
                                                });
        });
}

void GGZJResetPanel::bindNodes() {
    btnHard_ = bind<engine::Button>("panel_box.btn_hard");
    btnNormal_ = bind<engine::Button>("panel_box.btn_normal");
}

void GGZJResetPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GGZJResetPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    callback_ = args.empty() ? Value() : args[0];
    widgetex::onClick(*btnHard_, [this](const widgetex::ClickPayload&) { choose(true); });
    widgetex::onClick(*btnNormal_, [this](const widgetex::ClickPayload&) { choose(false); });
    doEnterAni();
}

// The callback is copied and the panel held before closing, since onClose may drop the last other
// reference. Running the callback after the close means that whatever it opens or rebuilds does
// not meet this panel still on screen.
void GGZJResetPanel::choose(bool nightmare) {
    const Value callback = callback_;
    Ref<ViewBase> keep(this);
    onClose();
    if (callback.isFunction()) {
        const Value flag(nightmare);
        callback.call(Args(&flag, 1));
    }
}

void GGZJSaoDangPanel::bindNodes() {
    // Options count from 1 in the layout and in the handlers, but from 0 in the array: chk_1 is
    // options_[0] and chk_4 is options_[3].
    for (int k = 1; k <= 4; ++k)
        options_[static_cast<size_t>(k - 1)] =
            bind<engine::CheckBox>(formatText("panel_box.chk_%s", k));
    lab2_ = bind<engine::Text>("panel_box.lab_2");
    lab3_ = bind<engine::Text>("panel_box.lab_3");
    tip1_ = bind<engine::Widget>("panel_box.panel_tip_1");
    tip2_ = bind<engine::Text>("panel_box.lab_tip_2");
    nodeCost_ = bind("panel_box.node_cost");
    btnBegin_ = bind<engine::Button>("panel_box.btn_begin_sd");
}

void GGZJSaoDangPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GGZJSaoDangPanel::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    // The numbers 3 and 4 match what begin sends for options 2 and 3, which is the option plus
    // one.
    lab2_->setString(langtool::formatStr("ggzj_box_way_2", 3));
    lab3_->setString(langtool::formatStr("ggzj_box_way_2", 4));

    const Value record = liliansuo::chaosRun();
    const int64_t e = liliansuo::chaosEnemyIdx(record);
    const Value last = record.get("lastEnemyIdx");
    // A record without a numeric last opponent counts as 0, both for the plan and in the first
    // tip.
    const int64_t l = last.isNumber() ? last.toInt() : 0;
    const int64_t a = static_cast<int64_t>(uieasy::getFunctionTimesData(Value(kReachTimesId)));
    plan_ = liliansuo::chaosSweepPlan(e, l, a, tsv::common("chaos_1"));
    costs_ = liliansuo::chaosSweepCosts(plan_.boxes, sweepTable());

    const Value vip = uieasy::hostPlayer().get("vip");
    tip1_->removeAllChildren();
    const richtext::RichBlock block = richtext::createWithWidth(
        langtool::formatStr("ggzj_sd_tip_1", l, vip.toInt(0), a), 24, kTipWidth);
    if (block.widget) {
        block.widget->setName("rich_tip_1");
        // Anchored by its top left corner at the panel's full height, so a longer text grows
        // downwards from the top edge.
        block.widget->setAnchorPoint({0, 1});
        block.widget->setPosition({0, tip1_->getContentSize().height});
        tip1_->addChild(block.widget);
    }
    // Three cases: nothing to sweep, a reach without bandits, and a reach together with the number
    // of bandits.
    if (plan_.nothing)
        tip2_->setString(langtool::getStr("ggzj_sd_tip_2_1"));
    else if (plan_.bandits <= 0)
        tip2_->setString(langtool::formatStr("ggzj_sd_tip_2_2", plan_.reach));
    else
        tip2_->setString(langtool::formatStr("ggzj_sd_tip_2_3", plan_.reach, plan_.bandits));

    for (int k = 1; k <= 4; ++k) {
        engine::CheckBox* box = options_[static_cast<size_t>(k - 1)];
        box->setEnabled(!plan_.nothing);
        box->setBright(!plan_.nothing);
        box->setSelected(false);
        box->addEventListener(
            [this, k](engine::CheckBox&, engine::CheckBoxEventType) { onSelectChkBox(k); });
    }
    widgetex::onClick(*btnBegin_, [this](const widgetex::ClickPayload&) { begin(); });
    // With nothing to sweep no option is chosen and the price area is cleared. Otherwise option 1
    // is preselected, which also draws its price; this needs plan_ and costs_ to be filled
    // already.
    if (plan_.nothing) {
        nodeCost_->removeAllChildren();
    } else {
        onSelectChkBox(1);
    }
    doEnterAni();
}

void GGZJSaoDangPanel::onSelectChkBox(int option) {
    // The range check protects the four-element arrays, which are indexed with option - 1 here and
    // in changeCost.
    if (plan_.nothing || option < 1 || option > 4) return;
    selected_ = option;
    for (int k = 1; k <= 4; ++k) {
        engine::CheckBox* box = options_[static_cast<size_t>(k - 1)];
        box->setSelected(k == option);
        // The chosen box stops taking touches, so a second tap cannot untick it and exactly one
        // option stays selected, as with radio buttons.
        box->setTouchEnabled(k != option);
    }
    changeCost();
}

void GGZJSaoDangPanel::changeCost() {
    nodeCost_->removeAllChildren();
    const double cost = costs_.cost[static_cast<size_t>(selected_ - 1)];
    // An option that costs nothing shows the free text alone, without a currency amount.
    if (cost <= 0) {
        Ref<engine::Text> free = engine::Text::create(langtool::getStr("price_free"), "", 26);
        free->setName("lab_cost");
        free->setAnchorPoint({0, 0.5});
        nodeCost_->addChild(free);
        return;
    }
    // The price per box is cut to a whole number and guarded against zero boxes: a cost of 100
    // over 8 boxes shows 12, while the total beside it stays 100.
    const int64_t perBox = plan_.boxes > 0 ? static_cast<int64_t>(cost / plan_.boxes) : 0;
    Ref<engine::Text> label =
        engine::Text::create(langtool::formatStr("ggzj_sd_cost_tip", perBox), "", 26);
    label->setName("lab_cost");
    label->setAnchorPoint({0, 0.5});
    nodeCost_->addChild(label);
    Ref<engine::Node> amount =
        uieasy::createCYNCommonUI(Value(costs_.currency), Value(cost), makeMap({{"fontSize", 26}}));
    if (amount) {
        // Placed from the label's measured width, so the amount follows text of any length; a
        // label 200 wide puts it at 240.
        amount->setPosition({label->getContentSize().width + 40, 0});
        nodeCost_->addChild(amount);
    }
}

void GGZJSaoDangPanel::begin() {
    if (plan_.nothing) return;
    const int option = selected_;
    const double cost = costs_.cost[static_cast<size_t>(option - 1)];
    const WeakRef<ViewBase> weak = weakSelf();
    // Captures the option by value and the panel weakly, because the currency check decides when,
    // or whether, this runs. If the panel has closed by then, no sweep is started. Option 1 sends
    // times 2, option 4 sends 5.
    auto go = [weak, option] {
        Ref<ViewBase> self = weak.lock();
        if (!self) return;
        self->onClose();
        stackFromControl("btn_begin_sd", kSweepView,
                         {Value(kSweepInstance), makeMap({{"times", option + 1}})});
    };
    // A free option skips the currency check and goes straight on.
    if (cost <= 0) {
        go();
        return;
    }
    uieasy::checkCurrencyEnoughAndCall(Value(costs_.currency), Value(cost), go);
}
