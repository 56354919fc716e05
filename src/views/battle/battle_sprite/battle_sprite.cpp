/*
 * Shows one battle unit as a small node tree fed from its ObjectModel: roleNode_ carries the
 * height above the ground position, aniNode_ the facing and sprNode_ the scale, while combo marks
 * and status icons hang beside aniNode_ so that they are not mirrored. Calls arrive by name in
 * onSeamCall, which passes them to the methods here, and update copies position and facing from
 * the model. init binds a unit and clean undoes it, so clean has to run before the sprite is bound
 * again. Skeletons for the body, its layers and the effects are borrowed through takeSkeleton and
 * go back through giveSkeleton under the same path.
 */
#include "views/battle/battle_sprite/battle_sprite.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/value.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "settings/build_settings.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/message.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_sprite/life_bar.h"
#include "views/battle/module/battle_module.h"
#include "views/battle/node_pools.h"
#include "views/battle/view.h"

namespace battleview {

// Shared by all battle sprites: init turns it on when the editor is enabled, and updateOverlays
// reads it on each pass for the id and state labels.
bool BattleSprite::showRoleInfo_ = false;

namespace {

constexpr std::string_view kTag = "[BattleSprite]";
constexpr std::string_view kNormal = "normal";
constexpr std::string_view kStand = "stand";
// Stands in wherever a look or an effect resource is refused, so a bad name in a design row still
// shows something.
constexpr std::string_view kDefaultSkeleton = "res/spine/common/default_spine/default_spine.skel";
constexpr std::string_view kBuffIconPath = "res/img/buff_icon/%s.astc";
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kBodyDim{80, 80, 80};
constexpr engine::Color3B kMarkDim{70, 70, 70};
constexpr double kScaleSeconds = 0.1;
// Marks the scale and lift actions, so setNewScale can stop a running change without touching
// other actions on the same nodes.
constexpr int kScaleTag = 0x5ca1;
// Carried by both actions of a tail shadow, the repeating one and the one that ends it, so they
// are always stopped as a pair.
constexpr int kShadowTag = 0x5ad0;
constexpr int kEffectFrontZ = 99;
constexpr int kEffectBackZ = -10;
constexpr int kHitEffectZ = 999;
constexpr int kOverlayZ = 9999;
constexpr int kAreaZ = 999;
constexpr double kMarkRaise = 20;
constexpr double kIconGap = 2;
constexpr double kDeathFade = 1.8;
constexpr double kHitBackSeconds = 0.5;
// The seconds a dying unit waits before fading when the killer's info names no skill.
constexpr double kNoHitBackWait = 1;
constexpr double kMainSkillGuideDelay = 0.6;
constexpr int64_t kMainSkillGuideEvent = 10;

// Decides whether an action repeats when it is not played once, and whether asking for it again is
// ignored. A name counts when it is in the list or holds "_loop" anywhere: "fail2" loops and
// "fail" does not.
bool isLooping(std::string_view action) {
    static constexpr std::string_view kLoops[] = {"celebrate", "dizziness", "fail2",
                                                  "stand",     "walk",      "win"};
    return std::find(std::begin(kLoops), std::end(kLoops), action) != std::end(kLoops) ||
           action.find("_loop") != std::string_view::npos;
}

// A number of the value, nothing for another kind.
std::optional<double> finiteNumber(const Value& v) {
    // NaN and infinity are dropped along with other kinds, so they reach neither node positions
    // nor the casts to integers further down.
    if (v.isNumber() && std::isfinite(v.asNumber())) return v.asNumber();
    return std::nullopt;
}

double numberOr(const Value& v, double def) {
    return finiteNumber(v).value_or(def);
}

// A body point 1, 2 or 3 of the value; def for anything else.
int bodyPoint(const Value& v, int def) {
    // The comparison is exact, so 2.5 or 4 gives def instead of being rounded to a neighbouring
    // point.
    const std::optional<double> n = finiteNumber(v);
    if (!n || (*n != 1 && *n != 2 && *n != 3)) return def;
    return static_cast<int>(*n);
}

// The x offsets of the combo marks by their number.
std::vector<double> markSlots(size_t count) {
    // The offsets are centred on 0 and 50 apart. Three is enough, since comboMarkPicture knows
    // three ids and buffIconsMap_ holds one mark for each; another count gives no slots.
    switch (count) {
        case 1:
            return {0};
        case 2:
            return {-25, 25};
        case 3:
            return {-50, 0, 50};
        default:
            return {};
    }
}

// The ids that may become a combo mark. addBuffIcon ignores an id without a picture here, so a new
// mark needs a case here and, beyond three, a new row in markSlots.
std::optional<std::string_view> comboMarkPicture(int64_t cfgId) {
    switch (cfgId) {
        case 50:
            return "res/img/buff_icon/break.astc";
        case 51:
            return "res/img/buff_icon/water.astc";
        case 52:
            return "res/img/buff_icon/wind.astc";
        default:
            return std::nullopt;
    }
}

engine::SkeletonAnimation* asSkeleton(engine::Node* node) {
    return dynamic_cast<engine::SkeletonAnimation*>(node);
}

std::string countText(const Value& count) {
    return textOrNumberText(count);
}

}  // namespace

BattleSprite::BattleSprite(BattleView& view) : view_(&view) {}

BattleSprite::~BattleSprite() = default;

// --- Binding ---------------------------------------------------------------------------------

void BattleSprite::init(const battle::ObjectModel& unit) {
    // The unit is held weakly, so methods that need it ask unit() each time and must cope with
    // null.
    unit_ = WeakRef<const battle::ObjectModel>(&unit);
    id_ = unit.id;
    // Values other than 2 count as side 1, so faction_ is always 1 or 2 for the depth and the life
    // bar.
    faction_ = unit.identity.faction == 2 ? 2 : 1;
    setName(unit.body.viewKey);
    renewSeam();
    actionState_.reset();
    onceEntry_.reset();
    // The maps are only emptied here; nothing goes back to the pools and no node is detached. That
    // work belongs to clean, which must have run before a used sprite gets here.
    buffEffectsMap_.clear();
    buffIconsMap_.clear();
    buffEffctIconMap_.clear();
    buffEffctIconOrder_.clear();
    shaderStateMap_.clear();
    shaderStateId_ = 0;
    shaderCount_.clear();
    dimmed_ = false;
    if (!roleNode_) buildTree();

    // Neither 0 nor an empty scale_ can equal a real facing or scale, so the setFaceTo and
    // setNewScale calls below apply their values instead of skipping them as unchanged.
    faceTo_ = 0;
    scale_.reset();
    setVisible(false);
    attachSkeletons(
        unitLook(Value(unit.identity.name), Value(unit.identity.aniName), unit.identity.skinId));
    // Facing and scale act on aniNode_ and sprNode_, which exist by now because buildTree ran
    // above if clean had dropped them.
    setFaceTo();
    setNewScale(true);
    setCurPos({unit.motion.curPos.x, unit.motion.curPos.y});
    bodyHeight_ = unit.body.bodyHeight;

    // World and guild bosses get no bar here; setLifeBar(false) also hides one left from an
    // earlier unit.
    setLifeBar(!unit.identity.isWorldBoss && !unit.identity.isGuildBoss);

    // The circle is fetched once and kept in bossEffect_, which clean does not release, so later
    // units reuse it. When the pool gives no skeleton, the next init tries again.
    if (!bossEffect_) {
        Ref<engine::Node> circle =
            view().pools().getSpine(formatText(ui::SPINE_BATTLE_PATH, kBossCircle, kBossCircle));
        if (auto* skeleton = asSkeleton(circle.get())) {
            bossEffect_ = Ref<engine::SkeletonAnimation>(skeleton);
            bossEffect_->setName("bossEffect");
            addChild(bossEffect_, -1);
        }
    }
    if (bossEffect_) {
        if (!bossEffect_->getParent()) addChild(bossEffect_, -1);
        spinetool::play(bossEffect_.get(), kStand, spinetool::Loop::Yes);
        // It is attached and playing for ordinary units too; visibility alone tells a boss apart.
        bossEffect_->setVisible(unit.identity.isBoss);
    }

    if (editorEnabled()) {
        showRoleInfo_ = true;
        addOverlays();
    }
    // Lets a fade run on this sprite, as in onDead and aniHideAndShow, reach the nodes below it.
    setCascadeOpacity(engine::Cascade::On);
}

void BattleSprite::buildTree() {
    // Builds the fixed skeleton of nodes once: roleNode_ holds aniNode_, iconNode_ and
    // buffEffectIconNode_, and aniNode_ holds sprNode_. init calls it only while roleNode_ is
    // empty, which is the case at first and after clean.
    roleNode_ = engine::Node::create();
    roleNode_->setName("roleNode");
    addChild(roleNode_, 0);
    aniNode_ = engine::Node::create();
    aniNode_->setName("aniNode");
    roleNode_->addChild(aniNode_, 0);
    sprNode_ = engine::Node::create();
    sprNode_->setName("sprNode");
    aniNode_->addChild(sprNode_, 0);
    iconNode_ = engine::Node::create();
    iconNode_->setName("iconNode");
    roleNode_->addChild(iconNode_, 0);
    buffEffectIconNode_ = engine::Node::create();
    buffEffectIconNode_->setName("buffEffectIconNode");
    roleNode_->addChild(buffEffectIconNode_, 0);
    // The status icon slots are made up front and hidden; rearrangeBuffEffectIcon later swaps
    // their textures instead of creating and removing nodes.
    for (int i = 0; i < kIconSlots; ++i) {
        Ref<engine::ImageView> slot = engine::ImageView::create(kIconSlotPicture);
        slot->setName("img_" + std::to_string(i + 1));
        slot->setVisible(false);
        buffEffectIconNode_->addChild(slot);
        iconSlots_[static_cast<size_t>(i)] = slot;
    }
    // Each link of the chain has to pass opacity on, or a fade on the sprite would stop at the
    // first node that does not.
    for (engine::Node* n : {roleNode_.get(), aniNode_.get(), sprNode_.get(), iconNode_.get(),
                            buffEffectIconNode_.get()})
        n->setCascadeOpacity(engine::Cascade::On);
}

// Returns borrowed skeletons while the tree still stands, then drops the tree and the unit. Shader
// states and the dimmed flag are left alone, because init resets them.
void BattleSprite::clean() {
    dropSeam();
    // Ends trails, delayed events and a running death sequence. A death stopped here never reaches
    // its done callback.
    stopAllActions();
    deleteAllBuffEffs();
    deleteAllBuffIcon();
    deleteAllBuffEffectIcon();
    // One-shot effects still playing go back now. With transient_ empty, a late end of their
    // animation finds no entry and cannot return the node twice.
    for (auto& [path, node] : transient_)
        giveSkeleton(path, node.get());
    transient_.clear();
    releaseSkeletons();
    removeOverlays();
    if (roleNode_) {
        // The projectiles it held go; their manager still owns them.
        roleNode_->removeFromParent();
    }
    roleNode_.reset();
    aniNode_.reset();
    sprNode_.reset();
    iconNode_.reset();
    buffEffectIconNode_.reset();
    iconSlots_ = {};
    // The bar is a child of this sprite and not of roleNode_, so it outlives the tree and is only
    // hidden for reuse.
    if (lifebar_) lifebar_->setVisible(false);
    hasLifeBar_ = false;
    unit_ = WeakRef<const battle::ObjectModel>();
    id_ = 0;
    actionState_.reset();
    onceEntry_.reset();
    // onDead leaves the sprite at opacity 0 and pauseAnimation leaves it paused; both are undone
    // here so the next unit starts visible and running.
    setOpacity(255);
    resume();
}

// --- Skeletons -------------------------------------------------------------------------------

Ref<engine::SkeletonAnimation> BattleSprite::takeSkeleton(const std::string& path) {
    // Borrows a skeleton from the view's pool and brings it to a neutral state. Null comes back
    // when the pool's node is not a skeleton, so callers check before use. Each path taken here
    // must be remembered, since giveSkeleton needs it to return the node.
    Ref<engine::Node> node = view().pools().getSpine(path);
    auto* skeleton = asSkeleton(node.get());
    if (!skeleton) return nullptr;
    // A reused node shows nothing of its former user.
    skeleton->setColor(kWhite);
    // The colour and shader start neutral, so a caller that attaches a node while the unit is
    // dimmed or has a shader state must apply them again, as changeAni and addBuffEffect do.
    gCache.setShaderOnChanged(*skeleton, kNormal, engine::ShaderScope::NodeOnly);
    skeleton->setTimeScale(1);
    skeleton->setRotation(0);
    skeleton->setPosition(0, 0);
    skeleton->setScale(1);
    skeleton->setOpacity(255);
    skeleton->setVisible(true);
    skeleton->resume();
    return Ref<engine::SkeletonAnimation>(skeleton);
}

void BattleSprite::giveSkeleton(const std::string& path, engine::Node* node) {
    // A null node is ignored, which lets releaseSkeletons run with missing layers or without a
    // body.
    if (node) view().pools().delSpine(path, node);
}

void BattleSprite::attachSkeletons(const std::optional<UnitLook>& look) {
    // Takes the body and its optional layers for a look. Without a look the default skeleton is
    // used, and it has no layers because files.up and files.below stay empty.
    UnitSkeletons files;
    if (look) {
        files = unitSkeletons(*look);
    } else {
        files.body = std::string(kDefaultSkeleton);
    }
    sprite_ = takeSkeleton(files.body);
    spriteRes_ = files.body;
    if (sprite_) {
        sprite_->setName("sprite");
        const battle::ObjectModel* u = unit();
        // This scale multiplies with the one setNewScale puts on sprNode_: a card scale of 0.5
        // under a body scale of 2 draws the skeleton at size 1.
        sprite_->setScale(u ? u->body.orgCardScale : 1);
        sprite_->setTwoColorTint(true);
        sprite_->setSkin("01");
        sprNode_->addChild(sprite_, 0);
        // The weak reference matters because the skeleton belongs to a pool and may outlive this
        // sprite. Only completions are passed on, and onBodyComplete decides whether one is
        // awaited.
        spinetool::setSpriteEventHandler(
            sprite_.get(), [weak = WeakRef<BattleSprite>(this)](engine::AnimationEventType kind,
                                                                engine::TrackEntry& entry,
                                                                const engine::SkeletonEvent*) {
                if (kind != engine::AnimationEventType::Complete) return;
                if (BattleSprite* self = weak.get()) self->onBodyComplete(entry);
            });
        auto layer = [&](const std::optional<std::string>& path, std::string_view name, int z,
                         Ref<engine::SkeletonAnimation>& slot, std::string& res) {
            // A layer is a child of the body, in front at z 1 or behind at -1, and so follows its
            // scale and position. It stays hidden until playOnSkeletons plays an action that it
            // has.
            if (!path) return;
            slot = takeSkeleton(*path);
            if (!slot) return;
            res = *path;
            slot->setName(std::string(name));
            slot->setVisible(false);
            sprite_->addChild(slot, z);
        };
        layer(files.up, "sprite_up", 1, spriteUp_, spriteUpRes_);
        layer(files.below, "sprite_below", -1, spriteBelow_, spriteBelowRes_);
    }
    // The new skeletons have played nothing yet. With the state emptied, the next setActionState
    // is not skipped as a repeat of the old looping action.
    actionState_.reset();
    onceEntry_.reset();
}

void BattleSprite::releaseSkeletons() {
    // The layers hang under the body, so they are returned before it. The paths are cleared only
    // afterwards, since each return needs its own.
    giveSkeleton(spriteBelowRes_, spriteBelow_.get());
    giveSkeleton(spriteUpRes_, spriteUp_.get());
    giveSkeleton(spriteRes_, sprite_.get());
    spriteBelow_.reset();
    spriteUp_.reset();
    sprite_.reset();
    spriteBelowRes_.clear();
    spriteUpRes_.clear();
    spriteRes_.clear();
}

void BattleSprite::changeAni(const Value& folder, const Value& name) {
    const battle::ObjectModel* u = unit();
    if (!u || !roleNode_) return;
    // The old skeletons must go back before attachSkeletons overwrites the references and the
    // paths.
    releaseSkeletons();
    // One name alone is a card's code (folder and file), or the unit's own look back.
    const bool own = (folder.isNil() && name.isNil()) || (name.isNil() && folder.isString() &&
                                                          folder.asString() == u->identity.aniName);
    if (own) {
        attachSkeletons(
            unitLook(Value(u->identity.name), Value(u->identity.aniName), u->identity.skinId));
    } else {
        attachSkeletons(unitLook(folder, name.isNil() ? folder : name));
    }
    // takeSkeleton hands out white nodes with the normal shader, so a dimming or shader state that
    // is still in force has to be put on the new body.
    if (dimmed_)
        for (engine::SkeletonAnimation* k : {sprite_.get(), spriteUp_.get(), spriteBelow_.get()})
            if (k) k->setColor(kBodyDim);
    applyShader(getShaderState());
}

// --- Actions ---------------------------------------------------------------------------------

void BattleSprite::playOnSkeletons(std::string_view action, bool loop) {
    // Plays an action on the body and on those layers that have it; a layer without it is hidden
    // so that it does not show a stale pose.
    const spinetool::Loop l = loop ? spinetool::Loop::Yes : spinetool::Loop::No;
    if (sprite_) {
        Ref<engine::TrackEntry> entry = spinetool::play(sprite_.get(), action, l);
        // A new action cancels the follow-up of an earlier one-shot. This also holds for
        // playAniAction, which leaves actionState_ as it was.
        onceEntry_ = nullptr;
        (void)entry;
    }
    for (engine::SkeletonAnimation* layer : {spriteUp_.get(), spriteBelow_.get()}) {
        if (!layer) continue;
        const bool has = layer->hasAnimation(action);
        layer->setVisible(has);
        if (has) spinetool::play(layer, action, l);
    }
}

// Filters and starts a pose. With once set, the action plays a single time and onBodyComplete then
// switches to followUp, or to "stand" when none is given; otherwise only the names isLooping
// accepts repeat.
void BattleSprite::setActionState(std::string_view action, bool once, std::string_view followUp) {
    if (action.empty()) return;
    // "win" and "fail" are final: no later request, not even pause or resume, gets past this line
    // until the state is reset by init, clean or changeAni.
    if (actionState_ == "win" || actionState_ == "fail") return;
    // Pause and resume act on the nodes and return before actionState_ is written, so the current
    // action stays known.
    if (action == "pause") {
        pauseAnimation();
        return;
    }
    if (action == "resume") {
        resumeAnimation();
        return;
    }
    if (action == "hitBackAnis") return;
    // A fresh "hurt2_1" is ignored during "hurt2_2". During "hurt2_3" it turns into "hurt2_2",
    // played without a follow-up, so the unit does not start the whole chain again.
    if (action == "hurt2_1") {
        if (actionState_ == "hurt2_2") return;
        if (actionState_ == "hurt2_3") {
            action = "hurt2_2";
            once = false;
        }
    }
    // While "hurt2_5" is the state, other actions are refused. If it was played once, its own end
    // in onBodyComplete still leads on to the follow-up.
    if (actionState_ == "hurt2_5") return;
    // Asking again for the loop that is already running would restart it from its first frame.
    // Actions that do not loop may be repeated and do restart.
    if (isLooping(action) && actionState_ == action) return;

    actionState_ = std::string(action);
    if (once) {
        playOnSkeletons(action, false);
        followUp_ = followUp.empty() ? std::string(kStand) : std::string(followUp);
        // playOnSkeletons has just cleared onceEntry_, so the entry can be noted only after that
        // call. It identifies the one playback whose end counts.
        if (sprite_) onceEntry_ = sprite_->getCurrent(0);
    } else {
        playOnSkeletons(action, isLooping(action));
    }
}

void BattleSprite::onBodyComplete(engine::TrackEntry& entry) {
    // Loops and replaced actions can complete as well; comparing with the remembered entry lets
    // through only the end of the latest one-shot.
    if (!onceEntry_ || onceEntry_.get() != &entry) return;
    // Cleared before the follow-up starts, so one end is handled once.
    onceEntry_.reset();
    if (actionState_ == "win" || actionState_ == "fail") return;
    actionState_ = followUp_;
    // The follow-up repeats whatever its name is, without asking isLooping.
    playOnSkeletons(followUp_, true);
}

void BattleSprite::playAniAction(std::string_view action, bool loop) {
    // Plays directly, past the filters of setActionState and without recording a state, so the
    // next setActionState judges by the state from before.
    if (!action.empty()) playOnSkeletons(action, loop);
}

// --- Position, depth, facing, scale ----------------------------------------------------------

void BattleSprite::update() {
    const battle::ObjectModel* u = unit();
    if (!u) return;
    // Takes the model's current values in each call; without a unit nothing moves.
    setCurPos({u->motion.curPos.x, u->motion.curPos.y});
    setFaceTo();
    updateOverlays();
}

void BattleSprite::setCurPos(engine::Vec2 at) {
    posxy_ = at;
    setPosition(at.x, at.y);
    // Side 2 is shifted by 5 for depth only, not on screen. At y 100 a unit of side 2 passes -105
    // to depthOrder and one of side 1 passes -100, so equal rows still differ.
    posZ_ = at.y + (faction_ == 2 ? 5 : 0);
    setLocalZOrder(depthOrder(-posZ_));
    const battle::ObjectModel* u = unit();
    curHeight_ = u ? u->motion.curHeight : 0;
    // The height raises roleNode_ with the body, marks and icons, while the life bar and the boss
    // circle, being children of the sprite itself, stay at ground level.
    if (roleNode_) roleNode_->setPositionY(curHeight_);
}

void BattleSprite::setFaceTo() {
    const battle::ObjectModel* u = unit();
    if (!u || !aniNode_) return;
    // Zero and positive values face right way round as 1, negative ones mirror as -1, so the node
    // can never be scaled to 0.
    const int64_t face = u->body.faceTo < 0 ? -1 : 1;
    if (face == faceTo_) return;
    faceTo_ = face;
    // Mirrors the body and the effects under sprNode_. The icon nodes are siblings, so their
    // pictures and numbers stay readable.
    aniNode_->setScaleX(static_cast<double>(face));
}

void BattleSprite::setNewScale(bool animate) {
    const battle::ObjectModel* u = unit();
    if (!u || !sprNode_) return;
    // Applies the model's scale to the body and moves both icon nodes by the difference from
    // orgScale, so the icons follow a body that grows or shrinks. An unchanged scale returns early
    // and leaves a running change alone.
    const double scale = u->body.scale;
    if (scale_ && *scale_ == scale) return;
    scale_ = scale;
    const double lift = (scale - u->body.orgScale) * kIconHeightRatio;
    // An earlier scale change still under way would fight with the new one over the same nodes.
    for (engine::Node* n : {sprNode_.get(), iconNode_.get(), buffEffectIconNode_.get()})
        n->stopActionsByTag(kScaleTag);
    auto tagged = [](Ref<engine::Action> a) {
        a->setTag(kScaleTag);
        return a;
    };
    if (animate) {
        // The icon nodes are moved and not scaled, so the marks keep their size on a large unit.
        sprNode_->runAction(tagged(engine::actions::scaleTo(kScaleSeconds, scale)));
        iconNode_->runAction(tagged(engine::actions::moveTo(kScaleSeconds, {0, lift})));
        buffEffectIconNode_->runAction(tagged(engine::actions::moveTo(kScaleSeconds, {0, lift})));
    } else {
        sprNode_->setScale(scale);
        iconNode_->setPosition(0, lift);
        buffEffectIconNode_->setPosition(0, lift);
    }
    bodyHeight_ = u->body.bodyHeight;
}

void BattleSprite::setPlaySpeed(double speed) {
    // Sets the time scale of the body and its layers alone; buff effects, one-shot effects and
    // node actions keep their pace.
    for (engine::SkeletonAnimation* s : {sprite_.get(), spriteUp_.get(), spriteBelow_.get()})
        if (s) s->setTimeScale(speed);
}

// --- Pause, dimming, shaders -----------------------------------------------------------------

void BattleSprite::pauseAnimation() {
    // Stops the skeletons and this node. Buff effects are held by pauseBuffEffect instead.
    for (engine::SkeletonAnimation* s : {sprite_.get(), spriteUp_.get(), spriteBelow_.get()})
        if (s) s->pause();
    pause();
}

void BattleSprite::resumeAnimation() {
    for (engine::SkeletonAnimation* s : {sprite_.get(), spriteUp_.get(), spriteBelow_.get()})
        if (s) s->resume();
    resume();
}

void BattleSprite::setAniLightDown(bool dim) {
    // Remembered because nodes made later, such as a new body, mark or effect, arrive white and
    // check this flag to join the dimming.
    dimmed_ = dim;
    for (engine::SkeletonAnimation* s : {sprite_.get(), spriteUp_.get(), spriteBelow_.get()})
        if (s) s->setColor(dim ? kBodyDim : kWhite);
    const engine::Color3B marks = dim ? kMarkDim : kWhite;
    for (auto& [key, effect] : buffEffectsMap_)
        effect.node->setColor(marks);
    for (auto& [cfgId, mark] : buffIconsMap_)
        mark->setColor(marks);
    for (const Ref<engine::ImageView>& slot : iconSlots_)
        if (slot) slot->setColor(marks);
}

std::string BattleSprite::getShaderState() const {
    if (shaderStateMap_.empty()) return std::string(kNormal);
    // The number given on adding only rises, so the highest belongs to the latest state and no two
    // are equal.
    auto top = std::max_element(shaderStateMap_.begin(), shaderStateMap_.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    return top->first;
}

void BattleSprite::setShaderState(std::string_view name, bool remove) {
    // An empty name or one without a shader definition changes nothing, neither on adding nor on
    // removing.
    if (name.empty() || !ShaderCache::findDefinition(name)) return;
    if (!remove) {
        // Adding a held name again makes it the latest and raises its count. Add A, B, A: A shows
        // with count 2, and one removal of A leaves it showing; the second lets B return.
        shaderStateMap_[std::string(name)] = ++shaderStateId_;
        ++shaderCount_[std::string(name)];
        applyShader(name);
        return;
    }
    auto count = shaderCount_.find(name);
    // A removal without a matching add is ignored, so the count never falls below zero.
    if (count == shaderCount_.end() || count->second <= 0) return;
    if (--count->second > 0) return;
    shaderCount_.erase(count);
    if (auto held = shaderStateMap_.find(name); held != shaderStateMap_.end())
        shaderStateMap_.erase(held);
    // Falls back to the latest state still held, or to "normal" when none is left.
    applyShader(getShaderState());
}

void BattleSprite::applyShader(std::string_view name) {
    if (!sprite_) return;
    // The buff effects follow only when the call for the body returns true. Without a body this
    // method returns earlier and leaves them as they are.
    if (!gCache.setShaderOnChanged(*sprite_, name, engine::ShaderScope::NodeOnly)) return;
    for (auto& [key, effect] : buffEffectsMap_)
        gCache.setShaderOnChanged(*effect.node, name,
                                  asSkeleton(effect.node.get())
                                      ? engine::ShaderScope::NodeOnly
                                      : engine::ShaderScope::NodeAndChildren);
}

// --- Death -----------------------------------------------------------------------------------

void BattleSprite::onDead(std::function<void()> done, bool dieOnly) {
    const battle::ObjectModel* u = unit();
    // Plays the death pose and, unless dieOnly is set, the knock-back and fade, then calls done.
    // The pose and length come from the skill row of the killer, with "die" as the pose when the
    // row names none.
    std::string action = "die";
    std::optional<std::pair<double, double>> hitBack;
    double killerFace = 1;
    if (u) {
        const Value& killer = u->life.deathKillerInfo;
        if (const Value skillId = killer.get("skillId"); !skillId.isNil()) {
            const Value row = tsv::dataRow("skill", skillId);
            if (const Value a = row.get("targetDieAction"); a.isString() && !a.asString().empty())
                action = a.asString();
            const Value pair = row.get("targetDieHitBack");
            const bool list = pair.isTable();
            // A known skill always sets hitBack, even if the row has no pair: it then holds 0.5
            // seconds and 0 pixels. The one-second wait below is therefore for deaths without a
            // skill.
            hitBack = std::pair{numberOr(list ? pair.get(1) : Value(), kHitBackSeconds),
                                numberOr(list ? pair.get(2) : Value(), 0)};
            // A negative duration falls back to 0.5; zero is kept.
            if (hitBack->first < 0) hitBack->first = kHitBackSeconds;
        }
        killerFace = numberOr(killer.get("faceTo"), 1) < 0 ? -1 : 1;
        uieasy::playCardSound(u->identity.cardId, "dieVoice");
    }
    setActionState(action);
    // The pose and the voice have started by now. done is not called on this path.
    if (dieOnly) return;

    engine::actions::Parts steps;
    if (hitBack) {
        const auto [seconds, pixels] = *hitBack;
        // The unit is pushed the way the killer faces: a pair of 0.3 and 80 with faceTo -1 moves
        // it by -80 in 0.3 seconds.
        steps.push_back(
            engine::actions::ease(engine::actions::moveBy(seconds, {pixels * killerFace, 0}),
                                  engine::Easing{engine::EasingKind::In, 1}));
        // A unit killed in the air comes down in the same time; roleNode_ stands at curHeight_, so
        // moving by its negative ends at 0.
        if (curHeight_ > 0 && roleNode_)
            roleNode_->runAction(
                engine::actions::ease(engine::actions::moveBy(seconds, {0, -curHeight_}),
                                      engine::Easing{engine::EasingKind::In, 1}));
    } else {
        steps.push_back(engine::actions::delay(kNoHitBackWait));
    }
    // With the default knock-back, done is called after about 0.5 + 1.8 = 2.3 seconds, once the
    // sprite is hidden.
    steps.push_back(engine::actions::fadeOut(kDeathFade));
    steps.push_back(engine::actions::hide());
    steps.push_back(engine::actions::call([done = std::move(done)] {
        if (done) done();
    }));
    runAction(engine::actions::sequence(std::move(steps)));
}

// --- Hits and skills -------------------------------------------------------------------------

void BattleSprite::playOnceInRole(std::string_view nodeName, const std::string& path,
                                  std::string_view action, int z, engine::Vec2 at,
                                  engine::Vec2 scale) {
    // Plays an effect a single time under roleNode_ and returns it to its pool when it ends. Until
    // then transient_ holds the node and its path, so clean can return it early.
    if (!roleNode_) return;
    Ref<engine::SkeletonAnimation> node = takeSkeleton(path);
    if (!node) return;
    node->setName(std::string(nodeName));
    node->setPosition(at.x, at.y);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    roleNode_->addChild(node, z);
    if (!spinetool::play(node.get(), action, spinetool::Loop::No)) {
        // Nothing would ever end it: back at once.
        logf(LogLevel::Debug, kTag, "{} has no animation {}", path, action);
        giveSkeleton(path, node.get());
        return;
    }
    transient_.emplace_back(path, node);
    if (dimmed_) node->setColor(kMarkDim);
    spinetool::setSpriteEventHandler(
        node.get(),
        [weak = WeakRef<BattleSprite>(this), raw = node.get()](
            engine::AnimationEventType kind, engine::TrackEntry&, const engine::SkeletonEvent*) {
            if (kind != engine::AnimationEventType::Complete) return;
            // The effect may end after the sprite is gone or after clean has emptied transient_;
            // in both cases there is nothing left to return here.
            BattleSprite* self = weak.get();
            if (!self) return;
            auto at = std::find_if(self->transient_.begin(), self->transient_.end(),
                                   [raw](const auto& t) { return t.second.get() == raw; });
            if (at == self->transient_.end()) return;
            // Moving the pair out keeps the node alive past the erase, and the list is already
            // consistent when the pool takes the node.
            auto [p, keep] = std::move(*at);
            self->transient_.erase(at);
            self->giveSkeleton(p, keep.get());
        });
}

void BattleSprite::onBeAttackPlayAni(const Value& hit) {
    if (!unit()) return;
    // Takes sound, shake and effect from the skill's row. Each is optional, and a missing
    // hitEffectRes ends the method after the first two.
    const Value row = tsv::dataRow("skill", hit.get("skillId"));
    if (const Value sound = row.get("hitSound"); !sound.isNil())
        if (std::optional<std::string> name = confinedRes(sound, kTag, "hitSound"))
            uieasy::playSound(*name);
    if (const Value shake = row.get("hitShake"); shake.isNumber())
        view().onEventEffect("shaker", nullptr, nullptr, makeMap({{"idx", shake}}));
    const Value res = row.get("hitEffectRes");
    if (res.isNil()) return;
    const std::optional<std::string> name = confinedRes(res, kTag, "hitEffectRes");
    // The attacker's facing mirrors both the x offset and the picture, so one row serves both
    // directions.
    const double d = numberOr(hit.get("attackerFaceTo"), 1) < 0 ? -1 : 1;
    const double scale = numberOr(row.get("hitEffectScale"), 1);
    const Value pos = row.get("hitEffectPos");
    const bool list = pos.isTable();
    const double x = numberOr(list ? pos.get(1) : Value(), 0);
    const double y = numberOr(list ? pos.get(2) : Value(), 0);
    const int point = bodyPoint(list ? pos.get(3) : Value(), 2);
    // With a body height of 160 and hitEffectPos {30, 10, 1}, an attacker facing -1 puts the
    // effect at (-30, 170). Without a point, 2 applies and the base is 80; point 3 gives 0.
    const double base = point == 1 ? bodyHeight_ : point == 2 ? bodyHeight_ / 2 : 0;
    const Value action = row.get("hitEffectAction");
    const double z = numberOr(row.get("hitEffectZOrder"), kHitEffectZ);
    // A refused name plays the default skeleton, unlike an absent one, which plays nothing.
    playOnceInRole("hitEffect",
                   name ? formatText(ui::SPINE_PATH1, *name) : std::string(kDefaultSkeleton),
                   action.isString() ? action.asString() : std::string_view("play"),
                   static_cast<int>(z), {x * d, base + y}, {scale * d, scale});
}

void BattleSprite::playSkillStartEffect(int64_t skillType) {
    if (skillType != 1 && skillType != 2) return;
    const std::string path(kSkillCircle);
    const std::string prefix = "skill" + std::to_string(skillType);
    // One start effect consists of two parts around the body: for type 1, "skill1_2" lies behind
    // at z -10 and "skill1_1" in front at z 10.
    playOnceInRole("skillCircle", path, prefix + "_2", -10, {0, 0}, {0.5, 0.5});
    playOnceInRole("skillCircle", path, prefix + "_1", 10, {0, 0}, {0.5, 0.5});
}

void BattleSprite::showComboEffect(const Value& effect) {
    if (!effect.isTable()) return;
    const Value pos = effect.get("pos");
    // An absent pos means the middle of the body, while a pos that is not a number becomes 0 and
    // puts the effect at ground level.
    const double point = pos.isNil() ? 2 : numberOr(pos, 0);
    const double height = point == 1 ? bodyHeight_ : point == 2 ? bodyHeight_ / 2 : 0;
    // The view plays this effect, so its place is worked out from the unit's current position and
    // does not follow later moves. A unit at (300, 200) with height 160 and pos 2 gives (300,
    // 280).
    Value args = makeMap({{"refer", 1},
                          {"addTolayer", 1},
                          {"loop", false},
                          {"noCalcBattleAreaPosX", true},
                          {"noFaceTo", true},
                          {"res", effect.get("res")},
                          {"action", effect.get("action")},
                          {"scale", numberOr(effect.get("scale"), 1)},
                          {"offx", posxy_.x},
                          {"offy", posxy_.y + height}});
    view().onEventEffect("spriteEffect", &view(), nullptr, args);
}

void BattleSprite::addTailShadow(const Value& key, double durationMs, const Value& shadow) {
    // Written as a negated comparison so that NaN is refused too, here and for the interval.
    if (!(durationMs > 0)) return;
    // An interval longer than the trail is cut to its length: 300 in a trail of 200 becomes 200.
    // The default is 100, all in milliseconds.
    const double interval = std::min(numberOr(shadow.get("interval"), 100), durationMs);
    if (!(interval > 0)) return;
    // Ends an earlier trail, both its repeating part and its timer, so an old timer cannot cut the
    // new trail short.
    stopActionsByTag(kShadowTag);
    Ref<engine::Action> repeat = engine::actions::repeatForever(engine::actions::sequence(
        {engine::actions::delay(interval / 1000),
         engine::actions::call([weak = WeakRef<BattleSprite>(this), key, shadow] {
             BattleSprite* self = weak.get();
             if (!self) return;
             if (BattleModule* area = self->view().module("mainarea")) {
                 const Value args[] = {key, shadow};
                 area->notify("onShowShadow", args);
             }
         })}));
    repeat->setTag(kShadowTag);
    runAction(repeat);
    Ref<engine::Action> stop = engine::actions::sequence(
        {engine::actions::delay(durationMs / 1000),
         engine::actions::call([weak = WeakRef<BattleSprite>(this), r = repeat.get()] {
             // The bare pointer serves only to name the action to stop. Both actions share a tag
             // and a sprite, so the timer is stopped along with the repeating one.
             if (BattleSprite* self = weak.get()) self->stopAction(r);
         })});
    stop->setTag(kShadowTag);
    runAction(stop);
}

void BattleSprite::useMainSkillEvent() {
    // The delay runs as an action of this sprite, so clean, which stops all actions, also cancels
    // the message.
    runAction(engine::actions::sequence(
        {engine::actions::delay(kMainSkillGuideDelay), engine::actions::call([] {
             message::postMessage("MsgGuideEvent", Value(kMainSkillGuideEvent));
         })}));
}

void BattleSprite::aniHideAndShow(std::optional<double> total, std::optional<double> fade) {
    // With fade given, total is only the hidden time: 1 and 0.3 last 1.6 seconds. Without it,
    // total covers everything: 2 splits into 0.5 out, 1 hidden and 0.5 in.
    const double all = total.value_or(1);
    engine::actions::Parts steps;
    if (fade) {
        steps = {engine::actions::fadeOut(*fade), engine::actions::hide(),
                 engine::actions::delay(all), engine::actions::show(),
                 engine::actions::fadeIn(*fade)};
    } else {
        steps = {engine::actions::fadeOut(all / 4), engine::actions::hide(),
                 engine::actions::delay(all / 2), engine::actions::show(),
                 engine::actions::fadeIn(all / 4)};
    }
    runAction(engine::actions::sequence(std::move(steps)));
}

void BattleSprite::aniShiver(std::optional<double> durationMs) {
    if (!sprite_) return;
    // Ends an earlier shiver first, so two do not move the body at once.
    sprite_->stopAllActions();
    const double y = sprite_->getPositionY();
    // One step per full 100 ms: 350 gives three, at x -1, 1 and -1 for 0.1 seconds each. Below 100
    // there are none, and the body is just put back to x 0.
    const int64_t steps = static_cast<int64_t>(std::floor(durationMs.value_or(1000) / 100));
    engine::actions::Parts parts;
    for (int64_t i = 0; i < steps; ++i) {
        parts.push_back(engine::actions::place({i % 2 == 0 ? -1.0 : 1.0, y}));
        parts.push_back(engine::actions::delay(0.1));
    }
    parts.push_back(engine::actions::place({0, y}));
    sprite_->runAction(engine::actions::sequence(std::move(parts)));
}

engine::Vec2 BattleSprite::originBodyPoint(int point) const {
    const battle::ObjectModel* u = unit();
    if (!u) return {0, 0};
    const battle::Point at = u->getOriginBodySpecialPos(point);
    return {at.x, at.y};
}

// --- Projectiles -----------------------------------------------------------------------------

void BattleSprite::addFlyObjAni(FlySprite& fly) {
    engine::Node& into = sprNode();
    into.addChild(Ref<engine::Node>(&fly));
    // The model's body point 2 is used as the starting place; without a unit the projectile keeps
    // the position it has.
    if (const battle::ObjectModel* u = unit()) {
        const battle::Point body = u->getOriginBodySpecialPos(2);
        fly.setPosition(body.x, body.y);
    }
}

void BattleSprite::addFlyObjAni2(FlySprite& fly) {
    // Under roleNode_ the projectile rises with the unit but takes neither the mirroring of
    // aniNode_ nor the scale of sprNode_. After clean there is no roleNode_, and the sprite itself
    // holds it.
    engine::Node& into = roleNode_ ? *roleNode_ : static_cast<engine::Node&>(*this);
    into.addChild(Ref<engine::Node>(&fly));
    if (const battle::ObjectModel* u = unit()) {
        const battle::Point body = u->getOriginBodySpecialPos(2);
        fly.setPosition(body.x, body.y);
    }
}

// --- Buff effects ----------------------------------------------------------------------------

namespace {

// A buff effect's record in normal form. Adding and deleting build it the same way, so they meet
// under the same key.
struct EffectDesc {
    std::string key;   // resource "_" action
    std::string path;  // the skeleton; the default one for a refused resource
    std::string action;
    Value record;
};

std::optional<EffectDesc> effectDesc(const Value& effect) {
    if (effect.isNil()) return std::nullopt;
    // A plain text is short for a record with only res: "boom" gives the key "boom_play", the same
    // as a record with res "boom" and action "play". Placement fields are not part of the key.
    Value record = effect.isString() ? makeMap({{"res", effect}}) : effect;
    if (!record.isTable()) return std::nullopt;
    const Value res = record.get("res");
    if (res.isNil() || (res.isString() && res.asString().empty())) return std::nullopt;
    const Value action = record.get("action");
    std::string name(action.isString() && !action.asString().empty() ? action.asString()
                                                                     : std::string_view("play"));
    // A refused resource keeps its own key although it shows the default skeleton, so it is still
    // counted and deleted like the others.
    const std::optional<std::string> file = confinedRes(res, kTag, "buff effect");
    return EffectDesc{(res.isString() ? std::string(res.asString()) : res.describe()) + "_" + name,
                      file ? formatText(ui::SPINE_PATH1, *file) : std::string(kDefaultSkeleton),
                      std::move(name), record};
}

}  // namespace

engine::Node* BattleSprite::buffEffectNode(std::string_view key) const {
    auto it = buffEffectsMap_.find(key);
    return it == buffEffectsMap_.end() ? nullptr : it->second.node.get();
}

int BattleSprite::buffEffectHolders(std::string_view key) const {
    auto it = buffEffectsMap_.find(key);
    return it == buffEffectsMap_.end() ? 0 : it->second.count;
}

// Shows an effect once however many buffs ask for it, and counts the holders; deleteBuffEffect
// takes the node away with the last one.
void BattleSprite::addBuffEffect(const Value& effect, bool loop) {
    const std::optional<EffectDesc> desc = effectDesc(effect);
    if (!desc || !sprNode_) return;
    const std::string& key = desc->key;
    auto it = buffEffectsMap_.find(key);
    if (it == buffEffectsMap_.end()) {
        Ref<engine::Node> node = takeSkeleton(desc->path);
        if (!node) return;
        node->setName(key);
        // The count starts at 0 so that the increment below reaches 1 for a new entry, which is
        // what triggers its placement.
        it = buffEffectsMap_.emplace(key, BuffEffect{node, desc->path, 0}).first;
    }
    BuffEffect& held = it->second;
    if (++held.count == 1) {
        // Only the first holder's record decides depth, offset, scale and flip. Later holders with
        // the same key leave the node where it is.
        const Value& r = desc->record;
        const std::optional<double> zOrder = finiteNumber(r.get("zOrder"));
        // A missing or positive zOrder puts the effect in front of the body; 0 and negative values
        // put it behind.
        sprNode_->addChild(held.node, !zOrder || *zOrder > 0 ? kEffectFrontZ : kEffectBackZ);
        const battle::ObjectModel* u = unit();
        const battle::Point at =
            u ? u->getOriginBodySpecialPos(bodyPoint(r.get("pos"), 2)) : battle::Point{0, 0};
        held.node->setPosition(at.x + numberOr(r.get("offx"), 0),
                               at.y + numberOr(r.get("offy"), 0));
        const std::optional<double> scale = finiteNumber(r.get("scale"));
        if (scale) held.node->setScale(*scale);
        // Runs after setScale, because it replaces the x factor alone: scale 2 with flipX gives -2
        // across and 2 up.
        if (r.get("flipX").truthy()) held.node->setScaleX(-scale.value_or(1));
        if (dimmed_) held.node->setColor(kMarkDim);
        // The node came with the normal shader, and applyShader reaches only effects already held,
        // so a late one takes the current state here.
        if (const std::string shader = getShaderState(); shader != kNormal)
            gCache.setShaderOnChanged(*held.node, shader, engine::ShaderScope::NodeOnly);
    }
    // Runs for each added holder, so another add restarts the animation with its own loop choice.
    spinetool::play(held.node.get(), desc->action,
                    loop ? spinetool::Loop::Yes : spinetool::Loop::No);
}

void BattleSprite::deleteBuffEffect(const Value& effect) {
    const std::optional<EffectDesc> desc = effectDesc(effect);
    if (!desc) return;
    auto it = buffEffectsMap_.find(desc->key);
    if (it == buffEffectsMap_.end()) return;
    if (--it->second.count > 0) return;
    // The entry is moved out before the erase, which keeps the node and its path usable for the
    // return to the pool.
    BuffEffect gone = std::move(it->second);
    buffEffectsMap_.erase(it);
    giveSkeleton(gone.res, gone.node.get());
}

void BattleSprite::deleteAllBuffEffs() {
    // The map is emptied before the nodes are returned, so no entry points at a node that is
    // already back in the pool.
    auto all = std::move(buffEffectsMap_);
    buffEffectsMap_.clear();
    for (auto& [key, effect] : all)
        giveSkeleton(effect.res, effect.node.get());
}

void BattleSprite::pauseBuffEffect() {
    for (auto& [key, effect] : buffEffectsMap_)
        effect.node->pause();
}

void BattleSprite::resumeBuffEffect() {
    for (auto& [key, effect] : buffEffectsMap_)
        effect.node->resume();
}

// --- Combo marks -----------------------------------------------------------------------------

engine::ImageView* BattleSprite::buffIcon(int64_t cfgId) const {
    auto it = buffIconsMap_.find(cfgId);
    return it == buffIconsMap_.end() ? nullptr : it->second.get();
}

void BattleSprite::addBuffIcon(const Value& cfgId, const Value& count) {
    const std::optional<double> n = finiteNumber(count);
    const std::optional<double> idNumber = finiteNumber(cfgId);
    if (!n || *n <= 0 || !idNumber || !iconNode_) return;
    const auto id = static_cast<int64_t>(*idNumber);
    const std::optional<std::string_view> picture = comboMarkPicture(id);
    // The cast cuts fractions, so 50.5 would pass as 50; comparing back with the number refuses
    // it.
    if (!picture || *idNumber != static_cast<double>(id)) return;
    logf(LogLevel::Debug, "[buff]", "add buff icon, cfgId:{}, count:{},  effectRes:{}", id,
         countText(count), *picture);
    // A mark that exists only gets its new number. Its place and pulse stay, since the number of
    // marks has not changed.
    if (engine::ImageView* mark = buffIcon(id)) {
        labeltool::setString(*mark->getChildByName("lab_count"), countText(count));
        return;
    }
    Ref<engine::ImageView> mark = engine::ImageView::create(*picture);
    mark->setName("buff_" + std::to_string(id));
    Ref<engine::Label> label = labeltool::newLabel(countText(count), 15);
    label->setName("lab_count");
    const ui::Color c = ui::TEXT_COLOR[int64_t{3}];
    label->setTextColor({c.r, c.g, c.b, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(mark->getContentSize().width - 10, 20);
    mark->addChild(label);
    if (dimmed_) mark->setColor(kMarkDim);
    iconNode_->addChild(mark);
    buffIconsMap_.emplace(id, mark);
    rearrangeBuffIcon();
}

void BattleSprite::deleteBuffIcon(const Value& cfgId, const Value& count) {
    const std::optional<double> idNumber = finiteNumber(cfgId);
    if (!idNumber) return;
    auto it = buffIconsMap_.find(static_cast<int64_t>(*idNumber));
    if (it == buffIconsMap_.end()) return;
    // count is what remains after the removal: above zero the mark stays with the new number,
    // otherwise it goes and the rest close up.
    if (const std::optional<double> n = finiteNumber(count); n && *n > 0) {
        labeltool::setString(*it->second->getChildByName("lab_count"), countText(count));
        return;
    }
    it->second->removeFromParent();
    buffIconsMap_.erase(it);
    rearrangeBuffIcon();
}

void BattleSprite::deleteAllBuffIcon() {
    for (auto& [id, mark] : buffIconsMap_)
        mark->removeFromParent();
    buffIconsMap_.clear();
}

void BattleSprite::rearrangeBuffIcon() {
    const battle::ObjectModel* u = unit();
    // Marks stand 20 above body point 1. Without a unit the last known body height is used in its
    // place.
    const battle::Point top = u ? u->getOriginBodySpecialPos(1) : battle::Point{0, bodyHeight_};
    const std::vector<double> slots = markSlots(buffIconsMap_.size());
    size_t i = 0;
    for (auto& [id, mark] : buffIconsMap_) {
        if (i >= slots.size()) break;
        mark->setPosition(top.x + slots[i++], top.y + kMarkRaise);
        // Stops the earlier pulse, as each call starts one that repeats without end. Restarting
        // all marks together also keeps them in step.
        mark->stopAllActions();
        mark->runAction(engine::actions::repeatForever(engine::actions::sequence(
            {engine::actions::scaleTo(0.3, 1.1), engine::actions::scaleTo(0.3, 0.9)})));
    }
}

// --- Status icons ----------------------------------------------------------------------------

void BattleSprite::addBuffEffectIcon(const Value& name) {
    if (!name.isString() || name.asString().empty()) return;
    const std::string res(name.asString());
    // The name is checked before it becomes part of a path; names without an existing picture are
    // dropped without being counted.
    if (!confinedRes(name, kTag, "status icon")) return;
    const std::string path = formatText(kBuffIconPath, res);
    if (!isImageExist(path)) return;
    auto it = buffEffctIconMap_.find(res);
    // The map counts the holders of each icon and buffEffctIconOrder_ keeps the order of first
    // arrival. Both must always hold the same names.
    if (it != buffEffctIconMap_.end()) {
        ++it->second.count;
    } else {
        buffEffctIconMap_.emplace(res, StatusIcon{1, res, path});
        buffEffctIconOrder_.push_back(res);
    }
    rearrangeBuffEffectIcon();
}

void BattleSprite::deleteBuffEffectIcon(const Value& name) {
    if (!name.isString()) return;
    auto it = buffEffctIconMap_.find(name.asString());
    if (it == buffEffctIconMap_.end()) return;
    if (--it->second.count <= 0) {
        // The list entry goes first, because the name used to find it lives in the map entry that
        // the next line destroys.
        std::erase(buffEffctIconOrder_, it->first);
        buffEffctIconMap_.erase(it);
    }
    rearrangeBuffEffectIcon();
}

void BattleSprite::deleteAllBuffEffectIcon() {
    for (const Ref<engine::ImageView>& slot : iconSlots_)
        if (slot) slot->setVisible(false);
    buffEffctIconMap_.clear();
    buffEffctIconOrder_.clear();
}

// Fills the slots in order of arrival and centres the visible ones above the body. Icons beyond
// the number of slots stay counted but unseen, and move up when an earlier one is deleted.
void BattleSprite::rearrangeBuffEffectIcon() {
    uieasy::Nodes shown;
    for (size_t i = 0; i < iconSlots_.size(); ++i) {
        engine::ImageView* slot = iconSlots_[i].get();
        if (!slot) continue;
        if (i < buffEffctIconOrder_.size()) {
            // The lookup is used without a check; it relies on each name in the order list having
            // its entry in the map.
            slot->loadTexture(buffEffctIconMap_.find(buffEffctIconOrder_[i])->second.resPath);
            slot->setVisible(true);
            shown.push_back(slot);
        } else {
            slot->setVisible(false);
        }
    }
    const battle::ObjectModel* u = unit();
    const battle::Point top = u ? u->getOriginBodySpecialPos(1) : battle::Point{0, bodyHeight_};
    uieasy::centerDistributeItems(shown, {top.x, top.y}, {kIconGap, -kMarkRaise});
}

// --- Life bar --------------------------------------------------------------------------------

void BattleSprite::setLifeBar(bool show) {
    const battle::ObjectModel* u = unit();
    if (!u) return;
    const Value offsets = u->identity.cfg.get("lifeBar");
    const bool list = offsets.isTable();
    // A body height of 150 with lifeBar {5, 10} gives the position (5, 180). Missing numbers count
    // as 0.
    lifeBarPos_ = {numberOr(list ? offsets.get(1) : Value(), 0),
                   u->body.bodyHeight + 20 + numberOr(list ? offsets.get(2) : Value(), 0)};
    // Kept apart from visibility: the bar starts hidden even when wanted, and showLifeBar uses
    // this flag to tell whether the unit may have one.
    hasLifeBar_ = show;
    if (!show) {
        if (lifebar_) lifebar_->setVisible(false);
        return;
    }
    if (!lifebar_) {
        lifebar_ = makeRef<CLifeBar>();
        addChild(lifebar_, 1);
    } else if (!lifebar_->getParent()) {
        addChild(lifebar_, 1);
    }
    lifebar_->setVisible(false);
    lifebar_->setPosition(lifeBarPos_.x, lifeBarPos_.y);
    lifebar_->initShow(faction_, u->hpNow(), u->hp(), u->identity.comboTypes);
}

void BattleSprite::showLifeBar() {
    const battle::ObjectModel* u = unit();
    if (!u || !hasLifeBar_ || !lifebar_) return;
    lifebar_->update(u->hpNow(), u->hp());
}

// --- Developer overlays ----------------------------------------------------------------------

void BattleSprite::addOverlays() {
    // Starts from nothing, so a second call does not stack a second set of overlays.
    removeOverlays();
    const battle::ObjectModel* u = unit();
    if (!u || !roleNode_) return;
    auto label = [&](std::string text, double y, std::string name) {
        Ref<engine::Label> l = labeltool::newLabel(text, 14);
        l->setName(std::move(name));
        l->setPosition(0, y);
        roleNode_->addChild(l, kOverlayZ);
        overlays_.push_back(l);
        return l;
    };
    label("ID:" + std::to_string(id_), bodyHeight_ + 15, "roleId");
    stateLabel_ = label("nil", bodyHeight_ + 35, "roleState");
    const auto [cw, ch] = u->body.nowCollisionArea;
    Ref<engine::LayerColor> area = engine::LayerColor::create({50, 205, 50, 150}, {cw, ch});
    area->setName("collisionArea");
    // The area is cw wide, so starting at minus half of it centres it on the unit.
    area->setPosition(-cw / 2, 0);
    addChild(area, kAreaZ);
    overlays_.push_back(area);
    Ref<engine::DrawNode> outline = engine::DrawNode::create();
    outline->setName("bodyOutline");
    outline->drawRect({-u->body.bodyWidth / 2, 0}, {u->body.bodyWidth / 2, u->body.bodyHeight},
                      {0, 255, 0, 255});
    addChild(outline, kAreaZ);
    overlays_.push_back(outline);
    if (u->hasSpecialState(battle::Special::cantPass) && aniNode_) {
        // The blocked strip runs from a to b and falls back to the body's width. It hangs under
        // aniNode_, so an uneven strip is mirrored with the facing.
        const auto [a, b] = u->body.cantPassArea.value_or(
            std::array<double, 2>{-u->body.bodyWidth / 2, u->body.bodyWidth / 2});
        const double h = engine::Director::instance().getWinSize().height;
        Ref<engine::LayerColor> column =
            engine::LayerColor::create({150, 150, 150, 110}, {b - a, 2 * h});
        column->setName("cantPassArea");
        // Twice the window height, starting one height below, lets the strip cover the screen
        // wherever the unit stands.
        column->setPosition(a, -h);
        aniNode_->addChild(column, -1);
        overlays_.push_back(column);
    }
    updateOverlays();
}

void BattleSprite::updateOverlays() {
    // update calls this each time, so the usual case without overlays leaves at once. Otherwise
    // the switches are read again, which lets them take effect during a battle.
    if (overlays_.empty()) return;
    const battle::ObjectModel* u = unit();
    for (const Ref<engine::Node>& n : overlays_) {
        const std::string& name = n->getName();
        n->setVisible(name == "roleId" || name == "roleState" ? showRoleInfo_
                                                              : ui::SHOW_COLLISION_AREA);
    }
    if (stateLabel_ && u) {
        const std::string_view state = battle::stateName(u->behaviour.curState);
        labeltool::setString(*stateLabel_, state.empty() ? std::string_view("nil") : state);
    }
}

void BattleSprite::removeOverlays() {
    // The overlays hang on three different parents, so each is detached through its own; clean
    // does this while those nodes still exist.
    for (const Ref<engine::Node>& n : overlays_)
        n->removeFromParent();
    overlays_.clear();
    stateLabel_.reset();
}

// --- The seam --------------------------------------------------------------------------------

void BattleSprite::onSeamCall(std::string_view method, Args args) {
    const Value& a0 = argAt(args, 0);
    const Value& a1 = argAt(args, 1);
    // A value that is no text turns into an empty name, which setActionState, playAniAction and
    // setShaderState ignore.
    auto text = [](const Value& v) { return v.isString() ? v.asString() : std::string_view(); };
    // Non-numbers become nothing, so aniHideAndShow and aniShiver use their own defaults, while
    // setPlaySpeed and playSkillStartEffect are not called at all.
    auto optNumber = [](const Value& v) { return finiteNumber(v); };
    if (method == "update") {
        update();
    } else if (method == "setActionState") {
        setActionState(text(a0), a1.truthy(), text(argAt(args, 2)));
    } else if (method == "playAniAction") {
        playAniAction(text(a0), a1.truthy());
    } else if (method == "setVisible") {
        setVisible(a0.truthy());
    } else if (method == "setNewScale") {
        setNewScale(a0.truthy());
    } else if (method == "setPlaySpeed") {
        if (const std::optional<double> s = optNumber(a0)) setPlaySpeed(*s);
    } else if (method == "setAniLightDown") {
        setAniLightDown(a0.truthy());
    } else if (method == "setShaderState") {
        setShaderState(text(a0), a1.truthy());
    } else if (method == "addShaderState" || method == "removeShaderState") {
        // The buffs' own names for the two halves of setShaderState.
        setShaderState(text(a0), method == "removeShaderState");
    } else if (method == "changeAni") {
        changeAni(a0, a1);
    } else if (method == "onDead") {
        // The engine's own death call: the pose only, nothing waits for it.
        onDead({}, true);
    } else if (method == "onBeAttackPlayAni") {
        onBeAttackPlayAni(a0);
    } else if (method == "playSkillStartEffect") {
        if (const std::optional<double> t = optNumber(a0))
            playSkillStartEffect(static_cast<int64_t>(*t));
    } else if (method == "showComboEffect") {
        showComboEffect(a0);
    } else if (method == "addTailShadow") {
        addTailShadow(a0, numberOr(a1, 0), argAt(args, 2));
    } else if (method == "useMainSkillEvent") {
        useMainSkillEvent();
    } else if (method == "aniHideAndShow") {
        aniHideAndShow(optNumber(a0), optNumber(a1));
    } else if (method == "aniShiver") {
        aniShiver(optNumber(a0));
    } else if (method == "setAniMoveToPos") {
        // Movement shows through update.
    } else if (method == "showLifeBar") {
        showLifeBar();
    } else if (method == "addBuffEffect") {
        // Loops when the second argument is left out; one that is given decides by its truth, so
        // an explicit false plays the effect once.
        addBuffEffect(a0, args.size() < 2 || a1.truthy());
    } else if (method == "deleteBuffEffect") {
        deleteBuffEffect(a0);
    } else if (method == "addBuffIcon") {
        addBuffIcon(a0, a1);
    } else if (method == "deleteBuffIcon") {
        deleteBuffIcon(a0, a1);
    } else if (method == "addBuffEffectIcon") {
        addBuffEffectIcon(a0);
    } else if (method == "deleteBuffEffectIcon") {
        deleteBuffEffectIcon(a0);
    } else if (method == "pauseBuffEffect") {
        pauseBuffEffect();
    } else if (method == "resumeBuffEffect") {
        resumeBuffEffect();
    } else {
        // Names not handled here go on to the base class. setAniMoveToPos has its own empty branch
        // above and so does not get this far.
        SeamSprite::onSeamCall(method, args);
    }
}

std::optional<std::string> BattleSprite::unitKey(const Value& unit) {
    // The cast gives null for a value that holds no ObjectModel, and the caller then gets nothing
    // instead of an empty key.
    const auto* model = dynamic_cast<const battle::ObjectModel*>(unit.objectPtr());
    if (!model) return std::nullopt;
    return model->body.viewKey;
}

}  // namespace battleview
