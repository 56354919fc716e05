/*
 * Builds a lobby avatar with its figure, name plate and effects, and drives it with a state
 * machine that serves both the crowd and the player's own avatar. create fills data, builds the
 * look and then enters the first state, in this order, because the states act on the figure and
 * the labels. A walk is shared between FindState, which holds the route, and moveToTarget, which
 * takes one point a call and changes state after the last. Delays, walks and fades are actions of
 * the avatar, so stopAllActions cancels them together. An avatar that ends goes through onClose,
 * where its owner removes it.
 */
#include "views/city/world_boss/world_boss_npc.h"

#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"

namespace wbc = world_boss_config;

namespace {

constexpr std::string_view kTag = "[WorldBossNPC]";
constexpr int64_t kDefaultHero = 1;
constexpr double kMiddleX = 960;
constexpr double kPlateWidth = 240;
constexpr double kPlateHeight = 60;
constexpr double kGuildPlateBase = 65;
constexpr engine::Rect kPlateInsets{49, 14, 1, 1};
constexpr double kNameSize = 30;
constexpr double kNameRise = 13;
constexpr double kGuildRise = 70;
constexpr double kAdditionRise = 30;
constexpr double kBackRise = 25;
constexpr int kEffectZ = 1;
constexpr double kGhostBrightness = -0.2;
// The tag of the ghost's return timer, which its exit cancels.
constexpr int kGhostReturnTag = 3301;
constexpr std::string_view kHaloEffect = "card_update_halo";
constexpr std::string_view kHitEffect = "eff_hit";

using Code = WorldBossNPC::State;
using MyCode = WorldBossNPC::MyState;

// The effect skeleton of the folder pattern, "stand" playing, in front of the hero.
Ref<engine::SkeletonAnimation> effectSpine(std::string_view pattern, std::string_view name,
                                           bool loop) {
    // The name goes into the pattern twice. "stand" is just the starting animation: the callers
    // play their own on the node right after they get it.
    uieasy::SpineParams params;
    params.anim = "stand";
    params.loop = loop;
    params.name = std::string(name);
    return uieasy::createCommonSpine(formatText(pattern, name, name), params);
}

// The base of the avatar's states: the avatar and its owner.
class NPCState : public ::State {
public:
    NPCState(WorldBossNPC& npc, int64_t stateCode) : ::State(Value(stateCode)), npc_(npc) {}

protected:
    WorldBossNPC& npc_;
};

// Waiting is a limited stay: decide looks at the lobby once and sets a single delay, which ends in
// a walk to the fight or in a fade and the removal. A lobby change during the delay doesn't alter
// that choice.
class WaitState : public NPCState {
public:
    explicit WaitState(WorldBossNPC& npc) : NPCState(npc, Code::Wait) {}
    void onEnter(Args) override {
        npc_.playAnimation("stand", true);
        // A new avatar is placed at random and decides when its fade-in is done. One that comes
        // from another state keeps its place and decides at once.
        if (npc_.isFirstState()) {
            npc_.setPosition(WorldBossNPC::randomPoint(wbc::Range().Wait));
            npc_.refreshFace();
            WorldBossNPC* self = &npc_;
            npc_.fadeIn(WorldBossNPC::kFadeSeconds, [self] { decide(*self); });
            return;
        }
        npc_.refreshFace();
        decide(npc_);
    }
    void onExit(Args) override {
        npc_.stopAllActions();
        // Leaving in the middle of a fade would keep the avatar half transparent, as stopping the
        // action freezes the opacity where it is.
        npc_.setOpacity(255);
    }

private:
    static void decide(WorldBossNPC& npc) {
        npc.stopAllActions();
        WorldBossNPC* self = &npc;
        WorldBossNPCOwner* owner = npc.owner();
        if (owner && owner->lobbyStateCode() == Value(world_boss_lobby::Battle)) {
            // The way to the fight leads through Find with Battle as its argument, so the avatar
            // walks there instead of switching to Battle on the spot.
            engine::performWithDelay(
                npc, [self] { self->changeState(Code::Find, Value(Code::Battle)); },
                static_cast<double>(wbc::NPCWaitToBoss()));
            return;
        }
        engine::performWithDelay(
            npc, [self] { self->fadeOut(WorldBossNPC::kFadeSeconds, [self] { self->onClose(); }); },
            static_cast<double>(wbc::NPCWaitKill()));
    }
};

// Walks the avatar to the state named by the argument, which also picks the route. With another
// argument, or none, it turns to Wait at once.
class FindState : public NPCState {
public:
    explicit FindState(WorldBossNPC& npc) : NPCState(npc, Code::Find) {}
    void onEnter(Args args) override {
        const Value target = args.size() > 0 ? args[0] : Value();
        nextStateCode = target.isIntegral() ? std::optional<int64_t>(target.toInt()) : std::nullopt;
        points.clear();
        if (nextStateCode == Code::Wait || nextStateCode == Code::Battle) {
            // The route has to be filled before moveToTarget is called, since that takes its
            // points from this state.
            points = *nextStateCode == Code::Wait ? npc_.genWayToWait() : npc_.genWayToBattle();
            if (!points.empty()) {
                npc_.moveToTarget();
                // Entered again while walking: the avatar is registered already.
                if (!registered_ && npc_.owner()) {
                    npc_.owner()->addChangeZOrderNPC(&npc_);
                    registered_ = true;
                }
                return;
            }
        } else if (nextStateCode == MyCode::Battle) {
            // The own avatar has one fixed goal and its own speed. It isn't registered with the
            // owner for depth changes, as the crowd's walkers are.
            points = {wbc::MyBattlePos};
            npc_.moveToTarget(wbc::MySpeed);
            return;
        }
        nextStateCode.reset();
        npc_.changeState(Code::Wait);
    }
    void onExit(Args) override {
        nextStateCode.reset();
        points.clear();
        // The flag tells whether this walk was registered. onClose runs this exit too, so an
        // avatar removed on its way also leaves the owner's list.
        if (registered_ && npc_.owner()) npc_.owner()->removeChangeZOrderNPC(&npc_);
        registered_ = false;
        npc_.stopAllActions();
    }

