/*
 * Joins one rank level's row with a hero's trained values to tell what can still be trained, and
 * prices a batch of trainings from such a row.
 */
#include "config/training.h"

#include <string>

namespace config {

TrainingCaps trainingCaps(const Value& peiyang, int64_t officialLevel, const Value& trans) {
    TrainingCaps caps;
    Value row = officialLevel >= 1 ? peiyang.get(officialLevel) : Value();
    if (!row.isTable()) return caps;
    caps.open = true;
    for (size_t i = 0; i < kTrainedAttrs.size(); ++i) {
        TrainedLine& line = caps.lines[i];
        // List positions start at 1, the array's at 0.
        line.value = trans.get(static_cast<int64_t>(i + 1)).toInt();
        line.cap = row.getInt(std::string(kTrainedAttrs[i]) + "Max");
        // A cap of 0 is reached by an untrained value, since 0 >= 0.
        line.atCap = line.value >= line.cap;
        caps.offered = caps.offered || !line.atCap;
    }
    return caps;
}

std::vector<ItemCount> trainingCost(const Value& peiyangRow, TrainingWay way, int64_t times) {
    std::vector<ItemCount> cost =
        itemCounts(peiyangRow.get("typeCost" + std::to_string(static_cast<int64_t>(way))));
    for (ItemCount& c : cost)
        c.count *= times;
    return cost;
}

}  // namespace config
