/*
 * Drives two tiered recharge screens from opening through claiming to closing. A shared base turns
 * the activity's rows and the player's progress into tiers, builds the tabs and sends claims for
 * day rows, while the subclasses draw the chosen tab. State flows one way: derive() replaces the
 * progress and tiers, then the widgets are redrawn from them, so a redraw without a fresh derive()
 * shows old state. Nodes must be bound before onCreate, which runs openCommon, buildTabs and then
 * chooseTab. Tab positions count from 1, and chosen_ is the position later refreshes return to.
 */
#include "views/activity/activity_tiers.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spinetool.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_pieces.h"

namespace {

// Namespace-scope objects, so both view names are registered during static initialisation, before
// a screen can be opened by name.
const mvc::ViewRegistration<Activity151> k151{Activity151::kViewName};
const mvc::ViewRegistration<Activity306> k306{Activity306::kViewName};

constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kHandbookView = "city.card.handbookitem";
constexpr int kDarkType = 1;
constexpr double kTabGap = 1;
constexpr double kTipSize = 36;
// This and the next constant are indexes into ui::TEXT_COLOR, not colour values.
constexpr int64_t kShortColour = 2;
constexpr int64_t kReachedColour = 6;
constexpr double kDayIconScale = 0.75;
constexpr double kDayIconX = 10;
constexpr double kDayIconGap = 5;
constexpr double kPanel1Scale = 0.9;
constexpr double kPanel3Scale = 0.7;
constexpr double kPanelGap = 10;
constexpr double kHeroScale = 0.6;
constexpr double kLightScale = 0.5;
constexpr std::string_view kChestFigure = "chest3";
constexpr std::string_view kShowcasePath = "res/spine/draw_card/draw_card_ui/draw_card_ui_%s.skel";
constexpr std::array<std::string_view, 4> kHeroMoves = {"attack", "skill1", "skill2", "skill3"};

// The cast gives null when the node is not a T, so callers test the result before using it.
template <class T = engine::Node>
T* part(engine::Node& root, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(root, path));
}

using nodetool::setShown;

bool onDesktop() {
    return app::PLATFORM == app::Platform::Windows;
}

void openRecharge(std::string_view control) {
    stackFromControl(control, kRechargeView);
}

// Adds the icons to `holder` without clearing it, so callers that redraw must empty it first. The
// returned pointers are borrowed from `holder` and die with its children; they are meant for
// immediate layout.
std::vector<engine::Node*> rewardIcons(engine::Node& holder, const Value& rewards, double scale,
                                       bool heroTips = true) {
    std::vector<engine::Node*> icons;
    uieasy::ItemIconParams params;
    params.light1 = true;
    for (const auto& [id, count] : offers::rewardPairs(rewards)) {
        Ref<engine::Node> icon;
        const int64_t type = tsv::commonRow("item", id).getInt("itemType", 0);
        // With heroTips off, card and skin rewards get a plain icon, while other item types keep
        // the one with a tip.
        const bool noTip =
            !heroTips && (type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["Skin"]);
        icon = noTip ? uieasy::createItem(id, count, Value(0), params)
                     : activity::tipItemIcon(id, count, params);
        // A reward whose icon can't be made is skipped, so the result may be shorter than the
        // reward list and must not be matched to it by index.
        if (!icon) continue;
        icon->setScale(scale);
        holder.addChild(icon);
        icons.push_back(icon.get());
    }
    return icons;
}

}  // namespace

// ---- Shared

void TierScreen::openCommon(Args args, engine::Button& close, engine::ListView& tabs,
                            engine::Button& tabTemplate) {
    // Re-arms onClose, which does nothing while this flag is set.
    closed_ = false;
    activityId_ = offers::argAt(args, 0);
    isPopUP_ = offers::argAt(args, 2).truthy();
    liTag_ = &tabs;
    btnTemplate_ = &tabTemplate;
    // The lookup by name keeps a second opening of the same view from stacking another swallow
    // layer.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(close, [this](const widgetex::ClickPayload&) { onClose(); });
    // Must come before buildTabs and any drawing, since both read tiers_ and progress_.
    derive();
}

