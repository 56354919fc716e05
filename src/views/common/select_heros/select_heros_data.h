#pragma once
// select_heros_data: the team store. For one battle instance it decides which saved team the
// hero selection starts from and where a confirmed team goes: the defence teams of the arenas
// and the official rank and the friendly-duel team live on the game server by team kind
// (`teamModule`, and the three peak-arena teams in entry 6 of `peakTeamModule`); every other team
// lives on the device, one shared team for the dungeons and the arena attacks and one for the
// world boss (uieasy/select_heros_easy.h reads them).
//
// Model:
// - reset(instance, fight) reads the instance row and gives a TeamStore for it: the dungeon
//   type (INCEnum), the team kind (teamTpye), the fight flag and the device key
//   (KEY_PV_X_TEAM). Each user keeps the store it made, so a reset by another screen cannot
//   redirect its saves.
// - Reads give deep copies; a stored or server team of the wrong shape reads as empty (logged).
// - Saves to the server are requests owned by the caller's ReplyOwner: `done` runs once, after
//   a successful reply has been merged into the model; a refused or failed save, or a save the
//   store refuses (no kind, no heroes), never runs it. Device saves run `done` at once.
// Engine thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/reply_owner.h"
#include "base/value.h"
#include "views/common/select_heros/select_heros_key.h"

namespace select_heros_data {

using Done = std::function<void()>;

// The team kind (game::TEAM_TYPE) a dungeon type keeps on the server: 101 pvp, 100 Friend, 102
// pvpWeather, 103 DFJJ, 104 and 105 GuanPin; nothing for the others.
std::optional<int64_t> initTeamType(int64_t dungeonType);
// The device key of the dungeon type's team: "PVE_TEAM_<accountId>", with "_9" for the world
// boss (9).
std::string initLocalSaveKey(int64_t dungeonType);

class TeamStore {
public:
    int64_t INCEnum() const { return dungeonType_; }
    // NOTE: the client's spelling.
    std::optional<int64_t> teamTpye() const { return teamType_; }
    bool fight() const { return fight_; }
    const std::string& KEY_PV_X_TEAM() const { return key_; }

    // The starting team: the world boss's device team; the peak arena's three server teams
    // ({1, 2, 3 -> {heros, plan}}); with fight the device team, or the server team of the kind
    // when the device team has no heroes; without fight the server team of the kind (an empty
    // record for a mode without one).
    Value getSaveData() const;
    // The device team, or SHTeamDataFormat's empty record.
    Value getLocalData() const;
    // The server team of the kind ({heros, plan}), the peak arena's three teams, or an empty
    // record.
    Value getServerData() const;

    // Saves a confirmed team where the mode keeps it: the server team of the kind (with fight
    // only for the friendly duel and the official rank; the ranked and weather arenas' attacks go
    // to the device), else the device team with `name` "pve". The peak arena saves nothing here
    // (saveToServer2) and never runs done.
    void saveData(Value team, bool fight, Done done, ReplyOwner owner) const;
    // Stores the record unchanged under the device key, then runs done.
    void saveToLocal(const Value& team, Done done) const;
    // "team/setTeam" {teamType, heros = the record's posIds, plan}; nothing without a kind or
    // without the record's heros.
    void saveToServer(const Value& team, Done done, ReplyOwner owner) const;
    // "teamGroup/setTeam" {teamType, teams = {"1", "2", "3" -> {heros, plan}}}, then
    // "MsgResetTeamsDefenceCards" and done; nothing without a kind or when a team is missing.
    void saveToServer2(const Value& teams, Done done, ReplyOwner owner) const;

private:
    friend std::optional<TeamStore> reset(const Value& instanceId, bool fight);
    TeamStore(int64_t dungeonType, bool fight);

    int64_t dungeonType_ = 0;
    std::optional<int64_t> teamType_;
    bool fight_ = false;
    std::string key_;
};

// The heroes of a team record in the order a restore walks them: `heros` without its backups,
// then the backups (`extra`, then `reinforcements`), each once, so that a saved world boss team's
// backups come back as backups. Entries that are no whole number are left out.
struct RestoreLists {
    Value heros;
    Value extra;
};
RestoreLists restoreLists(const Value& team);

// The arguments of the preset messages "use_pre_set_team" and "edit_pre_set_team" (the hero
// ids, the trick id or nil, the extra hero ids) as the selection applies them: the hero keys,
// the plan ({trick id} or empty) and the extra keys. Nothing (logged) when an argument has the
// wrong kind: such a message changes nothing.
struct PresetChoice {
    select_heros::KeyList heros;
    Value plan;
    select_heros::KeyList extra;
};
std::optional<PresetChoice> readPresetMessage(std::string_view message, Args args);
// The name of "save_team_count_change"; nothing (logged) when it is no text.
std::optional<std::string> readPresetName(Args args);

// The store of the instance; nothing (logged) when the instance has no row or the row no
// `dungeonType`. It runs uieasy::SHjudgeLocalData on its device key.
std::optional<TeamStore> reset(const Value& instanceId, bool fight);

}  // namespace select_heros_data
