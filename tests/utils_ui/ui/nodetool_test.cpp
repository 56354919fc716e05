/*
 * Checks the node helpers on small trees built in each test: path lookup, typed calls on several
 * nodes, click listeners, popup touch layers, the picture alpha test and the tree printout. Touch
 * tests inject touches into the scene and count taps and sounds separately, because a touch can
 * sound without tapping. Some tests change global state, such as the image decoder, the build
 * settings and the debug level, and have to put it back before they end.
 */
#include "utils_ui/ui/nodetool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "developer_build.h"
#include "engine/image_data.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/touch_injection.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "settings/build_settings.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;
namespace touch = engine::touch;

// Without a tag the child can be found by name only. The parent holds the child as well, so
// dropping the returned reference does not remove it from the tree.
Ref<Node> named(Node& parent, std::string name, int tag = Node::kNoTag) {
    auto n = Node::create();
    n->setName(std::move(name));
    n->setTag(tag);
    parent.addChild(n);
    return n;
}

class NodetoolTest : public UiFixture {};

TEST_F(NodetoolTest, GetFollowsDottedNamesAndTags) {
    auto root = Node::create();
    auto panel = named(*root, "panel_down");
    auto gold = named(*panel, "lab_max_gold");
    auto tagged = named(*root, "tagged", 3);
    auto deep = named(*tagged, "inner");
    // Empty parts between dots are skipped, and a part made of digits is looked up as a tag. A
    // path with no real part gives null, not the root. A missing step ends the search:
    // "missing.lab_max_gold" does not go on to look for the last name elsewhere.
    const struct {
        std::string path;
        Node* expected;
    } cases[] = {
        {"panel_down.lab_max_gold", gold.get()},
        {"panel_down", panel.get()},
        {"3", tagged.get()},
        {"3.inner", deep.get()},
        {".panel_down..lab_max_gold.", gold.get()},
        {"", nullptr},
        {"..", nullptr},
        {"panel_down.missing", nullptr},
        {"missing.lab_max_gold", nullptr},
        {"4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("path: " + c.path);
        EXPECT_EQ(nodetool::get(*root, c.path), c.expected);
    }
    EXPECT_EQ(nodetool::get(*root, 3), tagged.get());
    auto found = nodetool::multiget(*root, {"panel_down.lab_max_gold", "nope"});
    // A path that leads nowhere still gets an entry, holding null. The size is checked before the
    // lookups because operator[] on a standard map would itself add a missing key.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found["panel_down.lab_max_gold"], gold.get());
    EXPECT_EQ(found["nope"], nullptr);
}

TEST_F(NodetoolTest, InvokeAndMapReachOnlyTheNodesThatHaveTheOperation) {
    auto root = Node::create();
    auto a = engine::Text::create("a", "font.ttf", 20);
    a->setName("a");
    root->addChild(a);
    named(*root, "plain");
    // The plain node is of another type and the last name does not exist; both are passed over
    // without an error.
    nodetool::invoke<engine::Text>(*root, {"a", "plain", "missing"},
                                   [](engine::Text& t) { t.setString("changed"); });
    EXPECT_EQ(a->getString(), "changed");

    std::vector<Node*> nodes{a.get(), root->getChildByName("plain"), nullptr};
    // The result keeps one slot per input, so positions still match: the plain node and the null
    // pointer give empty slots instead of being left out.
    auto texts = nodetool::map<engine::Text>(nodes, [](engine::Text& t) { return t.getString(); });
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "changed");
    EXPECT_FALSE(texts[1]);
    EXPECT_FALSE(texts[2]);
}

// A 100 x 100 node at (100, 100) with a tap counter.
class NodeClickTest : public UiFixture {
public:
    Ref<Node> target(Node& parent) {
        auto n = Node::create();
        n->setContentSize({100, 100});
        n->setPosition(100, 100);
        parent.addChild(n);
        nodetool::nodeOnClick(*n, [this](Node&, engine::Touch&) { ++taps_; });
        return n;
    }
    int taps_ = 0;
};

