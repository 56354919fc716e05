#pragma once
// The UI kit's badges and badge data (module red_dot_easy): the badge sprite on any node, and
// the data that both the red-dot rules and the feature screens read: the shown daily and main
// tasks with their judgements, the weapons that can be forged or strengthened, and the progress
// and price of one hero bond. The task judgements over the player's data are here too
// (red_dot_easy_tasks.cpp), read through the kit's hosts.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "config/task_judgment.h"
#include "engine/geometry.h"
#include "uieasy/table.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace uieasy {

inline constexpr std::string_view kRedDotName = "sp_red_dot";
inline constexpr std::string_view kRedDotPicture = "3_lingsansucai_yq/tishi_hd.astc";

// The node's badge: made once (at pos, or 5 inwards from the corner opposite the node's anchor
// on its bounding box), then shown or hidden and given its drawing order and scale on every
// call. A badge keeps the position it was made at. Null for a null node.
engine::Sprite* addRedDot(engine::Node* node, std::optional<engine::Vec2> pos, bool visible,
                          int zOrder = 0, double scale = 1);

// A task's judgement as the task screen shows it: whether it can be claimed, and its current
// and target counts when its condition gives them.
struct TaskJudgement {
    bool complete = false;
    std::optional<int64_t> progress;
    std::optional<int64_t> target;
};

// What the main conditions read, gathered from the player's data.
task_judgment::MainTaskData mainTaskData();

// The task rules over the player's data. A main row is judged as its `task` row looked up again
// by `type` and `typeId` ({false} when that row is missing).
bool judgeMainCanShow(const Value& row);
TaskJudgement judgeMain(const Value& row);
bool judgeDaliyCanShow(const Value& row);
TaskJudgement judgeDaily(const Value& row);

// The shown tasks: the daily rows with their judgements, then the current step of each main
// chain with its judgement, as parallel lists.
struct TaskLists {
    std::vector<Value> dailyRows;
    std::vector<TaskJudgement> dailyJudgements;
    std::vector<Value> mainRows;
    std::vector<TaskJudgement> mainJudgements;
};
TaskLists getTaskData();
// getTaskData's "any" mode: some shown task can be claimed.
bool anyTaskClaimable();

// A weapon of the weapon lists: its row, its level (0 not forged) and what the player can pay.
struct WeaponEntry {
    Value sbId;
    Value dLocal;
    int64_t level = 0;
    bool canActive = false;
    bool canUpdate = false;
};
// One list per weapon qualification 14 to 17, each by weapon id.
using WeaponLists = std::array<std::vector<WeaponEntry>, 4>;
WeaponLists getSBData();
// getSBData's "any" mode: some weapon can be forged or strengthened.
bool anyWeaponUpgradable();

// One member of a bond: the hero first, then its partners (type 1 a hero, 2 a weapon).
struct BondMember {
    int64_t type = 1;
    Value id;  // `cardId` or `shenBingId`
    bool own = false;
    int64_t star = 0;
    int64_t level = 0;
    int64_t quality = 0;
};
struct BondProgress {
    int64_t level = 0;
    int64_t nextLevel = 1;
    bool isActive = false;
    double addition = 0;
    int64_t heroStar = 0;
    int64_t sbLevel = 0;
    bool conditionMeet = false;
    bool max = false;
    int64_t currency = 10001;
    int64_t count = 0;
};
struct BondProcess {
    std::vector<BondMember> members;
    BondProgress state;
};
// The progress of the hero's bond of that id with its `card_connection` row; nothing when the
// row is absent or the hero is not owned.
std::optional<BondProcess> getCardJBProcessData(const Value& bondId, const Value& heroId,
                                                const Value& bondRow);

void addRedDotEasy(Table& table);

}  // namespace uieasy
