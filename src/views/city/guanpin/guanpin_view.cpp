/*
 * Runs the official rank ladder screen: fifteen level icons in a scroll area, the player's own
 * rank on the left, and the challenge counter. The held level and renown come from the player's
 * record through resetData, which redraws everything that depends on them; the top official and
 * the protection end come from the ladder data passed to onCreate and fetched again by onRebuild.
 * Two one-second ticks keep the protection and reset countdowns moving. Taps on a level fetch its
 * list and stack the info panel, and the end of a rank battle plays the promotion before the
 * record is read again.
 */
#include "views/city/guanpin/guanpin_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/guanpin_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/guanpin/guanpin_rules.h"
#include "views/city/pvp/arena_request.h"

namespace {

// Registers the view under its name while the program's static objects are set up.
const mvc::ViewRegistration<GuanPinView> kRegistration{GuanPinView::kViewName};

namespace act = engine::actions;
using Screen = GuanPinView;

constexpr std::string_view kTag = "[guanpin]";
constexpr std::string_view kLadderData = "official/clientGetData";
constexpr std::string_view kLevelList = "official/getList";
constexpr std::string_view kBuy = "buySomeThing/buyOfficialFightTimes";
constexpr std::string_view kReplays = "replayList/getList";
constexpr std::string_view kInfoView = "city.guanpin.guanpin_info";
constexpr std::string_view kWorshipView = "city.guanpin.guanpin_chaogong";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kHelpView = "common.help_view";
constexpr std::string_view kReplayView = "city.pvp.pvp_replay";
constexpr std::string_view kUpAnimation = "guanzhi";
constexpr std::string_view kParticle = "guanpin";
constexpr int64_t kOfficialModule = 45;
constexpr int64_t kTimesModule = 40;
// Bobbing and pulsing carry their own tags, so one can be stopped without ending other actions on
// the same node.
constexpr int kBobTag = 0x47504230;
constexpr int kPulseTag = 0x47504c31;
constexpr double kBobRise = 9;
constexpr double kBobTime = 0.53;
constexpr double kHeadScale = 0.5;
constexpr double kTickSeconds = 1;

// The callbacks receive the screen as an argument, so the handlers below work on that reference
// and need not capture `this`.
void send(
    Screen& screen, std::string_view name, std::vector<Value> args,
    std::function<void(Screen&, const Value& data)> onData,
    std::function<bool(Screen&)> onError = [](Screen&) { return true; }) {
    arena_request::send(screen, name, std::move(args), std::move(onData), std::move(onError));
}

// Falls back to `def` when the setting is missing or is not a number.
int64_t setting(std::string_view name, int64_t def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toInt() : def;
}

// A missing counter reads as 0. Below, entry 1 is compared with the purchase limit and entry 3 is
// read as the time of the next reset.
int64_t counterEntry(int64_t counter, int64_t entry) {
    const Value v = uieasy::getModelModulesData(Value(kTimesModule), Value(counter), Value(entry));
    return v.isNumber() ? v.toInt() : 0;
}

int64_t now() {
    return static_cast<int64_t>(timetool::getTime());
}

void setTextColor(engine::Text& label, int64_t entry) {
    const ui::Color c = ui::TEXT_COLOR[entry];
    label.setTextColor({c.r, c.g, c.b, c.a});
}

}  // namespace

