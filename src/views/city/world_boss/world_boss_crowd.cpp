/*
 * Keeps the number of lobby avatars up to a drawn target and logs who comes and goes. Each tick
 * starts a load for missing avatars if none is running, moves at most one queued event into the
 * log panel, and then reorders the registered avatars by height. Records for new avatars come from
 * the room's lists and from pushed players, while NPCUsed prevents one real player from appearing
 * twice. Load tasks run over several frames and may outlast the crowd, so their callbacks test
 * alive_ before using its members.
 */
#include "views/city/world_boss/world_boss_crowd.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "base/number.h"
#include "engine/actions.h"
#include "engine/task.h"
#include "engine/ui/image_view.h"
#include "uieasy/head_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/ui/labeltool.h"
#include "views/city/world_boss/world_boss_config.h"

namespace wbc = world_boss_config;

namespace {

// Bounds of the level drawn for a log row whose record has no numeric level.
constexpr int64_t kRobotLevelMin = 20;
constexpr int64_t kRobotLevelMax = 40;

// The record's player id when it is a number.
std::optional<int64_t> playerIdOf(const Value& record) {
    const std::optional<double> id = numberOf(record.get("playerId"));
    if (!id) return std::nullopt;
    return static_cast<int64_t>(*id);
}

// Removes the first record of the list with that player id.
void removeFirstWithId(const Value& list, int64_t playerId) {
    Table* t = list.tablePtr();
    if (!t) return;
    const size_t n = t->length();
    for (size_t i = 1; i <= n; ++i) {
        // An empty optional never equals a number, so records without an id are passed over.
        if (playerIdOf(t->get(static_cast<int64_t>(i))) == playerId) {
            t->removeAt(i);
            // The length read above no longer holds after a removal, so the loop must not go on.
            return;
        }
    }
}

bool listHasId(const Value& list, int64_t playerId) {
    const Table* t = list.tablePtr();
    if (!t) return false;
    const size_t n = t->length();
    for (size_t i = 1; i <= n; ++i)
        if (playerIdOf(t->get(static_cast<int64_t>(i))) == playerId) return true;
    return false;
}

// Runs its function when the task's frame goes, however the task ended.
struct LoadEndGuard {
    std::function<void()> onEnd;
    ~LoadEndGuard() {
        if (onEnd) onEnd();
    }
};

}  // namespace

WorldBossCrowd::WorldBossCrowd(WorldBossCrowdHost& host) : host_(host) {}

WorldBossCrowd::~WorldBossCrowd() {
    *alive_ = false;
    // The load callbacks test expired() on weak pointers, so the shared pointer is dropped here,
    // ahead of the other members.
    alive_.reset();
    // The avatars were created with this crowd as their owner and the layer may hold them longer,
    // so each is detached first.
    for (const Ref<WorldBossNPC>& npc : NPCList)
        npc->detachOwner();
}

void WorldBossCrowd::randomNPCRange(std::optional<int64_t> high, std::optional<int64_t> low) {
    // The parameters come as high then low, but draw takes the lower bound first.
    NPCMax = wbc::draw(low.value_or(wbc::MinNPC), high.value_or(wbc::MaxNPC));
}

void WorldBossCrowd::tick() {
    checkNPCNeed();
    refreshComeGo();
    refreshNPCZOrder();
}

void WorldBossCrowd::checkNPCNeed() {
    // NPCNeed doubles as the mark of a running load: while it is above 0, no second one starts.
    // With a target of 8 and 5 avatars it becomes 3.
    if (NPCNeed > 0) return;
    NPCNeed = NPCMax - static_cast<int64_t>(NPCList.size());
    if (NPCNeed <= 0) {
        NPCNeed = 0;
        return;
    }
    const int budget = static_cast<int>(NPCNeed);
    // NPCNeed reaches 0 with the last avatar, one yield before the task ends, so a tick can start
    // a newer load in between. The serial stops the older task's end from clearing the newer
    // count.
    const uint64_t serial = ++loadSerial_;
    std::weak_ptr<bool> alive = alive_;
    // Only the load that is still the latest may clear the count.
    auto ended = [this, alive, serial] {
        if (!alive.expired() && loadSerial_ == serial) NPCNeed = 0;
    };
    auto body = [this, alive, ended]() -> engine::Task {
        LoadEndGuard guard{ended};
        if (alive.expired()) co_return;
        WorldBossCrowdState* state = host_.crowdState();
        // A copy is needed because the loop lowers NPCNeed: testing i against NPCNeed itself would
        // end a load of 4 after 2 avatars.
        const int64_t count = NPCNeed;
        for (int64_t i = 0; i < count; ++i) {
            // The crowd went with its lobby while the task waited for its frame.
            if (alive.expired()) co_return;
            createOne(state);
            --NPCNeed;
            // Suspends after each avatar, which spreads a large load out; the crowd may be gone on
            // return, hence the test at the top of the loop.
            co_await engine::yieldFrame();
        }
    };
    auto done = [this, alive, ended](double, AsyncLoad::Reason) {
        if (alive.expired()) return;
        ended();
        if (WorldBossCrowdState* state = host_.crowdState()) state->NPCLoadComplete();
    };
    host_.startTask(std::move(body), std::move(done), budget, kStepsPerFrame);
}

