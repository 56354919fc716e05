/*
 * Plays a timed result screen for a guild-boss battle. onCreate stores the arguments, derives the
 * boss's id, hit points, damage and score rate once through guildBossValues, hides the timed parts
 * and starts the timeline. runStep then maps each step name to the method that reveals one part
 * from those stored values. The helpers in endpanel work on plain values and touch no node. The
 * last step brings in the leave controls, and leaving_ makes the way out a single event.
 */
#include "views/battle/end_panels/guild_boss_end.h"

#include <cmath>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/head_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/func.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/battle/end_panels/panel_leave.h"
#include "views/battle/module/battle_module.h"

namespace endpanel {

namespace {

// Nesting levels a monster list may take before its first entry.
constexpr int kMonsterDepth = 4;

// Infinite and not-a-number values also take the fallback, so they cannot reach the divisions and
// labels.
double finiteOr(const Value& v, double fallback) {
    if (!v.isNumber()) return fallback;
    const double d = v.toNumber(fallback);
    return std::isfinite(d) ? d : fallback;
}

}  // namespace

Value firstMonsterId(const Value& monsters) {
    if (monsters.isNil() || monsters.truthy() == false) return Value();
    Value entry = checkTable2Data(monsters).data.get(int64_t{1});
    // Goes down through first entries until it reaches a table whose own first entry is not a
    // table. From {{{101, 3}}} it descends twice and stops at {101, 3}, because 101 is no table.
    // The depth limit ends the walk on deeper nesting.
    for (int depth = 0; depth < kMonsterDepth && entry.isTable(); ++depth) {
        const Value inner = entry.get(int64_t{1});
        if (!inner.isTable()) break;
        entry = inner;
    }
    if (entry.isNil()) return Value();
    // The helper is loaded on first need and tested again afterwards; if it is still missing, the
    // id stays nil.
    if (!calcAttrHelper) easy::loadCalcAttr();
    const Value id =
        calcAttrHelper ? calcAttrHelper->formatMonsterKVData(entry).get("cardId") : Value();
    // Anything but a number becomes nil, which the panel takes as an unknown boss: it then shows
    // neither figure nor portrait.
    return id.isNumber() ? id : Value();
}

double sideOneDamage(const Value& resultData) {
    const Value total =
        resultData.isTable() ? resultData.getPath({"records", "totalDamage"}) : Value();
    if (!total.isTable()) return 0;
    const Value one = total.get(int64_t{1});
    // The entry for side one may be keyed by the number or by its text; the number is tried first.
    return finiteOr(one.isNil() ? total.get("1") : one, 0);
}

GuildBossValues guildBossValues(const Value& resultData, const Value& battleData) {
    GuildBossValues v;
    const Value boss =
        battleData.isTable() ? battleData.getPath({"battleExInfo", "guild_instance"}) : Value();
    if (boss.isTable()) {
        v.bossId = firstMonsterId(boss.get("round1Monsters"));
        v.scoreRate = finiteOr(boss.get("scoreC"), 1);
        v.bossHp = finiteOr(boss.get("hp"), 1);
    }
    // Hit points divide in damageShareText and hpBarPercent, so zero or less is replaced by 1
    // here. A caller that passes its own number to those functions must keep it above 0.
    if (v.bossHp <= 0) v.bossHp = 1;
    v.hpLeft = resultData.isTable() ? finiteOr(resultData.get("bossHpNow"), 0) : 0;
    v.totalDamage = sideOneDamage(resultData);
    return v;
}

std::string damageShareText(double damage, double hp) {
    // Rounds down to two decimals: 12345 damage against 100000 hit points gives 1234.5, floored to
    // 1234, so "12.34%". The share has no upper limit and passes 100% when the damage exceeds the
    // hit points.
    return numberToText(std::floor(damage * 10000 / hp) / 100) + "%";
}

double hpBarPercent(double left, double hp) {
    // Rounds down to one decimal: 2 left of 3 gives 666.67, floored to 666, so 66.6. Rounding down
    // means the bar does not look full while a little is missing.
    return std::floor(left * 1000 / hp) / 10;
}

std::vector<Step> guildBossSteps() {
    // Each delay counts from the step before it, so the boss appears at 0 + 0.17 + 0.07 + 0.33 +
    // 0.4 + 0.2 = 1.17 seconds and the leave controls start at 2.07. The names must match those in
    // runStep.
    return {{"spotlight", 0}, {"glow", 0.17}, {"titleGroup", 0.07}, {"halo", 0.33},
            {"rise", 0.4},    {"boss", 0.2},  {"damage", 0.1},      {"bossHp", 0.2},
            {"score", 0.2},   {"leave", 0.4}};
}

}  // namespace endpanel

