// The drive over the real view stack: reading drive files, finding views and nodes by their
// names, taps through the touch dispatcher with what covers a node, typing, and the report of a
// step that fails.

#include "app/drive.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "base/clock.h"
#include "base/file.h"
#include "case_folder.h"
#include "engine/ui/text_field.h"
#include "log_capture.h"

namespace {

using drive::Driver;
using drive::Step;
using drive::StepKind;

// A screen with named widgets: every button logs its taps.
class DriveView : public ViewBase {
public:
    static constexpr ResourceFile<DriveView> RESOURCE_FILENAME{"ui_test_drive"};
    // One list shared by this class and the views derived from it, so a test sees the taps of
    // stacked views in the order they arrived. It outlives each view and must be cleared between
    // checks.
    static std::vector<std::string>& taps() {
        static std::vector<std::string> entries;
        return entries;
    }
    // Walks the whole node tree with an explicit stack instead of recursion and gives each button
    // a listener. Visibility and the enabled flag are not asked, so a tap that wrongly reached a
    // hidden or disabled button would show up in taps().
    void onCreate(Args) override {
        std::vector<engine::Node*> pending{getResourceNode()};
        while (!pending.empty()) {
            engine::Node* n = pending.back();
            pending.pop_back();
            if (auto* button = dynamic_cast<engine::Button*>(n)) {
                // The x position tells buttons of the same name apart: the two btn_item nodes log
                // as "btn_item@300" and "btn_item@600".
                const std::string name = button->getName() + "@" +
                                         std::to_string(static_cast<int>(button->getPositionX()));
                // The name is captured by value because the listener runs long after this loop's
                // local is gone.
                button->addClickEventListener([name](engine::Widget&) { taps().push_back(name); });
            }
            for (const Ref<engine::Node>& child : n->getChildren())
                pending.push_back(child.get());
        }
    }
};

// A pop-in that closes when tapped beside its widgets.
class PopView : public DriveView {
public:
    // The same layout as DriveView on purpose: stacked over it, each widget lies exactly above its
    // twin, which the tests of covered nodes rely on.
    static constexpr ResourceFile<PopView> RESOURCE_FILENAME{"ui_test_drive"};
    void onCreate(Args args) override {
        // The base call binds the buttons; the touch layer added afterwards is the node that
        // failure lines call touchLayer_.
        DriveView::onCreate(args);
        addSwallowTouchLayer();
    }
};

// Built during static initialisation, so both names are known before a test switches to them,
// stacks them or parses an "open" step that names them.
const mvc::ViewRegistration<DriveView> kDriveRegistration{"test.drive"};
const mvc::ViewRegistration<PopView> kPopRegistration{"test.pop"};

// Each node serves a case: two btn_item siblings make a bare name ambiguous, btn_hidden is itself
// visible but sits in a hidden panel, btn_off is disabled, lab_title is neither a button nor a
// text field, and tf_name takes typed text. The test tables below quote these names and positions,
// so a change here changes their expected lines.
constexpr const char* kDriveLayout = R"({
  "type": "Layout", "name": "panel_root", "size": [1920, 1080],
  "children": [
    {"type": "Layout", "name": "panel_top", "size": [1920, 200], "position": [0, 880],
     "children": [
       {"type": "Button", "name": "btn_ok", "size": [200, 80], "position": [960, 100]},
       {"type": "Text", "name": "lab_title", "text": "Heroes", "position": [400, 100]}
     ]},
    {"type": "Layout", "name": "panel_list", "size": [1920, 200], "position": [0, 400],
     "children": [
       {"type": "Button", "name": "btn_item", "size": [100, 80], "position": [300, 100]},
       {"type": "Button", "name": "btn_item", "size": [100, 80], "position": [600, 100]}
     ]},
    {"type": "Layout", "name": "panel_hidden", "size": [400, 200], "position": [0, 100],
     "visible": false,
     "children": [{"type": "Button", "name": "btn_hidden", "size": [100, 80],
                   "position": [200, 100]}]},
    {"type": "Button", "name": "btn_off", "size": [100, 80], "position": [1500, 150],
     "enabled": false},
    {"type": "TextField", "name": "tf_name", "size": [300, 60], "position": [1500, 600],
     "placeholder": "name"}
  ]})";

