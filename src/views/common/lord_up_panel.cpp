/*
 * Shows what a rise in level brought: the level and stamina figures before and after, and up to
 * two functions that have opened or come next. onCreate takes the old level from its argument and
 * the new one from the player's data, fills the nodes while they are hidden, and leaves it to the
 * entrance animation to reveal them. Taps close the panel only once closable_ is set by a timer.
 * closePanel then decides whether to ask for a store rating, which works without the panel and
 * remembers the answer locally.
 */
#include "views/common/lord_up_panel.h"

#include <algorithm>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "config/function_on.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"

namespace {

const mvc::ViewRegistration<LordUpPanel> kRegistration{"common.my_level_up"};

constexpr std::string_view kIconPath = "res/img/function_icon/%s.astc";
constexpr double kIconScale = 0.45;
constexpr int kTurnedOnColour = 3;
constexpr double kPanelLift = 100;
constexpr double kRowLift = 27;
constexpr engine::Vec2 kEffectPos{0, 80};
constexpr std::string_view kAnswered = "1";

// A setting that is missing or not a number gives `def`; a fraction is cut towards zero.
int64_t settingInt(std::string_view name, int64_t def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? static_cast<int64_t>(v.asNumber()) : def;
}

Value staminaRow(int64_t level) {
    return tsv::commonRow("levelup_stamina", Value(level));
}

std::string number(int64_t n) {
    return std::to_string(n);
}

// The player's id is part of the key, so players sharing a device each have their own answer.
std::string ratingKey() {
    return userdata::keyWith(userdata::KEY.GAME_EVALUATION_POPUP,
                             uieasy::hostPlayer().get("playerId"));
}

// The first {item id, count} pair of EVALUATION_REWARD; nil when the setting is not a list of
// pairs.
Value ratingAward() {
    const Value list = easy::settingInForce("EVALUATION_REWARD");
    const ::Table* t = list.tablePtr();
    if (!t || t->length() == 0) return Value();
    // The whole list is checked though only its first pair is used: {{1, 5}, {2, "x"}} gives nil
    // because of its second entry.
    bool pairs = true;
    for (size_t i = 1; i <= t->length(); ++i) {
        const Value pair = t->get(Value(static_cast<int64_t>(i)));
        if (!pair.isTable() || !pair.get(1).isNumber() || !pair.get(2).isNumber()) pairs = false;
    }
    return pairs ? t->get(Value(int64_t{1})) : Value();
}

}  // namespace

void LordUpPanel::bindNodes() {
    labLevelBefore_ = bind<engine::Text>("lab_lord_level_befor");
    labLevelAfter_ = bind<engine::Text>("lab_lord_level_after");
    labStaminaBefore_ = bind<engine::Text>("lab_cur_stamina_befor");
    labStaminaAfter_ = bind<engine::Text>("lab_cur_stamina_after");
    labStaminaMaxBefore_ = bind<engine::Text>("lab_stamina_max_befor");
    labStaminaMaxAfter_ = bind<engine::Text>("lab_stamina_max_after");
    labCardLevelBefore_ = bind<engine::Text>("lab_card_level_befor");
    labCardLevelAfter_ = bind<engine::Text>("lab_card_level_after");
    panelMain_ = bind<engine::Layout>("node_bg.panel_main");
    // The layout counts these nodes from 1 and the array from 0: slots_[0] is node_open_func_1.
    for (int i = 0; i < 2; ++i) {
        const std::string base = "node_bg.node_open_func_" + std::to_string(i + 1);
        slots_[i].root = bind<engine::Node>(base);
        slots_[i].icon = bind<engine::Node>(base + ".node_icon");
        slots_[i].name = bind<engine::Text>(base + ".lab_name");
        slots_[i].detail = bind<engine::Text>(base + ".lab_detail");
        slots_[i].openOrWait = bind<engine::Text>(base + ".lab_open_or_wait");
    }
    nodeBg_ = bind<engine::Node>("node_bg");
    imgTitle_ = bind<engine::ImageView>("img_title");
    closeTip_ = bind<engine::Text>("sm_empty_close_tip");
}

