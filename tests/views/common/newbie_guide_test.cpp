// The guide chain on the real view stack over a fake screen that offers the guide's hooks: the
// step loop and its screen poll, clicks and events, the force modes, jumps, the endings and
// which of them ask the server to record the chain, and the chain's touch shield.

#include "views/common/newbie_guide.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "newbie_guide_fixture.h"
#include "uieasy/common_easy_guide.h"
#include "utils/message.h"
#include "views/common/newbie_guide_hooks.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both are values of a row's autoCheckPoint. The point matters beyond finding the chain: a
// battleOver event ends a waiting chain of kBattle, while one of kCity goes on waiting.
constexpr int64_t kCity = 2;
constexpr int64_t kBattle = 5;
constexpr const char* kScreen = "test.guide_screen";

// A screen with the plain test layout (its button "btn_plain" at the centre) that answers the
// hook kind "fake" and the selection hooks from what the test sets.
class FakeGuideScreen final : public test::PlainView,
                              public newbie_guide::FocusScreen,
                              public newbie_guide::PickScreen,
                              public newbie_guide::CentreScreen {
public:
    static constexpr ResourceFile<FakeGuideScreen> RESOURCE_FILENAME{"ui_test_plain"};
    // What the screen answers and what it was told. Without a focus, guideFocus, heroCell and
    // freeCell all return nothing, which is how a test gets a hook that finds no target.
    struct Hooks {
        std::optional<engine::Rect> focus;
        int64_t chosen = 0;
        std::vector<Value> centred;
    };
    // The view stack builds the screen itself, so a test has no instance to configure beforehand.
    // One static Hooks serves every instance and can be filled before the screen opens. It
    // outlives a test, so SetUp has to reset it.
    static Hooks& hooks() {
        static Hooks h;
        return h;
    }
    // The focus carries a widget name as well as a rectangle. A click must then name "cell_fake"
    // to match the step, whatever the layout calls its own widgets.
    std::optional<newbie_guide::Focus> guideFocus(std::string_view kind, const Value&,
                                                  const Value&) override {
        if (kind != "fake" || !hooks().focus) return std::nullopt;
        return newbie_guide::Focus{*hooks().focus, Value("cell_fake"), Value()};
    }
    // The first value says whether the need is met, the second how many are chosen. With chosen at
    // 2, a total of 2 gives {true, 2} and a total of 3 gives {false, 2}.
    std::pair<bool, int64_t> chosenNum(int64_t total) const override {
        return {hooks().chosen >= total, hooks().chosen};
    }
    bool cardChosen(int64_t) const override { return false; }
    std::optional<engine::Rect> heroCell(int64_t) override { return hooks().focus; }
    std::optional<engine::Rect> freeCell(int64_t) override { return hooks().focus; }
    // Stores the argument instead of moving anything, so a test can check the id, the number of
    // calls and that no call came too early.
    void setFuncItemCenter(const Value& functionId) override {
        hooks().centred.push_back(functionId);
    }
};
const mvc::ViewRegistration<FakeGuideScreen> kFakeRegistration{kScreen};

// Builds one guide row. Fields not listed stay absent from the table, and the tests rely on it: a
// row with contents alone asks for no screen, target, hand or talk.
Value row(std::initializer_list<std::pair<const char*, Value>> fields) {
    Value r = makeTable();
    for (const auto& [k, v] : fields)
        r.set(k, v);
    return r;
}