TEST_F(NodeClickTest, EveryAcceptedTouchSoundsAndTheSecondTapWithinTheIntervalIsDropped) {
    auto n = target(scene());
    // The timeline is a tap at 0 that counts, one at 0.2 s that is dropped but sounds, and one at
    // 0.35 s that counts again, since the interval runs from the first tap.
    touch::tap({150, 150});
    wait(0.2);
    touch::tap({150, 150});
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(clicks(), 2);
    wait(0.15);
    touch::tap({150, 150});
    EXPECT_EQ(taps_, 2);
    // A touch that ends outside is accepted (it sounds) but does not tap.
    wait(0.35);
    // The wait before this touch puts it past the interval, so ending outside the node is the only
    // reason left for the missing tap. The sound comes anyway: three taps and this touch make 4.
    touch::began({150, 150});
    touch::ended({300, 300});
    EXPECT_EQ(taps_, 2);
    EXPECT_EQ(clicks(), 4);
    nodetool::nodeOffClick(*n);
    wait(0.35);
    touch::tap({150, 150});
    EXPECT_EQ(taps_, 2);
    // Taking the listener off also clears the field that remembered it on the node.
    EXPECT_TRUE(n->getUserField(nodetool::kClickListenerField).isNil());
}

TEST_F(NodeClickTest, ATouchOnANodeWithAHiddenParentPassesToTheNodeBelow) {
    int below = 0;
    auto under = Node::create();
    under->setContentSize({400, 400});
    scene().addChild(under);
    nodetool::nodeOnClick(*under, [&](Node&, engine::Touch&) { ++below; });
    auto parent = Node::create();
    scene().addChild(parent);
    target(*parent);
    // Only the parent is hidden; the target's own visible flag is unchanged. The listener
    // therefore has to look at the ancestors, or it would take a touch meant for the node below.
    parent->setVisible(false);
    touch::tap({150, 150});
    EXPECT_EQ(taps_, 0);
    EXPECT_EQ(below, 1);
    parent->setVisible(true);
    // Without this wait the lower node could miss the tap merely because of its own click
    // interval, and below staying at 1 would not prove that the upper node swallowed the touch.
    wait(0.35);
    touch::tap({150, 150});
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(below, 1);  // swallowed above
}

