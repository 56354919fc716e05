/*
 * Draws the battle's passing feedback (numbers and words over units, one-shot effects,
 * after-images, drops) and keeps the round, timer, damage and boss panels current. Calls come in
 * by name through notify, with loosely typed values that the handlers check before use; bad input
 * mostly ends in a quiet return. A passing node follows one path: find the unit's sprite, get a
 * node, place it, register it on the view's blackboard, animate it, then unregister it and give it
 * back or remove it. The end callbacks hold weak references, since the view or the node may be
 * gone by then.
 */
#include "views/battle/module/main_area.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/ref.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/content_files.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "uieasy/head_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/arraytool.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/node_pools.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[mainarea]";
// Length in seconds of one step of the text animations, which are written in multiples of it: 5
// steps last 0.2 s, and changing it rescales them all together.
constexpr double kTimeUnit = 0.04;
constexpr double kDmgPanelGap = 40;
constexpr engine::Vec2 kNumberLabelPos{0, -5};
constexpr double kDropScale = 0.8;
constexpr double kDropFontSize = 30;
constexpr double kPlayerHeadScale = 0.6;
constexpr double kHeroHeadScale = 0.8;
constexpr double kShadowStay = 0.1;
constexpr int kEffectFrontZ = 99;
constexpr int kEffectBackZ = -10;
// Dungeon types whose timer sits above the damage panel once the round panel is hidden; see
// setRoundNumber.
constexpr int64_t kCoin = 4;
constexpr int64_t kWorldBoss = 9;
constexpr int64_t kGuildBoss = 13;

// Columns: kind, font, sign, animation, text picture, vertical offset. A critical row is found by
// adding "Crit" to the kind's name, so a new one needs exactly that spelling.
constexpr MainArea::HeadNumberStyle kStyles[] = {
    {"damage", "putong", "", 1, "", -41},
    {"damageCrit", "baoji", "", 2, "baoji", -38},
    {"magicDamage", "fashu", "", 1, "", -41},
    {"magicDamageCrit", "fashu_baoji", "", 2, "fashu_baoji", -38},
    {"poison", "du", "-", 1, "", 0},
    {"heal", "zhiliao", "+", 1, "", 15},
    {"healCrit", "zhiliao", "+", 2, "zhiliao_baoji", 15},
    {"addMp", "money_add", "+", 1, "", -23},
};

// Pictures for kinds shown as words. Two kinds may share one, as miss and dodge do.
constexpr std::pair<std::string_view, std::string_view> kBattleTexts[] = {
    {"miss", "shanbi"},
    {"dodge", "shanbi"},
    {"resist", "dikang"},
    {"immuneAttack", "wumian"},
    {"immuneMagicAttack", "momian"},
    {"xishou", "xishou"},
    {"damageCrit", "baoji"},
    {"magicDamageCrit", "fashu_baoji"},
    {"healCrit", "zhiliao_baoji"},
};

const MainArea::HeadNumberStyle* findStyle(std::string_view kind) {
    for (const MainArea::HeadNumberStyle& s : kStyles)
        if (s.kind == kind) return &s;
    return nullptr;
}

// A finite number, or nothing.
std::optional<double> finite(const Value& v) {
    // Refusing NaN and infinity together with non-numbers keeps them out of positions, sums and
    // bar percentages.
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toNumber();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The percent a fraction shows, cut down to a tenth.
double tenthPercent(double fraction) {
    // Rounding down keeps a bar that is short of full from reading 100: 0.9996 gives floor(999.6)
    // / 10 = 99.9. Anything from 0 to below a thousandth reads 0.
    return std::floor(fraction * 1000) / 10;
}

void setText(engine::Node* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

void setBar(engine::Node* node, double percent) {
    // A missing node fails the cast just as one of another class does; either way nothing happens.
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(node)) bar->setPercent(percent);
}

// A bitmap font of the battle: the name as given where the package has it, else under "res/",
// where the package keeps its fonts.
std::string fontPath(std::string path) {
    if (!engine::content::exists(path) && engine::content::exists("res/" + path))
        return "res/" + path;
    return path;
}

// Starts a node of the field afresh: opacity 255 reaching its children, scale 1.
void freshNode(engine::Node& node) {
    // Matters for reused nodes: the text animations end in a fade, so without this reset a node
    // could come back invisible. A caller that wants another scale must set it afterwards.
    node.setOpacity(255);
    node.setCascadeOpacity(engine::Cascade::On);
    node.setScale(1);
    node.setVisible(true);
}

}  // namespace

// --- The tables and the animation styles -----------------------------------------------------

const MainArea::HeadNumberStyle* MainArea::headNumberStyle(std::string_view kind, int64_t dmgType,
                                                           bool crit) {
    // Magic damage is a variant of "damage", chosen by type 2: a critical one is looked up as
    // "magicDamageCrit". A kind without a critical row, such as "poison", keeps its normal style
    // when crit is set. An unknown kind gives null.
    std::string name(kind);
    if (name == "damage" && dmgType == 2) name = "magicDamage";
    if (crit)
        if (const HeadNumberStyle* withCrit = findStyle(name + "Crit")) return withCrit;
    return findStyle(name);
}

