#pragma once
// WorldBossCrowd: the crowd of the world boss lobby: the avatars of other players and robots,
// the target size and its once-a-second top-up, the players announced by room pushes, the
// come-and-go log and the depth of walking avatars. The lobby owns it and reaches it through
// its tick (checkNPCNeed, refreshComeGo, refreshNPCZOrder, in this order, once a second) and
// its room pushes; the crowd reaches the lobby through WorldBossCrowdHost.
//
// Model:
// - The crowd owns its avatars (NPCList) and is their owner: an avatar that ends asks it to
//   remove it. The own avatar and podium avatars are not in the list and are left alone.
// - NPCNeed above 0 marks the one running load, a cooperative task of the lobby's view that
//   makes one avatar a step. However the load ends (its done step, cut short by another task of
//   the view, dropped with the view) NPCNeed is 0 afterwards, so the next tick computes the
//   need afresh.
// - The lobby state that the load takes before its first step must live as long as the lobby
//   (the lobby's states do).

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "utils_ui/ui/asyncload.h"
#include "views/city/world_boss/world_boss_npc.h"

// The hooks of a lobby state that the crowd uses when the state has them.
class WorldBossCrowdState {
public:
    // The starting code of a new avatar; nothing when the state has no say (then Wait).
    virtual std::optional<int64_t> getNPCInitState() { return std::nullopt; }
    // Told when a load ends.
    virtual void NPCLoadComplete() {}

protected:
    ~WorldBossCrowdState() = default;
};

// What the crowd asks of the lobby.
class WorldBossCrowdHost {
public:
    // The avatar layer "panel_spine".
    virtual engine::Node* avatarLayer() = 0;
    // The lobby's data (`roomSomePlayerList`, `list`, `bossInfo`), shared, not copied.
    virtual Value roomData() = 0;
    // The code of the lobby's current state (world_boss_lobby), nil without one.
    virtual Value lobbyStateCode() = 0;
    // The lobby's current state as the crowd sees it; null without one.
    virtual WorldBossCrowdState* crowdState() = 0;
    // The view's cooperative task (asyncFor).
    virtual void startTask(AsyncLoad::Body body, AsyncLoad::DoneFn done, int budget,
                           int stepsPerFrame) = 0;
    // "panel_msg" of "panel_info" and its row template "template_head"; null without them.
    virtual engine::Node* comeGoPanel() = 0;
    virtual engine::Node* comeGoTemplate() = 0;
    // The player's own id, never shown in the crowd.
    virtual Value ownPlayerId() = 0;

protected:
    ~WorldBossCrowdHost() = default;
};

class WorldBossCrowd : public WorldBossNPCOwner {
public:
    enum class ComeGoKind { Come = 0, Go = 1 };
    struct ComeGoEntry {
        ComeGoKind kind = ComeGoKind::Come;
        Value data;
    };

    static constexpr size_t kComeGoQueueCut = 20;
    static constexpr size_t kComeGoRows = 5;
    static constexpr double kComeGoMoveSeconds = 0.3;
    static constexpr double kComeGoHeadScale = 0.35;
    static constexpr int kStepsPerFrame = 2;

    explicit WorldBossCrowd(WorldBossCrowdHost& host);
    ~WorldBossCrowd();
    WorldBossCrowd(const WorldBossCrowd&) = delete;
    WorldBossCrowd& operator=(const WorldBossCrowd&) = delete;

    // NPCMax := a draw from low (default MinNPC) to high (default MaxNPC).
    void randomNPCRange(std::optional<int64_t> high = std::nullopt,
                        std::optional<int64_t> low = std::nullopt);
    void checkNPCNeed();
    void refreshComeGo();
    void refreshNPCZOrder();
    // The three in the lobby's order.
    void tick();

    // The next player record not shown yet (marked shown), or nil.
    Value getRealPlayerData();
    // Queues a log entry; nothing without data.
    void playerComeAndGo(ComeGoKind kind, const Value& data);
    // A room push: functionInType 1 (a player came) or 2 (a player left), with `player`.
    void onRoomPush(const Value& push);
    // The running load is forgotten (the lobby is torn down): the next tick loads afresh.
    void dropLoad() {
        ++loadSerial_;
        NPCNeed = 0;
    }

    // WorldBossNPCOwner.
    Value lobbyStateCode() const override;
    void addChangeZOrderNPC(WorldBossNPC* npc) override;
    void removeChangeZOrderNPC(WorldBossNPC* npc) override;
    void removeNPC(WorldBossNPC* npc) override;

    std::vector<Ref<WorldBossNPC>> NPCList;
    int64_t NPCMax = 0;
    int64_t NPCNeed = 0;
    std::set<int64_t> NPCUsed;
    Value pushPlayer = makeTable();
    std::vector<WeakRef<WorldBossNPC>> NPCZOrderChange;
    std::deque<ComeGoEntry> ComeGo;
    // The rows on screen, newest first.
    std::vector<Ref<engine::Node>> ComeGoUI;
    engine::Size ComeGoSize;

private:
    void createOne(WorldBossCrowdState* state);
    Ref<engine::Node> makeRow(const ComeGoEntry& entry);

    WorldBossCrowdHost& host_;
    uint64_t loadSerial_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
