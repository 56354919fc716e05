/*
 * Drives one tower screen from three inputs: the floor table, the player's record and the messages
 * around a battle. resetData derives the floor state that the refresh methods draw from, so it has
 * to run before them. A finished battle is drawn in two passes, first with the floor count from
 * before the fight, then with the record's own count, which lets a win animate from the old floor
 * to the new one. Delayed steps and animation listeners hold the view weakly and do nothing once
 * it is gone.
 */
#include "views/city/liliansuo/liliansuo_wdsy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "config/tower.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/city/liliansuo/liliansuo_wdsy_common.h"
#include "views/common/host_request.h"
#include "views/common/select_heros/select_heros_battle.h"

namespace {

namespace act = engine::actions;

const mvc::ViewRegistration<WDSYView> kRegistration{WDSYView::kViewName};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kFightView = "city.liliansuo.liliansuo_wdsy_fight";
constexpr std::string_view kSweepView = "common.sweep";
constexpr int kGuards = 8;
constexpr double kDefaultBodyHeight = 213;
constexpr double kNameDrop = 10;
constexpr double kBuffScale = 0.38;
constexpr double kChestScale = 1.25;
// A quarter turn every 6 seconds, so the light needs 24 seconds for a full circle.
constexpr double kLightTurn = 90;
constexpr double kLightTurnTime = 6;
constexpr double kTeamScale = 0.7;
constexpr double kWalkSpeed = 1.5;
constexpr double kFadeTime = 0.1;
constexpr double kBubbleAngle = -30;
constexpr double kBubbleScale = 0.85;
constexpr double kBubblePulse = 0.83;
constexpr double kBubbleOpen = 0.15;
constexpr double kBubbleBeat = 0.2;
constexpr int kBubbleBeats = 6;  // 0.15 s + 6 x 0.4 s: the bubble closes 2.55 s in
constexpr double kBubbleClose = 0.1;
constexpr double kBubbleClosed = 0.5;

}  // namespace

// Binding also puts slots_ back in node-name order, which nextFloor rotates as the column
// advances. Node names count from 1 and the array from 0, so img_floor_3 lands in slots_[2].
void WDSYView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    panelCantTouch_ = bind<engine::Widget>("panel_cant_touch");
    btnSd_ = bind<engine::Button>("btn_sd");
    btnPassAll_ = bind<engine::Button>("btn_pass_all");
    labFloor_ = bind<engine::Text>("dijiceng");
    imgFog_ = bind<engine::ImageView>("panel_effect.img_frog");
    imgTitle_ = bind<engine::ImageView>("panel_up.img_title");
    for (int k = 1; k <= kSlots; ++k)
        slots_[static_cast<size_t>(k - 1)] =
            bind<engine::ImageView>(formatText("panel_floor.img_floor_%s", k));
    nodeEnemy_ = bind<engine::Widget>("node_enemy");
    enemyName_ = bind<engine::Text>("node_enemy.lab_name");
    enemyPlate_ = bind<engine::ImageView>("node_enemy.img_name_bg");
    bubble_ = bind<engine::ImageView>("node_enemy.img_bubble");
    bubbleText_ = bind<engine::Text>("node_enemy.img_bubble.lab_dialog");
    nodeReward_ = bind("node_reward");
    nodeBox_ = bind<engine::Widget>("node_reward.node_box");
    rewardFloor_ = bind<engine::Text>("node_reward.lab_floor");
    rewardLight_ = bind<engine::ImageView>("node_reward.node_box.img_light");
    nodeTeam_ = bind("node_team");
}

void WDSYView::onBeforeInit() {
    useParentAsBg_ = 3;
}

int64_t WDSYView::instanceId() const {
    return liliansuo::towerInfo(tower_).instanceId;
}

