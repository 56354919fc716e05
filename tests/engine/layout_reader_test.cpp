/*
 * Checks the path from layout JSON to a live node tree: the text is decoded, nodes are built by
 * type, their fields are applied, and leaves are indexed by name. Most tests pass a small inline
 * layout through the fixture's load() and then read the nodes back, either directly or as an
 * inspectNode() snapshot. Malformed input must come back as an error naming the place, while
 * absent content still gives a node. The key tests at the end work on decoded JSON alone, without
 * building nodes, and also run over the layouts in the resource folder.
 */
#include "engine/ui/layout_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/node_inspector.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"

namespace {

using engine::LayoutTree;
using engine::Node;
using engine::Size;
using engine::Vec2;

class LayoutReader : public PresentationFixture {
public:
    // Uses EXPECT because ASSERT needs a function returning void. A failed load is therefore
    // recorded, and the caller goes on with an empty tree that has no root. Use it only for
    // layouts that must load; tests of errors call loadLayoutFromText() themselves.
    LayoutTree load(std::string_view json) {
        auto tree = engine::loadLayoutFromText(json, "test");
        EXPECT_TRUE(tree) << (tree ? "" : tree.error().message);
        return tree ? std::move(*tree) : LayoutTree();
    }
};

TEST_F(LayoutReader, TheSampleLayoutLoadsIntoANamedTree) {
    // The sheets its frames come from, as the sheet list names them.
    auto text = engine::content::readText("res/ui/Json/csjson_plst.json");
    ASSERT_TRUE(text);
    auto sheets = jsonDecode(*text);
    ASSERT_TRUE(sheets);
    // The frames have to be in the cache before the layout is loaded, or pictures that name them
    // could not be found and the check for warnings below would fail.
    sheets->get("ui_sample.json").asTable().forEachIndex([](int64_t, const Value& sheet) {
        EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.asString()));
    });
    // Every picture, font, skeleton and particle file it names is in the content.
    std::vector<std::string> warnings;
    // Collects lines at Warn and the levels ordered before it. The sink holds a reference to the
    // local vector, so it must not stay installed after this test ends.
    LogSink old = setLogSink([&](LogLevel level, std::string_view line) {
        if (level <= LogLevel::Warn) warnings.emplace_back(line);
    });
    auto tree = engine::loadLayout("ui_sample");
    // Put back before the first ASSERT after the load, since a failing ASSERT returns from the
    // test at once.
    setLogSink(std::move(old));
    ASSERT_TRUE(tree) << tree.error().message;
    // The message is only evaluated when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    Node& root = *tree->getRoot();
    EXPECT_EQ(root.getName(), "panel_root");
    EXPECT_EQ(root.getContentSize(), Size(1920, 1080));

    // Paths start below the root: its own name, panel_root, is not part of them.
    auto ok = engine::inspectNode(root, "panel_center.btn_ok");
    ASSERT_TRUE(ok);
    // Only the type and the # are compared, as the seven characters of the prefix; the rest of the
    // identity is left open.
    EXPECT_EQ(ok->identity.substr(0, 7), "Button#");
    EXPECT_EQ(ok->text, "OK");
    EXPECT_EQ(ok->picture, "common_yq/btn_blue.astc");
    EXPECT_EQ(ok->contentSize, Size(220, 84));

    EXPECT_EQ(engine::inspectNode(root, "panel_center.sc_rewards.img_reward_1")->picture,
              "common_icon/icon_gold.astc");
    EXPECT_EQ(engine::inspectNode(root, "panel_top.lab_gold")->text, "12345");
    EXPECT_FALSE(engine::inspectNode(root, "template_item")->visible);
    // A skeleton node exists even when its file is absent, so the cast alone proves little;
    // isFallback() tells whether the real data was loaded.
    auto* hero = dynamic_cast<engine::SkeletonAnimation*>(root.getChildByName("spine_hero"));
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->isFallback());
    EXPECT_EQ(hero->getCurrentAnimationName(), "stand");
    auto particle = engine::inspectNode(root, "particle_sparkle");
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->picture, "res/particle/sample_sparkle.plist");

    // Leaves are indexed; nodes with children are not.
    EXPECT_EQ(tree->leaf("btn_ok"), root.getChildByPath("panel_center.btn_ok"));
    EXPECT_EQ(tree->leaf("panel_center"), nullptr);
    EXPECT_EQ(tree->getAdaptation().size(), 2u);
    EXPECT_EQ(tree->getAdaptation()[0].node, "panel_top");
    EXPECT_EQ(tree->getAdaptation()[0].slide, 3);
    EXPECT_EQ(tree->getAdaptation()[1].ignoreBorder, true);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(LayoutReader, ADuplicateLeafNameIndexesTheFirstInDepthFirstOrder) {
    auto tree = load(R"({"root": {"type": "Layout", "name": "root", "children": [
        {"name": "panel_a", "children": [{"type": "Text", "name": "lab", "text": "deep first"}]},
        {"type": "Text", "name": "lab", "text": "shallow second"}]}})");
    // Both texts are named lab. Depth-first order enters panel_a before it reaches the root's
    // second child, so the deeper node wins; a search level by level would have picked the shallow
    // one.
    Node* lab = tree.leaf("lab");
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->inspectText(), "deep first");
    EXPECT_EQ(lab->getParent()->getName(), "panel_a");
}

