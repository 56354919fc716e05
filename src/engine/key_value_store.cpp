#include "engine/key_value_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "base/log.h"
#include "engine/file_utils.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[KeyValueStore]";

bool isCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void removeStoreFiles(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(file + suffix, ec);
}

std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (open()) return;
    replaceWithEmpty(db_ ? sqlite3_errmsg(db_) : "cannot open");
}

KeyValueStore::~KeyValueStore() {
    closeDb();
}

KeyValueStore& KeyValueStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        auto path = FileUtils::instance().writablePathFor(kFileName);
        slot = std::make_unique<KeyValueStore>(path ? *path : std::string(kFileName));
    }
    return *slot;
}

void KeyValueStore::closeShared() {
    sharedSlot().reset();
}

bool KeyValueStore::open() {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return openAt(path_);
}

bool KeyValueStore::openAt(const std::string& file) {
    closeDb();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    // A rollback journal that lives only during a write keeps the store one file at rest; FULL
    // syncs the journal before the store changes, so a kill at any point rolls back cleanly.
    // secure_delete overwrites removed rows, so a value deleted from the store (a password an
    // older installation kept in the clear) does not linger in free pages of the file.
    const char* setup =
        "PRAGMA journal_mode=DELETE;"
        "PRAGMA synchronous=FULL;"
        "PRAGMA secure_delete=ON;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
        "WITHOUT ROWID;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Opening reads only the header; a check of every page finds damage before a read trips on it.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return false;
    bool ok =
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return ok && prepare();
}

bool KeyValueStore::prepare() {
    return sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &getStmt_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &setStmt_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &eraseStmt_, nullptr) ==
               SQLITE_OK;
}

void KeyValueStore::closeDb() {
    for (sqlite3_stmt** s : {&getStmt_, &setStmt_, &eraseStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::replaceWithEmpty(std::string_view whyText) {
    std::string why(whyText);  // it may point into the connection closed here
    closeDb();
    removeStoreFiles(path_);
    bool fresh = persistent_ && openAt(path_);
    if (!fresh) {
        persistent_ = false;
        if (!openAt(":memory:")) closeDb();
    }
    if (reported_) return;
    reported_ = true;
    logf(LogLevel::Error, kTag, "store {} is unreadable ({}); {}", path_, why,
         fresh ? "starting an empty one" : "no file can be made, keeping values in memory");
}

std::optional<std::string> KeyValueStore::get(std::string_view key) {
    for (int attempt = 0; attempt < 2 && getStmt_; ++attempt) {
        sqlite3_reset(getStmt_);
        sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(getStmt_);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getStmt_, 0));
            std::string out(text ? text : "",
                            static_cast<size_t>(sqlite3_column_bytes(getStmt_, 0)));
            sqlite3_reset(getStmt_);
            return out;
        }
        sqlite3_reset(getStmt_);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (!isCorruption(rc)) {
            logf(LogLevel::Error, kTag, "read failed: {}", sqlite3_errmsg(db_));
            return std::nullopt;
        }
        replaceWithEmpty(sqlite3_errstr(rc));
    }
    return std::nullopt;
}

KeyValueStore::Step KeyValueStore::write(sqlite3_stmt* stmt) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return Step::Done;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (isCorruption(rc)) return Step::Corrupt;
    logf(LogLevel::Error, kTag, "write failed: {}", sqlite3_errstr(rc));
    return Step::Failed;
}

bool KeyValueStore::set(std::string_view key, std::string_view text) {
    for (int attempt = 0; attempt < 2 && setStmt_; ++attempt) {
        sqlite3_reset(setStmt_);
        sqlite3_bind_text(setStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(setStmt_, 2, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        Step s = write(setStmt_);
        if (s != Step::Corrupt) return s == Step::Done;
        replaceWithEmpty("corrupt");
    }
    return false;
}

bool KeyValueStore::erase(std::string_view key) {
    for (int attempt = 0; attempt < 2 && eraseStmt_; ++attempt) {
        sqlite3_reset(eraseStmt_);
        sqlite3_bind_text(eraseStmt_, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        Step s = write(eraseStmt_);
        if (s != Step::Corrupt) return s == Step::Done;
        replaceWithEmpty("corrupt");
    }
    return false;
}

}  // namespace engine
