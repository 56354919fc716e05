/*
 * Runs the screen where gifts are given to one companion at a time and mood chests are claimed.
 * resetData takes a snapshot of levels and power and keeps the previous one beside it; the drawing
 * methods show the current values, and refreshTotalLevel compares the two to open the level-up
 * screen. Server replies and the "itemRefresh" message bring the screen up to date by reading the
 * player's records again. The order matters: initData settles the companion, resetData takes the
 * snapshot, and only then may the comparison run.
 */
#include "views/city/harem/harem_gift.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/harem.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/harem/harem_atlas.h"
#include "views/city/harem/harem_rules.h"

namespace {

const mvc::ViewRegistration<HaremGift> kRegistration{HaremGift::kViewName};

namespace act = engine::actions;

constexpr std::string_view kTag = "[harem]";
constexpr std::string_view kGive = "harem/giveGift";
constexpr std::string_view kMoodReward = "harem/getMoodReward";
constexpr std::string_view kLoveUpView = "city.harem.harem_love_up";
constexpr std::string_view kBuyView = "city.shop.shop_buy_item";
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr int64_t kRechargeVipPage = 2;
constexpr std::string_view kPile = "harem_kuizeng";
constexpr std::string_view kMoodPicture = "harem_yq/harem_kxz_%s.astc";
constexpr std::string_view kFigureSkin = "decontamination";
constexpr double kTipPop = 0.1;
constexpr double kTipPopScale = 1.1;
constexpr double kTipHold = 0.5;
constexpr double kTipFade = 0.5;
// The outline of the mood number and label by mood level.
constexpr std::array<std::string_view, 3> kMoodOutline = {"GRAY", "GREEN", "ORANGE"};

// A colour name missing from the table gives a black outline.
void setOutline(engine::Text& label, std::string_view colour) {
    const ui::Color c = ui::OUTLINE_COLOR.find(colour).value_or(ui::Color{0, 0, 0});
    label.enableOutline({c.r, c.g, c.b, 255}, ui::OUTLINE_SIZE);
}

}  // namespace

void HaremGift::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
    nodeHarem_ = bind("node_harem");
    labName_ = bind<engine::Text>("panel_info.lab_name");
    labLevel_ = bind<engine::Text>("panel_info.lab_curr_level");
    labExp_ = bind<engine::Text>("panel_info.lab_exp");
    barExp_ = bind<engine::LoadingBar>("panel_info.bar_exp");
    labProbability_ = bind<engine::Text>("panel_info.lab_probability");
    labTotal_ = bind<engine::Text>("panel_info.lab_total_level");
    labMoodNum_ = bind<engine::Text>("panel_mood.lab_mode_num");
    labMood_ = bind<engine::Text>("panel_mood.lab_mood");
    barMood_ = bind<engine::LoadingBar>("panel_mood.bar_mood");
    imgMood_ = bind<engine::ImageView>("panel_mood.img_mood");
    // Chest i sits under node_pos(i + 1), while the chest numbers passed between the methods count
    // from 1. Users of the array therefore subtract one.
    for (size_t i = 0; i < chests_.size(); ++i) {
        const std::string node = formatText("panel_mood.node_pos%d", i + 1);
        chests_[i].node = bind(node);
        chests_[i].touch = bind<engine::Widget>(node + ".panel_touch");
        chests_[i].label = bind<engine::Text>(node + ".lab_reward_num");
    }
    listGift_ = bind<engine::ListView>("panel_gift.li_gift");
    listNoGift_ = bind<engine::ListView>("panel_gift.li_no_gift");
    btnGift_ = bind<engine::Button>("panel_gift.btn_gift");
    itemTemplate_ = bind<engine::Widget>("template_item");
    panelEffect_ = bind<engine::Widget>("panel_effect");
    nodePile_ = bind("panel_effect.node_kuizeng");
    nodeLove_ = bind("panel_effect.node_love");
    panelAddTip_ = bind<engine::Widget>("panel_add_tip");
    labAdd_ = bind<engine::Text>("panel_add_tip.lab_add");
}

