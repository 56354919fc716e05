#include "uieasy/guild_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "config/tsv.h"
#include "engine/clipping_node.h"
#include "engine/ui/image_view.h"
#include "screen_host_fake.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace {

using uieasy::guild::Tech;

constexpr double kNow = 1'800'000'000;
constexpr int64_t kMe = 100001;

class GuildKit : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        uieasy::ScreenHost h = uieasy::screenHost();
        h.guildInfo = [this] { return guildInfo_; };
        h.guildExInfo = [this](int64_t id) { return guildEx_.get(Value(id)); };
        uieasy::setScreenHost(std::move(h));
        uieasy::resetGuildData();
        clocks::setDeviceTimeSource([] { return kNow; });
        timetool::load();
        timetool::syncServerTime(kNow);
        player_.set("playerId", kMe);
        player_.set("guildId", 5);
        guildInfo_ = makeMap({{"guildId", 5}, {"level", 3}, {"ctbt", 14000}});
        guildEx_.set(1, makeMap({{kMe, makeMap({{"job", 0}})},
                                 {100002, makeMap({{"job", 1}})},
                                 {100003, makeMap({{"job", 2}})},
                                 {100004, makeMap({{"job", "boss"}})}}));
    }
    void TearDown() override {
        uieasy::resetGuildData();
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        KitScreens::TearDown();
    }
    // Tree levels {1, 2, 3}, the Manage skills of the guild and the player's own skills.
    void levels(const Value& trees, const Value& manage, const Value& own) {
        guildEx_.set(11, makeMap({{"level", trees}, {"skillLevel", makeMap({{1, manage}})}}));
        modules_.set(63, makeMap({{"skillLevel", own}}));
    }
    static Value pair(Tech t) { return uieasy::guild::pair(t); }

    Value guildInfo_ = makeTable();
    Value guildEx_ = makeTable();
};

TEST_F(GuildKit, MembershipJobsAndRights) {
    struct Case {
        const char* name;
        Value guildId;
        bool in;
    };
    for (const Case& c : {Case{"zero", Value(0), false}, Case{"absent", Value(), false},
                          Case{"five", Value(5), true}}) {
        SCOPED_TRACE(c.name);
        player_.set("guildId", c.guildId);
        EXPECT_EQ(uieasy::hostInGuild(), c.in);
    }
    struct Member {
        Value id;
        int64_t job;
        bool leader, admin;
    };
    for (const Member& m :
         {Member{Value(kMe), 0, true, true}, Member{Value(100002), 1, false, true},
          Member{Value(100003), 2, false, false},
          Member{Value(100004), 2, false, false},  // a job that is no number
          Member{Value(999), 2, false, false},     // not a member
          Member{Value(), 2, false, false}}) {
        SCOPED_TRACE(m.id.describe());
        EXPECT_EQ(uieasy::getGuildJob(m.id), m.job);
        EXPECT_EQ(uieasy::isGuildLeader(m.id), m.leader);
        EXPECT_EQ(uieasy::isOwnAdminRight(m.id), m.admin);
        EXPECT_EQ(uieasy::isOwnGuildCKRight(m.id), m.admin);
    }
    // Entries that are not records are skipped.
    guildEx_.set(1, makeMap({{kMe, "head"}}));
    EXPECT_EQ(uieasy::getGuildJob(Value(kMe)), 2);
    EXPECT_FALSE(uieasy::isGuildLeader(Value(kMe)));
}

TEST_F(GuildKit, JobNames) {
    EXPECT_EQ(uieasy::getGuildJobName(Value(0)), langtool::getStr("guild_job_name_head"));
    EXPECT_EQ(uieasy::getGuildJobName(Value(1)), langtool::getStr("guild_job_name_deputy"));
    EXPECT_EQ(uieasy::getGuildJobName(Value(2)), langtool::getStr("guild_job_name_common"));
    EXPECT_EQ(uieasy::getGuildJobName(Value()), "?");
    EXPECT_EQ(uieasy::getGuildJobName(Value(3)), std::nullopt);
    EXPECT_NE(*uieasy::getGuildJobName(Value(0)), "guild_job_name_head");
}