class DriveTest : public test::GameUIFixture {
protected:
    // The base set-up runs first because the overlay used next belongs to it. The tap list is
    // static and would otherwise carry entries over from an earlier test in the same process.
    void SetUp() override {
        GameUIFixture::SetUp();
        overlay_->addLayout("ui_test_drive", kDriveLayout);
        DriveView::taps().clear();
    }

    // The steps of a drive text; the test fails when it does not parse.
    static std::vector<Step> steps(std::string_view text,
                                   std::map<std::string, std::string> env = {}) {
        // Variables are looked up in the env map rather than in the process environment, so a name
        // left out of the map behaves as one that is not set.
        auto parsed = drive::parseDrive(
            text, "test.json", [env](const std::string& name) -> std::optional<std::string> {
                auto it = env.find(name);
                if (it == env.end()) return std::nullopt;
                return it->second;
            });
        // A non-fatal check, since a function that returns a value cannot use ASSERT. The error is
        // read only when the check fails, and the caller then gets an empty list.
        EXPECT_TRUE(parsed) << parsed.error().message;
        return parsed ? *parsed : std::vector<Step>{};
    }

    // Frames of 1/60 s with a tick after each, until the drive ends (or the watchdog).
    static Driver::State run(Driver& driver, int maxFrames = 2000) {
        // The tick follows the frame, so the driver judges the state that the frame just produced.
        // At 1/60 s each, 2000 frames are about 33 s of stepped time; a drive still going then
        // returns Running, which matches neither Done nor Failed in the tests.
        for (int i = 0; i < maxFrames && driver.state() == Driver::State::Running; ++i) {
            engine::Director::instance().stepFrame(1.0 / 60);
            driver.tick();
        }
        return driver.state();
    }
};

