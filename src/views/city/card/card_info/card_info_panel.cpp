/*
 * Keeps a hero screen in step with one current hero, the entry of cardIdTB_ that currIndex_
 * selects. Paging moves the index and calls resetView, which redraws names, stars, power and
 * talents, then the right area and the model. Hub messages registered in onCreate enter the same
 * redraw methods or start the level-up, star-up and quality-up effects. The two upgrade effects
 * run between beginUpgradeEffect and endUpgradeEffect, and the end is reached through the callback
 * given to playEffectOnce. onCreate uses the bound widgets without testing them, so bindNodes has
 * to run first.
 */
#include "views/city/card/card_info/card_info_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "models/plain_models.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/sound_easy.h"
#include "uieasy/star_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spinetool.h"
#include "views/city/card/card_info/right_panel.h"

namespace {

const mvc::ViewRegistration<CardInfoPanel> kRegistration{CardInfoPanel::kViewName};

constexpr std::string_view kTag = "[CardInfoPanel]";
constexpr std::string_view kCpLabel = "lab_cp";
constexpr double kCpFontSize = 80;
// BATTLE_FNT_PATH with "zhandoushuzhi2", under res/ as the kit reads it.
constexpr std::string_view kCpFont = "res/font/zhandoushuzhi2.fnt";
constexpr double kComboGap = 2;
constexpr double kTalentGap = 10;
constexpr double kStarGap = -13;
constexpr double kStarRowStart = 14;
constexpr std::string_view kModelName = "spine_hero";
// Where createHeroTalent keeps an icon's talent row.
constexpr std::string_view kTalentRowField = "_userData";
constexpr std::string_view kStand = "stand";
// chanegHeroAnim picks one of these with equal chance and also builds the sound name from it, so a
// new entry needs a matching sound.
constexpr std::array<std::string_view, 4> kTapAnims{"attack", "skill1", "skill2", "skill3"};
// Consulted by playSpineEffect for the overlays: an animation missing from this list plays there
// once instead of repeating.
constexpr std::array<std::string_view, 5> kLoopingAnims{"celebrate", "dizziness", "fail2", "stand",
                                                        "walk"};

// The node string is the name given to the created skeleton, and playEffectOnce and hideEffects
// find it again by that name. A negative z puts it behind siblings at 0, a positive one in front.
struct EffectSpine {
    std::string_view node;
    std::string_view skeleton;
    int z;
};
constexpr std::array<EffectSpine, 4> kEffectSpines{{{"spine_back", "card_update", -1},
                                                    {"spine_front", "card_update", 1},
                                                    {"spine_jj_back", "card_update_hero", -1},
                                                    {"spine_jj_front", "card_update_hero", 1}}};
constexpr std::string_view kStarEffect = "star_gouyu";
constexpr std::string_view kStarEffectAnim = "eff_gouyu";

// Pairs the attribute name reported to the floating text with the card_attr column its growth is
// read from.
struct GrowAttr {
    std::string_view attr;
    std::string_view grow;
};
constexpr std::array<GrowAttr, 3> kGrowAttrs{
    {{"strength", "strGrow"}, {"agility", "agiGrow"}, {"intelligence", "intGrow"}}};

// Empty when there is no game model or it has already been cleaned, so callers test the result
// before reading a field.
Ref<Card> heroCard(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    return gGameModel->cards().getCard(Value(heroId));
}

bool isLooping(std::string_view anim) {
    return std::find(kLoopingAnims.begin(), kLoopingAnims.end(), anim) != kLoopingAnims.end();
}

// Null for a null parent, a missing child or a child that is not a skeleton, which lets callers
// chain lookups with a single test.
engine::SkeletonAnimation* skeletonChild(engine::Node* parent, std::string_view name) {
    engine::Node* child = parent ? parent->getChildByName(name) : nullptr;
    return dynamic_cast<engine::SkeletonAnimation*>(child);
}

// The talent tip beside the icon, placed left or right of it.
CardRightPanel* asRightPanel(engine::Node* node) {
    return dynamic_cast<CardRightPanel*>(node);
}

// Stacks the nodes downward (or rightward) from the parent's origin (or from `start`), gap
// apart.
template <class Nodes>
void stackNodes(engine::Node& parent, const Nodes& nodes, bool row, double gap, double start = 0) {
    // `at` is the edge where the next node begins, while positions are set to node centres. With
    // two nodes 40 high and a gap of -13, the first sits at y = -20, `at` becomes 27 and the
    // second sits at -47: the centres are 27 apart, so they overlap by 13.
    double at = start;
    for (const auto& n : nodes) {
        // A factory that was handed the parent may have attached its nodes already; only those
        // without a parent are added.
        if (!n->getParent()) parent.addChild(Ref<engine::Node>(&*n));
        const engine::Size s = n->getContentSize();
        n->setPosition(row ? engine::Vec2{at + s.width / 2, 0}
                           : engine::Vec2{0, -at - s.height / 2});
        at += (row ? s.width : s.height) + gap;
    }
}

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void CardInfoPanel::bindNodes() {
    // The two info blocks carry the same set of widgets under different paths. Both are bound, and
    // onCreate decides which one is visible.
    blockStd_ = bind<engine::Widget>("node_hero.node_info");
    nameStd_ = bind<engine::Widget>("node_hero.node_info.lab_name");
    qualityStd_ = bind<engine::Widget>("node_hero.node_info.img_zizhi");
    comboStd_ = bind<engine::Widget>("node_hero.node_info.node_combo");
    starsStd_ = bind<engine::Widget>("node_hero.node_info.node_star");
    blockAlt_ = bind<engine::Widget>("node_hero.node_info_2");
    nameAlt_ = bind<engine::Widget>("node_hero.node_info_2.lab_name");
    qualityAlt_ = bind<engine::Widget>("node_hero.node_info_2.img_zizhi");
    comboAlt_ = bind<engine::Widget>("node_hero.node_info_2.node_combo");
    starsAlt_ = bind<engine::Widget>("node_hero.node_info_2.node_star");
    fight_ = bind<engine::Widget>("node_hero.node_fight");
    spineNode_ = bind<engine::Widget>("node_hero.node_spine");
    tapArea_ = bind<engine::Widget>("node_hero.panel_touch");
    talents_ = bind<engine::Widget>("node_hero.node_talent");
    tipNode_ = bind<engine::Widget>("node_tip");
    highlight_ = bind<engine::Widget>("panel_highlight");
    blocker_ = bind<engine::Widget>("panel_blocker");
    rightArea_ = bind<engine::Widget>("node_right_view");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
}

void CardInfoPanel::onCreate(Args args) {
    cardIdTB_.clear();
    if (!args.empty() && args[0].isTable())
        args[0].asTable().forEachIndex(
            [&](int64_t, const Value& id) { cardIdTB_.push_back(id.toInt()); });
    // A missing index means the first hero. The value is not clamped here; getCurrCardId answers 0
    // for one outside the list.
    currIndex_ = args.size() > 1 ? args[1].toInt(1) : 1;
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { changeHeroPage(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { changeHeroPage(1); });
    widgetex::onClick(*tapArea_, [this](const widgetex::ClickPayload&) { chanegHeroAnim(); });
    // The first tap-counting window starts when the panel is created, not at the first tap.
    touchCount_ = 0;
    touchBegin_ = static_cast<int64_t>(clocks::frameTime());
    WeakRef<ViewBase> self = weakSelf();
    // The callback locks a weak handle, so it does nothing if the panel is gone by then. When an
    // upgrade has already made the skeletons, createEffectSpines returns at once.
    engine::performWithDelay(
        *this,
        [self] {
            if (Ref<ViewBase> v = self.lock()) static_cast<CardInfoPanel&>(*v).createEffectSpines();
        },
        kEffectDelay);
    highlight_->setVisible(false);
    highlight_->setLocalZOrder(kHighlightZ);
    blocker_->setVisible(false);
    // Touch handling is set up once here, because showBlocker only changes visibility.
    blocker_->setTouchEnabled(true);
    blocker_->setSwallowTouches(true);
    if (developerAids())
        widgetex::onClick(*blocker_,
                          [](const widgetex::ClickPayload&) { uieasy::showTip("触摸拦截"); });
    // The number is drawn with the bitmap font, or with a plain label when that font gives none.
    // The node tree keeps the label alive and the member only watches it. Its anchor is the middle
    // of the left edge, so a longer number grows to the right.
    if (!cpLabel_.lock()) {
        Ref<engine::Label> label = labeltool::newLabelBMF("0", kCpFontSize, kCpFont);
        if (!label) label = labeltool::newLabel("0", kCpFontSize);
        if (label) {
            label->setName(std::string(kCpLabel));
            label->setAnchorPoint({0, 0.5});
            label->setAdditionalKerning(-5);
            label->setLocalZOrder(10);
            fight_->addChild(label);
            cpLabel_ = WeakRef<engine::Node>(label.get());
        }
    }
    // Fixed for the life of the panel. resetHeroName and resetStars write only to the chosen
    // block, while resetView fills the qualification and combo icons of both.
    alternative_ = app::CHANNEL == "ulv" || app::CHANNEL == "ulvhw";
    blockStd_->setVisible(!alternative_);
    blockAlt_->setVisible(alternative_);
    registerHubMessages();
}

void CardInfoPanel::onCleanup() {
    // The scene and currSpine_ both refer to the model, so it is detached from its parent before
    // the member lets go of it.
    if (currSpine_) currSpine_->removeFromParent();
    currSpine_.reset();
}

engine::Node* CardInfoPanel::cpLabel() const {
    // The strong reference ends on return, so the pointer is good only as long as the node tree
    // holds the label. Null once the label is gone.
    Ref<engine::Node> label = cpLabel_.lock();
    return label.get();
}

void CardInfoPanel::registerHubMessages() {
    regMsg("card_info_switch_view", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isString()) {
            logf(LogLevel::Warn, kTag, "{}: a view name expected", name);
            return;
        }
        // A panel of a later change toasts and keeps the shown one.
        const std::string view = args[0].toString();
        if (!viewBuilt(view, name, MissingView::Tip)) return;
        createRightView(view);
    });
    regMsg("card_info_cant_touch", [this](std::string_view, Args args) {
        // Only a boolean true raises the blocker; a missing argument or another type lowers it.
        // The highlight message below follows the same rule.
        showBlocker(!args.empty() && args[0].isBool() && args[0].asBool());
    });
    regMsg("card_info_highlight_hero", [this](std::string_view, Args args) {
        showHighlight(!args.empty() && args[0].isBool() && args[0].asBool());
    });
    regMsg("card_info_show_cp", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        // Posted with the hero as `id` or as `cardId`.
        Value record = args[0].deepCopy();
        // Worked on a copy, since filling in the id would otherwise change the sender's table. A
        // record with cardId 7 and no id goes on with id 7; an id that is present wins.
        if (record.get("id").isNil()) record.set("id", record.get("cardId"));
        showCPChange(record);
    });
    regMsg("card_info_level_up", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        levelUpEventHandler(args[0]);
    });
    regMsg("card_info_change_attr", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        showAttrChange(args[0]);
        showCPChange(args[0]);
    });
    regMsg("card_info_star_up", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        // A message without a second argument passes nil, which endUpgradeEffect skips. The
        // quality-up message does the same.
        starUpEventHandler(args[0], args.size() > 1 ? args[1] : Value());
    });
    regMsg("card_info_quality_up", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        qualityUpEventHandler(args[0], args.size() > 1 ? args[1] : Value());
    });
    regMsg("card_skin_change_skin", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isNumber()) {
            logf(LogLevel::Warn, kTag, "{}: a skin id expected", name);
            return;
        }
        const int64_t skin = args[0].toInt();
        // The skin comes from the message and not from the card. The model is rebuilt first
        // because playHeroAnimThenStand looks it up by name, and the celebration must play on the
        // new one. Skin 0 still rebuilds the model but is not celebrated.
        resetSpine(skin);
        if (skin != 0 && args.size() > 1 && args[1].truthy()) playHeroAnimThenStand("celebrate");
        resetCp();
    });
    regMsg("hide_card_info_1", [this](std::string_view, Args) { showResourceNode(false); });
    regMsg("show_card_info_1", [this](std::string_view, Args) { showResourceNode(true); });
    // A closing view may have changed the hero's power. The card's value is compared with currCp_,
    // the number on the label, so the label is rewritten only when they differ, and without a
    // floating change.
    regMsg("MsgViewClose", [this](std::string_view, Args) {
        Ref<Card> card = heroCard(getCurrCardId());
        if (card && card->get(Value("cp")).toNumber() != currCp_) resetCp();
    });
}