TEST_F(GuildKit, ImpeachmentCoolsDownStrictly) {
    const double hours36 = 36 * 3600;
    modules_.set(3, makeMap({{"accuseEndTimer", kNow - hours36}}));
    EXPECT_FALSE(uieasy::canIImpeach());
    modules_.set(3, makeMap({{"accuseEndTimer", kNow - hours36 - 1}}));
    EXPECT_TRUE(uieasy::canIImpeach());
    modules_.set(3, Value());
    EXPECT_TRUE(uieasy::canIImpeach());  // never impeached

    tsv::common("config").set("GUILD_ACCUSE_COOLING_HOUR", Value());
    easy::loadConfig();
    modules_.set(3, makeMap({{"accuseEndTimer", kNow - 12 * 3600}}));
    EXPECT_FALSE(uieasy::canIImpeach());
    modules_.set(3, makeMap({{"accuseEndTimer", kNow - 12 * 3600 - 1}}));
    EXPECT_TRUE(uieasy::canIImpeach());
}

TEST_F(GuildKit, TheMemberCacheTakesRepliesWithDataOnly) {
    // An empty cache: no list, false for a member, and the short request sent.
    EXPECT_EQ(uieasy::getGuildData(), std::nullopt);
    EXPECT_EQ(uieasy::getGuildMemberData(Value(kMe)), Value(false));
    ASSERT_EQ(requestNames(), std::vector<std::string>{"guild/getGuildClientMembersShowData"});
    reply(Value());  // a reply without data keeps the cache empty
    EXPECT_TRUE(uieasy::guildClientData().isNil());

    int done = 0;
    uieasy::updateGuildData([&] { ++done; }, true);
    ASSERT_EQ(requests_.back().name, "guild/getGuildClientData");
    reply(makeMap({{"membersShow", makeMap({{100003, makeMap({{"name", "c"}})},
                                            {kMe, makeMap({{"name", "a"}})},
                                            {100002, makeMap({{"name", "b"}})}})}}));
    EXPECT_EQ(done, 1);

    auto first = uieasy::getGuildData(), second = uieasy::getGuildData();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 3u);
    EXPECT_EQ((*first)[0].first, Value(kMe));
    EXPECT_EQ((*first)[2].first, Value(100003));
    first->clear();
    EXPECT_EQ(second->size(), 3u);
    EXPECT_EQ(uieasy::getGuildData()->size(), 3u);
    EXPECT_EQ(uieasy::getGuildMemberData(Value(100002)).getString("name"), "b");
    EXPECT_TRUE(uieasy::getGuildMemberData(Value(42)).isNil());
    EXPECT_EQ(uieasy::getGuildMemberData(Value()), Value(false));

    // A reply without data runs nothing and keeps the cache.
    uieasy::updateGuildData([&] { ++done; }, false);
    reply(Value());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(uieasy::getGuildData()->size(), 3u);

    // membersShow that is not a record lists nothing.
    uieasy::updateGuildData({}, false);
    reply(makeMap({{"membersShow", "six"}}));
    EXPECT_TRUE(uieasy::getGuildData()->empty());

    // Outside a guild nothing is sent.
    player_.set("guildId", 0);
    requests_.clear();
    uieasy::updateGuildData([&] { ++done; }, true);
    EXPECT_TRUE(requests_.empty());
}

TEST_F(GuildKit, TheGuildEntryOpensTheSceneOnlyAfterAReplyWithData) {
    player_.set("level", 30);
    uieasy::functionEnterMainView(Value(101));
    ASSERT_EQ(requestNames(), std::vector<std::string>{"guild/getGuildClientData"});
    reply(Value());
    EXPECT_TRUE(stack_.empty());
    uieasy::functionEnterMainView(Value(101));
    reply(makeMap({{"membersShow", makeTable()}}));
    EXPECT_EQ(stack_, std::vector<std::string>{"city.guild.guild"});
}

