/*
 * Checks the read-only views of a node tree: inspectNode() for one node found by path,
 * describeTree() for text with one line per node, and inspectTree() for a nested record that is
 * encoded as JSON. Each case builds a small tree under the fixture's scene, sets properties, and
 * compares what the inspector reports with what was set. Text and picture come from the two
 * virtual methods that Labelled overrides.
 */
#include "engine/node_inspector.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "director_fixture.h"
#include "engine/actions.h"

namespace {

using namespace engine;

// A stand-in for labels and sprites: it reads a text and shows a picture.
class Labelled : public Node {
public:
    // Both strings are fixed at construction, so a case knows exactly which text and picture the
    // inspector has to report.
    Labelled(std::string text, std::string picture)
        : text_(std::move(text)), picture_(std::move(picture)) {}
    const char* typeName() const override { return "Labelled"; }
    std::optional<std::string> inspectText() const override { return text_; }
    std::optional<std::string> inspectPicture() const override { return picture_; }

private:
    std::string text_, picture_;
};

using Inspector = DirectorFixture;

TEST_F(Inspector, ReadsWhatAPlayerSeesByPath) {
    auto root = addNode("resNode");
    root->setPosition(100, 50);
    root->setCascadeOpacity(Cascade::On);
    root->setOpacity(128);
    auto panel = Node::create();
    root->addChild(panel, 0, std::string("panel_down"));
    panel->setPosition(10, 20);
    panel->setScale(2);
    auto gold = makeRef<Labelled>("1200", "common_icon/gold.astc");
    panel->addChild(gold, 3, std::string("lab_max_gold"));
    gold->setPosition(5, 5);
    gold->setColor({255, 200, 0});
    // No frame runs after this, so the action is counted as running but has not yet changed the
    // opacity of 255.
    gold->runAction(actions::fadeOut(10));

    auto s = inspectNode(scene(), "resNode.panel_down.lab_max_gold");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "lab_max_gold");
    EXPECT_EQ(s->identity, gold->getIdentity());
    EXPECT_TRUE(s->visible);
    EXPECT_TRUE(s->shown);
    EXPECT_TRUE(s->running);
    EXPECT_EQ(s->position, Vec2(5, 5));
    // The label's (5, 5) doubles to (10, 10) by the panel's scale, the panel adds (10, 20) and the
    // root (100, 50), which gives (120, 80).
    EXPECT_EQ(s->worldPosition, Vec2(120, 80));
    EXPECT_EQ(s->opacity, 255);
    EXPECT_EQ(s->displayedOpacity, 255);  // the panel does not cascade
    EXPECT_EQ(s->color, Color3B(255, 200, 0));
    EXPECT_EQ(s->text, "1200");
    EXPECT_EQ(s->picture, "common_icon/gold.astc");
    EXPECT_EQ(s->localZOrder, 3);
    EXPECT_EQ(s->runningActions, 1u);

    auto p = inspectNode(*root, "panel_down");
    ASSERT_TRUE(p);
    // The root passes its 128 on to the panel, which does not pass it on in turn. That is why the
    // label above still shows 255.
    EXPECT_EQ(p->displayedOpacity, 128);
    EXPECT_EQ(p->scaleX, 2);
    EXPECT_FALSE(p->text);  // plain nodes read no text
    EXPECT_EQ(p->childCount, 1u);

    // Hiding an ancestor hides what it holds, whatever the node's own flag says.
    panel->setVisible(false);
    s = inspectNode(scene(), "resNode.panel_down.lab_max_gold");
    EXPECT_TRUE(s->visible);
    EXPECT_FALSE(s->shown);
}

TEST_F(Inspector, MissingPathsGiveNothingAndTheEmptyPathIsTheRoot) {
    auto root = addNode("root");
    EXPECT_FALSE(inspectNode(scene(), "root.nothing"));
    EXPECT_FALSE(inspectNode(scene(), "missing"));
    // An empty path means the start node itself. Node::getChildByPath() differs here: it finds
    // nothing for an empty path.
    auto self = inspectNode(*root, "");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->name, "root");
}

TEST_F(Inspector, DescribeTreeListsEveryNode) {
    auto root = addNode("root");
    auto label = makeRef<Labelled>("hello", "bg.astc");
    label->setVisible(false);
    label->setOpacity(10);
    // A number as the third argument is a tag and a string is a name, so this label shows tag=4
    // and no quoted name.
    root->addChild(label, 0, 4);
    std::string text = describeTree(*root);
    // Identities differ between nodes, so the expected text is built from the real ones. Each
    // level is indented by two spaces. Entries at their default are left out: the root shows no
    // tag, no opacity and no "hidden".
    EXPECT_EQ(text, root->getIdentity() + " \"root\" pos=(0, 0)\n  " + label->getIdentity() +
                        " tag=4 hidden pos=(0, 0) opacity=10 text=\"hello\" picture=\"bg.astc\"\n");
}

TEST_F(Inspector, TheTreeRecordKeepsOnlyWhatDiffersFromAFreshNode) {
    auto root = addNode("root");
    root->setContentSize({40, 20});
    auto label = makeRef<Labelled>("hello", "bg.astc");
    label->setVisible(false);
    label->setOpacity(10);
    label->setScale(2, 3);
    label->setAnchorPoint({0.5, 0.5});
    label->setColor({1, 2, 3});
    label->setDrawTag(27);
    label->setShaderName("gray");
    label->setRotation(90);
    root->addChild(label, -2, 4);
    // The encoded text is compared whole, so the order of the keys and the form of the numbers
    // count too. Position, anchor and size are written even when zero, while the root has no "z",
    // "visible" or "opacity" because those are unchanged. The label was added with a tag and has
    // no name, so "tag" stands where the root has "name".
    EXPECT_EQ(jsonEncode(inspectTree(*root)),
              R"({"type":"Node","name":"root","pos":[0,0],"anchor":[0,0],"size":[40,20],)"
              R"("children":[{"type":"Labelled","tag":4,"z":-2,"visible":false,"pos":[0,0],)"
              R"("anchor":[0.5,0.5],"size":[0,0],"scale":[2,3],"rotation":90,"opacity":10,)"
              R"("color":[1,2,3],"text":"hello","picture":"bg.astc","shader":"gray",)"
              R"("drawTag":27}]})");
}

}  // namespace