TEST_F(LayoutReader, NodesFromTheFileAreMarkedAndClonedTemplatesAreNot) {
    auto tree = load(R"({"root": {"type": "Layout", "name": "root", "children": [
        {"type": "Layout", "name": "template_row", "size": [300, 60], "children": [
            {"type": "Text", "name": "lab_name", "text": "row"}]},
        {"type": "ListView", "name": "li_rows", "size": [300, 200]}]}})");
    Node& root = *tree.getRoot();
    EXPECT_TRUE(engine::isFromLayoutFile(root));
    Node* templ = root.getChildByName("template_row");
    EXPECT_TRUE(engine::isFromLayoutFile(*templ->getChildByName("lab_name")));

    auto list = dynamic_cast<engine::ListView*>(root.getChildByName("li_rows"));
    ASSERT_TRUE(list);
    // Three clones take the indexes 0 to 2. The last is then changed, with the template and the
    // clone at index 1 as witnesses that no text is shared.
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(refCast<engine::Widget>(templ->clone()));
    auto* row = list->getItem(2);
    // The mark must be missing from the clone's children as well as from its top node, although
    // both were marked in the template.
    EXPECT_FALSE(engine::isFromLayoutFile(*row));
    EXPECT_FALSE(engine::isFromLayoutFile(*row->getChildByName("lab_name")));
    // Independent of the template and of each other.
    dynamic_cast<engine::Text*>(row->getChildByName("lab_name"))->setString("third");
    EXPECT_EQ(templ->getChildByName("lab_name")->inspectText(), "row");
    EXPECT_EQ(list->getItem(1)->getChildByName("lab_name")->inspectText(), "row");
    EXPECT_EQ(row->getContentSize(), Size(300, 60));
}

TEST_F(LayoutReader, NodeFieldsAreApplied) {
    auto tree = load(R"({"root": {"name": "root", "children": [
        {"type": "Sprite", "name": "sp", "tag": 7, "position": [10, 20], "anchor": [0, 1],
         "scale": [2, 3], "rotation": 90, "visible": false, "zOrder": 5, "opacity": 128,
         "color": [1, 2, 3], "drawTag": 4}]}})");
    // The selector is the tag, not a name: the node is called sp and has tag 7. The values in each
    // pair differ, so swapped x and y parts would show up.
    auto s = engine::inspectNode(*tree.getRoot(), "7");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "sp");
    EXPECT_EQ(s->position, Vec2(10, 20));
    EXPECT_EQ(s->anchor, Vec2(0, 1));
    EXPECT_EQ(s->scaleX, 2);
    EXPECT_EQ(s->scaleY, 3);
    EXPECT_EQ(s->rotation, 90);
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->localZOrder, 5);
    EXPECT_EQ(s->opacity, 128);
    EXPECT_EQ(s->color, engine::Color3B(1, 2, 3));
    EXPECT_EQ(s->drawTag, 4);
}