// Recomputes the data and touches no widget, so callers redraw afterwards. It replaces tiers_ as a
// whole: references into its rows or heads must not be kept across a call.
void TierScreen::derive() {
    progress_ = uieasy::activityProgress(activityId_);
    tiers_ = offers::deriveTiers(uieasy::activityRows(activityId_));
}

// Turns a tab position counted from 1 into a tier. With three shown tiers, position 3 reads
// shown[2], while position 0 and position 4, where the chest tab sits, give nothing.
std::optional<int64_t> TierScreen::tierOfTab(size_t position) const {
    if (position < 1 || position > tiers_.shown.size()) return std::nullopt;
    return tiers_.shown[position - 1];
}

// Rebuilds the tab list from clones of the hidden template: the shown tiers in order, then the
// chest tab if asked for and a maximum-award row exists. The chest tab has to be last, because
// tierOfTab recognises it by a position beyond the shown tiers.
void TierScreen::buildTabs(bool chestTab) {
    btnTemplate_->setVisible(false);
    liTag_->removeAllItems();
    liTag_->setItemsMargin(kTabGap);
    liTag_->setScrollBarEnabled(false);
    tabs_.clear();
    std::vector<std::string> names;
    for (int64_t tier : tiers_.shown)
        names.push_back(tiers_.heads[tier].name);
    if (chestTab && tiers_.maxAward) {
        // Field 3 of the maximum-award row is the tab's label. A value that isn't a string gives
        // an empty label, but the tab is still added.
        const Value name = tiers_.maxAward->row.get(int64_t{3});
        names.push_back(name.isString() ? std::string(name.asString()) : std::string());
    }
    for (const std::string& name : names) {
        Ref<engine::Button> tab = refCast<engine::Button>(btnTemplate_->clone());
        if (!tab) continue;
        // Taken before the push, so the first tab gets 1. The click handler captures it by value
        // and keeps its own position.
        const size_t position = tabs_.size() + 1;
        tab->setVisible(true);
        tab->setName("btn_tag_" + std::to_string(position));
        if (auto* label = part<engine::Text>(*tab, "lab_name")) label->setString(name);
        widgetex::onClick(*tab,
                          [this, position](const widgetex::ClickPayload&) { chooseTab(position); });
        liTag_->pushBackCustomItem(tab);
        tabs_.push_back(tab.get());
    }
}

// Ignores positions outside 1 to tabs_.size(). chosen_ is stored before showTab runs, because
// claim handlers and refreshes read it later; the shared highlighter counts from 0, hence position
// - 1.
void TierScreen::chooseTab(size_t position) {
    if (position < 1 || position > tabs_.size()) return;
    chosen_ = position;
    offers::chooseTab(tabs_, position - 1, tabLabels());
    showTab(position);
}

// Redraws the current tab by choosing it again. If chosen_ no longer fits, for example 0 or 5 with
// four tabs, it falls back to the first.
void TierScreen::refreshTab() {
    if (tabs_.empty()) return;
    chooseTab(chosen_ >= 1 && chosen_ <= tabs_.size() ? chosen_ : 1);
}

// Sends the claim for one row index. On a reply it shows the reward, derives and only then calls
// `done`, so the callback can redraw from the new progress. Without a network object nothing is
// sent and `done` doesn't run.
void TierScreen::claim(int64_t index, std::function<void(const Value&)> done) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this, done](const Value& reply) {
            // A reply without a reward skips the popup, but the state is still derived and `done`
            // still runs.
            const Value reward = reply.get("data").get("reward");
            if (!reward.isNil()) uieasy::showAwards(reward);
            derive();
            done(reply);
        },
        {activityId_, Value(index)}, ReplyOwner(this));
}

// Call this after the tabs and panels are built, because the handlers redraw them through
// onRefresh. Each handler derives first so that the redraw sees current progress.
void TierScreen::listenForRefresh() {
    regMsg("push_functionType_13", [this](std::string_view, Args) {
        derive();
        onRefresh();
    });
    if (onDesktop())
        regMsg("currencyRefresh", [this](std::string_view, Args) {
            derive();
            onRefresh();
        });
}

