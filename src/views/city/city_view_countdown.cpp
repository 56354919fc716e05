// CityView's icon countdowns: the time node under an icon, the plain, flash-sale and online
// countdowns, the displays of the four server-run events and the time-limited gift icons, all
// run by the one-second schedule through countDownFuncs.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/time_easy.h"
#include "uieasy/widget_parts.h"
#include "uieasy/world_boss_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "views/city/city_view.h"
#include "views/common/time_limit_gift_data.h"

namespace {

// Builds the texts and visibility of the city icons that depend on time. The check and set-up
// methods look at an icon and its data, then put a function under a key in countDownFuncs_ or
// erase it; the one-second pass calls what is there. The stored functions hold keys or ids instead
// of icon pointers, and look up the icon and the current record on each run, because both can
// change between two seconds. An expired gift takes a longer path: its function calls the gift
// check again, which removes the icon and has the strip rebuilt.
constexpr std::string_view kTag = "[city]";
constexpr std::string_view kTimeNode = "timeNode";
constexpr std::string_view kTimeTemplate = "panel_up.node_time";
constexpr std::string_view kGiftTemplate = "btn_time_limit_gift";
constexpr std::string_view kGiftView = "common.time_limit_gift";
constexpr std::string_view kCountLabel = "lab_count_down";
constexpr std::string_view kSpineEff = "spine_eff";
constexpr engine::Vec2 kFireAt{55, 35};
constexpr double kFireScale = 1.3;
constexpr int64_t kGiftFunction = 207;
// Limits how deeply rebuilds may nest. giftRebuilds_ goes up before initUpBtns and down after it,
// so it measures calls still in progress and does not add up over the life of the view.
constexpr int kMaxGiftRebuilds = 3;

constexpr int64_t kWorldBossEvent = 1;
constexpr int64_t kWeatherEvent = 2;
constexpr int64_t kPeakEvent = 4;
constexpr int64_t kGuildBossEvent = 11;

// Read anew on each call, so a countdown that calls this every second follows an end time or
// status the server has changed meanwhile.
Value serverEvent(int64_t entry) {
    return CityView::cityServerRecord(ServerExRecord::serverEventModule).get(entry);
}

Value giftRecord() {
    return CityView::cityRecord(ModulesRecord::timedGiftModule);
}

Value formattedActivity(int64_t id) {
    return CityView::runningActivity(id);
}

// The event's end minus now; an end that is no number counts 0.
double remainingTo(const Value& state) {
    // The result turns negative once the end has passed. A missing end gives minus the current
    // time, which callers see as long expired.
    const Value end = state.get("endTimer");
    return (end.isNumber() ? end.asNumber() : 0) - timetool::getTime();
}

std::string dayOrClock(double seconds) {
    // Negative input is held at 0 and fractions are dropped, so 59.9 is shown as 59 and -3 as 0.
    // Callers can therefore pass a time that has already run out.
    const auto whole = static_cast<int64_t>(std::floor(std::max(0.0, seconds)));
    return uieasy::getDayOrTimeAccStamp(Value(whole), uieasy::WithUnit::Yes).toString();
}

void setLabel(engine::Node* parent, std::string_view name, const std::string& text) {
    // A null parent is accepted, so callers can hand over the result of a lookup unchecked. A
    // child that is missing or is no Text is left alone in the same way.
    if (!parent) return;
    if (auto* label = dynamic_cast<engine::Text*>(parent->getChildByName(name)))
        label->setString(text);
}

void showChild(engine::Node* parent, std::string_view name, bool visible) {
    if (!parent) return;
    if (engine::Node* child = parent->getChildByName(name)) child->setVisible(visible);
}

// The status of an event as a number; nothing for one that is not.
std::optional<int64_t> statusOf(const Value& state) {
    // With no number here, comparisons of the result with 1 or 2 both fail, so the world boss,
    // weather and guild checks enter neither of their status branches.
    const Value status = state.get("status");
    if (!status.isNumber()) return std::nullopt;
    return status.toInt();
}

// The gift ids on offer, ascending, with their first pack key.
std::vector<std::pair<int64_t, std::string>> giftsOnOffer() {
    std::vector<std::pair<int64_t, std::string>> out;
    const Value ids = uieasy::getLimitGiftIds();
    if (const ::Table* table = ids.tablePtr())
        table->forEach([&](const Value& id, const Value& indexes) {
            if (!id.isNumber()) return;
            // An id whose list has no numeric first entry is left out. Id 12 with first index 3
            // gives the key "12_3", the form in which the gift record is asked for its end.
            const Value first = indexes.get(int64_t{1});
            if (!first.isNumber()) return;
            out.emplace_back(id.toInt(), formatText("%s_%s", id.toInt(), first.toInt()));
        });
    // The table's own iteration order is not relied on; sorting the pairs puts the lower id first,
    // and the icons are created in that order.
    std::sort(out.begin(), out.end());
    return out;
}

// A key without an end time counts as ending at 0, so the result is negative and the gift is
// treated as expired.
double giftRemaining(const std::string& key) {
    return gift::endTimeOf(giftRecord(), key).value_or(0) - timetool::getTime();
}

// An entry's reward cell as item id -> count: a list of pairs or one pair.
Value rewardMap(const Value& rewards) {
    Value out = makeTable();
    auto add = [&](const Value& pair) {
        const Value id = pair.get(int64_t{1});
        const Value count = pair.get(int64_t{2});
        if (!id.isNumber()) return;
        // Repeated ids are summed: {{5, 2}, {5, 3}, {7, 1}} becomes {5: 5, 7: 1}. A count that is
        // no number adds 0, but the id still appears in the result.
        out.set(id, out.getNumber(id, 0) + (count.isNumber() ? count.asNumber() : 0));
    };
    const ::Table* list = rewards.tablePtr();
    if (!list) return out;
    // The first element decides the shape: a table there means a list of pairs, anything else
    // means that the cell itself is the one pair, as in {5, 2}.
    if (list->get(int64_t{1}).isTable()) {
        list->forEachIndex([&](int64_t, const Value& pair) { add(pair); });
    } else {
        add(rewards);
    }
    return out;
}

}  // namespace

