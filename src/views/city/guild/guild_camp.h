#pragma once
// The guild's garrison camp. CampPanel ("city.guild.guild_camp", layout "ui_guild_camp"),
// init(tab): 1 the player's own garrisons in the slots allowance 10136 gives, with their rent
// count, time and silver and the retrieve button; 2 every garrison of the guild; 3 the help log
// (log type 5), whose rows open the hero chooser with the request's filter.
// GuildSelectHeroView ("city.guild.guild_select_hero", template "template_guild_hero" of
// "ui_select_heros"), init(garrison list, filter): the player's heroes that pass the filter,
// those already garrisoned marked and inert; a tap garrisons the hero and closes the chooser.
//
// Garrisons are guild record 5 of guildExInfo: a map from "<owner>_<card id>" to
// {player, hero (the server's hero array), ext, enterTimer, rentTimes, silverShow}. The camp
// only reads it; the server adds and removes entries.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class ScrollView;
class Widget;
}  // namespace engine

namespace guild_camp {

inline constexpr int64_t kGarrisonRecord = 5;
inline constexpr int64_t kSlotsTimesId = 10136;
inline constexpr int64_t kHelpLogType = 5;
inline constexpr int64_t kDefaultRetrieveSeconds = 1800;
// Slots of the server's hero array (from 1).
inline constexpr int64_t kHeroCardId = 1;
inline constexpr int64_t kHeroQuality = 4;
inline constexpr int64_t kHeroLevel = 5;

struct Garrison {
    Value key;
    int64_t cardId = 0;
    // The lender's player id; 0 when it is no whole number.
    int64_t owner = 0;
    Value entry;
    int64_t level() const;
};

// Keys in a fixed order: whole numbers first by value, then texts.
bool keyBefore(const Value& a, const Value& b);

// The garrisons of the record by ascending key; values that are not records and keys without a
// card id are skipped (the latter logged).
std::vector<Garrison> garrisons(const Value& record);
// The player's own garrisons, in key order, at most `slots` of them.
std::vector<Garrison> ownGarrisons(const std::vector<Garrison>& all, int64_t me, size_t slots);
// The all tab's order: own garrisons by level, then card id, both from the highest; then the
// other members' by key.
std::vector<Garrison> allTabOrder(std::vector<Garrison> all, int64_t me);

// The wait after garrisoning: GUILD_GARRISON_CAN_RETRIEVE in force, else 1800.
int64_t retrieveWait();
// Whether a garrison entered at enterTimer may be taken back at now.
bool canRetrieve(const Value& enterTimer, int64_t now, int64_t wait);

struct HelpEntry {
    Value key;
    Value player;
    int64_t job = 0;
    int64_t quality = 0;
    int64_t combo = 1;
};
// The requirement of a help task's garrison slot (position 4 of rolesInfo, position 7):
// {quality, combo}, {0, 1} when absent.
std::pair<int64_t, int64_t> helpRequirement(const Value& task);
// The help log reply's entries by key: records with a `player` record only.
std::vector<HelpEntry> helpEntries(const Value& data);

// Whether the combo type (a number or a list) lists the combo.
bool comboListed(const Value& comboType, int64_t combo);
// Whether the hero (its CardKVData and card row) passes the chooser filter; ownGarrisoned are the
// card ids the player has garrisoned.
bool passesFilter(int64_t cardId, const Value& kv, const Value& cardRow, const Value& filter,
                  const std::set<int64_t>& ownGarrisoned);

struct ChooserEntry {
    int64_t cardId = 0;
    bool garrisoned = false;
    int64_t level = 0;
};
// Not garrisoned first, then level from the highest, then card id from the highest.
void sortChooser(std::vector<ChooserEntry>& entries);

}  // namespace guild_camp

class CampPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CampPanel> RESOURCE_FILENAME{"ui_guild_camp"};
    static constexpr std::string_view kViewName = "city.guild.guild_camp";
    static constexpr std::string_view kRetrieve = "guildCamp/retrieveGarrison";
    static constexpr std::string_view kHelpLog = "guildFunctionLog/getFunctionLog";
    static constexpr std::string_view kHerosChange = "guild_camp_heros_change";
    static constexpr int kMyTab = 1;
    static constexpr int kAllTab = 2;
    static constexpr int kHelpTab = 3;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void chooseTab(int tab);
    int tab() const { return tab_; }
    // Redraws the own and all tabs from guild record 5.
    void refreshGarrisons();
    void tapSlot(size_t slot);
    void tapRetrieve(size_t slot);
    void tapHelp(size_t row);

    size_t slotCount() const { return slots_.size(); }
    engine::Widget* slot(size_t i) const { return slots_[i].get(); }
    // The all tab's entries in their order; the help tab's rows.
    std::vector<engine::Widget*> allEntries() const;
    const std::vector<guild_camp::HelpEntry>& helpRows() const { return help_; }

private:
    void pulseEmptySlot(size_t i);
    void drawSlot(size_t i, const guild_camp::Garrison* garrison, int64_t now);
    void drawAll(const std::vector<guild_camp::Garrison>& all);
    void showHelp(const Value& data);
    Value ownList() const;

    engine::Button* btnRule_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    std::vector<engine::Button*> tabs_;
    std::vector<engine::Widget*> pages_;
    engine::Node* nodeSlots_ = nullptr;
    engine::Widget* templateSlot_ = nullptr;
    engine::ScrollView* svAll_ = nullptr;
    engine::Widget* templateAll_ = nullptr;
    engine::ListView* liHelp_ = nullptr;
    engine::Widget* templateHelp_ = nullptr;

    int tab_ = kMyTab;
    std::vector<Ref<engine::Widget>> slots_;
    // The garrison each slot shows (nil for an empty one).
    std::vector<Value> slotKeys_;
    std::vector<Value> slotEnter_;
    std::vector<int64_t> slotCards_;
    // The all tab's widgets by garrison key text, kept while the garrison exists, and the order.
    std::map<std::string, Ref<engine::Widget>> allWidgets_;
    std::vector<std::string> allOrder_;
    std::vector<guild_camp::HelpEntry> help_;
};

class GuildSelectHeroView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildSelectHeroView> RESOURCE_FILENAME{"ui_select_heros"};
    static constexpr std::string_view kViewName = "city.guild.guild_select_hero";
    static constexpr std::string_view kGarrison = "guildCamp/garrsion";

    void bindNodes() override;
    void onCreate(Args args) override;

    // Position tab: 0 all, 1 front, 2 middle, 3 rear.
    void choosePosition(int pos);
    void tapHero(int64_t cardId);
    // The cells in their order (all of them; those of other positions are out of sight).
    const std::vector<guild_camp::ChooserEntry>& entries() const { return entries_; }
    engine::Widget* cell(int64_t cardId) const;

private:
    void build(const Value& list, const Value& filter);

    engine::Button* btnEnd_ = nullptr;
    std::vector<engine::Button*> posButtons_;
    engine::ScrollView* grid_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::vector<guild_camp::ChooserEntry> entries_;
    std::map<int64_t, Ref<engine::Widget>> cells_;
    std::map<int64_t, int64_t> positions_;
};
