/*
 * These tests drive the guide, story, wash quality, random name and replay helpers through a host
 * whose callbacks record what they receive. The fixture installs small lookup tables and the host;
 * a test then changes fixture members to steer the callbacks' answers and reads the recorded
 * calls. The replay fixture builds on it with the real config pack and more callbacks, and follows
 * a record through the version gate, the input check and the battle's own check to the preloading
 * screen and the battle view. Much of the state is process-wide, so it is saved or reset around
 * the tests.
 */
#include "uieasy/common_easy_guide.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/random.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "engine/node.h"
#include "log_capture.h"
#include "presentation_fixture.h"
#include "settings/build_settings.h"
#include "store_fixture.h"
#include "uieasy/host.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"

namespace {

// Guides 3, 5 and 9 at the city check point and 11 at the dungeon, stories on chapters 3 and
// 4, the open chapter 3 with 4 stages passed, and a host that records what reaches the guide
// manager, the story panel and the preloading screen.
class UieasyGuideStory : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        AlterConfigs lookups;
        lookups.newbie_guide = makeMap({{2, makeList({3, 5, 9})}, {4, makeList({11})}});
        lookups.talk_trigger = makeMap({{"1.3.5.0", 501},
                                        {"1.3.4.0", 502},
                                        {"2.3.5.2", 503},
                                        {"3.3.5.0", 301},
                                        {"6.3.0.0", 601},
                                        {"6.4.0.0", 602},
                                        {"7.4.0.0", 701},
                                        {"7.3.0.0", 702},
                                        {"8.5.0.0", 801}});
        // The levels are listed out of order, and the ranges leave gaps between whole numbers,
        // such as 10 to 11, so the lookup can rely on neither order nor full cover.
        lookups.weapon_wash =
            makeMap({{1, makeMap({{7, makeMap({{3, makeMap({{"min", 21}, {"max", 30}})},
                                               {1, makeMap({{"min", 1}, {"max", 10}})},
                                               {2, makeMap({{"min", 11}, {"max", 20}})}})}})}});
        alterConfigs = std::move(lookups);
        guideOpen_ = gBuildSettings.GUIDE_OPEN;
        gBuildSettings.GUIDE_OPEN = true;

        uieasy::Host host;
        // The callbacks read the members when they are called, so a test can change finished_ or
        // allowed_ after the host is installed.
        host.finishedGuides = [this] { return finished_; };
        host.checkGuideCondition = [this](const Value& id, const Value& params) {
            // The id is noted before the answer is given, so asked_ also holds refused guides,
            // while started_ holds only those shown.
            asked_.push_back(id.asInt());
            lastParams_ = params;
            return allowed_.get(id).truthy();
        };
        host.showGuide = [this](const Value& id) { started_.push_back(id.asInt()); };
        // Stage 4 is the last one passed in chapter 3, so stage 5 is the next new one.
        host.gvars = [] { return makeMap({{"openChapter", 3}, {"openChapterPassIdx", 4}}); };
        uieasy::setHost(std::move(host));
    }
    void TearDown() override {
        // The callbacks capture this fixture, so the host must be emptied before the fixture goes
        // away.
        uieasy::setHost({});
        alterConfigs.reset();
        gBuildSettings.GUIDE_OPEN = guideOpen_;
        PresentationFixture::TearDown();
    }

    Value finished_ = makeTable();
    // Guide 3 is left out on purpose: it comes first at the city, so a check has to move on past a
    // refusal.
    Value allowed_ = makeMap({{5, true}, {9, true}, {11, true}});
    std::vector<int64_t> asked_;
    std::vector<int64_t> started_;
    Value lastParams_;
    bool guideOpen_ = true;
};

// The check point whose row in newbie_guide lists guides 3, 5 and 9.
constexpr int64_t kCity = 2;

