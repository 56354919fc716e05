/*
 * Presents one newly gained hero or weapon as a timed reveal, then hands control back to the
 * opener. Opening stores the item id and callback, hides the texts and button, fills them from the
 * config tables and builds the figure, which starts a chain of delayed steps. The chain and the
 * early exits for missing data meet in becomeReady, which sets the final state and unlocks
 * closing. initData has to run before the figure is made, because the later steps read the hero_,
 * targetId_ and qualification_ it sets.
 */
#include "views/city/pub/show_new_card_panel.h"

#include <string>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/pub_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<ShowNewCardPanel> kRegistration{ShowNewCardPanel::kViewName};

constexpr std::string_view kTag = "[ShowNewCard]";
constexpr std::string_view kBadge = "res/ui/Resources/text_yq/zz_%s.astc";
constexpr std::string_view kBadgePlaceholder = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr int64_t kFallbackSkill = 1100;
constexpr int kSkillSlots = 5;
constexpr double kVoiceDelay = 0.3;
constexpr double kIdleSeconds = 0.8;
constexpr double kSettleSeconds = 0.1;
constexpr double kTextsDelay = 0.5;
constexpr double kWidenSeconds = 0.4;
constexpr double kSlideSeconds = 0.5;
// Counted from the start of the texts at 0.8 + 0.5 = 1.3 s, as are kBadgeDelay and kButtonDelay.
// The button's delay and fade end at 1.3 + 1 + 0.5 = 2.8 s, which kReadySeconds holds as a
// separate literal, so a change here has to be repeated there.
constexpr double kSlideDelay = 0.3;
constexpr double kSlideDistance = 10;
constexpr double kBadgeDelay = 0.6;
constexpr double kButtonDelay = 1;
constexpr double kButtonFade = 0.5;
constexpr double kWeaponRestScale = 0.5;

// A text key counts as present when it is a non-empty string or any number, 0 included; nil and
// other kinds hide the label.
bool hasText(const Value& key) {
    return key.isString() ? !key.asString().empty() : key.isNumber();
}

}  // namespace

void ShowNewCardPanel::bindNodes() {
    nodeDh_ = bind("node_dh");
    imgGet_ = bind("img_get");
    block4_ = bind("node_panel.node_4");
    block5_ = bind("node_panel.node_5");
    block6_ = bind("node_panel.node_6");
    // The homes are read before the reveal shifts both blocks sideways; read later, they could
    // take a shifted position for the home that becomeReady restores.
    block5Home_ = block5_->getPosition();
    block6Home_ = block6_->getPosition();
    imgLeftLine_ = bind("img_left_line");
    labName_ = bind<engine::Text>("node_panel.node_4.lab_name");
    nodeZizhi_ = bind("node_panel.node_4.node_zizhi");
    imgCombo_ = bind<engine::ImageView>("node_panel.node_4.img_combo");
    smJianjie_ = bind<engine::Text>("node_panel.node_5.sm_jianjie");
    labJianjie_ = bind<engine::Text>("node_panel.node_5.lab_jianjie");
    smDingwei_ = bind<engine::Text>("node_panel.node_5.sm_dingwei");
    labDingwei_ = bind<engine::Text>("node_panel.node_5.lab_dingwei_jianjie");
    imgLocationLine_ = bind("node_panel.node_5.img_location_line");
    labSkillName_ = bind<engine::Text>("node_panel.node_6.lab_skill_name");
    labSkillDesc_ = bind<engine::Text>("node_panel.node_6.lab_jinengshuoming");
    nodeIcon_ = bind("node_panel.node_6.node_icon");
    imgSkillLine_ = bind("node_panel.node_6.img_skill_line");
    btnOk_ = bind<engine::Button>("btn_ok");
    imgExtra_ = bind("img_extra_exchange");
    labExtraCount_ = bind<engine::Text>("img_extra_exchange.lab_extra_exchange_count");
}

