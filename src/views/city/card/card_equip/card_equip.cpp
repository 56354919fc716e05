/*
 * Runs a hero's equipment slots: it shows what each slot lacks, fills slots singly or in bulk, and
 * advances the hero's quality once all are worn. resetData takes a snapshot of the hero into
 * slots_ and the old-hero fields, and the drawing methods read that snapshot, so a reload has to
 * come before a redraw. Wearing reloads and redraws in the reply. An advance deliberately keeps
 * the old snapshot while its animation plays, and the panel catches up when "refreshEquipUp"
 * arrives. Slot numbers are 1-based in node names and the hero's equips, 0-based in slots_ and in
 * requests.
 */
#include "views/city/card/card_equip/card_equip.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/equip_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/uitool.h"

namespace {

const mvc::ViewRegistration<CardEquipPanel> kRegistration{CardEquipPanel::kViewName};

constexpr std::string_view kTag = "[CardEquipPanel]";
constexpr std::string_view kEffectSkeleton = "unit_up";
constexpr std::string_view kBackgroundAnim = "up_d";
constexpr std::string_view kAdvanceAnim = "up_unit";
// The event inside the advance animation at which the slot icons disappear; it has to match the
// name stored in the skeleton.
constexpr std::string_view kClearEvent = "xiaoshi";
constexpr std::string_view kSlotIcon = "node_equip";
constexpr std::string_view kSlotEffect = "spine_equip";
constexpr double kMainTapLock = 1;
constexpr double kSlotTapLock = 0.3;
constexpr double kTestTapLock = 3;
constexpr double kPressScale = 0.95;
constexpr double kVoiceDelay = 0.3;
constexpr double kLevelFontSize = 32;
constexpr double kCostScale = 0.7;
constexpr double kStateOutline = 3;
constexpr int kReachedColor = 10;
constexpr int kShortColor = 9;

Ref<Card> heroCard(int64_t heroId) {
    return CardEquipPanel::heroOf(heroId);
}

int64_t held(int64_t id) {
    return static_cast<int64_t>(uieasy::getCurrencyOrItemCount(Value(id)));
}

// Gives an empty Value while the configs are not loaded, and the readers then fall back to their
// defaults.
Value advRow(int64_t heroId, int64_t quality) {
    return alterConfigs ? alterConfigs->card_adv.get(Value(heroId)).get(Value(quality)) : Value();
}

// A numeric setting takes precedence; the constant applies only when the setting is missing or not
// a number.
int64_t maxQuality() {
    const Value top = easy::settingInForce("HERO_MAX_QUALITY");
    return top.isNumber() ? top.toInt() : CardEquipPanel::kDefaultMaxQuality;
}

void setText(engine::Node* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

// Both effects come from the same skeleton and play once. The name matters for the slot effect,
// because playWearEffect looks for it under the slot by that name before making another.
Ref<engine::SkeletonAnimation> newEffect(std::string_view name) {
    uieasy::SpineParams params;
    params.name = std::string(name);
    params.loop = false;
    return uieasy::createCommonSpine(
        formatText(ui::SPINE_CARD_PATH, kEffectSkeleton, kEffectSkeleton), params);
}

}  // namespace

// An empty result means the slot needs neither the grey shader nor a label. The two numbers are
// indexes into the text and outline colour tables.
std::optional<CardEquipPanel::StateLook> CardEquipPanel::stateLook(config::EquipSlotState state) {
    using config::EquipSlotState;
    switch (state) {
        case EquipSlotState::Worn:
            return std::nullopt;
        case EquipSlotState::CanEquip:
            return StateLook{"kezhuangbei", 3, 2};
        case EquipSlotState::CanSynth:
            return StateLook{"kehecheng", 3, 2};
        case EquipSlotState::LevelTooLow:
            return StateLook{"weizhuangbei", 26, 1};
        case EquipSlotState::Missing:
            return StateLook{"wuzhuangbei", 2, 1};
    }
    return std::nullopt;
}

// --- Creation -----------------------------------------------------------------------------------

void CardEquipPanel::bindNodes() {
    // Node names count from 1 and the array from 0, so "node_1" is entry 0.
    for (int s = 1; s <= kSlots; ++s)
        slotNodes_[static_cast<size_t>(s - 1)] =
            bind<engine::Widget>("panel_equips.node_" + std::to_string(s));
    levelLine_ = bind<engine::Widget>("lab_needlevel");
    btnEquip_ = bind<engine::Button>("btn_equip");
    btnEquipText_ = bind<engine::Widget>("btn_equip.lab_name");
    autoBox_ = bind<engine::CheckBox>("cb_auto");
    autoCaption_ = bind<engine::Widget>("sm_auto_synth");
    costIcon_ = bind<engine::Widget>("node_cost");
    costCaption_ = bind<engine::Widget>("sm_need_material");
    background_ = bind<engine::SkeletonAnimation>("spine_bg");
    btnTest_ = bind<engine::Button>("btn_test");
}

void CardEquipPanel::onCreate(Args args) {
    // The flag and the box are set together because the listener below only keeps them equal from
    // the next change on.
    isAuto_ = false;
    autoBox_->setSelected(false);
    autoBox_->addEventListener(
        [this](engine::CheckBox& box, engine::CheckBoxEventType) { isAuto_ = box.isSelected(); });
    widgetex::onClick(
        *btnEquip_,
        [this](const widgetex::ClickPayload&) {
            onMainButton();
            postMsg("MsgGuideClick", Value("btn_equip"));
        },
        kMainTapLock);
    for (int s = 1; s <= kSlots; ++s)
        uitool::addUITouchEventListenerEnded(
            slotNode(s), [this, s](engine::Widget&) { onSlotPressed(s); }, kPressScale,
            uitool::Highlight::No, kSlotTapLock);
    btnTest_->setVisible(editorEnabled());
    if (editorEnabled())
        widgetex::onClick(
            *btnTest_, [this](const widgetex::ClickPayload&) { testAdvance(); }, kTestTapLock);
    background_->setVisible(false);
    // Reloads before drawing, since held items and synthesis options may have changed and redraw
    // alone would show the old snapshot.
    auto refresh = [this](std::string_view, Args) {
        resetData();
        redraw();
    };
    regMsg("refreshEquipments", refresh);
    regMsg("sweep_panel_close", refresh);
    // The advance popup posts this message when it closes, and that is how the slots of the new
    // quality come to be shown after an advance.
    regMsg("refreshEquipUp", [this](std::string_view, Args) { resetView(heroId_, false); });
    resetView(args.empty() ? 0 : args[0].toInt(), true);
}

// --- Data ---------------------------------------------------------------------------------------

void CardEquipPanel::resetView(int64_t heroId, bool) {
    // Set first, because resetData and the drawing methods find the hero through this field. The
    // force flag is ignored: every call reloads.
    heroId_ = heroId;
    resetData();
    if (!heroCard(heroId_)) {
        logf(LogLevel::Warn, kTag, "hero {} is not owned: nothing to show", heroId_);
        return;
    }
    redraw();
}

void CardEquipPanel::resetData() {
    Ref<Card> card = heroCard(heroId_);
    if (!card) {
        // With no hero the snapshot is emptied, so nothing of the previous hero can be sent or
        // drawn from it.
        slots_ = {};
        oldHero_.reset();
        return;
    }
    heroLevel_ = card->get(Value("level")).toInt(1);
    quality_ = card->get(Value("quality")).toInt(1);
    // A second Card built from the hero's data as it is now. The advance sequence hands it on as
    // the hero before the advance, so resetData must not run between the advance reply and
    // runAdvanceSequence.
    oldHero_ = makeRef<Card>();
    oldHero_->syncUpdate(card->getOriginData(), Ownership::Taken);
    oldQuality_ = uieasy::getSortQuality(Value(heroId_), Value(quality_), Value(3)).first;
    // The slot rules ask for held amounts and for the synthesis check through the two callbacks.
    // The resulting states are fixed until the next resetData.
    slots_ = config::equipSlots(advRow(heroId_, quality_), card->get(Value("equips")), heroLevel_,
                                quality_, maxQuality(), tsv::common("equip"), held, [](int64_t id) {
                                    return uieasy::getSynthEquipTree(Value(id)).canSynth;
                                });
}

Value CardEquipPanel::nextRow() const {
    return advRow(heroId_, quality_ + 1);
}

// --- Drawing ------------------------------------------------------------------------------------

void CardEquipPanel::redraw() {
    auto* line = dynamic_cast<engine::Text*>(levelLine_);
    if (line) {
        line->setFontSize(kLevelFontSize);
        // At the top quality there is no further level to reach, so a fixed text replaces the
        // comparison. Otherwise the line shows the hero's level against the needed one, and its
        // colour tells whether it is reached.
        if (slots_.atTop) {
            line->setString(langtool::getStr(Value("equip_max_desc")));
            line->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[kShortColor]));
        } else {
            line->setString(
                langtool::formatStr(Value("lab_jinjie_needlevel"), heroLevel_, slots_.needLevel));
            line->setTextColor(uieasy::parts::color4(
                ui::TEXT_COLOR[slots_.levelReached ? kReachedColor : kShortColor]));
        }
    }
    for (int s = 1; s <= kSlots; ++s)
        redrawSlot(s);
    // Undoes the lock an advance puts on the slots; they stay disabled until this redraw.
    setSlotsEnabled(true);
    redrawButton();
}