namespace {

const mvc::ViewRegistration<GuildbossEndPanel> kRegistration{GuildbossEndPanel::kViewName};

constexpr double kFade = 0.17;
constexpr uint8_t kSpotlightOpacity = 200;
constexpr double kSpotlightStretch = 8;
constexpr std::string_view kWeaponSkin = "01";

namespace act = engine::actions;

}  // namespace

void GuildbossEndPanel::bindNodes() {
    node1_ = bind<engine::Node>("node_1");
    node2_ = bind<engine::Node>("node_2");
    node3_ = bind<engine::Node>("node_3");
    node4_ = bind<engine::Node>("node_4");
    nodeParent_ = bind<engine::Node>("node_3.node_parent");
    spotlight_ = bind<engine::Node>("node_2.img_spotlight_bg");
    halo_ = bind<engine::Node>("img_circle_light");
    panelHeros_ = bind<engine::Node>("panel_heros");
    panelDmg_ = bind<engine::Node>("panel_dmg");
    hpPart_ = bind<engine::Node>("node_guild_boss_hp");
    panelShow_ = bind<engine::Node>("panel_show");
    nodeBack_ = bind<engine::Node>("panel_show.node_back");
    // The buttons have children, so they are reached by their paths.
    back_ = bind<engine::Widget>("panel_show.node_back.btn_back");
    stats_ = bind<engine::Widget>("panel_show.node_back.btn_stats");
}

void GuildbossEndPanel::onCreate(Args args) {
    // The time scale belongs to the director and is shared by the whole game, so a speed left over
    // from the battle would also change the pace of this timeline.
    engine::Director::instance().setTimeScale(1);
    resultData_ = battleview::argAt(args, 0);
    battleData_ = battleview::argAt(args, 1);
    preData_ = battleview::argAt(args, 2);
    reply_ = battleview::argAt(args, 3);
    win_ = endpanel::isWin(resultData_);
    star_ = endpanel::starOf(resultData_);
    // Worked out before the timeline starts, because its steps read values_ without checking that
    // it has been filled.
    values_ = endpanel::guildBossValues(resultData_, battleData_);
    addSwallowTouchLayer(SwallowTap::ignore());

    widgetex::onClick(*back_, [this](const widgetex::ClickPayload&) { backToCity(); });
    widgetex::onClick(*stats_, [this](const widgetex::ClickPayload&) { openStats(); });
    // The mark on the damage part is set here, while that part is still to be hidden; it appears
    // together with it in the damage step.
    const bool simulated = battleData_.isTable() && battleData_.get("isTest").truthy();
    if (engine::Node* mark = bind<engine::Node>("panel_dmg.img_monizhan"))
        mark->setVisible(simulated);
    // These parts start hidden and are made visible by their steps. A part added to this list
    // needs a step that shows it again.
    for (engine::Node* n :
         {node1_, node2_, node3_, node4_, panelShow_, nodeBack_, panelHeros_, hpPart_, panelDmg_})
        if (n) n->setVisible(false);

    endpanel::runTimeline(*this, endpanel::guildBossSteps(),
                          [this](std::string_view name) { runStep(name); });
}

void GuildbossEndPanel::onViewUpdate(double dt) {
    elapsed_ += dt;
}