// The sign comes from the style, so a heal of 12.7 reads "+12" and a poison value of 30 reads
// "-30".
std::string MainArea::headNumberText(const HeadNumberStyle& style, double value) {
    // Cut toward zero; adding 0 makes a cut -0.4 a plain 0.
    const double whole = std::trunc(value) + 0.0;
    std::string sign(style.sign);
    // A loss or a zero must not carry the plus sign; a value of -20 brings its own minus from the
    // number.
    if (style.kind == "addMp" && !(whole > 0)) sign.clear();
    return sign + numberToText(whole);
}

// An unknown kind gives an empty name, which onShowBattleText takes as nothing to show.
std::string_view MainArea::battleTextName(std::string_view kind) {
    for (const auto& [k, name] : kBattleTexts)
        if (k == kind) return name;
    return {};
}

// Animates a number or a word and calls done as the last step, which is where callers unregister
// the node and return it to its pool. Style 4 is the one for words and slides sideways, to the
// right for side 2 and to the left for the others.
void MainArea::setBattleTextSpriteRunAction(engine::Node& node, int style, int64_t side,
                                            std::function<void()> done) {
    namespace act = engine::actions;
    const double u = kTimeUnit;
    if (style == 4) {
        // The closure below belongs to an action of this same node, so a strong reference in it
        // would make the node keep itself alive.
        WeakRef<engine::Node> weak(&node);
        node.runAction(act::sequence({
            act::delay(u),
            act::ease(act::scaleTo(5 * u, 1), engine::Easing::of(engine::EasingKind::BackOut)),
            act::delay(9 * u),
            act::call([weak] {
                // The fade is an action of its own because it overlaps the slide: it runs from
                // step 15 to step 35, the slide from 17 to 32, and done comes at step 40, after
                // 1.6 s.
                if (Ref<engine::Node> n = weak.lock()) n->runAction(act::fadeOut(20 * kTimeUnit));
            }),
            act::delay(2 * u),
            act::ease(act::moveBy(15 * u, {side == 2 ? 50.0 : -50.0, 0}), engine::Easing::out(2)),
            act::delay(8 * u),
            act::call(std::move(done)),
        }));
        return;
    }
    // Other styles grow to the peak in 2 steps, settle at 1 in 4 more, then rise 55 while fading
    // for 8, so done follows after 14 steps, 0.56 s. Style 2, which the critical rows use, swells
    // to 2 instead of 1.5.
    const double peak = style == 2 ? 2 : 1.5;
    node.runAction(act::sequence({
        act::scaleTo(2 * u, peak),
        act::scaleTo(4 * u, 1),
        act::spawn({act::fadeOut(8 * u), act::moveBy(8 * u, {0, 55})}),
        act::call(std::move(done)),
    }));
}

// --- Life --------------------------------------------------------------------------------------

MainArea::MainArea(BattleView& view) : view_(view), uiWidget_(view.uiWidget()) {}

MainArea::~MainArea() = default;

// Turns bad keys into null, so a handler needs a single test for both a malformed key and a unit
// whose sprite is gone.
BattleSprite* MainArea::spriteOf(const Value& key) const {
    if (!key.isString() || key.asString().empty()) return nullptr;
    return view_.objmanager().getSceneObj(key.asString());
}

// Lists the node among the view's screen sprites and returns the call that takes it off again. The
// identity is copied as text, so the entry can be removed even after the node itself is gone.
// Callers must run the result when the node's show is over, otherwise the entry stays.
std::function<void()> MainArea::enterScreenSprites(engine::Node& node) {
    const std::string identity = node.getIdentity();
    view_.addToBlackboard(BattleView::kScreenSprites,
                          makeMap({{Value(identity), Value::object(Ref<RefCounted>(&node))}}));
    return [weak = WeakRef<BattleView>(&view_), identity] {
        if (BattleView* v = weak.get())
            v->delBlackboard(BattleView::kScreenSprites, Value(identity));
    };
}

// Dispatches by name, with missing arguments read as nil. onNotify, if set, hears of every call
// first, including names refused further down. The last test is inverted: initWeather passes
// through it to the nil answer, which counts as handled, while other unmatched names give nullopt.
std::optional<Value> MainArea::notify(std::string_view method, Args args) {
    if (onNotify) onNotify(method, args);
    const Value& a0 = argAt(args, 0);
    const Value& a1 = argAt(args, 1);
    if (method == "setRoundNumber") {
        setRoundNumber(a0, a1);
    } else if (method == "setBattleTime") {
        setBattleTime(a0);
    } else if (method == "showAccDmg") {
        showAccDmg(a0);
    } else if (method == "onShowHeadNumber") {
        onShowHeadNumber(a0, a1, argAt(args, 2), argAt(args, 3));
    } else if (method == "onShowBattleText") {
        onShowBattleText(a0, a1, argAt(args, 2));
    } else if (method == "onBuffPlayOnceEffect") {
        onBuffPlayOnceEffect(a0, a1);
    } else if (method == "onShowShadow") {
        onShowShadow(a0, a1);
    } else if (method == "onDropShow") {
        onDropShow(a0);
    } else if (method == "onBeHitShowDrop") {
        onBeHitShowDrop(a0);
    } else if (method == "initWorldBoss") {
        initWorldBoss(a0);
    } else if (method == "setWorldBossHp") {
        setWorldBossHp(a0);
    } else if (method == "initGuildBoss") {
        initGuildBoss();
    } else if (method == "setGuildBossHp") {
        setGuildBossHp(a0, a1);
    } else if (method != "initWeather") {
        // The weather's animation belongs to the view.
        return std::nullopt;
    }
    return Value();
}