void GuanPinView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    scroll_ = bind<engine::ScrollView>("sc_bg");
    base_ = bind("sc_bg.node_base");
    itemTemplate_ = bind<engine::Widget>("node_item");
    labTopName_ = bind<engine::Text>("lab_guanpin15_name");
    aniTouch_ = bind<engine::Widget>("node_ani_touch");
    nodeNext_ = bind("sc_bg.node_next_lv");
    tipMet_ = bind("sc_bg.node_next_lv.img_tip_1");
    tipUnmet_ = bind("sc_bg.node_next_lv.img_tip_2");
    nodeTraining_ = bind("sc_bg.node_py_tip");
    labRenown_ = bind<engine::Text>("panel_left.lab_renown_up");
    labName_ = bind<engine::Text>("panel_left.lab_user_name");
    imgHead_ = bind<engine::ImageView>("panel_left.img_head");
    imgHeadTitle_ = bind<engine::ImageView>("panel_left.img_head_title");
    nodeReward_ = bind("panel_left.node_reward");
    panelNeed_ = bind<engine::Widget>("panel_left.panel_next_need");
    labCurLevel_ = bind<engine::Text>("panel_left.panel_next_need.lab_cur_lv");
    labNeedLevel_ = bind<engine::Text>("panel_left.panel_next_need.lab_need_lv");
    labCurRenown_ = bind<engine::Text>("panel_left.panel_next_need.lab_cur_renown_1");
    labNeedRenown_ = bind<engine::Text>("panel_left.panel_next_need.lab_need_renown");
    labMinRenown_ = bind<engine::Text>("panel_left.panel_next_need.lab_min_renown");
    labIsTop_ = bind<engine::Text>("panel_left.sm_military_is_top");
    labProtect_ = bind<engine::Text>("panel_left.lab_max_protect_time");
    labLastTime_ = bind<engine::Text>("panel_left.lab_last_time");
    labResetTime_ = bind<engine::Text>("panel_left.lab_reset_time");
    btnAddTime_ = bind<engine::Button>("panel_left.btn_add_challenge_time");
    nodeUpAni_ = bind("panel_left.node_up_lv_ani");
    btnTeam_ = bind<engine::Button>("btn_buzhen");
    btnHelp_ = bind<engine::Button>("btn_help");
    btnReplays_ = bind<engine::Button>("bnt_zhanbao");
    btnUp_ = bind<engine::Button>("node_ani_left.btn_up");
    btnDown_ = bind<engine::Button>("node_ani_left.btn_down");
    // The layout numbers its nodes from 1 and the array from 0, so level n lives in levels_[n - 1]
    // throughout.
    for (size_t i = 0; i < kLevels; ++i) {
        levels_[i].node = bind(formatText("sc_bg.node_base.node%d", i + 1));
        levels_[i].line = bind<engine::ImageView>(formatText("img_line%d", i + 1));
    }
}

void GuanPinView::onBeforeInit() {
    useParentAsBg_ = 3;
}

// The order matters: initUI makes the level items that resetData then lights, and resetData sets
// held_, which the protection countdown and the guide check read afterwards.
void GuanPinView::onCreate(Args args) {
    // Without arguments the ladder data is nil: the top name falls back to its placeholder text
    // and no protection runs.
    ladderData_ = args.empty() ? Value() : args[0];
    held_ = 0;
    buyPending_ = false;
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds a reference for the length of the handler, so the view cannot be destroyed while
        // onClose is still running.
        Ref<ViewBase> keep(this);
        onClose();
    });
    widgetex::onClick(*btnAddTime_,
                      [this](const widgetex::ClickPayload&) { onAddChallengeTime(); });
    widgetex::onClick(*btnTeam_, [this](const widgetex::ClickPayload&) { tapTeam(); });
    widgetex::onClick(*btnHelp_, [this](const widgetex::ClickPayload&) { tapHelp(); });
    widgetex::onClick(*btnReplays_, [this](const widgetex::ClickPayload&) { tapReplays(); });
    widgetex::onClick(*aniTouch_, [this](const widgetex::ClickPayload&) {
        requestListInfo(guanpin_rules::kMaxLevel);
    });
    widgetex::onClick(*labTopName_, [this](const widgetex::ClickPayload&) { tapTopOfficial(); });
    // The up and down buttons simulate rank changes, so outside the editor they are hidden and get
    // no handler.
    const bool editor = editorEnabled();
    btnUp_->setVisible(editor);
    btnDown_->setVisible(editor);
    if (editor) {
        widgetex::onClick(*btnUp_, [this](const widgetex::ClickPayload&) { tapUp(); });
        widgetex::onClick(*btnDown_, [this](const widgetex::ClickPayload&) { tapDown(); });
    }
    initUI();
    resetData();
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    regMsg("onDungeonEnd", [this](std::string_view, Args a) { onDungeonEnd(a); });
    resetProtectTimer();
    // Draws the label at once; the scheduled run alone would leave it as it stood for the first
    // second.
    maxLvProtectCountDown();
    viewSchedule([this] { maxLvProtectCountDown(); }, kTickSeconds, kTickSeconds);
    viewSchedule([this] { tickResetTime(); }, kTickSeconds, kTickSeconds);
    // The guide check is made just for a player who holds no rank yet.
    if (held_ == 0) uieasy::checkAutoGuide(ui::NEWBIE_GUIDE_CHECK_POINT_TYPE["guanpin"], Value());
}

