/*
 * Starts a battle from the team chosen on the hero selection screen. goFight reads the dungeon
 * type from the instance row, wraps the context in a shared constant and hands it to one mode
 * function. The dungeon, tower and boss modes build the own side before the start request, while
 * the player-versus-player modes build it inside the reply. The reply is checked by readReply
 * before its battle id and seed go into the battle data, and openBattle then enters the battle.
 * The tower differs, as its battle opens from a continuation posted in a message. The callbacks
 * hold the shared context, so it outlives the call that sent the request.
 */
#include "views/common/select_heros/select_heros_battle.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_net_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "models/card.h"
#include "models/game_model.h"
#include "mvc/view_base.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/derived_build.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/message.h"
#include "views/city/world_boss/world_boss_config.h"

namespace select_heros_battle {

namespace {

constexpr std::string_view kTag = "[select_heros_battle]";
// Highest team position read from the choice. The world boss can lower the limit for a day, but
// the loop still runs to 9 so that the heroes left out can be logged.
constexpr int64_t kMaxTeam = 9;
// Upper bounds on the hero ids named in the two boss start requests. Fewer are sent when wave 1
// has fewer units.
constexpr int64_t kWorldBossHeroes = 9;
constexpr int64_t kGuildBossHeroes = 5;
// The chaos enemy index is the remainder of the instance id by this number: instance 1205 gives
// enemy 5.
constexpr int64_t kChaosEnemyModulo = 100;
// Sent as the tower type when the instance row has no chapter.
constexpr int64_t kDefaultTowerType = 1;
// Shortest hero array accepted from a garrison record; with 13 entries the rented hero is left
// out.
constexpr size_t kHeroArraySlots = 14;

// The start requests.
constexpr std::string_view kInstanceStart = "instance/start";
constexpr std::string_view kChaosFight = "chaos/fight";
constexpr std::string_view kTowerStart = "tower/start";
constexpr std::string_view kWorldBossFight = "worldBoss/fight";
constexpr std::string_view kGuildInstanceStart = "guildInstance/start";
constexpr std::string_view kFriendFight = "friend/fight";
constexpr std::string_view kPvpFight = "pvp/fight";
constexpr std::string_view kPvpWeatherFight = "pvpWeather/fight";
constexpr std::string_view kOfficialLevelUpBegin = "official/levelUpBegin";
constexpr std::string_view kOfficialFightBegin = "official/fightBegin";

using Ctx = std::shared_ptr<const FightLaunchContext>;

const auto& kType = game::DUNGEON_TYPE_NAME;

// Replaces nil or a value of another kind with a new empty table, so callers can read members
// without testing the kind first.
Value orEmpty(const Value& v) {
    return v.isTable() ? v : makeTable();
}

Value paramsOf(const FightLaunchContext& c) {
    return orEmpty(c.params);
}

const CalcAttrHelper& calc() {
    return easy::calcAttrHelperNow();
}

// --- The start reply ----------------------------------------------------------------------------

// Ends a launch whose reply cannot start a battle: the member logged, the generic server error.
void refuse(std::string_view request, std::string_view member, const Value& value) {
    // The log names the request, the member and the value's kind, because the player sees the same
    // generic panel for every refusal.
    logf(LogLevel::Warn, kTag, "{}: the reply's {} is {} ({}), no battle starts", request, member,
         value.kindName(), value.describe());
    if (gGameUI) gGameUI->onServerError(std::nullopt, std::nullopt);
}

// The members of a successful start reply that every mode reads, checked; nothing when one has
// the wrong kind (refused already).
struct StartReply {
    // May be nil after the check; otherwise a string or a number.
    Value battleId;
    Value randSeed;
    // Is a table once readReply has returned it, since absent data becomes an empty one.
    Value data;
    Value reward;
};

// Checks the members one after another and stops at the first bad one, so refuse runs at most once
// per reply. Absent members pass: an empty reply gives empty data and a nil id, seed and reward.
// The guild boss simulation depends on this, as it feeds an empty table through the same path.
std::optional<StartReply> readReply(std::string_view request, const Value& reply) {
    StartReply r;
    r.battleId = reply.get("battleId");
    if (!r.battleId.isNil() && !r.battleId.isString() && !r.battleId.isNumber()) {
        refuse(request, "battleId", r.battleId);
        return std::nullopt;
    }
    r.data = reply.get("data");
    if (r.data.isNil()) r.data = makeTable();
    if (!r.data.isTable()) {
        refuse(request, "data", r.data);
        return std::nullopt;
    }
    r.randSeed = r.data.get("randSeed");
    // A seed may be absent, but one that is present has to be a whole number; 12.5 or a string
    // ends the launch.
    if (!r.randSeed.isNil() && !r.randSeed.isIntegral()) {
        refuse(request, "randSeed", r.randSeed);
        return std::nullopt;
    }
    r.reward = r.data.get("reward");
    if (!r.reward.isNil() && !uieasy::isRewardSet(r.reward)) {
        refuse(request, "reward", r.reward);
        return std::nullopt;
    }
    return r;
}

// A side that the server sends (an opponent's pkData): nothing when it is no record (refused).
std::optional<Value> serverSide(std::string_view request, std::string_view member,
                                const Value& side) {
    // Also checks the enemyData taken from the launch context; the member name in the log tells
    // the two sources apart.
    if (side.isTable()) return side;
    refuse(request, member, side);
    return std::nullopt;
}

// --- Opening the battle -------------------------------------------------------------------------

enum class CloseCaller { No, Yes };
// Whether openBattle collects garbage itself. The tower passes No because it has already collected
// before sending its request.
enum class Collect { No, Yes };

// Last step of every mode. The caller's close function goes into the entry instead of being run
// here, and it is left unset when the context has no onClose2 or the mode has closed its screen
// already.
void openBattle(Value battleData, const Ctx& ctx, CloseCaller close, Collect collect,
                std::string_view request) {
    uieasy::BattleEntry entry;
    entry.battleData = std::move(battleData);
    // The lambda holds the shared context, not just the function, so onClose2 stays valid for as
    // long as the entry keeps the callback.
    if (close == CloseCaller::Yes && ctx->onClose2) entry.closeCaller = [ctx] { ctx->onClose2(); };
    entry.budget = kLoadingBudget;
    entry.minSeconds = kLoadingMinSeconds;
    // Has to come before enterBattle, which takes the entry over.
    if (collect == Collect::Yes) uieasy::doCollectGarbage(kCollectTag);
    // A record the battle engine refuses starts nothing (logged): the server's error panel.
    if (!uieasy::enterBattle(std::move(entry))) {
        logf(LogLevel::Warn, kTag, "{}: the battle did not open", request);
        if (gGameUI) gGameUI->onServerError(std::nullopt, std::nullopt);
    }
}

// Sends the start request; onReply runs with the merged reply on success only.
void sendStart(std::string_view request, std::vector<Value> args,
               std::function<void(const Value& reply)> onReply) {
    uieasyDoServerLogic(request, std::move(args), std::move(onReply));
}

// The battleData of the own side, with the instance id under sceneKey and the extra input
// members given.
Value ownBattleData(const Ctx& ctx, const Value& side, std::string_view sceneKey,
                    std::initializer_list<std::pair<std::string_view, Value>> extra = {}) {
    // The extra members are set after the two fixed ones, so an extra of the same name would win.
    // For the tower the input becomes {instanceID, playerData1, gateID}.
    Value input = makeMap({{Value(sceneKey), ctx->instanceId}, {"playerData1", side}});
    for (const auto& [k, v] : extra)
        input.set(Value(k), v);
    return calc().getNormalBattleData(input);
}

// Used where the reply's seed is taken as it is. The two boss modes set the id themselves and get
// their seed through replyRandSeed with a constant of their own.
void setReplyMembers(Value& battleData, const StartReply& r) {
    battleData.set("battleId", r.battleId);
    battleData.set("randSeed", r.randSeed);
}

// The battleData of the own side as the dungeon modes field it: the rented hero built apart and
// merged in, the own side before the battle as preData.
Value dungeonBattleData(const Ctx& ctx, int64_t type) {
    // The rented hero comes first because its id decides what the own side leaves out: a player
    // who owns the same hero must not field both. Without a rented hero the id is nil and excludes
    // nothing.
    RentedPart rented = getZJPlayerData(*ctx);
    const Value side = getPlayer1Data(*ctx, rented.heroId, type);
    Value battleData = ownBattleData(ctx, side, "sceneID");
    if (!rented.heroId.isNil()) {
        // Built in a separate call because the rented hero brings the ext of its garrison record,
        // while the own heroes use the player's. Only the finished units are merged.
        Value rentedData = calc().getNormalBattleData(makeMap({{"playerData1", rented.side}}));
        getPlayer1DataAll(battleData, rentedData);
    }
    // Taken from the own side alone, so the rented hero does not appear in preData.
    battleData.set("preData", getPlay1PreData(side));
    return battleData;
}

// --- The modes ----------------------------------------------------------------------------------

void toNormalPVEBattle(const Ctx& ctx, int64_t type) {
    Value battleData = dungeonBattleData(ctx, type);
    // The monsters depend on the instance id alone, so they are built before the request and the
    // reply only adds the battle id, the seed and the rewards.
    battleData.set("roleData2", calc().getMonsterBattleData(ctx->instanceId));
    // The test mark needs both the editor and the isTest parameter.
    if (editorEnabled() && paramsOf(*ctx).get("isTest").truthy()) battleData.set("isTest", true);
    // The lambda is mutable because it completes its captured battleData when the reply comes.
    sendStart(kInstanceStart, {ctx->instanceId}, [ctx, battleData](const Value& reply) mutable {
        std::optional<StartReply> r = readReply(kInstanceStart, reply);
        if (!r) return;
        setReplyMembers(battleData, *r);
        battleData.set("rewardsData", r->reward);
        openBattle(battleData, ctx, CloseCaller::Yes, Collect::Yes, kInstanceStart);
    });
}

void toGgzjBattle(const Ctx& ctx) {
    const int64_t enemyIdx = static_cast<int64_t>(ctx->instanceId.toNumber()) % kChaosEnemyModulo;
    Value battleData = dungeonBattleData(ctx, kType["ggzj"]);
    sendStart(
        kChaosFight, {Value(enemyIdx)}, [ctx, battleData, enemyIdx](const Value& reply) mutable {
            std::optional<StartReply> r = readReply(kChaosFight, reply);
            // The data model is tested again here, since it can be cleaned between the request and
            // its reply. In that case the launch ends without an error panel.
            if (!r || !gGameModel || gGameModel->isCleaned()) return;
            const Value chaos = gGameModel->modules().record(ModulesRecord::chaosModule);
            // Read inside the reply, so the opponent and both statuses are those the module holds
            // after the reply was merged.
            Value opponent = chaos.get(enemyIdx);
            // An absent opponent becomes an empty table, passes the next check and is then refused
            // for its pkData, so the log names that member. An opponent of another kind is refused
            // as "opponent".
            if (opponent.isNil()) opponent = makeTable();
            if (!serverSide(kChaosFight, "opponent", opponent)) return;
            std::optional<Value> pk = serverSide(kChaosFight, "pkData", opponent.get("pkData"));
            if (!pk) return;
            setReplyMembers(battleData, *r);
            battleData.set("rewardsData", r->reward);
            // The opponent is computed as playerData2 in a call of its own, and only the resulting
            // roleData2 is moved into the battle data, leaving the own side untouched.
            battleData.set(
                "roleData2",
                calc().getNormalBattleData(makeMap({{"playerData2", *pk}})).get("roleData2"));
            // Deep copies, so that changes to the statuses during the battle do not write into the
            // module's record.
            battleData.set("statusData", chaos.get("status").deepCopy());
            battleData.set("enemyStatusData", opponent.get("status").deepCopy());
            openBattle(battleData, ctx, CloseCaller::Yes, Collect::Yes, kChaosFight);
        });
}

void toWdsyBattle(const Ctx& ctx, const Value& row) {
    const Value gateID = paramsOf(*ctx).get("gateID");
    Value side = getPlayer1Data(*ctx, Value(), kType["wdsy"]);
    Value battleData = ownBattleData(ctx, side, "instanceID", {{"gateID", gateID}});
    battleData.set("roleData2", calc().getMonsterBattleData2(ctx->instanceId, gateID));
    battleData.set("preData", getPlay1PreData(side));
    // Collected before the request, which is why the later openBattle call gets Collect::No.
    uieasy::doCollectGarbage(kCollectTag);
    // The chapter is both the first request argument and the tower type given to the message's
    // listener.
    const Value chapter = row.get("chapter");
    const Value towerType = chapter.isNil() ? Value(kDefaultTowerType) : chapter;
    sendStart(kTowerStart, {towerType, gateID},
              [ctx, battleData, towerType](const Value& reply) mutable {
                  std::optional<StartReply> r = readReply(kTowerStart, reply);
                  if (!r) return;
                  // The selection screen closes now; the tower's func2 closes its fight panel.
                  if (ctx->onClose2) ctx->onClose2();
                  setReplyMembers(battleData, *r);
                  battleData.set("rewardsData", r->reward);
                  // Only the tower screen's continuation opens the battle, once.
                  auto opened = std::make_shared<bool>(false);
                  Value next = Value::function([ctx, battleData, opened](Args) {
                      if (*opened) return Value();
                      *opened = true;
                      // CloseCaller::No because onClose2 has already run in the reply; passing Yes
                      // would run it a second time.
                      openBattle(battleData, ctx, CloseCaller::No, Collect::No, kTowerStart);
                      return Value();
                  });
                  // The battle data is complete at this point, but nothing opens until a listener
                  // calls next.
                  message::postMessage(kOnBattleStartPrev, towerType, next);
              });
}

// The hero ids of the own units 1 to count of wave 1, in unit order.
Value unitHeroIds(const Value& battleData, int64_t count) {
    // Reads the units of the built battle data, not the chosen team, so the ids follow the order
    // the calculation gave them. The list ends at the first unit without a cardId: with units 1, 2
    // and 4 filled, two ids are returned.
    Value ids = makeTable();
    Value wave = battleData.get("roleData").get("cards").get(1);
    for (int64_t unit = 1; unit <= count; ++unit) {
        Value cardId = wave.get(unit).get("cardId");
        if (cardId.isNil()) break;
        ids.asTable().append(cardId);
    }
    return ids;
}

void toWorldBossBattle(const Ctx& ctx) {
    const Value params = paramsOf(*ctx);
    // The type passed here makes getPlayer1Data apply the day's team limit. The nil hero id means
    // that nobody is excluded.
    Value side = getPlayer1Data(*ctx, Value(), kType["worldBoss"]);
    // A context without an instance id falls back to the configured world boss instance. The
    // context stays unchanged, so the id has to be taken from this variable.
    const Value instance =
        ctx->instanceId.isNil() ? Value(world_boss_config::instanceId) : ctx->instanceId;
    Value battleData =
        calc().getNormalBattleData(makeMap({{"instanceID", instance}, {"playerData1", side}}));
    battleData.set("battleExInfo", params.deepCopy());
    // The backups travel as a list beside the own side; the battle data gets an empty table when
    // there are none.
    battleData.set("reinforcements",
                   ctx->reinforcements.isTable() ? ctx->reinforcements.deepCopy() : makeTable());
    battleData.set("preData", getPlay1PreData(side));
    // The ids are read from battleData after the day's limit was applied, so heroes dropped by it
    // are not named in the request.
    sendStart(kWorldBossFight, {unitHeroIds(battleData, kWorldBossHeroes)},
              [ctx, battleData, params](const Value& reply) mutable {
                  std::optional<StartReply> r = readReply(kWorldBossFight, reply);
                  if (!r) return;
                  battleData.set("battleId", r->battleId);
                  // Goes through replyRandSeed instead of using the seed readReply checked,
                  // because this mode supplies its own constant along with the reply's data.
                  battleData.set("randSeed", replyRandSeed(r->data, WORLD_BOSS_RAND_SEED));
                  battleData.set("roleData2",
                                 calc().getWorldBossBattleData(
                                     params.get("bossId"), params.get("hp"), params.get("hpNow")));
                  openBattle(battleData, ctx, CloseCaller::Yes, Collect::Yes, kWorldBossFight);
              });
}

void toGuildBossBattle(const Ctx& ctx) {
    const Value params = paramsOf(*ctx);
    // An absent guild_instance becomes an empty table, so the boss members read below come out as
    // nil.
    const Value boss = orEmpty(params.get("guild_instance"));
    Value side = getPlayer1Data(*ctx, Value(), kType["guildBoss"]);
    Value battleData = ownBattleData(ctx, side, "instanceID");
    battleData.set("battleExInfo", params.deepCopy());
    battleData.set("preData", getPlay1PreData(side));
    const bool simulation = params.get("isTest").truthy();
    if (simulation) battleData.set("isTest", true);
    // Kept in a variable because it serves two paths: the server's reply and the simulation, which
    // calls it directly.
    auto onReply = [ctx, battleData, params, boss](const Value& reply) mutable {
        std::optional<StartReply> r = readReply(kGuildInstanceStart, reply);
        if (!r) return;
        battleData.set("battleId", r->battleId);
        battleData.set("randSeed", replyRandSeed(r->data, GUILD_BOSS_RAND_SEED));
        battleData.set("roleData2",
                       calc().getGuildBossBattleData(boss.get("round1Monsters"), params.get("hp"),
                                                     params.get("hpNow")));
        openBattle(battleData, ctx, CloseCaller::Yes, Collect::Yes, kGuildInstanceStart);
    };
    if (simulation) {
        // The empty table stands in for a reply. readReply accepts it, the battle id stays nil,
        // and replyRandSeed works with empty data and GUILD_BOSS_RAND_SEED. No request is sent.
        onReply(makeTable());
        return;
    }
    sendStart(kGuildInstanceStart,
              {boss.get("bossId"), boss.get("round"), unitHeroIds(battleData, kGuildBossHeroes)},
              std::move(onReply));
}

// The player-versus-player modes: the battle input from the reply, the own side built then.
struct PvpLaunch {
    // A view that is read again in the asynchronous reply, so it must point to text that outlives
    // the call, as the request constants do.
    std::string_view request = {};
    std::vector<Value> args = {};
    // The opponent from the reply's data, else the context's enemyData.
    bool opponentFromReply = false;
    // When false, the input has no rewardsData and the reply's reward is not passed on, though
    // readReply has still checked it.
    bool rewards = true;
    // This flag and the next two each add one record built from the launch parameters: the rank, a
    // copy of all parameters, or the opponent's enemyGpLevel.
    bool pvpInfo = false;
    bool battleExInfo = false;
    bool extInfo = false;
};

void toPvpModeBattle(const Ctx& ctx, int64_t type, PvpLaunch launch) {
    // Moves the arguments out first, so the copy of launch captured by the reply does not carry
    // them along.
    std::vector<Value> args = std::exchange(launch.args, {});
    sendStart(launch.request, std::move(args), [ctx, type, launch](const Value& reply) {
        std::optional<StartReply> r = readReply(launch.request, reply);
        if (!r) return;
        const Value params = paramsOf(*ctx);
        // Chosen per mode: the two official modes take the opponent from the reply's pkData, the
        // others from the enemyData the screen was opened with. Without a record the launch is
        // refused before anything is computed.
        std::optional<Value> opponent =
            launch.opponentFromReply
                ? serverSide(launch.request, "pkData", r->data.get("pkData"))
                : serverSide(launch.request, "enemyData", getPlayer2Data(*ctx));
        if (!opponent) return;
        // Built when the reply arrives, so it reflects the cards and player data of that moment,
        // not those at the time of the request.
        Value side = getPlayer1Data(*ctx, Value(), type);
        Value input = makeMap({{"battleId", r->battleId},
                               {"randSeed", r->randSeed},
                               {"instanceID", ctx->instanceId},
                               {"playerData1", side},
                               {"playerData2", *opponent}});
        if (launch.rewards) input.set("rewardsData", r->reward);
        Value battleData = calc().getNormalBattleData(input);
        // The raw input is kept beside the battle data computed from it.
        battleData.set("serverFmtData", input);
        battleData.set("preData", getPlay1PreData(side));
        if (launch.pvpInfo) battleData.set("pvpInfo", makeMap({{"rank", params.get("rank")}}));
        if (launch.battleExInfo) battleData.set("battleExInfo", params.deepCopy());
        if (launch.extInfo)
            battleData.set("extInfo", makeMap({{"enemyGpLevel", params.get("enemyGpLevel")}}));
        openBattle(battleData, ctx, CloseCaller::Yes, Collect::Yes, launch.request);
    });
}

// The opponent's player id for the request; nothing (logged) without an opponent record.
std::optional<Value> enemyPlayerId(const FightLaunchContext& c) {
    // Called before the request, so a launch without an opponent record ends with a log line and
    // nothing is sent.
    Value enemy = getPlayer2Data(c);
    if (enemy.isTable()) return enemy.get("playerId");
    logf(LogLevel::Warn, kTag, "instance {}: no opponent (enemyData {})", c.instanceId.describe(),
         enemy.kindName());
    return std::nullopt;
}

void toFriendPVPBattle(const Ctx& ctx) {
    std::optional<Value> enemy = enemyPlayerId(*ctx);
    if (!enemy) return;
    toPvpModeBattle(ctx, kType["friendPVP"],
                    {.request = kFriendFight, .args = {*enemy}, .pvpInfo = true});
}

// Takes the type as a parameter because goFight also sends here the higher types that have no
// function of their own; the type is handed on to getPlayer1Data.
void toPVPBattle(const Ctx& ctx, int64_t type) {
    std::optional<Value> enemy = enemyPlayerId(*ctx);
    if (!enemy) return;
    // The request names the own heroes in ascending id order.
    const Value side = getPlayer1Data(*ctx, Value(), type);
    std::vector<Value> ids;
    side.get("heros").asTable().forEach([&](const Value& id, const Value&) { ids.push_back(id); });
    // The table is keyed by hero id and its iteration order is not relied on: 31, 7 and 12 are
    // sent as 7, 12, 31.
    std::sort(ids.begin(), ids.end(),
              [](const Value& a, const Value& b) { return a.toNumber() < b.toNumber(); });
    Value heros = makeTable();
    for (const Value& id : ids)
        heros.asTable().append(id);
    toPvpModeBattle(
        ctx, type,
        {.request = kPvpFight, .args = {*enemy, heros, side.get("plan")}, .pvpInfo = true});
}

void toFengyunPVPBattle(const Ctx& ctx) {
    std::optional<Value> enemy = enemyPlayerId(*ctx);
    if (!enemy) return;
    toPvpModeBattle(
        ctx, kType["fengyunPVP"],
        {.request = kPvpWeatherFight, .args = {*enemy}, .pvpInfo = true, .battleExInfo = true});
}

void toGuanpinJinshengBattle(const Ctx& ctx) {
    // Recorded before the request, whatever its reply.
    Value level = gGameModel->modules().record(ModulesRecord::officialModule).get("level");
    gvars.set("gpLevel", level.isNil() ? Value(0) : level);
    toPvpModeBattle(
        ctx, kType["guanpinUpPVP"],
        {.request = kOfficialLevelUpBegin, .opponentFromReply = true, .rewards = false});
}

void toGuanpinTiaozhanBattle(const Ctx& ctx) {
    // The opponent is needed twice: its player id from enemyData goes into the request, and its
    // side for the battle comes from the reply's pkData.
    std::optional<Value> enemy = enemyPlayerId(*ctx);
    if (!enemy) return;
    toPvpModeBattle(ctx, kType["guanpinPVP"],
                    {.request = kOfficialFightBegin,
                     .args = {paramsOf(*ctx).get("enemyGpLevel"), *enemy},
                     .opponentFromReply = true,
                     .extInfo = true});
}

}  // namespace

// --- Dispatch -----------------------------------------------------------------------------------

void goFight(FightLaunchContext context) {
    // An unknown instance, a row without a whole-number dungeonType or a cleaned data model ends
    // the launch with a log line. The mode functions rely on these checks and do not repeat them
    // before sending.
    const Value row = tsv::commonRow("instance", context.instanceId);
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag, "[goFight] instanceId: {} has no instance row",
             context.instanceId.describe());
        return;
    }
    const Value typeValue = row.get("dungeonType");
    logf(LogLevel::Info, kTag, "[goFight] instanceId: {}, dungeonType: {}",
         context.instanceId.describe(), typeValue.describe());
    if (!typeValue.isIntegral()) {
        logf(LogLevel::Warn, kTag, "[goFight] instance {} has no dungeonType",
             context.instanceId.describe());
        return;
    }
    if (!gGameModel || gGameModel->isCleaned()) {
        logWarn(kTag, "[goFight] no data model");
        return;
    }
    const int64_t type = typeValue.asInt();
    // The context is moved from here on, so everything below has to use ctx.
    auto ctx = std::make_shared<const FightLaunchContext>(std::move(context));
    // The exact matches must stay ahead of the range test further down: friendPVP itself satisfies
    // that test and would otherwise go as a ranked arena fight.
    if (type == kType["friendPVP"]) return toFriendPVPBattle(ctx);
    if (type == kType["PVP"]) return toPVPBattle(ctx, type);
    if (type == kType["fengyunPVP"]) return toFengyunPVPBattle(ctx);
    if (type == kType["guanpinUpPVP"]) return toGuanpinJinshengBattle(ctx);
    if (type == kType["guanpinPVP"]) return toGuanpinTiaozhanBattle(ctx);
    if (type == kType["wdsy"]) return toWdsyBattle(ctx, row);
    if (type == kType["guildBoss"]) return toGuildBossBattle(ctx);
    if (type == kType["ggzj"]) return toGgzjBattle(ctx);
    if (type == kType["worldBoss"]) return toWorldBossBattle(ctx);
    // Every other type from 100 up (the peak arena, the opening story) goes as the ranked arena.
    if (type >= kType["friendPVP"]) return toPVPBattle(ctx, type);
    // What remains lies below friendPVP and has no function of its own: the ordinary dungeons
    // against configured monsters.
    toNormalPVEBattle(ctx, type);
}