// Picks the tower, wires the controls and registers the battle messages. It is written to stand
// being run again on the same object: the old chest figure is removed, the slot positions are kept
// and closed_ is cleared.
void WDSYView::onCreate(Args args) {
    const Value given = args.empty() ? Value() : args[0];
    // A missing, non-numeric or out-of-range argument falls back to tower 1, so tower_ stays
    // within 1 to kTowers for the lookups that use it.
    tower_ = given.isNumber() && given.toInt() >= 1 && given.toInt() <= liliansuo::kTowers
                 ? given.toInt()
                 : 1;
    closed_ = false;
    widgetex::onClick(
        *btnEnd_,
        [this](const widgetex::ClickPayload&) {
            // onClose may drop the last other reference to the view, and postMsg still needs the
            // object afterwards.
            Ref<ViewBase> keep(this);
            onClose();
            postMsg("MsgGuideClick", Value("btn_end"));
        },
        kClickInterval, TapSound("back"));
    panelCantTouch_->setVisible(false);

    rows_ = tsv::common(config::towerTable(tower_));
    const ::Table* table = rows_.tablePtr();
    // Without floor rows there is nothing to draw. The exit button is already wired at this point,
    // while the battle messages are not yet registered.
    if (!table || table->length() == 0) {
        logf(LogLevel::Warn, kLogTag, "tower {}: no floor rows", tower_);
        liliansuo::closeNextFrame(*this);
        return;
    }

    imgTitle_->loadTexture(std::string(liliansuo::towerInfo(tower_).title));
    imgFog_->loadTexture(formatText("datu_yq/shenyuan_db_%s_fenwei.astc", tower_));
    // The home positions are read once, while each image still stands in its own slot. After
    // nextFloor the images have traded places, so a second reading would mix the slots up.
    if (!slotPosKept_) {
        for (size_t k = 0; k < slots_.size(); ++k)
            slotPos_[k] = slots_[k]->getPosition();
        slotPosKept_ = true;
    }
    widgetex::onClick(*btnSd_, [this](const widgetex::ClickPayload&) { tapSweep(); });
    btnPassAll_->setVisible(developerAids());
    if (developerAids())
        widgetex::onClick(*btnPassAll_, [this](const widgetex::ClickPayload&) {
            // On a finished tower this asks for the floor after the last one, which passAll
            // answers with a plain redraw and no request.
            passAll(isMax_ ? maxFloorNum_ + 1 : passFloorNum_ + 1);
        });

    if (chestSpine_) chestSpine_->removeFromParent();
    uieasy::SpineParams chest;
    chest.name = "spine_baoxiang";
    chest.scale = kChestScale;
    chest.anim = "baoxiang_1";
    chest.loop = true;
    chestSpine_ =
        uieasy::createCommonSpine(formatText(ui::SPINE_COMMON_PATH, "chest", "chest2"), chest);
    if (chestSpine_) {
        const engine::Size box = nodeBox_->getContentSize();
        chestSpine_->setPosition({box.width / 2, box.height / 2});
        nodeBox_->addChild(chestSpine_);
    }
    showLight(false);
    widgetex::onClick(*nodeBox_, [this](const widgetex::ClickPayload&) { tapChest(); });
    widgetex::onClick(*nodeEnemy_, [this](const widgetex::ClickPayload&) { tapGuard(); });

    // After a battle rebuild this draw is skipped and onBattleEnd does it instead. Drawing here
    // would read the record as it stands after the fight and could show the next floor before the
    // fought guard has died.
    if (onFirstInitFlag()) resetView(ResetMode::Init);

    regMsg(select_heros_battle::kOnBattleStartPrev, [this](std::string_view, Args a) {
        const Value chapter = a.size() > 0 ? a[0] : Value();
        const Value next = a.size() > 1 ? a[1] : Value();
        if (!chapter.isNumber() || chapter.toInt() != tower_) {
            logf(LogLevel::Info, kLogTag, "tower {}: battle start of {} left alone", tower_,
                 chapter.describe());
            return;
        }
        if (next.isFunction()) next.call({});
    });
    // Missing arguments become nil or false, and onBattleEnd then drops a message that has no
    // scene or floor number.
    regMsg("onDungeonEnd", [this](std::string_view, Args a) {
        onBattleEnd(a.size() > 0 ? a[0] : Value(), a.size() > 1 && a[1].truthy(),
                    a.size() > 2 ? a[2] : Value());
    });
    // The second argument is not read: an abort takes the same path as a loss.
    regMsg("onDungeonAbort", [this](std::string_view, Args a) {
        onBattleEnd(a.size() > 0 ? a[0] : Value(), false, a.size() > 2 ? a[2] : Value());
    });
    if (developerAids())
        regMsg("liliansuo_wdsy_fast_fight", [this](std::string_view, Args a) {
            fastFight(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value());
        });
}

