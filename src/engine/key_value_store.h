#pragma once
// The local key-value store: one text per key, in one SQLite file in the writable folder.
//
// Model:
// - Every write is its own transaction, so a crash or a killed process leaves either the old or
//   the new value, never a half-written store: nothing committed is lost.
// - Busy: while another connection holds the file locked, a call waits up to kBusyWaitMs. When
//   the lock outlasts that, the values written meanwhile are kept in memory (reads see them) and
//   written in one transaction once the file can be used again: a later call tries after
//   kRetrySeconds of frame time, flush() at once, the destructor a last time. A busy file is
//   never taken for a damaged one.
// - Damaged: a file that SQLite finds corrupt (the quick check at opening, or a read or write
//   that meets a damaged page) is moved aside under its own name followed by kDamagedSuffix,
//   every row that still reads is recovered into a new file, and what was lost is logged.
// - When no file can be used at all (no folder, no rights), the values stay in memory for this
//   process.
// Callers never see an exception. Engine thread only.

#include <map>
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
    // How long one call waits for another connection's lock.
    static constexpr int kBusyWaitMs = 200;
    // Frame time between two attempts to write what waits in memory.
    static constexpr double kRetrySeconds = 1;
    // A damaged file is moved to its name with this suffix (and ".2", ".3" ... when taken).
    static constexpr std::string_view kDamagedSuffix = ".damaged";

    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The client's store, opened on first use under FileUtils' writable path.
    static KeyValueStore& shared();
    // Closes the shared store, so that the next shared() opens it again (tests, reload).
    static void closeShared();

    // Nothing when the key holds nothing, or when the file is locked and the key waits for
    // nothing in memory.
    std::optional<std::string> get(std::string_view key);
    // False when the write failed; the failure is logged and the old value stays. A write that
    // waits in memory for a busy file succeeds.
    bool set(std::string_view key, std::string_view text);
    // Deleting an absent key succeeds and changes nothing.
    bool erase(std::string_view key);
    // Writes what waits in memory now, when the file can be used; true when nothing waits.
    bool flush();

    const std::string& path() const { return path_; }
    // False while the store runs in memory because no file could be made.
    bool persistent() const { return persistent_; }
    // The number of writes waiting in memory for a busy file.
    size_t pendingCount() const { return persistent_ ? pending_.size() : 0; }

private:
    enum class Open { Ok, Busy, Damaged, Unusable };
    enum class Step { Done, Busy, Corrupt, Failed };

    Open openAt(const std::string& file);
    Open fail(int rc);
    bool prepare();
    void closeDb();
    // After any opening: the outcome's state and its report.
    void settle(Open opened);
    void recoverDamaged();
    void useMemory();
    void keep(std::string_view key, std::optional<std::string> text);
    bool retryDue() const;
    // A set (with text) or an erase; stmt is the member, prepared anew when the file changes.
    bool update(sqlite3_stmt*& stmt, std::string_view key, std::optional<std::string_view> text);
    Step write(sqlite3_stmt* stmt);
    Step writePending();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* eraseStmt_ = nullptr;
    bool persistent_ = true;
    bool busyReported_ = false;
    std::string why_;  // the last failure's text
    // Values written while the file could not be used, by key; nothing: erased. Without a file
    // at all (persistent_ false) the store's whole content.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
    double nextAttempt_ = 0;
};

}  // namespace engine