// --- The sides ----------------------------------------------------------------------------------

Value getPlayer1Data(const FightLaunchContext& context, const Value& excludedHeroId,
                     int64_t dungeonType) {
    // Returns an empty table without a data model. Otherwise the side holds the player's fields,
    // the heroes keyed by id, the plan, the ext sources and the positions.
    Value side = makeTable();
    if (!gGameModel || gGameModel->isCleaned()) return side;
    GameModel& model = *gGameModel;

    int64_t limit = kMaxTeam;
    if (dungeonType == kType["worldBoss"]) {
        const Value kills = model.serverExInfo()
                                .record(ServerExRecord::worldBossDailyModule)
                                .get("dateKillBossTimes");
        // A count that is absent or no number is taken as 0 and a negative one is raised to 0, so
        // teamSize gets a value from 0 up.
        const int64_t today = kills.isNumber() ? std::max<int64_t>(0, kills.toInt()) : 0;
        limit = world_boss_config::teamSize(today);
    }
    Value heros = makeTable();
    std::string dropped;
    const Table* team = context.choiceTeam.tablePtr();
    // Positions may have gaps, so an empty one is skipped and does not end the loop.
    for (int64_t i = 1; team && i <= kMaxTeam; ++i) {
        const Value id = team->get(i);
        if (id.isNil()) continue;
        if (!id.isIntegral()) {
            logf(LogLevel::Warn, kTag, "team entry {} is no hero id: {}", i, id.describe());
            continue;
        }
        // The limit applies to the position, not to the number of heroes found. With a limit of 6,
        // entries 7 and 8 are dropped even if position 3 is empty.
        if (i > limit) {
            dropped += (dropped.empty() ? "" : ", ") + id.describe();
            continue;
        }
        // Leaves out the own copy of a rented hero. With a nil exclusion no entry matches, since
        // the ids reaching this line are whole numbers.
        if (id == excludedHeroId) continue;
        Ref<Card> card = model.cards().getCard(id);
        // An id for which the model has no card is skipped without a log line.
        if (!card) continue;
        // Keyed by id, so a hero listed twice is fielded once.
        heros.set(id, card->getOriginData());
    }
    if (!dropped.empty()) {
        logf(LogLevel::Warn, kTag, "the world boss takes {} heroes today; left out: {}", limit,
             dropped);
    }

    const Value player = model.player().data();
    for (const char* field : {"playerId", "name", "level", "cp"})
        side.set(field, player.get(field));
    side.set("heros", heros);
    // Only the first entry of the chosen plan counts; without one the plan is an empty table, not
    // nil.
    const Value planId = context.choosePlan.get(1);
    side.set("plan", planId.isNil() ? makeTable() : makeMap({{"id", planId}}));
    side.set("ext", model.getExtSources().deepCopy());
    // The explicit positions win over the team order. The list is copied whole, so it can still
    // name heroes left out above, including the rented one.
    const Value& positions = context.posIds.isNil() ? context.choiceTeam : context.posIds;
    side.set("posIds", positions.isTable() ? positions.deepCopy() : makeTable());
    return side;
}