TEST_F(DriveTest, ADriveFileIsCheckedWholeBeforeItRuns) {
    // The refusal is compared as a prefix, which lets the first case pin the file name without
    // pinning the JSON parser's own wording.
    struct Case {
        const char* text;
        const char* refusal;
    };
    // Steps are counted from 1, so the stray 5 in second place is reported as step 2. A text that
    // is no list, or no JSON at all, is refused without a step number.
    for (const Case& c : {
             Case{"[{\"wait\": ", "test.json: "},
             Case{R"({"wait": "city.view"})", "test.json: a drive is a list of steps"},
             Case{R"([{"wait": "city.view"}, 5])", "test.json step 2: a step is a record"},
             Case{R"([{"click": "city.view/btn"}])", "test.json step 1: unknown step \"click\""},
             Case{R"([{"tap": "city.view/btn", "txt": "a"}])",
                  "test.json step 1: \"txt\" is no member of a \"tap\" step"},
             Case{R"([{"tap": "city.view"}])", "test.json step 1: tap names a node"},
             Case{R"([{"wait": "city.view//btn"}])",
                  "test.json step 1: path \"city.view//btn\" has an empty name"},
             Case{R"([{"wait": ""}])", "test.json step 1: an empty path"},
             Case{R"([{"wait": "city.view/btn[0]"}])",
                  "test.json step 1: path \"city.view/btn[0]\": bad name \"btn[0]\" (name[n] "
                  "counts from 1)"},
             Case{R"([{"wait": "city.view/btn[x]"}])",
                  "test.json step 1: path \"city.view/btn[x]\": bad name \"btn[x]\" (name[n] "
                  "counts from 1)"},
             Case{R"([{"wait": 5}])", "test.json step 1: wait is not a path"},
             Case{R"([{"tapOutside": "a.view/panel"}])",
                  "test.json step 1: tapOutside names a view alone"},
             Case{R"([{"type": "a.view/tf"}])",
                  "test.json step 1: a type step has one of text and textFromEnv"},
             Case{R"([{"type": "a.view/tf", "text": "x", "textFromEnv": "PW"}])",
                  "test.json step 1: a type step has one of text and textFromEnv"},
             Case{R"([{"type": "a.view/tf", "textFromEnv": "UNSET_PW"}])",
                  "test.json step 1: UNSET_PW is not set"},
             Case{R"([{"frames": -1}])", "test.json step 1: frames is not a whole number from 0"},
             Case{R"([{"frames": 2.5}])", "test.json step 1: frames is not a whole number from 0"},
             Case{R"([{"wait": "a.view", "timeout": 0}])",
                  "test.json step 1: timeout is not a number of seconds from 0 to 3600"},
             Case{R"([{"expect": "a.view/lab", "visible": "yes"}])",
                  "test.json step 1: visible is not true or false"},
             Case{R"([{"dump": ""}])", "test.json step 1: dump is not a file name"},
             Case{R"([{"open": "city.view/btn"}])", "test.json step 1: open names a view alone"},
             Case{R"([{"open": "no.such.view"}])",
                  "test.json step 1: \"no.such.view\" names no screen"},
             Case{R"([{"open": "test.pop", "args": {"content": "x"}}])",
                  "test.json step 1: args is not a list"},
         }) {
        SCOPED_TRACE(c.text);
        // This lookup finds no variable at all, which is what makes the UNSET_PW case fail.
        auto parsed = drive::parseDrive(
            c.text, "test.json", [](const std::string&) { return std::optional<std::string>(); });
        // Fatal, because a text that parsed has no error for the next lines to read.
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().message.starts_with(c.refusal)) << parsed.error().message;
        // The refusal has to fit on one line of output.
        EXPECT_EQ(parsed.error().message.find('\n'), std::string::npos);
    }

    const auto all = steps(R"([
      {"wait": "city.view"}, {"tap": "city.view/panel/btn_ok[2]", "timeout": 3},
      {"tapOutside": "common.message_box"}, {"type": "login.view/tf_name", "text": "Ann"},
      {"type": "login.view/tf_pass", "textFromEnv": "PW"}, {"frames": 5},
      {"expect": "city.view/lab_power", "text": "1200", "visible": true},
      {"dump": "tree.json"}, {"shot": "city.png"}
    ])",
                           {{"PW", "s3cret"}});
    // Fatal, so that the indexing below cannot run past a shorter list.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[0].kind, StepKind::Wait);
    EXPECT_EQ(all[0].path.view, "city.view");
    EXPECT_TRUE(all[0].path.parts.empty());
    // The slash separates the parts and the view name keeps its dot: "city.view/panel/btn_ok[2]"
    // gives the view city.view, then panel, then btn_ok with index 2.
    EXPECT_EQ(all[1].path.parts.size(), 2u);
    EXPECT_EQ(all[1].path.parts[1].name, "btn_ok");
    EXPECT_EQ(all[1].path.parts[1].index, 2);
    EXPECT_EQ(all[1].timeout, 3);
    // The variable is resolved while parsing, so the step already holds the value and a drive with
    // an unset one is refused before its first step.
    EXPECT_EQ(all[4].text, "s3cret");
    EXPECT_EQ(all[5].frames, 5);
    EXPECT_TRUE(all[6].hasText);
    EXPECT_EQ(all[7].file, "tree.json");
    EXPECT_EQ(all[8].kind, StepKind::Shot);
    // The origin carries the file name and the count from 1, so index 2 is step 3; failure lines
    // begin with it.
    EXPECT_EQ(all[2].origin, "test.json step 3");

    // A drive stacks a screen by name with its arguments, as --open does.
    const auto open = steps(R"([{"open": "test.pop", "args": [10101, {"fight": true}]}])", {});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].kind, StepKind::Open);
    EXPECT_EQ(open[0].path.view, "test.pop");
    ASSERT_EQ(open[0].args.size(), 2u);
    EXPECT_EQ(open[0].args[0], Value(10101));
}

