/*
 * Presents a hero over the paused battle as a timed sequence and resumes the battle on closing.
 * onCreate stores the arguments, wires the OK button and calls showViewEx, which reads the hero's
 * rows, builds the hidden nodes and schedules the named steps that runStep carries out. The steps
 * rely on state prepared before them: the nodes from bindNodes, cardRow_ for the texts and the
 * skill, and stamp_ for the stamp. closed_ ends it all: once onClose has set it, neither a late
 * step nor a second close does anything.
 */
#include "views/battle/boss_info/boss_info_panel.h"

#include "base/format.h"
#include "base/log.h"
#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/battle/module/battle_module.h"
#include "views/battle/view.h"

namespace act = engine::actions;

namespace bossinfo {

namespace {

constexpr std::string_view kStampFormat = "text_yq/zz_{}.astc";
constexpr std::string_view kStampPlaceholder = "3_lingsansucai_yq/weizhi_avatar.astc";

// The first element of a list, else the first entry in walk order.
Value firstOf(const Value& v) {
    const Table* t = v.tablePtr();
    if (!t) return Value();
    // Key 1 is asked for first because a walk need not start there; the walk serves tables without
    // that key.
    const Value one = v.get(Value(1));
    if (!one.isNil()) return one;
    Value first;
    bool found = false;
    t->forEach([&](const Value&, const Value& e) {
        // The walk visits the remaining entries too, so found keeps the first one from being
        // overwritten.
        if (!found) first = e, found = true;
    });
    return first;
}

}  // namespace

std::optional<int64_t> newCardOf(const Value& sceneId) {
    const Value card = tsv::dataRow("instance_info", sceneId).get("new_card");
    if (!card.isNumber() || !card.isIntegral()) return std::nullopt;
    return card.toInt();
}

Value mainSkillOf(const Value& cardRow) {
    const Value lists = checkTable2Data(cardRow.get("skills")).data;
    // With lists {{11, 12}, {21, 22}}, firstOf gives {11, 12} and its second entry, 12, is the
    // main skill.
    const Value first = firstOf(lists);
    return first.isTable() ? first.get(Value(2)) : Value();
}

std::string stampPicture(const Value& qualification) {
    if (qualification.isNumber()) {
        // A qualification of 3 asks for text_yq/zz_3.astc; a value that is no number goes straight
        // to the placeholder.
        std::string name = fmt::format(kStampFormat, qualification.toInt());
        if (engine::pictureExists(name)) return name;
    }
    return std::string(kStampPlaceholder);
}

}  // namespace bossinfo

namespace {

const mvc::ViewRegistration<BossInfoPanel> kRegistration{BossInfoPanel::kViewName};

constexpr std::string_view kTag = "[BossInfoPanel]";
constexpr std::string_view kPedestal = "circle_card_activity";
constexpr std::string_view kPedestalAnimation = "animation";  // its only one
constexpr double kStampScale = 5;
constexpr double kStampSmall = 0.4;
constexpr double kStampRest = 0.55;
constexpr double kTitleFrom = 7;
constexpr double kTitleOver = 0.8;
constexpr double kComboScale = 1.2;
constexpr double kTextShift = 10;
constexpr int kShadeOpacity = 180;

engine::Easing bezier() {
    engine::Easing e = engine::Easing::of(engine::EasingKind::Bezier);
    e.bezier = {0, 0.39, 0.77, 1};
    return e;
}

engine::Easing cubic(engine::EasingKind kind) {
    return engine::Easing::of(kind);
}

void fadeNode(engine::Node* node, double seconds, engine::Easing easing) {
    if (!node) return;
    // Opacity drops to 0 before the node becomes visible, so it can't flash up at full strength
    // ahead of the fade.
    node->setOpacity(0);
    node->setVisible(true);
    node->runAction(act::ease(act::fadeIn(seconds), easing));
}

void setText(engine::Node* node, const std::string& text) {
    // The cast gives null for a missing node as well as for one that is no Text, so a layout
    // without the label is simply passed over.
    if (auto* label = dynamic_cast<engine::Text*>(node)) label->setString(text);
}

std::string stringOf(const Value& key) {
    // The configuration holds text keys, not texts. A value that is no string becomes an empty
    // text, which clears whatever the layout had in the label.
    return key.isString() ? langtool::getStr(key) : std::string();
}

}  // namespace

void BossInfoPanel::bindNodes() {
    title_ = bind<engine::Node>("img_title");
    nodeHero_ = bind<engine::Node>("node_hero");
    nodeDizuo_ = bind<engine::Node>("node_dizuo");
    nodeZizhi_ = bind<engine::Node>("node_zizhi");
    node4_ = bind<engine::Node>("node_panel.node_4");
    node5_ = bind<engine::Node>("node_panel.node_5");
    node6_ = bind<engine::Node>("node_panel.node_6");
    leftLine_ = bind<engine::Node>("img_left_line");
    btnOk_ = bind<engine::Widget>("node_panel.btn_ok");
}

