#pragma once
// WorldBossNPC: an avatar of the world boss lobby (a crowd member, the player's own avatar or a
// podium avatar): a hero figure with a name plate, driven by its own state machine.
//
// Model:
// - The owner (the lobby, or the lobby's wait state for podium avatars) creates the avatar with
//   a player record (none for a robot) and a starting code, and forces state changes when the
//   boss phase changes. The avatar reads the owner's lobby state code, registers itself for
//   depth updates while it walks and asks the owner to remove it when it ends (onClose).
// - No state works per frame: walks, fades and timers are actions on the avatar node, so
//   stopAllActions cancels whatever the avatar had pending, and nothing outlives the node.
// - A state placed "as the first state" places the avatar only when the machine has no
//   previous state, i.e. the avatar has not changed state since it was made.
// - The owner outlives its avatars or detaches them first (detachOwner); a detached avatar
//   keeps its look and stops asking.

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "utils/state_machine.h"
#include "views/city/world_boss/world_boss_config.h"

class WorldBossNPC;

// The lobby's own state codes, which avatars read from their owner.
namespace world_boss_lobby {
inline constexpr int64_t Wait = 0;
inline constexpr int64_t Battle = 1;
}  // namespace world_boss_lobby

// What an avatar asks of its owner.
class WorldBossNPCOwner {
public:
    // The code of the owner's current lobby state (world_boss_lobby), nil without one.
    virtual Value lobbyStateCode() const = 0;
    virtual void addChangeZOrderNPC(WorldBossNPC* npc) = 0;
    virtual void removeChangeZOrderNPC(WorldBossNPC* npc) = 0;
    // Takes the avatar out of the scene and of the owner's lists.
    virtual void removeNPC(WorldBossNPC* npc) = 0;

protected:
    ~WorldBossNPCOwner() = default;
};

class WorldBossNPC : public engine::Node {
public:
    // The crowd codes.
    struct State {
        static constexpr int64_t Wait = 0;
        static constexpr int64_t Find = 1;
        static constexpr int64_t Battle = 2;
        static constexpr int64_t Ghost = 3;
        static constexpr int64_t Die = 4;
        static constexpr int64_t Celebrate = 5;
        static constexpr int64_t StandBy = 6;
    };
    // The own avatar's codes; 13 has no state object (the own avatar walks with Find).
    struct MyState {
        static constexpr int64_t Wait = 10;
        static constexpr int64_t Battle = 11;
        static constexpr int64_t Ghost = 12;
        static constexpr int64_t Find = 13;
    };

    static constexpr std::string_view kSpineName = "spine_hero";
    static constexpr std::string_view kNameLabel = "lab_name";
    static constexpr std::string_view kGuildLabel = "lab_guild_name";
    static constexpr std::string_view kNamePlate = "img_name_bg";
    static constexpr std::string_view kGhostEffect = "ghost_effect";
    static constexpr std::string_view kBackEffect = "back_effect";
    static constexpr std::string_view kAdditionEffect = "gr_add_eff";
    static constexpr std::string_view kNamePlatePicture = "3_lingsansucai_yq/shenyuan_mzdb.astc";
    static constexpr double kFadeSeconds = 0.5;

    // Without an owner the node stays empty. Without a record the avatar is a robot. A starting
    // code that is no state's starts it in Wait.
    static Ref<WorldBossNPC> create(WorldBossNPCOwner* owner, const Value& record,
                                    const Value& initCode);
    WorldBossNPC() = default;
    ~WorldBossNPC() override;
    const char* typeName() const override { return "WorldBossNPC"; }

    bool isRobot() const { return data.get("isRobot").truthy(); }
    // The record's player id; nil for robots and the own avatar.
    Value getPlayerId() const { return data.get("playerId"); }
    WorldBossNPCOwner* owner() const { return owner_; }
    void detachOwner() { owner_ = nullptr; }

    // Faces the middle (x 960) and takes the depth V - y.
    void refreshFace();
    // Opacity 0 (255), then a fade to 255 (0) over the seconds, then done; nothing without a
    // figure.
    WorldBossNPC* fadeIn(double seconds, std::function<void()> done);
    WorldBossNPC* fadeOut(double seconds, std::function<void()> done);
    // The attack-bonus light in front of the hero.
    void playAdditionEff();
    // {true} when the code suits the owner's lobby state, else {false, the code that does}.
    struct Check {
        bool right = true;
        std::optional<int64_t> code;
    };
    Check thinkSelfStateIsRight(int64_t code) const;
    // Runs the current state's exit and asks the owner to remove the avatar.
    void onClose();

    // Way points to the waiting area and to the boss, from where the avatar stands.
    std::vector<engine::Vec2> genWayToWait() const;
    std::vector<engine::Vec2> genWayToBattle() const;
    // Walks to the next way point of the Find state (see the model in the source).
    void moveToTarget(std::optional<double> speed = std::nullopt);
    // A random point of the area, in whole steps.
    static engine::Vec2 randomPoint(const world_boss_config::Area& area);
    // A draw of 1..100 above 50.
    static bool evenChance();

    void changeState(int64_t code, Value arg = Value());
    Value stateCode() const { return fsm.getCurrStateCode(); }
    bool isFirstState() const { return fsm.getLastState() == nullptr; }

    // Plays the animation on the figure; nothing without one.
    void playAnimation(std::string_view name, bool loop);
    // The figure's horizontal scale gets the sign (-1 or 1), keeping its size.
    void setFacing(double sign);
    double bodyHeight() const { return bodyHeight_; }

    // The avatar's record: isRobot, id, name, guild, level, skin, playerId.
    Value data = makeTable();
    Ref<engine::SkeletonAnimation> spine;
    StateMachine fsm;

private:
    void buildLook();
    void registerStates(const Value& initCode);

    WorldBossNPCOwner* owner_ = nullptr;
    double bodyHeight_ = 213;
};
