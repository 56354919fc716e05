#pragma once
// The guild warehouse's rules over its records: the warehouse entries of guild record 4 with the
// player's request marked, the donatable items, the count selector with its wrapping bounds, the
// donation and extraction maxima, and the journal's entries with their date rows.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace guild_warehouse {

inline constexpr int64_t kRecord = 4;
inline constexpr int64_t kDonateTimes = 10083;
inline constexpr int64_t kExtractTimes = 10084;

enum class ApplyType : int { No = 0, Ing = 1 };

struct Entry {
    int64_t itemId = 0;
    int64_t count = 0;
    ApplyType state = ApplyType::No;
    bool operator==(const Entry&) const = default;
};

struct Store {
    std::vector<Entry> entries;
    // The player has a request waiting (for any item).
    bool pending = false;
};

// The entries of the record's `store` in display order (item quality descending, then count in
// store descending, then item id). The player's own requests mark their items, unless the
// player heads the guild.
Store storeEntries(const Value& record, const Value& playerId, bool leader);
// True when a sorts before b in the warehouse's order.
bool storeOrder(const Entry& a, const Entry& b);

struct Owned {
    int64_t itemId = 0;
    int64_t count = 0;
};
// The held items (item id to count) whose `guild_store` row allows donating, by item quality
// descending, then item id ascending.
std::vector<Owned> donatable(const Value& items);

// Donating: floor(allowance left / coins per item), at most the count owned.
int64_t donationMaximum(double allowanceLeft, double donateGet, double owned);
// Extracting: floor(min(coins, allowance left) / price per item), at most the count in store.
int64_t extractionMaximum(double coins, double allowanceLeft, double buyCost, double inStore);

// The count of a dialog: from 1 to the maximum (both the maximum when it is below 1); plus and
// minus wrap at the ends, held steps stop there.
class Counter {
public:
    explicit Counter(int64_t maximum = 0);
    int64_t count() const { return count_; }
    int64_t minimum() const { return minimum_; }
    int64_t maximum() const { return maximum_; }
    void plus();
    void minus();
    void toMaximum() { count_ = maximum_; }
    // One step without wrapping; false at the bound.
    bool heldStep(int64_t delta);

private:
    int64_t minimum_ = 1;
    int64_t maximum_ = 0;
    int64_t count_ = 0;
};

struct JournalEntry {
    int64_t itemId = 0;
    int64_t itemNum = 0;
    std::string playerName;
    int64_t type = 1;
    int64_t logTimer = 0;
    int64_t logEndTimer = 0;
};
// The reply data's records with an `itemId`, newest `logEndTimer` first.
std::vector<JournalEntry> journalEntries(const Value& data);

struct JournalRow {
    // A date row ("%Y-%m-%d" of the device zone) or entry `entry` of the list.
    bool isDate = false;
    std::string date;
    size_t entry = 0;
};
// A date row before the first entry and before each entry of another date than the previous.
std::vector<JournalRow> journalRows(const std::vector<JournalEntry>& entries);
std::string journalDate(int64_t unixSeconds);
// "%H:%M" of the device zone.
std::string journalClock(int64_t unixSeconds);
// The action text of a journal type.
const char* journalAction(int64_t type);
// The entry's rich text: three spaces and the name as typed, the action, the item and count in
// the item's quality colour.
std::string journalMarkup(const JournalEntry& e);

}  // namespace guild_warehouse