// Fetches the ladder data again and redraws what depends on it. The new data must be stored first,
// because resetProtectTimer computes the end from ladderData_, and the countdown then draws from
// that end.
void GuanPinView::onRebuild() {
    send(*this, kLadderData, {}, [](Screen& s, const Value& data) {
        s.ladderData_ = data;
        s.resetProtectTimer();
        s.labTopName_->setString(
            guanpin_rules::topOfficialName(data.isTable() ? data.get("dominate") : Value()));
        s.maxLvProtectCountDown();
    });
}

// Sizes the scroll area, fills the level nodes with clones of the template and puts every level
// into its unlit state. It runs before the record is read, so nothing here depends on the held
// level.
void GuanPinView::initUI() {
    const engine::Size screen = gDisplay.newFrameSize;
    scroll_->setContentSize(screen);
    scroll_->setInnerContainerSize({screen.width, guanpin_rules::kContentHeight});
    scroll_->setScrollBarEnabled(false);
    // Starts at the lowest levels. setRightUI later jumps to the held level, so a player without a
    // rank stays here.
    scroll_->jumpToBottom();
    itemTemplate_->setVisible(false);
    // A rebuild after a battle loads the layout anew: the clones are made for each tree.
    const bool fresh = !levels_[0].node->getChildByName("node_item");
    for (size_t i = 0; i < kLevels && fresh; ++i) {
        Level& l = levels_[i];
        Ref<engine::Widget> item = refCast<engine::Widget>(itemTemplate_->clone());
        item->setName("node_item");
        item->setPosition({0, 0});
        item->setVisible(true);
        l.node->addChild(item);
        // The raw pointers here do not own anything: the item lives as a child of the level's
        // node, and they are valid as long as that tree is.
        l.item = item.get();
        // The cast gives null when the template lacks the child or it is of another type, which is
        // why later uses of these three test for null.
        l.icon = dynamic_cast<engine::Button*>(item->getChildByName("btn_icon"));
        l.back = dynamic_cast<engine::ImageView*>(item->getChildByName("img_icon_bg"));
        l.title = dynamic_cast<engine::ImageView*>(item->getChildByName("img_guanpin_lv"));
        const Value level(static_cast<int64_t>(i + 1));
        if (l.icon) {
            l.icon->loadTextureNormal(uieasy::gpLevelIconPath(level));
            // Copied into the handler by value, as the loop counter is gone by the time of a tap.
            const int64_t n = static_cast<int64_t>(i + 1);
            widgetex::onClick(*l.icon,
                              [this, n](const widgetex::ClickPayload&) { requestListInfo(n); });
        }
        uieasy::loadGPLevelText(l.title, level);
        if (i + 1 == static_cast<size_t>(kLargeLevel)) {
            if (l.icon) l.icon->setScale(kLargeLevelScale);
            if (l.back) l.back->setScale(kLargeLevelScale);
        }
    }
    if (fresh) {
        // The old head belonged to the previous tree. Clearing the pointer makes setRightUI create
        // a new one instead of moving a node that went with it.
        ownHead_ = nullptr;
        if (Ref<engine::Node> particle =
                spritetool::create(formatText(ui::PARTICLE_PATH, kParticle))) {
            particle->setName(std::string(kParticle));
            particle->setPosition({screen.width / 2, guanpin_rules::kContentHeight / 2});
            // The negative order draws the particles behind siblings of order 0 or above, so they
            // do not cover the levels.
            base_->getParent()->addChild(particle, -1);
        }
    }
    for (size_t i = 0; i < kLevels; ++i) {
        lightLevel(i, false);
        levels_[i].line->setVisible(false);
    }
    labTopName_->setString(guanpin_rules::topOfficialName(
        ladderData_.isTable() ? ladderData_.get("dominate") : Value()));
}