// The answer comes from the bubble's running actions, so any other action run on bubble_ would
// also count as the entrance. It turns false when the sequence has hidden the bubble, or when
// buildGuard or winFloor stops it.
bool WDSYView::isOpening() const {
    return bubble_ && bubble_->getNumberOfRunningActions() > 0;
}

// The light turns only while it shows.
void WDSYView::showLight(bool shown) {
    // Stopped even when the light is to stay on, because refreshReward can run several times in a
    // row and a second endless rotation would add to the first and double the speed.
    rewardLight_->stopAllActions();
    rewardLight_->setVisible(shown);
    if (shown)
        rewardLight_->runAction(act::repeatForever(act::rotateBy(kLightTurnTime, kLightTurn)));
}

// closed_ lets the reset message go out once per opening, however often closing is asked for. The
// message is posted before the base class closes the view.
void WDSYView::onClose() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    postMsg("liliansuo_wdsy_entrance_reset");
    ViewBase::onClose();
}

// Derives the floor state from the number of floors passed, taken from the override if given,
// otherwise from the host's record. With 10 floors: 0 passed gives current floor 1 and isFirst_; 3
// passed gives 4; 10 passed gives 10 and isMax_, since the current floor is capped at the last
// one. The override replaces the count alone; the claimed rewards still come from the record.
void WDSYView::resetData(std::optional<int64_t> passedOverride) {
    const ::Table* table = rows_.tablePtr();
    maxFloorNum_ = table ? static_cast<int64_t>(table->length()) : 0;
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::towerModule));
    passFloorNum_ =
        passedOverride ? *passedOverride : liliansuo::numberOrZero(record.get("pos").get(tower_));
    passFloorNum_ = std::max<int64_t>(0, passFloorNum_);
    const Value claimed = record.get("rewardLine").get(tower_);
    rewardData_ = claimed.isTable() ? claimed : makeTable();
    currFloorIndex_ = std::min(passFloorNum_ + 1, maxFloorNum_);
    isMax_ = passFloorNum_ == maxFloorNum_;
    isFirst_ = passFloorNum_ == 0;
}

// The data must come first, since the three refreshes read the members it sets. The override lasts
// until the next resetData.
void WDSYView::resetView(ResetMode mode, std::optional<int64_t> passedOverride) {
    resetData(passedOverride);
    refreshColumn();
    refreshReward();
    refreshCurrentFloor(mode);
}

// Puts each slot image back at its home position and gives it the picture of its floor, ending any
// slide still running from nextFloor. Stacking order is left as it is.
void WDSYView::refreshColumn() {
    for (int k = 1; k <= kSlots; ++k) {
        engine::ImageView* image = slots_[static_cast<size_t>(k - 1)];
        image->stopAllActions();
        image->setPosition(slotPos_[static_cast<size_t>(k - 1)]);
        // The offset puts the current floor in slot 3. On floor 7 the slots stand for floors 5 to
        // 9; on floor 1 they start at -1, and a slot for which no picture kind is returned is
        // hidden.
        const std::optional<int64_t> kind =
            liliansuo::floorPictureKind(currFloorIndex_ - kMiddleSlot + k, maxFloorNum_);
        image->setVisible(kind.has_value());
        if (kind) image->loadTexture(liliansuo::floorPicture(tower_, *kind));
    }
}

