/*
 * Draws the guild farm and the panel that picks a fertiliser level for one free land. GuildPlant
 * turns the host's farm record into one Land per plot, shows each by its state number, and runs a
 * timer on plots that wait for something; when a wait ends, the whole farm is computed again.
 * GuildPlantFei gets the land number as its argument, checks the cost, sends the planting request
 * and posts the refresh message that makes the farm read its record anew. Lands are numbered from
 * 1 in messages, the record and the layout, but from 0 in the arrays, while fertiliser levels
 * start at 0.
 */
#include "views/city/guild/guild_plant.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<GuildPlant> kPlantRegistration{GuildPlant::kViewName};
const mvc::ViewRegistration<GuildPlantFei> kFeiRegistration{GuildPlantFei::kViewName};

constexpr uieasy::guild::Tech kOpenLands{1, 2};
constexpr uieasy::guild::Tech kHighestFertiliser{1, 3};
constexpr int64_t kHelpStart = 5100;
constexpr int kBobTag = 7301;
constexpr double kRecomputeDelay = 2;
constexpr int kUsableColour = 22;
constexpr int kUnusableColour = 23;
// Key under which the harvest reply's reward table holds the stamina gained.
constexpr int64_t kStamina = 10003;

// Outside a guild the value is 0, so the farm rules are asked with no technology at all.
double technology(uieasy::guild::Tech t) {
    return uieasy::hostInGuild() ? uieasy::getGuildTechnologValue(t) : 0;
}

void bob(engine::Node& node) {
    // Each refresh draws the plots again, so a node may already be bobbing. A second action would
    // add its moves to the first, and the tag prevents that.
    if (node.getActionByTag(kBobTag)) return;
    Ref<engine::RepeatForever> forever = engine::actions::repeatForever(engine::actions::sequence(
        {engine::actions::moveBy(1, {0, 10}), engine::actions::moveBy(1, {0, -10})}));
    forever->setTag(kBobTag);
    node.runAction(forever);
}

}  // namespace

namespace guild_plant {

// These numbers are more than labels: draw puts them into the land's texture name and, like the
// tap handlers, compares against them. Renumbering a state means changing the images and those
// checks together.
int stateNumber(config::LandState s) {
    switch (s) {
        case config::LandState::Locked:
            return 0;
        case config::LandState::Free:
            return 1;
        case config::LandState::Growing:
            return 2;
        case config::LandState::GrowingLate:
            return 3;
        case config::LandState::Ripe:
            return 4;
        case config::LandState::Resting:
            return 5;
    }
    return 0;
}

// Builds the view of land i from its record entry, a list of crop row id, plant time and harvest
// time. Two times come out: showTime is what the countdown displays, stateEndTime is when the
// state must be computed again. They are kept apart because a growing land counts down to ripeness
// whatever time its present stage ends.
Land land(int i, const Value& entry, double openLands, int64_t now) {
    Land out;
    out.id = i;
    // An entry that is not a list counts as nothing planted.
    const bool listed = entry.isTable() && entry.get(1).isNumber();
    const Value row = listed ? tsv::commonRow("guild_tuntian", entry.get(1)) : Value();
    const int64_t plantTime = listed ? entry.get(2).toInt(0) : 0;
    const int64_t harvestTime = listed ? entry.get(3).toInt(0) : 0;
    const config::LandStatus status =
        config::farmLand(i, openLands, row, plantTime, harvestTime, now);
    out.state = stateNumber(status.state);
    out.stateEndTime = status.until;
    // Both growing stages count down to ripeness.
    if (out.state == 2 || out.state == 3)
        out.showTime = plantTime + row.getInt("growthTime") * 60;
    else if (out.state == 5)
        out.showTime = status.until;
    return out;
}

}  // namespace guild_plant

// ---- GuildPlant ------------------------------------------------------------------------------

void GuildPlant::bindNodes() {
    for (int i = 0; i < guild_plant::kLands; ++i) {
        const std::string land = "panel_lands.land" + std::to_string(i + 1);
        Nodes& n = nodes_[static_cast<size_t>(i)];
        n.root = bind<engine::Node>(land);
        n.img = bind<engine::ImageView>(land + ".img_land");
        n.time = bind<engine::Node>(land + ".node_time");
        n.timeText = bind<engine::Text>(land + ".node_time.lab_time");
        n.plant = bind<engine::Button>(land + ".btn_zhongzhi");
        n.harvest = bind<engine::ImageView>(land + ".img_zhaiqu");
    }
    btnClose_ = bind<engine::Button>("panel_top.btn_close");
    btnRule_ = bind<engine::Button>("panel_top.btn_rule");
}

