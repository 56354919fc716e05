// CityView's activity icon strip: the icon table with each icon's test and tap, the two rows
// packed from their right ends, collapse and expand, and the icons' pictures.

#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "uieasy/activity_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/widget_parts.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/widget.h"
#include "views/city/city_view.h"

namespace {

constexpr std::string_view kTag = "[city]";
constexpr std::string_view kPanelUp = "panel_up";
constexpr std::string_view kRow1 = "panel_up.panel1.node";
constexpr std::string_view kRow2 = "panel_up.panel2.node";
// Offset given to icons left from the last build, on top of hiding them and switching off their
// touch; layoutRow gives the chosen ones a real position again.
constexpr engine::Vec2 kParked{1000, 1000};
constexpr std::string_view kBadgeName = "sp_red_dot";
constexpr std::string_view kIconBadge = "main_huodong/main_huodong_tishi_hd.astc";
constexpr engine::Vec2 kIconBadgeAt{100, 100};
constexpr std::string_view kPlayerData = "activity/getPlayerActivityData";
constexpr std::string_view kHubView = "activity.activity";
constexpr std::string_view kSpineEff = "spine_eff";
constexpr engine::Vec2 kFirstRechargeSpineAt{62, 59};
constexpr std::string_view kHeadImg = "headImgNode";
constexpr double kHeadImgScale = 0.5;
constexpr std::string_view kOriginX = "_originX";
constexpr std::string_view kOriginY = "_originY";

using Tap = std::function<void(CityView&, engine::Widget&)>;
using ViewArgs = std::function<std::vector<Value>(const Value& data)>;

Value formattedActivity(int64_t id) {
    return CityView::runningActivity(id);
}

// The value kept under this id in the activityModule record. The callers ask it for "rewardLine"
// and test the result before use, so an activity without progress is a normal case.
Value activityProgress(int64_t id) {
    return CityView::cityRecord(ModulesRecord::activityModule).get(id);
}

// The claimed entries of an activity; a rewardLine that is no list counts none.
size_t claimedCount(int64_t id) {
    const ::Table* line = activityProgress(id).get("rewardLine").tablePtr();
    return line ? line->length() : 0;
}

// Returns a closure instead of an answer, because the icon table is built once while the
// activity's state changes. Each strip build calls the closure again and gets the current state.
std::function<bool()> runs(int64_t id) {
    return [id] { return uieasy::checkCityHasDLActivityShow(Value(id)).truthy(); };
}

std::function<bool()> showType(int64_t type) {
    return [type] { return uieasy::checkCityHasActivityShowType(Value(type)); };
}

// The activity runs and its first reward is not claimed.
std::function<bool()> runsUnclaimed(int64_t id) {
    // The running test comes first, so progress is read for a running activity only. A missing
    // "rewardLine" counts as unclaimed, and so does a list whose entry 1 is nil.
    return [id] {
        if (!uieasy::checkCityHasDLActivityShow(Value(id)).truthy()) return false;
        const ::Table* line = activityProgress(id).get("rewardLine").tablePtr();
        return !line || line->get(int64_t{1}).isNil();
    };
}

// The activity runs and has more item rows than claimed entries.
std::function<bool()> runsWithRowsLeft(int64_t id) {
    // With 3 item rows and 2 claimed entries the icon shows; once 3 are claimed, 3 > 3 fails and
    // it goes at the next strip build. An activity without an "itemDatas" table shows no icon.
    return [id] {
        if (!uieasy::checkCityHasDLActivityShow(Value(id)).truthy()) return false;
        const ::Table* rows = formattedActivity(id).get("itemDatas").tablePtr();
        return rows && rows->length() > claimedCount(id);
    };
}

// A request, then the screen with arguments made from the reply's data; the screen is tested
// before anything is sent.
Tap requestThen(std::string_view request, std::vector<Value> requestArgs, std::string_view view,
                ViewArgs viewArgs) {
    // The closure copies its captures, but a string_view copy still points at the caller's
    // characters. The request and view names passed here must therefore outlive the icon table,
    // which string literals and the constants above do.
    return [=](CityView& city, engine::Widget& icon) {
        // Copied now because the reply arrives after this call has returned; the reply then needs
        // the icon's name and not the widget itself.
        const std::string control = icon.getName();
        if (!viewBuilt(view, control, MissingView::Tip) || !gGameNet) return;
        gGameNet->doServerLogic(
            request,
            [control, view, viewArgs](const Value& reply) {
                stackFromControl(control, view, viewArgs(reply.get("data")));
            },
            requestArgs, ReplyOwner(&city));
    };
}

// "activity/getPlayerActivityData" for the activity, then its screen with (id, data).
Tap playerDataThen(int64_t id, std::string_view view) {
    return requestThen(kPlayerData, {Value(id)}, view, [id](const Value& data) {
        return std::vector<Value>{Value(id), data};
    });
}

// The same request without a type, then the activity hub with fixed arguments.
Tap hubThen(std::vector<Value> args) {
    // The reply's data is dropped: the hub opens with the arguments fixed in the table, but still
    // not before the reply has come in.
    return requestThen(kPlayerData, {}, kHubView, [args](const Value&) { return args; });
}

Tap stackOnly(std::string_view view, std::vector<Value> args) {
    return [view, args](CityView&, engine::Widget& icon) {
        stackFromControl(icon.getName(), view, args);
    };
}

Tap enterFunction(int64_t functionId) {
    return [functionId](CityView&, engine::Widget& icon) {
        uieasy::functionEnterMainView(Value(functionId), {}, {}, icon.getName());
    };
}

Tap drawCardUp(int64_t id) {
    return [id](CityView&, engine::Widget&) { uieasy::drawCardUpActivityClick(Value(id)); };
}

// Works in the order of requestThen, but is written out because the reply may decide that no
// screen opens at all, a choice requestThen does not offer.
void weatherTap(CityView& city, engine::Widget& icon) {
    constexpr std::string_view kView = "city.pvp.pvp_fyyw_activity";
    const std::string control = icon.getName();
    if (!viewBuilt(kView, control, MissingView::Tip) || !gGameNet) return;
    gGameNet->doServerLogic(
        "pvpWeather/getConfig",
        [control](const Value& reply) {
            // An empty record counts as no data.
            const Value data = reply.get("data");
            // A table counts as data once it has at least one entry, hence the walk that just sets
            // the flag.
            bool any = false;
            if (const ::Table* t = data.tablePtr())
                t->forEach([&](const Value&, const Value&) { any = true; });
            // A reply that is neither nil nor a table, such as a number or a string, also counts
            // as data. Nil and an empty table leave the flag false and end the tap here.
            if (!any && !data.isNil() && !data.isTable()) any = true;
            if (!any) return;
            stackFromControl(control, kView, {data});
        },
        {}, ReplyOwner(&city));
}

// Opens in stages: a zero delay, then the entry for function 101, then, if that reports success, a
// second delay before the guild instance screen. The icon parameter is unused, so the control name
// is passed as a literal.
void guildBossTap(CityView& city, engine::Widget&) {
    engine::performWithDelay(
        city,
        [weak = city.weakSelf()] {
            uieasy::functionEnterMainView(
                Value(int64_t{101}),
                [weak](bool opened) {
                    // The callback may run after the city view is gone, so it holds a weak
                    // reference. Casting a null pointer gives null, so the test below covers a
                    // vanished view as well as one of another type.
                    auto* c = dynamic_cast<CityView*>(weak.get());
                    if (!opened || !c) return;
                    engine::performWithDelay(
                        *c, [] { uieasy::goInfoGuildFBView(); }, CityView::kGuildBossEnterDelay);
                },
                {}, "btn_guild_instance");
        },
        0);
}

// The flag is set before the popup is stacked, so it is already in place when the popup starts.
void peakTap(CityView& city, engine::Widget& icon) {
    city.setSomeKV("fromDFYWBtn", Value(true));
    stackFromControl(icon.getName(), "city.pvp.dfyw.dfyw_popup");
}

void onlineTap(CityView& city, engine::Widget&) {
    city.onlineRewardTap();
}

// Both conditions matter: checkRightUpPlayIcons dereferences the optional from getActivity124Data
// right after this test has passed, and relies on it holding a value.
bool onlineShown() {
    return uieasy::checkCityHasDLActivityShow(Value(int64_t{124})).truthy() &&
           uieasy::getActivity124Data().has_value();
}

// A missing parent or label is skipped, so callers can pass a layoutNode result without testing
// it. The colour is an index into ui::OUTLINE_COLOR.
void outlineLabel(engine::Node* parent, std::string_view name, int color, double width) {
    if (!parent) return;
    if (engine::Node* label = parent->getChildByName(name))
        labelEffect::outline(*label, uieasy::parts::color4(ui::OUTLINE_COLOR[color]), width);
}

}  // namespace

