/*
 * Turns raw guild record tables into sorted lists and works out the limits and texts the warehouse
 * screens show. Store and donation records pass through keyId and whole, which reduce bad keys and
 * amounts to 0, before they are ordered by item quality from the item table. The two maximum
 * functions feed a Counter, which keeps a chosen count within its bounds. Journal data goes
 * through journalEntries first, because journalRows relies on its newest-first order. Apart from
 * Counter, nothing here keeps state between calls.
 */
#include "views/city/guild/guild_warehouse_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "base/clock.h"
#include "config/tsv.h"
#include "uieasy/item_easy.h"
#include "utils/langtool.h"
#include "utils_ui/ui/richtext.h"

namespace guild_warehouse {

namespace {

int64_t quality(int64_t itemId) {
    return tsv::commonRow("item", Value(itemId)).getInt("itemQuality", 0);
}

// A record key as an id: a number, or a text of digits as the sample writes them.
int64_t keyId(const Value& key) {
    if (key.isNumber()) return key.toInt();
    if (!key.isString()) return 0;
    int64_t id = 0;
    for (const char ch : key.asString()) {
        // The limit is tested before the multiplication, so appending one more digit cannot
        // overflow. Any other character, a minus sign included, makes the whole key 0, which
        // callers drop.
        if (ch < '0' || ch > '9' || id > std::numeric_limits<int64_t>::max() / 10 - 10) return 0;
        id = id * 10 + (ch - '0');
    }
    return id;
}

int64_t whole(const Value& v) {
    return v.isNumber() ? static_cast<int64_t>(std::floor(v.toNumber())) : 0;
}

// floor(a / b) for a price per item; a price of 0 or less limits nothing.
double perItem(double amount, double price) {
    // Infinity lets the cap passed to atMost decide alone, and the division by zero is never
    // reached.
    if (price <= 0) return std::numeric_limits<double>::infinity();
    return std::floor(amount / price);
}

// Rounds the cap down and turns a negative result into 0, so an overdrawn allowance gives no
// count.
int64_t atMost(double value, double cap) {
    const double m = std::min(value, std::floor(cap));
    return m <= 0 ? 0 : static_cast<int64_t>(m);
}

}  // namespace

// Higher quality comes first, then the larger count; the lower id settles ties so that equal
// stacks keep a fixed place between redraws.
bool storeOrder(const Entry& a, const Entry& b) {
    const int64_t qa = quality(a.itemId);
    const int64_t qb = quality(b.itemId);
    if (qa != qb) return qa > qb;
    if (a.count != b.count) return a.count > b.count;
    return a.itemId < b.itemId;
}

Store storeEntries(const Value& record, const Value& playerId, bool leader) {
    Store out;
    std::vector<int64_t> asked;
    // The player's requests are gathered before the store is walked, since each entry takes its
    // state as it is built. For a leader this is skipped, so no entry is marked and pending stays
    // false.
    if (!leader)
        if (const ::Table* apply = record.get("apply").tablePtr())
            apply->forEach([&](const Value&, const Value& request) {
                if (!request.isTable() || !request.get("playerId").isNumber() ||
                    request.get("playerId").toNumber() != playerId.toNumber(-1))
                    return;
                if (request.get("itemId").isNumber()) asked.push_back(request.getInt("itemId"));
                // Set even when the request has no numeric itemId, so pending can be true with no
                // entry marked.
                out.pending = true;
            });
    if (const ::Table* store = record.get("store").tablePtr())
        store->forEach([&](const Value& key, const Value& count) {
            const int64_t id = keyId(key);
            if (id <= 0) return;
            Entry e;
            e.itemId = id;
            // Entries with a count of 0 stay in the list, unlike in donatable.
            e.count = whole(count);
            if (std::find(asked.begin(), asked.end(), e.itemId) != asked.end())
                e.state = ApplyType::Ing;
            out.entries.push_back(e);
        });
    std::sort(out.entries.begin(), out.entries.end(), storeOrder);
    return out;
}

std::vector<Owned> donatable(const Value& items) {
    std::vector<Owned> out;
    if (const ::Table* t = items.tablePtr())
        t->forEach([&](const Value& key, const Value& count) {
            const int64_t id = keyId(key);
            if (id <= 0 || whole(count) <= 0) return;
            if (tsv::commonRow("guild_store", Value(id)).getInt("canDonate", 0) != 1) return;
            out.push_back({id, whole(count)});
        });
    std::sort(out.begin(), out.end(), [](const Owned& a, const Owned& b) {
        const int64_t qa = quality(a.itemId);
        const int64_t qb = quality(b.itemId);
        return qa != qb ? qa > qb : a.itemId < b.itemId;
    });
    return out;
}

int64_t donationMaximum(double allowanceLeft, double donateGet, double owned) {
    return atMost(perItem(allowanceLeft, donateGet), owned);
}

// With 250 coins, an allowance of 400, a cost of 60 and 9 in store, 250 / 60 rounds down to 4,
// which is below 9, so the answer is 4.
int64_t extractionMaximum(double coins, double allowanceLeft, double buyCost, double inStore) {
    return atMost(perItem(std::min(coins, allowanceLeft), buyCost), inStore);
}

// A maximum of 5 starts the count at 1; a maximum of 0 lowers the minimum to 0 too, so the count
// stays at 0 and the bounds never cross.
Counter::Counter(int64_t maximum)
    : minimum_(maximum < 1 ? maximum : 1), maximum_(maximum), count_(minimum_) {}

void Counter::plus() {
    count_ = count_ >= maximum_ ? minimum_ : count_ + 1;
}

void Counter::minus() {
    count_ = count_ <= minimum_ ? maximum_ : count_ - 1;
}

// Clamps where plus and minus wrap: at 4 of 5, a delta of 3 gives 5 and true, and the next call
// gives false because nothing moved.
bool Counter::heldStep(int64_t delta) {
    const int64_t next = std::clamp(count_ + delta, minimum_, maximum_);
    if (next == count_) return false;
    count_ = next;
    return true;
}

std::vector<JournalEntry> journalEntries(const Value& data) {
    std::vector<JournalEntry> out;
    if (const ::Table* t = data.tablePtr())
        t->forEach([&](const Value&, const Value& v) {
            if (!v.isTable() || !v.get("itemId").isNumber()) return;
            JournalEntry e;
            e.itemId = v.getInt("itemId");
            e.itemNum = whole(v.get("itemNum"));
            const Value name = v.get("playerName");
            e.playerName = name.isString() ? std::string(name.asString()) : "";
            e.type = whole(v.get("type"));
            e.logTimer = whole(v.get("logTimer"));
            e.logEndTimer = whole(v.get("logEndTimer"));
            out.push_back(std::move(e));
        });
    // Newest first; entries with the same end time keep the order in which the table was walked.
    std::stable_sort(out.begin(), out.end(), [](const JournalEntry& a, const JournalEntry& b) {
        return a.logEndTimer > b.logEndTimer;
    });
    return out;
}

std::string journalDate(int64_t unixSeconds) {
    const std::tm at = clocks::deviceLocalTime(unixSeconds);
    return fmt::format("{:04d}-{:02d}-{:02d}", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday);
}

std::string journalClock(int64_t unixSeconds) {
    const std::tm at = clocks::deviceLocalTime(unixSeconds);
    return fmt::format("{:02d}:{:02d}", at.tm_hour, at.tm_min);
}

// Puts a date row before the first entry of each day, comparing neighbours only, so unsorted
// entries would repeat dates. Days 2, 2, 1 give date(0), 0, 1, date(2), 2, where each number is an
// index into entries, valid only while that vector is unchanged.
std::vector<JournalRow> journalRows(const std::vector<JournalEntry>& entries) {
    std::vector<JournalRow> rows;
    std::string previous;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string date = journalDate(entries[i].logEndTimer);
        if (i == 0 || date != previous) rows.push_back({true, date, i});
        rows.push_back({false, "", i});
        previous = date;
    }
    return rows;
}

const char* journalAction(int64_t type) {
    switch (type) {
        case 2:
            return "ui_guild_rizhi2";
        case 3:
            return "ui_guild_rizhi3";
        // Type 1 and any unknown type share this text.
        default:
            return "ui_guild_rizhi1";
    }
}

std::string journalMarkup(const JournalEntry& e) {
    const Value row = tsv::commonRow("item", Value(e.itemId));
    // The colour goes into the markup as six hex digits, so 255, 128, 0 becomes 0xFF8000.
    const ui::Color c =
        uieasy::itemQualityColor(uieasy::NameColors::Bright, row.getInt("itemQuality", 0));
    // The name is typed by a player: one literal run.
    return fmt::format("   {}#R# {} #C0x{:02X}{:02X}{:02X}#{}x{}", richtext::escape(e.playerName),
                       langtool::getStr(Value(journalAction(e.type))), c.r, c.g, c.b,
                       richtext::escape(langtool::getStr(row.get("itemName"))), e.itemNum);
}

}  // namespace guild_warehouse