// Drives a chain by messages and simulated time. Several tests loop over cases and call TearDown
// and SetUp themselves between them, so whatever a case changes has to be undone by that pair.
class GuideChainTest : public test::GuideFixture {
protected:
    // The plain view becomes the root, so a row that names kScreen has to wait until openScreen is
    // called.
    void SetUp() override {
        GuideFixture::SetUp();
        FakeGuideScreen::hooks() = {};
        events_.listen({"MsgBattleEvent"});
        ui_->switchUI("test.plain");
    }
    // Starts the chain at id (the rows already set) and lets its first frame run.
    NewbieGuide* begin(int64_t id = 900) {
        // The pointer is good while the chain runs. Where a chain may have ended, ask running() or
        // fetch chain() again instead of using a pointer kept from here.
        manager_->showGuide(Value(id));
        return chain();
    }
    // The 0.3 s also pass for a chain that is already running, so they count towards its step
    // timings.
    void openScreen() {
        ui_->stackUI(kScreen);
        advance(0.3);
    }
    // Posts the message a widget would post, with no touch involved. The touch shield and the
    // target area therefore play no part; the chain compares just the name and the extra value.
    void click(const Value& name, const Value& extra = Value()) {
        message::postMessage("MsgGuideClick", name, extra);
    }
    // The battle endings travel in the second argument with an empty type, as in event(Value(),
    // Value("battleOver")).
    void event(const Value& type, const Value& arg = Value()) {
        message::postMessage("MsgGuideEvent", type, arg);
    }
    bool running() const { return chain() != nullptr; }
    // Reads the button from the top view, so the screen must be open and nothing may be stacked
    // above it.
    engine::Vec2 buttonCentre() const {
        return engine::touch::centreOf(*ui_->getStackTopView()->getResourceNode("btn_plain"));
    }

    MessageLog events_;
};

// The ids are consecutive because a finished step goes on to the next id. Row 900 completes by
// itself, 901 waits for a click and 902 for an event; no row 903 exists, so the chain ends after
// 902.
TEST_F(GuideChainTest, AThreeStepChainRunsToItsEndAndIsRecordedOnce) {
    // The record goes over the socket, so the server has to be up before the chain ends.
    startServer();
    FakeGuideScreen::hooks().focus = engine::Rect(100, 200, 50, 40);
    setRows(
        makeMap({{"900", row({{"autoCheckPoint", kCity}, {"viewName", kScreen}, {"contents", 0}})},
                 {"901", row({{"viewName", kScreen},
                              {"contents", makeList({1, "fake", 7})},
                              {"force", 1},
                              {"showHandFlag", 1},
                              {"talk", "tip_guide_click"},
                              {"talkPos", makeList({300, 400})}})},
                 {"902", row({{"contents", 12}})}}));
    // Starts the chain the way the game does, by its check point instead of its id; row 900 is
    // found through its autoCheckPoint.
    ASSERT_EQ(uieasy::checkAutoGuide(kCity, Value()), std::optional<bool>(true));
    NewbieGuide* c = chain();
    ASSERT_NE(c, nullptr);
    advance(1);
    // The screen is not there yet: the chain polls behind its shield.
    EXPECT_EQ(c->currentId(), 900);
    EXPECT_TRUE(c->touchShield().isVisible());
    openScreen();
    advance(0.8);
    ASSERT_EQ(c->currentId(), 901);
    EXPECT_EQ(c->stepType(), std::optional<int64_t>(1));
    EXPECT_FALSE(c->touchShield().isVisible());
    EXPECT_FALSE(c->blocksTouches());
    EXPECT_EQ(c->target().origin, engine::Vec2(100, 200));
    ASSERT_NE(c->hand(), nullptr);
    EXPECT_TRUE(c->hand()->isVisible());
    // The hand points at the centre of the focus: 100 + 50 / 2 = 125 and 200 + 40 / 2 = 220.
    EXPECT_EQ(c->hand()->getPosition(), engine::Vec2(125, 220));
    ASSERT_NE(c->talkPanel(), nullptr);
    EXPECT_TRUE(c->talkPanel()->isVisible());
    EXPECT_EQ(c->talkPanel()->getPosition(), engine::Vec2(300, 400));
    // The hook's widget name with the step's extra value.
    click(Value("cell_fake"), Value(6));
    // The name fits, but 6 is not the 7 in the row's contents, so the step stays. In force mode 1
    // such a click does not end the chain either.
    EXPECT_EQ(c->currentId(), 901);
    click(Value("cell_fake"), Value(7));
    advance(0.1);
    EXPECT_EQ(c->currentId(), 902);
    event(Value(13));
    EXPECT_TRUE(running());
    // Row 902 gives a bare 12 and asks for no further value, so the additional argument does not
    // keep the event from matching.
    event(Value(12), Value("awardsView"));
    advance(0.1);
    EXPECT_FALSE(running());
    EXPECT_FALSE(manager_->isNowHasGuideOn());
    settle();
    // One request for the whole chain, naming the start id 900 and none of the later steps.
    EXPECT_THAT(records(), ElementsAre("1 [900]"));
}