// The order of this table is the order on screen: within a row the first shown entry sits at the
// right end and later ones follow to its left. The name must match the layout's node, since
// stripIcon finds the widget by it. An entry with an empty tap gets no click handler from the
// table.
const std::vector<CityView::StripIcon>& CityView::stripIcons() {
    // Built on the first call and shared from then on. Nothing in it may depend on the state at
    // that moment, which is why the tests and taps are functions.
    static const std::vector<StripIcon> table = {
        {1, "btn_world_boss", uieasy::checkCityWorldBossIconShow, enterFunction(141)},
        {1, "btn_shenjiangzhaomu", runs(81), playerDataThen(81, "activity.activity81"), 81},
        {1, "btn_zhuanpan", runs(79),
         requestThen("trunTable/get", {Value(0)}, "activity.activity79",
                     [](const Value& d) {
                         return std::vector<Value>{Value(79), d};
                     }),
         79},
        {1, "btn_kuafuzhuanpan", runs(122),
         requestThen("trunTable/get", {Value(1)}, "activity.activity79",
                     [](const Value& d) {
                         // Shares the screen of activity 79. The request argument 1 instead of 0,
                         // the id 122 and the extra true tell the two apart.
                         return std::vector<Value>{Value(122), d, Value(true)};
                     }),
         122},
        {1, "btn_miaosha", runs(121), playerDataThen(121, "activity.activity121")},
        {1, "btn_fyyw", uieasy::checkCityFYYWIconShow, weatherTap},
        {1, "btn_guild_instance", uieasy::checkCityJTFBIsOpen, guildBossTap},
        {1, "btn_dfpvp", uieasy::checkCityDFYWIconShow, peakTap},
        {1, "btn_yajian", runs(143), playerDataThen(143, "activity.activity143")},
        {1, "btn_month_card", runs(83), hubThen({Value(2), Value(83)})},
        {1, "btn_draw_card_reward", runs(152),
         requestThen("timeLimitDrawCard/get", {Value(0)}, "activity.activity152",
                     [](const Value& d) {
                         // Activities 152 and 153 also share one screen. The number sent in the
                         // request, 0 here and 1 for 153, is repeated as the last screen argument,
                         // so the two must be changed together.
                         return std::vector<Value>{Value(152), d, Value(0)};
                     }),
         152},
        {1, "btn_draw_card_reward_all", runs(153),
         requestThen("timeLimitDrawCard/get", {Value(1)}, "activity.activity152",
                     [](const Value& d) {
                         return std::vector<Value>{Value(153), d, Value(1)};
                     }),
         153},
        {1, "btn_czlb", runs(171), stackOnly("activity.activity171", {Value(171)}), 171},
        {1, "btn_czlb179", runs(179), stackOnly("activity.activity179", {Value(179)}), 179},
        {1, "btn_activity_168", runs(168), drawCardUp(168), 168},
        {1, "btn_activity_301", runs(301), drawCardUp(301), 301},
        {1, "btn_activity_169", runs(169), drawCardUp(169), 169},
        {1, "btn_activity_170", runs(170), drawCardUp(170), 170},
        {1, "btn_activity_178", runs(178), drawCardUp(178), 178},
        {1, "btn_activity_187", runs(187), drawCardUp(187), 187},
        {1, "btn_jieri", runs(200), hubThen({Value(200)})},
        {1, "btn_jieri2", runs(400), hubThen({Value(400)})},
        {1, "btn_activity181", runs(181), playerDataThen(181, "activity.activity181"), 181},
        {2, "btn_activity", showType(1), hubThen({Value(1)})},
        {2, "btn_fuli", showType(2), hubThen({Value(2)})},
        {2, "btn_chongbang", showType(3), hubThen({Value(3)})},
        {2, "btn_mall", [] { return true; }, enterFunction(201)},
        {2, "btn_shouchong", runsUnclaimed(14),
         stackOnly("activity.activity14_preview", {Value(14)})},
        // The two first-recharge icons open on press and release (setUpFirstRechargeIcon).
        {2, "btn_shouchong_new", runsWithRowsLeft(151), {}},
        {2, "btn_shouchong_v3", runsWithRowsLeft(306), {}},
        {2, "btn_cat", runs(103),
         requestThen(kPlayerData, {Value(103)}, "activity.activity103",
                     [](const Value&) { return std::vector<Value>{Value(103)}; }),
         103},
        {2, "btn_qiri", runs(150), stackOnly(kHubView, {Value(1), Value(150)})},
        {2, "btn_tiaozhanling", runs(142), playerDataThen(142, "activity.activity142"), 142},
        // The time-limited gifts follow here (checkLimitTimeGift).
        {2, "btn_chuangjue", runsUnclaimed(160), stackOnly("activity.activity160", {Value(160)})},
        {2, "btn_qiri3", runs(161), stackOnly("activity.activity161", {Value(161)})},
        {2, "btn_tehui", runs(175), stackOnly("activity.activity175", {Value(175)})},
        {2, "btn_online", onlineShown, onlineTap},
    };
    return table;
}