// `difference` is negative while the player is short, and its size is the missing amount: -18 is
// printed as 18 plus the currency word. Zero counts as reached.
void TierScreen::showTip(engine::Node& holder, double difference, std::string_view reachedKey,
                         int64_t reachedColour) {
    holder.removeAllChildren();
    std::string text;
    int64_t colour = kShortColour;
    if (difference < 0) {
        text =
            langtool::formatStr(Value("activity151_recharge_tip"),
                                numberToText(Value(-difference)) + langtool::getStr(Value("yuan")));
    } else {
        // An empty key means no text once the threshold is reached; the holder was already
        // cleared, so the old tip is gone.
        if (reachedKey.empty()) return;
        text = langtool::getStr(Value(reachedKey));
        colour = reachedColour;
    }
    const ui::Color c = ui::TEXT_COLOR[colour];
    if (Ref<engine::RichText> tip =
            richtext::createByStr(text, kTipSize, engine::Color3B{c.r, c.g, c.b})) {
        tip->setName("tip");
        holder.addChild(tip);
    }
}

// Runs its body once per opening. tabs_ holds raw pointers to the list's items, so it is cleared
// together with the list, and beforeClose lets the subclass detach its own nodes before the view
// is closed.
void TierScreen::onClose() {
    if (closed_) return;
    closed_ = true;
    liTag_->removeAllItems();
    tabs_.clear();
    beforeClose();
    offers::closeOffer(*this, isPopUP_, activity::ChainExit::Next);
}

// ---- 151

void Activity151::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    liTag_ = bind<engine::ListView>("li_tag");
    btnTemplate_ = bind<engine::Button>("btn_template");
    panelReward_ = bind<engine::Widget>("panel_reward");
    panelMax_ = bind<engine::Widget>("panel_max");
    liAwards_ = bind<engine::ListView>("panel_reward.li_awards");
    templateReward_ = bind<engine::Widget>("template_reward");
    panelGo_ = bind<engine::Button>("panel_reward.btn_go");
    nodeTip_ = bind("node_tip");
    nodeBoxSpine_ = bind("panel_max.node_box_spine");
    maxReceived_ = bind("panel_max.img_received");
}

void Activity151::onCreate(Args args) {
    // Clears the opening lock so that a reopened screen accepts chest taps.
    opening_ = false;
    openCommon(args, *btnClose_, *liTag_, *btnTemplate_);
    templateReward_->setVisible(false);
    widgetex::onClick(*panelGo_, [](const widgetex::ClickPayload&) { openRecharge("btn_go"); });
    // The node is bound as a plain Node, so the chest becomes tappable only if it is really a
    // Widget.
    if (auto* touch = dynamic_cast<engine::Widget*>(nodeBoxSpine_)) {
        touch->setTouchEnabled(true);
        widgetex::onClick(*touch, [this](const widgetex::ClickPayload&) { tapChest(); });
    }
    buildTabs(true);
    // The chest is built before the first tab is chosen, since that tab may be the chest tab,
    // whose drawing refreshes the chest.
    buildChest();
    refreshChest();
    // Both panels start hidden; choosing a tab shows the right one, and with no tabs neither
    // appears.
    panelReward_->setVisible(false);
    panelMax_->setVisible(false);
    if (!tabs_.empty()) chooseTab(1);
    listenForRefresh();
    doEnterAni();
}

