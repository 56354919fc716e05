/*
 * Checks the teams kept on the device and prunes lost heroes from stored lists. The check
 * functions answer a fault text, or nothing when the value is well formed; teamRecordFault builds
 * on heroIdListFault, and both readers and SHjudgeLocalData build on teamRecordFault. The readers
 * only look: a faulty value is logged, answered as absent or empty, and left in storage.
 * SHjudgeLocalData is the one function here that writes, and it does so only after the whole list
 * has passed the check and at least one id was found lost.
 */
#include "uieasy/select_heros_easy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils_storage/user_data.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "select_heros_easy";
constexpr std::string_view kTag = "[select_heros_easy]";

// The members of a team record that list card ids.
constexpr std::string_view kIdLists[] = {"heros", "extra", "reinforcements", "posIds"};

// The whole-number ids of a list that the player owns (ownership through the host), in order;
// the others go to `removed`.
Value ownedIds(const Value& list, const std::function<std::optional<Value>(const Value&)>& getCard,
               std::vector<std::string>& removed) {
    // `removed` is shared by the lists and teams of one pass, so the search keeps a hero lost from
    // several teams down to one mention in the log line.
    Value kept = makeTable();
    list.asTable().forEachIndex([&](int64_t, const Value& id) {
        std::optional<Value> card = getCard(id);
        if (card && card->isTable()) {
            kept.asTable().append(id);
        } else if (std::find(removed.begin(), removed.end(), id.describe()) == removed.end()) {
            removed.push_back(id.describe());
        }
    });
    return kept;
}

}  // namespace

Value SHTeamDataFormat() {
    return makeMap(
        {{"name", ""}, {"heros", makeTable()}, {"extra", makeTable()}, {"plan", makeTable()}});
}

std::optional<std::string> heroIdListFault(const Value& list) {
    if (list.isNil()) return std::nullopt;
    const ::Table* t = list.tablePtr();
    // Emptiness is asked first, so an empty table passes as a list whatever isSequence answers for
    // it.
    if (!t || (!t->empty() && !t->isSequence()))
        return std::string("is no list (") + list.kindName() + ")";
    std::optional<std::string> fault;
    t->forEachIndex([&](int64_t i, const Value& id) {
        // The walk runs on to the end of the list, but the first bad entry is the one reported.
        if (!fault && !id.isIntegral())
            fault = "entry " + std::to_string(i) + " is no hero id (" + id.describe() + ")";
    });
    return fault;
}

std::optional<std::string> teamRecordFault(const Value& team) {
    if (!team.isTable()) return std::string("it is no record (") + team.kindName() + ")";
    // This is what tells a list of teams from a single team, both of which can lie under a device
    // key.
    if (team.asTable().isSequence()) return std::string("it is a list, not a record");
    for (std::string_view member : kIdLists)
        if (auto fault = heroIdListFault(team.get(Value(member))))
            return std::string(member) + " " + *fault;
    // For `plan` just the kind is tested; its entries are not looked at.
    const Value plan = team.get("plan");
    if (!plan.isNil() && !plan.isTable())
        return std::string("plan is no list (") + plan.kindName() + ")";
    return std::nullopt;
}

std::optional<Value> readStoredTeam(std::string_view key) {
    const Value stored = userdata::getLocalData(key);
    // An absent team is normal and stays silent; the warning below is for a value that is there
    // but malformed.
    if (stored.isNil()) return std::nullopt;
    if (auto fault = teamRecordFault(stored)) {
        logf(LogLevel::Warn, kTag, "the team stored under {} is ignored: {}", key, *fault);
        return std::nullopt;
    }
    return stored;
}

Value readStoredTeamList(std::string_view key) {
    const Value stored = userdata::getLocalData(key);
    if (stored.isNil()) return makeTable();
    const ::Table* list = stored.tablePtr();
    std::optional<std::string> fault;
    if (!list || (!list->empty() && !list->isSequence())) {
        fault = std::string("it is no list (") + stored.kindName() + ")";
    } else {
        list->forEachIndex([&](int64_t i, const Value& team) {
            // One bad team is enough to give up the whole list, so the teams after it are skipped
            // and the fault keeps the position of the first.
            if (fault) return;
            if (auto f = teamRecordFault(team)) fault = "team " + std::to_string(i) + ": " + *f;
        });
    }
    if (fault) {
        logf(LogLevel::Warn, kTag, "the teams stored under {} are ignored: {}", key, *fault);
        return makeTable();
    }
    return stored;
}

void SHjudgeLocalData(std::string_view key) {
    const Value stored = userdata::getLocalData(key);
    const ::Table* list = stored.tablePtr();
    // A single team record (the device team) and what does not read stay as they are.
    if (!list || !list->isSequence()) return;
    bool teams = true;
    list->forEachIndex(
        [&](int64_t, const Value& team) { teams = teams && !teamRecordFault(team); });
    if (!teams) return;
    // Without a data model nobody can tell what is owned: the host answers nothing then (and nil
    // for a hero not owned), so a probe with an id no hero has tells the two apart.
    const auto& getCard = host().getCard;
    if (!getCard || !getCard(Value(int64_t{0}))) return;

    Value kept = makeTable();
    std::vector<std::string> removed;
    size_t dropped = 0;
    list->forEachIndex([&](int64_t, const Value& team) {
        bool changed = false;
        // The copy takes the pruned lists while `team` stays as read, so the size comparison below
        // is against the stored lists.
        Value checked = team.deepCopy();
        for (std::string_view member : kIdLists) {
            const Value ids = team.get(Value(member));
            // An absent member stays absent instead of turning into an empty list.
            if (!ids.isTable()) continue;
            Value owned = ownedIds(ids, getCard, removed);
            changed = changed || owned.asTable().size() != ids.asTable().size();
            checked.set(Value(member), owned);
        }
        const ::Table* heros = checked.get("heros").tablePtr();
        // A team is dropped only if this pass took something from it: heros {5, 6} without 5 stays
        // as {6}, heros {5} without 5 goes, and a team that was already empty with nothing removed
        // is kept.
        if (changed && (!heros || heros->empty())) {
            ++dropped;
            return;
        }
        kept.asTable().append(checked);
    });
    // With nothing lost the key is not written at all.
    if (removed.empty()) return;
    std::string names;
    for (const std::string& id : removed)
        names += (names.empty() ? "" : ", ") + id;
    logf(LogLevel::Warn, kTag, "{}: heroes no longer owned taken out ({}); {} team(s) dropped", key,
         names, dropped);
    userdata::setLocalData(key, kept);
}

std::string accountKey(std::string_view keyTemplate) {
    Value accountId = hostPlayer().get("accountId");
    // Text ids are as good as whole numbers here; anything else falls back to account 0.
    if (!accountId.isIntegral() && !accountId.isString()) {
        logf(LogLevel::Warn, kTag, "the player record has no account id; {} is kept for account 0",
             keyTemplate);
        accountId = Value(int64_t{0});
    }
    return userdata::keyWith(keyTemplate, accountId);
}

void addSelectHerosEasy(Table& table) {
    table.setFunction(kModule, "SHTeamDataFormat", [](Args) { return SHTeamDataFormat(); });
    // (key)
    table.setFunction(kModule, "SHjudgeLocalData", [](Args args) {
        const Value key = margs::at(args, 0);
        if (key.isString()) SHjudgeLocalData(key.asString());
    });
}

}  // namespace uieasy