// Row 1 gives the first panel and any other number the second. The result can be null, and the
// callers test for that.
engine::Node* CityView::rowNode(int row) const {
    return layoutNode(row == 1 ? kRow1 : kRow2);
}

// Looks in row 1 and then in row 2, so if both held the same name, row 1 would win. In each row
// the direct children go first and the wider member lookup second.
engine::Widget* CityView::stripIcon(std::string_view name) const {
    for (int row : {1, 2}) {
        engine::Node* node = rowNode(row);
        if (!node) continue;
        // The first node with the name ends the search, even if it is no widget; the cast then
        // gives null and the other places are not tried.
        if (auto* gift = node->getChildByName(name)) return dynamic_cast<engine::Widget*>(gift);
        if (engine::Node* found = widgettool::member(*node, name))
            return dynamic_cast<engine::Widget*>(found);
    }
    return nullptr;
}

// Can run again at any time to rebuild the strip. The order matters: the rows go home first, then
// the icons are chosen, packed, wired and given pictures, since each later step reads the lists
// filled by checkRightUpPlayIcons.
void CityView::initUpBtns() {
    clearActivityRefresh();
    auto* collapse = optionalNode<engine::Widget>("btn_showsuo");
    auto* expand = optionalNode<engine::Widget>("btn_zhankai");
    if (collapse) collapse->setVisible(true);
    if (expand) expand->setVisible(false);
    for (int row : {1, 2}) {
        engine::Node* node = rowNode(row);
        if (!node) continue;
        // The layout position is stored on the node at the first build only. A later build may
        // find the row shifted by a collapse, and saving that position would make the shift
        // permanent.
        if (node->getUserField(kOriginX).isNil()) {
            node->setUserField(kOriginX, node->getPositionX());
            node->setUserField(kOriginY, node->getPositionY());
        }
        // Left open: a build puts both rows back where the expanded strip has them.
        node->stopAllActions();
        // The actions were stopped first because a collapse still under way would go on moving the
        // row after this position was set.
        node->setPosition(node->getUserField(kOriginX).asNumber(),
                          node->getUserField(kOriginY).asNumber());
    }
    // Has to agree with the button visibility and row positions set above, because collapseStrip
    // and expandStrip return at once when the flag already says their work is done.
    rightUpBtnIsZhankaiState_ = true;
    if (collapse)
        widgetex::onClick(*collapse, [this](const widgetex::ClickPayload&) { collapseStrip(); });
    if (expand)
        widgetex::onClick(*expand, [this](const widgetex::ClickPayload&) { expandStrip(); });

    // Fills playIcons_ and palyIconsHash_, so it must come before both layoutRow calls and the
    // wiring loop.
    checkRightUpPlayIcons();
    layoutRow(1);
    layoutRow(2);
    // Runs after layoutRow on purpose: setUpStripIcon hides a few icons again, and layoutRow makes
    // every icon it places visible.
    for (const StripIcon& icon : stripIcons()) {
        if (!palyIconsHash_.contains(icon.name)) continue;
        if (engine::Widget* widget = stripIcon(icon.name)) setUpStripIcon(icon, *widget);
    }
    setUpIconPictures();
    checkCountDownFuncs();
}