void CardEquipPanel::redrawSlot(int slot) {
    engine::Widget& node = *slotNode(slot);
    // Pressing a slot scales it to 0.95, so a redraw in the middle of a press puts it back to full
    // size.
    node.setScale(1);
    node.setVisible(true);
    // Only the icon is removed, by name. The wear effect is a child of the same node and has to
    // survive a redraw that happens while it plays.
    if (engine::Node* old = node.getChildByName(kSlotIcon)) old->removeFromParent();
    const config::EquipSlot& s = slots_.slots[static_cast<size_t>(slot - 1)];
    Ref<engine::Node> icon = s.itemId ? uieasy::createEquipIcon(Value(*s.itemId)) : nullptr;
    if (!icon) return;
    const engine::Size size = node.getContentSize();
    icon->setPosition(size.width / 2, size.height / 2);
    node.addChild(icon);
    engine::Node* label = icon->getChildByName("lab_state");
    const std::optional<StateLook> look = stateLook(s.state);
    // A worn item keeps its colours and loses its label. The icon is newly made, so there is no
    // earlier grey shader to take off.
    if (!look) {
        if (label) label->setVisible(false);
        return;
    }
    gCache.setHSLGrayShader(*icon);
    if (auto* text = dynamic_cast<engine::Text*>(label)) {
        text->setVisible(true);
        text->setString(langtool::getStr(Value(look->key)));
        text->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[look->textColor]));
        labelEffect::outline(*text, uieasy::parts::color4(ui::OUTLINE_COLOR[look->outlineColor]),
                             kStateOutline);
    }
}

