/*
 * Raises regenerating model values by one point at a time between the server's status records.
 * Starting a timer resolves its interval from the settings and its maximum from the design tables,
 * then stores both with an absolute due second under the value's name in allTimers. The per-frame
 * step walks that map and writes raised values back into the model each record refers to.
 * Refreshes touch existing entries only, so a level or VIP change has no effect on a value whose
 * timer was never started.
 */
#include "models/cd_manager.h"

#include <array>
#include <cmath>

#include "base/log.h"
#include "base/number.h"
#include "base/symbol.h"
#include "config/tsv.h"
#include "models/model_base.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"

namespace {

// Each text is at once the key in the status record, in the player model and in allTimers, so the
// three must stay equal.
constexpr std::string_view kStamina = "pveStamina";
constexpr std::string_view kSkillPoint = "skillPt";
// The skill-point cap of a VIP level the allowance table does not name.
constexpr double kDefaultSkillPointMax = 20;
constexpr int64_t kSkillPointCapId = 10085;

// The names read at every status record, made once: most are past a short text's size.
struct Names {
    Symbol staminaSpeed{"PLAYER_SPEED_PVE_STAMINA"};
    Symbol skillPointSpeed{"PLAYER_SPEED_SKILL_POINTS"};
    Symbol staminaTable{"levelup_stamina"};
    Symbol staminaMax{"pve_stamina_max"};
    Symbol allowanceTable{"function_times"};
};

const Names& names() {
    static const Names n;
    return n;
}

// The allowance column of a VIP level ("timesVip3"), made once for each small level.
Value vipColumn(const Value& vip) {
    constexpr int64_t kKeptLevels = 64;
    static std::array<Value, kKeptLevels> made;
    // The range is tested before the cast to size_t, where a negative level would become a huge
    // index. Levels outside 0 to 63, and values that are not integers, get a fresh text on each
    // call.
    if (!vip.isInt() || vip.asInt() < 0 || vip.asInt() >= kKeptLevels)
        return Value("timesVip" + numberToText(vip));
    Value& column = made[static_cast<size_t>(vip.asInt())];
    if (column.isNil()) column = Value("timesVip" + numberToText(vip));
    return column;
}

double setting(const Symbol& name) {
    return easy::settingInForce(name).toNumber();
}

}  // namespace

double CDManager::now() {
    return std::floor(timetool::getTime());
}

double CDManager::staminaInterval() {
    return setting(names().staminaSpeed);
}

double CDManager::staminaMax(const Value& level) {
    const Names& n = names();
    return tsv::commonRow(n.staminaTable, level).getNumber(n.staminaMax.value());
}

double CDManager::skillPointInterval() {
    return setting(names().skillPointSpeed);
}

double CDManager::skillPointMax(const Value& vip) {
    // The column of the level itself: unlike the allowances, no fall-back to a lower level.
    Value cell =
        tsv::commonRow(names().allowanceTable, Value(kSkillPointCapId)).get(vipColumn(vip));
    // A number in the cell counts as it is, 0 included; a nil or text cell gives 20.
    return cell.isNumber() ? cell.asNumber() : kDefaultSkillPointMax;
}

void CDManager::addTimer(std::string_view keyStr, const Ref<ModelBase>& model,
                         std::string_view modelName, double interval, const Value& countdown,
                         double maxVal, TimerOnce once) {
    addTimerAt(now(), keyStr, model, modelName, interval, countdown, maxVal, once);
}

void CDManager::addTimerAt(double at, std::string_view keyStr, const Ref<ModelBase>& model,
                           std::string_view modelName, double interval, const Value& countdown,
                           double maxVal, TimerOnce once) {
    // A refusal leaves a timer already running under this name as it was.
    if (!model || model->get(keyStr).isNil()) {
        logf(LogLevel::Warn, "[cd manager]", "add timer error, no keyStr:{} in model:{} ", keyStr,
             modelName);
        return;
    }
    // A timer started again (every status record) keeps its entry and texts.
    auto it = allTimers.find(keyStr);
    if (it == allTimers.end()) {
        it = allTimers.emplace(std::string(keyStr), TimerRecord()).first;
        it->second.keyStr = std::string(keyStr);
    }
    TimerRecord& t = it->second;
    if (t.model != model) t.model = model;
    if (t.modelName != modelName) t.modelName = std::string(modelName);
    t.interval = interval;
    t.cd = at + countdown.toNumber();
    t.maxVal = maxVal;
    t.once = once == TimerOnce::Yes;
}

bool CDManager::update(double) {
    bool rose = false;
    const double t = now();
    for (auto& [name, timer] : allTimers) {
        // With cd 105 a clock of 105.9 reads as 105 and is not due; 106 is. A `once` timer is
        // never stepped here but stays in the map.
        if (timer.once || !(t > timer.cd)) continue;
        // The due time moves on even at the maximum, so after points are spent the next one comes
        // when the current interval ends, not a full interval after the spending.
        timer.cd = t + timer.interval;
        Value v = timer.model->get(name);
        if (v.isNumber() && v.asNumber() < timer.maxVal) {
            // An integer stays an integer: 7 becomes 8, not 8.0.
            timer.model->set(Value(name),
                             v.isInt() ? Value(v.asInt() + 1) : Value(v.asNumber() + 1));
            rose = true;
        }
    }
    return rose;
}

void CDManager::refreshTimer(std::string_view keyStr, TimerField field, double value) {
    auto it = allTimers.find(keyStr);
    if (it == allTimers.end()) return;
    switch (field) {
        case TimerField::interval:
            it->second.interval = value;
            break;
        // An absolute second of the server clock, not the seconds left.
        case TimerField::cd:
            it->second.cd = value;
            break;
        case TimerField::maxVal:
            it->second.maxVal = value;
            break;
    }
}

std::optional<TimerRecord> CDManager::getTimerInfo(std::string_view keyStr) const {
    auto it = allTimers.find(keyStr);
    if (it == allTimers.end()) return std::nullopt;
    // A copy: later steps do not show in it, though its model reference is still the live model.
    return it->second;
}

void CDManager::addStatusTimers(const Value& status, const Ref<ModelBase>& player) {
    addStatusTimers(status, player, now());
}

void CDManager::addStatusTimers(const Value& status, const Ref<ModelBase>& player, double at) {
    if (!player) return;
    const Table* s = status.tablePtr();
    if (!s) return;
    Value stamina = s->get(kStamina);
    // A record without a table for one value leaves that value's running timer alone. Level and
    // VIP are read from the player, so the player's own update must be merged first.
    if (stamina.isTable()) {
        addTimerAt(at, kStamina, player, "player", staminaInterval(), stamina.get("countDown"),
                   staminaMax(player->get("level")));
    }
    Value skillPt = s->get(kSkillPoint);
    if (skillPt.isTable()) {
        addTimerAt(at, kSkillPoint, player, "player", skillPointInterval(),
                   skillPt.get("countDown"), skillPointMax(player->get("vip")));
    }
}

void CDManager::refreshStatusTimer(LevelChanged level, VipChanged vip, const ModelBase& player) {
    if (allTimers.empty()) return;
    // Only the maximum changes; the running countdown goes on. A value resting at 100 of 100 rises
    // again at the next due time once the maximum is 120.
    if (level == LevelChanged::Yes)
        refreshTimer(kStamina, TimerField::maxVal, staminaMax(player.get("level")));
    if (vip == VipChanged::Yes)
        refreshTimer(kSkillPoint, TimerField::maxVal, skillPointMax(player.get("vip")));
}