// --- The redraw ---------------------------------------------------------------------------------

int64_t CardInfoPanel::getCurrCardId() const {
    // The index is 1-based: 1 reads element 0. An empty list or an index outside it gives 0
    // instead of reading past the vector.
    if (currIndex_ < 1 || currIndex_ > static_cast<int64_t>(cardIdTB_.size())) return 0;
    return cardIdTB_[static_cast<size_t>(currIndex_ - 1)];
}

void CardInfoPanel::resetView() {
    const int64_t id = getCurrCardId();
    const Value row = tsv::commonRow("card", Value(id));
    // Nothing has been touched yet at this point, so a hero without a config row or an owned card
    // leaves the whole previous drawing in place.
    if (!row.isTable() || !heroCard(id)) return;
    // card_attr is indexed by hero and then by star. The qualification is read from the entry for
    // star 1, whatever star the hero has now.
    const Value attr = alterConfigs ? alterConfigs->card_attr.get(Value(id)).get(1) : Value();
    for (engine::Widget* q : {qualityStd_, qualityAlt_})
        uieasy::loadQualificationImage(dynamic_cast<engine::ImageView*>(q),
                                       attr.get("qualification"));
    // The icons are created once per block, since a node can have only one parent. The standard
    // block stacks them downward, the alternative one in a row.
    for (engine::Widget* combo : {comboStd_, comboAlt_}) {
        combo->removeAllChildren();
        stackNodes(*combo, uieasy::createHeroComboNew(row.get("comboType")), combo == comboAlt_,
                   kComboGap);
    }
    resetHeroName();
    resetStars();
    resetCp();
    resetTalent();
    resetRightView();
    resetSpine();
}

