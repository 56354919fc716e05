/*
 * Holds the process-wide credential store, opened on first use, and the in-memory implementation.
 */
#include "engine/credential_store.h"

#include "base/log.h"

namespace engine {

std::optional<std::string> MemoryCredentialStore::get(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

CredentialSave MemoryCredentialStore::set(std::string_view key, std::string_view secret) {
    entries_.insert_or_assign(std::string(key), std::string(secret));
    return CredentialSave::Saved;
}

bool MemoryCredentialStore::clear(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

namespace {

// A function-local static is built on first call, so use during static initialisation works too.
std::unique_ptr<CredentialStore>& slot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

}  // namespace

CredentialStore& credentialStore() {
    auto& s = slot();
    // The fallback is stored as well, so the service is not tried again, nor the warning repeated,
    // until the store is replaced.
    if (!s) {
        s = openSecretServiceStore();
        if (!s) {
            logWarn("[Credentials]", "no protected store answers; passwords will not be saved");
            s = std::make_unique<NoCredentialStore>();
        }
    }
    return *s;
}

// Destroys the previous store, so references from credentialStore() dangle afterwards. Passing
// null makes the next credentialStore() call open the service again.
void setCredentialStore(std::unique_ptr<CredentialStore> store) {
    slot() = std::move(store);
}

}  // namespace engine
