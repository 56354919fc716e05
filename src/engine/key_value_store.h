#pragma once
// The local key-value store: one text per key, in one SQLite file in the writable folder.
//
// Every write is its own transaction, so a crash or a killed process leaves either the old or
// the new value, never a half-written store. A file that cannot be opened or is corrupt is
// reported once (a logged error) and replaced by an empty store; when not even a new file can
// be made, the store runs in memory for this process. Callers never see an exception.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The file name of the client's store under the writable path.
    static constexpr std::string_view kFileName = "userdata.db";

    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The client's store, opened on first use under FileUtils' writable path.
    static KeyValueStore& shared();
    // Closes the shared store, so that the next shared() opens it again (tests, reload).
    static void closeShared();

    std::optional<std::string> get(std::string_view key);
    // False when the write failed; the failure is logged and the old value stays.
    bool set(std::string_view key, std::string_view text);
    // Deleting an absent key succeeds and changes nothing.
    bool erase(std::string_view key);

    const std::string& path() const { return path_; }
    // False while the store runs in memory because no file could be made.
    bool persistent() const { return persistent_; }

private:
    enum class Step { Done, Corrupt, Failed };
    bool open();
    bool openAt(const std::string& file);
    void closeDb();
    void replaceWithEmpty(std::string_view why);
    Step write(sqlite3_stmt* stmt);
    bool prepare();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* eraseStmt_ = nullptr;
    bool persistent_ = true;
    bool reported_ = false;
};

}  // namespace engine