TEST_F(DriveTest, PathsNameNodesFromTheViewDown) {
    // Two views are up, test.drive as the root and test.plain stacked on it, so that the table can
    // tell a view's own nodes from those of a view above it.
    ui_->switchUI("test.drive");
    ui_->stackUI("test.plain");
    director().runFrames(2);
    struct Case {
        const char* path;
        bool found;
        std::string finding;  // of a path that finds nothing
    };
    // A path may leave out levels: btn_ok is found with or without panel_top. A name that matches
    // twice is refused unless it has an index, and an index past the last match reports how many
    // there are.
    for (const Case& c : {
             Case{"test.drive/panel_top/btn_ok", true, ""},
             Case{"test.drive/btn_ok", true, ""},
             Case{"test.drive/panel_list/btn_item[2]", true, ""},
             Case{"test.drive/btn_item[1]", true, ""},
             Case{"test.drive/test.plain/btn_plain", true, ""},
             Case{"test.plain/btn_plain", true, ""},
             Case{"test.drive/btn_item", false,
                  "test.drive has 2 nodes named btn_item; name one as btn_item[n]"},
             Case{"test.drive/btn_item[3]", false, "test.drive has 2 nodes named btn_item, not 3"},
             Case{"test.drive/panel_top/btn_none", false,
                  "test.drive/panel_top has no node btn_none"},
             // The stacked view's nodes are reached through the view, never by a name alone.
             Case{"test.drive/btn_plain", false, "test.drive has no node btn_plain"},
             Case{"common.message_box/btn_confirm", false, "no view common.message_box"},
         }) {
        SCOPED_TRACE(c.path);
        // The step is built by hand instead of parsed, which gives the failure line a fixed origin
        // and timeout to compare with.
        Step wait;
        wait.origin = "case";
        // The result is dereferenced without a check, so each path in the table has to be well
        // formed, including those that find nothing.
        wait.path = *drive::parsePath(c.path);
        // Short, because a path that finds nothing is retried until the time is up: 0.1 s is about
        // six frames.
        wait.timeout = 0.1;
        Driver driver({wait});
        const Driver::State state = run(driver);
        EXPECT_EQ(state, c.found ? Driver::State::Done : Driver::State::Failed);
        if (!c.found) {
            EXPECT_EQ(driver.failureLine(), std::string("case: wait for ") + c.path +
                                                ": not done after 0.1 s: " + c.finding);
        }
    }
}

TEST_F(DriveTest, ATapGoesThroughTheTouchPathOnceNothingCoversTheNode) {
    ui_->switchUI("test.drive");
    director().runFrames(2);
    // Returns only the state; a test that needs the failure line keeps a Driver of its own.
    auto tapDrive = [&](const char* text) {
        Driver driver(steps(text));
        run(driver);
        return driver.state();
    };
    EXPECT_EQ(tapDrive(R"([{"tap": "test.drive/btn_ok"}, {"tap": "test.drive/btn_item[2]"}])"),
              Driver::State::Done);
    // Compares the whole list, so an extra or repeated tap fails too. The 600 shows that
    // btn_item[2] chose the second of the twins.
    EXPECT_EQ(DriveView::taps(), (std::vector<std::string>{"btn_ok@960", "btn_item@600"}));

    // A view just stacked covers itself for 0.4 s: the tap waits for the cover to go.
    DriveView::taps().clear();
    ui_->stackUI("test.pop");
    // Taken right after the push, before a frame runs, so the difference below covers the whole
    // time the cover was up.
    const double pushedAt = clocks::frameTime();
    double tappedAt = 0;
    Driver driver(steps(R"([{"tap": "test.pop/btn_ok"}])"));
    // The loop is written out instead of calling run because the time of the tap must be noted in
    // the frame it happens. Its watchdog of 600 frames is 10 s.
    for (int i = 0; i < 600 && driver.state() == Driver::State::Running; ++i) {
        director().stepFrame(1.0 / 60);
        driver.tick();
        // Zero means that no tap has been seen yet, so only the first one sets the time.
        if (!DriveView::taps().empty() && tappedAt == 0) tappedAt = clocks::frameTime();
    }
    EXPECT_EQ(driver.state(), Driver::State::Done);
    EXPECT_EQ(DriveView::taps(), std::vector<std::string>{"btn_ok@960"});
    // Only a lower bound: the tap must not come before the cover's time is over, but may come some
    // frames after.
    EXPECT_GE(tappedAt - pushedAt, ViewBase::kInitTouchBlockSeconds);

    // What a player cannot tap fails, naming why.
    struct Case {
        const char* tap;
        const char* finding;
    };
    // These cases need test.pop still stacked over test.drive from the step above. The root's
    // btn_ok lies under its twin, a button that takes the touch itself, while over lab_title there
    // is only another label, so the touch layer is what covers it.
    for (const Case& c : {
             Case{"test.drive/btn_ok", "test.drive/btn_ok is covered by btn_ok of test.pop"},
             Case{"test.drive/lab_title",
                  "test.drive/lab_title is covered by touchLayer_ of test.pop"},
             Case{"test.pop/btn_hidden",
                  "test.pop/btn_hidden is hidden with panel_hidden of test.pop"},
             Case{"test.pop/btn_off", "test.pop/btn_off is disabled"},
         }) {
        SCOPED_TRACE(c.tap);
        // Emptied for each case, so that the check at the end of the loop speaks of this tap
        // alone.
        DriveView::taps().clear();
        Driver failing(steps(std::string(R"([{"tap": ")") + c.tap + R"(", "timeout": 0.2}])"));
        EXPECT_EQ(run(failing), Driver::State::Failed);
        EXPECT_EQ(failing.failureLine(), std::string("test.json step 1: tap ") + c.tap +
                                             ": not done after 0.2 s: " + c.finding);
        // A failed step must not have delivered its tap on the way.
        EXPECT_TRUE(DriveView::taps().empty());
    }

    // Beside the pop-in's widgets its touch layer takes the tap, which closes it.
    EXPECT_EQ(tapDrive(R"([{"tapOutside": "test.pop"},
                           {"expect": "test.pop", "visible": false}])"),
              Driver::State::Done);
    // Index 0 is the root, so the pop-in is gone from the stack.
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
    // The touch layer used up the tap: neither the pop-in's buttons nor those of the root below it
    // saw one.
    EXPECT_TRUE(DriveView::taps().empty());
    // DriveView adds no touch layer, only PopView does, so the root has nothing that could take a
    // tap beside it.
    Driver noLayer(steps(R"([{"tapOutside": "test.drive", "timeout": 0.1}])"));
    EXPECT_EQ(run(noLayer), Driver::State::Failed);
    EXPECT_EQ(noLayer.failureLine(),
              "test.json step 1: tap outside test.drive: not done after 0.1 s: test.drive takes "
              "no taps outside it (it has no touchLayer_)");
}