    std::optional<int64_t> nextStateCode;
    std::vector<engine::Vec2> points;

private:
    bool registered_ = false;
};

class BattleState : public NPCState {
public:
    explicit BattleState(WorldBossNPC& npc) : NPCState(npc, Code::Battle) {}
    void onEnter(Args) override {
        // The lobby may have gone back to Wait while the avatar was walking. It then turns round
        // before any timer is set; other lobby states let it stay.
        const WorldBossNPC::Check check = npc_.thinkSelfStateIsRight(Code::Battle);
        if (!check.right && check.code == Code::Wait) {
            npc_.changeState(Code::Find, Value(*check.code));
            return;
        }
        npc_.playAnimation("stand", true);
        // This must come before the delay below, which is an action of the same avatar and would
        // be cancelled with the rest.
        npc_.stopAllActions();
        WorldBossNPC* self = &npc_;
        engine::performWithDelay(
            npc_,
            [self] { self->fadeOut(WorldBossNPC::kFadeSeconds, [self] { self->onClose(); }); },
            static_cast<double>(wbc::BattleDie()));
        if (npc_.isFirstState()) {
            const wbc::Ranges& r = wbc::Range();
            npc_.setPosition(
                WorldBossNPC::randomPoint(WorldBossNPC::evenChance() ? r.AtkR : r.AtkL));
            // The scale depends on the height on screen, so the position comes first. An avatar
            // that walked here got its scale on the way from moveToTarget.
            npc_.setScale(wbc::getNPCScale(npc_.getPositionY()));
        }
        npc_.refreshFace();
    }
    void onExit(Args) override { npc_.stopAllActions(); }
};

class GhostState : public NPCState {
public:
    // The code is a parameter because MyGhostState uses the same look and the same exit under a
    // code of its own.
    GhostState(WorldBossNPC& npc, int64_t stateCode = Code::Ghost) : NPCState(npc, stateCode) {}
    void onEnter(Args) override {
        npc_.playAnimation("stand", true);
        showGhost();
        WorldBossNPC* self = &npc_;
        engine::Action* timer = engine::performWithDelay(
            npc_, [self] { self->changeState(Code::Wait); },
            static_cast<double>(wbc::NPCGhostBack()));
        if (timer) timer->setTag(kGhostReturnTag);
        if (npc_.isFirstState()) {
            const wbc::Ranges& r = wbc::Range();
            npc_.setPosition(WorldBossNPC::randomPoint(WorldBossNPC::evenChance() ? r.Re2 : r.Re1));
        }
        npc_.refreshFace();
    }
    void onExit(Args) override {
        // The return timer belongs to the ghost: a ghost sent elsewhere must not come back.
        npc_.stopActionsByTag(kGhostReturnTag);
        npc_.removeChildByName(WorldBossNPC::kGhostEffect);
        // The light is made on first need and found by its name later. It stays on the avatar
        // after the exit and is removed by showGhost when the next ghost begins.
        engine::Node* back = npc_.getChildByName(WorldBossNPC::kBackEffect);
        if (!back) {
            Ref<engine::SkeletonAnimation> light =
                effectSpine(ui::SPINE_CARD_PATH, kHaloEffect, false);
            if (light) {
                light->setName(std::string(WorldBossNPC::kBackEffect));
                light->setPosition(0, kBackRise);
                npc_.addChild(light, kEffectZ);
                back = light.get();
            }
        }
        spinetool::play(back, "eff_shenjijinguang", spinetool::Loop::No);
        // Undoes the grey that showGhost put on the figure. Without it the avatar would stay
        // dimmed in its next state.
        if (npc_.spine) gCache.setShader(*npc_.spine, "normal", engine::ShaderScope::NodeOnly);
    }

protected:
    void showGhost() {
        if (npc_.spine)
            gCache.setHSLGrayShader(*npc_.spine, kGhostBrightness, engine::ShaderScope::NodeOnly);
        // Entering again while the effect is still there replays the existing node instead of
        // laying a second one over it.
        engine::Node* ghost = npc_.getChildByName(WorldBossNPC::kGhostEffect);
        if (!ghost) {
            Ref<engine::SkeletonAnimation> effect =
                effectSpine(ui::SPINE_SKILL_PATH, kHitEffect, true);
            if (effect) {
                effect->setName(std::string(WorldBossNPC::kGhostEffect));
                npc_.addChild(effect, kEffectZ);
                ghost = effect.get();
            }
        }
        spinetool::play(ghost, "eff_resurrection", spinetool::Loop::No);
        npc_.removeChildByName(WorldBossNPC::kBackEffect);
    }
};

class DieState : public NPCState {
public:
    explicit DieState(WorldBossNPC& npc) : NPCState(npc, Code::Die) {}
    void onEnter(Args) override {
        WorldBossNPC* self = &npc_;
        auto fade = [self] {
            self->fadeOut(WorldBossNPC::kFadeSeconds, [self] { self->onClose(); });
        };
        // A figure without the animation would never complete it and stay for good.
        if (!npc_.spine || !npc_.spine->hasAnimation("die")) {
            fade();
            return;
        }
        npc_.spine->setCompleteListener([self, fade](engine::TrackEntry& entry) {
            // Another animation can complete while this listener is set, and the avatar may have
            // left Die by then. Neither case may start the fade that removes it.
            if (entry.getAnimationName() != "die") return;
            if (self->stateCode() != Value(Code::Die)) return;
            self->spine->setCompleteListener({});
            fade();
        });
        npc_.playAnimation("die", false);
    }
};

// Sets no timer, so the avatar celebrates until it is changed or removed from outside. Only a new
// avatar is given a place; the others celebrate where they stand.
class CelebrateState : public NPCState {
public:
    explicit CelebrateState(WorldBossNPC& npc) : NPCState(npc, Code::Celebrate) {}
    void onEnter(Args) override {
        npc_.playAnimation("celebrate", true);
        if (npc_.isFirstState()) npc_.setPosition(WorldBossNPC::randomPoint(wbc::Range().Wait));
        npc_.refreshFace();
    }
};

// Leaves place, scale and facing alone, so whoever shows the avatar has to set them.
class StandByState : public NPCState {
public:
    explicit StandByState(WorldBossNPC& npc) : NPCState(npc, Code::StandBy) {}
    void onEnter(Args) override { npc_.playAnimation("stand", true); }
};

class MyWaitState : public NPCState {
public:
    explicit MyWaitState(WorldBossNPC& npc) : NPCState(npc, MyCode::Wait) {}
    void onEnter(Args) override {
        npc_.playAnimation("stand", true);
        if (npc_.isFirstState()) {
            npc_.setScale(wbc::MyScale);
            npc_.setPosition(wbc::MyWaitPos);
            // The guild label exists only for a player with a guild, hence the null check. The
            // colours differ from those of buildLook to set the own avatar apart, and doing it
            // once is enough as the labels stay.
            for (std::string_view name : {WorldBossNPC::kNameLabel, WorldBossNPC::kGuildLabel})
                if (auto* label = dynamic_cast<engine::Text*>(npc_.getChildByName(name)))
                    label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[5]));
        }
        npc_.refreshFace();
    }
};