// --- Round, timer and damage sum -----------------------------------------------------------------

void MainArea::setRoundNumber(const Value& round, const Value& rounds) {
    engine::Node* panelRound = view_.uiNode("panel_round");
    if (!panelRound) return;
    // With several rounds the label is shown and the timer panel stays where it is. Otherwise the
    // round panel is hidden and the timer is moved.
    if (rounds.toNumber(1) > 1) {
        setText(view_.uiNode("panel_round.lab_round"), langtool::formatStr("lab_round", round));
        panelRound->setVisible(true);
        return;
    }
    panelRound->setVisible(false);
    engine::Node* panelTime = view_.uiNode("panel_time");
    if (!panelTime) return;
    const int64_t type = view_.dungeonType();
    engine::Node* panelDmg = view_.uiNode("panel_dmg");
    // In these modes the timer goes 40 above the damage panel, so a damage panel at y 600 puts it
    // at 640. In other modes, or without that panel, it takes the height of the hidden round
    // panel.
    if ((type == kCoin || type == kWorldBoss || type == kGuildBoss) && panelDmg) {
        panelTime->setPositionY(panelDmg->getPositionY() + kDmgPanelGap);
    } else {
        panelTime->setPositionY(panelRound->getPositionY());
    }
    if (engine::Node* bg = view_.uiNode("panel_time.img_time_bg")) bg->setVisible(true);
}

std::optional<std::string> battleClock(const Value& ms) {
    const std::optional<double> left = finite(ms);
    if (!left) return std::nullopt;
    // Whole seconds, rounded down, with negative time held at zero: 61999 ms counts as 61 s, that
    // is 1 minute and 1 second.
    const timetool::Duration d = timetool::formatSeconds(std::floor(std::max(0.0, *left) / 1000));
    return timetool::formatClock(d.min, d.sec);
}

void MainArea::setBattleTime(const Value& ms) {
    const std::optional<std::string> clock = battleClock(ms);
    if (!clock) {
        logf(LogLevel::Debug, kTag, "setBattleTime: {} is no number", ms.describe());
        return;
    }
    setText(view_.uiNode("panel_time.lab_time"), *clock);
}

// The argument is an increment, not the total: 120 followed by 30 shows 150. A value that is no
// finite number changes neither the sum nor the label.
void MainArea::showAccDmg(const Value& damage) {
    const std::optional<double> v = finite(damage);
    if (!v) {
        logf(LogLevel::Debug, kTag, "showAccDmg: {} is no number", damage.describe());
        return;
    }
    accDmg_ = accDmg_.value_or(0) + *v;
    setText(view_.uiNode("panel_dmg.lab_dmg"), numberToText(*accDmg_));
}

// --- Head numbers and battle texts -------------------------------------------------------------