// Draws a tier tab as a list of day rows, rebuilt from the template on every call, or switches to
// the chest panel when the position has no tier.
void Activity151::showTab(size_t position) {
    const std::optional<int64_t> tier = tierOfTab(position);
    panelReward_->setVisible(tier.has_value());
    panelMax_->setVisible(!tier);
    if (!tier) {
        refreshChest();
        return;
    }
    const offers::TierHead head = tiers_.heads[*tier];
    const double difference = offers::tierDifference(progress_, head.limitPrice);
    const bool reached = difference >= 0;
    liAwards_->removeAllItems();
    liAwards_->setItemsMargin(0);
    liAwards_->setScrollBarEnabled(false);
    for (const offers::TierRow& r : tiers_.rows[*tier]) {
        Ref<engine::Widget> item = refCast<engine::Widget>(templateReward_->clone());
        if (!item) continue;
        item->setVisible(true);
        item->setName("day_" + std::to_string(r.day));
        if (auto* day = part<engine::Text>(*item, "lab_day"))
            day->setString(langtool::formatStr(Value("which_day"), r.day));
        if (engine::Node* holder = nodetool::get(*item, "node_reward")) {
            holder->removeAllChildren();
            double x = kDayIconX;
            // Lays icons left to right from x = 10. Two icons 100 wide scale to 75: the first is
            // placed at 47.5, x moves to 90, and the second lands at 127.5.
            for (engine::Node* icon : rewardIcons(*holder, r.row.get(int64_t{5}), kDayIconScale)) {
                const double w = icon->getContentSize().width * kDayIconScale;
                icon->setPosition({x + w / 2, 0});
                x += w + kDayIconGap;
            }
        }
        // The three row widgets exclude one another: the recharge button below the threshold, the
        // claim button once reached, and the received mark after claiming.
        const bool claimed = offers::rowClaimed(progress_, r.index);
        if (auto* go = part<engine::Button>(*item, "btn_go")) {
            go->setVisible(!reached);
            widgetex::onClick(*go, [](const widgetex::ClickPayload&) { openRecharge("btn_go"); });
        }
        if (auto* get = part<engine::Button>(*item, "btn_get")) {
            get->setVisible(reached && !claimed);
            // A reached but future day keeps its claim button visible, only disabled and dimmed.
            const bool open = offers::dayHasCome(progress_, *tier, r.day);
            get->setEnabled(open);
            get->setBright(open);
            // Copied because `r` is a loop reference, while the handler runs long after the loop,
            // when the rows may have been replaced.
            const int64_t index = r.index;
            widgetex::onClick(*get, [this, index](const widgetex::ClickPayload&) {
                // claim has already derived here. refreshChest writes the maximum award's tip into
                // node_tip, and the tab redraw that follows puts this tier's tip back.
                claim(index, [this](const Value&) {
                    refreshChest();
                    refreshTab();
                });
            });
        }
        setShown(nodetool::get(*item, "img_get"), reached && claimed);
        liAwards_->pushBackCustomItem(item);
    }
    showTip(*nodeTip_, difference, "activity151_has_recharged_tip", kReachedColour);
}

// Recreates the light at depth 0 and the chest above it at depth 1. Both pointers are reset
// because the children they pointed to were just removed; with no maximum award they stay null,
// which the other chest methods allow for.
void Activity151::buildChest() {
    nodeBoxSpine_->removeAllChildren();
    chest_ = nullptr;
    light_ = nullptr;
    if (!tiers_.maxAward) return;
    const engine::Size box = nodeBoxSpine_->getContentSize();
    uieasy::SpineParams light;
    light.anim = "gaojizhuanguang5";
    light.loop = true;
    light.name = "spine_light";
    if (Ref<engine::SkeletonAnimation> l = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, "item_pinzhi", "item_pinzhi"), light)) {
        l->setPosition({box.width / 2, box.height / 2});
        nodeBoxSpine_->addChild(l, 0);
        light_ = l.get();
    }
    uieasy::SpineParams figure;
    figure.anim = "baoxiang_1";
    figure.loop = false;
    figure.name = "spine_box";
    if (Ref<engine::SkeletonAnimation> c = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, "chest", kChestFigure), figure)) {
        c->setPosition({box.width / 2, box.height / 2});
        nodeBoxSpine_->addChild(c, 1);
        chest_ = c.get();
    }
}

// Matches the chest to the progress: baoxiang_4 when received, a looping baoxiang_2 when it can be
// opened, otherwise the animation it already has. Comparing the current name first avoids
// restarting an animation on each refresh.
void Activity151::refreshChest() {
    const bool received = offers::maxAwardReceived(tiers_, progress_);
    // While opening_ is set, the chest's animation is left alone; replacing it could stop the
    // "open" event that sends the claim from arriving.
    if (chest_ && !opening_) {
        if (received) {
            if (chest_->getCurrentAnimationName() != "baoxiang_4")
                spinetool::play(chest_, "baoxiang_4");
        } else if (offers::maxAwardCanOpen(tiers_, progress_) &&
                   chest_->getCurrentAnimationName() != "baoxiang_2") {
            spinetool::play(chest_, "baoxiang_2", spinetool::Loop::Yes);
        }
    }
    setShown(light_, !received);
    setShown(maxReceived_, received);
    // Field 2 of the maximum-award row is its threshold; a missing row or a value that isn't a
    // number counts as 0.
    const double threshold =
        tiers_.maxAward ? numberOf(tiers_.maxAward->row.get(int64_t{2})).value_or(0) : 0;
    // The empty key leaves the tip blank once the threshold is reached, so the colour passed here
    // goes unused.
    showTip(*nodeTip_, offers::tierDifference(progress_, threshold), "", kReachedColour);
}