// Finds the next milestone chest from a small record built out of the members instead of the
// host's record, so a passed-floor override counts here too. After a win on floor 5 the first draw
// judges the chest with 4 floors passed, and winFloor calls this again with the real count.
void WDSYView::refreshReward() {
    Value record = makeTable();
    Value pos = makeTable();
    pos.set(Value(tower_), Value(passFloorNum_));
    Value lines = makeTable();
    lines.set(Value(tower_), rewardData_);
    record.set("pos", pos);
    record.set("rewardLine", lines);
    const std::optional<config::MilestoneChest> next =
        config::milestoneChest(rows_, record, tower_);
    if (!next) {
        nodeReward_->setVisible(false);
        // With chest_ empty, tapChest and claimChest return without a request.
        chest_.reset();
        return;
    }
    nodeReward_->setVisible(true);
    rewardFloor_->setString(langtool::formatStr("tip_di_ji_ceng", next->floor));
    showLight(next->claimable);
    spinetool::play(chestSpine_.get(), next->claimable ? "baoxiang_2" : "baoxiang_1",
                    spinetool::Loop::Yes);
    // Kept for the tap handlers, so that a tap acts on the same chest and claimable state that is
    // drawn.
    chest_ = Chest{rows_.get(next->floor), next->floor, next->claimable};
}

// Shows the floor number, the guard and the hero. The guard belongs to the first floor not yet
// passed; a finished tower has none, so its node is hidden and the hero stands alone. The closing
// tip is left out on the first draw, so opening a finished tower does not raise it.
void WDSYView::refreshCurrentFloor(ResetMode mode) {
    labFloor_->setString(std::to_string(currFloorIndex_));
    if (isMax_) {
        nodeEnemy_->setVisible(false);
        layoutTeam();
        if (mode != ResetMode::Init)
            uieasy::showTip(langtool::getStr("tip_wdsy_explore_to_the_deepest"));
        return;
    }
    const Value row = rows_.get(passFloorNum_ + 1);
    if (!row.isTable()) {
        nodeEnemy_->setVisible(false);
        return;
    }
    buildGuard(row, mode);
    layoutTeam();
}

