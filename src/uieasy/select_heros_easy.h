#pragma once
// The UI kit's team helpers (module select_heros_easy): the empty team record, the strict
// reading of the teams kept on the device, and the check that takes the heroes the player no
// longer owns out of a stored list of teams.
//
// A team record (teamData) is {name, heros, plan, extra, reinforcements, posIds}: `heros`,
// `extra`, `reinforcements` and `posIds` lists of card ids, `plan` a list holding at most one
// trick id. The device keeps one record under a team key ("PVE_TEAM_<accountId>", the world
// boss's with "_9") and a list of records under the preset key ("PRESUPPOSITION_TEAM_<accountId>"),
// as JSON texts through userdata (map keys written as texts and read back as numbers).

#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// A new empty team record {name = "", heros = {}, extra = {}, plan = {}}.
Value SHTeamDataFormat();

// What is wrong with a list of hero ids: nothing when it is absent or a list of whole numbers.
std::optional<std::string> heroIdListFault(const Value& list);

// What is wrong with a team record: nothing when it is a record whose `heros`, `extra`,
// `reinforcements` and `posIds` are absent or lists of whole numbers and whose `plan` is absent
// or a list.
std::optional<std::string> teamRecordFault(const Value& team);

// The team record stored under the key; nothing when none is stored, and nothing (logged) when
// what is stored is no JSON or no team record: the next save replaces it.
std::optional<Value> readStoredTeam(std::string_view key);
// The list of team records stored under the key, in order; an empty list when none is stored or
// (logged) when what is stored is no JSON, no list or holds an entry that is no team record.
Value readStoredTeamList(std::string_view key);

// Takes every hero the player does not own out of each record of the list stored under the key
// (from `heros`, `extra`, `reinforcements` and `posIds`), drops a record that is left without
// heroes and stores the rest; one line names what went. A key that holds no list of team records
// (a single device team, a value that does not read) is left as it is, and so is everything while
// there is no data model.
void SHjudgeLocalData(std::string_view key);

// The device key of the template ("PVE_TEAM_%s", "PRESUPPOSITION_TEAM_%s") for the account of
// the player record; without an account id (logged) the key of account 0.
std::string accountKey(std::string_view keyTemplate);

// The module's members in the table.
void addSelectHerosEasy(Table& table);

}  // namespace uieasy