void GuildbossEndPanel::runStep(std::string_view name) {
    // The name is logged with the time summed up by onViewUpdate, before the step runs, so a step
    // without a matching name is logged too.
    stepLog_.emplace_back(std::string(name), elapsed_);
    if (name == "spotlight") return showSpotlight();
    if (name == "glow") return showGlow();
    if (name == "titleGroup") {
        if (node3_) node3_->setVisible(true);
        return;
    }
    if (name == "halo") return showHalo();
    if (name == "rise") return rise();
    if (name == "boss") return showBoss();
    if (name == "damage") return showDamage();
    if (name == "bossHp") return showHp();
    if (name == "score") return showScore();
    if (name == "leave") return showLeaveControls();
}

void GuildbossEndPanel::showSpotlight() {
    if (node2_) node2_->setVisible(true);
    if (!spotlight_) return;
    // The opacity starts at 0 so that the fade has something to bring in. The stretch follows the
    // fade, as the two are in a sequence, and it changes the width while keeping the present
    // height scale.
    spotlight_->setOpacity(0);
    spotlight_->runAction(
        act::sequence({act::fadeTo(kFade, kSpotlightOpacity),
                       act::scaleTo(kFade, kSpotlightStretch, spotlight_->getScaleY())}));
}

void GuildbossEndPanel::showGlow() {
    if (node1_) node1_->setVisible(true);
    if (!node4_) return;
    node4_->setVisible(true);
    endpanel::addResultGlow(*node4_, win_, 0, 8, 6);
}

void GuildbossEndPanel::showHalo() {
    if (!halo_) return;
    endpanel::popHalo(*halo_, 1.5);
}

void GuildbossEndPanel::rise() {
    if (!nodeParent_) return;
    // The rise is shorter when there is a star to show: 0.17 seconds instead of 0.4. The move and
    // the scaling run side by side over that time. The move is relative to the present place, so
    // running this step twice would lift the node twice.
    const double seconds = star_ > 0 ? kFade : 0.4;
    nodeParent_->runAction(
        act::spawn({act::moveBy(seconds, {0, kRise}), act::scaleTo(seconds, kRiseScale)}));
}

void GuildbossEndPanel::showBoss() {
    if (!panelHeros_) return;
    panelHeros_->setVisible(true);
    // From here on each missing piece of data ends the step quietly: the panel stays visible
    // without a figure, and the timeline goes on.
    if (values_.bossId.isNil()) return;
    const Value card = tsv::commonRow("card", values_.bossId);
    const Value ani = card.isTable() ? card.get("cardAni") : Value();
    if (!ani.isString() || ani.asString().empty()) return;
    const Value row = tsv::dataRow("guild_instance_boss_info", values_.bossId);
    const Value scaleCell = row.isTable() ? row.get("resultScale") : Value();
    const double scale = scaleCell.isNumber() ? scaleCell.toNumber(1) : 1;
    const Value offset = row.isTable() ? row.get("offset") : Value();
    uieasy::SpineParams params;
    // A boss with hit points left celebrates in a loop; a beaten one plays its death once and
    // stays down.
    params.anim = values_.hpLeft > 0 ? "celebrate" : "die";
    params.loop = values_.hpLeft > 0;
    const std::string name(ani.asString());
    Ref<engine::SkeletonAnimation> figure =
        uieasy::createCommonSpine(formatText(ui::SPINE_HERO_PATH, name, name), params);
    if (!figure) return;
    figure->setName("boss_figure");
    // The negative horizontal scale mirrors the figure, while its size stays the same.
    figure->setScale(-scale, scale);
    const Table* pair = offset.tablePtr();
    // The offset counts when it is a list of exactly two numbers; otherwise the figure stands at
    // the origin. It grows with the figure: {10, -20} at a scale of 1.5 gives 15 and -30.
    if (pair && pair->size() == 2 && pair->length() == 2 && offset.get(int64_t{1}).isNumber() &&
        offset.get(int64_t{2}).isNumber()) {
        figure->setPosition(offset.get(int64_t{1}).toNumber(0) * scale,
                            offset.get(int64_t{2}).toNumber(0) * scale);
    } else {
        figure->setPosition(0, 0);
    }
    figure->setTwoColorTint(true);
    spinetool::setWeapon(*figure, kWeaponSkin);
    panelHeros_->addChild(figure);
    // A plain pointer, as the panel owns the figure once it is a child. It holds good as long as
    // the figure stays there.
    figure_ = figure.get();
}

