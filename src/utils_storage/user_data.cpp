#include "utils_storage/user_data.h"

#include <vector>

#include "base/error_hook.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/credential_store.h"
#include "engine/key_value_store.h"
#include "utils/foo/func.h"

namespace userdata {

namespace {

constexpr std::string_view kTag = "[userdata]";

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

std::string slotKey(std::string_view prefix, int slot) {
    return std::string(prefix) + std::to_string(slot);
}

std::string nameKey(int slot) {
    return slotKey("account", slot);
}

// The credential entry of a slot; also the key an older installation used in the key-value
// store.
std::string passwordKey(int slot) {
    return slotKey("password", slot);
}

Value& bindingRuntime() {
    static Value map;
    return map;
}

std::optional<std::string> textOf(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return std::nullopt;
}

// A slot's password as read: from the protected store, or, while the protected store refuses
// to take it, still from an older installation's key-value entry.
struct SlotPassword {
    std::optional<std::string> password;
    bool onlyLegacy = false;  // held by the key-value entry alone
};

// Moves a slot's password out of the key-value store: into the protected store when there is
// one and it has no entry of its own, else nowhere. The entry is erased only once the password
// is safe elsewhere (or there is no protected store to keep it): a protected store that refuses
// the save leaves it where it is, and it is used as it stands.
SlotPassword takeLegacyPassword(int slot) {
    const std::string key = passwordKey(slot);
    auto& credentials = engine::credentialStore();
    std::optional<std::string> current = credentials.get(key);
    if (!store().get(key)) return {current};
    std::optional<std::string> legacy = textOf(getLocalData(key));
    if (!current && legacy && !legacy->empty() && credentials.isProtected()) {
        if (credentials.set(key, *legacy) != engine::CredentialSave::Saved) {
            logf(LogLevel::Warn, kTag,
                 "the protected store did not take the old password entry of slot {}; it stays",
                 slot);
            return {legacy, true};
        }
        current = legacy;
    }
    if (!store().erase(key)) {
        logf(LogLevel::Error, kTag, "could not erase the old password entry of slot {}", slot);
    }
    return {current};
}

// False when the password is kept nowhere (no protected store, or it refused).
bool storePassword(int slot, const std::optional<std::string>& password) {
    auto& credentials = engine::credentialStore();
    const std::string key = passwordKey(slot);
    if (!password || password->empty()) {
        credentials.clear(key);
        return true;
    }
    if (credentials.set(key, *password) == engine::CredentialSave::NotSaved) {
        logf(LogLevel::Debug, kTag, "the protected store keeps no password; slot {} has none",
             slot);
        credentials.clear(key);
        return false;
    }
    return true;
}

// The old installation's entry of a slot follows its account: kept under the slot while the
// password is held there alone, erased otherwise.
void placeLegacyPassword(int slot, const std::optional<std::string>& legacy) {
    if (legacy) {
        setLocalData(passwordKey(slot), Value(*legacy));
    } else if (store().get(passwordKey(slot))) {
        store().erase(passwordKey(slot));
    }
}

}  // namespace

std::string keyWith(std::string_view keyTemplate, const Value& id) {
    const std::string text = id.isString() ? std::string(id.asString()) : numberToText(id);
    std::string out(keyTemplate);
    size_t pos = out.find("%s");
    if (pos == std::string::npos) return out + text;
    return out.replace(pos, 2, text);
}

Value getLocalData(std::string_view key, const Value& def) {
    std::optional<std::string> text = store().get(key);
    if (!text || text->empty()) return def;
    Result<Value> decoded = jsonDecode(*text);
    if (!decoded) {
        logf(LogLevel::Warn, kTag, "value of {} is not JSON ({}); using the default", key,
             decoded.error().message);
        return def;
    }
    if (decoded->isNil()) return def;
    return keyToNumber(*decoded);
}

void setLocalData(std::string_view key, const Value& value) {
    if (value.isNil()) {
        store().erase(key);
        return;
    }
    store().set(key, jsonEncode(keyToString(value)));
}

Value getTodayData(std::string_view key, const Value& def, timetool::HourMin freshTime) {
    Value stored = getLocalData(key);
    // The day key reads as a number, so it comes back as one.
    Value day = stored.get(numericKey(Value(timetool::getTodayStrByFreshTime(freshTime))));
    return day.isNil() ? def : day;
}

void setTodayData(std::string_view key, const Value& value, timetool::HourMin freshTime) {
    if (value.isNil()) {
        store().erase(key);
        return;
    }
    if (value.isTable()) {
        Value current = getTodayData(key);
        if (!current.isNil() && !current.isTable()) {
            throw ClientError("userdata: key(" + std::string(key) +
                              ") already exists and was not table");
        }
    }
    Ref<Table> days = Table::make();
    days->set(Value(timetool::getTodayStrByFreshTime(freshTime)), value);
    setLocalData(key, Value(std::move(days)));
}

std::string getUserKey(std::string_view key) {
    return std::string(key);
}

void setSDKAccountBindingLocal(int slot, const Value& value) {
    Value record = getLocalData(KEY.AUTO_ACCOUNT_RECORD, makeTable());
    if (!record.isTable()) record = makeTable();
    record.set(Value(slotKey("account", slot)), slot == 1 || slot == 2 ? Value("ok") : value);
    setLocalData(KEY.AUTO_ACCOUNT_RECORD, record);
}

void setSDKAccountBindingRuntime() {
    if (!bindingRuntime().isTable()) bindingRuntime() = makeTable();
}

Value accountBindingRuntime() {
    return bindingRuntime();
}

std::string getAccountName(int slot) {
    return textOf(getLocalData(nameKey(slot))).value_or(std::string());
}

std::optional<std::string> getAccountPassword(int slot) {
    return takeLegacyPassword(slot).password;
}

SavedAccount getAccount(int slot) {
    return {getAccountName(slot), getAccountPassword(slot)};
}

void saveLoginAccount(std::string_view name, const std::optional<std::string>& password) {
    if (name.empty()) return;
    struct Entry {
        std::string name;
        SlotPassword password;
    };
    // Every legacy entry is taken, also those of slots the list no longer reaches.
    std::vector<Entry> stored;
    bool ended = false;
    for (int slot = 1; slot <= ACCOUNT_SLOTS; ++slot) {
        SlotPassword pw = takeLegacyPassword(slot);
        std::string n = ended ? std::string() : getAccountName(slot);
        if (n.empty()) ended = true;
        if (!ended) {
            stored.push_back({std::move(n), std::move(pw)});
        } else if (pw.onlyLegacy) {
            placeLegacyPassword(slot, std::nullopt);  // no account of the list uses it
        }
    }

    if (!stored.empty() && stored.front().name == name) {
        // The same account again: keep the list, but a changed password must replace the stale
        // one, or the next automatic login fails.
        if (password && !password->empty() && password != stored.front().password.password) {
            storePassword(1, password);
            if (stored.front().password.onlyLegacy) placeLegacyPassword(1, std::nullopt);
        }
        return;
    }

    std::vector<Entry> list{{std::string(name), {password}}};
    for (auto& entry : stored) {
        if (entry.name != name) list.push_back(std::move(entry));
    }
    for (int slot = 1; slot <= ACCOUNT_SLOTS; ++slot) {
        const size_t i = static_cast<size_t>(slot - 1);
        if (i >= list.size()) break;
        const Entry& entry = list[i];
        setLocalData(nameKey(slot), Value(entry.name));
        const bool kept = storePassword(slot, entry.password.password);
        placeLegacyPassword(slot, entry.password.onlyLegacy && !kept
                                      ? entry.password.password
                                      : std::optional<std::string>());
    }
}

}  // namespace userdata
