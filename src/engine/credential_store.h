#pragma once
// The credential store: secrets (saved passwords) by key, in a protected store or nowhere.
//
// The desktop uses the Secret Service when one answers at run time; without a protected store
// nothing is saved and set() says so, so the caller can tell the player. No implementation ever
// writes a secret into the key-value store, a file or a log.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class CredentialSave { Saved, NotSaved };

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // True when set() keeps secrets beyond this process.
    virtual bool isProtected() const = 0;
    virtual std::optional<std::string> get(std::string_view key) = 0;
    virtual CredentialSave set(std::string_view key, std::string_view secret) = 0;
    // Removing an absent entry succeeds.
    virtual bool clear(std::string_view key) = 0;
};

// For tests: secrets in memory, as a protected store would keep them.
class MemoryCredentialStore final : public CredentialStore {
public:
    bool isProtected() const override { return true; }
    std::optional<std::string> get(std::string_view key) override;
    CredentialSave set(std::string_view key, std::string_view secret) override;
    bool clear(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// No protected store: nothing is kept, every get() is empty.
class NoCredentialStore final : public CredentialStore {
public:
    bool isProtected() const override { return false; }
    std::optional<std::string> get(std::string_view) override { return std::nullopt; }
    CredentialSave set(std::string_view, std::string_view) override {
        return CredentialSave::NotSaved;
    }
    bool clear(std::string_view) override { return true; }
};

// The desktop's Secret Service, or null when no service answers (no session bus, no keyring).
std::unique_ptr<CredentialStore> openSecretServiceStore();

// The client's store: the Secret Service when it answers on first use, else NoCredentialStore.
CredentialStore& credentialStore();
// Replaces the client's store (tests install a MemoryCredentialStore or NoCredentialStore).
void setCredentialStore(std::unique_ptr<CredentialStore> store);

}  // namespace engine