void MainArea::onShowHeadNumber(const Value& key, const Value& value, const Value& kind,
                                const Value& record) {
    // Nearly everything that can refuse the call comes before the pool is asked, so those early
    // returns have no node to give back. The one later exit, a font that fails to load, returns
    // the node itself.
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    const std::optional<double> number = finite(value);
    if (!number) {
        logf(LogLevel::Debug, kTag, "onShowHeadNumber: {} is no number", value.describe());
        return;
    }
    // A nil kind means plain damage, with dmgType 1 unless the record says otherwise. A kind of
    // another type is refused, not treated as damage.
    if (!kind.isNil() && !kind.isString()) return;
    const int64_t dmgType = finite(record.get("dmgType")).value_or(1);
    const HeadNumberStyle* style = headNumberStyle(kind.isString() ? kind.asString() : "damage",
                                                   dmgType, record.get("isCrit").truthy());
    if (!style) return;

    Ref<engine::Node> node = view_.pools().getNumberNode();
    // A reused node may still carry the label and picture of its last number, so they are looked
    // up by name and made only when missing. The node keeps them as children, which is why the raw
    // pointers stay valid after the local reference ends.
    auto* label = dynamic_cast<engine::Label*>(node->getChildByName(kNumberLabel));
    if (!label) {
        Ref<engine::Label> made = engine::Label::create();
        made->setName(std::string(kNumberLabel));
        node->addChild(made);
        label = made.get();
    }
    // Nothing is attached to a layer or registered yet, so handing the node back is all the
    // cleanup needed.
    if (!label->setBMFontFile(fontPath(formatText(ui::BATTLE_FNT_PATH, style->font)))) {
        view_.pools().delNumberNode(node.get());
        return;
    }
    label->setString(headNumberText(*style, *number));
    // Also undoes the sideways shift that a picture beside the number may have given a reused
    // label.
    label->setPosition(kNumberLabelPos.x, kNumberLabelPos.y);

    auto* image = dynamic_cast<engine::ImageView*>(node->getChildByName(kNumberImage));
    const std::string picture = style->textImage.empty()
                                    ? std::string()
                                    : formatText(ui::BATTLE_TEXT_PATH, style->textImage);
    if (!picture.empty() && isImageExist(picture)) {
        if (!image) {
            Ref<engine::ImageView> made = engine::ImageView::create();
            made->setName(std::string(kNumberImage));
            node->addChild(made);
            image = made.get();
        }
        spritetool::loadTextureEx(image, picture);
        // Centres picture and number as one strip around x 0: widths of 60 and 100 put the left
        // edge at -80, the number at -20 and the right end at 80. Both are anchored at their left
        // edge for this, and the label's font and text must be set before it is measured.
        image->setAnchorPoint({0, 0.5});
        label->setAnchorPoint({0, 0.5});
        const double imageWidth = image->getContentSize().width;
        const double left = -(imageWidth + label->getContentSize().width) / 2;
        image->setPosition(left, kNumberLabelPos.y);
        image->setVisible(true);
        label->setPositionX(left + imageWidth);
    } else {
        // A picture left from an earlier use is hidden, not removed, and the label goes back to
        // its centre anchor.
        if (image) image->setVisible(false);
        label->setAnchorPoint({0.5, 0.5});
    }
    // Lists the label and the picture under the view's user field on the node. A picture that was
    // just hidden is listed too.
    Value light = makeTable();
    light.tablePtr()->append(Value::object(Ref<RefCounted>(label)));
    if (image) light.tablePtr()->append(Value::object(Ref<RefCounted>(image)));
    node->setUserField(BattleView::kSpecialLightObj, light);

    const engine::Vec2 at = sprite->getCurPos();
    // The height adds up the unit's position, its life bar's offset, the common rise and the
    // style's own offset. A plain hit (-41) therefore starts 56 below a heal (15).
    node->setPosition(at.x, at.y + sprite->lifeBarPos().y + kHeadNumberRise + style->offsetY);
    freshNode(*node);
    view_.effectLayerNum().addChild(node, kHeadNumberZOrder);
    auto leave = enterScreenSprites(*node);
    // At the end the node is unregistered first, which does not need the node; the hand-back to
    // the pool needs both the view and the node alive.
    setBattleTextSpriteRunAction(
        *node, style->animation, sprite->faction(),
        [weak = WeakRef<BattleView>(&view_), raw = WeakRef<engine::Node>(node.get()), leave] {
            leave();
            BattleView* v = weak.get();
            if (Ref<engine::Node> n = raw.lock(); v && n) v->pools().delNumberNode(n.get());
        });
}

// An explicit picture name wins over the one the kind maps to. Name and file are checked before
// the count is raised, because a return after that would leave the name counted as showing with no
// animation to lower it again.
void MainArea::onShowBattleText(const Value& key, const Value& kind, const Value& name) {
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    std::string picture;
    if (name.isString() && !name.asString().empty()) {
        picture = name.asString();
    } else if (kind.isString()) {
        picture = battleTextName(kind.asString());
    }
    if (picture.empty()) return;
    if (!confinedRes(Value(picture), kTag, "battle text")) return;
    const std::string path = formatText(ui::BATTLE_TEXT_PATH, picture);
    if (!isImageExist(path)) return;

    const std::string unitKey(key.asString());
    auto& counts = buffTextPosTb_[unitKey];
    ++counts[picture];
    // Finished names stay in the map at 0, hence the test. This text is already counted, so a name
    // alone gets no shift, one that joins another name moves one step, and one that joins two
    // moves two steps.
    const auto showing = std::count_if(counts.begin(), counts.end(),
                                       [](const auto& entry) { return entry.second > 0; });
    // Copies of one name share a place; each other name moves it one step to the left.
    const double shift = -kBattleTextStep * static_cast<double>(std::max<int64_t>(0, showing - 1));

    Ref<engine::ImageView> node = view_.pools().getImage(path);
    const engine::Vec2 at = sprite->getCurPos();
    node->setPosition(at.x + shift, at.y + sprite->lifeBarPos().y + kBattleTextRise);
    freshNode(*node);
    view_.effectLayerNum().addChild(node, kHeadBuffTextZOrder);
    auto leave = enterScreenSprites(*node);
    // When the text ends, its name is counted down so that later texts move back toward the unit.
    // As long as the view lives this happens even if the node is already gone. Unit key and
    // picture are captured as copies because the arguments need not last until then.
    setBattleTextSpriteRunAction(
        *node, 4, sprite->faction(),
        [this, weak = WeakRef<BattleView>(&view_), raw = WeakRef<engine::Node>(node.get()), leave,
         unitKey, picture] {
            leave();
            BattleView* v = weak.get();
            if (!v) return;
            if (Ref<engine::Node> n = raw.lock()) v->pools().delImage(n.get());
            // The view is alive, so is its main area.
            auto unit = buffTextPosTb_.find(unitKey);
            if (unit == buffTextPosTb_.end()) return;
            auto count = unit->second.find(picture);
            if (count != unit->second.end() && count->second > 0) --count->second;
        });
}