// Works in two passes. The names of the last build are parked first, while the hash still lists
// them; then the lists are cleared and refilled from the tests. An icon whose activity has ended
// thus stays parked.
void CityView::checkRightUpPlayIcons() {
    for (const std::string& name : palyIconsHash_) {
        engine::Widget* widget = stripIcon(name);
        // A name from the last build whose widget no longer exists has nothing to park, so just
        // its giftIcons_ entry is dropped.
        if (!widget) {
            giftIcons_.erase(name);
            continue;
        }
        widget->setVisible(false);
        widget->setTouchEnabled(false);
        widget->setPosition(kParked);
    }
    playIcons_[0].clear();
    playIcons_[1].clear();
    palyIconsHash_.clear();
    for (const StripIcon& icon : stripIcons()) {
        // The gifts take their place in the order just before btn_chuangjue. The call comes ahead
        // of that icon's own test, so it is made even when btn_chuangjue stays out.
        if (icon.name == "btn_chuangjue") checkLimitTimeGift();
        if (!icon.shown || !icon.shown()) continue;
        // Rows are numbered 1 and 2 in the table but stored at 0 and 1. The vector keeps the
        // display order, while the hash serves the lookups by name.
        playIcons_[icon.row - 1].emplace_back(icon.name);
        palyIconsHash_.emplace(icon.name);
        if (icon.name == "btn_online") {
            if (engine::Widget* online = stripIcon("btn_online")) {
                // The optional can be dereferenced because onlineShown has just found a value in
                // it. The nil stored next clears an "isTimeOut" mark from an earlier build.
                online->setUserField("needOnlineTime", uieasy::getActivity124Data()->seconds);
                online->setUserField("isTimeOut", Value());
            }
        }
    }
}