// Both arguments are optional: a missing or non-numeric id becomes 0, and a callback that is not a
// function becomes nil, which onClose skips. The flags are reset because a panel opened again
// would still carry the state of its last close.
void ShowNewCardPanel::onCreate(Args args) {
    const Value item = args.size() > 0 ? args[0] : Value();
    itemId_ = item.isNumber() ? item.toInt() : 0;
    onClosed_ = args.size() > 1 && args[1].isFunction() ? args[1] : Value();
    ready_ = false;
    closed_ = false;
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) {
            if (ready_) onClose();
        });
    }
    showView();
}

// Resets what an earlier showing left at full opacity or scale, since the reveal only animates
// towards the final values.
void ShowNewCardPanel::showView() {
    for (engine::Node* block : {block4_, block5_, block6_}) {
        block->stopAllActions();
        block->setVisible(false);
        // With cascading on, fading the block also fades the labels and icons under it, so one
        // action per block is enough.
        block->setCascadeOpacity(engine::Cascade::On);
        block->setOpacity(0);
    }
    block4_->setScaleX(0.5);
    imgLeftLine_->setVisible(false);
    imgLeftLine_->setOpacity(0);
    imgLeftLine_->setScaleX(0.5);
    btnOk_->setVisible(false);
    btnOk_->setEnabled(false);
    imgExtra_->setVisible(false);

    // background_ stays set after the first success, so later openings reuse both the backdrop and
    // the circle added in this branch.
    if (!background_) {
        uieasy::SpineParams bg;
        bg.anim = "start";
        background_ = uieasy::createCommonSpine(uieasy::drawSpinePath("draw_card_card_bg"), bg);
        if (background_) {
            background_->setLocalZOrder(-1);
            getResourceNode()->addChild(background_);
            background_->setPosition(getResourceNode()->getContentSize().width / 2,
                                     getResourceNode()->getContentSize().height / 2);
            spinetool::playActions(*background_, {"start", "stand"}, spinetool::Loop::Yes);
        }
        uieasy::SpineParams circle;
        circle.loop = true;
        if (Ref<engine::SkeletonAnimation> c = uieasy::createCommonSpine(
                uieasy::commonSpinePath("circle_card_activity"), circle)) {
            c->setLocalZOrder(-1);
            nodeDh_->addChild(c);
        }
    }
    if (!initData()) {
        becomeReady();
        return;
    }
    lotteryTipsAni();
}

// Switches a label together with its optional heading and line, so that an absent text leaves no
// title standing alone. A hidden label keeps its old string.
void ShowNewCardPanel::setText(engine::Text* label, const Value& key, engine::Node* heading,
                               engine::Node* line) {
    const bool shown = hasText(key);
    label->setVisible(shown);
    if (shown) label->setString(langtool::getStr(key));
    if (heading) heading->setVisible(shown);
    if (line) line->setVisible(shown);
}