// Replaces the guard with that of the given row and resets every property that earlier animations
// may have changed. After a battle the guard just stands there, untouchable, until onBattleEnd
// decides; in the other modes it goes on to its entrance.
void WDSYView::buildGuard(const Value& floorRow, ResetMode mode) {
    nodeEnemy_->setPosition(kEnemyPos);
    // The old figures are children of nodeEnemy_, so clearing the references alone would leave
    // them on screen beside the new guard.
    if (guardSpine_) guardSpine_->removeFromParent();
    if (buffSpine_) buffSpine_->removeFromParent();
    guardSpine_ = nullptr;
    buffSpine_ = nullptr;
    const engine::Size size = nodeEnemy_->getContentSize();
    // Tables count from 1 here: this is the first field of the first enemy entry, and that card
    // stands for the whole floor.
    const Value cardId = floorRow.get("enemy").get(1).get(1);
    const Value card = tsv::commonRow("card", cardId);
    if (!card.isTable()) {
        logf(LogLevel::Warn, kLogTag, "tower {} floor {}: guard {} has no card row", tower_,
             passFloorNum_ + 1, cardId.describe());
        enemyName_->setString("");
    } else {
        uieasy::SpineParams figure;
        figure.name = "spine_hero";
        figure.scale = 1;
        figure.dir = -1;
        guardSpine_ = uieasy::createHeroSpine(cardId, figure);
        if (guardSpine_) {
            guardSpine_->setPosition({size.width / 2, 0});
            nodeEnemy_->addChild(guardSpine_);
        }
        enemyName_->setString(langtool::getStr(card.get("cardName")));
        // Name and plate sit 10 below the top of the card's body. Without a numeric height the
        // default gives 213 - 10 = 203.
        const Value body = card.get("bodyArea").get(2);
        const double height = (body.isNumber() ? body.asNumber() : kDefaultBodyHeight) - kNameDrop;
        enemyName_->setPositionY(height);
        enemyPlate_->setPositionY(height);
    }
    // A floor whose card row or figure is missing shows no floating name or plate, yet the node
    // itself stays and can still be tapped to open the floor.
    enemyName_->setVisible(guardSpine_ != nullptr);
    enemyPlate_->setVisible(guardSpine_ != nullptr);
    bubbleText_->setString(langtool::getStr(
        formatText("guard_dialog_%s", liliansuo::bubbleNumber(generalRandom().nextDouble()))));
    bubble_->setVisible(false);

    const config::FloorImmunity immunity = config::floorImmunity(floorRow);
    if (immunity != config::FloorImmunity::None) {
        const char* name = immunity == config::FloorImmunity::Magic ? "buff_mm" : "buff_wm";
        uieasy::SpineParams effect;
        effect.name = "spine_buff";
        effect.scale = kBuffScale;
        effect.loop = true;
        buffSpine_ =
            uieasy::createCommonSpine(formatText(ui::SPINE_SKILL_PATH, name, name), effect);
        if (buffSpine_) {
            buffSpine_->setPosition({size.width / 2, size.height / 2});
            nodeEnemy_->addChild(buffSpine_);
        }
    }

    // A won fight leaves the node faded to 0 opacity, and a walk-in may still be running; both
    // must be undone before the node is used for the next guard.
    nodeEnemy_->stopAllActions();
    nodeEnemy_->setOpacity(0);
    nodeEnemy_->setTouchEnabled(false);
    nodeEnemy_->setVisible(true);
    bubble_->stopAllActions();
    bubble_->setRotation(kBubbleAngle);
    // The bubble starts mirrored and tilted. As the entrance scales x from -0.85 through 0 to
    // 0.85, it appears to swing open.
    bubble_->setScale(-kBubbleScale, kBubbleScale);
    bubble_->setVisible(false);
    if (mode == ResetMode::BattleEnd) {
        nodeEnemy_->setOpacity(255);
        spinetool::play(guardSpine_.get(), "stand", spinetool::Loop::Yes);
        return;
    }
    playGuardEntrance();
}

// The guard can be tapped from the start; nothing waits for the bubble. The bubble opens, pulses
// six times, then shrinks for 0.1 s and is hidden 2.65 s in.
void WDSYView::playGuardEntrance() {
    nodeEnemy_->setOpacity(255);
    nodeEnemy_->setPosition(kEnemyPos);
    spinetool::play(guardSpine_.get(), "stand", spinetool::Loop::Yes);
    nodeEnemy_->setTouchEnabled(true);
    act::Parts steps{act::show(), act::spawn({act::rotateTo(kBubbleOpen, 0),
                                              act::scaleTo(kBubbleOpen, kBubbleScale)})};
    for (int i = 0; i < kBubbleBeats; ++i) {
        steps.push_back(act::scaleTo(kBubbleBeat, kBubblePulse));
        steps.push_back(act::scaleTo(kBubbleBeat, kBubbleScale));
    }
    steps.push_back(
        act::spawn({act::rotateTo(kBubbleClose, 0), act::scaleTo(kBubbleClose, kBubbleClosed)}));
    steps.push_back(act::hide());
    bubble_->runAction(act::sequence(std::move(steps)));
}