// Replaces the icon's time node with a fresh clone, so repeated calls leave one node and not a
// pile. The icon owns the result; the returned pointer is good until the node is removed or this
// is called again for the same icon. Without the template it returns null and an older node stays.
engine::Node* CityView::addTimeNode(engine::Node& icon) {
    engine::Node* tpl = layoutNode(kTimeTemplate);
    if (!tpl) return nullptr;
    if (engine::Node* old = icon.getChildByName(kTimeNode)) old->removeFromParent();
    Ref<engine::Node> node = tpl->clone();
    node->setName(std::string(kTimeNode));
    node->setVisible(true);
    if (engine::Node* label = node->getChildByName("lab_cd"))
        labelEffect::outline(*label, uieasy::parts::color4(ui::OUTLINE_COLOR[7]), 3);
    // The node sits at half the icon's width; its height offset depends on the channel. For a node
    // 40 high, y is -23 on ulv, -20 on ulvhw and 3 elsewhere.
    const double half = icon.getContentSize().width / 2;
    const double height = node->getContentSize().height;
    if (onChannel("ulv")) {
        node->setPosition(half, -height / 2 - 3);
    } else if (onChannel("ulvhw")) {
        node->setPosition(half, -height / 2);
    } else {
        node->setPosition(half, 3);
    }
    icon.addChild(node);
    return node.get();
}

// Since the pass runs over a copy, a function erased during it still gets its turn, and one added
// waits for the next second. A countdown must therefore cope with its icon having just gone.
void CityView::onOneSecondCountDowns() {
    // A function may change the map while it runs.
    const std::vector<std::pair<std::string, CountDown>> funcs(countDownFuncs_.begin(),
                                                               countDownFuncs_.end());
    for (const auto& [key, fn] : funcs)
        if (fn) fn(*this, key);
}

// Installs the countdowns that fit the current icons and event states. It can be repeated: a key
// that is already present is overwritten or, for gifts, skipped.
void CityView::checkCountDownFuncs() {
    checkWorldBossCountDown();
    checkFYYWCountDown();
    checkDFYWCountDown();
    checkLimitTimeGiftCountDown();
    checkGuildFBCountDown();
    // Hidden on the template before the loops below clone it, so their time nodes start without
    // this mark. The online countdown shows it on its own clone when the time is up; the gift
    // check above ran earlier and hides it on its clones itself.
    if (engine::Node* tpl = layoutNode(kTimeTemplate)) showChild(tpl, "sm_kelingqu", false);
    for (const StripIcon& icon : stripIcons()) {
        // Icons outside the current strip get no countdown, and a plainCountDown of 0 means the
        // icon has none.
        if (!palyIconsHash_.contains(icon.name)) continue;
        if (icon.plainCountDown != 0) setUpPlainCountDown(icon.name, icon.plainCountDown);
    }
    if (palyIconsHash_.contains("btn_miaosha")) setUpFlashSaleCountDown();
    if (palyIconsHash_.contains("btn_online")) setUpOnlineCountDown();
}