void CardInfoPanel::resetHeroName() {
    const int64_t id = getCurrCardId();
    Ref<Card> card = heroCard(id);
    if (!card) return;
    const Value key = tsv::commonRow("card", Value(id)).get("cardName");
    // Quality goes in along with the name text, so a change of quality alone also needs this call;
    // qualityUpEventHandler makes it for that reason.
    uieasy::setColorByQuality(alternative_ ? nameAlt_ : nameStd_, key, card->get(Value("quality")));
}

void CardInfoPanel::resetStars() {
    Ref<Card> card = heroCard(getCurrCardId());
    engine::Widget* node = alternative_ ? starsAlt_ : starsStd_;
    // Cleared before the card is tested, so a hero without a card shows no stars rather than those
    // of the previous hero.
    node->removeAllChildren();
    if (!card) return;
    uieasy::StarRowParams params;
    params.node = node;
    params.star = card->get(Value("star")).toInt();
    params.scale = 1;
    const auto stars = uieasy::createHeroStars(params);
    if (!stars) return;
    // Overlapping a little: a column in the standard block, a row in the alternative one.
    stackNodes(*node, *stars, alternative_, kStarGap, alternative_ ? kStarRowStart : 0);
}

void CardInfoPanel::resetCp() {
    Ref<Card> card = heroCard(getCurrCardId());
    // currCp_ always follows the label's text, because the MsgViewClose handler relies on it to
    // notice a change. Without a card both become 0.
    currCp_ = card ? card->get(Value("cp")).toNumber() : 0;
    if (engine::Node* label = cpLabel()) labeltool::setString(*label, numberToText(currCp_));
}