// Looks up without inserting, so asking about an unknown unit or name gives 0 and leaves the
// counts as they are.
int64_t MainArea::battleTextCount(std::string_view key, std::string_view name) const {
    auto unit = buffTextPosTb_.find(key);
    if (unit == buffTextPosTb_.end()) return 0;
    auto count = unit->second.find(name);
    return count == unit->second.end() ? 0 : count->second;
}

// --- One-shot effects and after-images ---------------------------------------------------------

namespace {

// The record of an effect (a plain name stands for {res = name}) and its skeleton path; nothing
// for an empty effect or a name that leaves the package.
std::optional<std::pair<Value, std::string>> effectSkeleton(const Value& effect,
                                                            std::string_view what) {
    // From here on both spellings look alike. A plain name simply lacks the optional fields, such
    // as scale or action, and the callers use their defaults for these.
    const Value record = effect.isString() ? makeMap({{"res", effect}}) : effect;
    if (!record.isTable()) return std::nullopt;
    const Value res = record.get("res");
    if (!res.isString() || res.asString().empty()) return std::nullopt;
    const std::optional<std::string> name = confinedRes(res, kTag, what);
    if (!name) return std::nullopt;
    std::string path = formatText(ui::SPINE_PATH1, *name);
    // A skeleton that does not exist counts as no effect, which stops the callers before they ask
    // the pool for a node.
    if (!engine::skeletonExists(path)) return std::nullopt;
    return std::pair{record, std::move(path)};
}

std::string actionOf(const Value& record) {
    const Value action = record.get("action");
    return action.isString() && !action.asString().empty() ? std::string(action.asString())
                                                           : std::string("play");
}

}  // namespace

// The effect becomes a child of the unit's sprite node, so it moves with the unit, and it goes
// back to the pool once its animation completes.
void MainArea::onBuffPlayOnceEffect(const Value& key, const Value& effect) {
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    const auto found = effectSkeleton(effect, "one-shot effect");
    if (!found) return;
    const auto& [record, path] = *found;
    Ref<engine::Node> node = view_.pools().getSpine(path);
    if (!node) return;
    const std::optional<double> zOrder = finite(record.get("zOrder"));
    const std::optional<double> scale = finite(record.get("scale"));
    // Both axes are set first, then X alone is mirrored: scale 0.8 with flipX gives -0.8 by 0.8.
    // Setting the scale on each use also clears what a reused node had before.
    node->setScale(scale.value_or(1));
    if (record.get("flipX").truthy()) node->setScaleX(-scale.value_or(1));
    const std::optional<double> pos = finite(record.get("pos"));
    // Only 1, 2 and 3 are accepted as body points; a missing pos, or one such as 2.5, falls back
    // to 2.
    const int point = pos && (*pos == 1 || *pos == 2 || *pos == 3) ? static_cast<int>(*pos) : 2;
    const engine::Vec2 at = sprite->originBodyPoint(point);
    node->setPosition(at.x + finite(record.get("offx")).value_or(0),
                      at.y + finite(record.get("offy")).value_or(0));
    node->setVisible(true);
    // The exact zOrder does not matter, just its side of zero: 0 or less goes behind at -10,
    // anything above, or none at all, goes in front at 99.
    sprite->sprNode().addChild(node, zOrder && *zOrder <= 0 ? kEffectBackZ : kEffectFrontZ);
    // The hand-back otherwise waits for the Complete event, so when the action cannot start the
    // node is returned at once, before it is registered.
    if (!spinetool::play(node.get(), actionOf(record), spinetool::Loop::No)) {
        view_.pools().delSpine(path, node.get());
        return;
    }
    auto leave = enterScreenSprites(*node);
    // path is copied into the handler because found ends with this call. View and node are looked
    // up again inside the delayed call, as either may disappear in the meantime.
    spinetool::setSpriteEventHandler(
        node.get(), [weak = WeakRef<BattleView>(&view_), raw = WeakRef<engine::Node>(node.get()),
                     path = path, leave](engine::AnimationEventType type, engine::TrackEntry&,
                                         const engine::SkeletonEvent*) {
            if (type != engine::AnimationEventType::Complete) return;
            BattleView* v = weak.get();
            if (!v) return;
            // One frame after the end, outside the skeleton's own update.
            engine::performWithDelay(
                *v,
                [weak, raw, path, leave] {
                    leave();
                    BattleView* alive = weak.get();
                    if (Ref<engine::Node> n = raw.lock(); alive && n)
                        alive->pools().delSpine(path, n.get());
                },
                0);
        });
}