void HaremGift::onCreate(Args args) {
    closing_ = false;
    // While this is false, resetData has no earlier snapshot and takes the current values as the
    // old ones too. The refreshTotalLevel call below then finds no change, and opening the screen
    // never brings up the level-up screen.
    refreshed_ = false;
    allLastLevel_.reset();
    nowCp_ = Value();
    oldCp_ = Value();
    cur_ = {};
    selected_ = nullptr;
    frame_ = nullptr;
    for (ChestNode& c : chests_) {
        c.anim = nullptr;
        c.drawn = false;
        c.shown = Chest::Locked;
    }
    // 0 stands for no companion given, and initData replaces it with the first of the active list.
    cardId_ = !args.empty() && args[0].isNumber() ? args[0].toInt() : 0;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(3);
    widgetex::onClick(
        *btnEnd_,
        [this](const widgetex::ClickPayload&) {
            Ref<ViewBase> keep(this);
            onClose();
        },
        kClickInterval, TapSound("back"));
    if (gGameUI)
        if (TopBarView* bar = gGameUI->topUI()) bar->noAniEnter({});
    itemTemplate_->setVisible(false);
    // The order is fixed: initData may still choose cardId_, resetRoleInfo takes the first
    // snapshot for that companion, and refreshTotalLevel reads the totals from it.
    initData();
    initView();
    resetRoleInfo(KeepFigure::No);
    refreshGiftList();
    refreshTotalLevel();
    regMsg("itemRefresh", [this](std::string_view, Args) { onItemRefresh(); });
}

Value HaremGift::companions() const {
    return uieasy::hostModule(recordNumber(ModulesRecord::companionModule));
}

Value HaremGift::entry() const {
    return companions().get(cardId_);
}

// nowIndex_ counts from 1, so the third companion of the list gets 3. A companion that is not in
// the list gets 1, and the arrows then step from the first place.
void HaremGift::initData() {
    activeHarms_ = harem::giftOrder(companions());
    if (cardId_ == 0 && !activeHarms_.empty()) cardId_ = activeHarms_.front();
    const auto at = std::find(activeHarms_.begin(), activeHarms_.end(), cardId_);
    nowIndex_ = at == activeHarms_.end() ? 1 : static_cast<size_t>(at - activeHarms_.begin()) + 1;
    giftItems_ = harem_rules::giftItemIds();
}

// Every call moves the current snapshot into the old one. If the total rises from 12 to 13, the
// next call leaves 12 as the last level and 13 as the present one, and a further call makes both
// 13. A rise is therefore visible only until the following call, and refreshTotalLevel has to run
// before that.
void HaremGift::resetData(std::optional<int64_t> cardId) {
    if (cardId) cardId_ = *cardId;
    maxLevel_ = harem::maxFavourLevel(cardId_);
    const Value cp = uieasy::hostPlayer().get("cp");
    // Taken before nowCp_ is overwritten further down, or the old and new power would be equal.
    oldCp_ = refreshed_ ? nowCp_ : cp;
    allLastLevel_ = allNowLevel_;
    allNowLevel_ = harem::totalFavourLevel(companions());
    if (!refreshed_) allLastLevel_ = allNowLevel_;
    loveCfg_ = tsv::commonRow("harem_princess", cardId_);
    const Value e = entry();
    ModuleData next;
    next.giftExp = e.getInt("gf");
    next.gfLevel = e.getInt("gfLevel");
    // Reads cur_ while it still holds the previous snapshot, so this must stay ahead of the
    // assignment that replaces it.
    next.gfOldLevel = refreshed_ ? cur_.gfLevel : next.gfLevel;
    cur_ = next;
    nowCp_ = cp;
    refreshed_ = true;
}