TEST_F(GuideChainTest, NothingIsSentWhileTheSocketIsDown) {
    setRows(makeMap({{"900", row({{"autoCheckPoint", kCity}, {"contents", 0}})}}));
    ASSERT_FALSE(net_->isWSOK());
    begin();
    advance(0.2);
    EXPECT_FALSE(running());
    // The server comes up after the chain has ended. If the record were queued while the socket
    // was down, it would arrive now and the list would not be empty.
    startServer();
    settle();
    EXPECT_THAT(records(), IsEmpty());
}

TEST_F(GuideChainTest, TheStartIdListHoldsTheEntryRowsOfTheBlock) {
    setRows(makeMap({{"898", row({{"autoCheckPoint", kCity}, {"contents", 7}})},
                     {"899", row({{"contents", 7}})},
                     {"900", row({{"autoCheckPoint", kCity}, {"contents", makeList({7, 99})}})},
                     {"901", row({{"autoCheckPoint", kBattle}})},
                     {"903", row({{"autoCheckPoint", kCity}})}}));
    NewbieGuide* c = begin();
    ASSERT_NE(c, nullptr);
    // The walk goes up from the start id and then down. Upwards it takes 901, although its check
    // point differs, and stops at the missing 902, so 903 is left out. Downwards it passes 899,
    // which has no check point, and takes 898.
    EXPECT_THAT(c->startIds(), ElementsAre(900, 901, 898));
}

// runs tells whether the chain survives the clicks that do not match; records is what the server
// must have received by then.
struct ForceCase {
    const char* name;
    int64_t force;
    bool runs;
    std::vector<std::string> records;
};

TEST_F(GuideChainTest, AClickOnAnotherWidgetFollowsTheForceMode) {
    const ForceCase cases[] = {
        {"mode 0 ends with the record", 0, false, {"1 [900]"}},
        {"mode 1 ignores it", 1, true, {}},
        {"mode 2 ignores it", 2, true, {}},
        {"mode 3 ends without the record", 3, false, {}},
    };
    for (const ForceCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        // The loop runs inside one test, so the fixture is rebuilt by hand. Otherwise the next
        // case would see the chain, screens and records of the one before.
        TearDown();
        SetUp();
        startServer();
        // The empty second value of contents leaves the widget to btnName; the 3 after it is the
        // extra value that a matching click must carry.
        setRows(makeMap({{"900", row({{"autoCheckPoint", kCity},
                                      {"viewName", kScreen},
                                      {"btnName", "btn_plain"},
                                      {"clickArea", 2},
                                      {"contents", makeList({1, Value(), 3})},
                                      {"force", fc.force}})}}));
        openScreen();
        begin();
        advance(0.6);
        ASSERT_TRUE(running());
        // The right widget with another number than the row's 3 is not the step's click.
        click(Value("btn_plain"), Value(2));
        // Values of the wrong kind never match.
        click(Value(5), Value(3));
        click(Value("btn_plain"), Value("3"));
        advance(0.1);
        EXPECT_EQ(running(), fc.runs);
        settle();
        EXPECT_EQ(records(), fc.records);
        // Ignoring wrong clicks must not leave the step deaf: the right click still completes it,
        // and since there is no row 901 the chain ends.
        if (fc.runs) {
            click(Value("btn_plain"), Value(3));
            advance(0.1);
            EXPECT_FALSE(running());
        }
    }
}