// Leaves a copy in the game layer at the spot where the unit stands now; unlike a one-shot effect
// it does not follow the unit. It goes after a fixed 0.1 s, whatever the length of its animation.
void MainArea::onShowShadow(const Value& key, const Value& shadow) {
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    const auto found = effectSkeleton(shadow, "after-image");
    if (!found) return;
    const auto& [record, path] = *found;
    Ref<engine::Node> node = view_.pools().getSpine(path);
    if (!node) return;
    const engine::Vec2 at = sprite->getCurPos();
    const double scale = finite(record.get("scale")).value_or(1);
    node->setPosition(at.x, at.y);
    // The facing multiplies the X scale alone, so a value of -1 mirrors the copy without turning
    // it upside down.
    node->setScaleX(scale * static_cast<double>(sprite->faceTo()));
    node->setScaleY(scale);
    node->setVisible(true);
    // Copies lower on the field are drawn in front: y 200 gives z order -201, y 300 gives -301,
    // and the larger one is drawn later.
    view_.gameLayer().addChild(node, static_cast<int>(-at.y - 1));
    spinetool::play(node.get(), actionOf(record), spinetool::Loop::No);
    auto leave = enterScreenSprites(*node);
    node->runAction(engine::actions::sequence(
        {engine::actions::delay(kShadowStay),
         engine::actions::call([weak = WeakRef<BattleView>(&view_),
                                raw = WeakRef<engine::Node>(node.get()), path = path, leave] {
             leave();
             BattleView* v = weak.get();
             if (Ref<engine::Node> n = raw.lock(); v && n) v->pools().delSpine(path, n.get());
         })}));
}

// --- Drops ---------------------------------------------------------------------------------------

namespace {

struct DropRewards {
    Value reward;  // item id -> count
    Value silver;
};

// The drops' rewards in either shape: the recorded one, {reward = {item id -> count}, silver},
// or the server's start reply, item id -> count (a list of [item id, count] pairs in some
// modes), whose silver is its item.
DropRewards dropRewards(const Value& rewards) {
    const Table* t = rewards.tablePtr();
    if (!t) return {};
    // Either field is enough to mark the recorded shape. The other may be nil, which makeDropData
    // takes as no such reward.
    if (!rewards.get("reward").isNil() || !rewards.get("silver").isNil())
        return {rewards.get("reward"), rewards.get("silver")};
    const Value silverKey(ui::ITEM_ID["Coin"]);
    DropRewards out{makeTable(), Value()};
    auto take = [&](const Value& id, const Value& count) {
        // Compared as numbers, so an id written as text still matches the coin's.
        if (numberOrNumericText(id) == numberOrNumericText(silverKey)) {
            out.silver = count;
        } else {
            out.reward.set(id, count);
        }
    };
    t->forEach([&](const Value& key, const Value& value) {
        // A table value is read as an [id, count] pair with indexes from 1, and its own place in
        // the list is ignored.
        if (const Table* pair = value.tablePtr()) {
            take(pair->get(1), pair->get(2));
        } else {
            take(key, value);
        }
    });
    return out;
}

}  // namespace

// Prepares one shuffled list for the whole battle: an entry per rewarded item id, whatever its
// count, then silver until there are as many entries as enemies. Enemies are counted over all
// waves. With no enemies the list is empty; with at least as many items as enemies there is no
// room for silver.
Value MainArea::makeDropData(const Value& battleData) {
    int64_t enemies = 0;
    const Value waves = battleData.getPath({"roleData2", "cards"});
    if (const Table* t = waves.tablePtr())
        t->forEach([&](const Value&, const Value& wave) {
            if (const Table* units = wave.tablePtr())
                units->forEach([&](const Value&, const Value& unit) {
                    if (unit.isTable()) ++enemies;
                });
        });
    Value list = makeTable();
    if (enemies == 0) return list;
    const auto [reward, silver] = dropRewards(battleData.get("rewardsData"));
    if (const Table* items = reward.tablePtr())
        items->forEach([&](const Value& id, const Value&) {
            const std::optional<double> item = numberOrNumericText(id);
            // Ids may come as numeric text. Words and fractions are skipped with a log line, and
            // the remaining rewards still count.
            if (!item || *item != std::floor(*item)) {
                logf(LogLevel::Debug, kTag, "drop: reward key {} is no item id", id.describe());
                return;
            }
            const auto itemId = static_cast<int64_t>(*item);
            // Listed currencies keep their id, from which showDrop finds the icon; every other
            // item becomes a box that does not tell what is inside.
            list.tablePtr()->append(ui::DRAW_CARD_CURRENCY.contains(itemId) ? Value(itemId)
                                                                            : Value("boxSpine"));
        });
    if (const std::optional<double> amount = finite(silver)) {
        // The share is divided by all enemies, not by the number of silver entries: 1000 silver, 6
        // enemies and 2 items give four entries of 166 each.
        const double share = std::floor(*amount / static_cast<double>(enemies));
        while (static_cast<int64_t>(list.tablePtr()->length()) < enemies)
            list.tablePtr()->append(makeList({Value("silver"), Value(share)}));
    } else if (!silver.isNil()) {
        logf(LogLevel::Debug, kTag, "drop: silver {} is no number", silver.describe());
    }
    return arraytool::shuffle(list);
}

// Entries are taken from the end, one per call, so once the list is used up nothing more falls.
// Nil means "not built yet"; an empty list is not nil and is not built again. A call for a unit
// without a sprite returns before it takes an entry.
void MainArea::onDropShow(const Value& key) {
    if (!key.isString() || !view_.data().get("roleData2").isTable()) return;
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    if (dropData_.isNil()) dropData_ = makeDropData(view_.data());
    Table* list = dropData_.tablePtr();
    const size_t n = list->length();
    if (n == 0) return;
    const Value entry = list->removeAt(n);
    showDrop(*sprite, entry);
}