// A tap does nothing without a maximum award, during an opening or after receipt. Below the
// threshold it previews the rewards in field 5; otherwise it starts the opening animation, whose
// event sends the claim.
void Activity151::tapChest() {
    if (!tiers_.maxAward || opening_ || offers::maxAwardReceived(tiers_, progress_)) return;
    const offers::TierRow row = *tiers_.maxAward;
    if (!offers::maxAwardCanOpen(tiers_, progress_)) {
        activity::previewChest(offers::rewardMap(row.row.get(int64_t{5})));
        return;
    }
    if (!chest_) return;
    // Locks out further taps and animation changes until the server replies or reports an error.
    opening_ = true;
    uieasy::playSound(ui::SOUND_NAME["open_chest"]);
    spinetool::play(chest_, "baoxiang_3");
    const int64_t index = row.index;
    chest_->setEventListener([this, index](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        // The animation may raise other events; "open" is the one that leads to the claim.
        if (e.name != "open" || !chest_) return;
        chest_->setEventListener({});
        if (!gGameNet) return;
        gGameNet->doServerLogicWithErrorHandle(
            "activity/getReward",
            [this, index](const Value& reply) {
                // Must be cleared before refreshChest, which would otherwise skip the switch to
                // baoxiang_4.
                opening_ = false;
                const Value reward = reply.get("data").get("reward");
                if (!reward.isNil()) uieasy::showAwards(reward);
                derive();
                refreshChest();
                if (index == 1 && gGameSdk)
                    gGameSdk->eventTracking({}, GameSdk::EventName::FirstCostGift);
            },
            [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                // Releases the lock after a failed claim so that the chest can be tapped again.
                opening_ = false;
                return true;
            },
            {activityId_, Value(index)}, ReplyOwner(this));
    });
}

void Activity151::onRefresh() {
    refreshTab();
    refreshChest();
}

void Activity151::beforeClose() {
    liAwards_->removeAllItems();
    // The listener captures this screen, so it is detached before the view closes.
    if (chest_) chest_->setEventListener({});
}

// ---- 306

void Activity306::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    liTag_ = bind<engine::ListView>("li_tag");
    btnTemplate_ = bind<engine::Button>("btn_template");
    btnGet_ = bind<engine::Button>("btn_get");
    btnGo_ = bind<engine::Button>("btn_go");
    panel1_ = bind<engine::Widget>("panel_reward_1");
    panel3_ = bind<engine::Widget>("panel_reward_3");
    nodeTip_ = bind("node_tip");
    nodeBig_ = bind("node_big");
    lightBg_ = bind("img_light_bg");
    touch_ = bind<engine::Widget>("panel_touch_skill");
}

void Activity306::onCreate(Args args) {
    // Forgets the last showcase id; otherwise showShowcase would treat the same id as already on
    // display and draw nothing.
    showcase_ = Value();
    openCommon(args, *btnClose_, *liTag_, *btnTemplate_);
    widgetex::onClick(*btnGo_, [](const widgetex::ClickPayload&) { openRecharge("btn_go"); });
    widgetex::onClick(*touch_, [this](const widgetex::ClickPayload&) { touchHero(); });
    lightBg_->removeAllChildren();
    uieasy::SpineParams light;
    light.anim = "stand";
    light.loop = true;
    light.name = "spine_light";
    light.scale = kLightScale;
    if (Ref<engine::SkeletonAnimation> l = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, "circle_card_activity", "circle_card_activity"),
            light)) {
        const engine::Size box = lightBg_->getContentSize();
        l->setPosition({box.width / 2, box.height / 2});
        lightBg_->addChild(l);
    }
    buildTabs(false);
    // Everything that depends on a tier starts hidden, and stays so if there are no tabs.
    panel1_->setVisible(false);
    panel3_->setVisible(false);
    btnGet_->setVisible(false);
    btnGo_->setVisible(false);
    if (!tabs_.empty()) chooseTab(1);
    listenForRefresh();
    doEnterAni();
}