// Switches one level between its held and not held look. It can be called again for the same
// level, since it sets shader, opacity, line and pulse afresh every time.
void GuanPinView::lightLevel(size_t index, bool lit) {
    Level& l = levels_[index];
    const std::string_view look = lit ? "normal" : "gray";
    for (engine::Node* n : {static_cast<engine::Node*>(l.icon), static_cast<engine::Node*>(l.back),
                            static_cast<engine::Node*>(l.title)})
        if (n) gCache.setShader(*n, look);
    if (l.icon) l.icon->setOpacity(lit ? 255 : kGreyIconOpacity);
    if (l.back) l.back->setOpacity(lit ? 255 : kGreyBackOpacity);
    if (l.title) l.title->setOpacity(255);
    // The running pulse must stop before the opacity is restored: it would go on changing the
    // line's opacity, and lighting the level again would add a second pulse on top.
    l.line->stopActionsByTag(kPulseTag);
    l.line->setOpacity(255);
    l.line->setVisible(lit);
    if (lit) {
        // The tag is what lets the next call find and stop this pulse.
        if (engine::Action* pulse = uieasy::FadeInOut(l.line, kLinePulse, kLinePulseOpacity))
            pulse->setTag(kPulseTag);
    }
}

// Reads the record into held_, renown_ and allowance_ and redraws from them. Call it whenever the
// record may have changed; the drawing methods use the stored fields and do not read the record's
// level themselves.
void GuanPinView::resetData() {
    const Value record = uieasy::hostModule(kOfficialModule);
    // Keeps held_ within 0 to 15, because it is used as an index into levels_ (less one) without a
    // further check.
    held_ = std::clamp<int64_t>(guanpin_rules::recordNumber(record, "level"), 0,
                                guanpin_rules::kMaxLevel);
    renown_ = guanpin_rules::recordNumber(record, "renown");
    // Kept for tickResetTime, which shows the full allowance when the counter runs out.
    allowance_ = static_cast<int64_t>(
        uieasy::getFunctionTimesData(Value(uieasy::getGPConfig().ChallengeTimesID)));
    onRefreshUI();
}

void GuanPinView::onRefreshUI() {
    setLeftUI();
    setRightUI();
    setChallengeTime();
}

// At level 15 this is the row of level 15 itself, as there is no higher one.
Value GuanPinView::nextRow() const {
    return tsv::commonRow("guanpin", Value(guanpin_rules::nextLevel(held_)));
}

// Compares level and renown with the next row's needs and nothing else: the top official's
// protection plays no part in this answer. It decides the markers on the ladder.
bool GuanPinView::isCanPromote() const {
    const Value player = uieasy::hostPlayer();
    const int64_t level = player.get("level").isNumber() ? player.get("level").toInt() : 0;
    return guanpin_rules::needsMet(nextRow(), level, renown_);
}

// Draws the left panel from held_ and renown_. Level 0 has no icon or title, and the top level has
// no next needs, so both cases hide the parts that would be empty.
void GuanPinView::setLeftUI() {
    const Value player = uieasy::hostPlayer();
    labRenown_->setString(std::to_string(renown_));
    const Value name = player.get("name");
    labName_->setString(name.isNil() ? std::string() : name.describe());
    imgHead_->setVisible(held_ > 0);
    imgHeadTitle_->setVisible(held_ > 0);
    if (held_ > 0) {
        uieasy::loadGPLevelIcon(imgHead_, Value(held_));
        uieasy::loadGPLevelText(imgHeadTitle_, Value(held_));
    }
    drawRewards();
    const bool top = held_ >= guanpin_rules::kMaxLevel;
    panelNeed_->setVisible(!top);
    labIsTop_->setVisible(top);
    if (top) {
        // Clears old text; whether the label shows at the top level is left to
        // maxLvProtectCountDown.
        labProtect_->setString("");
        return;
    }
    const Value row = nextRow();
    const int64_t level = player.get("level").isNumber() ? player.get("level").toInt() : 0;
    const int64_t needLevel = guanpin_rules::rowNumber(row, "needLevel");
    const int64_t needRenown = guanpin_rules::rowNumber(row, "needRenown");
    labCurLevel_->setString(std::to_string(level));
    labNeedLevel_->setString("/" + std::to_string(needLevel));
    // Colour entry 7 marks a value that falls short and entry 1 one that is enough: level 29 of 30
    // gets 7, and 30 of 30 gets 1.
    setTextColor(*labCurLevel_, level < needLevel ? 7 : 1);
    labCurRenown_->setString(std::to_string(renown_));
    labNeedRenown_->setString("/" + std::to_string(needRenown));
    setTextColor(*labCurRenown_, renown_ < needRenown ? 7 : 1);
    // The renown to keep is taken from the held level's row, unlike the needs above, which come
    // from the next one.
    labMinRenown_->setString(std::to_string(
        guanpin_rules::rowNumber(tsv::commonRow("guanpin", Value(held_)), "keepRenown")));
    // Protection concerns the top level alone, so below it the label stays hidden; protectionText
    // gives nothing there either.
    labProtect_->setVisible(false);
}