// Packs one row from its right end, with x as the right edge still free. In a row 600 wide, two
// icons of width 100 are set at 550 and at 450 less kIconGap; y is half the row's height for both.
void CityView::layoutRow(int row) {
    engine::Node* node = rowNode(row);
    if (!node) return;
    const engine::Size box = node->getContentSize();
    double x = box.width;
    const double y = box.height / 2;
    for (const std::string& name : playIcons_[row - 1]) {
        engine::Widget* icon = stripIcon(name);
        if (!icon) {
            // A name without a widget is logged and takes no room, so the next icon moves up into
            // its place.
            logf(LogLevel::Error, "", "[ERROR] playIcons btn:{} is null, check it !!", name);
            continue;
        }
        const double width = icon->getContentSize().width;
        x -= width / 2;
        icon->setPosition(x, y);
        x -= width / 2 + kIconGap;
        icon->setVisible(true);
        // The badge is created once per icon and starts hidden. Later builds find it by name and
        // leave it alone, so its visibility survives a rebuild.
        if (!icon->getChildByName(kBadgeName)) {
            Ref<engine::Node> badge = spritetool::create(kIconBadge);
            badge->setName(std::string(kBadgeName));
            badge->setPosition(kIconBadgeAt);
            badge->setVisible(false);
            icon->addChild(badge);
        }
    }
}

