#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

TEST_F(KeyValueStoreFixture, ACorruptFileIsReportedOnceAndReplacedByAnEmptyStore) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string(9000, 'x');
         }},
        {"pages overwritten",
         [](const std::string& p) {
             // The header survives, the pages behind it do not.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(100);
             f << std::string(12000, '\x5A');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        {
            KeyValueStore store(path_);
            for (int i = 0; i < 200; ++i)
                ASSERT_TRUE(store.set("key" + std::to_string(i), std::string(100, 'v')));
        }
        c.damage(path_);
        test::LogCapture log;
        KeyValueStore store(path_);
        EXPECT_EQ(log.count(LogLevel::Error, "unreadable"), 1u);
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.get("key1").has_value());
        EXPECT_TRUE(store.set("after", "works"));
        EXPECT_EQ(store.get("after"), "works");
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
    }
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
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            KeyValueStore store(path_);
            for (long i = 0;; ++i) {
                store.set("team", (i % 2) ? b : a);
                store.set("counter", std::to_string(i));
                if (i == 2 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the child is inside its write loop
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 1700));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        test::LogCapture log;
        KeyValueStore store(path_);
        auto v = store.get("team");
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(*v == a || *v == b) << "length " << v->size();
        EXPECT_TRUE(store.get("counter").has_value());
        EXPECT_EQ(log.count(LogLevel::Error), 0u);  // never taken for corrupt
    }
}

}  // namespace
