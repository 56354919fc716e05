#pragma once
// StoryHost: what the battle story runner uses of its battle screen. BattleView implements it;
// the runner's tests drive the runner through a fake that records the operations.

#include <cstdint>
#include <functional>
#include <optional>

#include "base/value.h"

namespace engine {
class Node;
}

namespace battleview {

// The read-only figures of a unit on the field that a story waits on.
struct StoryUnit {
    double hp = 0;
    double hpNow = 0;
    double mp = 0;
    double mpNow = 0;
    bool canSkill = false;
};

class StoryHost {
public:
    // A BattleOperate code with its arguments, to the engine.
    virtual void operateToModel(int64_t code, Args args) = 0;
    // The scene's state (game::BATTLE_STATE_TYPE); nothing before it has one.
    virtual std::optional<int64_t> getBattleState() const = 0;
    virtual bool checkGateAddRolesDone() const = 0;
    virtual void resetMap(const Value& mapName) = 0;
    virtual void battlePause() = 0;
    virtual void battleResume() = 0;
    // Seconds since the screen was made, running on during pauses.
    virtual double tick() const = 0;
    virtual void setRoundLimit(int64_t rounds) = 0;
    // The unit of that id while it is on the field.
    virtual std::optional<StoryUnit> storyUnit(int64_t id) const = 0;
    // The layout's skip button "btn_story"; null when the layout has none.
    virtual engine::Node* storyButton() const = 0;
    // The screen node the runner's touch node goes on.
    virtual engine::Node& storyParent() = 0;
    // Stacks the role creation in its creation mode; created runs once the role exists.
    virtual void showRolePanel(std::function<void()> created) = 0;
    // The way out to the city: the player's data asked again, then the city behind the
    // preloading screen; a failure offers the error panel, whose confirm retries.
    virtual void storyToCity() = 0;

protected:
    ~StoryHost() = default;
};

}  // namespace battleview