void HaremGift::initView() {
    panelEffect_->setVisible(false);
    panelAddTip_->setVisible(false);
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { onLeft(); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { onRight(); });
    // The lists and effect holders are emptied before they are filled, so a repeated call does not
    // double their contents.
    listNoGift_->removeAllItems();
    for (int64_t id : harem_rules::kBuyItemIds) {
        // The cells for buying are made with a count of 0 and carry their item id in the handler.
        // They do not enter cells_, so they can never become the selected gift.
        Ref<engine::Widget> cell = createHaremItem(id, 0);
        widgetex::onClick2(*cell, [this, id](const widgetex::ClickPayload&) { onBuyGift(id); });
        listNoGift_->pushBackCustomItem(cell);
    }
    widgetex::onClick(*btnGift_, [this](const widgetex::ClickPayload&) { onGift(); });
    nodePile_->removeAllChildren();
    if (Ref<engine::SkeletonAnimation> pile = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_HAREM_PATH, kPile, kPile))) {
        pile->setName(std::string(kPile));
        // The pile and the particles are built once here and stay hidden with panelEffect_, until
        // a successful gift shows the panel.
        pile->setAnimation(0, "stand", true);
        nodePile_->addChild(pile);
    }
    nodeLove_->removeAllChildren();
    for (int n = 1; n <= 3; ++n) {
        const std::string name = formatText("love_%d", n);
        if (Ref<engine::Node> particle = spritetool::create(formatText(ui::PARTICLE_PATH, name))) {
            particle->setName(name);
            nodeLove_->addChild(particle);
        }
    }
}

// Takes a new snapshot and redraws the companion's panel. KeepFigure::Yes leaves the running
// figure alone and plays no greeting, so a gift does not restart its animation; opening the screen
// and changing companion use No.
void HaremGift::resetRoleInfo(KeepFigure keep) {
    resetData(cardId_);
    if (keep == KeepFigure::No) {
        nodeHarem_->removeAllChildren();
        const Value ani = loveCfg_.get("ordinaryAni");
        // A companion whose row names no animation leaves the holder empty, and the texts and bars
        // below are still drawn.
        if (ani.isString()) {
            const std::string name(ani.asString());
            if (Ref<engine::SkeletonAnimation> figure = engine::SkeletonAnimation::createWithFile(
                    formatText(ui::SPINE_HAREM_CARD_PATH, name, name))) {
                figure->setName("harem_figure");
                figure->setSkin(kFigureSkin);
                figure->setAnimation(0, "stand", true);
                figure->setScale(loveCfg_.getNumber("giftRoleZoom", 1));
                // The shift is a list counted from 1, with x first and y second.
                const Value shift = loveCfg_.get("giftRoleDeviation");
                figure->setPosition({shift.getNumber(1), shift.getNumber(2)});
                nodeHarem_->addChild(figure);
            }
        }
        uieasy::playCardSound(Value(cardId_), "haremVoice", kVoiceDelay, uieasy::StopAll::Yes);
    }
    labName_->setString(langtool::getStr(tsv::commonRow("card", cardId_).get("cardName")));
    labLevel_->setString(std::to_string(cur_.gfLevel));
    const harem_rules::FavourBar bar = harem_rules::favourBar(cardId_, entry());
    labExp_->setString(bar.text);
    barExp_->setPercent(bar.percent);
    labProbability_->setString(bar.probability);
    resetXinqing();
}

void HaremGift::refreshTotalLevel() {
    labTotal_->setString(std::to_string(allNowLevel_));
    // An unchanged total ends here. A rise from 12 to 13 opens the level-up screen with the old
    // total 12, the companion's old level and the old power, from which it can show the change.
    if (allNowLevel_ == allLastLevel()) return;
    stackFromControl(
        "btn_gift", kLoveUpView,
        {Value(cardId_),
         makeMap({{"allLevel", allLastLevel()}, {"gfLevel", cur_.gfOldLevel}, {"cp", oldCp_}})});
}

