// The guild scene, its data check and the technology screen on the real view stack, with the
// server link against the loopback test server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_data_check.h"
#include "views/city/guild/guild_technology_view.h"
#include "views/city/guild/guild_view.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the guild scene, the technology screen and the guild data check through a fixture that
// seeds stored records, opens a view by name and moves the frame clock by hand. Tests change state
// by merging partial autoStore records, then call a view's method or tap a node, and judge the
// result by toasts, opened stub views, node state and the requests the loopback server received. A
// request's effects are checked after settle(), and often a further advance(), because replies
// arrive asynchronously. The data check and the guild lookups keep state outside the fixture, so
// both are reset before and after every test.
constexpr std::string_view kScene = "city.guild.guild";
constexpr std::string_view kTechnology = "city.guild.guild_technology";
// Has to be the id of the fixture's own player: the rights tests change the job of this member and
// expect the views to refuse or allow accordingly.
constexpr int64_t kMe = 500012;

// Builds a member record keyed by the id as text, since that is how the store addresses members;
// the job is the only field these tests need.
Value members(std::initializer_list<std::pair<int64_t, int64_t>> jobs) {
    Value m = makeTable();
    for (const auto& [id, job] : jobs)
        m.set(std::to_string(id), makeMap({{"job", job}}));
    return m;
}

// Entry "6" is the guild itself; entry "5" holds the members under "1" and the technology under
// "11". There level maps a tree to its level, and skillLevel maps a tree to its skills' levels, so
// skill 2 of tree 1 stands at 2. Only the level of tree 1 can be chosen by the caller.
Value guildStore(const Value& memberRecord, int64_t manageLevel = 3) {
    return makeMap(
        {{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}, {"ctbt", 14000}})},
         {"5",
          makeMap({{"1", memberRecord},
                   {"11", makeMap({{"level", makeMap({{"1", manageLevel}, {"2", 3}, {"3", 1}})},
                                   {"skillLevel", makeMap({{"1", makeMap({{"2", 2}})}})}})}})}});
}

// Wraps data in a success reply; code 0 is success here, while the refusal tests answer with code
// 5.
Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

class GuildScreens : public test::CityFixture {
protected:
    // The base fixture must be up before records are merged, and the resets come before the merge
    // so that no lookup keeps values from an earlier test.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        guild_data_check::reset();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}, {"guildCoin", 1000}});
        merge(makeMap({{"autoStore", guildStore(members({{kMe, 0}, {500013, 1}, {500014, 2}}))}}));
        // The levels of tree 2 are seeded in the player's own module record, not in the guild's,
        // which is why a raise there is answered under the player's records further down.
        setRecord(ModulesRecord::guildSkillModule,
                  makeMap({{"skillLevel", makeMap({{"2", makeMap({{"1", 2}})}})}}));
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        // Handlers are registered with this fixture as their target, so they have to go before the
        // object does; a later post would otherwise reach a destroyed fixture.
        message::unRegTargetMessages(this);
        guild_data_check::reset();
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // Merges into the stored members and does not replace them: ids missing from m stay. Removing
    // a member takes an autoStoreDel record.
    void setMembers(const Value& m) {
        merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"1", m}})}})}}));
    }
    // Touches the job of a single member and leaves the other members as they are.
    void setJob(int64_t id, int64_t job) {
        merge(
            makeMap({{"autoStore",
                      makeMap({{"5", makeMap({{"1", makeMap({{std::to_string(id),
                                                              makeMap({{"job", job}})}})}})}})}}));
    }
    // The messages of the data check, in order.
    void listen() {
        // Appends only the message name, so posted_ shows both which messages came and their
        // order; arguments are ignored.
        for (const char* name :
             {"guild_gift_ask_count", "guild_member_count_change", "guild_member_job_change"})
            message::regMessage(name, this, [](GuildScreens& self, std::string_view n, Args) {
                self.posted_.push_back(std::string(n));
            });
    }
    GuildView& openScene() {
        ui_->stackUI(kScene);
        advance(0.5);
        auto* scene = dynamic_cast<GuildView*>(ui_->getStackViewByName(kScene));
        EXPECT_TRUE(scene);
        return *scene;
    }
    GuildTechnologyView& openTechnology() {
        ui_->stackUI(kTechnology);
        advance(0.5);
        auto* view = dynamic_cast<GuildTechnologyView*>(ui_->getStackViewByName(kTechnology));
        EXPECT_TRUE(view);
        return *view;
    }
    // Gives null when the path does not exist or when the node there is of another type than T.
    template <class T = engine::Node>
    static T* at(ViewBase& view, std::string_view path) {
        return dynamic_cast<T*>(view.getResourceNode()->getChildByPath(path));
    }
    // A missing label yields a readable placeholder holding the path, so a comparison fails with
    // the cause in its output instead of dereferencing null.
    static std::string textAt(ViewBase& view, std::string_view path) {
        auto* t = at<engine::Text>(view, path);
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // Goes through the touch system at the node's centre, so the tap also depends on the node
    // being reachable there; the short advance lets the click be handled.
    void tapNode(engine::Node& node) {
        engine::touch::tap(engine::touch::centreOf(node));
        advance(0.1);
    }

    std::vector<std::string> posted_;
};

