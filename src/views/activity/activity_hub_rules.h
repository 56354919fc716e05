#pragma once
// The activity hub's rules over the running activities, without nodes: the look of each show
// type (layout and tab colours, with a festival's own display entry), which activities get a
// tab and in which order, and the page of an activity.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace activity_hub {

inline constexpr int64_t kRankingShowType = 3;
// The ranking hub's label colours, laid over the look's when a page shows.
inline constexpr int64_t kRankingChosenColour = 25;
inline constexpr int64_t kRankingOtherColour = 1;

// The look of a hub: its layout and the TEXT_COLOR entries of its tab labels (BtnColor0 not
// chosen, BtnColor1 chosen).
struct HubLook {
    std::string layout;
    int64_t BtnColor0 = 0;
    int64_t BtnColor1 = 0;
    bool operator==(const HubLook&) const = default;
};

// The look of a show type; nothing for a show type outside the table. Festivals (200, 400)
// take position 2 of the display entry of the activity of their own id as the layout when it
// names one (one that names no layout is logged and "ui_activity_jr" stays), and position 4,
// split at "|", as the two colours, each part that is no number keeping 2 or 13.
std::optional<HubLook> hubLook(int64_t showType);

// The running activities whose activity_show row lists the show type, by display order (raw
// slot 3, 0 when no number), larger first, then by id, larger first. The first-recharge
// activity 14 only while its `rewardLine` is absent or empty.
std::vector<int64_t> tabActivityIds(int64_t showType);

// The activity's page number (`contentType` of its activity_show row); nothing without one.
std::optional<int64_t> contentType(int64_t activityId);

// The tab label of an activity: its record's `title` when that is a text, else "".
std::string tabTitle(int64_t activityId);

}  // namespace activity_hub
