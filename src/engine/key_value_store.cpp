/*
 * Keeps texts by key in a SQLite file and goes on in memory when that file is locked, damaged or
 * unusable. The constructor and flush() hand the outcome of an opening to settle(), which leaves a
 * connection, a null db_ to retry later, a recovery, or memory for the rest of the object's life.
 * Reads look in pending_ before the file, and writes join pending_ while it holds anything, so
 * what waits in memory is newer than the file. The text in why_ travels from the step that failed
 * to the one that logs it, so it must be set before recovery or queuing starts.
 */
#include "engine/key_value_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "base/clock.h"
#include "base/log.h"
#include "engine/file_utils.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[KeyValueStore]";

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF gives 5, which is SQLITE_BUSY.
int primary(int rc) {
    return rc & 0xFF;
}

// SQLITE_NOTADB, a file that is no SQLite database, counts as damage too, so such a file is moved
// aside rather than overwritten.
bool isCorruption(int rc) {
    return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
}

bool isBusy(int rc) {
    return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, so that the count belongs to the UTF-8 form;
    // using the count also keeps zero bytes inside a value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// The first free name beside the file that says it is damaged.
std::string damagedName(const std::string& file) {
    std::error_code ec;
    std::string name = file + std::string(KeyValueStore::kDamagedSuffix);
    // With "userdata.db.damaged" taken, the next name tried is "userdata.db.damaged.2". An error
    // from exists() reads as a free name, which ends the loop.
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = file + std::string(KeyValueStore::kDamagedSuffix) + "." + std::to_string(n);
    return name;
}

// Moves the file and its journal aside; false when the file could not be moved.
bool moveAside(const std::string& file, const std::string& aside) {
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return false;
    // SQLite would take a journal left under the old name as belonging to the new file and might
    // roll it back into that. A failure here does not undo the move of the store itself.
    std::error_code journal;
    if (std::filesystem::exists(file + "-journal", journal))
        std::filesystem::rename(file + "-journal", aside + "-journal", journal);
    return true;
}

// Every row of a damaged store that still reads: a walk up the keys until it meets the damage,
// then one down from the other end. Gives a note of what could not be read.
std::string readableRows(sqlite3* db, std::map<std::string, std::string, std::less<>>& rows) {
    // Collects rows until the statement ends, and is true only when it ran to the end. The last
    // key read marks where the damage stopped the walk.
    auto walk = [&](const char* sql, std::string& last) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            last = columnText(stmt, 0);
            rows.emplace(last, columnText(stmt, 1));
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    std::string up, down;
    // With keys a to e and damage at c, this walk stops after b and the next one, coming down,
    // stops after d; the note then says that the values after "b" and before "d" could not be
    // read.
    if (walk("SELECT key, value FROM kv ORDER BY key", up)) return "nothing was lost";
    walk("SELECT key, value FROM kv ORDER BY key DESC", down);
    if (rows.empty()) return "no value could be read";
    std::string lost = "the values";
    if (!up.empty()) lost += " after key \"" + up + "\"";
    if (!up.empty() && !down.empty()) lost += " and";
    if (!down.empty()) lost += " before key \"" + down + "\"";
    return lost + " could not be read";
}

// A pointer rather than a static store, so that closeShared() can destroy the store and shared()
// can build another.
std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

// An error while making the folder is not handled here: the opening that follows fails in turn,
// and settle() picks the fallback. The object is usable whatever the outcome.
KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    settle(openAt(path_));
}

// The last attempt ignores the retry time. In memory mode pendingCount() is 0, so values that have
// no file to go to cause no attempt and no report.
KeyValueStore::~KeyValueStore() {
    if (pendingCount() > 0 && !flush()) {
        std::string keys;
        for (const auto& [key, value] : pending_)
            keys += (keys.empty() ? "" : ", ") + key;
        logf(LogLevel::Error, kTag, "store {} stayed locked ({}); not written: {}", path_, why_,
             keys);
    }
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

// Call this while db_ is still the connection that failed, since its message is more precise than
// the general text for the code. Codes that are neither busy nor corruption end in Unusable.
KeyValueStore::Open KeyValueStore::fail(int rc) {
    why_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (isBusy(rc)) return Open::Busy;
    if (isCorruption(rc)) return Open::Damaged;
    return Open::Unusable;
}

// Drops any earlier connection first, then opens, sets up, checks and prepares. On failure db_ may
// stay open on purpose: recoverDamaged() reads the surviving rows through it, and the other paths
// close it.
KeyValueStore::Open KeyValueStore::openAt(const std::string& file) {
    closeDb();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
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
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Opening reads only the header; a check of every page finds damage before a read trips on it.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(check);
        return fail(rc);
    }
    rc = sqlite3_step(check);
    // quick_check answers with the single row "ok" or with rows describing problems, of which the
    // first becomes the reason. The text is copied before finalize, which ends the life of
    // SQLite's own buffer.
    std::string verdict = rc == SQLITE_ROW ? columnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        why_ = verdict;
        return Open::Damaged;
    }
    if (!prepare()) return fail(sqlite3_errcode(db_));
    return Open::Ok;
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