TEST_F(GuildScreens, TheDataCheckPostsGiftMemberAndJobChangesInThatOrder) {
    startServer(makeMap(
        {{"guild/getGuildClientMembersShowData",
          ok(makeMap({{"membersShow", makeMap({{"500015", makeMap({{"name", "New"}})}})}}))}}));
    listen();
    guild_data_check::init([](std::string_view m) { message::postMessage(m); });
    // Nothing has changed since init, which has taken the seeded members as its starting point, so
    // the first check has to stay silent.
    guild_data_check::onUpdate();
    EXPECT_THAT(posted_, IsEmpty());

    // A new member with a job, and a gift ask, in one second.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"5", makeMap({{"1", makeMap({{"500015", makeMap({{"job", 2}})}})},
                                  {"10", makeMap({{"1", makeList({1, 2, 3, 1, 5})}})}})}})}}));
    // The member count goes from 3 to 4 and the sum of jobs from 0+1+2 = 3 to 5. Gift and job
    // messages are posted within the call, while the count message waits for the member data it
    // requests.
    guild_data_check::onUpdate();
    EXPECT_THAT(posted_, ElementsAre("guild_gift_ask_count", "guild_member_job_change"));
    ASSERT_TRUE(settle());
    EXPECT_THAT(posted_, ElementsAre("guild_gift_ask_count", "guild_member_job_change",
                                     "guild_member_count_change"));
    // The reply has already been stored when the count change is announced, so listeners can look
    // up the new member's name.
    EXPECT_EQ(uieasy::getGuildMemberData(Value(500015)).getString("name"), "New");
    EXPECT_EQ(sent("guild/getGuildClientMembersShowData").size(), 1u);
}

TEST_F(GuildScreens, ChangesThatKeepTheSumsPostNothing) {
    startServer();
    listen();
    guild_data_check::init([](std::string_view m) { message::postMessage(m); });
    // A join and a leave in one second: the count stays.
    setMembers(members({{kMe, 0}, {500013, 1}, {500016, 2}}));
    // Deletes 500014, which the merge above left in place; the count returns from 4 to 3.
    merge(
        makeMap({{"autoStoreDel", makeMap({{"5", makeMap({{"1", makeMap({{"500014", 1}})}})}})}}));
    // Jobs 2 and 1 become 1 and 2.
    setJob(500013, 2);
    // The sum of jobs is 0+2+1 = 3, the same as the seeded 0+1+2, although two members hold
    // different jobs than before.
    setJob(500016, 1);
    guild_data_check::onUpdate();
    EXPECT_THAT(posted_, IsEmpty());
    EXPECT_THAT(sent("guild/getGuildClientMembersShowData"), IsEmpty());
}