TEST_F(UieasyGuideStory, AutomaticGuidesStartTheFirstAllowedOrEveryAllowedInIdOrder) {
    const Value params = makeMap({{"instanceId", 1001}});
    // Guide 3 is asked and refused, guide 5 is allowed and started, and the search ends there:
    // guide 9 is never asked.
    EXPECT_EQ(uieasy::checkAutoGuide(kCity, params), true);
    EXPECT_EQ(asked_, (std::vector<int64_t>{3, 5}));
    EXPECT_EQ(started_, std::vector<int64_t>{5});
    EXPECT_EQ(lastParams_.get("instanceId").toNumber(), 1001);

    started_.clear();
    // With AllGuides::Yes the search goes on after a start, so guide 9 follows 5.
    EXPECT_EQ(uieasy::checkAutoGuide(kCity, params, uieasy::AllGuides::Yes), true);
    EXPECT_EQ(started_, (std::vector<int64_t>{5, 9}));

    // Finished guides are skipped; every guide finished stops them all.
    started_.clear();
    finished_ = makeMap({{5, true}});
    EXPECT_EQ(uieasy::checkAutoGuide(kCity, params), true);
    EXPECT_EQ(started_, std::vector<int64_t>{9});
    // This one id stands for all guides being finished. The empty asked_ below shows that the
    // answer comes before any guide condition is checked.
    finished_ = makeMap({{1234567, true}});
    asked_.clear();
    EXPECT_EQ(uieasy::checkAutoGuide(kCity, params, uieasy::AllGuides::Yes), false);
    EXPECT_TRUE(asked_.empty());
    // A test call still reaches the guide manager.
    EXPECT_EQ(uieasy::checkGuide(9, makeMap({{"isTest", true}})), true);
    EXPECT_EQ(asked_, std::vector<int64_t>{9});

    // An unknown check point starts nothing.
    EXPECT_EQ(uieasy::checkAutoGuide(99, params), false);
}

TEST_F(UieasyGuideStory, GuidesSwitchedOffAnswerNothing) {
    gBuildSettings.GUIDE_OPEN = false;
    // An empty optional means that guides are switched off, which callers can tell from false,
    // where guides are on but none started.
    EXPECT_EQ(uieasy::checkAutoGuide(kCity, makeTable(), uieasy::AllGuides::Yes), std::nullopt);
    EXPECT_EQ(uieasy::checkGuide(5, makeTable()), std::nullopt);
    EXPECT_EQ(uieasy::checkHasDungeonGuide(makeTable()), std::nullopt);
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(asked_.empty());
    // The isTest parameter gets past the switch as well, not only past the finished list.
    EXPECT_EQ(uieasy::checkGuide(5, makeMap({{"isTest", true}})), true);

    gBuildSettings.GUIDE_OPEN = true;
    EXPECT_EQ(uieasy::checkHasDungeonGuide(makeTable()), true);
    allowed_ = makeTable();
    // With no guide allowed the dungeon check answers with an empty optional, not with false as
    // checkAutoGuide does.
    EXPECT_EQ(uieasy::checkHasDungeonGuide(makeTable()), std::nullopt);
}