void CardInfoPanel::resetTalent() {
    talents_->removeAllChildren();
    const int64_t id = getCurrCardId();
    const auto icons = uieasy::createHeroTalent(Value(id), {});
    if (!icons) return;
    stackNodes(*talents_, *icons, false, kTalentGap);
    int64_t idx = 0;
    for (const Ref<engine::ImageView>& icon : *icons) {
        // Counted before the skip below, so idx stays the icon's 1-based place in the full list.
        // If the second of three icons has no talent row, the tappable ones still send 1 and 3.
        ++idx;
        if (!icon->getUserField(kTalentRowField).isTable()) continue;
        // A plain pointer is enough, as the handler belongs to the icon itself; a strong reference
        // would make the icon keep itself alive.
        engine::ImageView* self = icon.get();
        const Value data = makeMap({{"cardId", id}, {"idx", idx}});
        widgetex::onClick(*icon, [self, data](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["talent"]), data, self,
                                 uieasy::styleLRPlacement());
        });
    }
}

void CardInfoPanel::resetSpine(std::optional<int64_t> skinId) {
    // Taps stay off until a new model is in place, and stay off if the hero has no card. Stopping
    // the actions cancels a pending end of dizziness, which would otherwise play "stand" on the
    // new model and switch touches on by itself.
    tapArea_->setTouchEnabled(false);
    tapArea_->stopAllActions();
    if (currSpine_) currSpine_->removeFromParent();
    currSpine_.reset();
    const int64_t id = getCurrCardId();
    Ref<Card> card = heroCard(id);
    if (!card) return;
    uieasy::SpineParams params;
    params.effect = true;
    // Must equal kModelName, the name under which playHeroAnimThenStand searches spineNode_.
    params.name = "spine_hero";
    params.scale = kSpineScale;
    // An explicit skin wins even when it is 0; the card's stored skin is used only when no
    // argument was given.
    params.skinId = skinId ? *skinId : card->get(Value("skin")).toInt(0);
    params.weapon = heroWearsWeapon(id) ? 1 : 0;
    currSpine_ = uieasy::createBigHeroSpine(Value(id), params);
    if (currSpine_) spineNode_->addChild(currSpine_);
    // Taps made on the previous model do not count towards making this one dizzy.
    touchCount_ = 0;
    tapArea_->setTouchEnabled(true);
}

bool CardInfoPanel::heroWearsWeapon(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return false;
    // Goes through the weapon records and compares entry 4 with the hero id. A record whose entry
    // 4 is not a number never matches, so an unset wearer is not mistaken for a hero.
    const Value weapons = gGameModel->modules().record(ModulesRecord::weaponModule);
    bool worn = false;
    if (weapons.isTable())
        weapons.asTable().forEach([&](const Value&, const Value& weapon) {
            if (weapon.isTable() && weapon.get(4).isNumber() && weapon.get(4).toInt() == heroId)
                worn = true;
        });
    return worn;
}

