/*
 * Builds and updates a row of hero entries, driven by battle notifications that arrive as method
 * names through notify. onInit fills three indexes together: entries by unit id, and unit ids by
 * card id and by place. Later notifications look an entry up by unit id and change its child nodes
 * in place. Taps go the other way: onUseSkill checks the shown bar and the battle model, then
 * sends the cast through the view. Work delayed by a frame carries a unit id and looks the entry
 * up again, because a rebuild may have replaced it meanwhile.
 */
#include "views/battle/module/skill_info.h"
#include "utils_ui/ui/nodetool.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "battle/battle_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kBuffIconPath = "res/img/buff_icon/%s.astc";
constexpr std::string_view kComboFrame = "combo/%s.astc";
constexpr engine::Vec2 kGlowPos{135, 104};
constexpr double kBuffIconGap = 2;
constexpr double kDesignWidth = 1920;
constexpr double kDesignBase = 1136;

// Render tags of the entry's parts.
constexpr std::pair<std::string_view, int> kPartTags[] = {
    {"di", 2},     {"di2", 2},      {"img_avatar", 3}, {"bar_di", 4},       {"hp_bar", 4},
    {"mp_bar", 4}, {"bar_full", 4}, {"img_combo", 5},  {"img_zhenwang", 6},
};
constexpr int kBuffIconTag = 7;

// Accepts finite whole numbers only: 12.0 gives 12, while 12.5, NaN or a string gives nothing, so
// a malformed id ends as "no entry" in the callers.
std::optional<int64_t> unitIdOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toNumber();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    return static_cast<int64_t>(d);
}

// The value is not clamped here; setPercent caps the upper end at 100.
std::optional<double> fraction(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toNumber();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

using nodetool::setShown;

// A missing node, or one that is not a loading bar, reads as 0, so onUseSkill treats such an entry
// as not full.
double percentOf(engine::Node* bar) {
    auto* b = dynamic_cast<engine::LoadingBar*>(bar);
    return b ? b->getPercent() : 0;
}

void setPercent(engine::Node* bar, double percent) {
    if (auto* b = dynamic_cast<engine::LoadingBar*>(bar)) b->setPercent(std::min(100.0, percent));
}

}  // namespace

SkillInfo::SkillInfo(BattleView& view) : view_(view) {
    container_ = view.uiNode("sc_avatar");
    template_ = dynamic_cast<engine::Widget*>(view.uiNode("avatar_skill"));
    if (container_) {
        // The layout position is saved before the container is moved, since both the raised and
        // the lowered position derive from it.
        originPos_ = {container_->getPositionX(), container_->getPositionY()};
        originPosDown_ = {originPos_.x, originPos_.y - kDownDistance};
        container_->setPosition(originPosDown_.x, originPosDown_.y);
        container_->setDrawGroups(engine::DrawGroups::On);
    }
}

SkillInfo::~SkillInfo() = default;

// An empty optional means the method is not handled here; a handled method without a result
// answers nil instead, so the two stay distinguishable.
std::optional<Value> SkillInfo::notify(std::string_view method, Args args) {
    const Value& a0 = argAt(args, 0);
    if (method == "onInit") {
        onInit(a0);
    } else if (method == "onNewRound") {
        onNewRound(a0.truthy());
    } else if (method == "resetPositionDown") {
        resetPositionDown();
    } else if (method == "onHPMPChange") {
        onHPMPChange(a0, argAt(args, 1), argAt(args, 2), argAt(args, 3));
    } else if (method == "onMainSkillMPUsedAni") {
        onMainSkillMPUsedAni(a0);
    } else if (method == "onAddBuffEffectIcon") {
        onAddBuffEffectIcon(a0, argAt(args, 1));
    } else if (method == "onDeleteBuffEffectIcon") {
        onDeleteBuffEffectIcon(a0, argAt(args, 1));
    } else if (method == "getNodeRect") {
        return getNodeRect(a0);
    } else {
        return std::nullopt;
    }
    return Value();
}