// --- Plain, flash-sale and online countdowns ---------------------------------------------------

void CityView::setUpPlainCountDown(std::string_view name, int64_t activity) {
    // The map key doubles as the icon's name, so the function needs to capture nothing but the
    // activity id.
    CountDown fn = [activity](CityView& city, std::string_view key) {
        engine::Widget* icon = city.stripIcon(key);
        const Value end = formattedActivity(activity).get("endTime");
        if (!icon) return;
        if (!end.isNumber()) {
            // The function stays in the map when the end is missing. If the activity gets an end
            // later, the next run brings the node back through addTimeNode.
            if (engine::Node* old = icon->getChildByName(kTimeNode)) old->removeFromParent();
            return;
        }
        engine::Node* node = city.addTimeNode(*icon);
        setLabel(node, "lab_cd", dayOrClock(end.asNumber() - timetool::getTime()));
    };
    countDownFuncs_[std::string(name)] = fn;
    // Run once straight away, or the icon would stand without its time until the next one-second
    // pass.
    fn(*this, name);
}

void CityView::setUpFlashSaleCountDown() {
    engine::Widget* icon = stripIcon("btn_miaosha");
    if (!icon) return;
    // The node is made once here, and the function below changes just its text. If the icon is
    // rebuilt without the node, this set-up has to run again.
    addTimeNode(*icon);
    CountDown fn = [](CityView& city, std::string_view key) {
        engine::Widget* sale = city.stripIcon(key);
        if (!sale) return;
        const Value record = formattedActivity(121);
        const Value begin = record.get("beginTime");
        std::string text;
        // Picks one of three texts. With a begin of 1000, a clock at 940 shows 60 seconds, 1000
        // still shows the countdown at 0, and 1001 switches to the buying text. A missing record
        // or begin takes the first text.
        if (!record.isTable() || !begin.isNumber()) {
            text = langtool::getStr("activity144_time_desc3");
        } else if (timetool::getTime() > begin.asNumber()) {
            text = langtool::getStr("rush_to_buying");
        } else {
            text = dayOrClock(begin.asNumber() - timetool::getTime());
        }
        setLabel(sale->getChildByName(kTimeNode), "lab_cd", text);
    };
    countDownFuncs_["btn_miaosha"] = fn;
    fn(*this, "btn_miaosha");
}

void CityView::setUpOnlineCountDown() {
    engine::Widget* icon = stripIcon("btn_online");
    if (!icon) return;
    addTimeNode(*icon);
    CountDown fn = [](CityView& city, std::string_view key) {
        engine::Widget* online = city.stripIcon(key);
        if (!online) return;
        // The icon itself carries the state shared with onlineRewardTap: needOnlineTime is the
        // goal in seconds and isTimeOut tells whether it has been reached. Without a goal the node
        // is left as it stands.
        const Value need = online->getUserField("needOnlineTime");
        if (!need.isNumber()) return;
        const Value carried = cityRecord(ModulesRecord::titleModule).get("onlineTimer");
        // Time played is the time since login plus the seconds carried in the record. With a goal
        // of 600, 200 carried and 150.4 since login, 249.6 remain; rounding up gives 250, shown as
        // "04:10".
        const double played = timetool::getPassedTimeSinceLogin().value_or(0) +
                              (carried.isNumber() ? carried.asNumber() : 0);
        const auto remaining =
            static_cast<int64_t>(std::ceil(std::max(0.0, need.asNumber() - played)));
        // Rounding up above means this becomes true when the full time has been played, not in the
        // last fraction of a second before it.
        const bool timedOut = remaining == 0;
        online->setUserField("isTimeOut", timedOut ? Value(true) : Value());
        engine::Node* node = online->getChildByName(kTimeNode);
        // The hours are left out: 1 h 5 min shows "05:00".
        setLabel(node, "lab_cd", timetool::formatClock((remaining % 3600) / 60, remaining % 60));
        // The clock and the sm_kelingqu mark exclude each other: one is shown exactly when the
        // other is hidden.
        showChild(node, "lab_cd", !timedOut);
        showChild(node, "sm_kelingqu", timedOut);
    };
    countDownFuncs_["btn_online"] = fn;
    fn(*this, "btn_online");
}