// Called for icons of the current build only. Touch is switched on again here because
// checkRightUpPlayIcons turns it off when it parks an icon.
void CityView::setUpStripIcon(const StripIcon& icon, engine::Widget& widget) {
    widget.setTouchEnabled(true);
    const std::string_view name = icon.name;
    if (name == "btn_shouchong_new") {
        setUpFirstRechargeIcon(widget, "activity.activity151", 151);
    } else if (name == "btn_shouchong_v3") {
        setUpFirstRechargeIcon(widget, "activity.activity306", 306);
    } else if (icon.tap) {
        widgetex::onClick(
            widget,
            [this, tap = icon.tap](const widgetex::ClickPayload& p) {
                // The tap gets the clicked widget because most handlers read its name to say which
                // control opened the screen.
                if (p.target) tap(*this, *p.target);
            },
            kButtonGuard);
    }
    // The numbers for btn_world_boss and btn_mall repeat those given to enterFunction in the
    // table, so a change there has to be made here too.
    if (name == "btn_world_boss") widget.setUserField("_func_id", int64_t{141});
    if (name == "btn_fyyw") widget.setUserField("_func_id", int64_t{43});
    if (name == "btn_mall") widget.setUserField("_func_id", int64_t{201});
    // These three start hidden although layoutRow has just shown them. Their width has already
    // been counted, so their places in the row stay reserved and nothing shifts when they are made
    // visible.
    if (name == "btn_world_boss" || name == "btn_fyyw" || name == "btn_guild_instance")
        widget.setVisible(false);
    if (name == "btn_world_boss" || name == "btn_fyyw" || name == "btn_guild_instance" ||
        name == "btn_dfpvp")
        outlineLabel(&widget, "lab_count_down", 7, 3);
    if (name == "btn_world_boss") {
        outlineLabel(&widget, "sm_status_fighting", 7, 3);
        outlineLabel(&widget, "sm_status_waiting_result", 7, 3);
        // This label sits under the upper panel's own time node and not under the icon, so it is
        // reached through the layout.
        outlineLabel(layoutNode("panel_up.node_time"), "sm_kelingqu", 12, 2);
    }
}

// Gives the icon an idle animation and handles raw touch events instead of a click, because the
// animation must change on press and change back on release.
void CityView::setUpFirstRechargeIcon(engine::Widget& widget, std::string_view view,
                                      int64_t activity) {
    // Each strip build comes through here, so the animation is looked up by name first; without
    // the test every rebuild would add another one on top.
    if (!widget.getChildByName(kSpineEff)) {
        uieasy::SpineParams params;
        params.anim = "schong_n";
        params.loop = true;
        params.name = std::string(kSpineEff);
        // If the animation cannot be created, the icon goes on without it and still gets its touch
        // listener below.
        if (Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(
                formatText(ui::SPINE_ACTIVITY_PATH, "schong", "schong"), params)) {
            spine->setPosition(kFirstRechargeSpineAt);
            widget.addChild(spine);
        }
    }
    // A cancelled touch opens the screen as a released one does.
    widget.addTouchEventListener([view, activity](engine::Widget& w, engine::TouchEventType type) {
        // Looked up again on each touch, so the listener keeps no pointer to a child that may have
        // been removed.
        engine::Node* spine = w.getChildByName(kSpineEff);
        switch (type) {
            case engine::TouchEventType::Began:
                spinetool::play(spine, "schong_s", spinetool::Loop::Yes);
                break;
            case engine::TouchEventType::Ended:
            case engine::TouchEventType::Canceled:
                spinetool::play(spine, "schong_n", spinetool::Loop::Yes);
                stackFromControl(w.getName(), view, {Value(activity)});
                break;
            case engine::TouchEventType::Moved:
                break;
        }
    });
}