// Kept apart from redrawButton so that playWearEffect can update the caption without redrawing the
// cost and the glow.
void CardEquipPanel::setButtonText() {
    setText(btnEquipText_,
            langtool::getUIStr(Value(slots_.allWorn() ? "sm_jj" : "sm_one_click_equip")));
}

void CardEquipPanel::redrawButton() {
    const bool allWorn = slots_.allWorn();
    // The top quality alone does not finish the hero: with a slot still empty the button must
    // stay, because it also does the equipping.
    const bool finished = slots_.atTop && allWorn;
    btnEquip_->setVisible(!finished);
    autoBox_->setVisible(!finished);
    autoCaption_->setVisible(!finished);
    setButtonText();
    Ref<engine::Node> glow = glow_.lock();
    if (finished) {
        background_->setVisible(true);
        spinetool::play(background_, kBackgroundAnim, spinetool::Loop::Yes);
        if (glow) glow->setVisible(false);
        costIcon_->removeAllChildren();
        costCaption_->setVisible(false);
        return;
    }
    redrawCost();
    // Ready means that all slots are worn and the level is reached. The cost is not part of it, so
    // the glow can show while the material is still short, and advance then refuses.
    const bool ready = allWorn && slots_.levelReached;
    background_->setVisible(ready);
    if (ready) spinetool::play(background_, kBackgroundAnim, spinetool::Loop::Yes);
    // The glow is made on the first ready state and afterwards only shown or hidden. The panel
    // holds it weakly, so if the node has gone, a new one is made.
    if (ready && !glow) {
        glow = uieasy::addDefBtnEffect(btnEquip_);
        if (glow) glow_ = WeakRef<engine::Node>(glow.get());
    }
    if (glow) glow->setVisible(ready);
}