// --- The row ------------------------------------------------------------------------------------

void SkillInfo::onInit(const Value& units) {
    // Returning before anything is cleared is what keeps the present row when there is nothing to
    // build from; the same holds below when no key is a whole number.
    const Table* map = units.tablePtr();
    if (!map || map->size() == 0 || !container_ || !template_) return;
    std::vector<std::pair<int64_t, Value>> ids;
    map->forEach([&](const Value& key, const Value& unit) {
        if (const std::optional<int64_t> id = unitIdOf(key)) ids.emplace_back(*id, unit);
    });
    if (ids.empty()) return;
    // Sorting makes an entry's place depend on its unit id alone and not on the order in which the
    // table is walked.
    std::sort(ids.begin(), ids.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The card and place indexes hold unit ids of allNodes_, so the three are emptied together
    // with the nodes. buffEffectIcon_ is left out on purpose of its longer life, the whole battle.
    allNodes_.clear();
    allNodeCardIds_.clear();
    allNodeIdxTb_.clear();
    container_->removeAllChildren();
    // Hidden on the template, so that the clones made below start with these parts hidden.
    for (std::string_view hidden : {"img_zhenwang", "bar_full", "di2"})
        setShown(template_->getChildByName(hidden), false);

    // The step between entries is the template width plus about 5.07 (3 x 1920 / 1136), rounded
    // down: a width of 200 gives 205.
    const double width =
        std::floor(template_->getContentSize().width + 3 * kDesignWidth / kDesignBase);
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(ids.size()), kMaxEntries);
    // Centres the row on x = 0 and fills it from right to left. Five entries start at 2 x width
    // and end at -2 x width; four start at 1.5 x width and end at -1.5 x width. The lowest unit id
    // is therefore rightmost.
    const double firstX =
        width * std::floor(static_cast<double>(n - 1) / 2) + (n % 2 == 0 ? width / 2 : 0);
    for (int64_t i = 0; i < n; ++i) {
        const auto& [unitId, unit] = ids[static_cast<size_t>(i)];
        Ref<engine::Node> copy = template_->clone();
        Ref<engine::Widget> widget(dynamic_cast<engine::Widget*>(copy.get()));
        // A clone that is no widget is skipped, and its place stays empty because positions depend
        // on i.
        if (!widget) continue;
        widget->setVisible(true);
        widget->setPosition(firstX - static_cast<double>(i) * width, 0);
        container_->addChild(widget);
        // A unit may carry named fields or be a plain list with the card id first and the skin id
        // second; a card id missing from both becomes 0.
        const int64_t cardId = unit.get("cardId").toInt(unit.get(1).toInt(0));
        const Value skinId =
            unit.isTable() && !unit.get("skinId").isNil() ? unit.get("skinId") : unit.get(2);
        Entry& e = allNodes_[unitId];
        e = Entry{widget, unitId, cardId, nullptr, false};
        widget->setUserField("_cardId", Value(cardId));
        // When two units share a card id, the later one, with the higher unit id, takes the index
        // slot.
        allNodeCardIds_[cardId] = unitId;
        allNodeIdxTb_[i + 1] = unitId;

        const Value row = tsv::commonRow("card", Value(cardId));
        std::string look = row.getString("cardAni");
        // A skin replaces the card's portrait name only if its id is not 0 and its row has a
        // non-empty aniName; otherwise the card's own cardAni stays.
        if (alterConfigs && skinId.isNumber() && skinId.toInt(0) != 0) {
            const Value skin = alterConfigs->skinData.get(skinId);
            if (const Value ani = skin.get("aniName"); ani.isString() && !ani.asString().empty())
                look = ani.asString();
        }
        if (engine::Node* avatar = part(e, "img_avatar"))
            spritetool::loadTextureEx(avatar, formatText(ui::BATTLE_AVATAR_PATH, look));
        Value combo = row.get("comboType");
        // comboType may be a single number or a list; of a list the first element picks the icon.
        if (combo.isTable()) combo = combo.get(1);
        auto* comboImage = dynamic_cast<engine::ImageView*>(part(e, "img_combo"));
        if (comboImage) {
            // The icon shows only when the picture really loaded, so a missing frame leaves no
            // stale template image on view.
            const bool shown = combo.isNumber() &&
                               comboImage->loadTexture(formatText(kComboFrame, combo.describe()),
                                                       engine::PictureSource::Frame);
            comboImage->setVisible(shown);
        }
        // The handler keeps the ids by value and no pointer to the entry; onUseSkill looks the
        // unit up at the time of the tap.
        if (auto* di = dynamic_cast<engine::Widget*>(part(e, "di")))
            widgetex::onClick(*di, [this, unitId = unitId, cardId](const widgetex::ClickPayload&) {
                onUseSkill(unitId, cardId);
            });
        setShown(part(e, "bar_full"), false);
        // Parts the template lacks are skipped. Buff icons are not in this list, as they are
        // created later and get their tag in onAddBuffEffectIcon.
        for (const auto& [name, tag] : kPartTags)
            if (engine::Node* p = part(e, name)) p->setDrawTag(tag);
    }
}

