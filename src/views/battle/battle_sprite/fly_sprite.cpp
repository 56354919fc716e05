/*
 * Draws one projectile of the battle engine as a reusable node. init() ties the sprite to a flying
 * object, reads scale, depth shift and skeleton from the skill_flyobj table and works out the turn
 * once; after that update() copies position, depth and arc tilt from the object. The object is
 * held by a plain pointer and read at each update, so it must outlive the binding, which clean()
 * ends. A bound sprite may have no skeleton, so code that touches the skeleton checks for it
 * first.
 */
#include "views/battle/battle_sprite/fly_sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/format.h"
#include "battle/skill/fly_obj.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/draw_node.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "settings/build_settings.h"
#include "utils_ui/ui/spinetool.h"
#include "views/battle/battle_res.h"
#include "views/battle/module/battle_module.h"
#include "views/battle/node_pools.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kUseParent = "useParent";
constexpr std::string_view kDefaultAction = "play";
// The arc's start tilt is the angle of its half rise, 14 degrees steeper, at most upright.
constexpr double kArcSteeper = 14;
constexpr double kArcMost = 90;
constexpr engine::Color3B kDimmed{70, 70, 70};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr int kOverlayZ = 999;
constexpr double kCentreSide = 20;
constexpr double kCrossArm = 10;
constexpr double kCrossWidth = 2;
constexpr engine::Color4B kCentreColour{255, 0, 0, 200};
constexpr engine::Color4B kColliderColour{255, 255, 0, 80};
constexpr engine::Color4B kCrossColour{255, 0, 255, 178};

// A direction a (counter-clockwise) as the rotation of a node facing that way.
double entered(double a, int64_t faceTo) {
    // Node rotation runs clockwise, hence -a. Inside a mirrored node a rotation r points to 180 +
    // r counter-clockwise, so 180 + a gives the wanted direction modulo 360: straight left, a =
    // 180, becomes 360, no visible turn.
    return faceTo < 0 ? 180 + a : -a;
}

}  // namespace

double angleOf(double dx, double dy) {
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

FlyTurn flyTurn(const battle::FlyObj& fly) {
    double aim = 0;
    if (fly.orgRotatePos)
        aim = entered(std::floor(angleOf(fly.orgRotatePos->x, fly.orgRotatePos->y)), fly.faceTo);
    double flight = 0;
    double arc = 0;
    // The flag drops the flight and arc turns only; the aim turn above still applies.
    if (!fly.noRotateAni) {
        if (fly.hasFlight) {
            const battle::FlyObj::PosFlight& pos = fly.flyStartEndPosTb;
            const battle::FlyObj::HeightFlight& height = fly.flyHeightChangeTb;
            const double dx = std::floor(pos.end.x - pos.start.x);
            const double dy = std::floor(pos.end.y - pos.start.y + height.end - height.start);
            // Level flight adds no turn. Flying 100 right and 100 up is 45 degrees, entered as
            // -45; 100 left and 100 up is 135, entered as 315 when facing left, which is the same
            // upward tilt mirrored.
            if (dy != 0) flight = entered(angleOf(dx, dy), fly.faceTo);
        }
        if (fly.isParaCurve)
            arc = -std::min(angleOf(fly.flyMaxDis / 2, fly.maxParaCurveHeight) + kArcSteeper,
                            kArcMost);
    }
    return {aim + flight, arc};
}

double flyRotation(const FlyTurn& turn, const battle::FlyObj& fly) {
    if (!fly.isParaCurve) return turn.base;
    // The tilt fades as the curve height nears its maximum and changes sign after half time: with
    // base 0 and maxArc -59 it is -59 at launch, -29.5 at half height, 0 at the top and 59 on
    // landing. The check avoids dividing by a zero maximum.
    const double share =
        fly.maxParaCurveHeight > 0 ? fly.paraCurveHeight / fly.maxParaCurveHeight : 0;
    double tilt = turn.maxArc * (1 - share);
    if (fly.paraCurveTime > fly.flyHalfTime) tilt = -tilt;
    return turn.base + tilt;
}

int depthOrder(double depth) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Clamping does not stop NaN, and converting a double outside the int range is undefined, so
    // both are dealt with before the cast.
    if (!std::isfinite(depth)) return 0;
    return static_cast<int>(std::clamp(std::trunc(depth), kLow, kHigh));
}