class MyBattleState : public NPCState {
public:
    explicit MyBattleState(WorldBossNPC& npc) : NPCState(npc, MyCode::Battle) {}
    void onEnter(Args) override { npc_.playAnimation("attack", true); }
};

class MyGhostState : public GhostState {
public:
    explicit MyGhostState(WorldBossNPC& npc) : GhostState(npc, MyCode::Ghost) {}
    // The lobby ends this state: no return timer.
    void onEnter(Args) override {
        showGhost();
        npc_.playAnimation("stand", true);
        // Set at each entry, not just for a new avatar, so the own avatar is back at its waiting
        // place wherever it stood before.
        npc_.setPosition(wbc::MyWaitPos);
        npc_.setScale(wbc::MyScale);
    }
};

bool isKnownCode(const Value& code) {
    if (!code.isIntegral()) return false;
    const int64_t c = code.toInt();
    return (c >= Code::Wait && c <= Code::StandBy) || (c >= MyCode::Wait && c <= MyCode::Find);
}

}  // namespace

Ref<WorldBossNPC> WorldBossNPC::create(WorldBossNPCOwner* owner, const Value& record,
                                       const Value& initCode) {
    Ref<WorldBossNPC> npc = makeRef<WorldBossNPC>();
    // Without an owner the avatar comes back bare: no data, no figure and no states.
    if (!owner) return npc;
    npc->owner_ = owner;
    // Three sources fill data: no record makes a robot with a random hero and name, a record with
    // a readable avatar makes that player, and any other record shows hero 1 with an empty name
    // but keeps the player id.
    if (!record.isTable()) {
        const std::optional<int64_t> hero = wbc::getRandomCardID();
        npc->data = makeMap({{"isRobot", true},
                             {"id", hero ? Value(*hero) : Value(kDefaultHero)},
                             {"name", uieasy::getRandomName()}});
    } else if (const std::optional<uieasy::AvatarParts> parts =
                   uieasy::getHeroIDAFrameID(record.get("avatar"))) {
        // Name and guild become empty strings when they are no text. buildLook takes an empty
        // guild as none and makes no label for it.
        const Value name = record.get("name");
        const Value guild = record.get("guildName");
        npc->data = makeMap({{"id", parts->iconId},
                             {"name", name.isString() ? name : Value("")},
                             {"guild", guild.isString() ? guild : Value("")},
                             {"level", record.get("level")},
                             {"skin", record.get("skin")},
                             {"playerId", record.get("playerId")}});
    } else {
        logWarn(kTag, "a player record without avatar shows hero 1");
        npc->data =
            makeMap({{"id", kDefaultHero}, {"name", ""}, {"playerId", record.get("playerId")}});
    }
    npc->buildLook();
    npc->registerStates(initCode);
    return npc;
}

