#pragma once
// The UI kit's treasure helpers (module treasure_easy): the player's treasures (modules record 22,
// instance id -> {1 strengthening level, 2 treasure id, 3 hero wearing it (0 none), 4 star,
// 5 gem instance ids}), their bands, shown values, wear check, lists, order and the widgets of the
// treasure and suit screens. The treasure rules themselves (bands, star factor, suit skills) are
// those of the attribute calculator (config/treasure.h). Nothing here sends a request.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/table.h"

namespace uieasy {

struct TreasureConfig {
    int64_t MaxMasterLv = 16;
    int64_t MaxPos = 4;
    int64_t MaxStar = 5;
    int64_t ModuleID = 22;
    std::string_view PosName = "treasure_pos_";
    std::string_view PosTitleName = "treasure_pos_title_";
};
const TreasureConfig& treasureGetConfig();

struct TreasureList {
    Value treasures;  // instance id -> record
    int64_t count = 0;
};
// Only numeric keys are treasures (the record also holds `heros`). Nothing without record 22.
std::optional<TreasureList> treasureGetData(Copy copy = Copy::No);
std::optional<Value> treasureGetOneData(const Value& instanceId, Copy copy = Copy::No);

// Whether the player owns the fragments (`composeFragmentNum`) of the treasure the fragment item
// names in `attribute1`; nothing when the item, its `attribute1` or that treasure row is missing.
std::optional<bool> treasureCanPartBeSynthesized(const Value& fragmentId,
                                                 const Value& fragmentRow = Value());
// The star-0 `treasure_suit` row of the treasure's suit.
std::optional<Value> treasureGetSuitData(const Value& instanceId);
// The strengthening band row covering the level (a missing level and level 0 count as 1).
std::optional<Value> treasureGetQHData(const Value& treasureId, const Value& level = Value(1));

// (name text, value text) of one treasure attribute; nothing for a missing or unknown attribute.
using TreasureAttrText = std::optional<std::pair<std::string, std::string>>;
// The two attributes as the treasure screens show them (config::treasureShownValues) for the
// record, the player's record of the instance when none is given; nothing without it or its row.
std::optional<std::array<TreasureAttrText, 2>> treasureGetAddtion(const Value& instanceId,
                                                                  const Value& record = Value());

// Whether the owned hero's level reaches the treasure's `wearLevel` (0 when absent); a hero the
// player lacks has level 0. Below it false, with the toast when showTip. Nothing without an id.
std::optional<bool> treasureCheckEuqipLevel(const Value& treasureId, const Value& heroId,
                                            ShowTip showTip = ShowTip::No);

struct TreasureEntry {
    Value id;    // instance id, or treasure id for table rows
    Value data;  // treasure record, or `treasure` row
};
// The player's treasures worn by the hero, in the record's order.
std::vector<TreasureEntry> treasureGetBWDataInCard(const Value& heroId);
// The player's treasures whose row has the position.
std::vector<TreasureEntry> treasureGetBWDataAccPos(const Value& position);
// Every `treasure` row with the position.
std::vector<TreasureEntry> treasureGetBWLocalDataAccPos(const Value& position);

// Whether treasure a goes before treasure b: free before worn, higher qualification, lower suit
// id, higher position, higher level. Treasures that cannot be looked up go after the others
// (those without a row after those with one); ties compare false both ways.
bool treasureSort(const Value& a, const Value& b);

// The treasure's icon in the cell's "img_icon_bg" and its name in "lab_name".
void treasureSetIconAndName(engine::Node* cell, const TreasureEntry& entry);

struct SuitAdditionOptions {
    double gapY = 20;
    ui::Color defColor = ui::TEXT_COLOR[13];
    double fontSize = 30;
    ui::Color activeColor = ui::TEXT_COLOR[10];
    ui::Color unactiveColor = ui::TEXT_COLOR[22];
    std::optional<int64_t> count;  // pieces of the suit worn
};
// The 2- and 4-piece bonus lines of the suit row as the container's "lab_add_1" and "lab_add_2".
void treasureSetSuitAddition(engine::Node* container, const Value& suitRow,
                             const SuitAdditionOptions& options = {});

// The star-up comparison of the record: stars now and after, and the first attribute's values.
void treasureSetStarUp(engine::Node* panel, const Value& instanceId, const Value& record);

// The treasure icon as the suit screens show it: the quality background, a hidden frame, the level
// at the bottom and no gem marks. Nothing without an argument or the item row.
Ref<engine::Node> treasureSuitViewItemUI(const Value& instanceId, const Value& treasureId,
                                         std::optional<int> renderTag = std::nullopt);

// The treasure screens' wear effect "treasure_equip" ("stand", "t_up", "t_out", "t_upgrade"),
// hidden, playing "stand", with the name; null when it cannot be made.
Ref<engine::SkeletonAnimation> treasureEquipEffect(std::string name);

// The module's members in the table.
void addTreasureEasy(Table& table);

}  // namespace uieasy
