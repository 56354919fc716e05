#include "engine/key_value_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "case_folder.h"
#include "engine/file_utils.h"
#include "log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

class KeyValueStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::caseFolder("kv");
        path_ = (dir_ / "userdata.db").string();
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(KeyValueStoreFixture, ValuesSurviveReopeningAndDeletesAreQuiet) {
    {
        KeyValueStore store(path_);
        EXPECT_FALSE(store.get("account1").has_value());
        EXPECT_TRUE(store.set("account1", "\"alice\""));
        EXPECT_TRUE(store.set("account1", "\"bob\""));
        EXPECT_TRUE(store.set("empty", ""));
        EXPECT_TRUE(store.set("PUSH_TEAM", "{\"1\":\"\xE4\xBD\xA0\",\"2\":true}"));
        EXPECT_TRUE(store.set("gone", "x"));
        EXPECT_TRUE(store.erase("gone"));
        EXPECT_TRUE(store.erase("never-written"));
    }
    KeyValueStore store(path_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.get("account1"), "\"bob\"");
    EXPECT_EQ(store.get("empty"), "");  // stored empty text is not absence
    EXPECT_EQ(store.get("PUSH_TEAM"), "{\"1\":\"\xE4\xBD\xA0\",\"2\":true}");
    EXPECT_FALSE(store.get("gone").has_value());
    // Keys are data, never SQL.
    EXPECT_TRUE(store.set("k'); DROP TABLE kv; --", "v"));
    EXPECT_EQ(store.get("account1"), "\"bob\"");
}

TEST_F(KeyValueStoreFixture, TheSharedStoreIsOneFileInTheWritableFolder) {
    engine::FileUtils::instance().setWritablePath(dir_.string());
    EXPECT_TRUE(KeyValueStore::shared().set("BATTLE_SETTINGS1", "true"));
    KeyValueStore::closeShared();
    EXPECT_TRUE(fs::exists(dir_ / KeyValueStore::kFileName));
    EXPECT_EQ(KeyValueStore::shared().get("BATTLE_SETTINGS1"), "true");
    KeyValueStore::closeShared();
}

// Big-endian fields of the file format.
uint32_t be16(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]);
}
uint32_t be32(const std::string& b, size_t at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Zeroes one leaf page of the store's table: the middle child of its root (page 2, the first
// table made in the file, an interior page once the table spans pages).
void damageOneLeaf(const std::string& path) {
    const std::string b = fileBytes(path);
    ASSERT_GT(b.size(), 100u);
    const size_t pageSize = be16(b, 16) == 1 ? 65536 : be16(b, 16);
    const size_t root = pageSize;  // page 2
    ASSERT_EQ(uint8_t(b[root]), 0x02) << "the root is no interior page";
    const uint32_t cells = be16(b, root + 3);
    ASSERT_GE(cells, 2u);
    const uint32_t cell = be16(b, root + 12 + 2 * (cells / 2));
    const uint32_t leaf = be32(b, root + cell);
    ASSERT_EQ(uint8_t(b[(leaf - 1) * pageSize]), 0x0A) << "page " << leaf << " is no leaf";
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>((leaf - 1) * pageSize));
    f << std::string(pageSize, '\0');
}

std::string rowKey(int i) {
    return fmt::format("key{:03}", i);
}
std::string rowValue(int i) {
    return std::string(100, static_cast<char>('a' + i % 26));
}

