/*
 * Checks what widgettool makes of layouts: members found by name, translated texts, loaded sheets,
 * nodes moved to the screen edges, slide-ins and the removal of added nodes. Layouts come from
 * files through getWidgetFromFile() or from inline JSON through layout(), which also indexes them.
 * adaptUIWidget() then works from the table given to setAdaptConfig() and from gDisplay, so tests
 * set both before calling it. Language, string store, adaptation table and messages are shared by
 * the process, which is why the fixture sets or resets them around each test.
 */
#include "utils_ui/ui/widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "case_folder.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "engine/content_files.h"
#include "engine/label.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "log_capture.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class WidgettoolTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        app::LANGUAGE = "en";
        // Names the tests use without an entry here, such as sm_sample_auto or sm_no_entry, stand
        // for missing translations.
        Value uiMap = makeMap({
            {"sm_sample_title", makeMap({{"en", "Sample"}})},
            {"lab_sm_gold", makeMap({{"en", "Gold"}})},
            {"sm_input_both", makeMap({{"en", "Both"}})},
            {"input_named", makeMap({{"en", "Type a name"}})},
        });
        tsv::setStore(makeMap({{"data", makeMap({{"ui_string_map", uiMap}})}}));
        widgettool::setAdaptConfig(Value());
        message::init();
    }
    // The string store, the table and the messages are reset before the base class takes down the
    // presentation they were used with.
    void TearDown() override {
        tsv::clear();
        widgettool::setAdaptConfig(Value());
        message::init();
        UiFixture::TearDown();
    }

    // A layout built from its JSON text, indexed as a loaded layout is.
    Ref<Node> layout(const std::string& rootJson, const std::string& name = "ui_test") {
        // The name decides which entries apply later: the tables below key their sections by file
        // name, "ui_test.json" for the default name.
        auto tree = engine::loadLayoutFromText(R"({"format": 1, "root": )" + rootJson + "}", name);
        // EXPECT, because ASSERT returns without a value and does not compile in a function that
        // returns one.
        EXPECT_TRUE(tree.ok()) << (tree ? "" : tree.error().message);
        Ref<Node> root = tree->getRoot();
        widgettool::traversalUINodeNamesForEasy(*root, engine::layoutPath(name));
        return root;
    }
};