void CityView::onlineRewardTap() {
    engine::Widget* icon = stripIcon("btn_online");
    const std::optional<uieasy::OnlineReward> entry = uieasy::getActivity124Data();
    if (!icon || !entry) return;
    // Both fields must agree: a goal has to be set and the countdown must have marked it as
    // reached. Otherwise the tap just previews the entry's rewards and sends nothing to the
    // server.
    const bool due =
        icon->getUserField("needOnlineTime").isNumber() && icon->getUserField("isTimeOut").truthy();
    if (!due) {
        uieasy::showAwards(rewardMap(entry->rewards), Value(), Value(""));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getReward",
        [weak = weakSelf()](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            if (reward.isTable()) uieasy::showAwards(reward);
            // The view may be gone when the reply arrives, so it is reached through the weak
            // handle, and the icon is looked up again instead of being captured.
            auto* city = dynamic_cast<CityView*>(weak.get());
            engine::Widget* online = city ? city->stripIcon("btn_online") : nullptr;
            if (!online) return;
            if (const std::optional<uieasy::OnlineReward> next = uieasy::getActivity124Data()) {
                // The next goal replaces the old one and the mark is cleared at once. Otherwise a
                // tap before the next countdown run would still count as due and send another
                // request.
                online->setUserField("needOnlineTime", next->seconds);
                online->setUserField("isTimeOut", Value());
                return;
            }
            // With no further entry the countdown stays in the map, but does nothing because its
            // goal is no longer a number.
            online->setUserField("needOnlineTime", Value());
            online->setUserField("isTimeOut", Value());
            online->setVisible(false);
        },
        {Value(int64_t{124}), Value(entry->index)}, ReplyOwner(this));
}

// --- Event displays ----------------------------------------------------------------------------

void CityView::checkWorldBossCountDown(bool skipPictures) {
    // Status 2 counts down to the event's end time, and status 1 shows the fight or the wait for
    // its result. Any other status leaves the parts as they are, yet the icon still becomes
    // visible at the end.
    const Value state = serverEvent(kWorldBossEvent);
    auto* icon = dynamic_cast<engine::Button*>(stripIcon("btn_world_boss"));
    if (!state.isTable() || !icon) return;
    if (!skipPictures) {
        const std::optional<int64_t> boss = uieasy::WBGetCurrBossId();
        if (boss == 2501 || boss == 2502) {
            // The picture fills the icon's box: the strip has placed the icon by that width.
            const engine::Size box = icon->getContentSize();
            icon->loadTextures("shijieboss_yq/jiuweilaixi_n.astc",
                               "shijieboss_yq/jiuweilaixi_s.astc",
                               "shijieboss_yq/jiuweilaixi_s.astc");
            icon->setContentSize(box);
        }
    }
    const std::optional<int64_t> status = statusOf(state);
    engine::Node* spine = icon->getChildByName(kSpineEff);
    if (status == 2) {
        showChild(icon, kCountLabel, true);
        showChild(icon, "sm_status_fighting", false);
        showChild(icon, "sm_status_waiting_result", false);
        if (spine) spine->setVisible(false);
        // This function is stored but not called here, so the label gets its text at the next
        // one-second pass.
        countDownFuncs_["worldBoss"] = [](CityView& city, std::string_view) {
            const double remaining = remainingTo(serverEvent(kWorldBossEvent));
            if (remaining < 0) {
                // Once the end has passed, the whole check runs again to pick up a new status;
                // true skips reloading the pictures. While the status is still 2 it stores the
                // same countdown again, and the next second tries anew.
                city.checkWorldBossCountDown(true);
                return;
            }
            setLabel(city.stripIcon("btn_world_boss"), kCountLabel,
                     timetool::number2FormatClock(Value(static_cast<int64_t>(remaining))));
        };
    } else if (status == 1) {
        // Without this, the old countdown would go on writing to the label and calling the check
        // each second.
        countDownFuncs_.erase("worldBoss");
        showChild(icon, kCountLabel, false);
        showChild(icon, "sm_status_fighting", false);
        showChild(icon, "sm_status_waiting_result", false);
        if (state.get("bossDie").truthy()) {
            if (spine) spine->setVisible(false);
            showChild(icon, "sm_status_waiting_result", true);
        } else {
            showChild(icon, "sm_status_fighting", true);
            // The fire is created on the first need and kept as a child under kSpineEff. Later
            // checks find it by that name and just show or hide it, so no second one is stacked on
            // top.
            if (!spine) {
                uieasy::SpineParams params;
                params.anim = "loop_fire";
                params.loop = true;
                params.scale = 1;
                Ref<engine::SkeletonAnimation> fire = uieasy::createCommonSpine(
                    formatText(ui::SPINE_COMMON_PATH, "start_fire", "start_fire"), params);
                if (fire) {
                    fire->setName(std::string(kSpineEff));
                    fire->setPosition(kFireAt);
                    fire->setScale(kFireScale);
                    icon->addChild(fire, -1);
                    spine = fire.get();
                }
            }
            if (spine) {
                spine->setVisible(true);
                spinetool::play(spine, "eff_shenjijinguang", spinetool::Loop::Yes);
            }
        }
    }
    icon->setVisible(true);
}