// The store's file with rows 0 to n - 1, written in one transaction.
void fillRows(const std::string& path, int n) {
    { KeyValueStore made(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (int i = 0; i < n; ++i)
        sql += fmt::format("INSERT INTO kv VALUES ('{}', '{}');", rowKey(i), rowValue(i));
    EXPECT_EQ(sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A damaged file is never deleted: it goes aside, and what still reads comes back.
TEST_F(KeyValueStoreFixture, ADamagedFileIsMovedAsideAndItsReadableRowsRecovered) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
        bool someRecovered;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(9000, 'x'); },
         false},
        {"pages overwritten",
         [](const std::string& p) {
             // The header survives, the pages behind it do not.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(100);
             f << std::string(12000, '\x5A');
         },
         false},
        {"one page damaged", damageOneLeaf, true},
    };
    constexpr int kRows = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fillRows(path_, kRows);
        c.damage(path_);
        const std::string damagedBytes = fileBytes(path_);
        test::LogCapture log;
        {
            KeyValueStore store(path_);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(log.count(LogLevel::Error, "damaged"), 1u);
            EXPECT_EQ(log.count(LogLevel::Error), 1u);
            EXPECT_TRUE(store.set("after", "works"));
        }
        // The damaged file lies beside the new one, as it was.
        const std::string aside = path_ + std::string(KeyValueStore::kDamagedSuffix);
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fileBytes(aside), damagedBytes);

        // Whatever still read is in the new file; the lost values are one run of keys, fewer
        // than a page holds.
        test::LogCapture reopened;
        KeyValueStore store(path_);
        EXPECT_EQ(reopened.count(LogLevel::Error), 0u);
        EXPECT_EQ(store.get("after"), "works");
        std::vector<int> lost;
        for (int i = 0; i < kRows; ++i) {
            std::optional<std::string> v = store.get(rowKey(i));
            if (!v) {
                lost.push_back(i);
            } else {
                EXPECT_EQ(*v, rowValue(i)) << rowKey(i);
            }
        }
        if (!c.someRecovered) {
            EXPECT_EQ(lost.size(), size_t{kRows});
            EXPECT_TRUE(log.contains("0 values recovered, no value could be read"));
            continue;
        }
        ASSERT_FALSE(lost.empty());
        EXPECT_LT(lost.size(), 60u);
        EXPECT_EQ(lost.back() - lost.front() + 1, static_cast<int>(lost.size()));
        EXPECT_TRUE(log.contains(
            fmt::format("{} values recovered, the values after key \"{}\" "
                        "and before key \"{}\" could not be read",
                        kRows - lost.size(), rowKey(lost.front() - 1), rowKey(lost.back() + 1))));
    }
}