void GuanPinView::drawRewards() {
    // Without a rank the row is nil, which gives no rewards and leaves the node cleared.
    const Value row = held_ > 0 ? tsv::commonRow("guanpin", Value(held_)) : Value();
    drawGuanpinRewards(*nodeReward_, row, kRewardScale, kRewardGap);
}

// Replaces the children of `into` with one row of reward icons, left to right from x 0. It depends
// on its arguments and not on the screen, so it can fill any node.
void drawGuanpinRewards(engine::Node& into, const Value& row, double scale, double gap) {
    into.removeAllChildren();
    double x = 0;
    for (const auto& [itemId, count] : guanpin_rules::rewardPairs(row)) {
        Ref<engine::Node> icon = uieasy::createItem(itemId, count);
        // A skipped item does not advance x, so it leaves no hole in the row.
        if (!icon) continue;
        icon->setScale(scale);
        icon->setName("item_" + itemId.describe());
        // Scaling leaves the content size as it was, so the drawn width is worked out here. Two
        // icons 100 wide at scale 0.6 with gap 10 take 60 each and stand at x 30 and x 100.
        const double w = icon->getContentSize().width * scale;
        icon->setPosition({x + w / 2, 0});
        x += w + gap;
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
            const Value id = itemId;
            widgetex::onClick(*widget, [id, widget](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}}),
                                     widget);
            });
        }
        into.addChild(icon);
    }
}

// Moves a node up and down for ever around its present position. That position is taken as the
// resting point, so the caller must set it first; starting in the middle of an earlier bob would
// shift the node for good.
void GuanPinView::bob(engine::Node& node) {
    node.stopActionsByTag(kBobTag);
    // Up and back in whole design points, so the marker always stands on a whole point.
    const engine::Vec2 base = node.getPosition();
    const int rise = static_cast<int>(kBobRise);
    const double step = kBobTime / rise;
    act::Parts steps;
    // With a rise of 9 there are 18 steps: the offset climbs from 1 to 9 at step 9, falls to 8 at
    // step 10 and reaches 0 at step 18, so the loop joins without a jump. A full cycle takes twice
    // kBobTime.
    for (int k = 1; k <= 2 * rise; ++k) {
        const int offset = k <= rise ? k : 2 * rise - k;
        steps.push_back(act::delay(step));
        steps.push_back(act::place({base.x, base.y + offset}));
    }
    Ref<engine::Action> a = act::repeatForever(act::sequence(std::move(steps)));
    a->setTag(kBobTag);
    node.runAction(a);
}

// Needs a level from 1 to 15, as it indexes levels_ directly. The callers keep to that: held_ is
// clamped and tested, nextLevel stays in range, and markers() rejects a training level outside the
// ladder.
void GuanPinView::placeAbove(engine::Node& marker, int64_t level) {
    engine::Node* at = levels_[static_cast<size_t>(level - 1)].node;
    // Stopped before the move, so that the old bob cannot pull the marker back to its former
    // level.
    marker.stopActionsByTag(kBobTag);
    marker.setPosition({at->getPositionX(), at->getPositionY() + kMarkerRise});
    marker.setVisible(true);
    bob(marker);
}