RentedPart getZJPlayerData(const FightLaunchContext& context) {
    // The result of every early return: an empty side and a nil hero id, with which the caller
    // launches the own side alone.
    RentedPart out{makeTable(), Value()};
    const Value garrisonId = context.chioceZJTeam.get(1);
    if (garrisonId.isNil()) return out;
    if (!gGameModel || gGameModel->isCleaned()) return out;
    const std::optional<int64_t> heroId = uieasy::garrisonCardId(garrisonId);
    if (!heroId) {
        logf(LogLevel::Warn, kTag, "garrison id {} names no hero", garrisonId.describe());
        return out;
    }
    const Value record =
        gGameModel->guildExInfo().get(recordNumber(GuildExRecord::garrisonModule)).get(garrisonId);
    const Value hero = record.get("hero");
    const Table* slots = hero.tablePtr();
    // The record can be absent or hold too short a hero array by the time of the launch, so its
    // shape is checked before anything is copied.
    if (!record.isTable() || !slots || slots->length() < kHeroArraySlots) {
        logf(LogLevel::Warn, kTag, "garrison {} is gone or its hero is incomplete: no rented hero",
             garrisonId.describe());
        return out;
    }
    const Value ext = record.get("ext");
    // The same choice of list as in getPlayer1Data, so both parts of the team are built from the
    // same positions.
    const Value& positions = context.posIds.isNil() ? context.choiceTeam : context.posIds;
    out.side = makeMap({{"heros", makeMap({{*heroId, hero.deepCopy()}})},
                        {"ext", ext.isTable() ? ext.deepCopy() : makeTable()},
                        {"posIds", positions.isTable() ? positions.deepCopy() : makeTable()}});
    // Set last: a hero id that is not nil tells the caller that the side is complete and has to be
    // merged.
    out.heroId = *heroId;
    return out;
}