engine::Node* SkillInfo::part(const Entry& e, std::string_view name) const {
    return e.widget ? e.widget->getChildByName(name) : nullptr;
}

SkillInfo::Entry* SkillInfo::findEntryOf(const Value& unitId) {
    const std::optional<int64_t> id = unitIdOf(unitId);
    if (!id) return nullptr;
    // The returned pointer stays valid while other entries are added, as std::map does not move
    // its elements, but not past the clear in onInit.
    auto it = allNodes_.find(*id);
    return it == allNodes_.end() ? nullptr : &it->second;
}

const SkillInfo::Entry* SkillInfo::findEntry(int64_t unitId) const {
    auto it = allNodes_.find(unitId);
    return it == allNodes_.end() ? nullptr : &it->second;
}

engine::Widget* SkillInfo::entry(int64_t unitId) const {
    const Entry* e = findEntry(unitId);
    return e ? e->widget.get() : nullptr;
}

engine::Node* SkillInfo::glow(int64_t unitId) const {
    const Entry* e = findEntry(unitId);
    return e ? e->glow.get() : nullptr;
}

void SkillInfo::onNewRound(bool slide) {
    if (!container_) return;
    // A slide still running would go on moving the container after the position set below, so it
    // is stopped first. The slide has an absolute target, so repeated calls do not add up.
    container_->stopAllActions();
    if (slide) {
        container_->runAction(
            engine::actions::ease(engine::actions::moveTo(kSlideTime, originPos_),
                                  engine::Easing::of(engine::EasingKind::SineIn)));
    } else {
        container_->setPosition(originPos_.x, originPos_.y);
    }
}

void SkillInfo::resetPositionDown() {
    if (!container_) return;
    // Without this stop, an unfinished slide from onNewRound would carry the row up again.
    container_->stopAllActions();
    container_->setPosition(originPosDown_.x, originPosDown_.y);
}

// --- The manual main skill
// ------------------------------------------------------------------------

void SkillInfo::onUseSkill(int64_t unitId, int64_t cardId) {
    const battle::Scene* scene = view_.getSceneModel();
    // Manual casting is refused while auto fight is on, and before a scene with a gate exists.
    if (!scene || !scene->gate || scene->gate->fightModes.autoFight) return;
    const Entry* e = findEntry(unitId);
    // The bar holds the last MP reported to this row; the model is asked as well below, since it
    // may have changed after that report.
    if (!e || percentOf(part(*e, "mp_bar")) < 100) return;
    const BattleSprite* sprite = view_.objmanager().getSceneObjById(unitId);
    const battle::ObjectModel* unit = sprite ? sprite->model() : nullptr;
    if (!unit || unit->isAlreadyDead() || unit->mpNow() < unit->mp() ||
        unit->hasBuffState("bewitch"))
        return;
    const Value list[] = {Value(unitId), Value(1)};
    view_.operateToModel(battle::BattleOperate["skill"], list);
    message::postMessage("MsgGuideClick", Value(e->widget->getName()), Value(cardId));
}

