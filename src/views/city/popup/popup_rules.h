#pragma once
// The rules of the start-up popup queue over the design table `popup`: the order of its rows,
// the date and level gates, and the feature popups with their conditions. Pure functions of the
// rows and of the data the screen host gives (activities, module records, server events).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace popup {

// The row ids of a `popup` table in showing order: rows with a priority first, by priority and
// then id; rows without one after them, by id. Keys that are not whole numbers are left out.
std::vector<int64_t> order(const Value& rows);

// Whether the row's date window lets it show at the server time `now`: both `startTime` and
// `endTime` must be eight-digit dates (YYYYMMDD) for the window to apply; each stands for the
// device zone's midnight (standard time) that starts that day, and a row shows from the first up
// to the second, that moment included.
bool inDateWindow(const Value& row, double now);

// Whether a player of that level sees the row: a `limitLv` that is not a number is ignored.
bool levelAllows(const Value& row, int64_t level);

// What a feature popup opens: the view and its arguments; `weatherConfig` first asks
// "pvpWeather/getConfig" and passes the reply's data before the other arguments.
struct FeatureOpening {
    std::string view;
    std::vector<Value> args;
    bool weatherConfig = false;
};

// The popup of a feature id, or nothing for an id the queue does not know.
std::optional<FeatureOpening> featureOpening(int64_t funcId);

// Whether the feature's condition holds now, read through the UI kit's screen host. False for
// an unknown id.
bool featureShown(int64_t funcId);

}  // namespace popup