WorldBossNPC::~WorldBossNPC() = default;

void WorldBossNPC::buildLook() {
    Value hero = data.get("id");
    // An id without a card row is replaced here, before the figure and the body height are asked
    // for, so both belong to the same hero. data keeps the id it was given.
    if (!tsv::commonRow("card", hero).isTable()) hero = Value(kDefaultHero);
    uieasy::SpineParams params;
    params.name = std::string(kSpineName);
    spine = uieasy::createHeroSpine(hero, params);
    // The avatar is usable without a figure: plate and labels are still built, and the code that
    // touches the figure checks for it.
    if (spine) {
        spine->setTwoColorTint(true);
        addChild(spine);
    }
    bodyHeight_ = uieasy::getCardBodyArea(hero).height;

    Ref<engine::ImageView> plate = engine::ImageView::create(kNamePlatePicture);
    plate->setName(std::string(kNamePlate));
    plate->setScale9Enabled(true);
    plate->setCapInsets(kPlateInsets);
    plate->setAnchorPoint({0.5, 0});
    plate->setContentSize({kPlateWidth, kPlateHeight});
    // Plate and labels are stacked from the body height up, each anchored at the middle of its
    // lower edge. For a body 200 high the plate starts at 200, the name at 213 and the guild at
    // 270.
    plate->setPosition(0, bodyHeight_);
    addChild(plate);

    const Value name = data.get("name");
    Ref<engine::Text> nameLabel =
        labeltool::newText(name.isString() ? name.asString() : std::string(), kNameSize);
    nameLabel->setName(std::string(kNameLabel));
    nameLabel->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
    nameLabel->setAnchorPoint({0.5, 0});
    nameLabel->setPosition(0, bodyHeight_ + kNameRise);
    addChild(nameLabel);

    const Value guild = data.get("guild");
    if (guild.isString() && !guild.asString().empty()) {
        // Player text goes into a plain label, never into markup.
        Ref<engine::Text> guildLabel =
            labeltool::newText(formatText("<%s>", guild.asString()), kNameSize);
        guildLabel->setName(std::string(kGuildLabel));
        guildLabel->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
        guildLabel->setAnchorPoint({0.5, 0});
        guildLabel->setPosition(0, bodyHeight_ + kGuildRise);
        addChild(guildLabel);
        // The guild line needs a taller plate: with a name label 36 high it grows from 60 to 101.
        // The lower edge stays in place because of the anchor.
        plate->setContentSize({kPlateWidth, kGuildPlateBase + nameLabel->getContentSize().height});
    }
    // Fades change the opacity of the avatar node itself; the cascade carries it on to the figure,
    // the plate and the labels.
    setCascadeOpacity(engine::Cascade::On);
    setScale(wbc::NPCScale);
}