void HaremGift::refreshGiftList() {
    std::vector<std::pair<int64_t, int64_t>> owned;  // {item id, count}
    for (int64_t id : giftItems_) {
        const int64_t count = static_cast<int64_t>(uieasy::hostItemCount(Value(id)));
        if (count > 0) owned.push_back({id, count});
    }
    // Without a gift in hand the button is switched off and the cells for buying take the list's
    // place. Returning here also guards cells_.front() below, which needs at least one cell.
    if (owned.empty()) {
        btnGift_->setEnabled(false);
        btnGift_->setBright(false);
        listNoGift_->setVisible(true);
        listGift_->setVisible(false);
        return;
    }
    // The selection is remembered by item id because the rebuild destroys the cells. It has to be
    // read before cells_ is cleared, since selectedItemId looks the cell up there.
    const std::optional<int64_t> remembered = selectedItemId();
    // Both pointers refer to cells that removeAllItems is about to drop, and a stale frame_ would
    // be passed on to changeSelectedOnlyOneItem.
    selected_ = nullptr;
    frame_ = nullptr;
    cells_.clear();
    listGift_->removeAllItems();
    for (auto [id, count] : owned) {
        Ref<engine::Widget> cell = createHaremItem(id, count);
        widgetex::onClick2(*cell,
                           [this](const widgetex::ClickPayload& p) { onSelectItem(*p.target); });
        cells_.push_back({cell.get(), id});
        listGift_->pushBackCustomItem(cell);
    }
    // The first gift is the default. If the remembered item is still held, its new cell wins, so
    // repeated giving stays on the same item until it runs out.
    engine::Widget* again = cells_.front().first;
    for (auto& [cell, id] : cells_)
        if (remembered && id == *remembered) again = cell;
    onSelectItem(*again);
    listNoGift_->setVisible(false);
    listGift_->setVisible(true);
    btnGift_->setEnabled(true);
    btnGift_->setBright(true);
}

Ref<engine::Widget> HaremGift::createHaremItem(int64_t itemId, int64_t count) {
    Ref<engine::Widget> cell = refCast<engine::Widget>(itemTemplate_->clone());
    cell->setName(formatText("gift_%d", itemId));
    // The template is hidden in onCreate, so its clone has to be shown.
    cell->setVisible(true);
    if (engine::Node* holder = cell->getChildByName("node_item")) {
        uieasy::ItemIconParams params;
        params.iconScale = kItemScale;
        if (Ref<engine::Node> icon =
                uieasy::createItem(Value(itemId), Value(count), Value(), params)) {
            icon->setName("item_icon");
            holder->addChild(icon);
        }
    }
    if (auto* value = dynamic_cast<engine::Text*>(cell->getChildByName("lab_value")))
        value->setString(harem_rules::giftValueText(itemId));
    return cell;
}

std::optional<int64_t> HaremGift::selectedItemId() const {
    for (const auto& [cell, id] : cells_)
        if (cell == selected_) return id;
    return std::nullopt;
}

// The cell is selected even if it has no icon; only the frame then stays where it was. frame_
// carries the earlier frame into the next call, so that one item at a time is marked.
void HaremGift::onSelectItem(engine::Widget& cell) {
    engine::Node* holder = cell.getChildByName("node_item");
    engine::Node* icon = holder ? holder->getChildByName("item_icon") : nullptr;
    selected_ = &cell;
    if (icon) frame_ = uieasy::changeSelectedOnlyOneItem(icon, frame_);
}

void HaremGift::onGift() {
    if (!selected_) return;
    const std::optional<int64_t> itemId = selectedItemId();
    if (!itemId) return;
    const Value before = entry();
    // maxLevel_ belongs to the companion of the last snapshot. At the limit the player gets a tip
    // and nothing is sent, so no gift is spent.
    if (before.getInt("gfLevel") >= maxLevel_) {
        uieasy::showTip(langtool::getStr(Value("friend_level_max")));
        return;
    }
    if (!gGameNet) return;
    // Read before the request goes out, because the record is read again in the reply to find the
    // gain: 100 before and 130 after shows 30.
    const int64_t gfBefore = before.getInt("gf");
    gGameNet->doServerLogic(
        kGive,
        [this, gfBefore](const Value&) {
            // A second gift can arrive while the effect is fading. The old sequence is stopped and
            // the opacity restored, otherwise its hide step would cut the new showing short.
            panelEffect_->stopAllActions();
            panelEffect_->setVisible(true);
            panelEffect_->setOpacity(255);
            panelEffect_->runAction(
                act::sequence({act::delay(kEffectHold), act::fadeOut(kEffectFade), act::hide()}));
            const int64_t gain = entry().getInt("gf") - gfBefore;
            if (gain > 0) showAddTip(gain);
            resetData();
            resetRoleInfo(KeepFigure::Yes);
            uieasy::playCardSound(Value(cardId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(cardId_), Value(*itemId)}, ReplyOwner(this));
}

void HaremGift::onBuyGift(int64_t itemId) {
    // With purchases left today the shop opens on this item. With none, a message box offers the
    // recharge screen instead.
    if (uieasy::getLastTimeById(Value(kBuyTimesId)) > 0) {
        stackFromControl("li_no_gift", kBuyView, {Value(itemId)});
        return;
    }
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::getStr(Value("harem_buy_gift_times"))},
         {"yesText", langtool::getStr(Value("ui_vip_check_vip"))},
         {"yesCb", Value::function([](Args) {
              stackFromControl("li_no_gift", kRechargeView, {Value(), Value(kRechargeVipPage)});
              return Value();
          })},
         {"noCb", true}}));
}