// Draws the ladder for the held level: markers, lit levels, the player's head and the scroll
// position. It hides both markers first, so one that no longer applies does not stay from the last
// draw.
void GuanPinView::setRightUI() {
    const bool met = isCanPromote();
    const guanpin_rules::Markers m =
        guanpin_rules::markers(held_, met, uieasy::getGPConfig().OpenPYLevel);
    nodeNext_->setVisible(false);
    nodeTraining_->setVisible(false);
    if (m.next) {
        placeAbove(*nodeNext_, guanpin_rules::nextLevel(held_));
        tipMet_->setVisible(m.nextMet);
        tipUnmet_->setVisible(!m.nextMet);
    }
    if (m.training) placeAbove(*nodeTraining_, uieasy::getGPConfig().OpenPYLevel);
    for (size_t i = 0; i < kLevels; ++i)
        lightLevel(i, static_cast<int64_t>(i + 1) <= held_);
    // Without a rank there is no level to stand the head on or to scroll to, and index held_ - 1
    // would be out of range.
    if (held_ < 1) {
        if (ownHead_) ownHead_->setVisible(false);
        return;
    }
    // The head is created once for a tree and afterwards just moved; placeAbove also makes it
    // visible again after a time without rank.
    if (!ownHead_) {
        uieasy::PlayerHeadParams params;
        params.hideVip = true;
        params.hideLevel = true;
        const Value player = uieasy::hostPlayer();
        if (Ref<engine::Widget> head =
                uieasy::createPlayerHead(makeMap({{"avatar", player.get("avatar")}}), params)) {
            head->setName("node_own_head");
            head->setScale(kHeadScale);
            base_->addChild(head);
            ownHead_ = head.get();
        }
    }
    if (ownHead_) placeAbove(*ownHead_, held_);
    const double y = levels_[static_cast<size_t>(held_ - 1)].node->getPositionY();
    // Uses the same screen height as initUI gave the scroll area, so the held level lands in the
    // middle unless it is too near an end.
    scrollPercent_ = guanpin_rules::scrollPercent(y, gDisplay.newFrameSize.height);
    scroll_->jumpToPercentVertical(*scrollPercent_);
}

int64_t GuanPinView::getLastCount() const {
    return static_cast<int64_t>(
        uieasy::getLastTimeById(Value(uieasy::getGPConfig().ChallengeTimesID)));
}

// Shows the challenges left and sets up the reset countdown. A reset time of 0 means there is
// none: resetAt_ is emptied, the clock shows zeros and the tick does nothing.
void GuanPinView::setChallengeTime() {
    labLastTime_->setString(std::to_string(getLastCount()));
    const int64_t reset = counterEntry(uieasy::getGPConfig().ChallengeTimesID, 3);
    resetAt_ = reset > 0 ? std::optional<int64_t>(reset) : std::nullopt;
    labResetTime_->setString(guanpin_rules::resetClock(resetAt_ ? *resetAt_ - now() : 0));
}

void GuanPinView::tickResetTime() {
    if (!resetAt_) return;
    const int64_t left = *resetAt_ - now();
    labResetTime_->setString(guanpin_rules::resetClock(left));
    if (left > 0) return;
    // The counter reset on the server: the full allowance until the next record says otherwise.
    const int64_t reset = counterEntry(uieasy::getGPConfig().ChallengeTimesID, 3);
    // Takes a new reset time only if it lies ahead. Otherwise resetAt_ is emptied and the next
    // tick returns at once, so the full allowance is written one time and does not overwrite a
    // later count every second.
    resetAt_ = reset > now() ? std::optional<int64_t>(reset) : std::nullopt;
    labLastTime_->setString(std::to_string(allowance_));
}

// Must run again whenever ladderData_ is replaced. The setting is in hours; when it is missing, 0
// hours make the end equal to the timer itself.
void GuanPinView::resetProtectTimer() {
    protectEnd_ = guanpin_rules::protectionEnd(
        ladderData_, static_cast<double>(setting("DOMINATE_PROTECT_TIME", 0)));
}

// Runs every second, and also hides the label once the protection has ended or the held level is
// below the top.
void GuanPinView::maxLvProtectCountDown() {
    const std::optional<std::string> text =
        guanpin_rules::protectionText(held_, protectEnd_, now());
    labProtect_->setVisible(text.has_value());
    if (text) labProtect_->setString(*text);
}