// --- The model's animations ---------------------------------------------------------------------

void CardInfoPanel::chanegHeroAnim() {
    // The dizzy test comes first so that each tap is counted, even when no model is shown. A tap
    // that triggers dizziness plays no attack and no sound.
    if (playHeroDizzyAnim() || !currSpine_) return;
    // Both bounds are inclusive, hence the minus one: four animations give 0 to 3.
    const auto pick = generalRandom().nextInt(0, static_cast<int64_t>(kTapAnims.size()) - 1);
    const std::string_view chosen = kTapAnims[static_cast<size_t>(pick)];
    playHeroAnimThenStand2(chosen);
    const Value cardAni = tsv::commonRow("card", Value(getCurrCardId())).get("cardAni");
    if (!cardAni.isString() || cardAni.asString().empty()) return;
    const std::string ani(cardAni.asString());
    // The sound for "attack" is stored as skill0. With cardAni "abc", an attack plays abc_skill0,
    // while skill1 plays abc_skill1 and abc_voice together.
    const std::string_view soundOf = chosen == "attack" ? "skill0" : chosen;
    uieasy::playSound(fmt::format("{}_{}", ani, soundOf));
    if (chosen == "skill1") uieasy::playSound(ani + "_voice");
}

bool CardInfoPanel::playHeroDizzyAnim() {
    ++touchCount_;
    const auto now = static_cast<int64_t>(clocks::frameTime());
    // The tap that finds the window expired opens a new one and is itself not counted. With
    // touchBegin_ at 100, a tap at 106 sets the start to 106 and the count to 0; the tenth further
    // tap up to 111 then makes the hero dizzy.
    if (now - touchBegin_ > kDizzyWindow) {
        touchBegin_ = now;
        touchCount_ = 0;
        return false;
    }
    if (touchCount_ < kDizzyTaps) return false;
    if (currSpine_) {
        // Any event handler left on the skeleton is dropped before the loop starts, so it cannot
        // react to the dizzy animation.
        spinetool::setSpriteEventHandler(currSpine_.get(), {});
        spinetool::play(currSpine_.get(), "dizziness", spinetool::Loop::Yes);
    }
    playSpineEffect("dizziness");
    tapArea_->setTouchEnabled(false);
    WeakRef<ViewBase> self = weakSelf();
    // Scheduled on tapArea_ and not on the panel, so that resetSpine can cancel it by stopping
    // that node's actions. The callback reads currSpine_ afresh instead of keeping the model it
    // started with.
    engine::performWithDelay(
        *tapArea_,
        [self] {
            Ref<ViewBase> v = self.lock();
            if (!v) return;
            auto& panel = static_cast<CardInfoPanel&>(*v);
            if (panel.currSpine_) {
                spinetool::setSpriteEventHandler(panel.currSpine_.get(), {});
                spinetool::play(panel.currSpine_.get(), kStand, spinetool::Loop::Yes);
            }
            panel.tapArea_->setTouchEnabled(true);
        },
        kDizzyTime);
    return true;
}

std::string CardInfoPanel::playHeroAnimThenStand2(std::string_view anim) {
    if (!currSpine_) return {};
    std::string played(anim);
    // A model without the requested animation gets skill1 or attack with equal chance, and the
    // overlays then follow the substitute through `played`.
    if (!currSpine_->hasAnimation(anim))
        played = generalRandom().nextInt(0, 1) ? "skill1" : "attack";
    // Going back to the setup pose clears whatever the interrupted animation left on bones and
    // slots. "stand" is queued on the same track, so it starts when the single play ends.
    currSpine_->setToSetupPose();
    currSpine_->setAnimation(0, played, false);
    currSpine_->addAnimation(0, kStand, true);
    playSpineEffect(played);
    return played;
}

void CardInfoPanel::playHeroAnimThenStand(std::string_view anim) {
    // Does not substitute another animation as the tap version does, so the caller has to name one
    // the model has.
    engine::SkeletonAnimation* model = skeletonChild(spineNode_, kModelName);
    if (!model) return;
    spinetool::setSpriteEventHandler(model, {});
    model->setAnimation(0, anim, false);
    model->addAnimation(0, kStand, true);
    playSpineEffect(anim);
}

void CardInfoPanel::playSpineEffect(std::string_view anim) {
    if (!currSpine_) return;
    for (std::string_view layer : {uieasy::kSpriteUp, uieasy::kSpriteBelow}) {
        engine::SkeletonAnimation* overlay = skeletonChild(currSpine_.get(), layer);
        if (!overlay) continue;
        // An overlay without this animation is hidden, so it does not stay on screen with the pose
        // of an earlier one.
        const bool has = overlay->hasAnimation(anim);
        if (has)
            spinetool::play(overlay, anim,
                            isLooping(anim) ? spinetool::Loop::Yes : spinetool::Loop::No);
        overlay->setVisible(has);
    }
}

