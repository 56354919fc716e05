#include "config/tsv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Tsv, LoadsEveryShippedTableAndNothingElse) {
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config").ok());
    for (const char* name : tsv::commonTableNames())
        EXPECT_TRUE(tsv::common(name).isTable()) << name;
    for (const char* name : tsv::dataTableNames())
        EXPECT_TRUE(tsv::data(name).isTable()) << name;
    for (const char* name : tsv::unloadedTableNames()) {
        EXPECT_TRUE(tsv::common(name).isNil()) << name;
        EXPECT_FALSE(
            fs::exists(fs::path(GAME_RES_DIR "/config/common") / (std::string(name) + ".json")));
    }
    EXPECT_TRUE(tsv::common("recharge_fbi").isNil());
    EXPECT_TRUE(tsv::common("ex_weapon_strengthen").asTable().empty());
    tsv::clear();
}

class TsvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each case runs in its own process, in parallel: give each its own folder.
        root_ =
            fs::path(GAME_BINARY_DIR) / "tmp" /
            (std::string("tsv_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* ns : {"common", "data"})
            fs::create_directories(root_ / ns);
        for (const char* n : tsv::commonTableNames())
            write("common", n, "{}");
        for (const char* n : tsv::dataTableNames())
            write("data", n, "{}");
    }
    void TearDown() override {
        tsv::clear();
        fs::remove_all(root_);
    }
    void write(const char* ns, const char* name, const std::string& text) {
        std::ofstream(root_ / ns / (std::string(name) + ".json")) << text;
    }
    fs::path root_;
};

TEST_F(TsvFixture, RowKeysReadAsNumbersAndArraysTakeOneToN) {
    write("common", "guild_tuntian", R"({"0":{"a":1},"1":{"a":2},"2":{"a":3}})");
    write("common", "daily_task", R"([{"id":"first"},{"id":"second"}])");
    write("common", "config", R"({"GEM_MAX_NUM":{"val":600}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    EXPECT_EQ(tsv::commonRow("guild_tuntian", 0).getInt("a"), 1);
    EXPECT_EQ(tsv::commonRow("daily_task", 2).getString("id"), "second");
    EXPECT_EQ(tsv::commonRow("config", "GEM_MAX_NUM").getInt("val"), 600);
    EXPECT_TRUE(tsv::commonRow("guild_tuntian", "0").isNil());
}

TEST_F(TsvFixture, RowKeysAreKeptAsWritten) {
    // card is keyed by hero id from 1; card_attr by running numbers from 2, with the hero and
    // star in its cells. The store keeps both as written.
    write("common", "card", R"([{"cardName": "card_name_1"}, {"cardName": "card_name_2"}])");
    write("common", "card_attr", R"({"2": {"id": 1, "star": 1}, "3": {"id": 1, "star": 2}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    EXPECT_EQ(tsv::commonRow("card", 1).getString("cardName"), "card_name_1");
    EXPECT_EQ(tsv::commonRow("card_attr", 2).getInt("id"), 1);
    EXPECT_EQ(tsv::commonRow("card_attr", 2).getInt("star"), 1);
    EXPECT_TRUE(tsv::commonRow("card_attr", 1).isNil());
}

TEST_F(TsvFixture, TwoSpellingsOfOneKeyAreAnError) {
    write("common", "vip", R"({"1": {"a": 1}, "1.0": {"a": 2}})");
    auto r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("vip"), std::string::npos);
    EXPECT_NE(r.error().message.find("two rows keyed 1"), std::string::npos);
    EXPECT_TRUE(tsv::store().isNil());
}

TEST_F(TsvFixture, ReloadBuildsFreshRows) {
    write("common", "task", R"({"1": {"type": 1}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    Value before = tsv::commonRow("task", 1);
    before.set("id", 1);  // what the derived lookups add to a row
    tsv::clear();
    EXPECT_TRUE(tsv::common("task").isNil());
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    Value after = tsv::commonRow("task", 1);
    EXPECT_TRUE(after.get("id").isNil());
    EXPECT_NE(after.identity(), before.identity());
}

TEST_F(TsvFixture, MissingOrBrokenTableFailsAndLeavesNoPartialStore) {
    fs::remove(root_ / "data" / "skill.json");
    auto r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("skill"), std::string::npos);
    EXPECT_TRUE(tsv::store().isNil());
    write("data", "skill", "{\"1\":5}");
    r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("not a record"), std::string::npos);
    write("data", "skill", "{\"1\":");
    EXPECT_FALSE(tsv::load(root_.string()).ok());
}

}  // namespace