TEST_F(GuildScreens, AFailedRefreshPostsNoMemberChange) {
    startServer(makeMap(
        {{"guild/getGuildClientMembersShowData", makeMap({{"code", 5}, {"message", "no"}})}}));
    listen();
    guild_data_check::init([](std::string_view m) { message::postMessage(m); });
    // Job 0 leaves the sum of jobs at 3, so only the count differs and no job message can blur the
    // result.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"5", makeMap({{"1", makeMap({{"500015", makeMap({{"job", 0}})}})}})}})}}));
    guild_data_check::onUpdate();
    ASSERT_TRUE(settle());
    advance(0.5);
    clearScreens();
    EXPECT_THAT(posted_, IsEmpty());
    // The count stays recorded: the next check asks nothing more.
    guild_data_check::onUpdate();
    EXPECT_EQ(sent("guild/getGuildClientMembersShowData").size(), 1u);
}

TEST_F(GuildScreens, GroundTapsWalkStopOrOnlyStop) {
    startServer();
    // Stubs take the place of the real building screens and record what was opened, so the scene
    // is tested without them.
    test::StubViews stubs({"city.guild.guild_donate", "city.guild.guild_tansuo"});
    GuildView& scene = openScene();
    engine::Widget& player = *scene.playerPanel();
    const engine::Vec2 start = player.getPosition();

    // Within 50 points the figure only stops.
    scene.tapGround({start.x + 40, start.y});
    EXPECT_FALSE(scene.walkTarget());
    EXPECT_FALSE(scene.marker()->isVisible());

    // 600 points across take one second.
    scene.tapGround({start.x + 600, start.y});
    ASSERT_TRUE(scene.walkTarget());
    EXPECT_DOUBLE_EQ(scene.walkSeconds(), 1);
    EXPECT_EQ(scene.lastAnimation(), "walk");
    EXPECT_TRUE(scene.marker()->isVisible());
    // A little more than the one second of the walk, so that the arrival has been handled as well.
    advance(1.2);
    EXPECT_FALSE(scene.walkTarget());
    EXPECT_EQ(scene.lastAnimation(), "stand");
    EXPECT_FALSE(scene.marker()->isVisible());
    EXPECT_NEAR(player.getPositionX(), start.x + 600, 1e-6);

    // Standing on NPC 2 opens its building at once; NPC 1's feature is closed.
    player.setPosition(scene.npcPanel(2)->getPosition());
    // Already being in reach, the figure gets no walk target and the building is opened without a
    // walk.
    scene.tapNpc(2);
    EXPECT_FALSE(scene.walkTarget());
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.guild.guild_donate"));
    clearScreens();
}