void LordUpPanel::onCreate(Args args) {
    const Value prev = args.empty() ? Value() : args[0];
    // Without a usable argument the old level is 0, so the gains are summed from level 1.
    previous_ = prev.isNumber() ? static_cast<int64_t>(prev.asNumber()) : 0;
    // The lookup by name keeps a repeated onCreate from adding a second layer.
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap([this] {
            // closable_ is read at the time of the tap, so early taps are swallowed without
            // closing anything.
            if (closable_) closePanel();
        }));
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);

    const int64_t current = uieasy::hostPlayer().getInt("level", 0);
    // Slots stay hidden until the entrance shows the filled ones, so an unused slot never appears
    // with the layout's own text.
    for (Slot& slot : slots_)
        slot.root->setVisible(false);
    panelMain_->setVisible(false);
    closeTip_->setVisible(false);
    imgTitle_->setVisible(false);
    fillLabels(current);
    const int filled = fillPreview(current);
    // makeRoom moves nodes relative to where they stand, so doing it again on the same view would
    // push them further up.
    if (filled > 0 && onFirstInitFlag()) makeRoom();
    playEntrance(filled);

    closable_ = false;
    engine::performWithDelay(
        *this,
        [] {
            if (gGameSdk) gGameSdk->eventTracking({}, GameSdk::EventName::LevelUp);
        },
        kTrackDelay);
    engine::performWithDelay(
        *this, [this] { closable_ = true; }, kCloseGate);
}

// The stamina before the rise is not stored anywhere here; it is worked back from the present
// value and the table's gain for each level.
void LordUpPanel::fillLabels(int64_t current) {
    labLevelBefore_->setString(number(previous_));
    labLevelAfter_->setString(number(current));
    const int64_t stamina = uieasy::hostPlayer().getInt("pveStamina", 0);
    int64_t gained = 0;
    // The old level is left out and the new one counted: going from 9 to 11 adds rows 10 and 11.
    // With 20 each and 120 stamina now, the figure before is 80.
    for (int64_t lv = previous_ + 1; lv <= current; ++lv)
        gained += staminaRow(lv).getInt("pve_stamina_regen", 0);
    // The floor of 0 covers a player who now has less stamina than the levels gave.
    labStaminaBefore_->setString(number(std::max<int64_t>(0, stamina - gained)));
    labStaminaAfter_->setString(number(stamina));
    labStaminaMaxBefore_->setString(number(staminaRow(previous_).getInt("pve_stamina_max", 0)));
    labStaminaMaxAfter_->setString(number(staminaRow(current).getInt("pve_stamina_max", 0)));
    labCardLevelBefore_->setString(number(previous_));
    labCardLevelAfter_->setString(number(current));
}

int LordUpPanel::fillPreview(int64_t current) {
    const int64_t maxLevel = settingInt("PLAYER_MAX_LEVEL", kDefaultMaxLevel);
    const std::vector<function_on::PreviewEntry> entries =
        function_on::levelPreview(previous_, current, maxLevel);
    int filled = 0;
    for (const function_on::PreviewEntry& e : entries) {
        // There are only two slots, so the order of the preview list decides which functions are
        // shown.
        if (filled >= 2) break;
        const Value row = tsv::commonRow("function_on", Value(e.functionId));
        Slot& slot = slots_[filled++];
        // An icon from an earlier fill is removed, or the new one would lie on top of it.
        slot.icon->removeAllChildren();
        Ref<engine::ImageView> icon =
            engine::ImageView::create(formatText(kIconPath, row.getString("functionIcon")));
        icon->setScale(kIconScale);
        icon->setName("img_function_icon");
        slot.icon->addChild(icon);
        slot.name->setString(langtool::getStr(row.get("functionName")));
        slot.detail->setString(langtool::getStr(row.get("functionDesc")));
        // With a current level of 10, a function that opens at 10 is marked as turned on, while
        // one that opens at 12 names level 12 instead.
        if (e.openLevel <= current) {
            slot.openOrWait->setString(langtool::getStr(Value("turned_on")));
            const ui::Color c = ui::TEXT_COLOR[kTurnedOnColour];
            slot.openOrWait->setTextColor({c.r, c.g, c.b, 255});
        } else {
            slot.openOrWait->setString(
                langtool::formatStr(Value("function_on_tip_level_short"), e.openLevel));
        }
    }
    // Slots are filled from the front, so the count also tells which ones to reveal.
    return filled;
}