TEST_F(WidgettoolTest, TheSampleLayoutLoadsWithItsSheetsMembersAndTexts) {
    const int oldLevel = debugLevel();
    // The line about the loaded sheet is checked below, so the level is raised for the load alone.
    setDebugLevel(2);
    test::LogCapture log;
    auto loaded = widgettool::getWidgetFromFile("ui_sample");
    // Restored before the first ASSERT, which would leave the test early and keep the level raised
    // for later tests.
    setDebugLevel(oldLevel);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_EQ(loaded->plists, (std::vector<std::string>{"res/img/common_icon/common_icon.plist",
                                                        "res/img/icon/icon.plist"}));
    EXPECT_TRUE(engine::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(
        "res/img/icon/icon.plist"));
    EXPECT_TRUE(
        log.contains(" [widget] ui/Json/ui_sample.json, load plist: "
                     "res/img/icon/icon.plist res/img/icon/icon.astc"));
    Node& root = *loaded->root;
    scene().addChild(loaded->root);
    EXPECT_TRUE(dynamic_cast<engine::Button*>(widgettool::member(root, "btn_back")));
    auto* title = dynamic_cast<engine::Text*>(widgettool::member(root, "sm_sample_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Sample");
    // Untranslated: the key shows; a placeholder stays empty.
    auto* autoText = dynamic_cast<engine::Text*>(widgettool::member(root, "sm_sample_auto"));
    ASSERT_TRUE(autoText);
    EXPECT_EQ(autoText->getString(), "sm_sample_auto");
    auto* input = dynamic_cast<engine::TextField*>(widgettool::member(root, "input_sample_name"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->getPlaceHolder(), "");
    // Panels with children are no members.
    EXPECT_EQ(widgettool::member(root, "panel_top"), nullptr);
    // The top panel slides in from above.
    Node* top = root.getChildByName("panel_top");
    // No frame has run since loading, so the panel is still at the start of its slide, 120 above
    // its place at 1080.
    EXPECT_DOUBLE_EQ(top->getPositionY(), 1080 + 120);
    wait(0.3);
    EXPECT_DOUBLE_EQ(top->getPositionY(), 1080);
}

TEST_F(WidgettoolTest, SheetsComeOnlyFromTheSheetList) {
    auto dir = test::caseFolder("widget");
    std::filesystem::create_directories(dir / "res/ui/Json");
    std::ofstream(dir / "res/ui/Json/ui_plain.json")
        << R"({"format": 1, "root": {"type": "Layout", "name": "root"}})";
    // From here on content is read from the case folder, which has a layout but no sheet list yet;
    // loading must succeed without one.
    engine::content::setRoot(dir.string());
    auto none = widgettool::getWidgetFromFile("ui_plain");
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->plists.empty());
    // Now a list exists, but it names another layout; ui_plain must not pick up that layout's
    // sheets.
    std::ofstream(dir / "res/ui/Json/csjson_plst.json")
        << R"({"ui_other.json": ["res/img/icon/icon.plist"]})";
    auto unlisted = widgettool::getWidgetFromFile("ui_plain");
    ASSERT_TRUE(unlisted.ok());
    EXPECT_TRUE(unlisted->plists.empty());
    test::LogCapture log;
    // A missing layout is a failed result for the caller and also a log line with its name.
    EXPECT_FALSE(widgettool::getWidgetFromFile("ui_missing").ok());
    EXPECT_TRUE(log.contains("ui_missing"));
}

TEST_F(WidgettoolTest, LeavesBecomeMembersUnlessTheNameIsTaken) {
    auto root = layout(R"({"type": "Layout", "name": "root", "children": [
        {"type": "Layout", "name": "panel_a", "children": [
            {"type": "Text", "name": "lab_name", "text": "first"},
            {"type": "Text", "name": "get", "text": "an operation's name"}]},
        {"type": "Text", "name": "lab_name", "text": "second"},
        {"type": "Node", "name": "empty_panel"}]})");
    // The walk goes into panel_a before it reaches the root's own lab_name, so the nested text
    // takes the name and the later one is left out.
    auto* first = dynamic_cast<engine::Text*>(widgettool::member(*root, "lab_name"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getString(), "first");
    // A leaf named like a node operation is not made a member, as the name would then mean two
    // things; the full path still reaches it.
    EXPECT_EQ(widgettool::member(*root, "get"), nullptr);
    EXPECT_TRUE(widgettool::isNodeOperation("get"));
    auto* reached = dynamic_cast<engine::Text*>(nodetool::get(*root, "panel_a.get"));
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->getString(), "an operation's name");
    // A node without children is a leaf whatever its type.
    EXPECT_NE(widgettool::member(*root, "empty_panel"), nullptr);
    EXPECT_EQ(widgettool::member(*root, "panel_a"), nullptr);
}

TEST_F(WidgettoolTest, FixedTextsAreTranslatedByName) {
    // Two rules are crossed here. A name with "sm_" in it translates the text itself, and a text
    // field named "input_..." translates its placeholder. For sm_input_both the first rule wins:
    // the text becomes "Both" and the placeholder stays as laid out.
    const struct {
        std::string type;
        std::string name;
        std::string text;         // after translation
        std::string placeholder;  // text fields
    } cases[] = {
        {"Text", "sm_sample_title", "Sample", ""},
        {"Text", "lab_sm_gold", "Gold", ""},              // "sm_" in the middle
        {"Text", "sm_no_entry", "sm_no_entry", ""},       // the key shows
        {"Text", "lab_plain", "as laid out", ""},         // left alone
        {"TextField", "input_named", "", "Type a name"},  // a placeholder
        {"TextField", "input_no_entry", "", ""},          // an empty placeholder
        {"TextField", "sm_input_both", "Both", "as laid out"},
        {"Text", "input_named", "as laid out", ""},  // only text fields show placeholders
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.name);
        const bool field = c.type == "TextField";
        // Builds a root with one child, for example {"type": "Text", "name": "lab_plain", "text":
        // "as laid out"}; for a text field the last key is "placeholder".
        auto root = layout(R"({"type": "Layout", "children": [{"type": ")" + c.type +
                           R"(", "name": ")" + c.name + R"(", ")" +
                           (field ? "placeholder" : "text") + R"(": "as laid out"}]})");
        Node* n = root->getChildByName(c.name);
        if (field) {
            auto* f = dynamic_cast<engine::TextField*>(n);
            EXPECT_EQ(f->getString(), c.text);
            EXPECT_EQ(f->getPlaceHolder(), c.placeholder);
        } else {
            EXPECT_EQ(dynamic_cast<engine::Text*>(n)->getString(), c.text);
        }
    }
}