TEST_F(NodetoolTest, ASwallowLayerClosesItsPopupIgnoresTapsOrCallsBack) {
    struct Case {
        const char* name;
        bool closes;
        bool calls;
    };
    const Case cases[] = {
        {"absent", true, false}, {"ignore", false, false}, {"function", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioEngine::instance().clearCalls();
        auto popup = engine::Layout::create();
        popup->setTouchEnabled(true);
        scene().addChild(popup);
        bool called = false;
        // Left as constructed, this is the "absent" case, and a tap then closes the popup.
        SwallowTap onTap;
        if (std::string(c.name) == "ignore") onTap = SwallowTap::ignore();
        if (c.calls) onTap = SwallowTap([&] { called = true; });
        // A layer of the same name goes first.
        nodetool::addSwallowTouchesLayer(*popup, SwallowTap::ignore());
        // Replaces the ignoring layer just added under the same name. If both stayed, the child
        // count would be 2 and the first one could take the tap.
        auto layer = nodetool::addSwallowTouchesLayer(*popup, onTap);
        EXPECT_EQ(popup->getChildrenCount(), 1u);
        EXPECT_EQ(layer->getName(), "touchLayer_");
        // A negative order puts the layer behind the popup's ordinary children, so that they come
        // before it.
        EXPECT_EQ(layer->getLocalZOrder(), -1);
        EXPECT_EQ(layer->getContentSize(), gDisplay.newFrameSize);
        EXPECT_FALSE(popup->isTouchEnabled());
        touch::tap({960, 540});
        // The local reference keeps the popup alive after it closes, so its parent can still be
        // asked for. The close sound plays in all three cases, even when the tap is ignored.
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        EXPECT_EQ(called, c.calls);
        EXPECT_EQ(played("ui/button_close"), 1);
        popup->removeFromParent();
    }
}

TEST_F(NodetoolTest, TheTransparentPixelTestReadsTheNodesPicture) {
    auto manifest = jsonDecode(R"({"pictures": {"res/mask.png": [4, 2]}})");
    ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*manifest));
    auto sprite = engine::Sprite::create("res/mask.png");
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0, 0});
    scene().addChild(sprite);
    // Headless nothing decodes pictures.
    EXPECT_FALSE(nodetool::isPointInNoAlphaArea(*sprite, {1, 1}));

    // Row 0 (the top) is opaque on the left half, row 1 transparent.
    std::vector<std::string> asked;
    // The decoder is global and the lambda refers to the local list of names, so it has to be
    // removed at the end of the test.
    engine::setImageDecoder([&](std::string_view name) -> std::optional<engine::ImageData> {
        asked.emplace_back(name);
        engine::ImageData d{4, 2, std::vector<uint8_t>(4 * 2 * 4, 0)};
        // Pixels take four bytes with alpha last, row by row from the top. Bytes 3 and 7 are thus
        // the alpha of pixels (0, 0) and (1, 0), and the other six pixels stay transparent.
        d.rgba[3] = d.rgba[7] = 255;
        return d;
    });
    // Fractions are cut to the pixel they fall in: (1.5, 0.5) reads pixel (1, 0). Points outside
    // the picture give false; -0.5 must be refused before cutting, which would otherwise turn it
    // into the opaque pixel 0. That false differs from the empty result given when there is no
    // picture to read.
    const struct {
        Vec2 point;
        std::optional<bool> opaque;
    } cases[] = {{{0, 0}, true},  {{1.5, 0.5}, true}, {{2, 0}, false},
                 {{0, 1}, false}, {{9, 0}, false},    {{-0.5, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(nodetool::isPointInNoAlphaArea(*sprite, c.point), c.opaque);
    }
    EXPECT_EQ(asked.front(), "res/mask.png");
    // World points: y counts from the bottom of the content.
    EXPECT_EQ(nodetool::checkNoAlphaAreaTouch(*sprite, {0.5, 1.5}), true);
    // The picture is 2 high, so world y 0.5 becomes 2 - 0.5 = 1.5, which is the transparent row 1.
    // World y 1.5 becomes 0.5, the opaque top row.
    EXPECT_EQ(nodetool::checkNoAlphaAreaTouch(*sprite, {0.5, 0.5}), false);
    // A node without a picture has nothing to test.
    EXPECT_FALSE(nodetool::isPointInNoAlphaArea(*Node::create(), {0, 0}));
    engine::setImageDecoder(nullptr);
}

TEST_F(NodetoolTest, PrintsTheTreeOnlyWithTheDeveloperAids) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    auto root = Node::create();
    auto panel = named(*root, "panel");
    named(*panel, "btn_ok");
    named(*root, "bg");
    // Both settings are global, so the old values are kept here and restored at the end for the
    // tests that follow.
    const int oldDebug = DEBUG();
    const bool oldEditor = gBuildSettings.EDITOR_ENABLE;
    for (bool aids : {true, false}) {
        SCOPED_TRACE(aids);
        gBuildSettings.EDITOR_ENABLE = aids;
        // The debug level is the same in both rounds, which leaves EDITOR_ENABLE as the only thing
        // that can switch the output off.
        setDEBUG(2);
        test::LogCapture log;
        nodetool::printChildrenInfo(*root, "  ");
        // Direct children are printed right after the given indent, and each level below adds one
        // space: two before panel, three before btn_ok.
        EXPECT_EQ(log.contains("  -panel"), aids);
        EXPECT_EQ(log.contains("   -btn_ok"), aids);
        EXPECT_EQ(log.contains("  -bg"), aids);
    }
    gBuildSettings.EDITOR_ENABLE = oldEditor;
    setDEBUG(oldDebug);
}

}  // namespace