// Sets the pictures that depend on data. Every group first tests palyIconsHash_, so icons left out
// of this build are not touched.
void CityView::setUpIconPictures() {
    if (palyIconsHash_.contains("btn_shenjiangzhaomu")) refreshFeaturedHero();
    for (const auto& [name, id] : {std::pair<std::string_view, int64_t>{"btn_jieri", 200},
                                   std::pair<std::string_view, int64_t>{"btn_jieri2", 400}}) {
        if (!palyIconsHash_.contains(name)) continue;
        auto* button = dynamic_cast<engine::Button*>(stripIcon(name));
        const Value raw = cityServerRecord(ServerExRecord::activityListModule).get(id);
        // The picture name comes from entry 1 of the record's field 10. If there is none, the
        // button is skipped and keeps its layout picture.
        const Value slot = raw.get(int64_t{10}).get(int64_t{1});
        if (!button || slot.isNil()) continue;
        // The slot may be the name itself or a table with the name as its first entry. A slot
        // "abc" gives "main_huodong/abc_n.astc"; an empty table gives a nil picture and falls back
        // to "main_huodong/jieri_n.astc".
        const Value picture = slot.isTable() ? slot.get(int64_t{1}) : slot;
        const std::string base =
            "main_huodong/" + (picture.isNil() ? std::string("jieri") : picture.toString());
        const std::string normal = base + "_n.astc";
        // Serves as both the pressed and the disabled picture. The frame test below looks at the
        // normal one alone, so the two pictures are expected to come as a pair.
        const std::string pressed = base + "_s.astc";
        // A picture the sheets lack keeps the layout's.
        if (engine::SpriteFrameCache::instance().hasSpriteFrame(normal))
            button->loadTextures(normal, pressed, pressed, engine::PictureSource::Frame);
    }
    // The same ids as the drawCardUp entries of the icon table, whose names are rebuilt from them:
    // 168 gives "btn_activity_168". A new icon of this kind has to be entered in both places.
    for (int64_t id : {168, 301, 169, 170, 178, 187}) {
        const std::string name = formatText("btn_activity_%s", id);
        if (palyIconsHash_.contains(name))
            uieasy::setDrawCardUpActivityIcon(stripIcon(name), Value(id));
    }
}

void CityView::refreshFeaturedHero() {
    engine::Widget* icon = stripIcon("btn_shenjiangzhaomu");
    if (!icon) return;
    // The old head is removed first, so repeated refreshes replace the picture instead of piling
    // up copies.
    if (engine::Node* old = icon->getChildByName(kHeadImg)) old->removeFromParent();
    Value hero = cityRecord(ModulesRecord::featuredDrawModule).get("firstHeros");
    // Without a numeric hero in the record, card 1 is shown.
    if (!hero.isNumber()) hero = Value(int64_t{1});
    const Value card = tsv::commonRow("card", hero);
    Ref<engine::Node> picture = spritetool::create(
        formatText("res/img/battle_card/%s.astc", card.get("cardIcon").toString()));
    picture->setName(std::string(kHeadImg));
    picture->setScale(kHeadImgScale);
    const engine::Size box = icon->getContentSize();
    // Slightly left of and above the middle: on an icon of 100 by 100 the head lands at (38, 60).
    // The negative order in addChild below puts it beneath the icon's other children.
    picture->setPosition(box.width / 2 - 12, box.height / 2 + 10);
    icon->addChild(picture, -1);
}