TEST_F(GuideChainTest, ForceModeOneConfinesTouchesToTheTarget) {
    setRows(makeMap({{"900", row({{"viewName", kScreen},
                                  {"btnName", "btn_plain"},
                                  {"clickArea", 2},
                                  {"contents", 1},
                                  {"force", 1}})}}));
    openScreen();
    NewbieGuide* c = begin();
    advance(0.1);
    // While the target is located, every touch is swallowed, without the tip.
    EXPECT_TRUE(c->blocksTouches());
    engine::touch::tap({10, 10});
    // No tip yet, because there is no hand to follow before the target has been placed.
    EXPECT_THAT(toasts(), IsEmpty());
    advance(0.5);
    const engine::Vec2 inside = buttonCentre();
    EXPECT_TRUE(c->target().containsPoint(inside));
    // One tip for a run of taps beside the target.
    for (int i = 0; i < 3; ++i) {
        engine::touch::tap({10, 10});
        advance(0.2);
    }
    // The taps come 0.2 s apart and give a single toast, so a player who taps fast does not pile
    // up tips.
    EXPECT_THAT(toasts(), ElementsAre("Tap where the hand points."));
    // A tap on the target reaches the screen; the button is the screen's own.
    EXPECT_FALSE(c->blocksTouches());
    EXPECT_FALSE(c->touchShield().isVisible());
}

// One way for a chain to end. act is null where the rows alone bring the ending about; otherwise
// it posts the event that does.
struct EndingCase {
    const char* name;
    Value rows;
    std::function<void()> act;
    bool recorded;
};

TEST_F(GuideChainTest, WhichEndingsAskTheServerToRecordTheChain) {
    // Gives every first row the same check point, so the cases differ by their ending alone. It
    // has to be the battle one, since battleOver does not end a chain of the city.
    auto entry = [](Value first) {
        first.set("autoCheckPoint", kBattle);
        return first;
    };
    // The condition cardIdGot 1 fails because no hero is owned. The recordOver row waits for event
    // 99, so nothing but its failHandle can end it. The stopGuide row has contents 0, which would
    // complete and be recorded if the step ran, so no record shows that the check comes first.
    const EndingCase cases[] = {
        {"completion", makeMap({{"900", entry(row({{"contents", 0}}))}}), nullptr, true},
        {"an unlock animation that cannot play", makeMap({{"900", entry(row({{"contents", 3}}))}}),
         nullptr, true},
        {"an outer jump",
         makeMap({{"900", entry(row({{"contents", makeList({9, 950})}}))},
                  {"950", row({{"contents", 7}})}}),
         nullptr, true},
        {"recordOver",
         makeMap({{"900", entry(row({{"contents", makeList({7, 99})},
                                     {"conditions2", makeMap({{"cardIdGot", 1}})},
                                     {"failHandle", makeMap({{"recordOver", 1}})}}))}}),
         nullptr, true},
        {"a lost battle", makeMap({{"900", entry(row({{"contents", 8}}))}}),
         [this] { event(Value(8), Value(false)); }, false},
        {"battleAbort", makeMap({{"900", entry(row({{"contents", 10}}))}}),
         [this] { event(Value(), Value("battleAbort")); }, false},
        {"battleOver", makeMap({{"900", entry(row({{"contents", 10}}))}}),
         [this] { event(Value(), Value("battleOver")); }, false},
        {"stopGuide",
         makeMap({{"900", entry(row({{"contents", 0},
                                     {"conditions2", makeMap({{"cardIdGot", 1}})},
                                     {"failHandle", makeMap({{"stopGuide", 1}})}}))}}),
         nullptr, false},
    };
    for (const EndingCase& ec : cases) {
        SCOPED_TRACE(ec.name);
        TearDown();
        SetUp();
        startServer();
        setRows(ec.rows);
        begin();
        // Gives the first step time to start before act posts its event, and lets the cases
        // without an act end by themselves.
        advance(0.5);
        if (ec.act) ec.act();
        advance(0.1);
        settle();
        EXPECT_EQ(records().size(), ec.recorded ? 1U : 0U);
    }
}

TEST_F(GuideChainTest, AWinAdvancesAndBattleOverSparesChainsOutsideBattles) {
    setRows(makeMap({{"900", row({{"autoCheckPoint", kCity}, {"contents", 8}})},
                     {"901", row({{"contents", makeList({7, 99})}})}}));
    NewbieGuide* c = begin();
    // The chain belongs to the city, so the end of a battle leaves it waiting for its win.
    event(Value(), Value("battleOver"));
    // The text "true" is not the boolean, so it is no win and the step stays at 900.
    event(Value(8), Value("true"));
    EXPECT_EQ(c->currentId(), 900);
    event(Value(8), Value(true));
    advance(0.1);
    EXPECT_EQ(c->currentId(), 901);
}

