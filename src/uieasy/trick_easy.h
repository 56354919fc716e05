#pragma once
// The UI kit's trick helpers (module trick_easy): the display states of the team tricks, merged
// from the lookups `trick` (trick id -> star -> row) and `trick_part` (part id -> level -> row)
// with the player's trick records (modules record 23, trick id -> {1 star, 2 part id -> level}),
// and the trick widgets. A trick gains a star once every part reached the part level cap
// (`maxLevel`) of its current star. Nothing here sends a request or keeps state.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace engine {
class ListView;
}

namespace uieasy {

struct TrickConfig {
    std::string_view CommonStar = "common_yq/js_xx.astc";
    int64_t DefLevel = 0;
    int64_t DefStar = 0;
    std::string_view GreyStar = "common_yq/js_xx_bj.astc";
    int64_t ModuleId = 23;
};
const TrickConfig& trickGetConfig();

struct TrickPartState {
    int64_t id = 0;
    int64_t level = 0;
    int64_t maxLv = 0;
    bool isMax = false;
    bool canUp = false;
    Value result;  // the cost check of the next level; nil without a cost
};
struct TrickState {
    int64_t id = 0;
    int64_t type = -1;
    Value qualification;
    bool isActive = false;
    int64_t level = 0;
    bool isMax = false;
    bool canActive = false;
    bool canUp = false;
    bool redDot = false;
    // Unlocked: the part states; locked: the parts of the star-0 row with only their ids.
    std::vector<TrickPartState> allPart;
};
using TrickStates = std::map<int64_t, TrickState>;

// One state per trick of the lookup, by trick id; nothing when the lookup is absent or holds
// fewer than two tricks.
std::optional<TrickStates> trickDataHandler();
// Whether some state has redDot or canUp set: the trick badge.
std::optional<bool> trickAnyRedDotOrUp();
std::optional<Value> trickGetOneData(const Value& trickId);

struct TrickParts {
    std::vector<TrickPartState> parts;  // by part id
    bool anyCanUp = false;
    bool allMax = true;
};
// The part states of a part level map against the trick row of the trick's current star; parts
// without a row at their level are left out. Nothing without an argument or the part lookup.
std::optional<TrickParts> trickPartDataHandler(const Value& partLevels, const Value& trickRow);

// The states of a use type, by trick id, and the 1-based position of the selected trick (1 when
// absent). Nothing for a type that is no number or without states.
std::optional<std::pair<std::vector<TrickState>, int64_t>> trickGetTricksAccType(
    const Value& type, const Value& selectedId = Value(),
    const std::optional<TrickStates>& states = std::nullopt);
// The trick's state and the 1-based position of the part in its part list (1 when absent).
std::optional<std::pair<TrickState, int64_t>> trickGetTrickDataAndPartIndex(
    const Value& trickId, const Value& partId = Value());

struct TrickAddition {
    Value id = Value(int64_t{1});  // attribute type
    double curr = 0;
    int64_t valueType = 1;  // the part rows' value type (2 a percentage)
    std::optional<double> next;
};
enum class WithNext { No, Yes };
// The bonus of a part at a level: the increments of its levels 0 to level, and with withNext
// that plus the next level's increment.
TrickAddition trickPartAddition(const Value& partId, const Value& level,
                                WithNext withNext = WithNext::No);

struct TrickRef {
    Value id;
    Value level;
    bool isActive = false;
};
struct TrickStarOption {
    double scale = 1;
    engine::Vec2 pos{0, 0};
    engine::Vec2 offset{0, 0};
};
struct TrickIconOptions {
    double scale = 1;
    bool name = false;
    std::optional<TrickStarOption> star;
    bool quality = false;
    bool effect = false;
};
// Fills a trick cell: "node_icon", and by the options "lab_name", "node_stars",
// "lab_qualification" and the shine "sp_effect".
void trickRefreshIcon(engine::Node* cell, const TrickRef& trick,
                      const TrickIconOptions& options = {});

struct TrickDescOptions {
    double fontSize = 16;
    ui::Color color = ui::TEXT_COLOR[4];
};
// The description of the trick at its level as the node's rich text "lab_desc".
engine::Node* trickSetEffectDetail(engine::Node* node, const TrickRef& trick,
                                   const TrickDescOptions& options = {});
// The part's picture in the node's "img_icon".
void trickPartIcon(engine::Node* node, const Value& partId, const Value& level = Value());
// One attribute row per part of an unlocked trick, from the container's children or clones of
// the template, two to a line.
void trickShowPartAddition(engine::Node* container, const engine::Node* rowTemplate,
                           const TrickState& state);
// One line per star level the trick has a row for, from the list's items or clones of the
// template.
void trickRefreshAddition(engine::ListView* list, const engine::Node* lineTemplate,
                          const TrickState& state);

// A state as the record the table's members and the trick screens' arguments carry, and back.
Value trickStateRecord(const TrickState& state);
TrickState trickStateOf(const Value& record);

// The module's members in the table.
void addTrickEasy(Table& table);

}  // namespace uieasy