void BossInfoPanel::onCreate(Args args) {
    const Value& view = battleview::argAt(args, 0);
    // Held weakly, so the panel doesn't keep the battle view alive; onClose has to cope with its
    // absence.
    if (view.isObject()) battleView_ = WeakRef<ViewBase>(view.asObjectOf<ViewBase>());
    cardId_ = battleview::argAt(args, 1);
    // Wired before showViewEx, which may return early: even the bare panel can then be closed and
    // the battle resumed.
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { onClose(); });
    for (engine::Node* n : {node4_, node5_, node6_}) {
        // With cascading on, fading a block takes its labels and icons along. The blocks stay
        // hidden until their step shows them.
        n->setCascadeOpacity(engine::Cascade::On);
        n->setOpacity(0);
        n->setVisible(false);
    }
    // onViewUpdate adds each dt to elapsed_, the clock that runStep writes into stepLog_.
    enableUpdate();
    showViewEx();
}

void BossInfoPanel::onViewUpdate(double dt) {
    elapsed_ += dt;
}

void BossInfoPanel::showViewEx() {
    // Kept in a member because fillTexts and fillSkill read it half a second later.
    cardRow_ = battle::config::cardRow(cardId_);
    const Value attr = battle::config::cardAttrRow(cardId_, Value(1));
    if (!cardRow_.isTable() || !attr.isTable()) {
        logf(LogLevel::Warn, kTag, "hero {} has no card or card_attr rows: the bare panel",
             cardId_.describe());
        return;
    }
    filled_ = true;

    auto stamp = makeRef<engine::ImageView>();
    stamp->loadTexture(bossinfo::stampPicture(attr.get("qualification")));
    // The stamp waits at 5 times its size and fully transparent until showStamp brings it down.
    stamp->setScale(kStampScale);
    stamp->setAnchorPoint({0.4, 0.4});
    stamp->setOpacity(0);
    stamp->setName("img_zizhi");
    nodeZizhi_->addChild(stamp);
    stamp_ = stamp;
    showTextEx();

    btnOk_->setOpacity(0);
    btnOk_->runAction(act::sequence({act::delay(1), act::ease(act::fadeIn(0.6), bezier())}));

    shade_ = addSwallowTouchLayer(SwallowTap::ignore(), ui::LAYER_COLOR["COMMON"], UseColour::Yes);
    shade_->setOpacity(0);
    // Fades to 180 of 255 only, so the battle stays dimly visible behind the panel.
    shade_->runAction(act::ease(act::fadeTo(0.2, kShadeOpacity), engine::Easing::in(1)));

    // Half width is the starting point from which showLines stretches both nodes to full width.
    node4_->setScaleX(0.5);
    leftLine_->setOpacity(0);
    leftLine_->setScaleX(0.5);

    uieasy::SpineParams params;
    params.scale = kHeroScale;
    Ref<engine::SkeletonAnimation> hero = uieasy::createHeroSpine(cardId_, params);
    if (!hero) {
        logf(LogLevel::Warn, kTag, "hero {} has no figure", cardId_.describe());
        return;
    }
    // The figure is a child, so the holder's opacity hides it and the "hero" step's fade reveals
    // it only through the cascade.
    nodeHero_->setCascadeOpacity(engine::Cascade::On);
    nodeHero_->addChild(hero);
    nodeHero_->setOpacity(0);

    runStep("hero");
    // The delays all count from the opening, not from one another: the stamp starts at 0.55 s,
    // 0.05 s after the texts, while those are still fading in.
    const std::pair<std::string_view, double> later[] = {
        {"lines", 0.2}, {"texts", 0.5}, {"stamp", 0.55}};
    for (const auto& [name, at] : later)
        performWithDelay(
            *this, [this, step = std::string(name)] { runStep(step); }, at);
}

void BossInfoPanel::showTextEx() {
    title_->setScale(kTitleFrom);
    title_->setVisible(false);
    // The title shrinks past its resting size, from 7 to 0.8 in 0.2 s, then settles at 1 in
    // another 0.3 s.
    title_->runAction(act::sequence(
        {act::show(),
         act::ease(act::scaleTo(0.2, kTitleOver), engine::Easing::of(engine::EasingKind::CubicIn)),
         act::ease(act::scaleTo(0.3, 1), engine::Easing::of(engine::EasingKind::CubicOut))}));
}

