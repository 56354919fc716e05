#pragma once
// The bag's rules apart from its widgets: which tab and section an item goes to, the order of a
// section, the entry keys (a stacked item's id, "t" treasure, "g" gem, "r" timed entry), the
// buttons of an entry, the timed chest's day rule, the use decision and the count limits of the
// bag's dialogs, and the change test of a refresh. Everything here reads the design tables and
// what the caller passes; nothing sends or shows anything.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace bag {

enum class Order { ByKey, QualityUp, QualityDown, Treasure, Gem };

// A section's title argument: none, an item quality (its "quality_color" text) or a hero
// qualification (its letter).
enum class TitleArg { None, Quality, Qualification };

struct Section {
    std::string_view tab;
    int index = 1;
    std::string_view titleKey;
    TitleArg argKind = TitleArg::None;
    int64_t arg = 0;  // the section key of its types (1 when the types have no key)
    Order order = Order::ByKey;
    std::vector<int64_t> itemTypes;
};

// The six tabs, in the order of their buttons.
inline constexpr std::string_view kTabs[] = {"btn_xiaohao", "btn_jianghun", "btn_zhuangbei",
                                             "btn_canpian", "btn_baowu",    "btn_baoshi"};
// The feature a tab needs, 0 for none.
int64_t tabFeature(std::string_view tab);

// Every section in table order.
const std::vector<Section>& sections();
// The section of an item type and section key; null for one no section takes.
const Section* getShowTagAndIdx(int64_t itemType, int64_t sectionKey);
// The section key of an item by its row: the hero's qualification for hero fragments (15 when
// the hero has no attribute row), the quality for gems, equipment and its fragments, else 1.
int64_t sectionKeyOf(const Value& itemRow);
// The section title text.
std::string sectionTitle(const Section& section);

// One icon of the list.
struct BagEntry {
    Value key;  // item id, or "t"/"g"/"r" followed by the instance id or timed key
    int64_t quality = 0;
    Value instanceId;  // nil for a stacked item
    Value itemId;
};

// What a key stands for: the item and, for an instance, its id and kind.
struct ItemConfig {
    Value itemId;
    Value otherId;
    std::string type;  // "Treasure", "Gem", "Recharge" or empty
};

// What the bag lists: the item counts and copies of the treasure, free gem and timed records.
struct BagSources {
    Value items;      // item id -> count
    Value treasures;  // instance id -> treasure record (slot 2 the treasure id)
    Value gems;       // gem id -> gem record (`itemId`, 5 in the record, the item id)
    Value timed;      // timed key -> entry (1 start, 2 item id, 3 last day text, 4 openings)
};

// The timed entries that are tables; other values are no entries.
Value timedEntries(const Value& record66);
// The item id of a treasure or gem record; nil without one.
Value treasureItemId(const Value& record);
Value gemItemId(const Value& record);

// getItemConfig.
ItemConfig getItemConfig(const Value& key, const BagSources& sources);

// tab -> section index -> ordered entries; only sections with entries are present.
using SortedItems = std::map<std::string, std::map<int, std::vector<BagEntry>>, std::less<>>;
SortedItems sortItemsData(const BagSources& sources);

// Whether entry a goes before entry b in a section of that order (a strict weak ordering: every
// order ends in the key's text).
bool entryBefore(Order order, const BagEntry& a, const BagEntry& b);

// The buttons of an entry.
enum class Button { None, Sell, Use, Details, Synth };
enum class Panel { Common, Treasure, Gem };
struct Buttons {
    Panel panel = Panel::Common;
    Button left = Button::None;
    Button right = Button::None;
};
// The selected key, its item row and, for a timed entry, its record.
Buttons buttonsFor(const Value& key, const Value& itemRow, const Value& timedRecord = Value());
// The string key of a button's label.
std::string_view buttonLabel(Button button);
// The item's unit sale price; nothing when it cannot be sold.
std::optional<double> salePrice(const Value& itemRow);

// The timed chest: attribute6 above 0 on a TreasureChest.
bool isTimedChest(const Value& itemRow);
// Field 3 of the entry equals today's date text (or is that date as a whole number).
bool openedToday(const Value& timedRecord, std::string_view today);
// The day's wait as the chest's count-down line and its refusal show it: whole hours when at
// least one remains, else whole minutes.
struct Wait {
    bool hours = false;
    int64_t amount = 0;
};
Wait waitUntil(int64_t seconds);

// The gem cap of the design table (GEM_MAX_NUM, 500 without the row) and the gems held.
int64_t gemCap();
int64_t gemCount(const Value& record44);

// The key item a chest needs (attribute4, numbers and numeric texts), nothing for none.
std::optional<int64_t> chestKey(const Value& itemRow);

// The player's state the use decision reads.
struct UseState {
    Value key;  // the selected key
    Value itemId;
    Value itemRow;
    Value timedRecord;  // nil unless an "r" key
    double owned = 0;   // the entry's count
    double keysOwned = 0;
    int64_t gems = 0;
    int64_t gemCap = 500;
    std::string today;  // the device's date text
    int64_t secondsToMidnight = 0;
    int64_t now = 0;
    int64_t playerLevel = 0;
    Value frames;  // record 35
    Value titles;  // record 71
};

// The first step of using a selected entry.
struct UseStep {
    enum class Kind { Tip, ChooseDialog, UseDialog, SendUse, SendFrame, SendTitle } kind;
    std::string tipKey;
    std::vector<Value> tipArgs;
    Value id;  // the frame or title granted
};
UseStep decideUse(const UseState& state);

// The local date text "[%Y-%m-%d]" of a moment in the device's zone.
std::string deviceDateText(int64_t unixSeconds);
// Whether the device's date of now is on or after the date of the moment.
bool deviceDayReached(int64_t now, int64_t moment);

// The count dialogs.
enum class Dialog { Use, Choose, Sell, Synth };
struct Limits {
    int64_t lower = 1;
    int64_t upper = 0;
    int64_t start = 1;
    // The opening check: a tip that closes the dialog at once, or the single ore used without it.
    std::string closeTip;
    bool useAtOnce = false;
};
struct LimitInput {
    double owned = 0;      // the item's count
    double keysOwned = 0;  // the key's count when the chest needs one
    int64_t gems = 0;
    int64_t gemCap = 500;
    bool timed = false;  // a Recharge entry opened with its timed key
};
Limits limitsFor(Dialog dialog, const Value& itemRow, const LimitInput& input);
int64_t clampCount(const Limits& limits, int64_t count);

struct StepStates {
    bool minus = false;
    bool plus = false;
    bool ten = false;
    bool max = false;
};
StepStates stepStates(const Limits& limits, int64_t count);

// The keys whose entries are new or changed against the last snapshot: a count that differs, or
// a record with another number of fields, a plain field that differs or a list field of another
// length (list contents are not compared).
std::vector<Value> changedKeys(const Value& before, const Value& after);
// The snapshot of the sources by entry key.
Value snapshot(const BagSources& sources);

}  // namespace bag