TEST_F(DriveTest, TypedTextReachesTheFieldAndNeverTheLog) {
    ui_->switchUI("test.drive");
    director().runFrames(2);
    // Every level logs, so that nothing could carry the text unseen.
    struct AllLevels {
        // The member initialiser reads the old level before the constructor body changes it. The
        // destructor puts it back even when an ASSERT leaves the test early, so later tests log as
        // before.
        int kept = debugLevel();
        AllLevels() { setDebugLevel(2); }
        ~AllLevels() { setDebugLevel(kept); }
    } allLevels;
    test::LogCapture log;
    // The second step expects a text the field does not hold. It is meant to fail, because the
    // failure report is where the typed value could leak out.
    Driver driver(steps(R"([{"type": "test.drive/tf_name", "textFromEnv": "PW"},
                            {"expect": "test.drive/tf_name", "text": "Ann", "timeout": 0.5}])",
                        {{"PW", "s3cret"}}));
    EXPECT_EQ(run(driver), Driver::State::Failed);
    // The field is read directly, past the driver, since the driver's own report hides the value.
    // The cast gives null when the node is missing or of another type.
    auto* field = dynamic_cast<engine::TextField*>(
        widgettool::member(*ui_->getUIRoot()->getResourceNode(), "tf_name"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "s3cret");
    // Return ended the input.
    EXPECT_EQ(engine::TextField::getAttachedField(), nullptr);
    // The typing step is logged with its path but without its text.
    EXPECT_TRUE(log.contains("test.json step 1: type into test.drive/tf_name"));
    EXPECT_FALSE(log.contains("s3cret"));
    // Step 2 is the one that failed, so the typing itself succeeded; the report masks what the
    // field reads.
    EXPECT_EQ(driver.failureLine(),
              "test.json step 2: expect test.drive/tf_name shown reading \"Ann\": not done after "
              "0.5 s: test.drive/tf_name reads \"***\"");
    // The longer state report with the view tree must keep the value out as well.
    EXPECT_EQ(driver.failureState().find("s3cret"), std::string::npos);

    // Waiting cannot turn a label into a text field, so the step fails without the "not done
    // after" wording of a timeout.
    Driver label(steps(R"([{"type": "test.drive/lab_title", "text": "x"}])"));
    EXPECT_EQ(run(label), Driver::State::Failed);
    EXPECT_EQ(label.failureLine(),
              "test.json step 1: type into test.drive/lab_title: test.drive/lab_title is no text "
              "field");
}