void WorldBossNPC::registerStates(const Value& initCode) {
    fsm.addState(makeRef<WaitState>(*this));
    fsm.addState(makeRef<FindState>(*this));
    fsm.addState(makeRef<BattleState>(*this));
    fsm.addState(makeRef<GhostState>(*this));
    fsm.addState(makeRef<DieState>(*this));
    fsm.addState(makeRef<CelebrateState>(*this));
    fsm.addState(makeRef<StandByState>(*this));
    fsm.addState(makeRef<MyWaitState>(*this));
    fsm.addState(makeRef<MyBattleState>(*this));
    fsm.addState(makeRef<MyGhostState>(*this));
    // Entering the first state runs its onEnter at once, so all states are added before and the
    // look is already built. A nil or unknown code starts as Wait.
    fsm.changeState(isKnownCode(initCode) ? initCode : Value(Code::Wait));
}

void WorldBossNPC::changeState(int64_t code, Value arg) {
    if (arg.isNil()) {
        fsm.changeState(Value(code));
        return;
    }
    fsm.changeState(Value(code), std::move(arg));
}

void WorldBossNPC::playAnimation(std::string_view name, bool loop) {
    spinetool::play(spine.get(), name, loop ? spinetool::Loop::Yes : spinetool::Loop::No);
}