void WorldBossCrowd::createOne(WorldBossCrowdState* state) {
    // Wait is the start state unless the lobby's state supplies a code of its own.
    int64_t start = WorldBossNPC::State::Wait;
    if (state)
        if (const std::optional<int64_t> code = state->getNPCInitState()) start = *code;
    Ref<WorldBossNPC> npc = WorldBossNPC::create(this, getRealPlayerData(), Value(start));
    if (engine::Node* layer = host_.avatarLayer()) layer->addChild(npc);
    NPCList.push_back(npc);
    playerComeAndGo(ComeGoKind::Come, npc->data);
}

Value WorldBossCrowd::getRealPlayerData() {
    const std::optional<double> own = numberOf(host_.ownPlayerId());
    const Value room = host_.roomData();
    // The lists are searched in this order and the first free record wins, so pushed players are
    // used only once both room lists have none left.
    for (const Value& list : {room.get("roomSomePlayerList"), room.get("list"), pushPlayer}) {
        const Table* t = list.tablePtr();
        if (!t) continue;
        const size_t n = t->length();
        for (size_t i = 1; i <= n; ++i) {
            const Value record = t->get(static_cast<int64_t>(i));
            const std::optional<int64_t> id = playerIdOf(record);
            // Without a hero to show the record is no candidate either.
            if (!id || !numberOf(record.get("avatar"))) continue;
            if ((own && static_cast<int64_t>(*own) == *id) || NPCUsed.count(*id)) continue;
            // Reserves the id for the avatar about to be created; removeNPC gives it back.
            NPCUsed.insert(*id);
            return record;
        }
    }
    // Nil tells the caller that no real player is free.
    return Value();
}

void WorldBossCrowd::onRoomPush(const Value& push) {
    // Pushes are ignored while the room data has no boss info.
    if (!host_.roomData().get("bossInfo").truthy()) return;
    const Value player = push.get("player");
    if (!player.isTable()) return;
    const std::optional<int64_t> id = playerIdOf(player);
    if (!id) return;
    const Value type = push.get("functionInType");
    const Value room = host_.roomData();
    if (type == Value(wbc::PushEventName6_InType1)) {
        // A player already in the room's list is not stored again, since getRealPlayerData
        // searches that list as well.
        if (!listHasId(room.get("roomSomePlayerList"), *id)) pushPlayer.asTable().append(player);
    } else if (type == Value(wbc::PushEventName6_InType2)) {
        // The player may be in either list, so both are cleared. An avatar already on screen is
        // not touched here; only later picks are affected.
        removeFirstWithId(room.get("roomSomePlayerList"), *id);
        removeFirstWithId(pushPlayer, *id);
    }
}

Value WorldBossCrowd::lobbyStateCode() const {
    return host_.lobbyStateCode();
}

void WorldBossCrowd::addChangeZOrderNPC(WorldBossNPC* npc) {
    if (npc) NPCZOrderChange.emplace_back(npc);
}

void WorldBossCrowd::removeChangeZOrderNPC(WorldBossNPC* npc) {
    auto it = std::find_if(NPCZOrderChange.begin(), NPCZOrderChange.end(),
                           [npc](const WeakRef<WorldBossNPC>& w) { return w.get() == npc; });
    if (it != NPCZOrderChange.end()) NPCZOrderChange.erase(it);
}

void WorldBossCrowd::refreshNPCZOrder() {
    // Avatars may vanish without unregistering, so dead references are dropped before the pass.
    std::erase_if(NPCZOrderChange, [](const WeakRef<WorldBossNPC>& w) { return !w.get(); });
    const double v = wbc::visibleWidth();
    // A lower avatar gets the larger order: at width 1920, y = 150 gives 1770 and y = 330 gives
    // 1590.
    for (const WeakRef<WorldBossNPC>& w : NPCZOrderChange)
        if (WorldBossNPC* npc = w.get())
            npc->setLocalZOrder(static_cast<int>(std::lround(v - npc->getPositionY())));
}