// Statements are finalized before their connection closes, and all pointers become null, which the
// other methods read as "no file open". Calling it twice is harmless, since finalizing a null
// statement does nothing.
void KeyValueStore::closeDb() {
    for (sqlite3_stmt** s : {&getStmt_, &setStmt_, &eraseStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::settle(Open opened) {
    switch (opened) {
        case Open::Ok:
            return;
        case Open::Busy:
            // The file stays as it is: another process is using it.
            closeDb();
            // A null db_ together with this time is what makes retryDue() open the file again
            // later, even when no write is waiting.
            nextAttempt_ = clocks::frameTime() + kRetrySeconds;
            if (!busyReported_) {
                busyReported_ = true;
                logf(LogLevel::Warn, kTag, "store {} is busy ({}); values wait in memory", path_,
                     why_);
            }
            return;
        case Open::Damaged:
            recoverDamaged();
            return;
        case Open::Unusable:
            useMemory();
            return;
    }
}

// The order matters: rows are read through the damaged connection, then it is closed, the file is
// moved, and a new one is opened under the old name. The rows go through pending_, so they survive
// in memory if the new file cannot take them.
void KeyValueStore::recoverDamaged() {
    // Copied because openAt() below can replace why_ with the reason of its own failure.
    const std::string why = why_;
    std::map<std::string, std::string, std::less<>> rows;
    const std::string lost = db_ ? readableRows(db_, rows) : "no value could be read";
    closeDb();
    const std::string aside = damagedName(path_);
    if (!moveAside(path_, aside)) {
        logf(LogLevel::Error, kTag, "store {} is damaged ({}) and cannot be moved aside", path_,
             why);
        useMemory();
    } else if (openAt(path_) != Open::Ok) {
        logf(LogLevel::Error, kTag, "store {} is damaged ({}); moved to {}, and no new file opens",
             path_, why, aside);
        useMemory();
    } else {
        logf(LogLevel::Error, kTag,
             "store {} is damaged ({}); moved to {}; {} values recovered, {}", path_, why, aside,
             rows.size(), lost);
    }
    // Values written since the damage are newer than the recovered ones.
    for (auto& [key, value] : rows) {
        // A waiting erase also counts as an entry, so a recovered row does not bring back a key
        // that was erased meanwhile.
        if (!pending_.count(key)) pending_.emplace(key, std::move(value));
    }
    if (persistent_ && !pending_.empty() && writePending() != Step::Done) {
        logf(LogLevel::Error, kTag, "the recovered values of {} wait in memory", path_);
    }
}

// One-way: nothing sets persistent_ back to true, and from here on pending_ is the whole store.
// The early return keeps the report to one line.
void KeyValueStore::useMemory() {
    closeDb();
    if (!persistent_) return;
    persistent_ = false;
    logf(LogLevel::Error, kTag,
         "store {} is unreadable ({}); no file can be used, keeping values "
         "in memory",
         path_, why_);
}

// Due when there is a connection to regain or values to write, once the frame clock has reached
// nextAttempt_. That starts at 0, and each busy outcome moves it on by kRetrySeconds.
bool KeyValueStore::retryDue() const {
    return persistent_ && (!db_ || !pending_.empty()) && clocks::frameTime() >= nextAttempt_;
}

bool KeyValueStore::flush() {
    if (!persistent_) return false;
    if (!db_) {
        Open opened = openAt(path_);
        if (opened != Open::Ok) {
            settle(opened);
            // Recovery from damage may have opened a new file, in which case the flush goes on
            // with it; whatever recovery could not write is still in pending_.
            if (!db_) return false;
        }
    }
    if (pending_.empty()) return true;
    switch (writePending()) {
        case Step::Done:
            busyReported_ = false;
            logf(LogLevel::Info, kTag,
                 "store {} is free again; the values kept in memory are written", path_);
            return true;
        case Step::Corrupt:
            // Recovery already tries to write pending_ to the new file, so an empty map afterwards
            // means success.
            recoverDamaged();
            return pending_.empty();
        case Step::Busy:
        case Step::Failed:
            nextAttempt_ = clocks::frameTime() + kRetrySeconds;
            return false;
    }
    return false;
}

KeyValueStore::Step KeyValueStore::writePending() {
    // IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
    // through the values.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        sqlite3_stmt* stmt = it->second ? setStmt_ : eraseStmt_;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        if (it->second) {
            sqlite3_bind_text(stmt, 2, it->second->data(), static_cast<int>(it->second->size()),
                              SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // A finished statement gives SQLITE_DONE; it becomes SQLITE_OK so that the loop and the
        // commit go on.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // Cleared only after the commit, so a failure at any earlier step leaves every value
        // waiting.
        pending_.clear();
        return Step::Done;
    }
    // Read before the rollback, which would replace the connection's message.
    why_ = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (isBusy(rc)) return Step::Busy;
    return isCorruption(rc) ? Step::Corrupt : Step::Failed;
}

void KeyValueStore::keep(std::string_view key, std::optional<std::string> text) {
    // The latest write of a key replaces the waiting one: set to "1" and then to "2" while locked,
    // it reaches the file once, as "2". An empty optional is stored as an erase and hides the old
    // value in the file from reads.
    pending_.insert_or_assign(std::string(key), std::move(text));
    if (!busyReported_ && persistent_) {
        busyReported_ = true;
        logf(LogLevel::Warn, kTag, "store {} is busy ({}); values wait in memory", path_, why_);
    }
}

std::optional<std::string> KeyValueStore::get(std::string_view key) {
    if (retryDue()) flush();
    // An entry without text is a waiting erase and is returned as nothing, without asking the
    // file.
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    // The second round is for a file rebuilt after damage, with getStmt_ prepared anew. In memory
    // mode or with the file closed getStmt_ is null and the loop is skipped.
    for (int attempt = 0; attempt < 2 && getStmt_; ++attempt) {
        sqlite3_reset(getStmt_);
        sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(getStmt_);
        std::optional<std::string> out;
        if (rc == SQLITE_ROW) out = columnText(getStmt_, 0);
        sqlite3_reset(getStmt_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return out;
        if (isBusy(rc)) {
            logf(LogLevel::Warn, kTag, "store {} is busy; {} cannot be read now", path_, key);
            return std::nullopt;
        }
        if (!isCorruption(rc)) {
            logf(LogLevel::Error, kTag, "read failed: {}", sqlite3_errmsg(db_));
            return std::nullopt;
        }
        why_ = sqlite3_errstr(rc);
        recoverDamaged();
        // Recovered rows that did not get into the new file are still in pending_, so it is
        // searched again before the second round.
        if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    }
    return std::nullopt;
}

// Expects the statement reset and bound, and runs it in a transaction of its own. Only Failed is
// logged here: keep() reports a busy file and recoverDamaged() a damaged one.
KeyValueStore::Step KeyValueStore::write(sqlite3_stmt* stmt) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return Step::Done;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    why_ = sqlite3_errstr(rc);
    if (isBusy(rc)) return Step::Busy;
    if (isCorruption(rc)) return Step::Corrupt;
    logf(LogLevel::Error, kTag, "write failed: {}", why_);
    return Step::Failed;
}

// The statement is a reference to the member because recovery finalizes the old one and prepares
// another; a copied pointer would dangle in the second round.
bool KeyValueStore::update(sqlite3_stmt*& stmt, std::string_view key,
                           std::optional<std::string_view> text) {
    if (retryDue()) flush();
    // Behind values that wait, a write waits too, so that the file never takes them out of order.
    if (!persistent_ || !db_ || !pending_.empty()) {
        keep(key, text ? std::optional<std::string>(*text) : std::nullopt);
        return true;
    }
    for (int attempt = 0; attempt < 2 && stmt; ++attempt) {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (text) {
            sqlite3_bind_text(stmt, 2, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        }
        switch (write(stmt)) {
            case Step::Done:
                return true;
            case Step::Failed:
                return false;
            case Step::Busy:
                // Once this value waits, later writes queue behind it until a flush empties
                // pending_.
                nextAttempt_ = clocks::frameTime() + kRetrySeconds;
                keep(key, text ? std::optional<std::string>(*text) : std::nullopt);
                return true;
            case Step::Corrupt:
                recoverDamaged();
                // If recovery left no usable file or values still waiting, this write joins them
                // as the newest; otherwise the loop repeats it on the new file.
                if (!persistent_ || !db_ || !pending_.empty()) {
                    keep(key, text ? std::optional<std::string>(*text) : std::nullopt);
                    return true;
                }
                break;
        }
    }
    return false;
}

bool KeyValueStore::set(std::string_view key, std::string_view text) {
    return update(setStmt_, key, text);
}

bool KeyValueStore::erase(std::string_view key) {
    return update(eraseStmt_, key, std::nullopt);
}

}  // namespace engine
