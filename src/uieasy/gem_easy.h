#pragma once
// The UI kit's gem helpers (module gem_easy): the player's gems (modules record 44, instance id ->
// {1 level, 2 gathered experience, 3 wash level, 4 wash experience, 5 item id, 6 attribute lines,
// 7 treasure holding it, 8 lock, 9 lock flags of the extra slots}), their active attribute
// totals, experience, order, labels and icon. A line is {1 attribute type, 2 kind (1 and 2 base,
// 3 extra), 3 value, 4 maximum, 5 quality}; extra line n is the n-th kind-3 line and is active
// from the gem level GEM_OTHER_ATTR_OPEN_LEVEL gives it. Nothing here sends a request or keeps
// state between calls.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "config/item_count.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "uieasy/item_easy.h"
#include "uieasy/table.h"

namespace uieasy {

enum class Copy { No, Yes };
enum class Mounted { Exclude, Include };
enum class WithBase { Yes, No };

struct GemList {
    Value gems;  // instance id -> record
    int64_t count = 0;
};
// The gems that are free (position 7 absent or 0), with those set in a treasure (above 0) when
// mounted is Include; a negative position 7 is never listed. Only numeric keys are gems. Nothing
// without record 44.
std::optional<GemList> gemGetData(Mounted mounted = Mounted::Exclude, Copy copy = Copy::No);
std::optional<Value> gemGetOneData(const Value& gemId, Copy copy = Copy::No);

// Attribute type id -> value summed over the base lines and the active extra lines.
std::optional<std::map<int64_t, double>> gemGetOneDataAllActiveAttr(const Value& gemId);
// The gem's total experience: its level's cumulative experience plus what it gathered, plus the
// item's base experience (`attribute1`) unless withBase is No.
std::optional<double> gemGetUpCostExp(const Value& gemId, WithBase withBase = WithBase::Yes);
// Entry i - 1 is the cumulative experience of level i, for levels 1 to the gem row's maxLevel.
std::optional<std::vector<double>> gemGetExpToTheLv(const Value& gemId);

struct GemWashSlot {
    bool isLock = false;
    bool isActive = false;
    int64_t idx = 0;      // 1-based position of the slot's extra line in the whole line list
    int64_t quality = 0;  // of the slot's own extra line; 0 without one
};
// One record per lock flag of position 9; nothing for a gem with at most one line.
std::optional<std::vector<GemWashSlot>> gemGetAttrRelated(const Value& gemId);

struct GemLines {
    std::vector<Value> base;   // kinds 1 and 2
    std::vector<Value> other;  // every other line
};
std::optional<GemLines> gemGetAllAttr(const Value& gemId);

// True, with the toast "gem_level_is_max", once the gem's level reached its maxLevel.
bool gemIsMaxLv(const Value& gemId);
// True when the player has no free gem (the toast "gem_is_empty", silent without record 44).
bool gemIsEmpty();

// Whether gem a goes before gem b: higher gem quality, lower main attribute type, higher level,
// higher wash level, more lines, locked first. Gems that cannot be looked up go after the
// others; ties compare false both ways.
bool gemSort(const Value& a, const Value& b);

// A gem's lock (position 8) or a line's lock flag (position 9): true, or a number other than 0.
bool gemFlagSet(const Value& flag);

// The experience a gem gives when eaten: its own total (gemGetUpCostExp) times
// GEM_EAT_EXP_CONVERSION, 1 without the row; not rounded.
std::optional<double> gemEatExp(const Value& gemId);
// Whether a gem may be fed to the target: free (position 7 absent or 0), unlocked, not the
// target itself.
bool gemIsFood(const Value& gemId, const Value& targetId);

struct GemProjection {
    int64_t level = 1;   // never below the gem's level
    bool atMax = false;  // the projection reached maxLevel: no more food may be marked
};
// The level the target reaches with `food` more experience: the highest level whose cumulative
// experience the held experience plus food reaches.
std::optional<GemProjection> gemProjectLevel(const Value& targetId, double food);

// One wash: of the five line slots, the active ones with a line count in total; ticked ones are
// kept (lock), the others are washed (idx: their zero-based places in the line list).
struct GemWashOrder {
    int64_t count = 0;       // kept lines
    int64_t total = 0;       // active lines
    config::ItemCount cost;  // 0 stones when every active line is kept
    std::vector<int64_t> idx;
    std::array<bool, 5> lock{};
};
GemWashOrder gemWashOrder(const Value& gemRow, const std::vector<GemWashSlot>& slots,
                          const std::vector<bool>& ticked);

// Label sets of gemRefreshAttr; a null label is left out.
struct GemBaseLabels {
    engine::Node* labName = nullptr;
    engine::Node* labValue = nullptr;
    engine::Node* labMax = nullptr;
};
struct GemExtraLabels {
    engine::Node* lab = nullptr;
    engine::Node* labMax = nullptr;
    engine::Node* imgSign = nullptr;
};
struct GemLabelStyle {
    double fontSize = 28;
    ui::Color defColor = ui::TEXT_COLOR[9];
    ui::Color unActiveColor = ui::TEXT_COLOR[9];
    NameColors xlColorStyle = NameColors::Dark;
};
// Fills the base and extra label sets from the gem's lines; leaves them as they are when the gem
// has at most one line.
void gemRefreshAttr(const Value& gemId, const std::vector<GemBaseLabels>& base,
                    const std::vector<GemExtraLabels>& extra, const GemLabelStyle& style = {});
// Shrinks the background by a line and lifts the node for a gem with one base line; puts both
// back for two. The first call remembers both on the nodes.
void gemRefreshAttrArrange(const Value& gemId, engine::Node* background, engine::Node* node);

// The gem's small icon: its quality background and its art cut out by the gem mask. The item
// icon's placeholder for an item id without a row; nothing without an item id.
Ref<engine::Node> gemCreateGemItemUI(const Value& itemId, const Value& gemId, int renderTag = 0);

struct GemUIRes {
    std::string name;
    ui::Color color;
    std::string icon;
    int64_t gemQuality = -1;
    int64_t attrType = -1;
};
// The gem's name, colour (from the bright or dark quality table) and art; nothing when the player
// lacks the gem or its item or gem row is missing.
std::optional<GemUIRes> getGemUIRes(const Value& gemId, NameColors colors = NameColors::Bright);

// The module's members in the table.
void addGemEasy(Table& table);

}  // namespace uieasy