// Shows the hero of the player's avatar, or card 1 when the avatar is missing or yields no card
// number. A figure is reused if its name, such as hero_12, still matches and it still hangs under
// nodeTeam_, so a refresh does not reload it; others are removed.
void WDSYView::layoutTeam() {
    const Value avatar = uieasy::hostPlayer().get("avatar");
    const std::optional<uieasy::AvatarSplit> split =
        uieasy::getAvatarSeprateId(avatar.isNil() ? Value(1) : avatar);
    const Value hero = split && split->cardId.isNumber() ? split->cardId : Value(1);
    const std::string wanted = "hero_" + hero.describe();
    std::vector<Ref<engine::SkeletonAnimation>> kept;
    for (const Ref<engine::SkeletonAnimation>& figure : teamFigures_) {
        if (figure->getName() == wanted && figure->getParent() == nodeTeam_)
            kept.push_back(figure);
        else
            figure->removeFromParent();
    }
    if (kept.empty()) {
        uieasy::SpineParams params;
        params.name = wanted;
        params.scale = kTeamScale;
        if (Ref<engine::SkeletonAnimation> figure = uieasy::createHeroSpine(hero, params)) {
            figure->setPosition(kTeamPos[kMiddleSlot - 1]);
            nodeTeam_->addChild(figure);
            kept.push_back(figure);
        }
    }
    teamFigures_ = std::move(kept);
    // A reused figure may still be walking from an earlier advance, so it is put back to standing
    // at normal speed.
    setTeamWalking(false);
}

void WDSYView::setTeamWalking(bool walking) {
    for (const Ref<engine::SkeletonAnimation>& figure : teamFigures_) {
        spinetool::play(figure.get(), walking ? "walk" : "stand", spinetool::Loop::Yes);
        figure->setTimeScale(walking ? kWalkSpeed : 1);
    }
}

void WDSYView::tapGuard() {
    const int64_t floor = passFloorNum_ + 1;
    const Value row = rows_.get(floor);
    // On a finished tower the floor after the last has no row, so the tap ends here.
    if (!row.isTable()) return;
    stackFromControl("node_enemy", kFightView,
                     {Value(instanceId()), Value(floor), row, Value(tower_)});
    postMsg("MsgGuideClick", Value("node_enemy"));
}

// Previews a chest not yet earned and claims an earned one after its opening animation. The guide
// message goes out first, so a guide step hears the tap whatever the chest's state.
void WDSYView::tapChest() {
    postMsg("MsgGuideClick", Value("node_box"));
    if (!chest_ || chest_->row.get("lineReward").isNil()) return;
    if (!chest_->claimable) {
        uieasy::showAwards(liliansuo::rewardMap(chest_->row.get("lineReward")), Value(false),
                           Value("tip_reward_content"));
        return;
    }
    if (!chestSpine_) {
        claimChest();
        return;
    }
    // Blocks further touches while the chest opens; claimChest lifts it.
    panelCantTouch_->setVisible(true);
    // The claim goes at the event "open", or at the opening's end when it never fires, so the
    // blocker never stays.
    auto sent = std::make_shared<bool>(false);
    // The view owns the chest figure and the figure owns its listeners, so a strong reference here
    // would form a cycle that keeps the view alive.
    const WeakRef<ViewBase> weak = weakSelf();
    auto claim = [weak, sent] {
        if (*sent) return;
        *sent = true;
        if (Ref<ViewBase> self = weak.lock()) static_cast<WDSYView&>(*self).claimChest();
    };
    chestSpine_->setEventListener([claim](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        if (e.name == "open") claim();
    });
    chestSpine_->setCompleteListener([claim](engine::TrackEntry& entry) {
        // The queued idle loop also reports completions, hence the check on the name. Whichever
        // listener comes first sets the shared flag, and the other then does nothing.
        if (entry.getAnimationName() == "baoxiang_3") claim();
    });
    spinetool::play(chestSpine_.get(), "baoxiang_3");
    spinetool::addAni(chestSpine_.get(), "baoxiang_1", spinetool::Loop::Yes);
}