TEST_F(GuideChainTest, JumpsStayInTheChainOrStartTheOtherOne) {
    startServer();
    Value rows = makeTable();
    // Fills 900 to 906 without a gap, so 905 belongs to the same run of ids as 900, while 950
    // stands apart. The lines below replace the rows that matter.
    for (int64_t id = 900; id <= 906; ++id)
        rows.set(std::to_string(id), row({{"contents", 7}}));
    rows.set("900", row({{"autoCheckPoint", kCity}, {"contents", makeList({9, 905})}}));
    rows.set("905", row({{"contents", makeList({9, 950})}}));
    rows.set("950", row({{"autoCheckPoint", 6}, {"contents", makeList({7, 99})}}));
    setRows(rows);
    // The same object carries on after the outer jump, so c stays usable; its start id and list of
    // start ids are set anew.
    NewbieGuide* c = begin();
    advance(0.1);
    settle();
    // 905 is within the chain: no request; its own jump to 950 leaves it.
    EXPECT_EQ(c->startId(), 950);
    EXPECT_EQ(c->currentId(), 950);
    EXPECT_THAT(c->startIds(), ElementsAre(950));
    EXPECT_THAT(records(), ElementsAre("1 [900]"));
    // The recorded chain has left the manager's nodes, and what remains is 950 under its own check
    // point 6.
    EXPECT_THAT(manager_->allGuideNodes(), testing::SizeIs(1));
    EXPECT_THAT(manager_->allGuideNodes().at(6), ElementsAre(950));
}

TEST_F(GuideChainTest, PickStoryAndShieldTimings) {
    // Row 900 asks for 2 picks, so chosenNum(2) answers {true, 2} and the step has nothing to wait
    // for. The focus is set as well, so a hand could be placed if the step wanted one.
    FakeGuideScreen::hooks().chosen = 2;
    FakeGuideScreen::hooks().focus = engine::Rect(0, 0, 10, 10);
    setRows(makeMap({{"900", row({{"contents", makeList({4, 2, 5})}, {"showHandFlag", 1}})},
                     {"901", row({{"contents", 2}})},
                     {"902", row({{"contents", makeList({7, 99})}})}}));
    openScreen();
    NewbieGuide* c = begin();
    // The pairs of advances bracket a delay: at 0.26 s the step is still there, at 0.32 s it has
    // gone on, so the change falls at about 0.3 s.
    advance(0.26);
    EXPECT_EQ(c->currentId(), 900);
    advance(0.06);
    // Two chosen meet the need: on without a hand.
    EXPECT_EQ(c->currentId(), 901);
    EXPECT_EQ(c->hand(), nullptr);
    // The story without a talk id comes back at once; the step goes on 0.3 s later.
    advance(0.26);
    EXPECT_EQ(c->currentId(), 901);
    advance(0.06);
    ASSERT_EQ(c->currentId(), 902);
    // The wait step's placement comes at 0.25 s and hides the shield 0.2 s after it.
    advance(0.42);
    // The shield goes at 0.25 + 0.2 = 0.45 s, between the checks at 0.42 and 0.48 s.
    EXPECT_TRUE(c->touchShield().isVisible());
    advance(0.06);
    EXPECT_FALSE(c->touchShield().isVisible());
}

TEST_F(GuideChainTest, APlacementOfALeftStepChangesNothing) {
    // Row 900 asks for a target, a hand and a talk but completes at once, before its placement is
    // due. Row 901 asks for none of them, so one that shows up could come from 900 alone.
    setRows(makeMap({{"900", row({{"contents", 0},
                                  {"clickArea", 1},
                                  {"showHandFlag", 1},
                                  {"talk", "tip_guide_click"}})},
                     {"901", row({{"contents", makeList({7, 99})}})}}));
    NewbieGuide* c = begin();
    advance(0.35);
    ASSERT_EQ(c->currentId(), 901);
    EXPECT_EQ(c->hand(), nullptr);
    EXPECT_EQ(c->talkPanel(), nullptr);
    EXPECT_TRUE(c->touchShield().isVisible());
    EXPECT_TRUE(c->target().empty());
}