// Fetches the players of a level and then stacks the info panel. The view is checked first, so no
// request goes out for a panel that could not open.
void GuanPinView::requestListInfo(int64_t level) {
    if (!viewBuilt(kInfoView, formatText("node%d", level), MissingView::Tip)) return;
    send(*this, kLevelList, {Value(level)}, [level](Screen& s, const Value& data) {
        // A reply without a list becomes an empty table, so the panel always receives a table
        // here.
        const Value list =
            data.isTable() && data.get("list").isTable() ? data.get("list") : makeTable();
        Value end = s.protectEnd_ ? Value(*s.protectEnd_) : Value();
        // The panel takes these by position: ladder, level shown, level held, players, protection
        // end. The held level and the end are read when the reply arrives, not at the tap.
        stackFromControl(
            "node_item", kInfoView,
            {Value::object(Ref<engine::Node>(&s)), Value(level), Value(s.held_), list, end});
    });
}

void GuanPinView::onAddChallengeTime() {
    // A purchase is refused while a challenge is left, and after that when the bought count has
    // reached its limit. With one challenge left the player gets the first tip even if no purchase
    // remains.
    if (getLastCount() >= 1) {
        uieasy::showTip(langtool::getStr("ui_military_no_challenge_time_can_buy"));
        return;
    }
    const int64_t buyId = uieasy::getGPConfig().BuyChallengeID;
    if (counterEntry(buyId, 1) >=
        static_cast<int64_t>(uieasy::getFunctionTimesData(Value(buyId)))) {
        uieasy::showTip(langtool::getStr("ui_military_buy_challenge_max_time"));
        return;
    }
    onBuyChallTime();
}

// Opens the price box and, once confirmed, sends the purchase. `continuation` runs after a
// successful purchase; a declined box, a failed request or a closed screen drops it.
void GuanPinView::onBuyChallTime(std::function<void()> continuation) {
    if (buyPending_) return;
    const int64_t buyId = uieasy::getGPConfig().BuyChallengeID;
    const int64_t perPurchase = setting("GRADE_BUY_MAX_CHALL_TIME", 1);
    // The box calls back later, when the screen may be gone, so it holds a weak reference and
    // checks it before use.
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::priceCheck(
        Value(buyId), Value(kPriceId), makeMap({{"index", 1}}),
        [perPurchase](double amount, const std::string& currency, double bought, double allowed) {
            return langtool::formatStr("ui_military_buy_challenge_time",
                                       static_cast<int64_t>(amount), currency, perPurchase,
                                       static_cast<int64_t>(std::min(bought, allowed)));
        },
        [weak, continuation](bool ok) {
            auto* s = dynamic_cast<Screen*>(weak.get());
            // buyPending_ is tested again because another purchase may have started while this box
            // was open.
            if (!ok || !s || s->buyPending_) return;
            // Set before sending, so a second confirmation cannot send a second request. Both
            // reply handlers clear it; a path that did not would block buying until the screen is
            // created again.
            s->buyPending_ = true;
            send(
                *s, kBuy, {},
                [continuation](Screen& screen, const Value&) {
                    screen.buyPending_ = false;
                    // The counter is redrawn before the continuation runs, and an empty
                    // continuation must be skipped because calling one throws.
                    screen.setChallengeTime();
                    if (continuation) continuation();
                },
                [](Screen& screen) {
                    screen.buyPending_ = false;
                    return true;
                });
        });
}

void GuanPinView::onDungeonEnd(Args args) {
    // The message is sent for other battles too, so those of another instance are ignored.
    if (args.empty() || args[0] != Value(uieasy::getGPConfig().JSInstanceId)) return;
    const Value before = gvars.get("gpLevel");
    // Shows the rank held before the battle while the animation plays. The range leaves out 0,
    // which has no icon, and 15, from which there is no promotion.
    if (before.isNumber() && before.asNumber() >= 1 && before.asNumber() <= 14)
        uieasy::loadGPLevelIcon(imgHead_, before);
    const bool won = args.size() > 1 && args[1].truthy();
    if (!won) return;
    if (const std::optional<std::string> name = guanpin_rules::promotionAnimation(before)) {
        // Removes the animation of an earlier promotion, so that two never stand on top of each
        // other.
        nodeUpAni_->removeAllChildren();
        Ref<engine::SkeletonAnimation> ani = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_GP_PATH, kUpAnimation, kUpAnimation));
        // A missing skeleton or animation name is logged and skipped; the reset below still
        // follows.
        if (ani && ani->hasAnimation(*name)) {
            ani->setName(std::string(kUpAnimation));
            ani->setAnimation(0, *name, false);
            nodeUpAni_->addChild(ani);
            playedPromotion_ = *name;
        } else {
            logf(LogLevel::Warn, kTag, "the promotion skeleton has no animation {}", *name);
        }
    }
    // The record is read after a delay, so the left panel and the ladder keep the old rank while
    // the animation runs and then change together.
    viewSchedule(
        [this] {
            resetData();
            return false;
        },
        0, kResetDelay);
}

