#pragma once
// The two states of the world boss lobby: WordBossWaitState (code 0: the countdown, the boss
// title and tip, the podium) and WordBossBattleState (code 1: the fight controls, the boss's HP
// and clock, the damage rankings and the guild fighters button). Each shows its parts on entry
// and hides them on exit, runs once a second as the lobby's first tick step and steers the crowd
// when the phase changes. The first state of the lobby runs reset, every later entry
// resetForChange.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "utils/state_machine.h"
#include "views/city/world_boss/world_boss_crowd.h"
#include "views/city/world_boss/world_boss_npc.h"

class WorldBossView;

namespace world_boss_rank {

// The window of a ranking: the lines around the own rank (counted from 0; nil when unranked),
// at most four, each with `no` (from 1) and `isMy` on the own line.
Value window(const Value& my, const Value& list);
// The reward map of the first band holding the place (from 1); nil without one.
Value bandReward(const Value& bands, int64_t place);

}  // namespace world_boss_rank

// Upper bound of the crowd target in the wait state by the seconds left.
int64_t waitCrowdUpperBound(double secondsLeft);

class WordBossWaitState final : public State, public WorldBossCrowdState, public WorldBossNPCOwner {
public:
    WordBossWaitState(WorldBossView* view, int64_t code);
    ~WordBossWaitState() override;

    void onEnter(Args args) override;
    void onUpdate() override;
    void onExit(Args args) override;

    void reset(bool flag);
    void resetForChange(bool flag);
    void refreshTitle();
    void setRank3();
    void removeRank3();

    // WorldBossNPCOwner (podium avatars).
    Value lobbyStateCode() const override;
    void addChangeZOrderNPC(WorldBossNPC*) override {}
    void removeChangeZOrderNPC(WorldBossNPC*) override {}
    void removeNPC(WorldBossNPC* npc) override;

    int64_t NPCChangeCD = 0;

private:
    WorldBossView* view_ = nullptr;
    std::vector<Ref<WorldBossNPC>> podium_;
};

class WordBossBattleState final : public State, public WorldBossCrowdState {
public:
    WordBossBattleState(WorldBossView* view, int64_t code);

    void onEnter(Args args) override;
    void onUpdate() override;
    void onExit(Args args) override;

    void reset();
    void resetForChange();
    void refreshRank();
    void refreshRankUI();
    // true: the guild page.
    void changeRankPage(bool guild);
    void refreshJTAddition();
    void tapGuildFighters();

    std::optional<int64_t> getNPCInitState() override;
    void NPCLoadComplete() override {}

    Value dRank = makeTable();
    int64_t RankUpdateCD = 0;
    int64_t NPCChangeCD = 0;
    bool request = false;

private:
    WorldBossView* view_ = nullptr;
    bool guildPage_ = false;
    uint64_t serial_ = 0;
};