void CityView::checkFYYWCountDown() {
    const Value state = serverEvent(kWeatherEvent);
    engine::Widget* icon = stripIcon("btn_fyyw");
    if (!state.isTable() || !icon) return;
    const std::optional<int64_t> status = statusOf(state);
    if (status == 2) {
        icon->setVisible(false);
        setLabel(icon, kCountLabel, langtool::getUIStr("sm_isopen"));
        countDownFuncs_.erase("fyyw");
    } else if (status == 1) {
        icon->setVisible(true);
        // At the end of the event the text stays at zero, because dayOrClock holds negative time
        // at 0. Hiding the icon is left to checkFYYWCountDown when it sees status 2.
        CountDown fn = [](CityView& city, std::string_view) {
            setLabel(city.stripIcon("btn_fyyw"), kCountLabel,
                     dayOrClock(remainingTo(serverEvent(kWeatherEvent))));
        };
        countDownFuncs_["fyyw"] = fn;
        fn(*this, "fyyw");
    }
}

void CityView::checkDFYWCountDown() {
    const Value state = serverEvent(kPeakEvent);
    engine::Widget* icon = stripIcon("btn_dfpvp");
    const std::optional<int64_t> status = statusOf(state);
    // Here a status is required, and every number but 4 counts as running. That differs from the
    // weather and guild checks, which show the icon for status 1 alone.
    if (!state.isTable() || !icon || !status) return;
    if (status == 4) {
        icon->setVisible(false);
        setLabel(icon, kCountLabel, langtool::getUIStr("sm_isopen"));
        countDownFuncs_.erase("btn_dfpvp");
        return;
    }
    icon->setVisible(true);
    CountDown fn = [](CityView& city, std::string_view key) {
        setLabel(city.stripIcon(key), kCountLabel,
                 dayOrClock(remainingTo(serverEvent(kPeakEvent))));
    };
    countDownFuncs_["btn_dfpvp"] = fn;
    fn(*this, "btn_dfpvp");
}

void CityView::checkGuildFBCountDown() {
    const Value state = serverEvent(kGuildBossEvent);
    engine::Widget* icon = stripIcon("btn_guild_instance");
    if (!state.isTable() || !icon) return;
    const std::optional<int64_t> status = statusOf(state);
    if (status == 2) {
        icon->setVisible(false);
        countDownFuncs_.erase("guildFB");
    } else if (status == 1) {
        icon->setVisible(true);
        CountDown fn = [](CityView& city, std::string_view key) {
            engine::Widget* guild = city.stripIcon("btn_guild_instance");
            if (!guild) return;
            const double remaining = remainingTo(serverEvent(kGuildBossEvent));
            if (remaining <= 0) {
                guild->setVisible(false);
                // Erasing its own entry does not destroy the function while it runs: the
                // one-second pass calls a copy, and the first call below goes through the local
                // fn.
                city.countDownFuncs_.erase(std::string(key));
                return;
            }
            setLabel(guild, kCountLabel, dayOrClock(remaining));
        };
        // Stored before the first call, and the order matters. If the event is already over, that
        // call erases the entry; stored afterwards, the finished countdown would remain in the
        // map.
        countDownFuncs_["guildFB"] = fn;
        fn(*this, "guildFB");
    }
}

