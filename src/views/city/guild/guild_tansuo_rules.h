#pragma once
// The guild exploration's rules over record 64 and its task arrays: the task state, the role
// slots, the place of a task area (kept on the device under "tspos_<area>"), the slot
// candidates and their order, the help entries and the texts of times.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "base/value.h"

namespace guild_tansuo {

inline constexpr int kAreas = 4;
inline constexpr int kSlots = 4;
inline constexpr int64_t kExploreRecord = 64;
inline constexpr int kRefreshTag = 9999;
inline constexpr int64_t kDailyTimeRow = 25;

enum class TaskState { None, NotStarted, Running, Finished };

// One exploration task array, read without trusting its shape.
struct Task {
    bool present = false;  // the entry is a list
    int64_t lv = 1;
    int64_t taskId = 0;
    int64_t stateBeginTime = 0;
    int64_t stateEndTime = 0;
    bool isEndFlag = false;
    Value rolesInfo;
    Value heros;
    Value rewards;
};
Task taskOf(const Value& entry);
TaskState stateOf(const Task& t);
// The first card id put into the task (nil when none).
Value firstHero(const Task& t);
// The task back as the array the task screen is opened with.
Value taskArray(const Task& t);

struct Slot {
    bool present = false;
    int64_t quality = 0;
    int64_t combo = 0;
    bool garrison = false;
};
std::array<Slot, kSlots> slotsOf(const Value& rolesInfo);
int presentSlots(const std::array<Slot, kSlots>& slots);

// The rewards as {item id, count}, item ids from lowest; none when `rewards` is no record.
std::vector<std::pair<int64_t, double>> rewardsOf(const Value& rewards);

// Running tasks of record 64's `task`.
int64_t runningCount(const Value& tasks);

struct Place {
    double x = 0;
    double y = 0;
    bool operator==(const Place&) const = default;
};
// The device key of an area's place.
std::string placeKey(int area);
// The area's place: the stored one when it is a record with posx and posy for the same level and
// kind and an equal (or a zero) start, else the base moved right by 0 to 400 and up by 30 to 200.
Place placeFor(const Task& t, const Value& stored, Place base, Random& random);
// The record stored for the place drawn.
Value placeRecord(const Task& t, Place p);

// Whether the card row's `comboType` (a number or a list) holds the combo type.
bool comboFits(const Value& comboType, int64_t combo);

struct Candidate {
    int64_t cardId = 0;
    Value data;         // CardKVData
    Value garrisonKey;  // nil for an own hero
    int64_t level = 0;
    int64_t star = 0;
};
// The other members' garrisons of guild record 5 that fit: not chosen, of at least the quality,
// not in play and of the combo type. Keys without "_" and values that are no records are left out.
std::vector<Candidate> garrisonCandidates(const Value& garrisons, int64_t me, int64_t quality,
                                          int64_t combo, const std::set<int64_t>& chosen);
// The own heroes (card id -> CardKVData) that fit the same way.
std::vector<Candidate> ownCandidates(const Value& heroes, int64_t quality, int64_t combo,
                                     const std::set<int64_t>& chosen);
// Level from highest, then star, then card id.
void sortCandidates(std::vector<Candidate>& list);
// The rent of a garrison hero: floor(combat power / price); nullopt without a positive price.
std::optional<int64_t> rentOf(const Value& heroArray, const Value& price);

// The help entries of the help list's reply data by key from lowest: records with a `player`,
// the member `time` left out.
std::vector<std::pair<Value, Value>> helpEntries(const Value& data);
int64_t helpsLeft(const Value& allowed, const Value& help);
// "guild_job_name_*" key of a job (a missing job reads as a member).
const char* jobKey(const Value& job);

// "hh:mm:ss" of seconds, at least 0.
std::string clockText(int64_t seconds);
// A duration of hours as "shifen" (hours and minutes) or "fenzhong" (minutes).
std::string durationText(double hours);
// The help list's remaining time: minutes or hours and minutes inside "jtts_tansuo_time".
std::string remainingText(int64_t seconds);

}  // namespace guild_tansuo