FlySprite::FlySprite(BattleView& view) : view_(&view) {}

FlySprite::~FlySprite() = default;

int64_t FlySprite::attachMode(const battle::FlyObj& fly) {
    return fly.addToFlag == 2 || fly.addToFlag == 3 ? fly.addToFlag : 1;
}

void FlySprite::init(const battle::FlyObj& fly) {
    // Ends an earlier binding first, so its skeleton goes back to the pool and its overlays go
    // before new ones are added.
    clean();
    fly_ = &fly;
    id_ = fly.id;
    faceTo_ = fly.faceTo < 0 ? -1 : 1;
    setName(fly.viewKey);
    renewSeam();
    const Value row = tsv::dataRow("skill_flyobj", fly.curCfgId);
    const Value cfg = row.isTable() ? row : makeTable();
    const Value other = cfg.get("otherInfo");
    zOrderFix_ = other.get("zOrder").toNumber(0);
    scale_ = other.get("scale").toNumber(1);
    // Each axis falls back to the common scale: scale 2 alone, with scaleXByDis 1.5, draws the
    // skeleton at 3 by 2.
    scaleX_ = other.get("scaleX").toNumber(scale_);
    scaleY_ = other.get("scaleY").toNumber(scale_);
    scaleXByDis_ = fly.scaleXByDis.value_or(1);
    // On the caster's body the holder's node mirrors already: the engine's x (offx x facing) is
    // turned back to offx, and the sprite is not mirrored a second time.
    inMirroredHolder_ = attachMode(fly) == 2;
    setScale(inMirroredHolder_ ? 1.0 : static_cast<double>(faceTo_), 1);
    const battle::Point at = fly.getSelfCurPos();
    setCurPos(at.x, at.y);
    attachSkeleton(cfg.get("aniRes"), cfg.get("aniAction"), cfg.get("aniLoop"));
    turn_ = flyTurn(fly);
    // The launch pose. Without a curve maxArc is 0 and this rotation stays, as update() turns only
    // curved flights.
    if (sprite_) sprite_->setRotation(turn_.base + turn_.maxArc);
    addOverlays(fly);
}

void FlySprite::attachSkeleton(const Value& aniRes, const Value& action, const Value& loop) {
    // No resource, or the parent marker, leaves the sprite without a skeleton; it still moves with
    // its object.
    if (aniRes.isNil() || (aniRes.isString() && aniRes.asString() == kUseParent)) return;
    const std::optional<std::string> name = confinedRes(aniRes, kTag, "aniRes");
    if (!name) return;
    const std::string path = formatText(ui::SPINE_HERO_PATH2, *name);
    Ref<engine::Node> node = view().pools().getSpine(path);
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node.get());
    if (!skeleton) return;
    sprite_ = Ref<engine::SkeletonAnimation>(skeleton);
    spriteRes_ = path;
    sprite_->setPosition(0, 0);
    sprite_->setScale(scaleX_ * scaleXByDis_, scaleY_);
    sprite_->setVisible(true);
    addChild(sprite_);
    // Only the number 0 plays once; a missing or non-numeric value loops.
    const bool once = loop.isNumber() && loop.asNumber() == 0;
    spinetool::play(sprite_.get(), action.isString() ? action.asString() : kDefaultAction,
                    once ? spinetool::Loop::No : spinetool::Loop::Yes);
}

void FlySprite::setCurPos(double x, double y) {
    // The sign flips so that a greater depth gives a lower draw order: depth 120 with a shift of 5
    // becomes -115.
    curPosZ_ = -fly_->curPosZ + zOrderFix_;
    // In a mirrored holder, offset 50 facing left arrives as -50, is turned back to 50 here, and
    // the holder's mirroring shows it at -50.
    setPosition(inMirroredHolder_ ? x * static_cast<double>(faceTo_) : x,
                y + fly_->paraCurveHeight);
    setLocalZOrder(depthOrder(curPosZ_));
}