// --- The right area -----------------------------------------------------------------------------

ViewBase* CardInfoPanel::getCurView() const {
    const auto& children = rightArea_->getChildren();
    // More than one child means there is no single current panel, and the answer is null just as
    // for an empty area.
    if (children.size() != 1) return nullptr;
    return dynamic_cast<ViewBase*>(children.front().get());
}

void CardInfoPanel::createRightView(std::string_view viewName) {
    if (viewName.empty()) return;
    // Asking for a panel also ends any cover left from the one before, even when the same panel is
    // only reset.
    showBlocker(false);
    showHighlight(false);
    // Taken by value: removing children changes the container, and the copied references keep the
    // shown node alive while it is being closed.
    const auto children = rightArea_->getChildren();
    if (children.size() > 1) {
        for (const Ref<engine::Node>& c : children)
            c->removeFromParent();
    } else if (children.size() == 1) {
        engine::Node* shown = children.front().get();
        CardRightPanel* panel = asRightPanel(shown);
        // The panel is reused only if it has the requested name and agrees to be reset; otherwise
        // it is closed and a new one is made below.
        if (shown->getName() == viewName && panel && panel->canReset()) {
            panel->resetView(getCurrCardId(), true);
            return;
        }
        if (auto* view = dynamic_cast<ViewBase*>(shown))
            view->onClose();
        else
            shown->removeFromParent();
    }
    if (!gGameUI) return;
    Ref<ViewBase> view = gGameUI->createView(viewName, rightArea_);
    if (!view) return;
    // Handed over before init, so the panel already has its tip node while it sets itself up.
    if (CardRightPanel* panel = asRightPanel(view.get())) panel->setTipNode(tipNode_);
    view->init({Value(getCurrCardId())});
}

void CardInfoPanel::resetRightView() {
    ViewBase* view = getCurView();
    CardRightPanel* panel = asRightPanel(view);
    if (panel && panel->canReset()) {
        panel->resetView(getCurrCardId(), true);
    } else if (view) {
        // A panel that cannot show another hero is made anew for it.
        const std::string name = view->getName();
        // The name was copied into a string first, because closing may destroy the view that owns
        // it.
        view->onClose();
        createRightView(name);
    }
}

bool CardInfoPanel::changeHeroPage(int step) {
    if (highlight_->isVisible()) return false;
    const auto n = static_cast<int64_t>(cardIdTB_.size());
    // Besides having nowhere to go, an empty list would make the remainder below divide by zero.
    if (n <= 1) return false;
    // Works on a 0-based index and adds n because % keeps the sign of a negative operand. With n =
    // 5, going back from 1 gives (0 - 1 + 5) % 5 + 1 = 5, and going forward from 5 gives (4 + 1 +
    // 5) % 5 + 1 = 1.
    const int64_t next = (currIndex_ - 1 + step % n + n) % n + 1;
    if (next == currIndex_) return false;
    currIndex_ = next;
    resetView();
    return true;
}

// --- Effects ------------------------------------------------------------------------------------

void CardInfoPanel::showBlocker(bool on) {
    blocker_->setVisible(on);
}

void CardInfoPanel::showHighlight(bool on) {
    // The order is restored on each showing, since a star-up may have left the lower one in place.
    if (on) highlight_->setLocalZOrder(kHighlightZ);
    highlight_->setVisible(on);
}

void CardInfoPanel::showCPChange(const Value& record) {
    // The label is brought up to date in any case; the floating change needs a numeric fromCp to
    // start from.
    resetCp();
    if (!record.get("fromCp").isNumber()) return;
    // The position is added to a copy, so the caller's record stays as it was. An anchor at (600,
    // 400) in world space gives a position of (500, 350).
    Value options = record.deepCopy();
    const engine::Vec2 at = tapArea_->convertToWorldSpaceAR({0, 0});
    options.set("pos", makeList({at.x - 100, at.y - 50}));
    uieasy::showZDLChange(options);
}

void CardInfoPanel::levelUpEventHandler(const Value& record) {
    uieasy::playSound(ui::SOUND_NAME["hero_lvlup"]);
    WeakRef<ViewBase> self = weakSelf();
    // The gains are shown only after `num` seconds, 0 when absent, so the record is copied in case
    // the sender changes it meanwhile.
    const Value copy = record.deepCopy();
    engine::performWithDelay(
        *this,
        [self, copy] {
            Ref<ViewBase> v = self.lock();
            if (!v) return;
            auto& panel = static_cast<CardInfoPanel&>(*v);
            panel.showAttrChange(copy);
            panel.showCPChange(copy);
        },
        record.getNumber("num", 0));
}