void GuildPlant::onCreate(Args) {
    // Listeners are attached on the first pass only; the top bar and the plots are brought up to
    // date on each pass.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        for (int i = 0; i < guild_plant::kLands; ++i) {
            const int land = i + 1;
            Nodes& n = nodes_[static_cast<size_t>(i)];
            widgetex::onClick(*n.plant,
                              [this, land](const widgetex::ClickPayload&) { tapPlant(land); });
            // The harvest control is an image and not a button, so touch is switched on
            // explicitly.
            n.harvest->setTouchEnabled(true);
            widgetex::onClick(*n.harvest,
                              [this, land](const widgetex::ClickPayload&) { tapHarvest(land); });
        }
        widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", kHelpStart}})});
        });
        // GuildPlantFei posts this message once its planting request has been answered.
        regMsg(kRefreshMsg, [this](std::string_view, Args) { refresh(); });
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{CurrencySlot{0}, CurrencySlot{1},
                                                   CurrencySlot{2}, CurrencySlot{9}};
        bar->noAniEnter(show);
    }
    refresh();
}

void GuildPlant::refresh() {
    const Value record = uieasy::hostModule(guild_plant::kFarmRecord);
    const double open = technology(kOpenLands);
    // One whole-second time is used for all lands, so a single refresh judges them at the same
    // moment.
    const int64_t now = static_cast<int64_t>(std::floor(timetool::getTime()));
    for (int i = 1; i <= guild_plant::kLands; ++i) {
        lands_[static_cast<size_t>(i - 1)] = guild_plant::land(i, record.get(i), open, now);
        draw(i);
    }
}

// Shows one land from its entry in lands_, which refresh must have filled beforehand.
void GuildPlant::draw(int land) {
    const guild_plant::Land& l = lands_[static_cast<size_t>(land - 1)];
    Nodes& n = nodes_[static_cast<size_t>(land - 1)];
    // The land number is the timer's key. The old timer goes first, or a land that changed state
    // would keep it running beside the new one.
    viewUnSchedule(land);
    n.root->setVisible(l.state != 0);
    n.img->loadTexture(formatText("guild_yq/tuntian/tian_%s.astc", l.state));
    n.plant->setVisible(l.state == 1);
    n.harvest->setVisible(l.state == 4);
    n.time->setVisible(l.state == 2 || l.state == 3 || l.state == 5);
    if (l.state == 1) bob(*n.plant);
    if (l.state == 4) bob(*n.harvest);
    // Locked, free and ripe lands wait for nothing, so they get no timer.
    if (!n.time->isVisible()) return;
    // Fills in the text at once, without waiting for the first scheduled run.
    showTimer(land);
    viewSchedule(
        [this, land] {
            // Looked up on each run, not captured, because refresh overwrites the entry.
            const guild_plant::Land& now = lands_[static_cast<size_t>(land - 1)];
            showTimer(land);
            // True keeps the timer going; false, below, ends it.
            if (timetool::getTime() < static_cast<double>(now.stateEndTime)) return true;
            // The follow-up runs once, after kRecomputeDelay, and redraws the whole farm. It
            // carries no land key, so drawing this land in the meantime does not cancel it.
            viewSchedule(
                [this] {
                    refresh();
                    return false;
                },
                0, kRecomputeDelay);
            return false;
        },
        1, 1, land);
}

// Writes the time left as a clock: 3725 seconds give 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes
// and 5 seconds. The lower bound of 0 matters because the timer can still run between the end of
// the wait and the next refresh.
void GuildPlant::showTimer(int land) {
    const guild_plant::Land& l = lands_[static_cast<size_t>(land - 1)];
    const int64_t left =
        std::max<int64_t>(0, l.showTime - static_cast<int64_t>(std::floor(timetool::getTime())));
    const char* key = l.state == 5 ? "jttt_state_tip2" : "jttt_state_tip1";
    nodes_[static_cast<size_t>(land - 1)].timeText->setString(
        langtool::formatStr(key, timetool::formatClock(left / 3600, left % 3600 / 60, left % 60)));
}

void GuildPlant::tapPlant(int land) {
    // The state is tested again here, so a call for a land that is not free does nothing, whatever
    // the button shows.
    if (landState(land).state != 1) return;
    stackFromControl("btn_zhongzhi", GuildPlantFei::kViewName, {Value(land)});
}

void GuildPlant::tapHarvest(int land) {
    if (landState(land).state != 4) return;
    // The reply handler works on the farm it is handed and captures nothing, so it does not depend
    // on a pointer kept from the time of the tap.
    views::sendFromScreen<GuildPlant>(
        weakSelf(), kHarvest, {Value(land)}, [](GuildPlant& farm, const Value& reply) {
            farm.refresh();
            // A reply without this reward reads as 0 in the tip; the second figure is the player's
            // stamina as the host has it when the reply is handled.
            const Value gained = reply.get("data").get("reward").get(kStamina);
            uieasy::showTip(langtool::formatStr("jtts_harvest_tip", gained.toNumber(0),
                                                uieasy::hostPlayer().getNumber("pveStamina", 0)));
        });
}

// ---- GuildPlantFei ---------------------------------------------------------------------------