TEST_F(UieasyGuideStory, AStoryPlaysOnlyWhereThePlayerMeetsItsStageOrChapterFirst) {
    struct Case {
        const char* what;
        Value type, chapter, idx, round;
        Value talk;
    };
    // With stage 4 of chapter 3 passed, battle stories need stage 5 (4 + 1), and a win also needs
    // the matching round. A chapterPass story needs the open chapter itself, while both newChapter
    // types need a later one. A nil chapter or a key without a row gives nil.
    const Case cases[] = {
        {"battleBegin on the next stage", 1, 3, 5, Value(), 501},
        {"battleBegin on a passed stage", 1, 3, 4, Value(), Value()},
        {"battleWin in its round", 2, 3, 5, 2, 503},
        {"battleWin in another round", 2, 3, 5, 1, Value()},
        {"battleFail never", 3, 3, 5, Value(), Value()},
        {"chapterPass of the open chapter", 6, 3, Value(), Value(), 601},
        {"chapterPass of a later chapter", 6, 4, Value(), Value(), Value()},
        {"newChapter of a later chapter", 7, 4, Value(), Value(), 701},
        {"newChapter of the open chapter", 7, 3, Value(), Value(), Value()},
        {"newChapter2 of a later chapter", 8, 5, Value(), Value(), 801},
        {"no chapter", 1, Value(), 5, Value(), Value()},
        {"no story for the key", 1, 3, 6, Value(), Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Value talk = uieasy::checkJuqing(c.type, c.chapter, c.idx, c.round);
        EXPECT_EQ(talk.isNil(), c.talk.isNil());
        if (!c.talk.isNil()) {
            EXPECT_EQ(talk.toNumber(), c.talk.toNumber());
        }
    }
    // Stage 5 follows the last passed stage and chapter 3 is the open one, so two flags hold at
    // once. A nil stage is never new, and chapter 4 lies beyond the open one.
    const uieasy::NewDungeon d = uieasy::checkNewDungeon(3, 5);
    EXPECT_TRUE(d.newStage);
    EXPECT_TRUE(d.openChapter);
    EXPECT_FALSE(d.laterChapter);
    EXPECT_FALSE(uieasy::checkNewDungeon(3, Value()).newStage);
    EXPECT_TRUE(uieasy::checkNewDungeon(4, 1).laterChapter);
}

TEST_F(UieasyGuideStory, StoriesPlayInThePanelAndTheCallerGoesOnEitherWay) {
    int done = 0;
    // Without a talk id the callback runs at once, before startJuqing returns.
    uieasy::startJuqing(Value(), [&] { ++done; });
    EXPECT_EQ(done, 1);
    // No story panel: the talk is skipped, not a dead end.
    uieasy::startJuqing(501, [&] { ++done; });
    EXPECT_EQ(done, 2);

    std::vector<int64_t> talks;
    std::function<void()> pending;
    // Changing a copy and installing it again keeps the fixture's other callbacks in place.
    uieasy::Host host = uieasy::host();
    host.startTalk = [&](const Value& id, std::function<void()> cb) {
        talks.push_back(id.asInt());
        // The callback is held back as a panel would do until the talk ends. The count therefore
        // stays at 2 until pending() runs, which shows that startJuqing leaves the call to the
        // panel.
        pending = std::move(cb);
    };
    uieasy::setHost(std::move(host));
    uieasy::startJuqing(501, [&] { ++done; });
    EXPECT_EQ(talks, std::vector<int64_t>{501});
    EXPECT_EQ(done, 2);
    pending();
    EXPECT_EQ(done, 3);
}

TEST_F(UieasyGuideStory, WashValuesGetTheirQualityLevel) {
    struct Case {
        Value table;
        double value;
        int64_t level;
    };
    // Both range ends count, so 30 is level 3. A value above every range takes the top level, as
    // 35 does. A value below them, one in a gap such as 10.5, or a table with no row falls back to
    // level 2.
    for (Case c : {Case{1, 5, 1}, Case{1, 15, 2}, Case{1, 30, 3}, Case{1, 35, 3}, Case{1, 0, 2},
                   Case{1, 10.5, 2}, Case{2, 5, 2}}) {
        SCOPED_TRACE(c.value);
        auto [attr, level] = uieasy::getWeaponWashAttrQuality(c.table, 7, c.value);
        EXPECT_EQ(attr.toNumber(), 7);
        EXPECT_EQ(level, c.level);
    }
}

TEST_F(UieasyGuideStory, RandomNamesDrawFromTheChannelsRows) {
    // Row 2 has no "ming" and row 3 no "xing", so a draw outside the channel's limits can hit a
    // missing part.
    fixture::ScopedStore store(
        {}, {{"name", R"({"1": {"xing": "Li", "ming": "Wei"}, "2": {"xing": "Wang"},
                         "3": {"ming": "Fang"}})"}});
    const auto channel = app::CHANNEL;
    app::CHANNEL = "test";
    // The limits are the highest rows to draw from: "xing" comes from rows 1 and 2, "ming" from
    // row 1 only.
    chan::load(
        makeMap({{"test", makeMap({{"names", makeMap({{"xingMax", 2}, {"mingMax", 1}})}})}}));
    generalRandom().seed64(3);
    // A second generator with the same seed repeats the draws, so the order matters: "xing" is
    // drawn first, then "ming". The name is LiWei when the first draw is 1 and WangWei when it is
    // 2.
    Random mirror(3);
    const std::string name = uieasy::getRandomName();
    const int64_t s = mirror.nextInt(1, 2);
    const int64_t g = mirror.nextInt(1, 1);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(name, std::string(s == 1 ? "Li" : "Wang") + "Wei");
    // A channel without name settings draws the fallback rows, which may lack the parts.
    app::CHANNEL = "other";
    for (int i = 0; i < 20; ++i) {
        const std::string any = uieasy::getRandomName();
        // Parts start with L, W or F, so any name that is not empty must begin with one of them.
        // An empty name is allowed, since both drawn rows may lack their part.
        EXPECT_TRUE(any.empty() || any.find_first_of("LWF") == 0) << any;
    }
    chan::load(makeTable());
    app::CHANNEL = channel;
}

// The replay gate, on the shipped pack (the battle input builder needs its lookups).
class UieasyReplay : public UieasyGuideStory {
protected:
    void SetUp() override {
        UieasyGuideStory::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        // A fatal failure here keeps the test body from running without the pack.
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        version_ = app::VERSION;
        platform_ = app::PLATFORM;
        // The records in these tests are measured against this version: "1.2.0" matches and
        // "1.1.0" does not.
        app::VERSION = "1.2.0";
        // Starts from the guide fixture's host, so the guide callbacks stay installed beside the
        // replay ones.
        uieasy::Host host = uieasy::host();
        host.showPreloading = [this](uieasy::Host::Preloading p) { preloading_.push_back(p); };
        host.switchUIWith = [this](std::string_view name, const std::vector<Value>& args) {
            switched_ = std::string(name);
            switchedArgs_ = args;
        };
        host.refuseBattleInput = [this](const Value& input) {
            checkedInputs_.push_back(input);
            // An empty optional lets the input pass; a text refuses it and gives the reason.
            return inputRefusal_;
        };
        uieasy::setHost(std::move(host));
        editor_ = gBuildSettings.EDITOR_ENABLE;
        debug_ = DEBUG();
    }
    void TearDown() override {
        gBuildSettings.EDITOR_ENABLE = editor_;
        setDEBUG(debug_);
        app::VERSION = version_;
        app::PLATFORM = platform_;
        easy::resetDerivedLookups();
        tsv::clear();
        UieasyGuideStory::TearDown();
    }

    // Only the version varies. The battle id 77 turns up again in the refusal lines, and
    // serverData comes back as the battle's replayInfo.
    static Value replay(const char* version) {
        return makeMap({{"version", version},
                        {"battleId", 77},
                        {"randSeed", 12345},
                        {"serverData", makeMap({{"win", 1}})}});
    }

    std::optional<std::string> version_;
    app::Platform platform_ = app::DESKTOP_PLATFORM;
    bool editor_ = false;
    int debug_ = 0;
    std::vector<Value> checkedInputs_;
    std::optional<std::string> inputRefusal_;
    std::vector<uieasy::Host::Preloading> preloading_;
    std::string switched_;
    std::vector<Value> switchedArgs_;
};

TEST_F(UieasyReplay, AnotherVersionIsRefusedOnAPhoneWithTheToastAlone) {
    app::PLATFORM = app::Platform::Android;
    // The toast is logged until the message layer shows it.
    const int level = debugLevel();
    // The level is raised for the captured call and put back afterwards, since it is shared with
    // other tests.
    setDebugLevel(1);
    test::LogCapture log;
    uieasy::playReplay(replay("1.1.0"));
    setDebugLevel(level);
    EXPECT_TRUE(preloading_.empty());
    EXPECT_TRUE(log.contains("[tip] lab_zhanbao_version_change"));
    // The attribute helper is still unset, so the refusal came before any battle data was built.
    EXPECT_FALSE(calcAttrHelper.has_value());
}

// The desktop refuses another version too; only the developer aids play it, after the warning.
TEST_F(UieasyReplay, AnotherVersionPlaysOnWindowsOnlyWithTheDeveloperAids) {
    app::PLATFORM = app::Platform::Windows;
    uieasy::playReplay(replay("1.1.0"));
    EXPECT_TRUE(preloading_.empty());
    // The version gate comes first: a record of another version does not even reach the input
    // check.
    EXPECT_TRUE(checkedInputs_.empty());
    // The skip leaves the test at this point, so other builds still check the refusal above.
    if (!developerBuild()) GTEST_SKIP() << "the developer aids need the developer build";
    // Both the editor switch and the debug level are set for this call; TearDown restores them.
    gBuildSettings.EDITOR_ENABLE = true;
    setDEBUG(2);
    test::LogCapture log;
    uieasy::playReplay(replay("1.1.0"));
    EXPECT_TRUE(log.contains("[Warning] 正在查看版本不一致的战报！！"));
    ASSERT_EQ(preloading_.size(), 1u);
    // One check in all, from the second call: a version let through by the developer aids must
    // still pass the input check.
    EXPECT_EQ(checkedInputs_.size(), 1u);
}

// The input check refuses the record before anything is built: the line names the member, the
// toast shows and nothing loads. Without a check nothing plays either.
TEST_F(UieasyReplay, AnInputTheCheckRefusesBuildsNothing) {
    app::PLATFORM = app::Platform::Android;
    inputRefusal_ = "playerData2.heros.4: 13 slots where a hero has 14";
    const int level = debugLevel();
    setDebugLevel(1);
    test::LogCapture log;
    const Value record = replay("1.2.0");
    uieasy::playReplay(record);
    ASSERT_EQ(checkedInputs_.size(), 1u);
    // Comparing addresses shows that the check sees the caller's own table and not a rebuilt copy.
    EXPECT_EQ(&checkedInputs_[0].asTable(), &record.asTable());
    EXPECT_TRUE(preloading_.empty());
    EXPECT_FALSE(calcAttrHelper.has_value());
    EXPECT_TRUE(log.contains(
        "playReplay: replay 77 refused: playerData2.heros.4: 13 slots where a hero has 14"));
    EXPECT_TRUE(log.contains("[tip] net_server_error_-9999"));

    uieasy::Host host = uieasy::host();
    // A missing check counts as a refusal with its own log line, so a host that forgets to install
    // one cannot play unchecked records.
    host.refuseBattleInput = nullptr;
    uieasy::setHost(std::move(host));
    uieasy::playReplay(record);
    setDebugLevel(level);
    EXPECT_TRUE(preloading_.empty());
    EXPECT_TRUE(log.contains("playReplay: replay 77 refused: no battle input check"));
}

// The battle engine's check refuses the record: no preloading screen, the toast and the line.
TEST_F(UieasyReplay, ARecordTheBattleRefusesOpensNothing) {
    app::PLATFORM = app::Platform::Android;
    uieasy::Host host = uieasy::host();
    // The input check still accepts here, so this refusal comes one step later. The log line
    // starts with enterBattle instead of playReplay, which tells the two stages apart, while the
    // player sees the same toast.
    host.refuseBattle = [](const Value&) -> std::optional<std::string> { return "no sides"; };
    uieasy::setHost(std::move(host));
    const int level = debugLevel();
    setDebugLevel(1);
    test::LogCapture log;
    uieasy::playReplay(replay("1.2.0"));
    setDebugLevel(level);
    EXPECT_TRUE(preloading_.empty());
    EXPECT_TRUE(log.contains("enterBattle: battle 77 refused: no sides"));
    EXPECT_TRUE(log.contains("[tip] net_server_error_-9999"));
}

TEST_F(UieasyReplay, TheSameVersionPlaysThroughThePreloadingScreen) {
    app::PLATFORM = app::Platform::Android;
    const Value record = replay("1.2.0");
    uieasy::playReplay(record);
    ASSERT_EQ(preloading_.size(), 1u);
    uieasy::Host::Preloading& p = preloading_[0];
    EXPECT_EQ(p.budget, 100);
    EXPECT_DOUBLE_EQ(p.minSeconds, 2);
    ASSERT_TRUE(p.load);
    // The load is a task that does its work in steps, so the test has to resume it the way the
    // preloading screen would. The limit of 1000 turns a task that never ends into a failed done()
    // check instead of a hang.
    engine::Task load = p.load();
    int resumes = 0;
    while (load.resume() == engine::TaskStep::Yielded && resumes < 1000)
        ++resumes;
    EXPECT_TRUE(load.done());
    ASSERT_TRUE(p.finish);
    // finish runs only after the load is done, and it is this call that switches to the battle
    // view.
    p.finish();
    EXPECT_EQ(switched_, "battle.view");
    ASSERT_EQ(switchedArgs_.size(), 1u);
    const Value battle = switchedArgs_[0];
    EXPECT_TRUE(battle.get("isBattleReplay").truthy());
    // The view receives the very record that was passed in, while replayInfo carries the content
    // of its serverData.
    EXPECT_EQ(&battle.get("serverFmtData").asTable(), &record.asTable());
    EXPECT_EQ(battle.get("replayInfo").get("win").toNumber(), 1);
    EXPECT_EQ(battle.get("battleId").toNumber(), 77);

    // A value that is no record replays nothing.
    uieasy::playReplay(Value("1.2.0"));
    // The count stays at 1 from the earlier replay, so the plain string opened no second screen.
    EXPECT_EQ(preloading_.size(), 1u);
}

}  // namespace
