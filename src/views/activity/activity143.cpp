/*
 * Runs a draw screen that spends tokens on the server and passes the results to a separate result
 * view. onCreate fills the draw buttons, the showcase and the countdown, using the pointers from
 * bindNodes without a test, so bindNodes has to run first. The showcase goes from config ids
 * through fillGroup, while arrange computes places without touching a node. useToken depends on
 * free_, which refreshIsFree derives from the progress record, and on busy_, which spans one
 * request.
 */
#include "views/activity/activity143.h"

#include <algorithm>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/longhun_easy.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/activity/event_pieces.h"

namespace token_draw {

// Offsets are relative to the panel's left edge and the first line; later lines get a negative y.
// With no icons the height stays 0, so the panel gains nothing.
Placed arrange(size_t n, engine::Size icon, double width) {
    Placed placed;
    if (n == 0) return placed;
    if (n == 1) {
        placed.at.push_back({width / 2, 0});
        placed.height = icon.height;
        return placed;
    }
    if (n == 2) {
        placed.at.push_back({width / 3, 0});
        placed.at.push_back({width * 2 / 3, 0});
        placed.height = icon.height;
        return placed;
    }
    // For icons of 90 by 90 the step is 100: the centres of a line lie at x 45, 145 and 245, and
    // icon 4 (counted from 0) lands at x 145, y -100.
    const double stepX = icon.width + kIconGap;
    const double stepY = icon.height + kIconGap;
    for (size_t i = 0; i < n; ++i)
        placed.at.push_back({icon.width / 2 + static_cast<double>(i % 3) * stepX,
                             -static_cast<double>(i / 3) * stepY});
    // Four icons of 90 by 90 give one full line (100) plus a started one (90), 190 in all; six
    // give 200, as a full line brings its gap along.
    const size_t full = n / 3;
    placed.height = static_cast<double>(full) * stepY + (n % 3 != 0 ? icon.height : 0);
    return placed;
}

Value shownItem(const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    // All three conditions must hold: a card of quality 5, one without a quality (read as 0), or
    // one whose `attribute1` is no number is shown as itself.
    if (row.getInt("itemType", 0) == game::ITEM_TYPE["Card"] &&
        row.getNumber("itemQuality", 0) >= 6 && row.get("attribute1").isNumber())
        return row.get("attribute1");
    return itemId;
}

// Negative input is clamped to 0, so a finished activity reads 00:00:00. For 90061 seconds the day
// part is 1 with its word and the clock 01:01:01.
std::string timeLeft(double seconds) {
    const timetool::Duration d = timetool::formatSeconds(std::max(0.0, seconds));
    const std::string days =
        d.day > 0 ? std::to_string(d.day) + langtool::getStr(Value("tian")) : std::string();
    return formatText("%s:%s %s", langtool::getStr(Value("activity_time_left")), days,
                      formatText("%02d:%02d:%02d", d.hour, d.min, d.sec));
}

}  // namespace token_draw

namespace {

const mvc::ViewRegistration<Activity143> kRegistration{Activity143::kViewName};

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kResultView = "city.pub.pub_draw_card";
constexpr int64_t kTokenSlot = 14;
// Set on the icon node itself, so fillGroup has to multiply the measured size by it too;
// kSmallIconScale goes in through the icon parameters instead.
constexpr double kIconScale = 0.9;
constexpr double kSmallIconScale = 0.4;

// The ids of a showcase field: a single id or a list.
std::vector<Value> idsOf(const Value& field) {
    // Stays empty for a nil field, which initShowRatio takes as the sign to drop the whole group.
    std::vector<Value> ids;
    if (field.isNil()) return ids;
    const Value list = checkTableData(field).data;
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& id) {
            // Entries that numericKey cannot turn into a number are skipped; duplicates stay and
            // are shown twice.
            const Value key = numericKey(id);
            if (key.isNumber()) ids.push_back(key);
        });
    return ids;
}

}  // namespace

void Activity143::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnOne_ = bind<engine::Button>("btn_one");
    btnTen_ = bind<engine::Button>("btn_ten");
    list_ = bind<engine::ListView>("img_show_bg.li_show");
    labTime_ = bind<engine::Text>("lab_activity_time");
    nodeLongHun_ = bind("node_longhun");
    for (const char* path :
         {"btn_info", "btn_tujain", "btn_longhun", "btn_one.img_bg", "btn_one.lab_times",
          "btn_one.lab_times_number", "btn_one.node_cyn", "btn_one.lab_free", "btn_ten.lab_times",
          "btn_ten.lab_times_number", "btn_ten.node_cyn"})
        bind(path);
}