void CardEquipPanel::redrawCost() {
    costIcon_->removeAllChildren();
    const Value next = nextRow();
    // A missing next row, as past the last quality, gives id 0, which counts as no cost and hides
    // the caption.
    const int64_t id = next.getInt("costItemId", 0);
    const bool item = id > 0 && tsv::commonRow("item", Value(id)).isTable();
    costCaption_->setVisible(item);
    if (!item) return;
    uieasy::ItemIconParams params;
    // The required amount goes in as the total and the held amount as the count, with comparison
    // switched on, so the icon can set one against the other.
    params.total = next.getNumber("costItemNum", 0);
    params.cmp = true;
    Ref<engine::Node> icon =
        uieasy::createItem(Value(id), Value(held(id)), Value(ui::ITEM_SHOW_TYPE["common"]), params);
    if (!icon) return;
    icon->setScale(kCostScale);
    if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
        widget->setTouchEnabled(true);
        // Captures only the item id, so the handler does not depend on the panel or on a later
        // change of the snapshot.
        widgetex::onClick(*widget, [id](const widgetex::ClickPayload&) {
            stackFromControl("node_cost", kObtainWayView, {Value(id)});
        });
    }
    costIcon_->addChild(icon);
}

void CardEquipPanel::setSlotsEnabled(bool on) {
    for (engine::Widget* node : slotNodes_)
        node->setEnabled(on);
}

// --- The main button ----------------------------------------------------------------------------

void CardEquipPanel::onMainButton() {
    if (!heroCard(heroId_)) return;
    // One button serves both steps: while a slot is unworn it equips, and only a full set leads on
    // to the advance.
    if (!slots_.allWorn()) {
        oneClickEquip();
        return;
    }
    advance();
}