// Steps back and wraps round: with 4 companions, index 1 goes to 4. onRight does the reverse, from
// 4 to 1. The empty list is refused first, since the lookup by nowIndex_ - 1 would have no element
// to read.
void HaremGift::onLeft() {
    if (activeHarms_.empty()) return;
    nowIndex_ = nowIndex_ <= 1 ? activeHarms_.size() : nowIndex_ - 1;
    onChangeRole(activeHarms_[nowIndex_ - 1]);
}

void HaremGift::onRight() {
    if (activeHarms_.empty()) return;
    nowIndex_ = nowIndex_ >= activeHarms_.size() ? 1 : nowIndex_ + 1;
    onChangeRole(activeHarms_[nowIndex_ - 1]);
}

void HaremGift::showAddTip(int64_t amount) {
    if (amount <= 0) return;
    labAdd_->setString(langtool::formatStr(Value("harem_favor"), amount));
    // A tip still running is stopped and put back to full opacity and scale 1, so each gain starts
    // from the same state. The sequence pops up and back, holds and fades, 1.2 seconds in all.
    panelAddTip_->stopAllActions();
    panelAddTip_->setVisible(true);
    panelAddTip_->setOpacity(255);
    panelAddTip_->setScale(1);
    panelAddTip_->runAction(
        act::sequence({act::scaleTo(kTipPop, kTipPopScale), act::scaleTo(kTipPop, 1),
                       act::delay(kTipHold), act::fadeOut(kTipFade), act::hide()}));
}

void HaremGift::onChangeRole(int64_t cardId) {
    // resetRoleInfo takes a second snapshot, and the pair matters. Going from a companion at level
    // 7 to one at level 3, the first call records 7 as the old level; the second replaces it with
    // 3, so the old level belongs to the companion now shown.
    resetData(cardId);
    resetRoleInfo(KeepFigure::No);
}

void HaremGift::resetXinqing() {
    const Value e = entry();
    const harem::Mood m = harem::mood(cardId_, e);
    // At least 1, because the bar's percentage divides by it and a row without `moodMax` would
    // give 0.
    const int64_t cap = std::max<int64_t>(1, loveCfg_.getInt("moodMax"));
    labMoodNum_->setString(std::to_string(m.shown));
    labMood_->setString(langtool::getStr(Value(formatText("harem_mood_level%d", m.level))));
    const std::string_view outline =
        kMoodOutline[static_cast<size_t>(std::clamp<int64_t>(m.level, 1, 3) - 1)];
    setOutline(*labMoodNum_, outline);
    setOutline(*labMood_, outline);
    // Rounded down to whole percent, so the bar is full only when the cap is reached: 33 of 120 is
    // 27.5 and shows 27.
    barMood_->setPercent(std::floor(static_cast<double>(m.shown) / static_cast<double>(cap) * 100));
    imgMood_->loadTexture(formatText(kMoodPicture, m.level));
    setMoodRewards(e.getInt("mood"));
}