void WorldBossNPC::setFacing(double sign) {
    if (!spine) return;
    // The sign is put on the absolute scale, so repeated calls don't flip the figure back: -0.8
    // with sign 1 gives 0.8, and with sign -1 stays -0.8. Mirroring the figure rather than the
    // avatar keeps the texts readable.
    spine->setScaleX(std::fabs(spine->getScaleX()) * (sign < 0 ? -1 : 1));
}

void WorldBossNPC::refreshFace() {
    // The avatar turns toward the middle: x 1200 gives -1, x 960 or less gives 1. Both lines read
    // the position, so callers place the avatar first.
    setFacing(getPositionX() > kMiddleX ? -1 : 1);
    // The lower an avatar stands, the further in front it is drawn: with a visible width of 1920,
    // y 300 gives order 1620 and y 500 gives 1420.
    setLocalZOrder(static_cast<int>(std::lround(wbc::visibleWidth() - getPositionY())));
}

WorldBossNPC* WorldBossNPC::fadeIn(double seconds, std::function<void()> done) {
    if (!spine) return this;
    // The callback is the last action of the same sequence, so a stopAllActions during the fade
    // drops the callback as well.
    setOpacity(0);
    runAction(engine::actions::sequence(
        {engine::actions::fadeIn(seconds), engine::actions::call(std::move(done))}));
    return this;
}

WorldBossNPC* WorldBossNPC::fadeOut(double seconds, std::function<void()> done) {
    if (!spine) return this;
    setOpacity(255);
    runAction(engine::actions::sequence(
        {engine::actions::fadeOut(seconds), engine::actions::call(std::move(done))}));
    return this;
}

void WorldBossNPC::playAdditionEff() {
    // The halo is kept under its own name and replayed on later calls. It uses the same skeleton
    // as the ghost's return light, but the different name keeps showGhost from removing it.
    engine::Node* effect = getChildByName(kAdditionEffect);
    if (!effect) {
        Ref<engine::SkeletonAnimation> halo = effectSpine(ui::SPINE_CARD_PATH, kHaloEffect, true);
        if (!halo) return;
        halo->setName(std::string(kAdditionEffect));
        halo->setPosition(0, kAdditionRise);
        addChild(halo, kEffectZ);
        effect = halo.get();
    }
    spinetool::play(effect, "eff_jiagonghongguang", spinetool::Loop::No);
}

WorldBossNPC::Check WorldBossNPC::thinkSelfStateIsRight(int64_t code) const {
    // Only the lobby's Battle and Wait make a demand, and the code returned is the state they call
    // for: asked about Battle while the lobby waits, this answers false with Wait. Any other lobby
    // state, or no owner, gives the default Check.
    const Value lobby = owner_ ? owner_->lobbyStateCode() : Value();
    if (lobby == Value(world_boss_lobby::Battle) && code != Code::Battle)
        return {false, Code::Battle};
    if (lobby == Value(world_boss_lobby::Wait) && code != Code::Wait) return {false, Code::Wait};
    return {};
}

void WorldBossNPC::onClose() {
    // The machine isn't switched to another state here, so the exit is run by hand; it stops
    // timers and takes a walker off the owner's depth list.
    if (::State* current = fsm.getCurrState()) current->onExit({});
    // Must stay last: the owner may give up the last reference to this avatar, and nothing may
    // touch it afterwards.
    if (owner_) owner_->removeNPC(this);
}