void FlySprite::update(double) {
    if (!fly_) return;
    const battle::Point at = fly_->getSelfCurPos();
    setCurPos(at.x, at.y);
    if (sprite_ && fly_->isParaCurve) sprite_->setRotation(flyRotation(turn_, *fly_));
    updateOverlays();
}

void FlySprite::clean() {
    dropSeam();
    if (sprite_) {
        // The skeleton is shared through the pool, so the dimming, tilt and pause of this flight
        // are undone before it is handed back under the path it was taken with.
        sprite_->setColor(kWhite);
        sprite_->setRotation(0);
        sprite_->resume();
        view().pools().delSpine(spriteRes_, sprite_.get());
    }
    sprite_.reset();
    spriteRes_.clear();
    removeOverlays();
    fly_ = nullptr;
    id_ = 0;
    faceTo_ = 1;
    inMirroredHolder_ = false;
    zOrderFix_ = 0;
    scale_ = scaleX_ = scaleY_ = scaleXByDis_ = 1;
    curPosZ_ = 0;
    turn_ = {};
    setPosition(0, 0);
    setScale(1);
    resume();
}

// Stops the skeleton only; update() keeps moving the sprite as long as it is called.
void FlySprite::pauseAnimation() {
    if (sprite_) sprite_->pause();
}

void FlySprite::resumeAnimation() {
    if (sprite_) sprite_->resume();
}

void FlySprite::setAniLightDown(bool dim) {
    if (sprite_) sprite_->setColor(dim ? kDimmed : kWhite);
}

void FlySprite::onSeamCall(std::string_view method, Args args) {
    // Accepted without effect, and kept from the base handler.
    if (method == "reset") return;
    if (method == "setAniLightDown") {
        setAniLightDown(argAt(args, 0).truthy());
    } else {
        SeamSprite::onSeamCall(method, args);
    }
}

// --- Developer overlays ----------------------------------------------------------------------

void FlySprite::addOverlays(const battle::FlyObj& fly) {
    if (!editorEnabled()) return;
    aniCenter_ = engine::LayerColor::create(kCentreColour, {kCentreSide, kCentreSide});
    aniCenter_->setName("aniCenter");
    // The square grows from its lower left corner, so half its side is taken off to centre it on
    // the sprite's origin.
    aniCenter_->setPosition(-kCentreSide / 2, -kCentreSide / 2);
    addChild(aniCenter_, kOverlayZ);
    if (fly.hasCollider) {
        const engine::Size size(fly.colliderArea.w, fly.colliderArea.h);
        collisionLayer_ = engine::LayerColor::create(kColliderColour, size);
        collisionLayer_->setName("collisionLayer");
        Ref<engine::DrawNode> cross = engine::DrawNode::create();
        const engine::Vec2 mid(size.width / 2, size.height / 2);
        cross->drawLine({mid.x - kCrossArm, mid.y}, {mid.x + kCrossArm, mid.y}, kCrossColour,
                        kCrossWidth);
        cross->drawLine({mid.x, mid.y - kCrossArm}, {mid.x, mid.y + kCrossArm}, kCrossColour,
                        kCrossWidth);
        collisionLayer_->addChild(cross);
        addChild(collisionLayer_, kOverlayZ);
    }
    updateOverlays();
}

void FlySprite::updateOverlays() {
    if (aniCenter_) aniCenter_->setVisible(ui::SHOW_COLLISION_AREA);
    if (!collisionLayer_ || !fly_) return;
    collisionLayer_->setVisible(ui::SHOW_COLLISION_AREA);
    const engine::Size size = collisionLayer_->getContentSize();
    // Multiplying by the facing cancels the mirroring above this node. Collider x 40, facing left,
    // width 60 gives -70, so the centre lies at -40 and appears at 40.
    collisionLayer_->setPosition(
        fly_->curColliderPos.x * static_cast<double>(faceTo_) - size.width / 2,
        fly_->curColliderPos.y - size.height / 2);
}

void FlySprite::removeOverlays() {
    for (Ref<engine::Node>* overlay : {&aniCenter_, &collisionLayer_}) {
        if (*overlay) (*overlay)->removeFromParent();
        overlay->reset();
    }
}

}  // namespace battleview
