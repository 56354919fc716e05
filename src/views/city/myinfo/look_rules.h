#pragma once
// The rules of the player's look and card, as functions of the design tables and the records
// they are given: which head frames and titles are owned and until when, the orders of the head
// lists, the countdown text, the frames' attribute sums, the profile's experience line and
// friendly-duel record. The pickers, the look screen and the profile read them; no node here.
//
// One expiry rule serves every screen: a stored frame or title value above 99999 is an expiry
// time in server seconds, any other number owns the entry for good; a value that is no number
// owns nothing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace myinfo {

// The expiry time of a stored frame or title value: nothing for a value owned for good,
// the time for a timed one. Not owned at all (`owns` false) for a value that is no number.
struct StoredOwnership {
    bool owns = false;
    std::optional<double> expiry;
};
StoredOwnership readStored(const Value& stored);

// An entry of a picker or list: the id and, for a timed entry, its expiry time.
struct LookEntry {
    int64_t id = 0;
    std::optional<double> expiry;
    bool operator==(const LookEntry&) const = default;
};
struct PickerSets {
    std::vector<LookEntry> owned;
    std::vector<int64_t> notOwned;
};

// The frame picker's blocks: the rule frames (`enableWay` not 3) whose `condition` the VIP level
// reaches, then the frames record's entries still running (a timed entry that has run out joins
// neither as owned), an entry of the record replacing a rule frame of its id; every other row
// not owned. Ids ascending within each source.
PickerSets pickerFrames(double vip, const Value& frameRecord, double now);
// The title picker's blocks: rule titles of `enableWay` 1 by official rank and 2 by VIP level,
// then the owned titles' record, as for frames.
PickerSets pickerTitles(double officialLevel, double vip, const Value& titleRecord, double now);

// The (attribute id, value) pairs of a frame's or title's attribute cell: a list of pairs, or a
// single pair read as a list of one; pairs that are not two numbers are left out.
std::vector<std::pair<int64_t, double>> attrPairs(const Value& cell);

// The attribute sums of the frames the player has (every row the picker owns), by attribute id.
std::map<int64_t, double> frameAttrSums(double vip, const Value& frameRecord, double now);

// The countdown text of a remaining time: whole days and "tian" from one day on, else
// "%02d:%02d:%02d".
std::string countdownText(double remaining);

// The heads the player owns, as the head picker lists them: the owned hero ids then the skins
// record's keys, by `itemQuality` of their item rows, higher first, then the larger id first;
// ids without an item row after those with one, larger first.
std::vector<int64_t> pickerHeads(const std::vector<int64_t>& heroIds, const Value& skinRecord);

// The look screen's pages: every candidate id with whether it is unlocked and its expiry time
// (a stored expiry, also one that has passed: the screen shows it and refuses its use).
struct LookCandidate {
    int64_t id = 0;
    bool unlocked = false;
    std::optional<double> expiry;
};
// Heads: the open handbook heroes and the skins of `card_skin`; unlocked when owned. Unlocked
// first, then higher item quality, then the smaller id; ids without an item row after those with
// one.
std::vector<LookCandidate> lookHeads(const std::vector<int64_t>& heroIds, const Value& skinRecord);
// Frames: every `card_avatar_box` row; unlocked first, then the smaller id.
std::vector<LookCandidate> lookFrames(double vip, const Value& frameRecord);
// Titles: the `card_title` rows whose column of the channel holds 1; unlocked first, then the
// smaller id.
std::vector<LookCandidate> lookTitles(double officialLevel, double vip, const Value& titleRecord,
                                      const std::string& channel);

// The profile's experience line: the level cap PLAYER_MAX_LEVEL (999 without it), the needed
// experience of the next level below it and of the current level from it on, the shown
// experience capped there; a missing row needs 0.
struct ExperienceLine {
    double shown = 0;
    double needed = 0;
    double percent = 0;
};
ExperienceLine experienceLine(double level, double exp);

// Friendly duels: statistics 45 + 51 fought, 46 + 52 won; the ratio in per cent, 0 for none.
struct DuelRecord {
    int64_t fought = 0;
    double ratio = 0;
};
DuelRecord duelRecord(const Value& statRecord);

}  // namespace myinfo