// Another process holds the file locked: exclusively while the client starts, or while it
// writes. Nothing is deleted, the other process's commit goes through, and the client's values
// wait in memory until the file is free.
TEST_F(KeyValueStoreFixture, ALockedStoreKeepsValuesInMemoryUntilItIsFree) {
    const double frameTime = clocks::frameTime();
    for (bool lockedAtStart : {true, false}) {
        SCOPED_TRACE(lockedAtStart ? "locked while the client starts" : "locked at a write");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            KeyValueStore store(path_);
            ASSERT_TRUE(store.set("account1", "\"alice\""));
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        auto lock = [&] {
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO kv VALUES ('x', 'theirs')",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        };
        std::optional<KeyValueStore> store;
        test::LogCapture log;
        if (lockedAtStart) lock();
        store.emplace(path_);
        if (!lockedAtStart) {
            EXPECT_EQ(store->get("account1"), "\"alice\"");
            lock();
        }
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->set("account2", "\"bob\""));
        EXPECT_TRUE(store->set("PUSH_TEAM", "{}"));
        EXPECT_EQ(store->get("account2"), "\"bob\"");
        EXPECT_EQ(store->pendingCount(), 2u);
        EXPECT_TRUE(fs::exists(path_));
        EXPECT_FALSE(fs::exists(path_ + std::string(KeyValueStore::kDamagedSuffix)));
        EXPECT_EQ(log.count(LogLevel::Warn, "busy"), 1u);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Before the retry is due the values still wait; then the next call writes them.
        EXPECT_TRUE(store->set("account3", "\"carol\""));
        EXPECT_EQ(store->pendingCount(), 3u);
        clocks::advanceFrameTime(KeyValueStore::kRetrySeconds);
        EXPECT_EQ(store->get("account1"), "\"alice\"");
        EXPECT_EQ(store->pendingCount(), 0u);
        store.reset();

        KeyValueStore again(path_);
        EXPECT_EQ(again.get("account1"), "\"alice\"");
        EXPECT_EQ(again.get("account2"), "\"bob\"");
        EXPECT_EQ(again.get("account3"), "\"carol\"");
        EXPECT_EQ(again.get("PUSH_TEAM"), "{}");
        EXPECT_EQ(again.get("x"), "theirs");
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
    clocks::resetFrameTime(frameTime);
}

TEST_F(KeyValueStoreFixture, AFileThatCannotBeMadeLeavesAStoreInMemory) {
    fs::create_directories(path_);  // a folder where the file should be
    fs::create_directories(fs::path(path_) / "keep");
    test::LogCapture log;
    KeyValueStore store(path_);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.set("a", "1"));
    EXPECT_EQ(store.get("a"), "1");
    EXPECT_EQ(log.count(LogLevel::Error, "unreadable"), 1u);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

// A child process that runs the writer, which reports to the parent through the pipe it is
// given and never returns; the parent reads the other end of the pipe.
struct Child {
    pid_t pid = -1;
    int reports = -1;
};
Child forkWriter(const std::function<void(int reports)>& writer) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        writer(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// True when the kill is what ended the child.
bool killChild(const Child& child) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    return WIFSIGNALED(status);
}

// A child process rewrites one key with long values, alternating two patterns, until it is
// killed at some point of a write. The store must then hold one whole pattern.
TEST_F(KeyValueStoreFixture, AProcessKilledInTheMiddleOfAWriteLeavesTheOldOrTheNewValue) {
    const std::string a(200000, 'a'), b(300000, 'b');
    {
        KeyValueStore store(path_);
        ASSERT_TRUE(store.set("team", a));
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = forkWriter([&](int ready) {
            KeyValueStore store(path_);
            for (long i = 0;; ++i) {
                store.set("team", (i % 2) ? b : a);
                store.set("counter", std::to_string(i));
                if (i == 2 && ::write(ready, "r", 1) != 1) ::_exit(3);
            }
        });
        ASSERT_GE(child.pid, 0);
        char c;
        ASSERT_EQ(::read(child.reports, &c, 1), 1);  // the child is inside its write loop
        ::close(child.reports);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 1700));
        ASSERT_TRUE(killChild(child));

        test::LogCapture log;
        KeyValueStore store(path_);
        auto v = store.get("team");
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(*v == a || *v == b) << "length " << v->size();
        EXPECT_TRUE(store.get("counter").has_value());
        EXPECT_EQ(log.count(LogLevel::Error), 0u);  // never taken for corrupt
    }
}

// A child process writes one key after another and reports each write once it returned; it
// is killed at some point between two writes (or inside one). Every reported value stays.
TEST_F(KeyValueStoreFixture, AKillBetweenTwoWritesLosesNothingWrittenBefore) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = forkWriter([&](int reports) {
            KeyValueStore store(path_);
            for (int i = 0;; ++i) {
                if (!store.set(fmt::format("r{}k{}", round, i), std::string(2000 + i, 'v')))
                    ::_exit(3);
                if (::write(reports, &i, sizeof i) != sizeof i) ::_exit(4);
            }
        });
        ASSERT_GE(child.pid, 0);
        int last = -1, got = 0;
        while (last < 4 + round * 3 && ::read(child.reports, &got, sizeof got) == sizeof got)
            last = got;
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        ::kill(child.pid, SIGKILL);
        while (::read(child.reports, &got, sizeof got) == sizeof got)
            last = got;
        ::close(child.reports);
        ASSERT_TRUE(killChild(child));

        test::LogCapture log;
        KeyValueStore store(path_);
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(store.get(fmt::format("r{}k{}", round, i)), std::string(2000 + i, 'v')) << i;
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
}

}  // namespace
