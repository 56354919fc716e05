#pragma once
// CDManager: the local regeneration of stamina ("pveStamina") and skill points ("skillPt").
//
// Model: one timer per value, started from the server's countdown (addStatusTimers, with every
// status record of a reply) and stepped once per frame (update). A timer falls due when the
// server clock, in whole seconds, is strictly past its `cd`; it then moves `cd` to now plus its
// interval and raises the model's value by one while the value is below `maxVal`. So a step adds
// at most one point however long the client was away; the next status record sets the true
// count. The frame time is not used. Level and VIP changes refresh the maxima of running timers
// (refreshStatusTimer). Engine thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"

class ModelBase;

enum class TimerOnce { No, Yes };
enum class TimerField { interval, cd, maxVal };

struct TimerRecord {
    std::string keyStr;
    Ref<ModelBase> model;
    std::string modelName;  // for log lines
    double interval = 0;
    double cd = 0;
    double maxVal = 0;
    bool once = false;
};

class CDManager {
public:
    // The server clock in whole seconds, the clock every timer counts by.
    static double now();

    // Starts or replaces the timer of the value with cd = now + countdown (0 when absent).
    // Refused, with a log line, when the model holds no value under the name.
    void addTimer(std::string_view keyStr, const Ref<ModelBase>& model, std::string_view modelName,
                  double interval, const Value& countdown, double maxVal,
                  TimerOnce once = TimerOnce::No);
    // Steps every timer; true when a value rose.
    bool update(double dt);
    // Sets one field of an existing timer; nothing for a value without one.
    void refreshTimer(std::string_view keyStr, TimerField field, double value);
    // The timer of a value, or nothing. The time to its next point is cd - now().
    std::optional<TimerRecord> getTimerInfo(std::string_view keyStr) const;

    // For each of pveStamina and skillPt in the status record: interval and maximum from the
    // settings and tables at the player's current level and VIP level, countdown from the record.
    void addStatusTimers(const Value& status, const Ref<ModelBase>& player);
    // The same, both timers counting from `at`, a second of the server clock the caller read.
    void addStatusTimers(const Value& status, const Ref<ModelBase>& player, double at);
    // Recomputes the stamina maximum (level flag) and the skill-point maximum (VIP flag) of the
    // running timers.
    enum class LevelChanged { No, Yes };
    enum class VipChanged { No, Yes };
    void refreshStatusTimer(LevelChanged level, VipChanged vip, const ModelBase& player);
    // Activities have no timers of their own.
    void addActivityTimers(const Value&) {}

    // Interval and maximum of the two values, from the settings in force and the design tables.
    static double staminaInterval();
    static double staminaMax(const Value& level);
    static double skillPointInterval();
    static double skillPointMax(const Value& vip);

private:
    // addTimer with the clock read by the caller.
    void addTimerAt(double at, std::string_view keyStr, const Ref<ModelBase>& model,
                    std::string_view modelName, double interval, const Value& countdown,
                    double maxVal, TimerOnce once = TimerOnce::No);

    std::map<std::string, TimerRecord, std::less<>> allTimers;
};
