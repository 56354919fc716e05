/*
 * Checks how a group of tabs marks its chosen member and how a plus or minus button shows whether
 * it can be used. The tab calls run in sequence on the same nodes, so each step starts from the
 * state that the one before it left. The last test makes the same tab call by name through a table
 * of its own.
 */
#include "uieasy/btn_easy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/resource_manifest.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "presentation_fixture.h"
#include "uieasy/table.h"

namespace {

using engine::Node;

class UieasyBtn : public PresentationFixture {};

TEST_F(UieasyBtn, TabGroupsMarkTheChosenOne) {
    auto tab = [](std::string name) {
        Ref<engine::Button> b = engine::Button::create();
        b->setName(std::move(name));
        return b;
    };
    Ref<engine::Button> a = tab("tab_a");
    Ref<engine::Button> b = tab("tab_b");
    // A plain node has no enabled state, so it shows the other way of marking: visible when
    // chosen, hidden when not.
    Ref<Node> other = Node::create();
    other->setName("tab_c");
    std::vector<Node*> group{a.get(), b.get(), other.get()};
    std::map<std::string, bool> reported;
    // The callback runs for each member, chosen or not, and the map keeps the last answer under
    // the node's name.
    auto record = [&](Node& n, bool chosen) { reported[n.getName()] = chosen; };

    // The chosen button is the one that gets disabled, and the others are enabled.
    uieasy::btnTheChosenOne(group, Value("tab_b"), {}, record);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(reported,
              (std::map<std::string, bool>{{"tab_a", false}, {"tab_b", true}, {"tab_c", false}}));

    // By node; the other node shows when it is the chosen one.
    uieasy::btnTheChosenOne(group, Value::object(other), {}, record);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(other->isVisible());

    // No member of that name: every button enabled, other nodes hidden.
    uieasy::btnTheChosenOne(group, Value("nothing"));
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(other->isVisible());

    // A mark field: the marks switch and the buttons stay as they are.
    Ref<Node> markA = Node::create();
    Ref<Node> markB = Node::create();
    a->setUserField("mark", Value::object(markA));
    b->setUserField("mark", Value::object(markB));
    uieasy::btnTheChosenOne({a.get(), b.get()}, Value("tab_a"), "mark");
    EXPECT_TRUE(markA->isVisible());
    EXPECT_FALSE(markB->isVisible());
    // The previous call enabled both buttons. With a mark field the chosen tab_a would be disabled
    // if the buttons were still switched.
    EXPECT_TRUE(a->isEnabled());
}

TEST_F(UieasyBtn, PlusMinusButtonsFollowTheirState) {
    // Both pictures are registered first, since the checks below read back which of them the
    // button displays.
    ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(
        makeMap({{"pictures", makeMap({{"common/btn_plus_n.astc", makeList({8, 8})},
                                       {"common/btn_plus_d.astc", makeList({8, 8})}})}})));
    Ref<engine::Button> b = engine::Button::create();
    // The state fills the %s of the pattern: false gives "d" and blocks touch, true gives "n" and
    // allows it.
    uieasy::setBtnStateND(b.get(), "common/btn_plus_%s.astc", false);
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_EQ(b->getRendererNormal()->inspectPicture().value_or(""), "common/btn_plus_d.astc");
    uieasy::setBtnStateND(b.get(), "common/btn_plus_%s.astc", true);
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(b->getRendererNormal()->inspectPicture().value_or(""), "common/btn_plus_n.astc");
}

TEST_F(UieasyBtn, TheTableOffersTheMembers) {
    uieasy::Table t;
    uieasy::addBtnEasy(t);
    EXPECT_EQ(t.moduleOf("btnTheChosenOne"), "btn_easy");
    Ref<engine::Button> b = engine::Button::create();
    b->setName("tab_a");
    // The members arrive as a list of node objects. The field and the callback are left out, so
    // the button itself is switched.
    t.call("btnTheChosenOne", makeList({Value::object(b)}), "tab_a");
    EXPECT_FALSE(b->isEnabled());
}

}  // namespace