TEST_F(GuildKit, GuildIcons) {
    EXPECT_FALSE(uieasy::crateGuildIcon(Value()));
    auto picture = [](const Ref<engine::Node>& n) {
        auto* image = dynamic_cast<engine::ImageView*>(n.get());
        return image ? image->getPictureName() : std::string("<not an image>");
    };
    EXPECT_EQ(picture(uieasy::crateGuildIcon(Value(1))),
              "res/img/skill_icon/guild_emblem_01_1.astc");
    EXPECT_EQ(picture(uieasy::crateGuildIcon(Value(10001))),
              "3_lingsansucai_yq/weizhi_avatar.astc");
    tsv::common("guild_icon").set(2, makeMap({{"name", "no_such_picture"}}));
    EXPECT_EQ(picture(uieasy::crateGuildIcon(Value(2))), "3_lingsansucai_yq/weizhi_avatar.astc");

    Ref<engine::Node> icon = uieasy::crateGuildIcon(
        Value(10001), uieasy::guildIconOptions(makeMap(
                          {{"iconScale", 2}, {"clippingRes", "res/img/skill_icon/mask.astc"}})));
    auto* clip = dynamic_cast<engine::ClippingNode*>(icon.get());
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->getAlphaThreshold(), 0.5);
    engine::Node* inner = clip->getChildByName("clipping");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->getScale(), 2);
    EXPECT_EQ(picture(Ref<engine::Node>(inner)), "3_lingsansucai_yq/weizhi_avatar.astc");
}