void CardInfoPanel::showAttrChange(const Value& record) {
    const std::vector<uieasy::AttrChange> changes = getAttrConf(record);
    if (changes.empty() || !tipNode_) return;
    uieasy::AttrChangeOptions options;
    // The model's tap area and the tip node have different local spaces, so the point goes through
    // world space.
    options.pos = tipNode_->convertToNodeSpace(tapArea_->convertToWorldSpaceAR({0, 0}));
    uieasy::showAttrChangeInfo(*tipNode_, changes, options);
}

std::vector<uieasy::AttrChange> CardInfoPanel::getAttrConf(const Value& record) const {
    std::vector<uieasy::AttrChange> changes;
    if (!record.isTable()) return changes;
    const Value id = record.get("id");
    // The item table decides which kind of record this is. A nil id gives type 0, and a type that
    // is neither card nor equipment returns the empty list.
    const Value item = id.isNil() ? Value() : tsv::commonRow("item", id);
    const int64_t type = item.getInt("itemType", 0);
    if (type == game::ITEM_TYPE["Card"]) {
        Ref<Card> card = heroCard(id.toInt());
        if (!card || !alterConfigs) return changes;
        const int64_t star = card->get(Value("star")).toInt();
        const Value stars = alterConfigs->card_attr.get(id);
        const Value now = stars.get(star);
        const bool up = record.get("up").truthy();
        // With `up`, the result is the difference between two neighbouring stars. If strGrow is 10
        // at star 3 and 12.5 at star 4, a star-3 hero reports 2.5 with `up` and 10 without. At the
        // last star there is no next row, and the list stays empty.
        const Value next = up ? stars.get(star + 1) : Value();
        if (!now.isTable() || (up && !next.isTable())) return changes;
        for (const GrowAttr& g : kGrowAttrs) {
            const double value = up ? next.getNumber(g.grow, 0) - now.getNumber(g.grow, 0)
                                    : now.getNumber(g.grow, 0);
            changes.push_back({std::string(g.attr), value});
        }
    } else if (type == game::ITEM_TYPE["Equipment"]) {
        const Value equip = tsv::commonRow("equip", id);
        if (!equip.isTable()) return changes;
        for (std::string_view attr : ui::ORDER_ATTRS) {
            const double value = equip.getNumber(attr, 0);
            if (value > 0) changes.push_back({std::string(attr), value});
        }
    }
    return changes;
}

// --- Star-up and quality-up ---------------------------------------------------------------------

void CardInfoPanel::createEffectSpines() {
    // Reached both from the delayed call in onCreate and from beginUpgradeEffect. The flag is set
    // before the loop, so a skeleton that could not be made is not tried again.
    if (effectsMade_) return;
    effectsMade_ = true;
    for (const EffectSpine& e : kEffectSpines) {
        if (spineNode_->getChildByName(e.node)) continue;
        uieasy::SpineParams params;
        params.name = std::string(e.node);
        params.loop = false;
        Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(
            formatText(ui::SPINE_CARD_PATH, e.skeleton, e.skeleton), params);
        if (!spine) continue;
        // Hidden until playEffectOnce shows it; hideEffects puts it back into this state.
        spine->setVisible(false);
        spine->setLocalZOrder(e.z);
        spineNode_->addChild(spine);
    }
}

void CardInfoPanel::playEffectOnce(std::string_view node, std::string_view anim,
                                   std::function<void()> then) {
    // A missing skeleton leaves `entry` empty. `then` is still scheduled, with a delay of 0, so an
    // upgrade never waits for an effect that cannot play.
    engine::SkeletonAnimation* spine = skeletonChild(spineNode_, node);
    Ref<engine::TrackEntry> entry;
    if (spine) {
        spine->setVisible(true);
        entry = spinetool::play(spine, anim);
    }
    if (!then) return;
    // Whichever comes first, the completion or the animation's length, ends the effect once.
    auto ended = std::make_shared<bool>(false);
    WeakRef<ViewBase> self = weakSelf();
    auto finish = [self, ended, then] {
        // The callers' `then` captures a plain `this`, so the panel must be known to exist before
        // it runs. Both copies of `finish` share the flag, and the later one returns here.
        if (*ended || !self.lock()) return;
        *ended = true;
        then();
    };
    if (entry) spine->setCompleteListener([finish](engine::TrackEntry&) { finish(); });
    engine::performWithDelay(*this, finish, entry ? entry->getDuration() : 0);
}

void CardInfoPanel::hideEffects(std::initializer_list<std::string_view> nodes) {
    for (std::string_view name : nodes) {
        engine::SkeletonAnimation* spine = skeletonChild(spineNode_, name);
        if (!spine) continue;
        // The listeners are removed so that the next play of this skeleton does not call the
        // finish of an earlier effect.
        spine->setCompleteListener({});
        spinetool::setSpriteEventHandler(spine, {});
        spine->setVisible(false);
    }
}