// Failure is returned only at the end, so that an incomplete item still gets the name, texts and
// badge its tables can supply before becomeReady shows them.
bool ShowNewCardPanel::initData() {
    const Value item = tsv::commonRow("item", itemId_);
    hero_ = item.getInt("itemType") == game::ITEM_TYPE["Card"];
    bool skillShown = false;
    if (!item.isTable()) {
        logf(LogLevel::Warn, kTag, "no item row {}: nothing to present", itemId_);
        labName_->setString("");
        setText(labJianjie_, Value(), smJianjie_);
        setText(labDingwei_, Value(), smDingwei_, imgLocationLine_);
    } else if (hero_) {
        targetId_ = itemId_;
        const Value card = tsv::commonRow("card", targetId_);
        labName_->setString(langtool::getStr(card.get("cardName")));
        setText(labJianjie_, card.get("cardDesc"), smJianjie_);
        setText(labDingwei_, card.get("cardLocation"), smDingwei_, imgLocationLine_);
        imgCombo_->removeAllChildren();
        const Value combo = card.get("comboType");
        const Value first = combo.isTable() ? combo.get(1) : combo;
        if (!first.isNil()) uieasy::createHeroCombo(imgCombo_, first, 1, 1);
        imgCombo_->setVisible(!first.isNil());
        const Value attrs = alterConfigs ? alterConfigs->card_attr.get(targetId_) : Value();
        qualification_ = attrs.get(1).getInt("qualification", -1);
        skillId_ = 0;
        for (int n = 0; n < kSkillSlots; ++n) {
            // Skill ids are built from the hero id: hero 12 has the slots 12000, 12100, 12200,
            // 12300 and 12400. The loop has no early exit, so the last slot that enters either
            // branch decides skillId_.
            const int64_t id = targetId_ * 1000 + n * 100;
            const Value row = tsv::dataRow("skill", id);
            if (!row.isTable() || row.get("skillType").isNil()) {
                skillId_ = kFallbackSkill;
            } else if (row.getInt("skillType") == 1) {
                skillId_ = id;
            }
        }
        const Value skill = tsv::dataRow("skill", skillId_);
        skillShown = skill.isTable();
        if (skillShown) {
            labSkillName_->setString(langtool::getStr(skill.get("skillName")));
            labSkillDesc_->setString(langtool::getStr(skill.get("skillDesc")));
            nodeIcon_->removeAllChildren();
            if (skill.get("skillIcon").isString())
                if (Ref<engine::ImageView> icon =
                        uieasy::createSkillItem(skill.get("skillIcon").asString()))
                    nodeIcon_->addChild(icon);
        }
        if (!attrs.isTable()) {
            logf(LogLevel::Warn, kTag, "hero {} has no attribute rows", targetId_);
        }
    } else {
        // The weapon tables are keyed by attribute2, while the figure is later made from itemId_,
        // so the two ids must not be swapped.
        targetId_ = item.getInt("attribute2", -1);
        const Value weapon = tsv::commonRow("weapon", targetId_);
        labName_->setString(langtool::getStr(weapon.get("name")));
        setText(labJianjie_, Value(), smJianjie_);
        setText(labDingwei_, weapon.get("desc"), smDingwei_, imgLocationLine_);
        // The weapon's text stands under the introduction's heading.
        smDingwei_->setString(langtool::getUIStr("sm_jianjie"));
        imgCombo_->setVisible(false);
        qualification_ = weapon.isTable() ? weapon.getInt("weaponQualification", -1) : -1;
        const Value skillId = weapon.get("skill");
        // A skill id of 0 means the weapon has none. The rows are grouped by skill id, and entry 1
        // of the group is shown.
        const Value skill = skillId.isNumber() && skillId.toInt() != 0 && alterConfigs
                                ? alterConfigs->weapon_skill.get(skillId).get(1)
                                : Value();
        skillShown = skill.isTable();
        if (skillShown) {
            labSkillName_->setString(langtool::getStr(skill.get("name")));
            labSkillDesc_->setString(langtool::getStr(skill.get("desc")));
            nodeIcon_->removeAllChildren();
            if (skill.get("icon").isString())
                if (Ref<engine::ImageView> icon =
                        uieasy::createSkillItem(skill.get("icon").asString()))
                    nodeIcon_->addChild(icon);
        }
    }
    for (engine::Node* n : {static_cast<engine::Node*>(labSkillName_),
                            static_cast<engine::Node*>(labSkillDesc_), nodeIcon_, imgSkillLine_})
        n->setVisible(skillShown);

    nodeZizhi_->removeAllChildren();
    // Qualification 16 asks for zz_16.astc; a value without an image of its own gets the
    // placeholder.
    const std::string badge = formatText(kBadge, qualification_);
    Ref<engine::Node> sprite =
        spritetool::create(isImageExist(badge) ? badge : spritetool::getResPath(kBadgePlaceholder));
    if (sprite) {
        sprite->setName("img_badge");
        sprite->setVisible(false);
        nodeZizhi_->addChild(sprite);
    }
    if (!item.isTable()) return false;
    if (hero_ && !(alterConfigs && alterConfigs->card_attr.get(targetId_).isTable())) return false;
    return true;
}