// Joins the rented units to wave 1 of the own battle data in place. Without a rented wave the own
// data stays as it is.
void getPlayer1DataAll(Value& ownBattleData, const Value& rentedBattleData) {
    const Table* rented = rentedBattleData.get("roleData").get("cards").get(1).tablePtr();
    if (!rented) return;
    Value role = ownBattleData.get("roleData");
    // A new table is attached and kept in role in one step, because the final write goes through
    // cards alone and has to show up in ownBattleData.
    if (!role.isTable()) ownBattleData.set("roleData", role = makeTable());
    Value cards = role.get("cards");
    if (!cards.isTable()) role.set("cards", cards = makeTable());
    // Own units first, then the rented ones, numbered without gaps: four own units and one rented
    // give entries 1 to 5.
    Value units = makeTable();
    if (const Table* own = cards.get(1).tablePtr())
        own->forEach([&](const Value&, const Value& unit) { units.asTable().append(unit); });
    rented->forEach([&](const Value&, const Value& unit) {
        // Marks the unit as rented before the sort, since afterwards its index no longer tells
        // where it came from.
        unit.set("isZhuJunCard", true);
        units.asTable().append(unit);
    });
    // Positions are worked out again for the joined list, as the two parts were computed without
    // knowing of each other. Only wave 1 is replaced.
    cards.set(1, CalcAttrHelper::sortPosForAllCards(units, 1));
}