// Gives the world rectangle of a level's icon as it stands now, or nothing for a level off the
// ladder. It does not scroll, so the result goes out of date once the ladder moves.
std::optional<engine::Rect> GuanPinView::setGuideGuanpinInView(const Value& level) {
    if (!level.isNumber()) return std::nullopt;
    const int64_t n = level.toInt();
    if (n < 1 || n > static_cast<int64_t>(kLevels)) return std::nullopt;
    engine::Button* icon = levels_[static_cast<size_t>(n - 1)].icon;
    if (!icon) return std::nullopt;
    // The bounding box includes the icon's scale, so the enlarged level gets a matching rectangle.
    // A 100 by 80 icon centred on (400, 300) gives the corner (350, 260).
    const engine::Size size = icon->getBoundingBox().size;
    engine::Node* parent = icon->getParent();
    const engine::Vec2 centre =
        parent ? parent->convertToWorldSpace(icon->getPosition()) : icon->getPosition();
    return engine::Rect{centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                        size.height};
}

std::optional<newbie_guide::Focus> GuanPinView::guideFocus(std::string_view kind, const Value& x,
                                                           const Value&) {
    if (kind != "guanpin") return std::nullopt;
    const std::optional<engine::Rect> rect = setGuideGuanpinInView(x);
    if (!rect) return std::nullopt;
    return newbie_guide::Focus{*rect, Value("btn_icon"), x};
}

void GuanPinView::tapTeam() {
    stackFromControl("btn_buzhen", kSelectHeros, {Value(uieasy::getGPConfig().TZInstanceId)});
    postMsg("MsgGuideClick", Value("btn_buzhen"));
}

// Opens the worship view for the top official. While nobody holds the top level there is no
// `playerId`, and the tap does nothing.
void GuanPinView::tapTopOfficial() {
    const Value dominate = ladderData_.isTable() ? ladderData_.get("dominate") : Value();
    const Value id = dominate.isTable() ? dominate.get("playerId") : Value();
    if (id.isNil()) return;
    stackFromControl("lab_guanpin15_name", kWorshipView, {id});
}

void GuanPinView::tapHelp() {
    stackFromControl("btn_help", kHelpView, {makeMap({{"startId", std::string(kHelpStart)}})});
}

void GuanPinView::tapReplays() {
    if (!viewBuilt(kReplayView, "bnt_zhanbao", MissingView::Tip)) return;
    const int64_t kind = game::REPLAY_TYPE["guanPin"];
    send(*this, kReplays, {Value(kind)}, [kind](Screen&, const Value& data) {
        // Lists count from 1, so an empty first entry means there is no replay to show.
        if (!data.isTable() || data.get(1).isNil()) {
            uieasy::showTip(langtool::getStr("tip_no_replay"));
            return;
        }
        if (gGameUI) gGameUI->stackUI(kReplayView, {data, Value(kind)});
    });
}

// Plays a won promotion without a battle by sending the same message a real one ends with. gpLevel
// must be set first, because onDungeonEnd reads the earlier rank from it.
void GuanPinView::tapUp() {
    gvars.set("gpLevel", Value(held_));
    postMsg("onDungeonEnd", Value(uieasy::getGPConfig().JSInstanceId), Value(true));
}

// Lowers the rank on this screen alone, without touching the record, so the next resetData brings
// the real level back. It stops at 0, the lowest value the drawing methods accept.
void GuanPinView::tapDown() {
    if (held_ <= 0) return;
    --held_;
    setLeftUI();
    setRightUI();
}