void WorldBossCrowd::removeNPC(WorldBossNPC* npc) {
    auto it = std::find_if(NPCList.begin(), NPCList.end(),
                           [npc](const Ref<WorldBossNPC>& r) { return r.get() == npc; });
    if (it == NPCList.end()) return;
    // The avatar may be removing itself from its own action: hold it to the end.
    Ref<WorldBossNPC> held = *it;
    held->removeFromParent();
    playerComeAndGo(ComeGoKind::Go, held->data);
    // Only a real player's id was reserved. Freeing it lets the same player be picked again by a
    // later load.
    if (!held->isRobot())
        if (const std::optional<int64_t> id = playerIdOf(held->data)) NPCUsed.erase(*id);
    NPCList.erase(it);
}

void WorldBossCrowd::playerComeAndGo(ComeGoKind kind, const Value& data) {
    // Avatars without a record leave no trace in the log.
    if (data.isNil()) return;
    ComeGo.push_back({kind, data});
}

void WorldBossCrowd::refreshComeGo() {
    if (ComeGo.empty()) return;
    // After a backlog only the newest kComeGoRows events are kept, and no row is added in this
    // tick.
    if (ComeGo.size() > kComeGoQueueCut) {
        while (ComeGo.size() > kComeGoRows)
            ComeGo.pop_front();
        return;
    }
    const ComeGoEntry entry = ComeGo.front();
    // Taken off before the panel is looked up, so without a panel the event is dropped instead of
    // piling up.
    ComeGo.pop_front();
    engine::Node* panel = host_.comeGoPanel();
    engine::Node* rowTemplate = host_.comeGoTemplate();
    if (!panel || !rowTemplate) return;
    ComeGoSize = rowTemplate->getContentSize();
    const double h = ComeGoSize.height;
    const double x = rowTemplate->getPositionX();
    // Index 0 is the newest row, at height 0. With a row height of 60, rows at 0 and 60 move to 60
    // and 120, and the new row slides from -60 to 0.
    for (size_t i = 0; i < ComeGoUI.size(); ++i)
        ComeGoUI[i]->runAction(
            engine::actions::moveTo(kComeGoMoveSeconds, {x, static_cast<double>(i + 1) * h}));
    if (ComeGoUI.size() >= kComeGoRows) {
        // The oldest row leaves the list at once but stays on the panel until its last move is
        // over, so later shifts no longer touch it.
        Ref<engine::Node> leaving = ComeGoUI.back();
        ComeGoUI.pop_back();
        leaving->runAction(engine::actions::sequence(
            {engine::actions::delay(kComeGoMoveSeconds), engine::actions::removeSelf()}));
    }
    Ref<engine::Node> row = makeRow(entry);
    row->setPosition(x, -h);
    row->setVisible(true);
    panel->addChild(row);
    row->runAction(engine::actions::moveTo(kComeGoMoveSeconds, {x, 0}));
    ComeGoUI.insert(ComeGoUI.begin(), row);
}

Ref<engine::Node> WorldBossCrowd::makeRow(const ComeGoEntry& entry) {
    Ref<engine::Node> row = host_.comeGoTemplate()->clone();
    const Value hero = entry.data.get("id");
    const std::optional<double> level = numberOf(entry.data.get("level"));
    const Value head =
        makeMap({{"avatar", static_cast<int64_t>(hero.toNumber(1)) + uieasy::kAvatarFrameFactor},
                 {"level", level ? Value(static_cast<int64_t>(*level))
                                 : Value(wbc::draw(kRobotLevelMin, kRobotLevelMax))}});
    if (engine::Node* slot = row->getChildByName("node_head")) {
        // The clone brings along whatever the template's slot holds, which must go before the new
        // head is added.
        slot->removeAllChildren();
        if (Ref<engine::Widget> widget = uieasy::createPlayerHead(head)) {
            widget->setScale(kComeGoHeadScale);
            slot->addChild(widget);
        }
    }
    if (engine::Node* name = row->getChildByName("lab_name")) labeltool::setString(*name, "");
    // Only a departure swaps the tag picture; an arrival keeps the one from the template.
    if (entry.kind == ComeGoKind::Go)
        if (auto* tag = dynamic_cast<engine::ImageView*>(row->getChildByName("img_tag")))
            tag->loadTexture(wbc::LevelTagRes);
    return row;
}