Value getPlayer2Data(const FightLaunchContext& context) {
    // Nil when the parameters hold no enemyData; the callers test for a table.
    return paramsOf(context).get("enemyData");
}

Value getPlay1PreData(const Value& side) {
    Value cards = makeTable();
    // The cards keep their hero ids as keys, each in the form formatCardData gives it. A side
    // without heroes yields an empty cards table.
    if (const Table* heros = side.get("heros").tablePtr())
        heros->forEach(
            [&](const Value& id, const Value& array) { cards.set(id, formatCardData(array)); });
    return makeMap({{"level", side.get("level")}, {"exp", side.get("exp")}, {"cards", cards}});
}

// Builds the close function a launch runs later. The screen is held weakly, so a pending launch
// does not keep it alive.
std::function<void()> closeForLaunch(ViewBase& screen, std::function<void(ViewBase&)> closeScreen,
                                     Value func2) {
    return [weak = screen.weakSelf(), closeScreen = std::move(closeScreen), func2] {
        // The screen closes before func2 runs. If the screen is gone by then, closing is skipped
        // but func2 is still called.
        if (Ref<ViewBase> s = weak.lock(); s && closeScreen) closeScreen(*s);
        if (func2.isFunction()) func2.call({});
    };
}

}  // namespace select_heros_battle