// Draws one tier: the shared buttons, then the panel that fits its row count, then the tip.
void Activity306::showTab(size_t position) {
    const std::optional<int64_t> tier = tierOfTab(position);
    if (!tier) return;
    const std::vector<offers::TierRow>& rows = tiers_.rows[*tier];
    const double difference = offers::tierDifference(progress_, tiers_.heads[*tier].limitPrice);
    const bool reached = difference >= 0;
    size_t claimed = 0;
    for (const offers::TierRow& r : rows)
        if (offers::rowClaimed(progress_, r.index)) ++claimed;
    // The row a claim would take now, or nothing when no day can be claimed.
    const std::optional<offers::TierRow> target = offers::targetDay(tiers_, *tier, progress_);
    btnGo_->setVisible(!reached);
    // With three rows and one claimed, the button stays visible, but it is enabled only if another
    // day is open now. It disappears when all three are claimed.
    btnGet_->setVisible(reached && claimed < rows.size());
    btnGet_->setEnabled(target.has_value());
    btnGet_->setBright(target.has_value());
    // The tier and day are looked up again at tap time, so the claim follows the current tab and
    // progress, not those of this drawing.
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) {
        const std::optional<int64_t> t = tierOfTab(chosen_);
        if (!t) return;
        const std::optional<offers::TierRow> day = offers::targetDay(tiers_, *t, progress_);
        if (day) claim(day->index, [this](const Value&) { refreshTab(); });
    });
    panel1_->setVisible(false);
    panel3_->setVisible(false);
    // Tiers with other row counts show neither panel, only the buttons and tip.
    if (rows.size() == 1) showPanel1(rows.front());
    if (rows.size() == 3) showPanel3(rows);
    showTip(*nodeTip_, difference,
            rows.size() <= 1 ? "activity151_has_recharged_tip_1" : "activity151_has_recharged_tip",
            kShortColour);
}

// Fills the single-row panel: rewards, then the showcase and featured hero described by field 4.
// The early returns are normal endings for rows without that data.
void Activity306::showPanel1(const offers::TierRow& row) {
    panel1_->setVisible(true);
    setShown(nodetool::get(*panel1_, "img_received"), offers::rowClaimed(progress_, row.index));
    if (engine::Node* holder = nodetool::get(*panel1_, "node_rewards")) {
        holder->removeAllChildren();
        // Tips are off for cards and skins here; the detail buttons below open the handbook for
        // the featured one.
        uieasy::centerDistributeItems(
            rewardIcons(*holder, row.row.get(int64_t{5}), kPanel1Scale, false), {0, 0},
            {kPanelGap, 0});
    }
    engine::Node* spine = nodetool::get(*panel1_, "node_spine");
    auto* cardDetail = part<engine::Button>(*panel1_, "btn_card_detail");
    auto* skinDetail = part<engine::Button>(*panel1_, "btn_skin_detail");
    // The panel is reused between tiers, so the old hero and detail buttons are cleared before any
    // return below can leave them behind.
    if (spine) spine->removeAllChildren();
    setShown(cardDetail, false);
    setShown(skinDetail, false);
    if (auto* label = part<engine::Text>(*panel1_, "sm_first_charge_rewards")) {
        const ui::Color c = ui::TEXT_COLOR[kReachedColour];
        label->setTextColor({c.r, c.g, c.b, 255});
    }
    const Value field4 = row.row.get(int64_t{4});
    if (field4.isNil()) return;
    // Field 4 is a list: entry 1 is the showcase id and entry 2 is the item id of the featured
    // card or skin.
    const Value list = checkTableData(field4).data;
    if (!list.get(int64_t{1}).isNil()) showShowcase(list.get(int64_t{1}));
    const Value itemId = list.get(int64_t{2});
    const Value item = tsv::commonRow("item", itemId);
    if (!item.isTable()) return;
    const int64_t type = item.getInt("itemType", 0);
    Value cardId;
    uieasy::SpineParams params;
    params.scale = kHeroScale;
    params.name = "spine_card";
    if (type == game::ITEM_TYPE["Card"]) {
        cardId = itemId;
        if (cardDetail) {
            cardDetail->setVisible(true);
            widgetex::onClick(*cardDetail, [cardId](const widgetex::ClickPayload&) {
                stackFromControl("btn_card_detail", kHandbookView, {cardId});
            });
        }
    } else if (type == game::ITEM_TYPE["Skin"]) {
        // For a skin, the card comes from the item's attribute1 and the item id itself selects the
        // skin. For a card, the item id is the card id.
        cardId = item.get("attribute1");
        if (itemId.isNumber()) params.skinId = itemId.toInt();
        if (skinDetail) {
            skinDetail->setVisible(true);
            widgetex::onClick(*skinDetail, [cardId, itemId](const widgetex::ClickPayload&) {
                stackFromControl("btn_skin_detail", kHandbookView, {cardId, itemId});
            });
        }
    } else {
        return;
    }
    if (!spine) return;
    if (Ref<engine::SkeletonAnimation> hero = uieasy::createBigHeroSpine(cardId, params)) {
        // touchHero finds the hero by this name under node_spine, so the two must match.
        hero->setName("spine_card");
        spine->addChild(hero);
    }
}