// A step that cannot be carried out. screen tells whether kScreen is opened first, and wait is the
// time in seconds around which the chain must have given up.
struct StuckCase {
    const char* name;
    Value row;
    bool screen;
    double wait;
};

TEST_F(GuideChainTest, AChainThatCannotGoOnEndsWithoutTheRecord) {
    const StuckCase cases[] = {
        {"a forced click without a target",
         row({{"contents", makeList({1, "fake", 1})}, {"force", 1}}), true, 1},
        {"a pick without selection hooks", row({{"contents", 4}}), false, 1},
        {"a chapter 2 opening without a story", row({{"contents", 16}}), true, 1},
        {"a screen that never comes", row({{"viewName", "test.other"}, {"contents", 0}}), false,
         NewbieGuide::kScreenWaitLimit + 0.5},
        {"a widget that never resolves",
         row({{"viewName", kScreen}, {"btnName", "panel_x.btn_none"}, {"contents", 0}}), true,
         NewbieGuide::kScreenWaitLimit + 0.5},
    };
    for (const StuckCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        TearDown();
        SetUp();
        startServer();
        Value r = sc.row;
        r.set("autoCheckPoint", kCity);
        setRows(makeMap({{"900", r}}));
        if (sc.screen) openScreen();
        begin();
        // The checks lie 0.5 s before and 0.1 s after wait. For the two polling cases the first
        // falls exactly on kScreenWaitLimit, where the chain must still run; the short cases may
        // end earlier, so they skip that check.
        advance(sc.wait - 0.5);
        if (sc.wait > 1) {
            EXPECT_TRUE(running());
        }
        advance(0.6);
        EXPECT_FALSE(running());
        // Giving up also takes the chain's nodes off the guide layer; a shield left there would go
        // on swallowing touches.
        EXPECT_THAT(ui_->guideLayer().getChildren(), IsEmpty());
        EXPECT_FALSE(manager_->isNowHasGuideOn());
        settle();
        EXPECT_THAT(records(), IsEmpty());
    }
}

TEST_F(GuideChainTest, ACentringStepCentresTheTopViewsCardAndGoesOn) {
    // Without the fake screen the top view is the plain root, which lacks the centring hook.
    for (const bool screen : {true, false}) {
        SCOPED_TRACE(screen);
        TearDown();
        SetUp();
        startServer();
        setRows(
            makeMap({{"900", row({{"autoCheckPoint", kCity}, {"contents", makeList({15, 24})}})},
                     {"901", row({{"contents", makeList({7, 5})}})}}));
        if (screen) openScreen();
        NewbieGuide* c = begin();
        ASSERT_NE(c, nullptr);
        // The step waits before it centres: nothing has happened at 0.06 s, and by 0.16 s the card
        // is centred and the chain has moved on.
        advance(0.06);
        EXPECT_EQ(c->currentId(), 900);
        EXPECT_THAT(FakeGuideScreen::hooks().centred, IsEmpty());
        advance(0.1);
        ASSERT_TRUE(running());
        EXPECT_EQ(c->currentId(), 901);
        if (screen) {
            EXPECT_THAT(FakeGuideScreen::hooks().centred, ElementsAre(Value(24)));
        } else {
            // A view without the hook is passed over; the step still goes on to 901 instead of
            // ending the chain.
            EXPECT_THAT(FakeGuideScreen::hooks().centred, IsEmpty());
        }
    }
}

TEST_F(GuideChainTest, FieldsOfTheWrongKindCountAsAbsent) {
    // Contents that are neither a number nor a list count as none, and such a step goes on by
    // itself. Row 901 holds numbers outside the known modes and a position with one coordinate.
    setRows(makeMap({{"900", row({{"contents", "x"}})},
                     {"901", row({{"contents", makeList({7, 99})},
                                  {"force", 7},
                                  {"clickArea", 5},
                                  {"showHandFlag", 3},
                                  {"talk", "tip_guide_click"},
                                  {"talkPos", makeList({1})}})}}));
    NewbieGuide* c = begin();
    advance(0.6);
    ASSERT_EQ(c->currentId(), 901);
    EXPECT_EQ(c->stepType(), std::optional<int64_t>(7));
    EXPECT_EQ(c->forceMode(), std::nullopt);
    EXPECT_TRUE(c->target().empty());
    EXPECT_EQ(c->hand(), nullptr);
    ASSERT_NE(c->talkPanel(), nullptr);
    EXPECT_TRUE(c->talkPanel()->isVisible());
    // A position that cannot be used does not suppress the talk; the panel shows at the origin.
    EXPECT_EQ(c->talkPanel()->getPosition(), engine::Vec2(0, 0));
    // Events of the wrong kind do not match.
    event(Value("7"));
    EXPECT_EQ(c->currentId(), 901);
}