// An entry has one of three forms: a list for silver, the text "boxSpine" for a box, or a
// currency's item id. False means the node could not be had, for instance because its skeleton or
// icon is missing; onDropShow has already taken the entry and does not put it back.
bool MainArea::showDrop(const BattleSprite& sprite, const Value& entry) {
    namespace act = engine::actions;
    NodePools& pools = view_.pools();
    const bool silver = entry.isTable();
    const bool box = entry.isString() && entry.asString() == "boxSpine";
    Ref<engine::Node> node;
    // Boxes and icons are returned through different pool calls, so the way back is chosen
    // together with the node. It holds the pools by reference and is run only after the view has
    // been found alive.
    std::function<void(engine::Node*)> back;
    if (box) {
        if (!engine::skeletonExists(kBoxSpine)) return false;
        node = pools.getSpine(kBoxSpine);
        if (!node) return false;
        spinetool::play(node.get(), "play", spinetool::Loop::Yes);
        back = [&pools](engine::Node* n) { pools.delSpine(kBoxSpine, n); };
    } else {
        std::string icon(kSilverIcon);
        if (!silver) {
            const Value row = tsv::commonRow("item", entry);
            const Value coin = row.get("itemIconCoin");
            if (!coin.isString() || !confinedRes(coin, kTag, "drop icon")) return false;
            icon = coin.asString();
        }
        const std::string path = formatText(ui::ITEM_ICON, icon);
        if (!isImageExist(path)) return false;
        node = pools.getImage(path);
        back = [&pools](engine::Node* n) { pools.delImage(n); };
    }
    const engine::Vec2 at = sprite.getCurPos();
    node->setPosition(at.x, at.y);
    freshNode(*node);
    // Has to follow freshNode, which sets the scale to 1.
    node->setScale(kDropScale);
    view_.effectLayer().addChild(node);
    auto leave = enterScreenSprites(*node);
    // Shared end of both animations. arrived is true for a currency that flew to the award panel
    // and raises the count there by one: "3" becomes 4, and text that is no number counts as 0.
    auto end = [weak = WeakRef<BattleView>(&view_), raw = WeakRef<engine::Node>(node.get()), leave,
                back](bool arrived) {
        leave();
        BattleView* v = weak.get();
        if (!v) return;
        if (arrived)
            if (engine::Node* count = v->uiNode("panel_award.lab_award_count")) {
                const auto* text = dynamic_cast<engine::Text*>(count);
                const std::optional<double> was =
                    text ? numberOrNumericText(Value(text->getString())) : std::nullopt;
                labeltool::setString(*count, numberToText(was.value_or(0) + 1));
            }
        if (Ref<engine::Node> n = raw.lock()) back(n.get());
    };
    // Boxes and silver pop up, fall and lie still for a second, 1.7 s in all, and leave the award
    // count alone.
    if (box || silver) {
        node->runAction(act::sequence({
            act::spawn({act::scaleTo(0.2, 1.2), act::moveBy(0.2, {20, 20})}),
            act::moveBy(0.5, {10, -100}),
            act::delay(1),
            act::call([end] { end(false); }),
        }));
    } else {
        engine::Node* award = view_.uiNode("panel_award");
        const battle::Scene* scene = view_.getSceneModel();
        // The gate's screen position is taken off the drop's x before it is compared with the
        // panel's: a drop at 900 with the screen at 200 counts as 700, so a panel at 600 means a
        // move of -100. Without a scene or gate the offset is 0.
        const double left = scene && scene->gate ? scene->gate->getScreenPos(false) : 0;
        const engine::Vec2 to =
            award ? engine::Vec2{award->getPositionX(), award->getPositionY()} : engine::Vec2{0, 0};
        node->runAction(act::sequence({
            act::delay(1),
            act::moveBy(0.5, {to.x - (at.x - left), to.y - at.y}),
            act::call([end] { end(true); }),
        }));
    }
    const double amount = silver ? entry.get(2).toNumber(0) : 0;
    // A share of 0 or 1 gets no label. Otherwise the label waits hidden for 1 s, shows for 1 s and
    // removes itself; it is neither pooled nor registered like the silver's own node.
    if (amount > 1)
        if (Ref<engine::Label> label = labeltool::newLabelBMF(
                "+" + numberToText(amount), kDropFontSize, fontPath(std::string(kDropFont)))) {
            label->setPosition(at.x, at.y + 20);
            view_.effectLayer().addChild(label);
            label->runAction(act::sequence(
                {act::hide(), act::delay(1), act::show(), act::delay(1), act::removeSelf()}));
        }
    return true;
}

void MainArea::onBeHitShowDrop(const Value& key) {
    namespace act = engine::actions;
    BattleSprite* sprite = spriteOf(key);
    if (!sprite) return;
    // Created anew for each hit and removed at the end, so nothing goes back to a pool. It moves
    // like a falling box, 0.2 s up and 0.5 s down, and is unregistered just before it is removed.
    Ref<engine::Node> node = spritetool::create(formatText(ui::PARTICLE_PATH, kHitSparkle));
    if (!node) return;
    const engine::Vec2 at = sprite->getCurPos();
    node->setPosition(at.x, at.y);
    view_.effectLayer().addChild(node);
    auto leave = enterScreenSprites(*node);
    node->runAction(act::sequence({act::moveBy(0.2, {20, 20}), act::moveBy(0.5, {10, -100}),
                                   act::call(leave), act::removeSelf()}));
}