// Builds the figure and starts the reveal at once, or after the growth when the qualification is
// above the threshold: 16 grows, 15 does not.
void ShowNewCardPanel::lotteryTipsAni() {
    const bool grows = qualification_ > kGrowingQualification;
    // The figure of an earlier showing is dropped first, so that a failed creation below leaves
    // figure_ empty and is noticed.
    nodeDh_->removeChildByName("figure");
    figure_ = nullptr;
    if (hero_) {
        uieasy::SpineParams params;
        params.scale = grows ? kTinyScale : kFigureScale;
        params.anim = "attack";
        params.loop = false;
        figure_ = uieasy::createBigHeroSpine(Value(targetId_), params);
        if (figure_) uieasy::playCardSound(Value(targetId_), "getVoice", kVoiceDelay);
    } else if (Ref<engine::SkeletonAnimation> weapon = uieasy::createWeaponSpine(Value(itemId_))) {
        weapon->setScale(grows ? kTinyScale : kFigureScale);
        figure_ = weapon;
    }
    if (!figure_) {
        logf(LogLevel::Warn, kTag, "no figure for item {}", itemId_);
        becomeReady();
        return;
    }
    figure_->setName("figure");
    nodeDh_->addChild(figure_);
    using namespace engine::actions;
    if (grows) {
        figure_->runAction(
            sequence({scaleTo(kGrowSeconds, kFigureScale), call([this] { startSequence(); })}));
    } else {
        startSequence();
    }
}

// Schedules the remaining steps as nested delays: the settling and banner at 0.8 s, and at 1.3 s a
// step that in turn schedules the slides, badge and button. Those inner delays count from 1.3 s.
void ShowNewCardPanel::startSequence() {
    using namespace engine::actions;
    // figure_ is held as a plain node, so the cast finds out whether it can play animations; if
    // not, the timeline goes on without the idle.
    if (auto* spine = dynamic_cast<engine::SkeletonAnimation*>(figure_.get())) {
        if (hero_) {
            spinetool::playActions(*spine, {"attack", "stand"}, spinetool::Loop::Yes);
        } else {
            spinetool::play(spine, "stand2", spinetool::Loop::Yes);
        }
    }
    const double rest = hero_ ? 1 : kWeaponRestScale;
    engine::performWithDelay(
        *this,
        [this, rest] {
            if (figure_) figure_->runAction(scaleTo(kSettleSeconds, rest));
            uieasy::SpineParams banner;
            banner.anim = "play";
            if (Ref<engine::SkeletonAnimation> b = uieasy::createCommonSpine(
                    uieasy::drawSpinePath("draw_card_gongxihuode"), banner)) {
                imgGet_->removeChildByName("banner");
                b->setName("banner");
                imgGet_->addChild(b);
            }
        },
        kIdleSeconds);
    const double texts = kIdleSeconds + kTextsDelay;
    engine::performWithDelay(
        *this,
        [this] {
            for (engine::Node* n : {block4_, imgLeftLine_}) {
                n->setVisible(true);
                n->runAction(spawn({fadeIn(kWidenSeconds), scaleTo(kWidenSeconds, 1, 1)}));
            }
            engine::performWithDelay(
                *this,
                [this] {
                    if (engine::Node* badge = nodeZizhi_->getChildByName("img_badge")) {
                        badge->setVisible(true);
                        badge->setOpacity(0);
                        // The badge lands like a stamp: from scale 5 down past its resting size to
                        // 0.6, then back up to 0.78. This takes 0.16 + 0.2 + 0.15 = 0.51 s, so it
                        // ends at about 2.41 s, before the button is usable.
                        badge->setScale(5);
                        badge->runAction(
                            sequence({fadeIn(0.16), scaleTo(0.2, 0.6), scaleTo(0.15, 0.78)}));
                    }
                },
                kBadgeDelay);
            // Block 5 starts 10 to the left of its home and moves right; block 6 starts 10 to the
            // right and moves left. The move is relative, so it has to cancel the offset exactly:
            // for block 5, -10 + 10 = 0.
            int side = -1;
            for (auto [block, home] : {std::pair{block5_, block5Home_}, {block6_, block6Home_}}) {
                auto* n = block;  // a binding is not captured by a lambda in every compiler
                n->setPosition(home.x + side * kSlideDistance, home.y);
                engine::performWithDelay(
                    *n,
                    [n, side] {
                        n->setVisible(true);
                        n->runAction(spawn({fadeIn(kSlideSeconds),
                                            moveBy(kSlideSeconds, {-side * kSlideDistance, 0})}));
                    },
                    kSlideDelay);
                side = -side;
            }
            // The button is visible but still disabled here; the call after its fade enables it
            // through becomeReady.
            btnOk_->setVisible(true);
            btnOk_->setOpacity(0);
            btnOk_->runAction(sequence(
                {delay(kButtonDelay), fadeIn(kButtonFade), call([this] { becomeReady(); })}));
        },
        texts);
}