// --- HP, MP and the fallen state
// --------------------------------------------------------------------

void SkillInfo::makeGlow(Entry& e) {
    // One glow per entry, made when MP is first reported full. If creation fails, e.glow stays
    // null and the next full report tries again.
    if (e.glow) return;
    const std::string path = formatText(ui::SPINE_BATTLE_PATH, kGlowName, kGlowName);
    Ref<engine::Node> node = spritetool::create(path);
    if (!node) return;
    node->setPosition(kGlowPos.x, kGlowPos.y);
    e.widget->addChild(node, 1);
    e.glow = node;
    const int64_t unitId = e.unitId;
    spinetool::setSpriteEventHandler(node.get(),
                                     [this, weak = WeakRef<BattleView>(&view_), unitId](
                                         engine::AnimationEventType type, engine::TrackEntry& track,
                                         const engine::SkeletonEvent*) {
                                         // The looping "stand" animation completes too, once per
                                         // loop, so the animation name is tested before the glow
                                         // is put away.
                                         if (type != engine::AnimationEventType::Complete) return;
                                         if (track.getAnimationName() != "stand2" || !weak.get())
                                             return;
                                         // Pausing and hiding wait until the animation callback
                                         // has returned. The view is tested again when the wait
                                         // ends, before this is touched, and the entry is looked
                                         // up anew by its id.
                                         engine::performWithDelay(
                                             *weak.get(),
                                             [this, weak, unitId] {
                                                 if (!weak.get()) return;
                                                 auto it = allNodes_.find(unitId);
                                                 if (it == allNodes_.end() || !it->second.glow)
                                                     return;
                                                 // Clearing the flag lets hideGlowLater hide the glow
                                                 // again; while it is set, that method leaves the
                                                 // glow alone.
                                                 it->second.inStand2Playing = false;
                                                 it->second.glow->pause();
                                                 it->second.glow->setVisible(false);
                                             },
                                             0);
                                     });
}

// The wait lets a cast animation reported right after the MP drop win. Example: MP falls from 1 to
// 0 and a hide is queued, onMainSkillMPUsedAni then sets inStand2Playing, the queued hide sees the
// flag and returns, and the end of "stand2" hides the glow.
void SkillInfo::hideGlowLater(int64_t unitId) {
    engine::performWithDelay(
        view_,
        [this, weak = WeakRef<BattleView>(&view_), unitId] {
            if (!weak.get()) return;
            auto it = allNodes_.find(unitId);
            if (it == allNodes_.end() || !it->second.glow || it->second.inStand2Playing) return;
            it->second.glow->setVisible(false);
            it->second.glow->pause();
        },
        0);
}

