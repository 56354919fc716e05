/*
 * Routes one battle mode's team between the selection screens, the device storage and the game
 * server. reset turns an instance row into a store whose team kind and device key are settled once
 * in the constructor; getSaveData and saveData then choose the place from them. The peak arena's
 * three teams go out by a path of their own, saveToServer2. Teams read from the model pass through
 * serverTeam, so a caller can change what it gets without touching the model. Unusable input ends
 * in a log line and an empty result, and a save that is turned away drops its callback.
 */
#include "views/common/select_heros/select_heros_data.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "models/module_records.h"
#include "uieasy/screen_host.h"
#include "uieasy/select_heros_easy.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/common/select_heros/select_heros_battle.h"

namespace select_heros_data {

namespace {

constexpr std::string_view kTag = "[select_heros_data]";
constexpr std::string_view kSetTeam = "team/setTeam";
constexpr std::string_view kSetTeamGroup = "teamGroup/setTeam";
// The entry of peakTeamModule that holds the peak arena's defence teams, and their keys.
constexpr int64_t kPeakDefenceEntry = 6;
// The request's keys, and by their count the bound of the loop in getServerData. Each must stay a
// single digit, because saveToServer2 derives the numeric key from the first character.
constexpr std::string_view kPeakTeamKeys[] = {"1", "2", "3"};
constexpr std::string_view kDeviceTeamName = "pve";

const auto& kType = game::DUNGEON_TYPE_NAME;
const auto& kKind = game::TEAM_TYPE;

// A server team {heros, plan} as the selection reads it: copies of the two lists; an empty
// record (logged) when the team is not one.
Value serverTeam(const Value& team, std::string_view what) {
    // Nil gives an empty record without a log line; a faulty team gives the same record with one.
    // That record has neither `heros` nor `plan`, while a valid team comes out with both as
    // tables.
    if (team.isNil()) return makeTable();
    if (auto fault = uieasy::teamRecordFault(team)) {
        logf(LogLevel::Warn, kTag, "{} reads as empty: {}", what, *fault);
        return makeTable();
    }
    Value out = makeTable();
    for (const char* member : {"heros", "plan"})
        out.set(member, team.get(member).isTable() ? team.get(member).deepCopy() : makeTable());
    return out;
}

bool hasHeroes(const Value& team) {
    const Table* heros = team.get("heros").tablePtr();
    return heros && !heros->empty();
}

void send(std::string_view request, std::vector<Value> args, std::function<void()> onSuccess,
          ReplyOwner owner) {
    // Without a link the callback is dropped unrun, so a caller that waits for it, such as a view
    // that closes after saving, stays as it is.
    if (!gGameNet) {
        logf(LogLevel::Warn, kTag, "{}: no server link, nothing is saved", request);
        return;
    }
    gGameNet->doServerLogic(
        request, [onSuccess = std::move(onSuccess)](const Value&) { onSuccess(); }, std::move(args),
        std::move(owner));
}

}  // namespace

std::optional<int64_t> initTeamType(int64_t dungeonType) {
    if (dungeonType == kType["PVP"]) return kKind["pvp"];
    if (dungeonType == kType["friendPVP"]) return kKind["Friend"];
    if (dungeonType == kType["fengyunPVP"]) return kKind["pvpWeather"];
    if (dungeonType == kType["dianfengPVP"]) return kKind["DFJJ"];
    if (dungeonType == kType["guanpinUpPVP"] || dungeonType == kType["guanpinPVP"])
        return kKind["GuanPin"];
    return std::nullopt;
}

std::string initLocalSaveKey(int64_t dungeonType) {
    const std::string key = uieasy::accountKey(userdata::KEY.PVE_TEAM);
    return dungeonType == kType["worldBoss"] ? key + "_" + std::to_string(kType["worldBoss"]) : key;
}

RestoreLists restoreLists(const Value& team) {
    // The backups are gathered first because the walk over `heros` needs the full set to leave
    // them out. With heros {11, 12, 13}, extra {13} and reinforcements {13, 14}, backups becomes
    // 13, 14 and the result is heros {11, 12}, extra {13, 14}.
    std::vector<Value> backups;
    auto known = [&](const Value& id) {
        return std::find(backups.begin(), backups.end(), id) != backups.end();
    };
    for (const char* member : {"extra", "reinforcements"})
        if (const Table* ids = team.get(member).tablePtr())
            ids->forEachIndex([&](int64_t, const Value& id) {
                if (id.isIntegral() && !known(id)) backups.push_back(id);
            });
    RestoreLists out{makeTable(), makeTable()};
    if (const Table* ids = team.get("heros").tablePtr())
        ids->forEachIndex([&](int64_t, const Value& id) {
            if (id.isIntegral() && !known(id)) out.heros.asTable().append(id);
        });
    for (const Value& id : backups)
        out.extra.asTable().append(id);
    return out;
}

std::optional<PresetChoice> readPresetMessage(std::string_view message, Args args) {
    // Missing arguments read as nil, so a short message goes through the same checks as a full
    // one.
    const Value heros = args.size() > 0 ? args[0] : Value();
    const Value trick = args.size() > 1 ? args[1] : Value();
    const Value extra = args.size() > 2 ? args[2] : Value();
    if (uieasy::heroIdListFault(heros) || uieasy::heroIdListFault(extra) ||
        !(trick.isNil() || trick.isNumber())) {
        logf(LogLevel::Warn, kTag, "{} with heroes {}, trick {} and extra {} changes nothing",
             message, heros.kindName(), trick.kindName(), extra.kindName());
        return std::nullopt;
    }
    // changeHerosKey drops ids without a card row, so an accepted message can yield fewer keys
    // than it had ids.
    return PresetChoice{select_heros::changeHerosKey(heros),
                        trick.isNil() ? makeTable() : makeList({trick}),
                        select_heros::changeHerosKey(extra)};
}

std::optional<std::string> readPresetName(Args args) {
    const Value name = args.empty() ? Value() : args[0];
    if (!name.isString()) {
        logf(LogLevel::Warn, kTag, "save_team_count_change with a name of kind {} saves nothing",
             name.kindName());
        return std::nullopt;
    }
    return std::string(name.asString());
}

std::optional<TeamStore> reset(const Value& instanceId, bool fight) {
    const Value row = tsv::commonRow("instance", instanceId);
    const Value type = row.get("dungeonType");
    if (!type.isIntegral()) {
        logf(LogLevel::Warn, kTag, "instance {} has {}: no team store", instanceId.describe(),
             row.isTable() ? "no dungeonType" : "no row");
        return std::nullopt;
    }
    TeamStore store(type.asInt(), fight);
    // Runs before the store is handed out, so it comes ahead of any read of the key through this
    // store.
    uieasy::SHjudgeLocalData(store.KEY_PV_X_TEAM());
    return store;
}

TeamStore::TeamStore(int64_t dungeonType, bool fight)
    : dungeonType_(dungeonType),
      teamType_(initTeamType(dungeonType)),
      fight_(fight),
      key_(initLocalSaveKey(dungeonType)) {}

Value TeamStore::getSaveData() const {
    // NOTE: the peak arena keeps its three teams on the server only, whatever the flag.
    if (dungeonType_ == kType["dianfengPVP"]) return getServerData();
    // Decided before the flag is looked at: the device team serves with and without fight, even
    // when it has no heroes.
    if (dungeonType_ == kType["worldBoss"]) return getLocalData();
    if (!fight_) return getServerData();
    Value local = getLocalData();
    // A friendly duel with an empty device team falls back to server kind 100; a dungeon has no
    // kind, so the same fallback gives it an empty record.
    return hasHeroes(local) ? local : getServerData();
}

Value TeamStore::getLocalData() const {
    std::optional<Value> stored = uieasy::readStoredTeam(key_);
    return stored ? *stored : uieasy::SHTeamDataFormat();
}

Value TeamStore::getServerData() const {
    if (!teamType_) return makeTable();
    if (dungeonType_ == kType["dianfengPVP"]) {
        const Value teams = uieasy::hostModule(recordNumber(ModulesRecord::peakTeamModule))
                                .get(kPeakDefenceEntry)
                                .get("teams");
        Value out = makeTable();
        if (teams.isNil()) return out;
        if (!teams.isTable()) {
            logf(LogLevel::Warn, kTag, "the peak arena's teams read as empty: they are {}",
                 teams.kindName());
            return out;
        }
        // A team the server does not have leaves its number out: with teams 1 and 3 the result has
        // keys 1 and 3, so readers must look up by number and not count entries.
        for (int64_t i = 1; i <= static_cast<int64_t>(std::size(kPeakTeamKeys)); ++i) {
            const Value team = teams.get(i);
            if (!team.isNil()) out.set(i, serverTeam(team, "peak arena team " + std::to_string(i)));
        }
        return out;
    }
    const Value team = uieasy::hostModule(recordNumber(ModulesRecord::teamModule)).get(*teamType_);
    return serverTeam(team, "the server team of kind " + std::to_string(*teamType_));
}

void TeamStore::saveData(Value team, bool fight, Done done, ReplyOwner owner) const {
    if (dungeonType_ == kType["dianfengPVP"]) return;
    // With fight, kind 101 (pvp) fails this test and goes on to the device, while kind 100
    // (Friend) passes and is sent. Without fight every mode that has a kind is sent.
    if (teamType_ &&
        (!fight || (*teamType_ != kKind["pvp"] && *teamType_ != kKind["pvpWeather"]))) {
        saveToServer(team, std::move(done), std::move(owner));
        return;
    }
    if (!team.isTable()) {
        logf(LogLevel::Warn, kTag, "no team record to keep under {}", key_);
        return;
    }
    team.set("name", Value(kDeviceTeamName));
    // On this path done has run by the time saveData returns, and the owner is not used.
    saveToLocal(team, std::move(done));
}

void TeamStore::saveToLocal(const Value& team, Done done) const {
    userdata::setLocalData(key_, team);
    if (done) done();
}

void TeamStore::saveToServer(const Value& team, Done done, ReplyOwner owner) const {
    // `heros` must be a table even when `posIds` is what gets sent; an empty table passes.
    if (!teamType_ || !team.get("heros").isTable()) {
        logf(LogLevel::Warn, kTag, "{} is not sent: {}", kSetTeam,
             teamType_ ? "the team has no heroes" : "the mode keeps no server team");
        return;
    }
    const Value posIds = team.get("posIds");
    // The positions win over the plain list: with heros {11, 12} and posIds {1 = 12, 4 = 11} the
    // server gets the second, gaps included.
    const Value heros = (posIds.isTable() ? posIds : team.get("heros")).deepCopy();
    const Value plan = team.get("plan").isTable() ? team.get("plan").deepCopy() : makeTable();
    send(
        kSetTeam, {Value(*teamType_), heros, plan},
        [done = std::move(done)] {
            if (done) done();
        },
        std::move(owner));
}

void TeamStore::saveToServer2(const Value& teams, Done done, ReplyOwner owner) const {
    if (!teamType_ || !teams.isTable()) {
        logf(LogLevel::Warn, kTag, "{} is not sent: {}", kSetTeamGroup,
             teamType_ ? "there are no teams" : "the mode keeps no server team");
        return;
    }
    Value sent = makeTable();
    for (std::string_view key : kPeakTeamKeys) {
        // Keyed by texts as the request sends them, or by numbers as a reply gives them.
        Value team = teams.get(Value(key));
        // The digit's character code minus that of '0' is its number, so "2" is looked up again as
        // 2.
        if (team.isNil()) team = teams.get(Value(int64_t{key[0] - '0'}));
        if (!team.isTable()) {
            logf(LogLevel::Warn, kTag, "{} is not sent: team {} is missing", kSetTeamGroup, key);
            // Leaving inside the loop keeps the save whole: the request goes out with all three
            // teams or not at all.
            return;
        }
        // serverTeam copies `heros` and `plan` only, so other members of the caller's record do
        // not reach the request.
        sent.set(Value(key), serverTeam(team, "team " + std::string(key)));
    }
    send(
        kSetTeamGroup, {Value(*teamType_), sent},
        [done = std::move(done)] {
            message::postMessage(select_heros_battle::kMsgResetTeamsDefenceCards);
            if (done) done();
        },
        std::move(owner));
}

}  // namespace select_heros_data