TEST_F(GuildScreens, AnNpcFarAwayIsWalkedToAndOpenedOnArrival) {
    startServer();
    test::StubViews stubs({"city.guild.guild_camp"});
    GuildView& scene = openScene();
    engine::Widget& player = *scene.playerPanel();
    const engine::Vec2 npc = scene.npcPanel(3)->getPosition();
    player.setPosition(npc.x - 800, npc.y - 300);
    scene.tapNpc(3);
    ASSERT_TRUE(scene.walkTarget());
    // The walk ends beside the NPC, 120 points to the left and 100 below, not on top of it; from
    // the start point that is 680 across and 200 up.
    EXPECT_EQ(scene.walkTarget()->x, npc.x - 120);
    EXPECT_EQ(scene.walkTarget()->y, npc.y - 100);
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    // Waits by the scene's own walking time, so the test does not depend on how the duration is
    // worked out.
    advance(scene.walkSeconds() + 0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.guild.guild_camp"));
}

TEST_F(GuildScreens, TheButtonRowClosesUpWhenTheImpeachmentEnds) {
    startServer();
    const double now = timetool::getTime();
    merge(makeMap(
        {{"autoStore", makeMap({{"5", makeMap({{"13", makeMap({{"endTimer", now + 2}})}})}})}}));
    GuildView& scene = openScene();
    auto* shop = at<engine::Button>(scene, "panel_btn.btn_shop");
    auto* impeach = at<engine::Button>(scene, "panel_btn.btn_impeach");
    ASSERT_TRUE(shop && impeach);
    ASSERT_TRUE(impeach->isVisible());
    // The buttons are laid out from the right: each next place lies one shop button's width plus a
    // gap of 10 further left, and a running impeachment takes the first place beside the shop.
    EXPECT_EQ(impeach->getPositionX(), shop->getPositionX() - shop->getContentSize().width - 10);
    // Only hours and minutes are compared, because the seconds depend on how much time opening the
    // scene took.
    EXPECT_EQ(textAt(scene, "panel_btn.btn_impeach.lab_time").substr(0, 6), "00:00:");
    // Runs past the end of the timer, set two seconds ahead, so the countdown itself has to hide
    // the button without any new record.
    advance(3.2);
    EXPECT_FALSE(impeach->isVisible());
    EXPECT_EQ(shop->getPositionX(), 1560);
}

TEST_F(GuildScreens, TheShopButtonNeedsTheCommonShopOpen) {
    startServer();
    test::StubViews stubs({"city.shop.shop"});
    setPlayer({{"level", 8}});
    GuildView& scene = openScene();
    tapNode(*at<engine::Widget>(scene, "panel_btn.btn_shop"));
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    EXPECT_EQ(toasts().size(), 1u);
    clearScreens();

    setPlayer({{"level", 30}});
    GuildView& again = openScene();
    tapNode(*at<engine::Widget>(again, "panel_btn.btn_shop"));
    // The stub's line is the view name followed by its arguments, so this also fixes the 4 handed
    // to the shop.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.shop.shop 4"));
}

TEST_F(GuildScreens, TheWarehouseButtonStandsInTheRowAndOpensTheWarehouse) {
    startServer();
    test::StubViews stubs({"city.guild.guild_warehouse"});
    GuildView& scene = openScene();
    auto* shop = at<engine::Button>(scene, "panel_btn.btn_shop");
    auto* warehouse = at<engine::Button>(scene, "panel_btn.btn_cangku");
    ASSERT_TRUE(shop && warehouse);
    // With no impeachment running, the warehouse button moves up into the place that button would
    // have had.
    EXPECT_EQ(warehouse->getPositionX(), shop->getPositionX() - shop->getContentSize().width - 10);
    EXPECT_NE(warehouse->getChildByName("sp_red_dot"), nullptr);
    tapNode(*warehouse);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.guild.guild_warehouse"));
}

TEST_F(GuildScreens, AStatusPushThatLeavesTheGuildClosesEveryStackedScreen) {
    startServer();
    openScene();
    openTechnology();
    // A push of any shape while still a member changes nothing.
    message::postMessage("push_functionType_1", Value("odd"));
    advance(0.1);
    EXPECT_NE(ui_->getStackViewByName(kTechnology), nullptr);

    // The membership has to be gone before the push is posted, since the handler decides by the
    // stored guild id and not by the message.
    setPlayer({{"guildId", 0}});
    message::postMessage("push_functionType_1");
    advance(0.5);
    EXPECT_EQ(ui_->getStackViewByName(kScene), nullptr);
    EXPECT_EQ(ui_->getStackViewByName(kTechnology), nullptr);
    EXPECT_THAT(toasts(), Contains(langtool::getStr("guild_be_removed_guild")));
}

TEST_F(GuildScreens, TechnologyLinesLockTheUnreachedSkills) {
    startServer();
    GuildTechnologyView& view = openTechnology();
    EXPECT_EQ(view.currentTree(), 1);
    // Tree 1 at level 3: {1, 3} opens at 3, {1, 6} at 3; {1, 7} at 4 is locked.
    engine::Widget* open = view.skillNode(2);
    engine::Widget* locked = view.skillNode(7);
    ASSERT_TRUE(open && locked);
    EXPECT_FALSE(locked->getChildByName("img_lock") == nullptr);
    EXPECT_TRUE(locked->getChildByName("img_lock")->isVisible());
    EXPECT_FALSE(locked->getChildByName("lab_progress")->isVisible());
    EXPECT_EQ(locked->getChildByName("node_icon")->getChildren()[0]->getOpacity(), 100);
    // The 2 comes from the guild's skillLevel record seeded in guildStore.
    EXPECT_EQ(dynamic_cast<engine::Text*>(open->getChildByName("lab_progress"))->getString(),
              "2/4");
    EXPECT_EQ(view.currentSkill(), 1);
}

TEST_F(GuildScreens, ACommonMemberRaisesPolicySkillsButNotManageOnes) {
    startServer(makeMap(
        {{"guildTechnology/skillLevelUp",
          ok(makeMap(
              {{"autoStore",
                makeMap(
                    {{"3",
                      makeMap(
                          {{"63", makeMap({{"skillLevel",
                                            makeMap({{"2", makeMap({{"1", 3}})}})}})}})}})}}))}}));
    // The rights follow from the stored job: 2 is a common member, who is refused locally in tree
    // 1 but may raise skills in tree 2.
    setJob(kMe, 2);
    GuildTechnologyView& view = openTechnology();
    view.selectSkill(2);
    view.onFuncUp();
    EXPECT_THAT(toasts(), Contains(langtool::getStr("guild_insufficient_permissions_1")));
    EXPECT_THAT(sent("guildTechnology/skillLevelUp"), IsEmpty());

    view.selectTree(2);
    ASSERT_EQ(view.currentSkill(), 1);
    EXPECT_EQ(textAt(view, "panel_detail.lab_cur_level"), "Lv.2");
    auto* lines = at<engine::ScrollView>(view, "sv_lines");
    // Scrolls the list off its start so that the last check can tell whether the redraw after the
    // reply keeps the position.
    lines->setInnerContainerPosition({0, -40});
    view.onFuncUp();
    ASSERT_TRUE(settle());
    // Exactly one request, for tree 2 and skill 1; the refused attempt in tree 1 left no trace on
    // the server.
    ASSERT_THAT(sent("guildTechnology/skillLevelUp"), ElementsAre(R"({"type":2,"id":1})"));
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(
        view.skillNode(1)->getChildByName("guild_keji_update"));
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isVisible());
    advance(0.5);
    EXPECT_EQ(textAt(view, "panel_detail.lab_cur_level"), "Lv.3");
    EXPECT_EQ(view.currentSkill(), 1);
    EXPECT_EQ(lines->getInnerContainerPosition().y, -40);
}