void SkillInfo::onHPMPChange(const Value& unitId, const Value& hp, const Value& mp,
                             const Value& fallen) {
    Entry* e = findEntryOf(unitId);
    if (!e) return;
    engine::Node* hpBar = part(*e, "hp_bar");
    engine::Node* mpBar = part(*e, "mp_bar");
    engine::Node* avatar = part(*e, "img_avatar");
    // fallen has three cases: true shows the fallen state and ignores hp and mp, false restores
    // bars and portrait, and a value that is no boolean leaves both as they are.
    if (fallen.isBool() && fallen.asBool()) {
        for (std::string_view name : {"hp_bar", "mp_bar", "bar_full", "di2"})
            setShown(part(*e, name), false);
        if (avatar) gCache.setShader(*avatar, "hslgray");
        setShown(part(*e, "img_zhenwang"), true);
        if (e->glow) {
            e->glow->setVisible(false);
            e->glow->pause();
        }
        return;
    }
    if (fallen.isBool()) {
        setShown(hpBar, true);
        setShown(mpBar, true);
        if (avatar) gCache.setShader(*avatar, "normal");
    }
    setShown(part(*e, "img_zhenwang"), false);
    // A value that is not a finite number leaves its bar unchanged, so a report may carry just one
    // of the two. An hp of 0.42 sets the bar to 42.
    if (const std::optional<double> f = fraction(hp)) setPercent(hpBar, *f * 100);
    if (const std::optional<double> f = fraction(mp)) {
        const double p = *f * 100;
        if (p >= 100) {
            // The bar still holds the previous value here, so the sound plays on the step from
            // below 100 to full and not on repeated full reports. Moving the setPercent call below
            // ahead of this test would silence it.
            if (percentOf(mpBar) < 100) uieasy::playSound(ui::SOUND_NAME["battle_energy_full"]);
            setShown(part(*e, "bar_full"), true);
            setShown(part(*e, "di2"), true);
            makeGlow(*e);
            if (e->glow) {
                spinetool::play(e->glow.get(), "stand", spinetool::Loop::Yes);
                // Hiding also pauses the glow, so it must be resumed before it can animate again.
                e->glow->resume();
                e->glow->setVisible(true);
            }
        } else {
            setShown(part(*e, "bar_full"), false);
            setShown(part(*e, "di2"), false);
            hideGlowLater(e->unitId);
        }
        setPercent(mpBar, p);
    }
}

void SkillInfo::onMainSkillMPUsedAni(const Value& unitId) {
    Entry* e = findEntryOf(unitId);
    // An entry whose MP was never reported full has no glow yet, and nothing is played for it.
    if (!e || !e->glow) return;
    e->inStand2Playing = true;
    // Played once without looping; its completion, handled in makeGlow, clears the flag and hides
    // the glow.
    spinetool::play(e->glow.get(), "stand2", spinetool::Loop::No);
    e->glow->resume();
    e->glow->setVisible(true);
}

// --- Buff icons
// ------------------------------------------------------------------------------------

void SkillInfo::onAddBuffEffectIcon(const Value& unitId, const Value& name) {
    Entry* e = findEntryOf(unitId);
    if (!e || !name.isString() || name.asString().empty()) return;
    const std::string res(name.asString());
    // The list belongs to the unit id and not to the Entry, so it is created on first use and
    // outlasts the entry.
    std::vector<BuffIcon>& list = buffEffectIcon_[e->unitId];
    auto it =
        std::find_if(list.begin(), list.end(), [&](const BuffIcon& b) { return b.res == res; });
    // A repeated name adds no second icon: it raises the count and renews time and arrival, which
    // moves the icon to the front.
    if (it != list.end()) {
        it->time = clocks::deviceSeconds();
        it->arrival = ++arrivals_;
        ++it->count;
    } else {
        logf(LogLevel::Debug, "[onAddBuffEffectIcon]", "objId:{}, res:{}", e->unitId, res);
        const std::string path = formatText(kBuffIconPath, res);
        // A refused name gets no list element, so a later delete for it finds nothing and returns.
        if (res.find("..") != std::string::npos || !isImageExist(path)) return;
        Ref<engine::Node> sprite = spritetool::create(path);
        if (!sprite) return;
        sprite->setDrawTag(kBuffIconTag);
        sprite->setCascadeOpacity(engine::Cascade::On);
        list.push_back(BuffIcon{res, sprite, 1, clocks::deviceSeconds(), ++arrivals_});
    }
    layBuffIcons(e->unitId);
}