void GuildbossEndPanel::setText(std::string_view path, const std::string& text) {
    // A path that leads to no node or to a node of another kind is skipped, so a layout without
    // that label does not stop the step.
    if (auto* label = dynamic_cast<engine::Text*>(getResourceNode(path))) label->setString(text);
}

void GuildbossEndPanel::showDamage() {
    if (panelDmg_) panelDmg_->setVisible(true);
    setText("panel_dmg.lab_dmg", numberToText(values_.totalDamage));
}

void GuildbossEndPanel::showHp() {
    if (hpPart_) hpPart_->setVisible(true);
    if (engine::Node* head = getResourceNode("node_guild_boss_hp.node_head");
        head && values_.bossId.isNumber()) {
        uieasy::HeroHeadShowOptions options;
        options.avatar = Value(uieasy::getAvatarID(values_.bossId.toInt(0), 1));
        if (Ref<engine::Widget> portrait = uieasy::createHeroHeadShow(Value(), options)) {
            portrait->setScale(kHeadScale);
            head->addChild(portrait);
        }
    }
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(getResourceNode("node_guild_boss_hp.bar_hp")))
        bar->setPercent(endpanel::hpBarPercent(values_.hpLeft, values_.bossHp));
    setText("node_guild_boss_hp.lab_percent",
            numberToText(values_.hpLeft) + "/" + numberToText(values_.bossHp));
    const Value row =
        values_.bossId.isNil() ? Value() : tsv::dataRow("guild_instance_boss_info", values_.bossId);
    const Value picture = row.isTable() ? row.get("nameHorRes") : Value();
    if (auto* name =
            dynamic_cast<engine::ImageView*>(getResourceNode("node_guild_boss_hp.boss_name")))
        if (picture.isString() && !picture.asString().empty())
            name->loadTexture(picture.asString());
    setText("node_guild_boss_hp.lab_score_rate", numberToText(values_.scoreRate));
}

void GuildbossEndPanel::showScore() {
    if (panelShow_) panelShow_->setVisible(true);
    // The score is the damage times the boss's rate: 2000 damage at 1.5 gives 3000. Without a rate
    // in the record the factor is 1, so the score equals the damage.
    setText("panel_show.lab_jifen", numberToText(values_.totalDamage * values_.scoreRate));
    setText("panel_show.lab_shanghaibili",
            endpanel::damageShareText(values_.totalDamage, values_.bossHp));
}

void GuildbossEndPanel::showLeaveControls() {
    if (!nodeBack_) {
        // With no controls to fade in, the panel counts as opened at once; otherwise opened_ is
        // set by the callback of the fade.
        opened_ = true;
        return;
    }
    endpanel::fadeInLeaveControls(*nodeBack_, [this] { opened_ = true; });
}

void GuildbossEndPanel::openStats() {
    // Once the panel is on its way out, no overlay may be stacked over it.
    if (leaving_) return;
    endpanel::openStatsOverlay({resultData_, battleData_, preData_, reply_});
}

void GuildbossEndPanel::backToCity() {
    if (leaving_) return;
    leaving_ = true;
    // The scene, the gate and the outcome are copied first, so the callback does not use the
    // panel, which may be gone when it runs.
    const Value scene = battleData_.isTable() ? battleData_.get("sceneID") : Value();
    const Value gate = battleData_.isTable() ? battleData_.get("gateID") : Value();
    const bool win = win_;
    endpanel::leavePanel(*this, [scene, gate, win] {
        // Listeners get the scene, the outcome and the gate in this order.
        message::postMessage("onDungeonEnd", scene, Value(win), gate);
    });
}