// --- Time-limited gifts ------------------------------------------------------------------------

void CityView::checkLimitTimeGift() {
    if (!uieasy::functionOn(Value(kGiftFunction)).open) return;
    engine::Node* row = rowNode(2);
    auto* tpl = dynamic_cast<engine::Widget*>(layoutNode(kGiftTemplate));
    for (const auto& [id, key] : giftsOnOffer()) {
        if (giftRemaining(key) <= 0) continue;
        const std::string name = std::string(kGiftIconPrefix) + std::to_string(id);
        // Names are appended without a look for duplicates, so playIcons_[1] must have been
        // emptied of gift names before this method runs again.
        playIcons_[1].push_back(name);
        palyIconsHash_.insert(name);
        engine::Widget* icon = stripIcon(name);
        if (!icon && row && tpl) {
            Ref<engine::Widget> copy(dynamic_cast<engine::Widget*>(tpl->clone().get()));
            if (!copy) continue;
            copy->setName(name);
            // The icon remembers the pack it was made for. The countdown check reads this key
            // back, so a changed first pack in the offer does not switch the time on an existing
            // icon.
            copy->setUserField("key", key);
            widgetex::onClick(
                *copy,
                [name, giftId = id](const widgetex::ClickPayload&) {
                    stackFromControl(name, kGiftView, {Value(giftId)});
                },
                kButtonGuard);
            row->addChild(copy);
            giftIcons_[name] = copy;
            icon = copy.get();
        }
        if (icon) icon->setTouchEnabled(true);
    }
}

// Clears all traces of a gift: countdown, both strip lists, node and reference. The name is read
// again after each erasure, so pass a string of your own and not a reference into one of these
// containers.
void CityView::removeGiftIcon(const std::string& name) {
    countDownFuncs_.erase(name);
    palyIconsHash_.erase(name);
    std::erase(playIcons_[1], name);
    if (engine::Widget* icon = stripIcon(name)) icon->removeFromParent();
    giftIcons_.erase(name);
}

// Removes expired gifts and starts a countdown for the rest. The strip is rebuilt once after the
// loop, however many icons went, so the loop does not work on icons that a rebuild is changing.
void CityView::checkLimitTimeGiftCountDown() {
    bool removed = false;
    for (const auto& [id, firstKey] : giftsOnOffer()) {
        const std::string name = std::string(kGiftIconPrefix) + std::to_string(id);
        engine::Widget* icon = palyIconsHash_.contains(name) ? stripIcon(name) : nullptr;
        if (!icon) continue;
        const Value key = icon->getUserField("key");
        const std::string packKey = key.isString() ? std::string(key.asString()) : firstKey;
        if (giftRemaining(packKey) <= 0) {
            removeGiftIcon(name);
            removed = true;
            continue;
        }
        // A running countdown is kept with the pack key it captured; a new one is made after
        // removeGiftIcon has erased the old entry.
        if (countDownFuncs_.contains(name)) continue;
        if (!icon->getChildByName(kTimeNode)) {
            engine::Node* node = addTimeNode(*icon);
            showChild(node, "sm_kelingqu", false);
        }
        CountDown fn = [packKey](CityView& city, std::string_view iconName) {
            const double remaining = giftRemaining(packKey);
            if (remaining <= 0) {
                // The expired gift is not removed here but by the full check, which finds the same
                // key expired, erases this entry and rebuilds the strip.
                city.checkLimitTimeGiftCountDown();
                return;
            }
            engine::Widget* gift = city.stripIcon(iconName);
            if (gift) setLabel(gift->getChildByName(kTimeNode), "lab_cd", dayOrClock(remaining));
        };
        countDownFuncs_[name] = fn;
        fn(*this, name);
    }
    if (!removed) return;
    // The strip closes the gap at once; a rebuild finds the icon gone, so it stops there.
    if (giftRebuilds_ >= kMaxGiftRebuilds) {
        // At this depth the expired icons are already gone; what is skipped is closing the gap
        // they left.
        logWarn(kTag, "time-limited gifts: the strip is rebuilt too often: left as it is");
        return;
    }
    ++giftRebuilds_;
    initUpBtns();
    --giftRebuilds_;
}