TEST_F(WidgettoolTest, NodesStickToTheScreenEdges) {
    // The sign names the edge: x -1 is left and 1 right, y -1 is bottom and 1 top. right and
    // right_free differ only in igonreBorder, a key that has to be spelled this way.
    widgettool::setAdaptConfig(*jsonDecode(R"({"ui_test.json": {
        "left": {"x": -1}, "right": {"x": 1}, "right_free": {"x": 1, "igonreBorder": true},
        "top": {"y": 1}, "bottom": {"y": -1}, "corner": {"x": -1, "y": 1}}})"));
    // centre has no entry in the table and must stay where it is on both screens.
    const std::string rootJson = R"({"type": "Layout", "children": [
        {"name": "left", "position": [100, 500]}, {"name": "right", "position": [1800, 500]},
        {"name": "right_free", "position": [1800, 500]}, {"name": "top", "position": [960, 1000]},
        {"name": "bottom", "position": [960, 50]}, {"name": "corner", "position": [100, 1000]},
        {"name": "centre", "position": [960, 540]}]})";
    struct Screen {
        engine::Size frame;
        // left, right, right_free, top, bottom, corner
        std::vector<Vec2> expected;
    };
    // On the wide screen a node moves by 240 - 105 = 135: left goes from 100 to -35, right from
    // 1800 to 1935. right_free takes the full 240 and ends at 2040. On the tall screen top goes
    // from 1000 to 1180 and bottom from 50 to -130.
    const Screen screens[] = {
        // 2400 x 1080: 240 more on each side, 105 kept free on very wide screens.
        {{2400, 1080}, {{-35, 500}, {1935, 500}, {2040, 500}, {960, 1000}, {960, 50}, {-35, 1000}}},
        // 1920 x 1440: fixed width, 180 more above and below.
        {{1920, 1440},
         {{100, 500}, {1800, 500}, {1800, 500}, {960, 1180}, {960, -130}, {100, 1180}}},
    };
    const char* names[] = {"left", "right", "right_free", "top", "bottom", "corner"};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.frame.width) + " x " + std::to_string(s.frame.height));
        // Set before the layout is built and adapted, since the shifts follow from this geometry.
        gDisplay = computeDisplayGeometry(s.frame);
        auto root = layout(rootJson);
        // A second pass that started from the moved position would put right at 1935 + 135 = 2070.
        for (int round = 0; round < 2; ++round) {  // adapting again changes nothing
            widgettool::adaptUIWidget(*root, "res/ui/Json/ui_test.json");
            for (size_t i = 0; i < s.expected.size(); ++i) {
                SCOPED_TRACE(names[i]);
                EXPECT_EQ(root->getChildByName(names[i])->getPosition(), s.expected[i]);
            }
            EXPECT_EQ(root->getChildByName("centre")->getPosition(), Vec2(960, 540));
        }
    }
}

TEST_F(WidgettoolTest, TheLayoutsEntryReplacesTheDefaultOne) {
    gDisplay = computeDisplayGeometry({2400, 1080});
    // An entry is replaced as a whole, not merged key by key: ui_test's panel_top keeps neither
    // the x of -1 nor the m of the default. It moves right by 135 to 1135 and runs no action.
    // panel_down has no entry of its own and takes the default.
    widgettool::setAdaptConfig(*jsonDecode(R"({
        "defaultNodes": {"panel_top": {"x": -1, "m": 3}, "panel_down": {"x": 1}},
        "ui_test.json": {"panel_top": {"x": 1}}})"));
    auto root = layout(R"({"type": "Layout", "children": [
        {"name": "panel_top", "position": [1000, 1000]},
        {"name": "panel_down", "position": [1000, 50]}]})");
    widgettool::adaptUIWidget(*root, "res/ui/Json/ui_test.json");
    EXPECT_EQ(root->getChildByName("panel_top")->getPosition(), Vec2(1135, 1000));
    EXPECT_EQ(root->getChildByName("panel_top")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(root->getChildByName("panel_down")->getPosition(), Vec2(1135, 50));
    // Another layout sees only the defaults.
    auto other = layout(R"({"type": "Layout", "children": [
        {"name": "panel_top", "position": [1000, 1000]}]})",
                        "ui_other");
    widgettool::adaptUIWidget(*other, "res/ui/Json/ui_other.json");
    // With the default x of -1 the panel goes the other way: 1000 - 135 = 865.
    EXPECT_EQ(other->getChildByName("panel_top")->getPosition(), Vec2(865, 1000));
}