void Activity143::onCreate(Args args) {
    (void)args;
    busy_ = false;
    // The name check keeps a second call from stacking another swallow layer on the view.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    const Value record = uieasy::activityRecord(Value(token_draw::kActivityId));
    endTime_ = record.get("endTime");
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.extraSlots = std::vector<CurrencySlot>{CurrencySlot{kTokenSlot}};
        bar->aniEnter(show);
    }
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    // The click handler keeps `control` as a bare pointer and `view` as a string_view, so callers
    // have to pass string literals or other text that outlives the button.
    auto stackOn = [this](const char* control, std::string_view view, std::vector<Value> args) {
        if (auto* button = dynamic_cast<engine::Widget*>(getResourceNode(control)))
            widgetex::onClick(*button, [control, view, args](const widgetex::ClickPayload&) {
                stackFromControl(control, view, args);
            });
    };
    stackOn("btn_info", "city.pub.pub_reward_info", {});
    stackOn("btn_tujain", "city.card.handbook", {});
    stackOn("btn_longhun", "city.shop.shop", {Value(game::SHOP_ID["longHun"])});
    list_->setScrollBarEnabled(false);

    // Old timers are cleared before the new one is set; in the reverse order the countdown would
    // stop at once. The direct call fills the label without waiting a second for the first tick.
    viewUnSchedule();
    showActivityTime();
    viewSchedule([this] { showActivityTime(); }, 1);

    // Both buttons share their child names and differ just in `count`, which the click handler
    // captures by value. The `lab_times` text set here for the single draw lasts only while
    // refreshIsFree leaves it.
    for (auto [button, count] : {std::pair{btnOne_, int64_t{1}}, std::pair{btnTen_, int64_t{10}}}) {
        if (auto* times = dynamic_cast<engine::Text*>(button->getChildByName("lab_times")))
            times->setString(langtool::getStr(Value(count == 1 ? "one_times" : "ten_times")));
        if (auto* number = dynamic_cast<engine::Text*>(button->getChildByName("lab_times_number")))
            number->setString(std::to_string(count));
        if (engine::Node* cyn = button->getChildByName("node_cyn")) {
            cyn->removeAllChildren();
            uieasy::ItemIconParams params;
            params.iconScale = kSmallIconScale;
            if (Ref<engine::Node> icon =
                    uieasy::createItem(Value(token_draw::kToken), Value(0), Value(0), params))
                cyn->addChild(icon);
        }
        widgetex::onClick(*button,
                          [this, count](const widgetex::ClickPayload&) { useToken(count); });
    }
    initShowRatio();
    refreshIsFree();
    regMsg("pub_draw_card_panel_close", [this](std::string_view, Args posted) {
        // The amount may arrive as a number or as numeric text; a message without a usable one
        // plays the animation with 0.
        const std::optional<double> amount =
            posted.empty() ? std::nullopt : numberOrNumericText(posted[0]);
        uieasy::playGetLongHunAni(nodeLongHun_, amount.value_or(0));
    });
}

// Field 1 of the first config row feeds the rare panel and field 2 the common one. A missing row
// is replaced by an empty table, so both groups count as empty and both panels leave the list.
void Activity143::initShowRatio() {
    const Value first = uieasy::activityRows(Value(token_draw::kActivityId)).get(int64_t{1});
    const Value row = first.isTable() ? first : makeTable();
    const std::pair<const char*, Value> groups[] = {{"panel_rare", row.get(int64_t{1})},
                                                    {"panel_common", row.get(int64_t{2})}};
    for (const auto& [name, field] : groups) {
        engine::Widget* panel = nullptr;
        for (engine::Widget* item : list_->getItems())
            if (item->getName() == name) panel = item;
        if (!panel) continue;
        const std::vector<Value> ids = idsOf(field);
        if (ids.empty()) {
            // The list is read anew for each group, because removing an earlier panel shifts the
            // indices that removeItem goes by.
            const std::vector<engine::Widget*> items = list_->getItems();
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i] == panel) list_->removeItem(i);
            continue;
        }
        fillGroup(panel, field);
    }
    // Panels have been resized or removed by now, so the list has to place its items again.
    list_->requestDoLayout();
}

