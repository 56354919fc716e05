#pragma once
// The suit screen's rules over the treasure record, free of nodes: a hero's worn treasures by
// position, the state of each slot and socket, the change map that picks the wear effects, the
// panel a selection opens, the one-click wear choice and the small readers of the screen's
// message arguments.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "uieasy/treasure_easy.h"

namespace suit {

inline constexpr int64_t kPositions = 4;

// Messages between the suit screen and its side panels.
inline constexpr std::string_view kResetCenter = "reset_suit_view_center";
inline constexpr std::string_view kResetOneSuit = "reset_suit_view_one_suit";
inline constexpr std::string_view kRefreshOneSign = "suit_view_refresh_one_sign";
inline constexpr std::string_view kSyncSelect = "suit_view_sync_select";
inline constexpr std::string_view kShowCp = "suit_view_show_cp";
// To the hero screens below.
inline constexpr std::string_view kHideCardInfo = "hide_card_info_1";
inline constexpr std::string_view kShowCardInfo = "show_card_info_1";
inline constexpr std::string_view kRefreshEquip = "card_bw_refresh_equip";

// The side panels.
inline constexpr std::string_view kInfoPanel = "city.suit_gem.suit_info";
inline constexpr std::string_view kSelectPanel = "city.suit_gem.suit_select";
inline constexpr std::string_view kUpPanel = "city.suit_gem.suit_up";
inline constexpr std::string_view kGemInfoPanel = "city.suit_gem.suit_gem_info";
inline constexpr std::string_view kGemSelectPanel = "city.suit_gem.suit_gem_select";

// The state of a treasure slot or a gem socket.
enum class Status { Default = 0, Have = 1, CanAdd = 2, GemUnOpen = 3, NoSuit = 4 };
enum class SlotKind { Treasure, Gem };

// A hero's worn treasures by the `position` of their rows (1 to 4); treasures whose row is
// missing or names no such position are left out.
using WornIndex = std::map<int64_t, uieasy::TreasureEntry>;
WornIndex indexByPosition(const std::vector<uieasy::TreasureEntry>& worn);

// Worn entries ordered by ascending position: the order of the totals' cells and of one-click
// unwear.
std::vector<uieasy::TreasureEntry> wornInPositionOrder(const WornIndex& index);

// Position -> 1 (filled since the last load) or 0 (emptied); nothing for a position that stayed
// filled, even with another treasure, or stayed empty.
std::map<int64_t, int> changeMap(const WornIndex& before, const WornIndex& now);

struct CentreStates {
    std::array<Status, kPositions> slots{};
    std::array<Status, kPositions> sockets{};
};
// The slot and socket states of a hero's worn treasures; gemsOpen: feature 311 is open.
CentreStates centreStates(const WornIndex& worn, bool gemsOpen);

// The first gem id of an entry's socket list; nil when slot 5 is no list or is empty.
Value firstGem(const Value& entry);

// The panel a selected slot or socket opens and its arguments.
struct PanelChoice {
    std::string_view view;
    std::vector<Value> args;
};
// treasureId: the instance id of the icon in the slot (or in the socket's linked slot); gemId:
// the gem id of the icon in the socket. Nothing when the route needs an icon the slot lacks.
std::optional<PanelChoice> panelFor(SlotKind kind, Status status, int64_t position,
                                    const Value& heroId, const Value& treasureId,
                                    const Value& gemId);

// One-click wear: per empty position, the free treasure (wearer exactly 0) of the highest
// qualification, then the highest strengthen level, whose `wearLevel` the hero's level reaches;
// walked by ascending instance id, so a full tie keeps the lowest id. treasures: instance id ->
// entry; rows: treasure id -> `treasure` row. Position -> instance id.
std::map<int64_t, Value> oneClickWearPicks(const Value& treasures, const Value& rows,
                                           const WornIndex& worn, double heroLevel);

// The rows of the totals' first section for n worn treasures: floor(n / 2 + 0.5).
int64_t attrRowCount(int64_t n);

// A sync message's position: 1 to 4 as given, anything else 1.
int64_t syncPosition(const Value& position);

// The fromCp of a cp record when it differs from the current cp; nothing when either is no
// number or they are equal.
std::optional<double> cpChangeFrom(const Value& record, const Value& currentCp);

}  // namespace suit