TEST_F(WidgettoolTest, ASlideInEndsWhereTheNodeBelongsAndAnnouncesItself) {
    // m selects the side the node comes from, here 1 for left and 4 for below; t is the duration
    // in seconds.
    widgettool::setAdaptConfig(*jsonDecode(R"({"ui_test.json": {
        "from_left": {"m": 1, "t": 0.5}, "from_below": {"m": 4}}})"));
    struct Recorder {
        std::vector<std::string> log;
    } rec;
    for (const char* name : {"ViewMoveAniDown", "MsgGuideEvent"}) {
        // Registered under the address of a local variable, so the end of the test has to
        // unregister it before rec goes away.
        message::regMessage(name, &rec, [](Recorder& r, std::string_view n, Args args) {
            r.log.push_back(std::string(n) + (args.empty() ? "" : " " + args[0].describe()));
        });
    }
    auto root = layout(R"({"type": "Layout", "children": [
        {"type": "Layout", "name": "from_left", "position": [300, 300], "size": [200, 100]},
        {"type": "Layout", "name": "from_below", "position": [800, 100], "size": [50, 40]}]})");
    scene().addChild(root);
    Node* left = root->getChildByName("from_left");
    Node* below = root->getChildByName("from_below");
    widgettool::adaptUIWidget(*root, "res/ui/Json/ui_test.json");
    // A slide starts one node size away from the resting place: 300 - 200 (width) = 100 here, 100
    // - 40 (height) = 60 for the other node.
    EXPECT_EQ(left->getPosition(), Vec2(100, 300));
    EXPECT_EQ(below->getPosition(), Vec2(800, 60));
    // Long enough for the slide without a t, but only half of the 0.5 s that from_left takes.
    wait(0.25);
    EXPECT_EQ(below->getPosition(), Vec2(800, 100));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"ViewMoveAniDown", "MsgGuideEvent 14"}));
    // Adapting again while the first slide still runs: it still ends in place.
    widgettool::adaptUIWidget(*root, "res/ui/Json/ui_test.json");
    // Had the second call taken the position in mid-slide for the resting place, from_left would
    // stop short of 300.
    wait(0.6);
    EXPECT_EQ(left->getPosition(), Vec2(300, 300));
    EXPECT_EQ(below->getPosition(), Vec2(800, 100));
    message::unRegTargetMessages(&rec);
}

TEST_F(WidgettoolTest, CleanRemovesOnlyWhatCodeAdded) {
    auto root = layout(R"({"type": "Layout", "children": [
        {"type": "Layout", "name": "panel", "children": [{"type": "Text", "name": "lab_a"}]}]})");
    Node* panel = root->getChildByName("panel");
    // Nodes are added at two depths after the layout was indexed: a label inside a panel of the
    // layout, and a panel with a child of its own beside it.
    auto added = engine::Label::create();
    added->setName("added");
    panel->addChild(added);
    auto addedPanel = Node::create();
    addedPanel->addChild(Node::create());
    root->addChild(addedPanel);
    // The walk has to go into panel, which stays, to find the added label; addedPanel leaves the
    // root as a whole.
    widgettool::clean(*root);
    EXPECT_EQ(panel->getParent(), root.get());
    EXPECT_NE(panel->getChildByName("lab_a"), nullptr);
    EXPECT_EQ(panel->getChildByName("added"), nullptr);
    EXPECT_EQ(addedPanel->getParent(), nullptr);
}

// Reads the real table from the game's resources, not a test table, so a bad entry in the shipped
// file fails here.
TEST(WidgettoolContent, TheShippedAdaptationTableIsWellFormed) {
    engine::content::setRoot(std::string(GAME_RES_DIR) + "/..");
    engine::content::setSource({});
    auto text = engine::content::readText(widgettool::kAdaptConfigFile);
    ASSERT_TRUE(text.ok());
    auto doc = jsonDecode(*text);
    ASSERT_TRUE(doc.ok());
    // Each section goes through the same reader by its key; EXPECT lets the loop go on, so one run
    // reports all bad sections.
    doc->asTable().forEach([](const Value& key, const Value& section) {
        auto entries = engine::readLayoutAdaptation(section, std::string(key.asString()));
        EXPECT_TRUE(entries.ok()) << (entries ? "" : entries.error().message);
    });
}

}  // namespace