void BossInfoPanel::runStep(const std::string& name) {
    // A delayed step must not touch the nodes of a panel that has already been closed.
    if (closed_) return;
    // Logged before the name is matched, so an unknown name is recorded too, though it does
    // nothing else.
    stepLog_.emplace_back(name, elapsed_);
    if (name == "hero") {
        nodeHero_->runAction(act::ease(act::fadeIn(0.2), cubic(engine::EasingKind::CubicInOut)));
        uieasy::SpineParams params;
        params.scale = 1;
        params.loop = true;
        params.anim = std::string(kPedestalAnimation);
        Ref<engine::SkeletonAnimation> pedestal =
            uieasy::createCommonSpine(uieasy::commonSpinePath(kPedestal), params);
        // The pedestal is decoration: without its skeleton the step goes on with the figure alone.
        if (pedestal) {
            pedestal->setVisible(false);
            nodeDizuo_->addChild(pedestal);
            fadeNode(pedestal.get(), 0.2, cubic(engine::EasingKind::CubicInOut));
        }
        return;
    }
    if (name == "lines") return showLines();
    if (name == "texts") return showTexts();
    if (name == "stamp") return showStamp();
}

void BossInfoPanel::showLines() {
    for (engine::Node* n : {node4_, leftLine_}) {
        n->setVisible(true);
        // Fade and stretch run together over 0.4 s, from the opacity 0 and half width set earlier.
        n->runAction(act::spawn({act::ease(act::fadeIn(kLineSpeed), bezier()),
                                 act::ease(act::scaleTo(kLineSpeed, 1, 1), bezier())}));
    }
}

void BossInfoPanel::showTexts() {
    // Texts and skill are filled in before the blocks turn visible, so the layout's own label
    // contents never show.
    fillTexts();
    fillSkill();
    const std::pair<engine::Node*, double> blocks[] = {{node5_, kTextShift}, {node6_, -kTextShift}};
    for (const auto& [node, dy] : blocks) {
        node->setVisible(true);
        // moveBy is relative, so the blocks come to rest 10 units off their layout places: node5_
        // at y + 10, node6_ at y - 10.
        node->runAction(act::spawn({act::ease(act::fadeIn(kLabSpeed), bezier()),
                                    act::ease(act::moveBy(kLabSpeed, {0, dy}), bezier())}));
    }
}

void BossInfoPanel::fillTexts() {
    setText(node5_->getChildByName("lab_name"), stringOf(cardRow_.get("cardName")));
    setText(node5_->getChildByName("lab_jianjie"), stringOf(cardRow_.get("cardDesc")));
    setText(node5_->getChildByName("lab_dingwei"), stringOf(cardRow_.get("cardLocation")));
    if (engine::Node* combo = node5_->getChildByName("node_combo"))
        uieasy::createHeroCombo(combo, cardRow_.get("comboType"), kComboScale, 1);
}

void BossInfoPanel::fillSkill() {
    const Value skill = tsv::dataRow("skill", bossinfo::mainSkillOf(cardRow_));
    setText(node6_->getChildByName("lab_skill_name"), stringOf(skill.get("skillName")));
    setText(node6_->getChildByName("lab_skill_desc"), stringOf(skill.get("skillDesc")));
    const Value ani = cardRow_.get("cardAni");
    // The icon name comes from the hero's animation name, not from the skill row: "abc" gives
    // "abc_1".
    if (engine::Node* holder = node6_->getChildByName("node_icon"); holder && ani.isString())
        holder->addChild(uieasy::createSkillItem(std::string(ani.asString()) + "_1"));
}

void BossInfoPanel::showStamp() {
    // Runs 0.16 + 0.2 + 0.15 = 0.51 s: the stamp appears at full size, shrinks to 0.4 and springs
    // back to 0.55. Started at 0.55 s, it rests about 1.06 s after the opening.
    stamp_->runAction(act::sequence(
        {act::ease(act::fadeIn(0.16), cubic(engine::EasingKind::CubicIn)),
         act::ease(act::scaleTo(0.2, kStampSmall), cubic(engine::EasingKind::CubicIn)),
         act::ease(act::scaleTo(0.15, kStampRest), cubic(engine::EasingKind::CubicOut))}));
}

void BossInfoPanel::onClose() {
    // A second tap must not resume the battle again, since it may have been paused anew by then.
    if (closed_) return;
    closed_ = true;
    // The panel may go with its parent's last reference while it resumes the battle.
    Ref<ViewBase> keep(this);
    stopAllActions();
    removeFromParent();
    // The cast gives null when the battle view is gone or the argument was another kind of view;
    // the panel then just disappears.
    if (auto* view = dynamic_cast<battleview::BattleView*>(battleView_.get())) view->battleResume();
}
