/*
 * Moves the player's switches from a record into the live settings tables and writes the record
 * back to local storage. Two constant lists pair each record key with a member pointer, so the
 * same two templates serve both tables. A new switch needs its field and a line in the matching
 * list.
 */
#include "uieasy/local_settings.h"

#include <stdexcept>
#include <string_view>

#include "base/log.h"
#include "def/ui_def.h"
#include "utils_storage/user_data.h"

namespace uieasy {

namespace {

constexpr std::string_view kTag = "[uieasy]";

// The switches of both tables by their record keys.
template <class Table>
struct Switch {
    std::string_view key;
    bool Table::*member;
};

constexpr Switch<ui::DisplaySettings> kDisplaySwitches[] = {
    {"musicOn", &ui::DisplaySettings::musicOn},     {"soundOn", &ui::DisplaySettings::soundOn},
    {"highFps", &ui::DisplaySettings::highFps},     {"effectOn", &ui::DisplaySettings::effectOn},
    {"shakeOn", &ui::DisplaySettings::shakeOn},     {"huajiOn", &ui::DisplaySettings::huajiOn},
    {"privacyOn", &ui::DisplaySettings::privacyOn},
};
constexpr Switch<ui::NotifySettings> kNotifySwitches[] = {
    {"wctz", &ui::NotifySettings::wctz},     {"shoptz", &ui::NotifySettings::shoptz},
    {"tlhftz", &ui::NotifySettings::tlhftz}, {"jndtz", &ui::NotifySettings::jndtz},
    {"gjzxtz", &ui::NotifySettings::gjzxtz},
};

template <class Table, size_t N>
void copySwitches(const Value& record, const Switch<Table> (&switches)[N], Table& live) {
    for (const Switch<Table>& s : switches) {
        const Value v = record.get(Value(s.key));
        // Nil and the empty text count as not set, so the live switch keeps its value without a
        // warning.
        if (v.isNil() || (v.isString() && v.asString().empty())) continue;
        // A switch is a flag; anything else in the record would turn it on or off by accident.
        if (!v.isBool()) {
            logf(LogLevel::Warn, kTag, "local setting {} is not true or false: {}", s.key,
                 v.describe());
            continue;
        }
        live.*s.member = v.asBool();
    }
}

template <class Table, size_t N>
void putSwitches(const Switch<Table> (&switches)[N], const Table& values, Value& record) {
    for (const Switch<Table>& s : switches)
        record.set(Value(s.key), Value(values.*s.member));
}

// Nil stands both for no entry and for an unusable one, so the caller handles the two alike.
Value storedSettings() {
    Value stored = userdata::getLocalData(userdata::KEY.PUSH_TEAM);
    if (stored.isNil() || stored.isTable()) return stored;
    logf(LogLevel::Warn, kTag, "the stored local settings are no record; the defaults are used");
    return Value();
}

}  // namespace

void syncLocalSettings(const Value& settings) {
    // Checked before anything is read or written, so a bad argument changes neither the tables nor
    // the storage.
    if (!settings.isNil() && !settings.isTable())
        throw std::invalid_argument("syncLocalSettings: the settings are no record");
    Value record = settings.isNil() ? storedSettings() : settings;
    if (record.isNil()) {
        // The record is filled from freshly built tables, not from the live ones, so it holds the
        // declared defaults. The live tables are not written on this path.
        record = makeTable();
        putSwitches(kDisplaySwitches, ui::DisplaySettings{}, record);
        putSwitches(kNotifySwitches, ui::NotifySettings{}, record);
    } else {
        copySwitches(record, kDisplaySwitches, ui::DISPLAY_SETTINGS);
        copySwitches(record, kNotifySwitches, ui::NOTIFY_SETTINGS);
    }
    // The whole record is stored, including keys that neither list knows and values that were
    // skipped above.
    userdata::setLocalData(userdata::KEY.PUSH_TEAM, record);
}

}  // namespace uieasy