engine::Vec2 WorldBossNPC::randomPoint(const wbc::Area& area) {
    // The bounds are drawn inward to whole numbers: 10.2 to 12.9 becomes 11 to 12. When no whole
    // number lies between them, as with 10.2 to 10.8, both ends become 11.
    const auto whole = [](double lo, double hi) {
        const int64_t a = static_cast<int64_t>(std::ceil(lo));
        const int64_t b = static_cast<int64_t>(std::floor(hi));
        return static_cast<double>(wbc::draw(a, std::max(a, b)));
    };
    const double x = whole(area.xMin, area.xMax);
    const double y = whole(area.yMin, area.yMax);
    return {x, y};
}

bool WorldBossNPC::evenChance() {
    return wbc::draw(1, 100) > 50;
}

std::vector<engine::Vec2> WorldBossNPC::genWayToWait() const {
    const wbc::Ranges& r = wbc::Range();
    std::vector<engine::Vec2> way;
    const double y = getPositionY();
    // Each boundary the avatar stands above adds a point to pass before the waiting place. Both
    // tests use the height at the start, and the last point is added in any case, so the way is
    // never empty.
    if (y > r.BossAreaY) way.push_back(randomPoint(r.BossCheck));
    if (y > r.RoadAreaY) way.push_back(randomPoint(r.WaitCheck));
    way.push_back(randomPoint(r.Wait));
    return way;
}

std::vector<engine::Vec2> WorldBossNPC::genWayToBattle() const {
    const wbc::Ranges& r = wbc::Range();
    const engine::Vec2 check = randomPoint(r.WaitCheck);
    const engine::Vec2 boss = randomPoint(r.BossCheck);
    // The side is chosen by where the avatar stands now, not by the points on the way: x 400 ends
    // in AtkR, x 960 or more in AtkL.
    return {check, boss, randomPoint(getPositionX() < kMiddleX ? r.AtkR : r.AtkL)};
}

void WorldBossNPC::moveToTarget(std::optional<double> speed) {
    auto* find = dynamic_cast<FindState*>(fsm.find(Value(Code::Find)));
    // The route lives in FindState, so a call in any other state has nothing to walk and is
    // ignored.
    if (!find || fsm.getCurrState() != find) return;
    if (find->points.empty()) {
        changeState(Code::Wait);
        return;
    }
    const engine::Vec2 target = find->points.front();
    // The point is taken off before the walk starts, so an empty list now means that this leg is
    // the last one.
    find->points.erase(find->points.begin());
    const bool last = find->points.empty();
    playAnimation("walk", true);
    setFacing(target.x < getPositionX() ? -1 : 1);
    stopAllActions();
    const engine::Vec2 from = getPosition();
    const double distance = std::hypot(target.x - from.x, target.y - from.y);
    // The time follows from the distance, which keeps the pace even: 300 across and 400 up are
    // 500, at speed 250 two seconds. A speed given by the caller holds for this leg; the calls
    // made on arrival use NPCSpeed.
    const double seconds = distance / speed.value_or(wbc::NPCSpeed);
    WorldBossNPC* self = this;
    auto arrive = [self, find, last, target] {
        if (last) {
            // The goal is copied before the change, because leaving Find clears nextStateCode.
            const int64_t next = find->nextStateCode.value_or(Code::Wait);
            self->changeState(next);
            return;
        }
        self->refreshFace();
        self->playAnimation("stand", true);
        // The avatar pauses only at stops below RoadAreaY; at the higher ones it sets off again at
        // once.
        if (target.y < wbc::Range().RoadAreaY) {
            engine::performWithDelay(
                *self, [self] { self->moveToTarget(); }, static_cast<double>(wbc::NPCFindPause()));
            return;
        }
        self->moveToTarget();
    };
    // Walk and scaling run side by side for the same time, so the avatar has the size that fits
    // the target's height just as it arrives.
    runAction(engine::actions::sequence(
        {engine::actions::spawn({engine::actions::moveTo(seconds, target),
                                 engine::actions::scaleTo(seconds, wbc::getNPCScale(target.y))}),
         engine::actions::call(std::move(arrive))}));
}