TEST_F(DriveTest, AStepFailsAtOnceWhenItsViewClosesAndReportsTheStack) {
    ui_->switchUI("test.drive");
    ui_->stackUI("test.pop");
    director().runFrames(2);
    Driver driver(steps(R"([{"wait": "test.pop/btn_never"}])"));
    // One tick lets the step meet its view while it is still open. Without it the view would
    // merely be absent, which a step waits out until its timeout instead of failing at once.
    driver.tick();
    ASSERT_EQ(driver.state(), Driver::State::Running);
    const double closedAt = clocks::frameTime();
    ui_->getStackTopView()->onClose();
    run(driver);
    EXPECT_EQ(driver.state(), Driver::State::Failed);
    // Well below any timeout: the failure comes from the closing, not from waiting.
    EXPECT_LT(clocks::frameTime() - closedAt, 0.1);
    EXPECT_EQ(driver.failureLine(),
              "test.json step 1: wait for test.pop/btn_never: test.pop closed under the step");
    // After the closing only the root is left, so the state report names test.drive both as the
    // root and as the top view.
    EXPECT_TRUE(driver.failureState().starts_with("view stack: root test.drive\n"))
        << driver.failureState();
    EXPECT_NE(driver.failureState().find("top view test.drive:"), std::string::npos);
    EXPECT_NE(driver.failureState().find("btn_ok"), std::string::npos);
}

TEST_F(DriveTest, OpenStacksTheViewOnceInTheCityAndDumpsItsStillTree) {
    const auto folder = test::caseFolder("app");
    const std::string file = (folder / "box.json").string();
    // The steps wait for the city, stack the message box with its arguments and write its tree to
    // the file; the last argument is the timeout in seconds.
    Driver driver(
        drive::openSteps("common.message_box", {makeMap({{"content", "Hello"}})}, file, 5));
    driver.tick();
    EXPECT_EQ(driver.current(), 0u);  // waits for the city
    // Only now is there a city for step 0 to find; the remaining steps follow inside run.
    ui_->switchUI("city.view");
    EXPECT_EQ(run(driver), Driver::State::Done);
    // One view above the root: the box was stacked once, not once per tick.
    ASSERT_EQ(ui_->getUIStackTopIdx(), 1);
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), "common.message_box");
    auto text = readWholeFile(file);
    ASSERT_TRUE(text);
    auto tree = jsonDecode(*text);
    ASSERT_TRUE(tree);
    // The node name carries the stack position as well as the view name, which shows that the
    // stacked view was dumped and not the root.
    EXPECT_EQ(tree->getString("name"), "common.message_box..stack1");
    // The content argument made it through to the box's text.
    EXPECT_NE(text->find("\"Hello\""), std::string::npos);
    // Still: the cover of the first 0.4 s is gone.
    EXPECT_EQ(text->find(ViewBase::kInitTouchNodeName), std::string::npos);

    // The root itself is not stacked again: its own tree is the one written.
    ui_->closeAllStackUI();
    director().runFrames(30);
    // The same file is written again, so the name read back below proves that this drive replaced
    // the box's tree.
    Driver city(drive::openSteps("city.view", {}, file, 5));
    EXPECT_EQ(run(city), Driver::State::Done);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
    auto cityText = readWholeFile(file);
    ASSERT_TRUE(cityText);
    auto cityTree = jsonDecode(*cityText);
    ASSERT_TRUE(cityTree);
    EXPECT_EQ(cityTree->getString("name"), "city.view");

    // No file is given here, and the short timeout keeps the wait for a city that never comes to
    // 0.1 s.
    Driver nowhere(drive::openSteps("common.message_box", {}, {}, 0.1));
    // The city is closed before the driver's first tick, so step 1 has nothing to find.
    ui_->closeUIRoot();
    EXPECT_EQ(run(nowhere), Driver::State::Failed);
    // The origin reads "--open" since these steps came from no drive file.
    EXPECT_TRUE(nowhere.failureLine().starts_with("--open step 1: wait for city.view: not done"))
        << nowhere.failureLine();
}