void WDSYView::claimChest() {
    // Lifted before the check below, so touches come back even if the chest has gone in the
    // meantime.
    panelCantTouch_->setVisible(false);
    if (!chest_) return;
    // Worked out before sending and captured by value, because chest_ may hold another chest by
    // the time the reply arrives. The reply then rereads the record and moves on to the next
    // chest.
    const Value rewards = liliansuo::rewardMap(chest_->row.get("lineReward"));
    views::sendFromScreen<WDSYView>(weakSelf(), "tower/getLineReward",
                                    {Value(tower_), Value(chest_->floor)},
                                    [rewards](WDSYView& view, const Value&) {
                                        uieasy::showAwards(rewards);
                                        view.resetData({});
                                        view.refreshReward();
                                    });
}

void WDSYView::tapSweep() {
    // With no floor passed there is nothing to sweep.
    if (isFirst_) return;
    if (uieasy::getLastTimeById(Value(liliansuo::kTowerSweepCounter)) <= 0) {
        uieasy::showTip(langtool::getStr("tip_sd_times_not_enough"));
        return;
    }
    const Value instance(instanceId());
    const Value tower(tower_);
    // The confirm callback captures the two numbers and not the view, so it does not depend on
    // this screen still existing.
    uieasy::showMessageBox(
        makeMap({{"content", langtool::getStr("tip_whether_to_sd")},
                 {"yesText", "sm_confirm"},
                 {"noText", "sm_cancel"},
                 {"yesCb", Value::function([instance, tower](Args) {
                      stackFromControl("btn_sd", kSweepView, {instance, makeMap({{"id", tower}})});
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Draws the fought floor first, then loads the real record without drawing it. After a win on
// floor 7, resetView runs with 6 passed and shows floor 7; resetData then sets 7 passed and
// current floor 8, while the column still shows floors 5 to 9. nextFloor relies on that gap of one
// floor.
void WDSYView::onBattleEnd(const Value& scene, bool win, const Value& gate) {
    if (!gate.isNumber() || !scene.isNumber() || scene.toInt() != instanceId()) {
        logf(LogLevel::Info, kLogTag, "tower {}: battle end of scene {} gate {} ignored", tower_,
             scene.describe(), gate.describe());
        return;
    }
    resetView(ResetMode::BattleEnd, gate.toInt() - 1);
    resetData({});
    if (!win) {
        // The guard was drawn untouchable, and no entrance follows a loss, so it is opened here
        // for another try.
        nodeEnemy_->setTouchEnabled(true);
        return;
    }
    winFloor(gate);
}

// Runs the win as a chain: death animation, fade-out, short pause, nextFloor. The chest is
// refreshed at once, since the real floor count is already loaded.
void WDSYView::winFloor(const Value&) {
    bubble_->stopAllActions();
    bubble_->setVisible(false);
    if (buffSpine_) buffSpine_->setVisible(false);
    refreshReward();
    const WeakRef<ViewBase> weak = weakSelf();
    auto fade = [weak] {
        Ref<ViewBase> self = weak.lock();
        if (!self) return;
        auto& view = static_cast<WDSYView&>(*self);
        view.nodeEnemy_->runAction(
            act::sequence({act::fadeOut(kFadeTime), act::delay(kFadeTime), act::call([weak] {
                               if (Ref<ViewBase> s = weak.lock())
                                   static_cast<WDSYView&>(*s).nextFloor();
                           })}));
    };
    // Without a figure or a death animation no completion would arrive and the column would never
    // advance, so the fade starts directly.
    if (!guardSpine_ || !guardSpine_->hasAnimation("die")) {
        fade();
        return;
    }
    auto once = std::make_shared<bool>(false);
    // Other animations on the figure complete too, such as the looping stand, and a second fade
    // would advance the column twice; hence the name check and the flag.
    guardSpine_->setCompleteListener([fade, once](engine::TrackEntry& entry) {
        if (*once || entry.getAnimationName() != "die") return;
        *once = true;
        fade();
    });
    spinetool::play(guardSpine_.get(), "die");
}

// Moves the column on by one floor, expecting the slots to show the floor before currFloorIndex_.
// After the last floor the guard is hidden, the tip appears and the column stays where it is.
void WDSYView::nextFloor() {
    refreshCurrentFloor(ResetMode::None);
    if (isMax_) return;
    // Must follow refreshCurrentFloor, which leaves the hero standing and the guard already at its
    // final place; walking and the start position would otherwise be overwritten.
    setTeamWalking(true);
    nodeEnemy_->setPosition(kEnemyStartPos);
    nodeEnemy_->setOpacity(255);
    nodeEnemy_->runAction(act::moveTo(kMoveTime, kEnemyPos));

    // A copy, because slots_ is rewritten while the old order is still being read.
    const std::array<engine::ImageView*, kSlots> old = slots_;
    int top = 0;
    for (engine::ImageView* image : old)
        top = std::max(top, image->getLocalZOrder());
    for (size_t k = 1; k < old.size(); ++k) {
        old[k]->stopAllActions();
        old[k]->runAction(act::moveTo(kMoveTime, slotPos_[k - 1]));
        slots_[k - 1] = old[k];
    }
    // The lowest image is reused as the new highest one. Going from floor 7 to 8, the image of
    // floor 5 jumps to slot 5, is drawn above the others and loads floor 8 - 3 + 5 = 10; the other
    // four slide down a slot and keep their pictures.
    engine::ImageView* wrapped = old[0];
    wrapped->stopAllActions();
    wrapped->setPosition(slotPos_[kSlots - 1]);
    wrapped->setLocalZOrder(top + 1);
    const std::optional<int64_t> kind =
        liliansuo::floorPictureKind(currFloorIndex_ - kMiddleSlot + kSlots, maxFloorNum_);
    wrapped->setVisible(kind.has_value());
    if (kind) wrapped->loadTexture(liliansuo::floorPicture(tower_, *kind));
    slots_[kSlots - 1] = wrapped;
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            if (Ref<ViewBase> self = weak.lock())
                static_cast<WDSYView&>(*self).setTeamWalking(false);
        },
        kMoveTime);
}

// Runs the continuation first, whatever the floor is, then sends start and end back to back. The
// reply is passed to onBattleEnd with this tower's own instance, so the screen plays the same win
// as after a real battle.
void WDSYView::fastFight(const Value& floor, const Value& next) {
    if (next.isFunction()) next.call({});
    if (!floor.isNumber()) return;
    const Value tower(tower_);
    const Value f(floor.toInt());
    views::sendFromScreen<WDSYView>(
        weakSelf(), "tower/start", {tower, f}, [tower, f](WDSYView& view, const Value&) {
            views::sendFromScreen<WDSYView>(
                view.weakSelf(), "tower/end", {tower, f, Value(1)},
                [f](WDSYView& v, const Value& reply) {
                    v.onBattleEnd(Value(v.instanceId()), true, f);
                    const Value reward = reply.get("data").get("reward");
                    if (v.rows_.get(f).isTable() && uieasy::isRewardSet(reward))
                        uieasy::showAwards(reward);
                });
        });
}

// Each end reply starts the next floor, so the requests go out one after another. With 7 of 10
// floors passed it sends 8, 9 and 10; the call for 11 is out of range and redraws the screen once.
// No floor in between is drawn.
void WDSYView::passAll(int64_t floor) {
    if (floor < 1 || floor > maxFloorNum_) {
        resetView(ResetMode::None);
        return;
    }
    const Value tower(tower_);
    const Value f(floor);
    views::sendFromScreen<WDSYView>(
        weakSelf(), "tower/start", {tower, f}, [tower, f](WDSYView& view, const Value&) {
            views::sendFromScreen<WDSYView>(
                view.weakSelf(), "tower/end", {tower, f, Value(1)},
                [f](WDSYView& v, const Value&) { v.passAll(f.toInt() + 1); });
        });
}