// Rebuilds one panel's icons and then stretches the panel by the height they take. A panel without
// `node_icon` is left untouched.
void Activity143::fillGroup(engine::Widget* panel, const Value& field) {
    engine::Node* holder = panel->getChildByName("node_icon");
    if (!holder) return;
    holder->removeAllChildren();
    std::vector<engine::Node*> icons;
    engine::Size size{0, 0};
    for (const Value& id : idsOf(field)) {
        const Value shown = token_draw::shownItem(id);
        uieasy::ItemIconParams params;
        params.light1 = true;
        Ref<engine::Node> icon = activity::tipItemIcon(shown, Value(0), params);
        // Skipped icons never enter `icons`, so its indices match the places arrange returns and
        // no hole is left in a line.
        if (!icon) continue;
        icon->setName("item_" + numberToText(shown));
        icon->setScale(kIconScale);
        const engine::Size own = icon->getContentSize();
        // getContentSize does not include the node's scale, so 100 wide becomes 90 here. The last
        // icon's size stands for all of them in arrange, which assumes icons of one size.
        size = {own.width * kIconScale, own.height * kIconScale};
        holder->addChild(icon);
        icons.push_back(icon.get());
    }
    const token_draw::Placed placed =
        token_draw::arrange(icons.size(), size, token_draw::kOriWidth);
    // Icons sit in the holder, which stands at the panel's left edge.
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->setPosition({placed.at[i].x - holder->getPositionX(), placed.at[i].y});
    // The height before any icons is remembered on the panel, so the new height is computed from
    // that and not from an already stretched one.
    Value base = panel->getUserField("baseHeight");
    if (!base.isNumber()) {
        base = Value(panel->getContentSize().height);
        panel->setUserField("baseHeight", base);
    }
    panel->setContentSize({token_draw::kOriWidth, base.toNumber() + placed.height});
    // A node's height grows upward from its bottom edge, so the children move up by the same
    // amount to keep their distance from the top. With a base of 60 and 190 of icons the panel is
    // 250 high, and a child at 40 goes to 230.
    for (const Ref<engine::Node>& child : panel->getChildren())
        child->setPositionY(child->getPositionY() + placed.height);
}

void Activity143::refreshIsFree() {
    const std::optional<double> times =
        numberOrNumericText(uieasy::activityProgress(Value(token_draw::kActivityId)).get("times"));
    // An absent or unreadable count becomes 0 and therefore free; a count of 1 already makes the
    // draw cost a token.
    free_ = times.value_or(0) <= 0;
    for (const char* name : {"img_bg", "lab_times_number", "node_cyn", "lab_times"})
        if (engine::Node* n = btnOne_->getChildByName(name)) n->setVisible(!free_);
    auto* times1 = dynamic_cast<engine::Text*>(btnOne_->getChildByName("lab_times"));
    // Replaces the caption set in onCreate; while the draw is free the label is hidden, so its
    // text does not matter.
    if (times1 && !free_)
        times1->setString(langtool::getStr(Value("number_1")) +
                          langtool::getStr(Value("unit_count")));
    if (auto* label = dynamic_cast<engine::Text*>(btnOne_->getChildByName("lab_free"))) {
        label->setVisible(free_);
        if (free_) label->setString(langtool::formatStr(Value("sm_free_times"), 1, 1));
    }
}

void Activity143::useToken(int64_t count) {
    if (count <= 0 || busy_) return;
    // The free draw skips the token check, but for a single draw only: ten draws with 9 tokens
    // lead to the obtain view even while free_ is set.
    if (!(count == 1 && free_) &&
        uieasy::getCurrencyCount(Value(token_draw::kToken)) < static_cast<double>(count)) {
        stackFromControl(count == 1 ? "btn_one" : "btn_ten", kObtainView,
                         {Value(token_draw::kToken)});
        return;
    }
    // Tested before busy_ is set; otherwise a missing connection would leave the buttons blocked
    // with no reply to release them.
    if (!gGameNet) return;
    busy_ = true;
    gGameNet->doServerLogicWithErrorHandle(
        "eleganceRoom/draw",
        [this, count](const Value& reply) {
            // Cleared before the early return below, so a reply without `rewardShow` still lets
            // the player draw again.
            busy_ = false;
            const Value data = reply.get("data");
            const Value results = data.isTable() ? data.get("rewardShow") : Value();
            if (results.isNil()) return;
            const std::optional<double> souls =
                data.get("dragonSoulNum").isNumber()
                    ? std::optional(data.get("dragonSoulNum").toNumber())
                    : std::nullopt;
            if (viewBuilt(kResultView) && gGameUI)
                gGameUI->stackUI(kResultView, {results, Value(souls.value_or(0)), Value(count),
                                               Value(token_draw::kToken)});
            // Reads the progress record again, since this draw may have used up the free one.
            refreshIsFree();
        },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            busy_ = false;
            return true;
        },
        {Value(count)}, ReplyOwner(this));
}

void Activity143::showActivityTime() {
    if (!endTime_.isNumber()) {
        labTime_->setString("");
        return;
    }
    // The rest is computed from the end time at each tick instead of counted down, so late or
    // missed ticks add up to no error.
    labTime_->setString(token_draw::timeLeft(endTime_.toNumber() - timetool::getTime()));
}