TEST_F(GuildScreens, TreeRaisesNeedTheRightTheContributionAndALevelBelowTheTop) {
    startServer(makeMap({{"guildTechnology/levelUp", makeMap({{"code", 5}, {"message", "no"}})}}));
    GuildTechnologyView& view = openTechnology();
    // 14000 of the 4000 that level 3 needs: sent, refused by the server, nothing changes.
    view.onTreeUp();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("guildTechnology/levelUp").size(), 1u);
    EXPECT_EQ(textAt(view, "panel_header.lab_tree_level"), "3/20");
    clearScreens();

    struct Case {
        const char* name;
        int64_t job;
        int64_t level;
        double ctbt;
        const char* tip;
    };
    // Every case breaks one condition: the job is too low, 14000 is short of what level 19 needs,
    // or level 20 is already the top of 20.
    for (const Case& c : {Case{"common", 2, 3, 14000, "guild_insufficient_permissions_1"},
                          Case{"poor", 1, 19, 14000, "guild_total_contribution_not_enough"},
                          Case{"top", 0, 20, 999999, "max_level_1"}}) {
        SCOPED_TRACE(c.name);
        setJob(kMe, c.job);
        merge(makeMap({{"autoStore", guildStore(members({{kMe, c.job}}), c.level)}}));
        // Merged after guildStore, which writes a contribution of 14000 that would otherwise
        // override the case's own value.
        merge(makeMap({{"autoStore", makeMap({{"6", makeMap({{"ctbt", c.ctbt}})}})}}));
        GuildTechnologyView& v = openTechnology();
        advance(1.1);
        v.onTreeUp();
        EXPECT_THAT(toasts(), Contains(langtool::getStr(c.tip)));
        clearScreens();
    }
    // Still only the request from the start of the test: the three cases were refused before
    // anything was sent.
    EXPECT_EQ(sent("guildTechnology/levelUp").size(), 1u);
}

}  // namespace
