#pragma once
// NewbieGuideManager: the newbie guide manager ("common.newbie_guide"), made once by the view
// stack and dropped with it. It decides whether a chain of guide steps may start at a row of
// `newbie_guide`, starts chains as NewbieGuide nodes on the guide layer and keeps the running
// record: check point -> start ids of the chains that run. Screens never call it to start a
// chain; the UI kit's checkAutoGuide does, through the host that the application installs.
//
// A chain is filed before it runs its first step and leaves the record when it ends (removeGuide),
// so a chain that ends within its first step leaves nothing behind. The manager records nothing
// of finished guides itself: only the server's `guideModule` does.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "base/value.h"
#include "mvc/guide_starter.h"
#include "mvc/ui_module.h"

class NewbieGuide;

namespace newbie_guide {

inline constexpr int64_t kBattleCheckPoint = 5;

// The row of the guide id, nil without one.
Value guideRow(const Value& guideId);
// The check point of a row (`autoCheckPoint`), nothing when it has none.
std::optional<int64_t> checkPointOf(const Value& row);
// Whether one start or step condition holds for the player's data: `preGuideId`, `instanceId`,
// `cardId`, `cardIdGot`, `taskId`, `taskIdDone`, `cardLevel`, `cardSkill1`, `cardStep`,
// `itemIdGot`, `chapter1Box`, `draw`. A field of another name holds.
bool conditionHolds(std::string_view field, const Value& value, const Value& params);
// Whether every condition of the record holds (a record that is no table holds).
bool conditionsHold(const Value& conditions, const Value& params);

}  // namespace newbie_guide

class NewbieGuideManager final : public UiModule, public GuideStarter {
public:
    enum class Record { Add, Remove };

    bool checkGuideCondition(const Value& guideId, const Value& params) const override;
    // True when a chain of this check point must not start because another one runs.
    bool isInSameGuiding(std::optional<int64_t> checkPoint) const;
    void showGuide(const Value& guideId) override;
    // Takes the chain's entry (its start id under its check point) out of the running record.
    void removeGuide(const NewbieGuide& chain);
    // Adds the id to (or removes it from) the set of the check point; nothing files under 0.
    void recordGuide(std::optional<int64_t> checkPoint, int64_t guideId, Record change);
    bool isNowHasGuideOn() const override;

    // check point (0 for none) -> start ids of the running chains.
    const std::map<int64_t, std::set<int64_t>>& allGuideNodes() const { return allGuideNodes_; }

private:
    std::map<int64_t, std::set<int64_t>> allGuideNodes_;
};