// Without an anchor of its own a node sits as its type does: pictures (sprites and image views)
// and the other widgets centred on their position, panels and plain nodes by their lower-left
// corner. A picture laid at the screen's centre then covers the screen, not its upper-right
// quarter.
TEST_F(LayoutReader, ANodeWithoutAnAnchorSitsAsItsTypeDoes) {
    auto tree = load(R"({"root": {"type": "Layout", "name": "root", "size": [1920, 1080],
        "children": [
        {"type": "Sprite", "name": "img_bg", "picture": "res/map/sample_map.astc",
         "position": [960, 540]},
        {"type": "Sprite", "name": "img_corner", "picture": "res/map/sample_map.astc",
         "position": [0, 0], "anchor": [0, 0]},
        {"type": "ImageView", "name": "img_view", "position": [10, 10]},
        {"type": "Button", "name": "btn", "position": [10, 10]},
        {"type": "Layout", "name": "panel", "position": [10, 10]},
        {"name": "node", "position": [10, 10]}]}})");
    const struct {
        const char* name;
        Vec2 anchor;
    } cases[] = {{"img_bg", {0.5, 0.5}}, {"img_corner", {0, 0}}, {"img_view", {0.5, 0.5}},
                 {"btn", {0.5, 0.5}},    {"panel", {0, 0}},      {"node", {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = tree.getRoot()->getChildByName(c.name);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getAnchorPoint(), c.anchor);
    }
    // The map (2400 x 1080) centred on the design screen covers it whole.
    const engine::Rect bg = tree.getRoot()->getChildByName("img_bg")->getBoundingBox();
    // With the anchor in the middle, the left edge is 960 - 2400 / 2 = -240 and the bottom is 540
    // - 1080 / 2 = 0. The picture then runs to x = 2160, past the screen's 1920.
    EXPECT_EQ(bg, engine::Rect(-240, 0, 2400, 1080));
}

TEST_F(LayoutReader, MalformedFilesAreErrorsThatNameThePlace) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Builds kMaxLayoutDepth nodes, one inside the other, around an empty node, which makes one
    // level more than the limit. The second loop closes the same number of lists and nodes, so the
    // JSON itself is well formed and only its depth is wrong.
    std::string deep = R"({"root": )";
    for (int i = 0; i < engine::kMaxLayoutDepth; ++i)
        deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < engine::kMaxLayoutDepth; ++i)
        deep += "]}";
    deep += "}";
    // A place is the source name, then the node names down to the bad node, joined by dots. A node
    // without a name appears as # and its position among its siblings, counted from 1, as in
    // test.r.#1.
    const Case cases[] = {
        {R"({"root": {"type": "Buton", "name": "b"}})", "test.b: unknown node type \"Buton\""},
        {R"({"root": {"name": "r", "children": [{"name": "c", "size": [1]}]}})",
         "test.r.c: size must be a list of 2 numbers"},
        {R"({"root": {"name": "r", "children": [{"position": "x"}]}})",
         "test.r.#1: position must be a list of 2 numbers"},
        {R"({"root": {"name": "r", "visible": 1}})", "test.r: visible must be true or false"},
        {R"({"root": {"name": "r", "children": {"a": 1}}})", "test.r: children must be a list"},
        {R"({"root": {"type": "Text", "name": "t", "textColor": [1, 2, 300]}})",
         "test.t: textColor parts must be whole numbers 0..255"},
        {R"({"root": {"name": "r"}, "adaptation": {"top": {"x": 2}}})",
         "test.adaptation.top: x must be -1, 0 or 1"},
        {R"({"root": {"type": "PageView", "name": "p", "children": [{"type": "Node"}]}})",
         "test.p.#1: a page must be a widget"},
        {R"({"nothing": 1})", "layout test: no root node"},
        {deep, "nesting deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = engine::loadLayoutFromText(c.json, "test");
        ASSERT_FALSE(r);
        // Looks for the text inside the message rather than for equality, because a message may
        // hold more, such as the place of the node that is too deep.
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
    }
    EXPECT_FALSE(engine::loadLayout("ui_none"));
}