bool CardInfoPanel::openOverHub(std::string_view view, std::vector<Value> args) {
    // Stays empty when the view is not built, when there is no game UI or when creation fails; all
    // three take the same way out. The new panel is given this panel's parent, not the right area.
    Ref<ViewBase> panel;
    if (viewBuilt(view) && gGameUI) panel = gGameUI->createView(view, getParent());
    if (!panel) {
        // Nothing would post the highlight's end.
        showHighlight(false);
        return false;
    }
    panel->init(args);
    return true;
}

void CardInfoPanel::addStarEffect() {
    Ref<Card> card = heroCard(getCurrCardId());
    engine::Widget* stars = alternative_ ? starsAlt_ : starsStd_;
    if (!card) return;
    const int64_t star = card->get(Value("star")).toInt();
    const auto& icons = stars->getChildren();
    // The star number is used as a 1-based place in the row: star 3 takes icons[2]. A star with no
    // icon on screen gets no effect.
    if (star < 1 || star > static_cast<int64_t>(icons.size())) return;
    engine::Node* icon = icons[static_cast<size_t>(star - 1)].get();
    uieasy::SpineParams params;
    params.name = "stand";
    params.anim = std::string(kStarEffectAnim);
    params.loop = false;
    Ref<engine::SkeletonAnimation> effect = uieasy::createCommonSpine(
        formatText(ui::SPINE_CARD_PATH, kStarEffect, kStarEffect), params);
    if (!effect) return;
    const engine::Size size = icon->getContentSize();
    effect->setPosition(size.width / 2, size.height / 2);
    // As a child of the icon, the effect needs no cleanup of its own: resetStars removes it
    // together with the icons.
    icon->addChild(effect);
}

void CardInfoPanel::beginUpgradeEffect(int highlightZ) {
    showBlocker(true);
    showHighlight(true);
    // Has to follow showHighlight, which sets the order to kHighlightZ and would overwrite the
    // value passed in.
    highlight_->setLocalZOrder(highlightZ);
    tapArea_->setVisible(false);
    spineNode_->stopAllActions();
    // An upgrade may arrive before the delayed creation has run, and the effects are looked up by
    // name right after this.
    createEffectSpines();
}

void CardInfoPanel::endUpgradeEffect(const Value& done,
                                     std::initializer_list<std::string_view> effects) {
    // Runs while the blocker is still up, so touches come back only after the caller's completion
    // work. The highlight is left alone here, as it belongs to the follow-up panel.
    if (done.isFunction()) done();
    tapArea_->setVisible(true);
    showBlocker(false);
    hideEffects(effects);
}

void CardInfoPanel::starUpEventHandler(const Value& record, const Value& done) {
    if (!record.isTable()) return;
    // Taken at the start, so the success panel shows the hero that was upgraded and not whatever
    // is current when the effect ends.
    const int64_t heroId = getCurrCardId();
    beginUpgradeEffect(kStarUpHighlightZ);
    uieasy::playSound(ui::SOUND_NAME["hero_risingstar"]);
    showAttrChange(record);
    playEffectOnce("spine_front", "eff_up_qian");
    const Value copy = record.deepCopy();
    // Only the back effect carries the ending; the front one merely plays beside it. The stars are
    // redrawn at the end, so the effect added by addStarEffect can play on the old icons until
    // then.
    playEffectOnce("spine_back", "eff_up_hou", [this, heroId, copy, done] {
        openOverHub(kStarUpSuccessView, {Value(heroId)});
        showCPChange(copy);
        resetStars();
        endUpgradeEffect(done, {"spine_front", "spine_back"});
    });
    playHeroAnimThenStand("upgrade");
    addStarEffect();
}

void CardInfoPanel::qualityUpEventHandler(const Value& record, const Value& done) {
    if (!record.isTable()) return;
    beginUpgradeEffect(kHighlightZ);
    playEffectOnce("spine_jj_back", "hero_up_hou");
    const Value copy = record.deepCopy();
    // Here the front effect carries the ending. The record is copied because its id and oldData
    // are read only when the animation is over.
    playEffectOnce("spine_jj_front", "hero_up_qian", [this, copy, done] {
        openOverHub(kAdvanceView, {copy.get("id"), copy.get("oldData"),
                                   Value::function([](Args) { return Value(); })});
        showCPChange(copy);
        // The name is coloured by quality, which is what this upgrade changes, so it is redrawn
        // here in place of the stars.
        resetHeroName();
        resetCp();
        endUpgradeEffect(done, {"spine_jj_back", "spine_jj_front"});
    });
    playHeroAnimThenStand("upgrade");
}