// Places both chests along the mood bar and updates their labels and states. It runs on every
// redraw, so the click handler and the skeleton are set up only the first time, guarded by
// `drawn`.
void HaremGift::setMoodRewards(int64_t mood) {
    const int64_t cap = std::max<int64_t>(1, loveCfg_.getInt("moodMax"));
    const engine::Size bar = barMood_->getContentSize();
    for (int i = 1; i <= 2; ++i) {
        ChestNode& chest = chests_[static_cast<size_t>(i - 1)];
        const int64_t need = loveCfg_.getInt("rewardNeedMood" + std::to_string(i));
        const double share = static_cast<double>(need) / static_cast<double>(cap);
        // Along the bar's length from its centre.
        chest.node->setPosition(
            {barMood_->getPositionX() + bar.width * (share - 0.5), chest.node->getPositionY()});
        // The mood is cut at the cap but not at the need, so a mood of 120 with a cap of 100 and a
        // need of 80 reads "100/80".
        chest.label->setString(formatText("%s/%s", std::min(mood, cap), need));
        if (!chest.drawn) {
            chest.drawn = true;
            widgetex::onClick(*chest.touch,
                              [this, i](const widgetex::ClickPayload&) { onTouchXinqingGift(i); });
            if (Ref<engine::SkeletonAnimation> anim = engine::SkeletonAnimation::createWithFile(
                    formatText(ui::SPINE_COMMON_PATH, "chest", formatText("chest%d", i + 1)))) {
                anim->setName("ani_chest");
                anim->setScale(kChestScale);
                chest.node->addChild(anim);
                // The state's number is part of the animation name here and in playChest, so the
                // values of Chest must keep matching the skeleton's animations.
                anim->setAnimation(0, formatText("baoxiang_%d", static_cast<int>(chest.shown)),
                                   true);
                chest.anim = anim.get();
            }
        }
        playChest(chest, checkMoodRewardState(i));
    }
}

// The looping animation is changed only when the state differs, so redrawing an unchanged chest
// does not make it jump back to its first frame. The state is stored even when the skeleton could
// not be loaded.
void HaremGift::playChest(ChestNode& chest, Chest state) {
    if (chest.anim && state != chest.shown)
        chest.anim->setAnimation(0, formatText("baoxiang_%d", static_cast<int>(state)), true);
    chest.shown = state;
}

// Works the state out from the record at each call and not from what is drawn, so a tap is judged
// by the current data. Chest 1 reads chest1, and any other number reads chest2.
HaremGift::Chest HaremGift::checkMoodRewardState(int chest) const {
    const harem::Mood m = harem::mood(cardId_, entry());
    const harem::ChestState s = chest == 1 ? m.chest1 : m.chest2;
    switch (s) {
        case harem::ChestState::Claimed:
            return Chest::Claimed;
        case harem::ChestState::Claimable:
            return Chest::Claimable;
        case harem::ChestState::Locked:
            break;
    }
    return Chest::Locked;
}

void HaremGift::onTouchXinqingGift(int chest) {
    switch (checkMoodRewardState(chest)) {
        case Chest::Claimed:
            return;
        case Chest::Locked:
            // A locked chest shows what it holds and sends nothing. A row without a reward list
            // only leaves a warning in the log.
            if (const std::optional<Value> contents = harem_rules::chestContents(loveCfg_, chest))
                uieasy::showAwards(*contents, Value(false), Value(""));
            else
                logf(LogLevel::Warn, kTag, "{}: chest {} of {} holds no reward list", kViewName,
                     chest, cardId_);
            return;
        case Chest::Claimable:
            break;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        kMoodReward,
        [this, chest](const Value& reply) {
            // The chest is drawn as claimed at once, without waiting for the next redraw. The
            // awards are shown only if the reply carries a reward table.
            playChest(chests_[static_cast<size_t>(chest - 1)], Chest::Claimed);
            const Value reward = reply.get("data").get("reward");
            if (reward.isTable()) uieasy::showAwards(reward);
        },
        {Value(cardId_), Value(chest)}, ReplyOwner(this));
}

void HaremGift::onItemRefresh() {
    // The snapshot comes first, since refreshTotalLevel compares what it has just shifted. In
    // between, the gift list is rebuilt from the new counts.
    resetData();
    refreshGiftList();
    refreshTotalLevel();
}

void HaremGift::onClose() {
    // A second close, such as another tap while the first is under way, is ignored, so the
    // parent's arrows are redrawn once.
    if (closing_) return;
    closing_ = true;
    Ref<ViewBase> keep(this);
    // The parent is looked up before ViewBase::onClose takes this view down. A parent that is no
    // HaremArrowsHost is left alone.
    if (auto* host = dynamic_cast<HaremArrowsHost*>(getStackParent())) host->initView();
    ViewBase::onClose();
}
