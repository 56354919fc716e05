// The Secret Service credential store (libsecret), used on the desktop when a service answers.

#include <libsecret/secret.h>

#include <algorithm>
#include <cstdlib>

#include "base/log.h"
#include "engine/credential_store.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[Credentials]";
constexpr int kProbeTimeoutMs = 1000;
constexpr const char* kSecretsName = "org.freedesktop.secrets";

const SecretSchema* schema() {
    // The schema name and the "key" attribute are what a lookup matches on, so changing either
    // leaves credentials stored earlier unfound. The null entry ends the attribute list.
    static const SecretSchema s = {
        "org.gameclient.Credential",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &s;
}

// The error's text only: libsecret never puts the secret into it.
void logFailure(std::string_view what, GError* error) {
    logf(LogLevel::Warn, kTag, "{} failed: {}", what, error ? error->message : "unknown");
    // Takes ownership of the error, so callers must not touch it afterwards. Null is accepted
    // because set() also lands here when the store call returns false without an error.
    if (error) g_error_free(error);
}

// On true the caller owns *reply and has to unref it; on false it is null. The error's text is
// dropped, as a failed call only counts as "no" in the probe.
bool callBus(GDBusConnection* bus, const char* method, GVariant* args, GVariant** reply) {
    GError* error = nullptr;
    *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", method, args, nullptr,
                                         G_DBUS_CALL_FLAGS_NONE, kProbeTimeoutMs, nullptr, &error);
    if (error) g_error_free(error);
    return *reply != nullptr;
}

// Asks the session bus, with a short time-out, whether a Secret Service runs or can be started,
// so that a desktop without one costs a second at most, once.
bool serviceAnswers() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty address counts as none, and then no connection is attempted.
    if (!address || !*address) return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return false;
    }
    bool found = false;
    GVariant* reply = nullptr;
    if (callBus(bus, "NameHasOwner", g_variant_new("(s)", kSecretsName), &reply)) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned;
        g_variant_unref(reply);
    }
    // A service that is not running still counts when the bus can start it on demand. This is
    // asked only when the name has no owner yet.
    if (!found && callBus(bus, "ListActivatableNames", nullptr, &reply)) {
        GVariantIter* iter = nullptr;
        const char* name = nullptr;
        g_variant_get(reply, "(as)", &iter);
        // "&s" borrows each name from the reply: nothing is freed per name, and the reply has to
        // stay alive until the loop ends.
        while (g_variant_iter_next(iter, "&s", &name))
            if (std::string_view(name) == kSecretsName) found = true;
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    // The session connection is shared within the process, so this gives back a reference and does
    // not close it for others.
    g_object_unref(bus);
    return found;
}

class SecretServiceStore final : public CredentialStore {
public:
    bool isProtected() const override { return true; }

    std::optional<std::string> get(std::string_view key) override {
        // A string_view need not end in a null character, which the C call relies on, so the key
        // is copied.
        std::string k(key);
        GError* error = nullptr;
        gchar* secret =
            secret_password_lookup_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
        // A failed lookup and an absent key both return nullopt; only the failure is logged.
        if (error) {
            logFailure("lookup", error);
            return std::nullopt;
        }
        if (!secret) return std::nullopt;
        std::string out(secret);
        // Memory from libsecret goes back through its own function, which wipes the secret before
        // freeing it.
        secret_password_free(secret);
        return out;
    }

    CredentialSave set(std::string_view key, std::string_view secret) override {
        std::string k(key), s(secret);
        std::string label = "gameclient " + k;
        GError* error = nullptr;
        // Storing under a key that already has an item replaces its secret. The null after the
        // key's value ends the attribute list.
        gboolean ok =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       s.c_str(), nullptr, &error, "key", k.c_str(), nullptr);
        // Do not leave a copy of the secret in freed memory.
        std::fill(s.begin(), s.end(), '\0');
        if (!ok || error) {
            logFailure("store", error);
            return CredentialSave::NotSaved;
        }
        return CredentialSave::Saved;
    }

    bool clear(std::string_view key) override {
        std::string k(key);
        GError* error = nullptr;
        // The call's result is ignored because it is also false when nothing matched. Only an
        // error counts as failure, so clearing an absent key returns true.
        secret_password_clear_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
        if (error) {
            logFailure("clear", error);
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<CredentialStore> openSecretServiceStore() {
    if (!serviceAnswers()) return nullptr;
    auto store = std::make_unique<SecretServiceStore>();
    // A lookup proves the service unlocks and answers, not only that its name is known.
    GError* error = nullptr;
    // Nothing has to be stored under the probe's key: a null result without an error passes, and
    // only an error turns the store down.
    gchar* probe =
        secret_password_lookup_sync(schema(), nullptr, &error, "key", "gameclient-probe", nullptr);
    if (probe) secret_password_free(probe);
    if (error) {
        logFailure("probe", error);
        return nullptr;
    }
    return store;
}

}  // namespace engine