void CardEquipPanel::oneClickEquip() {
    // The entries are 0-based slot indexes in the form the request takes, chosen from the current
    // snapshot and the automatic synthesis box.
    const std::vector<int64_t> sent =
        config::oneClickSlots(slots_, isAuto_, heroLevel_, tsv::common("equip"), held);
    if (sent.empty()) {
        uieasy::showTip(langtool::getStr(Value("lab_not_equips")));
        return;
    }
    if (!gGameNet) return;
    // Noted before the request, since by the time of the reply the model holds the new power and
    // the difference could not be shown.
    const double oldCp = playerCp();
    Value indexes = makeTable();
    for (int64_t i : sent)
        indexes.asTable().append(Value(i));
    gGameNet->doServerLogic(
        "heros/wearEquip",
        [this, sent, oldCp](const Value&) {
            Ref<Card> card = heroCard(heroId_);
            const Value equips = card ? card->get(Value("equips")) : Value();
            std::vector<bool> worn;
            for (int64_t i : sent) {
                // The hero's equips are keyed from 1, so index 2 is looked up as 3. A missing or
                // negative entry means the slot was not filled, and the flag goes to the same
                // position in worn as the index has in sent.
                const Value e = equips.get(Value(i + 1));
                worn.push_back(e.isNumber() && e.toNumber() >= 0);
            }
            std::array<std::optional<int64_t>, kSlots> items{};
            // Copied before resetData below rebuilds slots_.
            for (size_t s = 0; s < items.size(); ++s)
                items[s] = slots_.slots[s].itemId;
            const std::vector<config::WearPowerStep> steps =
                config::wearPowerSteps(oldCp, playerCp(), worn);
            int k = 0;
            for (const config::WearPowerStep& step : steps) {
                ++k;
                // sentIndex points into sent, not at a slot: with 0, 2 and 5 sent, a sentIndex of
                // 1 gives index 2 and so slot 3.
                const int slot = static_cast<int>(sent[step.sentIndex]) + 1;
                // k starts at 1, so the first effect waits one gap and the others follow at equal
                // distances. The power message below has its own delay taken from the step.
                afterDelay(kWearEffectGap * k,
                           [slot](CardEquipPanel& panel) { panel.playWearEffect(slot); });
                const std::optional<int64_t> item = items[static_cast<size_t>(slot - 1)];
                const Value record = makeMap({{"fromCp", step.fromCp},
                                              {"toCp", step.toCp},
                                              {"id", item ? Value(*item) : Value()}});
                afterDelay(step.delay, [record](CardEquipPanel& panel) {
                    panel.postMsg("card_info_change_attr", record);
                });
            }
            // The panel shows the new state at once; the delayed effects then play over slots that
            // are already up to date.
            resetData();
            redraw();
            postMsg("card_info_show_cp", makeMap({{"cardId", heroId_}, {"fromCp", oldCp}}));
            uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(heroId_), indexes, Value(isAuto_)}, ReplyOwner(this));
}

void CardEquipPanel::advance() {
    // The check reads the hero's equips from the model, not from the snapshot. The hero is
    // dereferenced without a test here because onMainButton has just made one.
    const config::AdvanceCheck check = config::advanceCheck(advRow(heroId_, quality_), nextRow(),
                                                            heroCard(heroId_)->get(Value("equips")),
                                                            heroLevel_, maxQuality(), held);
    switch (check.refusal) {
        case config::AdvanceRefusal::SlotsNotWorn:
            // Says nothing, because onMainButton sends an incomplete set to oneClickEquip before
            // it gets here.
            return;
        case config::AdvanceRefusal::LevelTooLow:
            uieasy::showTip(langtool::formatStr(Value("lab_need_level"), slots_.needLevel));
            return;
        case config::AdvanceRefusal::AtTop:
            uieasy::showTip(langtool::getStr(Value("equip_max")));
            return;
        case config::AdvanceRefusal::CostNotCovered:
            // check.cost is read only under this refusal, the one case that is about an item and
            // its amount.
            uieasy::isThingEnough(Value(check.cost->id), Value(check.cost->count));
            return;
        case config::AdvanceRefusal::None:
            break;
    }
    if (!gGameNet) return;
    const double fromCp = playerCp();
    gGameNet->doServerLogic(
        "heros/advance",
        [this, fromCp](const Value&) {
            // No resetData here: slots_, oldHero_ and oldQuality_ must still describe the hero
            // before the advance when the sequence below passes them on. The slots are locked
            // because they show an outdated state until the next redraw.
            setText(btnEquipText_, langtool::getUIStr(Value("sm_jj")));
            setSlotsEnabled(false);
            runAdvanceSequence(fromCp);
            uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(heroId_)}, ReplyOwner(this));
}

// Plays what follows an advance reply without sending a request, so the power before and after is
// the same. Its button is wired only when the editor is enabled.
void CardEquipPanel::testAdvance() {
    setText(btnEquipText_, langtool::getUIStr(Value("sm_jj")));
    setSlotsEnabled(false);
    runAdvanceSequence(playerCp());
    uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                          uieasy::WaitPlayDone::Yes);
}