TEST_F(LayoutReader, MissingContentIsLoggedAndTheNodeStillBuilt) {
    auto tree = load(R"({"root": {"name": "r", "children": [
        {"type": "ImageView", "name": "img", "picture": "none.astc"},
        {"type": "Skeleton", "name": "spine", "file": "res/spine/none/none.skel"}]}})");
    auto* img = tree.getRoot()->getChildByName("img");
    ASSERT_TRUE(img);
    // The load itself must succeed, which load() has checked. The image view then reports no
    // picture, and the skeleton stays a SkeletonAnimation in its fallback state, so code that
    // looks up these nodes by name still finds them.
    EXPECT_FALSE(img->inspectPicture());
    auto* spine = dynamic_cast<engine::SkeletonAnimation*>(tree.getRoot()->getChildByName("spine"));
    ASSERT_TRUE(spine);
    EXPECT_TRUE(spine->isFallback());
}

// Each type reads only the keys its entry in the loader's table lists (reading another throws),
// and its entry holds the widget keys exactly when the type builds a widget.
TEST_F(LayoutReader, EveryTypeReadsOnlyTheKeysOfItsEntry) {
    for (std::string_view type :
         {"Node", "Sprite", "Layout", "Panel", "Button", "ImageView", "Text", "TextBMFont",
          "TextField", "CheckBox", "LoadingBar", "Slider", "ScrollView", "ListView", "PageView",
          "Particle", "Skeleton"}) {
        SCOPED_TRACE(type);
        const auto* keys = engine::layoutNodeKeys(type);
        ASSERT_TRUE(keys);
        // A bare node is enough, because the loader asks for its type's keys even when the file
        // leaves them out. A key read but not listed in the entry would throw here.
        auto tree = load(R"({"root": {"type": ")" + std::string(type) +
                         R"(", "file": "res/particle/sample_sparkle.plist"}})");
        ASSERT_TRUE(tree.getRoot());
        const bool widget = dynamic_cast<engine::Widget*>(tree.getRoot().get()) != nullptr;
        // touchEnabled stands for the widget keys as a group: a type that builds a widget must
        // list it exactly once, and other types must not.
        EXPECT_EQ(std::count(keys->begin(), keys->end(), "touchEnabled") == 1, widget);
    }
    // Widget is a class in the engine but not a type a layout can name, so it has no entry.
    EXPECT_FALSE(engine::layoutNodeKeys("Widget"));
}

TEST(LayoutKeys, KeysNoTypeReadsAreFound) {
    // Findings read as place and key, here without a source name in front. An unnamed root is
    // called root, and an unnamed child is # with its position. Unlike the loader, which fails on
    // an unknown type, this check notes it and keeps the other findings, as the last case shows.
    const struct {
        const char* json;
        std::vector<std::string> found;
    } cases[] = {
        {R"({"root": {"type": "Button", "name": "b", "pressed": "p.png", "enabled": false}})", {}},
        {R"({"root": {"name": "r", "positon": [0, 0]}})", {"r: positon"}},
        {R"({"root": {"type": "Sprite", "name": "s", "text": "x", "touchEnabled": true}})",
         {"s: text", "s: touchEnabled"}},
        {R"({"root": {"type": "ListView", "innerSize": [1, 1]}})", {"root: innerSize"}},
        {R"({"root": {"name": "r", "children": [{"type": "Text", "name": "t", "picture": "a"},
                                                {"type": "Frame"}]}})",
         {"r.t: picture", "r.#2: unknown node type"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto doc = jsonDecode(c.json);
        ASSERT_TRUE(doc);
        EXPECT_EQ(engine::unknownLayoutKeys(*doc), c.found);
    }
}

TEST(LayoutKeys, ShippedLayoutsHoldOnlyKeysTheirTypesRead) {
    size_t layouts = 0;
    // Takes the files directly in this folder, not those in subfolders. A file that cannot be read
    // or decoded ends the test, while unknown keys are collected file by file.
    for (const auto& entry : std::filesystem::directory_iterator(GAME_RES_DIR "/ui/Json")) {
        auto text = readWholeFile(entry.path().string());
        ASSERT_TRUE(text);
        auto doc = jsonDecode(*text);
        ASSERT_TRUE(doc) << entry.path();
        if (doc->get("root").isNil()) continue;  // the sheet list
        ++layouts;
        EXPECT_EQ(engine::unknownLayoutKeys(*doc), std::vector<std::string>{}) << entry.path();
    }
    // Without this the test would pass on an empty folder or if every file were skipped for having
    // no root.
    EXPECT_GT(layouts, 10u);
}

}  // namespace