void GuildPlantFei::bindNodes() {
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        boxes_[static_cast<size_t>(i)] = bind<engine::CheckBox>("panel_box.checkbox" + n);
        tips_[static_cast<size_t>(i)] = bind<engine::Text>("panel_box.lab_tip" + n);
    }
    nodeCost_ = bind<engine::Node>("panel_box.node_cost");
    labTime_ = bind<engine::Text>("panel_box.lab_time");
    btnPlant_ = bind<engine::Button>("panel_box.btn_plant");
}

void GuildPlantFei::onCreate(Args args) {
    // Read on each pass, before the first-pass block, so showing the panel again can switch it to
    // another land. Without a numeric argument it is land 1.
    land_ = !args.empty() && args[0].isNumber() ? static_cast<int>(args[0].toInt()) : 1;
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        for (int i = 0; i < 3; ++i) {
            const int box = i + 1;
            boxes_[static_cast<size_t>(i)]->addEventListener(
                [this, box](engine::CheckBox&, engine::CheckBoxEventType) { tapBox(box); });
        }
        widgetex::onClick(*btnPlant_, [this](const widgetex::ClickPayload&) { plant(); });
    }
    highest_ = technology(kHighestFertiliser);
    for (int i = 0; i < 3; ++i) {
        // The index is both the fertiliser level and the id of its row in the table, and box i + 1
        // stands for it.
        const Value row = tsv::commonRow("guild_tuntian", Value(i));
        tips_[static_cast<size_t>(i)]->setString(
            langtool::formatStr(row.getString("notice"), row.getNumber("getPveStmina", 0)));
        const bool usable = config::cropKindAllowed(i, highest_);
        tips_[static_cast<size_t>(i)]->setTextColor(
            uieasy::parts::color4(ui::TEXT_COLOR[usable ? kUsableColour : kUnusableColour]));
        boxes_[static_cast<size_t>(i)]->setSelected(i == 0);
    }
    // Has to agree with the loop above, which ticks only the box of level 0.
    choice_ = 0;
    showChoice();
}

// Keeps at most one box ticked, with choice_ as the level or -1 for none. From level 0, tapping
// box 3 unticks the first box and sets choice_ to 2; tapping box 3 again sets it to -1. The event
// type is ignored, so each branch sets the tapped box's tick itself.
void GuildPlantFei::tapBox(int box) {
    const int level = box - 1;
    engine::CheckBox* tapped = boxes_[static_cast<size_t>(box - 1)];
    if (!config::cropKindAllowed(level, highest_)) {
        // A refused level is unticked again and the earlier choice stays.
        tapped->setSelected(false);
        uieasy::showTip(langtool::getStr(Value("jttt_use_feiliao_tip")));
        return;
    }
    if (choice_ == level) {
        // Touching the chosen box clears the choice.
        tapped->setSelected(false);
        choice_ = -1;
    } else {
        if (choice_ >= 0) boxes_[static_cast<size_t>(choice_)]->setSelected(false);
        tapped->setSelected(true);
        choice_ = level;
    }
    showChoice();
}

void GuildPlantFei::showChoice() {
    // Cleared before the test below, so dropping the choice also removes the old cost.
    nodeCost_->removeAllChildren();
    if (choice_ < 0) {
        labTime_->setString("");
        return;
    }
    const Value row = tsv::commonRow("guild_tuntian", Value(choice_));
    const Value cost = row.get("cost").get(1);
    if (Ref<engine::Node> widget = uieasy::createCYNCommonUI(
            cost.get(1), cost.get(2),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(nodeCost_))}})))
        nodeCost_->addChild(widget);
    // Minutes become hours cut to two decimals, never rounded up: 100 minutes are 1.666... hours,
    // then floor(166.6...) / 100 = 1.66.
    const double hours = std::floor(row.getNumber("growthTime", 0) / 60 * 100) / 100;
    labTime_->setString(langtool::formatStr("jttt_plant_shu_time_tip", hours));
}

// Checks the chosen level's cost, then asks the server to plant it on the panel's land.
void GuildPlantFei::plant() {
    if (choice_ < 0) {
        uieasy::showTip(langtool::getStr(Value("jttt_plant_choose_tip")));
        return;
    }
    const Value cost = tsv::commonRow("guild_tuntian", Value(choice_)).get("cost").get(1);
    WeakRef<ViewBase> weak = weakSelf();
    // Land and level are copied here, so the request matches the cost that was checked even if the
    // choice changes before the callback runs. The panel itself is held weakly.
    const int land = land_;
    const int level = choice_;
    uieasy::checkCurrencyEnoughAndCall(cost.get(1), cost.get(2), [weak, land, level] {
        views::sendFromScreen<GuildPlantFei>(weak, kPlant, {Value(land), Value(level)},
                                             [](GuildPlantFei& panel, const Value&) {
                                                 // Both steps wait for the reply, so a request that
                                                 // has not been answered leaves the panel open and
                                                 // the farm as it was.
                                                 panel.postMsg(GuildPlant::kRefreshMsg);
                                                 panel.onClose();
                                             });
    });
}