void CardEquipPanel::runAdvanceSequence(double fromCp) {
    // The complete listener below posts the matching false when the animation ends.
    postMsg("card_info_cant_touch", Value(true));
    // Sends the state before the advance along, because listeners can find only the new one in the
    // model.
    postMsg("card_info_quality_up",
            makeMap({{"fromCp", fromCp},
                     {"id", heroId_},
                     {"oldData", oldHero_ ? Value::object(oldHero_) : Value()},
                     {"oldQuality", oldQuality_}}));
    // Made once and reused for later advances. It is added to the panel's root and not to a slot,
    // so it is centred by the slot container's position plus half its size: at x 100 and width 400
    // it stands at 300.
    if (!advanceEffect_) {
        advanceEffect_ = newEffect("spine_up");
        if (advanceEffect_) {
            const engine::Node* equips = slotNode(1)->getParent();
            const engine::Size size = equips->getContentSize();
            advanceEffect_->setPosition(equips->getPositionX() + size.width / 2,
                                        equips->getPositionY() + size.height / 2);
            getResourceNode()->addChild(advanceEffect_);
        }
    }
    if (!advanceEffect_) return;
    WeakRef<ViewBase> self = weakSelf();
    advanceEffect_->setVisible(true);
    // Both listeners are set on every run, as the complete listener removes itself. They hold the
    // panel weakly, so a late call after it is gone does nothing.
    advanceEffect_->setEventListener([self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        Ref<ViewBase> v = self.lock();
        if (!v || e.name != kClearEvent) return;
        auto& panel = static_cast<CardEquipPanel&>(*v);
        // Only the icons go; the slot nodes stay, and redrawSlot fills them again later.
        for (engine::Widget* node : panel.slotNodes_)
            if (engine::Node* icon = node->getChildByName(kSlotIcon)) icon->removeFromParent();
    });
    advanceEffect_->setCompleteListener([self](engine::TrackEntry&) {
        Ref<ViewBase> v = self.lock();
        if (!v) return;
        auto& panel = static_cast<CardEquipPanel&>(*v);
        // Replacing the listener can destroy the running closure and its captures, so from here on
        // only the locals v and panel are used. v keeps the panel alive until the end.
        panel.advanceEffect_->setCompleteListener({});
        panel.postMsg("MsgGuideEvent", Value(13), Value("aniPlayEnd"));
        panel.postMsg("card_info_cant_touch", Value(false));
        panel.advanceEffect_->setVisible(false);
    });
    // Started after both listeners are in place, so that no event of the run is missed.
    spinetool::play(advanceEffect_.get(), kAdvanceAnim);
}

// --- One slot -----------------------------------------------------------------------------------

void CardEquipPanel::onSlotPressed(int slot) {
    if (slot < 1 || slot > kSlots) return;
    const config::EquipSlot& s = slots_.slots[static_cast<size_t>(slot - 1)];
    WeakRef<ViewBase> self = weakSelf();
    // The opened view gets this callback and may call it after the panel has gone, hence the weak
    // reference. Calling it is what actually wears the item.
    const Value endFunc = Value::function([self, slot](Args) {
        if (Ref<ViewBase> v = self.lock()) static_cast<CardEquipPanel&>(*v).wearSlot(slot);
        return Value();
    });
    const Value options = makeMap({{"equipBehavior", true},
                                   {"equipStatus", static_cast<int64_t>(s.state)},
                                   {"endFunc", endFunc}});
    const std::string name = "node_" + std::to_string(slot);
    // An id of -1 stands for a slot that has no item.
    stackFromControl(name, kObtainWayView, {s.itemId ? Value(*s.itemId) : Value(-1), options});
    postMsg("MsgGuideClick", Value(name));
}