// A scene three screens wide, as the city's: its far buttons lie off the screen until the
// scroll view moves.
constexpr const char* kWideLayout = R"({
  "type": "Layout", "name": "panel_root", "size": [1920, 1080],
  "children": [
    {"type": "ScrollView", "name": "sc_bg", "size": [1920, 1080], "direction": "horizontal",
     "innerSize": [5760, 1080],
     "children": [
       {"type": "Button", "name": "btn_near", "size": [200, 80], "position": [900, 500]},
       {"type": "Button", "name": "btn_left_edge", "size": [200, 80], "position": [-900, 500]},
       {"type": "Button", "name": "btn_far", "size": [200, 80], "position": [5600, 500]},
       {"type": "Button", "name": "btn_middle", "size": [200, 80], "position": [2880, 500]}
     ]},
    {"type": "Button", "name": "btn_outside", "size": [100, 80], "position": [2400, 100]}
  ]})";

// Inherits the tap logging of DriveView, so the test can check that a node scrolled into view
// really takes a tap.
class WideView : public DriveView {
public:
    static constexpr ResourceFile<WideView> RESOURCE_FILENAME{"ui_test_wide"};
};

const mvc::ViewRegistration<WideView> kWideRegistration{"test.wide"};

TEST_F(DriveTest, ScrollToMovesTheScrollViewUntilTheNodeIsOnTheScreen) {
    overlay_->addLayout("ui_test_wide", kWideLayout);
    struct Case {
        const char* node;
        bool done;
        std::string failure;  // after "case: scroll to test.wide/<node>: "
    };
    // The scroll view shows 1920 of 5760, so its offset runs from 0 to 3840. btn_near at 900 is
    // visible from the start, btn_middle at 2880 needs some scrolling, and btn_far at 5600 lands
    // at 1760 when scrolled to the end. btn_left_edge at -900 would need an offset below 0.
    // btn_outside at 2400 is a sibling of the scroll view, so scrolling cannot move it.
    for (const Case& c : {
             Case{"btn_near", true, ""},
             Case{"btn_far", true, ""},
             Case{"btn_middle", true, ""},
             // The scroll view cannot move past its edge: the node stays outside it.
             Case{"btn_left_edge", false, "test.wide/btn_left_edge stays off the screen"},
             Case{"btn_outside", false,
                  "test.wide/btn_outside lies off the screen in no scroll view"},
         }) {
        SCOPED_TRACE(c.node);
        // Switching the root for each case starts it from a new view instead of the offset the
        // case before left behind.
        ui_->switchUI("test.wide");
        director().runFrames(30);
        DriveView::taps().clear();
        // Scroll and tap are parsed together but run by two drivers, so that a failure to scroll
        // is judged on its own.
        const auto road = steps(std::string(R"([{"scrollTo": "test.wide/)") + c.node +
                                R"("}, {"tap": "test.wide/)" + c.node + R"("}])");
        ASSERT_EQ(road.size(), 2u);
        EXPECT_EQ(road[0].kind, StepKind::ScrollTo);
        std::vector<Step> first{road[0]};
        // Replaces the parsed origin, so the failure line begins with "case" as the table's note
        // says.
        first[0].origin = "case";
        Driver scroll(first);
        const Driver::State state = run(scroll);
        EXPECT_EQ(state, c.done ? Driver::State::Done : Driver::State::Failed)
            << scroll.failureLine();
        if (!c.done) {
            EXPECT_TRUE(scroll.failureLine().starts_with("case: scroll to test.wide/" +
                                                         std::string(c.node) + ": " + c.failure))
                << scroll.failureLine();
            // A node that stayed off the screen cannot be tapped, so the rest applies only to the
            // cases that scrolled.
            continue;
        }
        // Where it scrolled to, the node takes a tap.
        Driver tap({road[1]});
        EXPECT_EQ(run(tap), Driver::State::Done) << tap.failureLine();
        // Exactly one entry, counted from the clear at the top of this round.
        ASSERT_EQ(DriveView::taps().size(), 1u);
        // The "@" ends the name, so a longer name with the same beginning would not match; the x
        // position is left open.
        EXPECT_TRUE(DriveView::taps()[0].starts_with(std::string(c.node) + "@"));
    }
    // A scrollTo names a node.
    auto parsed =
        drive::parseDrive(R"([{"scrollTo": "test.wide"}])", "test.json",
                          [](const std::string&) { return std::optional<std::string>(); });
    // Fatal, since the error below exists only when parsing failed.
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "test.json step 1: scrollTo names a node");
}

}  // namespace