// --- Collapse and expand -----------------------------------------------------------------------

void CityView::moveRow(engine::Node& row, engine::Vec2 to, double delay, double seconds,
                       bool elastic) {
    namespace act = engine::actions;
    // Drops a move that is still running or waiting, so a quick tap on the other button takes over
    // from wherever the row is now. The target is absolute, so the row still ends in the right
    // place.
    row.stopAllActions();
    Ref<engine::ActionInterval> move = act::moveTo(seconds, to);
    if (elastic) {
        engine::Easing easing = engine::Easing::of(engine::EasingKind::ElasticIn);
        easing.period = kRowElasticPeriod;
        move = act::ease(move, easing);
    }
    if (delay > 0) {
        row.runAction(act::sequence({act::delay(delay), move}));
    } else {
        row.runAction(move);
    }
}

// Row 1 slides out to the right by its own width, and row 2 then rises by row 1's height to fill
// the gap. With row 1 at (900, 500) and sized 600 by 100, row 1 goes to x 1500 and a row 2 at y
// 400 goes to y 500.
void CityView::collapseStrip() {
    if (!rightUpBtnIsZhankaiState_) return;
    engine::Node* row1 = rowNode(1);
    engine::Node* row2 = rowNode(2);
    // Without both rows and a stored origin there is no target to compute. The return comes before
    // the flag and the buttons change, so the strip stays consistently open.
    if (!row1 || !row2 || row1->getUserField(kOriginX).isNil()) return;
    rightUpBtnIsZhankaiState_ = false;
    if (auto* b = optionalNode<engine::Widget>("btn_showsuo")) b->setVisible(false);
    if (auto* b = optionalNode<engine::Widget>("btn_zhankai")) b->setVisible(true);
    // Targets are worked out from the stored origins and not from the current positions, so
    // repeated collapsing and expanding cannot make the rows drift.
    const engine::Vec2 origin1{row1->getUserField(kOriginX).asNumber(),
                               row1->getUserField(kOriginY).asNumber()};
    const engine::Vec2 origin2{row2->getUserField(kOriginX).asNumber(),
                               row2->getUserField(kOriginY).asNumber()};
    moveRow(*row1, {origin1.x + row1->getContentSize().width, origin1.y}, 0, kRowCollapseSeconds,
            true);
    moveRow(*row2, {origin2.x, origin2.y + row1->getContentSize().height}, kRowFollowDelay,
            kRowFollowSeconds, false);
}

// Undoes collapseStrip in the opposite order: row 2 moves down first, and row 1 follows after
// kRowFollowDelay into the space it has left. Neither move is elastic.
void CityView::expandStrip() {
    if (rightUpBtnIsZhankaiState_) return;
    engine::Node* row1 = rowNode(1);
    engine::Node* row2 = rowNode(2);
    if (!row1 || !row2 || row1->getUserField(kOriginX).isNil()) return;
    rightUpBtnIsZhankaiState_ = true;
    if (auto* b = optionalNode<engine::Widget>("btn_showsuo")) b->setVisible(true);
    if (auto* b = optionalNode<engine::Widget>("btn_zhankai")) b->setVisible(false);
    moveRow(*row2,
            {row2->getUserField(kOriginX).asNumber(), row2->getUserField(kOriginY).asNumber()}, 0,
            kRowCollapseSeconds, false);
    moveRow(*row1,
            {row1->getUserField(kOriginX).asNumber(), row1->getUserField(kOriginY).asNumber()},
            kRowFollowDelay, kRowFollowSeconds, false);
}