TEST_F(GuildKit, TechnologyValueAndOpenRules) {
    levels(makeMap({{1, 2}, {2, 5}}), makeMap({{3, 1}, {2, 9}}),
           makeMap({{2, makeMap({{6, 2}, {1, 0}, {8, 2}})}}));
    struct Case {
        const char* name;
        Value pair;
        std::optional<double> base;
        double value;
        std::optional<bool> open;
    };
    const Case cases[] = {
        // {1, 3} opens at tree level 3: the tree stands at 2.
        {"not reached", makeList({1, 3}), std::nullopt, 0, false},
        // {1, 2} stored at 9, maximum 4: the top row.
        {"above the top", makeList({1, 2}), std::nullopt, 4, true},
        {"level 0", makeList({2, 1}), std::nullopt, 0, false},
        {"share", pair(uieasy::guild::TJHJ), 1000, 1100, true},
        {"tree 3 at 0", makeList({3, 1}), 7, 7, false},
        {"malformed", makeList({2}), 5, 5, std::nullopt},
        {"no rows", makeList({2, 99}), std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(uieasy::getGuildTechnologValue(c.pair, c.base), c.value);
        EXPECT_EQ(uieasy::isOpenGuildTechnology(c.pair), c.open);
    }
    // A fraction of another skill is added as it is.
    Value fraction = tsv::common("guild_keji_item");
    fraction.tablePtr()->forEach([](const Value&, const Value& row) {
        if (row.getInt("id") == 2 && row.getInt("skillId") == 8) row.set("value", 0.1);
    });
    easy::loadConfig();
    EXPECT_DOUBLE_EQ(uieasy::getGuildTechnologValue(pair(uieasy::guild::TLCH), 1000), 1000.1);

    player_.set("guildId", 0);
    EXPECT_EQ(uieasy::getGuildAddStamina(), 0);
    EXPECT_EQ(uieasy::getGuildMemberGXMaxToday(), 300);
    EXPECT_EQ(uieasy::isOpenGuildTechnology(makeList({1, 2})), false);
}

TEST_F(GuildKit, SkillsWithoutALevelZeroRowOrMaximumCountClosed) {
    levels(makeMap({{1, 5}}), makeMap({{2, 1}}), makeTable());
    Value rows = tsv::common("guild_keji_item");
    rows.tablePtr()->forEach([](const Value&, const Value& row) {
        if (row.getInt("id") == 1 && row.getInt("skillId") == 2 && row.getInt("level") == 0)
            row.set("maxLevel", Value());
    });
    easy::loadConfig();
    EXPECT_EQ(uieasy::isOpenGuildTechnology(makeList({1, 2})), false);
    EXPECT_EQ(uieasy::getGuildTechnologValue(makeList({1, 2}), 10), 10);
}

TEST_F(GuildKit, PairsAreTheSameOnlyWithTwoEqualElements) {
    EXPECT_TRUE(uieasy::isSameGuildTechnology(makeList({2, 6}), pair(uieasy::guild::TJHJ)));
    EXPECT_FALSE(uieasy::isSameGuildTechnology(makeList({2, 6, 1}), makeList({2, 6})));
    EXPECT_FALSE(uieasy::isSameGuildTechnology(makeList({2, 6}), makeList({2, 7})));
    EXPECT_FALSE(uieasy::isSameGuildTechnology(Value(), makeList({2, 6})));
}

TEST_F(GuildKit, CapacityAndContributionLimits) {
    EXPECT_EQ(uieasy::getGuildMaxCount(1), 20);
    EXPECT_EQ(uieasy::getGuildMaxCount(2), 25);
    EXPECT_EQ(uieasy::getGuildMaxCount(20), 115);
    EXPECT_EQ(uieasy::getGuildMaxCount(std::nullopt, 3), 23);

    // {1, 7} at level 1 gives two places; {1, 8} at level 1 adds 5000 to the cap.
    levels(makeMap({{1, 6}}), makeMap({{7, 1}, {8, 1}, {6, 1}}), makeTable());
    EXPECT_EQ(uieasy::getMyGuildMaxCount(), 30 + 2);
    EXPECT_EQ(uieasy::getGuildGXMax(), 54000 + 5000);
    EXPECT_EQ(uieasy::getGuildMemberGXMaxToday(), 300 + 50);
    guildInfo_.set("level", Value());
    EXPECT_EQ(uieasy::getGuildGXMax(), 18000 + 5000);

    tsv::common("config").set("GUILD_LVUP_PLAYER_NUM", Value());
    easy::loadConfig();
    EXPECT_EQ(uieasy::getGuildMaxCount(20), 20);
}

TEST_F(GuildKit, DailyAllowancesGrowByTheirTechnology) {
    uieasy::ScreenHost h = uieasy::screenHost();
    h.guildTechnology = [](int64_t tree, int64_t skill) {
        return uieasy::getGuildTechnologValue(Tech{tree, skill});
    };
    uieasy::setScreenHost(std::move(h));
    player_.set("vip", 0);
    const int64_t ids[] = {10055, 10066, 10072, 10085};
    double before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = uieasy::getFunctionTimesData(Value(ids[i]));
    levels(makeMap({{2, 20}}), makeTable(),
           makeMap({{2, makeMap({{5, 2}, {3, 2}, {11, 2}, {4, 2}})}}));
    const double adds[] = {uieasy::getGuildBuySkillPointAdd(), uieasy::getGuildPTDrawTimes(),
                           uieasy::getGuildElitePVETimesAdd(), uieasy::getGuildSkillPointAdd()};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_GT(adds[i], 0);
        EXPECT_EQ(uieasy::getFunctionTimesData(Value(ids[i])), before[i] + adds[i]);
    }
}

TEST_F(GuildKit, GiftTimesCountTheTechnologyAndTheUsedCount) {
    const double allowed = uieasy::getFunctionTimesData(Value(10133));
    levels(makeMap({{1, 5}}), makeMap({{4, 2}}), makeTable());
    modules_.set(40, makeMap({{10133, makeMap({{1, 1}})}}));
    const uieasy::GiftTimes g = uieasy::getGuildGiftTimes();
    EXPECT_EQ(g.total, allowed + 2);
    EXPECT_EQ(g.left, allowed + 1);
}

}  // namespace