void CardEquipPanel::wearSlot(int slot) {
    const config::EquipSlot& s = slots_.slots[static_cast<size_t>(slot - 1)];
    // Without an item or a table row the needed level is 0 and the level check passes.
    const int64_t need =
        s.itemId ? tsv::commonRow("equip", Value(*s.itemId)).getInt("canequipLevel", 0) : 0;
    if (heroLevel_ < need) {
        uieasy::showTip(langtool::formatStr(Value("card_touch_level_equip_tip"), need));
        return;
    }
    if (!gGameNet) return;
    const double fromCp = playerCp();
    // Copied by value, because s refers into slots_, which is rebuilt before the reply handler
    // uses the item.
    const std::optional<int64_t> item = s.itemId;
    gGameNet->doServerLogic(
        "heros/wearEquip",
        [this, slot, fromCp, item](const Value&) {
            Ref<Card> card = heroCard(heroId_);
            // The reply is checked with the 1-based slot, while the request below sends slot - 1:
            // slot 3 goes out as 2 and is read back as 3.
            const Value e = card ? card->get(Value("equips")).get(Value(int64_t{slot})) : Value();
            // The effect and the power message depend on the model showing the slot as filled; the
            // sound and the redraw below follow either way.
            if (e.isNumber() && e.toNumber() >= 0) {
                playWearEffect(slot);
                postMsg("card_info_change_attr",
                        makeMap({{"fromCp", fromCp}, {"id", item ? Value(*item) : Value()}}));
            }
            uieasy::playSound(ui::SOUND_NAME["equip"]);
            // Reloading again replaces the state that playWearEffect sets by hand with the one the
            // rules give, and redraw then also updates the cost and the glow.
            resetData();
            redraw();
            postMsg("MsgGuideClick", Value("node_" + std::to_string(slot)));
        },
        {Value(heroId_), Value(int64_t{slot - 1}), Value(isAuto_)}, ReplyOwner(this));
}

void CardEquipPanel::playWearEffect(int slot) {
    // Reloads first, since this can run from a timer, long after the snapshot was taken. The slot
    // must lie between 1 and kSlots, as it is used as an index without a test.
    resetData();
    // Forces the worn look, so the item appears in full colour beneath the effect whatever state
    // the rules gave it.
    slots_.slots[static_cast<size_t>(slot - 1)].state = config::EquipSlotState::Worn;
    setButtonText();
    redrawSlot(slot);
    engine::Widget& node = *slotNode(slot);
    // Each slot keeps its effect node after the first use, so wearing again replays it instead of
    // stacking another on top.
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(node.getChildByName(kSlotEffect));
    if (!effect) {
        Ref<engine::SkeletonAnimation> made = newEffect(kSlotEffect);
        if (!made) return;
        const engine::Size size = node.getContentSize();
        made->setPosition(size.width / 2, size.height / 2);
        // Keeps the effect above the icon, which every redraw adds again as a newer child and
        // which would otherwise cover it.
        made->setLocalZOrder(1);
        node.addChild(made);
        effect = made.get();
    }
    const config::EquipSlot& s = slots_.slots[static_cast<size_t>(slot - 1)];
    // The item's quality selects the animation: quality 4 plays "up_lv_4", and an unknown item
    // counts as quality 1.
    const int64_t quality =
        s.itemId ? tsv::commonRow("item", Value(*s.itemId)).getInt("itemQuality", 1) : 1;
    effect->setVisible(true);
    spinetool::play(effect, "up_lv_" + std::to_string(quality));
}

// Runs the step on the panel only if it still exists when the time is up. The cast holds because
// the weak reference was taken from this panel.
void CardEquipPanel::afterDelay(double seconds, std::function<void(CardEquipPanel&)> then) {
    WeakRef<ViewBase> self = weakSelf();
    engine::performWithDelay(
        *this,
        [self, then] {
            if (Ref<ViewBase> v = self.lock()) then(static_cast<CardEquipPanel&>(*v));
        },
        seconds);
}