TEST_F(GuideChainTest, StepConditionsTestOnlyTheirOwnFields) {
    ownHero(1, 1);
    const Value fail = makeMap({{"noGuide", 1}});
    setRows(
        makeMap({{"900", row({{"contents", makeList({7, 99})},
                              {"conditions2", makeMap({{"instanceId", 10101}, {"cardIdGot", 1}})},
                              {"failHandle", fail}})},
                 {"901", row({{"contents", makeList({7, 99})}})}}));
    NewbieGuide* c = begin();
    advance(0.1);
    // Hero 1 is owned, so cardIdGot holds, and instanceId is no field that a step condition looks
    // at. If it were tested and failed, noGuide would have moved the chain to 901.
    EXPECT_EQ(c->currentId(), 900);
    TearDown();
    SetUp();
    setRows(makeMap({{"900", row({{"contents", makeList({7, 99})},
                                  {"conditions2", makeMap({{"cardLevel", makeList({1, 0})}})},
                                  {"failHandle", makeMap({{"noGuide", 1}})}})},
                     {"901", row({{"contents", makeList({7, 99})}})}}));
    // The hero is given again because the fixture was rebuilt. The cardLevel condition fails
    // although the hero is there.
    ownHero(1, 1);
    c = begin();
    advance(0.1);
    // A failing step condition with noGuide 1 moves on to the next id.
    EXPECT_EQ(c->currentId(), 901);
}

TEST_F(GuideChainTest, BattleStepsPauseAndResumeTheBattle) {
    setRows(makeMap({{"900", row({{"contents", 5}})},
                     {"901", row({{"contents", 11}})},
                     {"902", row({{"contents", 6}})}}));
    begin();
    advance(0.2);
    // Two messages from three steps: 5 pauses, 6 resumes, and the 11 between them goes on without
    // touching the battle.
    EXPECT_THAT(events_.lines,
                ElementsAre("MsgBattleEvent battlePause", "MsgBattleEvent battleResume"));
}

}  // namespace

namespace {

// With the city as the root, the step plays the feature's animation 0.2 s in (131's office is in
// view: 2.8 s) and goes on 0.7 s before that time is over.
TEST_F(GuideChainTest, AnUnlockStepPlaysTheCitysAnimationAndGoesOnItsTimeLessALead) {
    startServer();
    openCity();
    // The scroll position decides the length of the animation, so it is set before the chain
    // starts.
    scene().jumpToPercentHorizontal(50);
    setRows(makeMap({{"900", row({{"autoCheckPoint", kCity}, {"contents", makeList({3, 131})}})},
                     {"901", row({{"contents", 0}})}}));
    begin();
    // Brackets the start at 0.2 s: no layer at 0.16 s, the layer there at 0.24 s.
    advance(0.16);
    EXPECT_EQ(city_->getChildByName(CityFunctionOn::kLayerName), nullptr);
    advance(0.08);
    EXPECT_NE(city_->getChildByName(CityFunctionOn::kLayerName), nullptr);
    // The step should go on at 0.2 + 2.8 - 0.7 = 2.3 s. This check falls at 2.24 s, the last one
    // at 2.44 s.
    advance(2.0);
    ASSERT_TRUE(running());
    EXPECT_EQ(chain()->currentId(), 900);
    advance(0.2);
    // Row 901 completes at once, so by now the chain may be on 901 or gone altogether; both pass,
    // and running() keeps chain() from being used when it is null.
    EXPECT_FALSE(running() && chain()->currentId() == 900);
}

}  // namespace
