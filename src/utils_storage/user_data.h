#pragma once
// userdata: the little the client keeps on the device, as JSON texts in the key-value store, and
// the list of the five most recent login accounts.
//
// Model: under each key the store holds the JSON text of one value. Map keys are written as texts
// and read back as numbers where they read as one, so a list {10, 20} is stored as the object
// {"1":10,"2":20} and comes back as the same list. An absent or empty text means nothing is
// stored. The account list keeps names in the key-value store ("account1" to "account5", newest
// first, no gaps) and passwords only in the protected credential store ("password1" ...). Without
// a protected store no password is kept. A password that an older installation wrote into the
// key-value store is moved into the protected store (or dropped without one) and erased; while a
// protected store refuses to take it, it stays in its entry, which follows its account when the
// list rotates.
// Engine thread only.

#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "utils/foo/time.h"

namespace userdata {

// The key names and templates; "%s" is filled with an id (keyWith).
struct Keys {
    std::string_view AUTO_ACCOUNT_RECORD = "AUTO_ACCOUNT_RECORD";
    std::string_view BANDITWORD = "BANDIT_WORD_%s";
    std::string_view BATTLE_SETTINGS = "BATTLE_SETTINGS";     // followed by 1 or 2
    std::string_view CITY_LAST_LEVEL = "CITY_LAST_LEVEL_%s";  // the level the city last saw
    std::string_view DUNGEON_PROGRESS = "DUNGEON_PROGRESS";
    std::string_view FRIEND_FOCUS_MSG_READ_RECORD = "FRIEND_FOCUS_MSG_READ_RECORD_%s";
    std::string_view FRIEND_MSG_MAX_ID = "FRIEND_MSG_COUNT_%s";
    std::string_view GAME_EVALUATION_POPUP = "GAME_EVALUATION_POPUP";  // followed by the player id
    std::string_view GG_MAX_ID = "GG_MAX_ID_%s";
    std::string_view GG_REWARD_RECORD = "GG_REWARD_RECORD_%s";
    std::string_view HAREM_TEAM = "HAREM_TEAM_%s";
    std::string_view OVERSEA_THIRD_LAST_LOGIN_CHANNEL = "OVERSEA_THIRD_LAST_LOGIN_CHANNEL";
    std::string_view PRESUPPOSITION_TEAM = "PRESUPPOSITION_TEAM_%s";
    std::string_view PUSH_TEAM = "PUSH_TEAM";
    std::string_view PVE_TEAM = "PVE_TEAM_%s";
    std::string_view PVP_ATTACK_TEAM = "PVP_ATTACK_TEAM_%s";
    std::string_view PVP_FYYW_REPLAY_MAX_ID = "PVP_FYYW_REPLAY_MAX_ID_%s";
    std::string_view PVP_ZQDJ_REPLAY_MAX_ID = "PVP_ZQDJ_REPLAY_MAX_ID_%s";
    std::string_view REPLAY_SHARE_CD = "REPLAY_SHARE_CD_%s";
};
inline constexpr Keys KEY{};

// A key template with its "%s" replaced by the id (numbers in their 14-digit form); a template
// without "%s" gets the id appended.
std::string keyWith(std::string_view keyTemplate, const Value& id);

// The decoded value under the key, map keys restored to numbers; def when nothing (or no valid
// JSON) is stored.
Value getLocalData(std::string_view key, const Value& def = Value());
// Stores the value; nil deletes the key.
void setLocalData(std::string_view key, const Value& value);

// Per-day values: the stored object maps the day key "YYYYMMDD" to that day's value. The day
// key is today's server date once the fresh time has passed, yesterday's before it.
Value getTodayData(std::string_view key, const Value& def = Value(),
                   timetool::HourMin freshTime = {});
// Stores {day key: value}, dropping every other day; nil deletes the key. With a map value, a
// stored value of the current day (at the default fresh time) that is not a map is a programming
// error and throws.
void setTodayData(std::string_view key, const Value& value, timetool::HourMin freshTime = {});

std::string getUserKey(std::string_view key);

// Platform bindings: member "account" followed by the slot of the AUTO_ACCOUNT_RECORD record.
// Slots 1 and 2 store "ok" whatever is passed; slot 3 the value (the automatic account's name).
void setSDKAccountBindingLocal(int slot, const Value& value);
// Makes sure the in-memory binding map exists; it lives until the process ends, never stored.
void setSDKAccountBindingRuntime();
// The in-memory binding map (binding flags by slot); nil before setSDKAccountBindingRuntime.
Value accountBindingRuntime();

// The account list.
inline constexpr int ACCOUNT_SLOTS = 5;

struct SavedAccount {
    std::string name;                     // empty when the slot is empty
    std::optional<std::string> password;  // nothing when none is kept
};

// The stored name of a slot (1 to 5); empty when the slot holds none.
std::string getAccountName(int slot);
// The password of a slot from the protected store. A legacy key-value entry of the slot is moved
// into the protected store and erased; without a protected store it is erased and nothing is
// returned; when the protected store refuses it, it stays and is returned.
std::optional<std::string> getAccountPassword(int slot);
SavedAccount getAccount(int slot);

// Puts a login on top of the list: a name already on it moves to slot 1 and the others shift
// down; a sixth name pushes the oldest out. A name already in slot 1 only updates its password
// when a different, non-empty one is given. An empty name changes nothing. An entry without a
// password clears its slot's password.
void saveLoginAccount(std::string_view name, const std::optional<std::string>& password);

}  // namespace userdata