void SkillInfo::onDeleteBuffEffectIcon(const Value& unitId, const Value& name) {
    Entry* e = findEntryOf(unitId);
    if (!e || !name.isString()) return;
    std::vector<BuffIcon>& list = buffEffectIcon_[e->unitId];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const BuffIcon& b) { return b.res == name.asString(); });
    if (it == list.end()) return;
    // Deletes balance adds: a name added three times disappears on the third delete. Earlier
    // deletes leave time and arrival alone, so the icon keeps its rank.
    if (--it->count <= 0) {
        it->sprite->removeFromParent();
        list.erase(it);
    }
    layBuffIcons(e->unitId);
}

void SkillInfo::layBuffIcons(int64_t unitId) {
    std::vector<BuffIcon>& list = buffEffectIcon_[unitId];
    // Newest first by the second of the last addition, then by the latest arrival.
    std::stable_sort(list.begin(), list.end(), [](const BuffIcon& a, const BuffIcon& b) {
        // Example: A and B added within second 100 with arrivals 1 and 2 give B, A; adding A again
        // in second 101 gives A, B.
        if (a.time != b.time) return a.time > b.time;
        return a.arrival > b.arrival;
    });
    const Entry* e = findEntry(unitId);
    engine::Node* holder = e ? part(*e, "node_buff_icon") : nullptr;
    // The list is sorted before this return, so buffIcons reports the right order even for a unit
    // that has no holder.
    if (!holder) return;
    // A node can have one parent at a time, so the sprites are detached before being added again,
    // also from the holder of an earlier row. The list's references keep them alive meanwhile.
    for (const BuffIcon& icon : list)
        icon.sprite->removeFromParent();
    holder->removeAllChildren();
    uieasy::Nodes shown;
    // Icons past the limit stay in the list without a parent and move up when a newer one goes: of
    // seven, five are shown and two wait.
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kMaxBuffIcons); ++i) {
        holder->addChild(list[i].sprite);
        shown.push_back(list[i].sprite.get());
    }
    if (!shown.empty()) uieasy::centerDistributeItems(shown, {0, 0}, {kBuffIconGap, 0});
}

// Includes the names past kMaxBuffIcons that are not on screen; an unknown unit id gives an empty
// list.
std::vector<std::string> SkillInfo::buffIcons(int64_t unitId) const {
    std::vector<std::string> out;
    if (auto it = buffEffectIcon_.find(unitId); it != buffEffectIcon_.end())
        for (const BuffIcon& icon : it->second)
            out.push_back(icon.res);
    return out;
}

// --- The guide
// ---------------------------------------------------------------------------------------

Value SkillInfo::getNodeRect(const Value& cardIdOrPlace) const {
    const std::optional<int64_t> key = unitIdOf(cardIdOrPlace);
    if (!key) return Value();
    const Entry* e = nullptr;
    // Card ids are tried first, so 3 means the third place only when no entry is found for card id
    // 3. Place 1 is the rightmost entry.
    if (auto byCard = allNodeCardIds_.find(*key); byCard != allNodeCardIds_.end())
        e = findEntry(byCard->second);
    if (!e)
        if (auto byPlace = allNodeIdxTb_.find(*key); byPlace != allNodeIdxTb_.end())
            e = findEntry(byPlace->second);
    if (!e) return Value();
    engine::Node* di = part(*e, "di");
    if (!di) return Value();
    // The position is expressed in the parent's space, so the parent does the conversion.
    const engine::Vec2 world =
        di->getParent()->convertToWorldSpace(engine::Vec2(di->getPositionX(), di->getPositionY()));
    const engine::Size size = di->getContentSize();
    // The position is taken as the centre: a centre of (300, 120) with a size of 100 x 80 gives x
    // 250 and y 80.
    return makeList({makeMap({{"x", world.x - size.width / 2},
                              {"y", world.y - size.height / 2},
                              {"width", size.width},
                              {"height", size.height}}),
                     Value(e->widget->getName()), Value(e->cardId)});
}

}  // namespace battleview