// --- Boss panels ---------------------------------------------------------------------------------

void MainArea::initWorldBoss(const Value& exInfo) {
    // With an empty table in place of missing info, the fields below take their defaults: no new
    // head, and health of 1 out of 1, which is a full bar.
    const Value info = exInfo.isTable() ? exInfo : makeTable();
    if (engine::Node* panel = view_.uiNode("node_boss_hp")) panel->setVisible(true);
    if (engine::Node* holder = view_.uiNode("node_boss_hp.node_head")) {
        if (const std::optional<double> boss = finite(info.get("bossId"))) {
            const int64_t avatar = uieasy::getAvatarID(static_cast<int64_t>(*boss), 1);
            if (Ref<engine::Widget> head =
                    uieasy::createPlayerHead(makeMap({{"avatar", avatar}}))) {
                // The old head is cleared only once a new one exists, so a failed creation leaves
                // the panel as it was.
                holder->removeAllChildren();
                head->setScale(kPlayerHeadScale);
                holder->addChild(head);
            }
        }
    }
    const double hp = finite(info.get("hp")).value_or(1);
    const double hpNow = finite(info.get("hpNow")).value_or(1);
    // A maximum of 0 or less shows an empty bar, which avoids dividing by it.
    setWorldBossHp(Value(hp > 0 ? hpNow / hp : 0.0));
}

void MainArea::setWorldBossHp(const Value& fraction) {
    // Nil means full health, while any other value that is no finite number leaves the panel
    // unchanged. A fraction of 0.5 sets the bar to 50 and the text to "50%".
    const std::optional<double> f = fraction.isNil() ? std::optional<double>(1) : finite(fraction);
    if (!f) {
        logf(LogLevel::Debug, kTag, "setWorldBossHp: {} is no number", fraction.describe());
        return;
    }
    const double percent = tenthPercent(*f);
    setBar(view_.uiNode("node_boss_hp.bar_hp"), percent);
    setText(view_.uiNode("node_boss_hp.lab_percent"), numberToText(percent) + "%");
}

void MainArea::initGuildBoss() {
    const Value given = view_.data().get("battleExInfo");
    const Value info = given.isTable() ? given : makeTable();
    const Value instance = info.get("guild_instance");
    // Card 1 is the fallback at each step: no guild instance, no calcAttrHelper, no first monster
    // in the first round, or no cardId in its data. Head, avatar and name picture all follow from
    // this id, so they agree with each other.
    int64_t cardId = 1;
    if (instance.isTable() && calcAttrHelper) {
        const Value monsters = checkTable2Data(instance.get("round1Monsters")).data;
        const Value first = monsters.get(1);
        if (first.isTable()) {
            const Value boss = calcAttrHelper->formatMonsterKVData(first);
            cardId = finite(boss.get("cardId")).value_or(1);
        }
    }
    if (engine::Node* holder = view_.uiNode("node_guild_boss_hp.node_head")) {
        uieasy::HeroHeadShowOptions options;
        options.avatar = Value(uieasy::getAvatarID(cardId, 1));
        if (Ref<engine::Widget> head = uieasy::createHeroHeadShow(Value(cardId), options)) {
            holder->removeAllChildren();
            head->setScale(kHeroHeadScale);
            holder->addChild(head);
        }
    }
    if (engine::Node* panel = view_.uiNode("node_guild_boss_hp")) panel->setVisible(true);
    setGuildBossHp(Value(finite(info.get("hpNow")).value_or(1)),
                   Value(finite(info.get("hp")).value_or(1)));
    // The name picture is replaced only when the card's row names one; otherwise the node keeps
    // what it shows.
    const Value name = tsv::dataRow("guild_instance_boss_info", Value(cardId)).get("nameHorRes");
    if (engine::Node* picture = view_.uiNode("node_guild_boss_hp.boss_name");
        picture && name.isString() && !name.asString().empty())
        spritetool::loadTextureEx(picture, name.asString());
    const double scoreC = finite(info.get("scoreC")).value_or(1);
    setText(view_.uiNode("node_guild_boss_hp.lab_score_rate"), numberToText(scoreC) + "x");
}

// The bar shows the ratio and the text the raw figures: 300 of 1200 gives 25 and "300/1200". Both
// numbers must be finite or neither part changes, which keeps bar and text in step. A maximum of 0
// or less empties the bar instead of dividing by it.
void MainArea::setGuildBossHp(const Value& hpNow, const Value& hpMax) {
    const std::optional<double> now = finite(hpNow);
    const std::optional<double> max = finite(hpMax);
    if (!now || !max) {
        logf(LogLevel::Debug, kTag, "setGuildBossHp: {} / {} is no number", hpNow.describe(),
             hpMax.describe());
        return;
    }
    setBar(view_.uiNode("node_guild_boss_hp.bar_hp"), *max > 0 ? tenthPercent(*now / *max) : 0);
    setText(view_.uiNode("node_guild_boss_hp.lab_percent"),
            numberToText(*now) + "/" + numberToText(*max));
}

}  // namespace battleview