// Fills three fixed slots, one per row. Each slot is cleared before the row check, so nothing
// remains from the previous tier.
void Activity306::showPanel3(const std::vector<offers::TierRow>& rows) {
    panel3_->setVisible(true);
    for (int64_t i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        engine::Node* received = nodetool::get(*panel3_, "img_received_" + n);
        engine::Node* holder = nodetool::get(*panel3_, "node_rewards_" + n);
        setShown(received, false);
        if (holder) holder->removeAllChildren();
        // The label uses the slot number, not the row's own day.
        if (auto* day = part<engine::Text>(*panel3_, "lab_day_" + n))
            day->setString(langtool::formatStr(Value("which_day"), i));
        if (static_cast<size_t>(i) > rows.size()) continue;
        const offers::TierRow& r = rows[static_cast<size_t>(i) - 1];
        if (holder)
            uieasy::centerDistributeItems(rewardIcons(*holder, r.row.get(int64_t{5}), kPanel3Scale),
                                          {0, 0}, {kPanelGap, 0});
        setShown(received, offers::rowClaimed(progress_, r.index));
        const Value field4 = r.row.get(int64_t{4});
        if (!field4.isNil()) {
            const Value first = checkTableData(field4).data.get(int64_t{1});
            // Rows share one showcase node, so if several name different ids, the last one stays.
            if (!first.isNil()) showShowcase(first);
        }
    }
}

// An id already on display is left alone, which keeps its animation running through refreshes.
void Activity306::showShowcase(const Value& id) {
    if (!showcase_.isNil() && showcase_ == id) return;
    nodeBig_->removeAllChildren();
    showcase_ = id;
    uieasy::SpineParams params;
    params.anim = "stand";
    params.loop = true;
    params.name = "spine_big";
    params.scale = numberOf(id) == 4.0 ? 0.9 : 1.1;
    // The id completes the file path: 4 loads draw_card_ui_4.skel, at scale 0.9 instead of the
    // usual 1.1.
    if (Ref<engine::SkeletonAnimation> big =
            uieasy::createCommonSpine(formatText(kShowcasePath, textOrNumberText(id)), params))
        nodeBig_->addChild(big);
}

// Plays a random move on the featured hero, then returns it to its idle. Without a hero, as in
// tiers that name no card or skin, the tap does nothing.
void Activity306::touchHero() {
    auto* hero =
        dynamic_cast<engine::SkeletonAnimation*>(nodetool::get(*panel1_, "node_spine.spine_card"));
    if (!hero) return;
    std::string_view move = kHeroMoves[static_cast<size_t>(
        generalRandom().nextInt(0, static_cast<int64_t>(kHeroMoves.size()) - 1))];
    // Not every hero has all the moves, so a missing one is replaced by "attack" or "skill1" at
    // even odds.
    if (!hero->hasAnimation(move)) move = generalRandom().nextInt(0, 1) == 0 ? "attack" : "skill1";
    hero->setAnimation(0, move, false);
    hero->setToSetupPose();
    // Queued on the same track, so the looping idle begins after the move has played once.
    hero->addAnimation(0, "stand", true);
}