// Ends the reveal, whether complete or cut short, by setting the final state directly instead of
// relying on the animations. The guard keeps it to one run per opening, so the guide message is
// posted once.
void ShowNewCardPanel::becomeReady() {
    if (ready_) return;
    // A presentation cut short shows its texts as they are.
    for (engine::Node* n : {block4_, block5_, block6_, imgLeftLine_}) {
        // Running actions are stopped first, or they would go on changing the opacity, scale and
        // position set next.
        n->stopAllActions();
        n->setVisible(true);
        n->setOpacity(255);
        n->setScaleX(1);
    }
    block5_->setPosition(block5Home_);
    block6_->setPosition(block6Home_);
    if (engine::Node* badge = nodeZizhi_->getChildByName("img_badge")) badge->setVisible(true);
    btnOk_->stopAllActions();
    btnOk_->setVisible(true);
    btnOk_->setOpacity(255);
    // The duplicate note is settled while the button is still disabled, and ready_ is set before
    // the message, so a listener that acts at once already finds the panel ready.
    showExtraChangeCount();
    btnOk_->setEnabled(true);
    ready_ = true;
    postMsg("MsgGuideEvent", Value(13), Value("aniPlayEnd"));
}

// An item is a duplicate when the ownership snapshot already holds its hero or weapon id. onClose
// retakes that snapshot, so the check has to come before it.
void ShowNewCardPanel::showExtraChangeCount() {
    const uieasy::OwnedSnapshot& owned = uieasy::getPubRecordDrawData();
    bool shown = false;
    if (itemId_ != 0 && hero_ && owned.heroes.count(targetId_)) {
        labExtraCount_->setString(langtool::formatStr(
            "zuanhuan_jianghun",
            static_cast<int64_t>(uieasy::getCard2CardFragCount(Value(targetId_), Value(1)))));
        shown = true;
    } else if (itemId_ != 0 && !hero_ && owned.weapons.count(targetId_)) {
        labExtraCount_->setString(langtool::formatStr(
            "own_weapon_change_2_fragment",
            static_cast<int64_t>(uieasy::getWeapon2WeaponFragCount(Value(targetId_)))));
        shown = true;
    }
    imgExtra_->setVisible(shown);
}

void ShowNewCardPanel::onClose() {
    if (closed_) return;
    closed_ = true;
    // The base class may drop the last reference while closing; this one keeps the panel alive
    // until the final message is posted.
    Ref<ViewBase> keep(this);
    const Value onClosed = onClosed_;
    // The snapshot is retaken before the callback, because the callback may open the next result,
    // whose duplicate check reads it.
    uieasy::setPubRecordDrawData();
    ViewBase::onClose();
    if (onClosed.isFunction()) onClosed();
    postMsg("MsgGuideClick", Value("btn_ok"));
}