void LordUpPanel::makeRoom() {
    panelMain_->setPositionY(panelMain_->getPositionY() + kPanelLift);
    const auto& children = panelMain_->getChildren();
    // The lift grows with the child's index, which spreads the rows: child 1 rises 27 within the
    // panel, child 2 rises 54, and child 0 keeps its place. The result depends on the order of the
    // children in the layout.
    for (size_t i = 1; i < children.size(); ++i)
        children[i]->setPositionY(children[i]->getPositionY() + kRowLift * static_cast<double>(i));
}

void LordUpPanel::playEntrance(int filled) {
    uieasy::PopupWinOptions options;
    options.pos = kEffectPos;
    // The animation calls back later, when the view may already be gone, hence the weak reference.
    options.process1 = [weak = weakSelf(), filled](engine::Node&) {
        Ref<ViewBase> self = weak.lock();
        auto* panel = dynamic_cast<LordUpPanel*>(self.get());
        if (!panel) return;
        panel->panelMain_->setVisible(true);
        for (int i = 0; i < filled; ++i)
            panel->slots_[i].root->setVisible(true);
    };
    uieasy::playPopupWinCommonAni1(nodeBg_, nodeBg_, imgTitle_, closeTip_, std::move(options));
}

// All conditions must hold: the switch is exactly 1, the reward is not yet granted, the level is
// reached, and the channel runs on its own platform.
bool LordUpPanel::ratingOffered(int64_t level) {
    if (settingInt("EVALUATION_REWARD_OPEN", 0) != 1) return false;
    // A missing record leaves the flag nil, which counts as not granted.
    const std::optional<Value> flags =
        uieasy::moduleRecord(recordNumber(ModulesRecord::flagModule));
    // The server writes the flag once it granted the reward; 0 or false counts as not granted.
    const Value granted = flags ? flags->get("evaluationReward") : Value();
    if (granted.truthy() && !(granted.isNumber() && granted.asNumber() == 0)) return false;
    // Without the setting the required level is 999999, which in effect turns the offer off.
    if (level < settingInt("EVALUATION_REWARD_LEVEL", 999999)) return false;
    const std::string_view channel = app::CHANNEL ? std::string_view(*app::CHANNEL) : "";
    return (channel == "test_channel" && app::PLATFORM == app::Platform::Windows) ||
           (channel == "strelo" && app::PLATFORM == app::Platform::Android);
}

void LordUpPanel::closePanel() {
    // Leaving the parent may drop the last other reference while this method is still running, so
    // one is held until it returns.
    Ref<ViewBase> keep(this);
    if (ratingOffered(uieasy::hostPlayer().getInt("level", 0))) offerStoreRating();
    removeFromParent();
}

void offerStoreRating() {
    const std::string key = ratingKey();
    const Value stored = userdata::getLocalData(key);
    // Only a missing value or "0" lets the box appear. Both buttons store "1", so either answer
    // ends the asking for this player.
    if (!stored.isNil() && stored.describe() != "0") return;
    uieasy::showPingJiaBox(makeMap({
        {"content", langtool::getStr(Value("request_a_review_tip"))},
        {"awards", ratingAward()},
        {"autoClose", true},
        {"yesCb", Value::function([key](Args) {
             // The answer is stored before the store page opens and the reward is requested, so it
             // stands whatever the server replies. The key is captured by copy because this runs
             // after the function has returned.
             userdata::setLocalData(key, Value(std::string(kAnswered)));
             if (gGameSdk) gGameSdk->openURL({});
             const uieasy::ScreenHost& host = uieasy::screenHost();
             if (!host.doServerLogic) return;
             // The request is not tied to the panel, which closePanel removes right after the box
             // is opened.
             host.doServerLogic("channel/getEvaluationReward", {}, [](const Value& reply) {
                 const Value reward = reply.get("data").get("reward");
                 // A reply without a reward passes on an empty table in place of nil.
                 uieasy::showAwards(reward.isNil() ? makeTable() : reward);
             });
         })},
        {"noCb", Value::function(
                     [key](Args) { userdata::setLocalData(key, Value(std::string(kAnswered))); })},
    }));
}
