// The new hero reveal on the real view stack with the shipped tables: its timeline to a usable
// confirm button, the texts by kind, the skill scan, the badge, the duplicate note and its
// closing.

#include "views/city/pub/show_new_card_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/sprite.h"
#include "log_capture.h"
#include "pub_fixture.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/langtool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reveals heroes and weapons in the new card panel and follows each from its opening state to a
// usable confirm button. Time is advanced by hand, and 3.1 seconds is used wherever a test needs
// the presentation finished, as the longest one measured here ends at about 2.93. Several tests
// edit the shared config tables before they open the panel, so the edits have to come before
// `reveal`. The duplicate test also relies on the snapshot of owned heroes, which is taken before
// the first reveal and again on closing.
constexpr std::string_view kView = ShowNewCardPanel::kViewName;
// The whole line as it is recorded when the button becomes usable. Comparing it with ElementsAre
// checks that it came exactly once.
constexpr const char* kReady = "MsgGuideEvent 13 aniPlayEnd";

Value heroEntry(int64_t id) {
    // The values are read by position, with the id first, so their order must not change. The
    // duplicate test merges this list to make the account own the hero.
    return makeList({id, 1, 0, 1, 1, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class ShowNewCardTest : public test::PubFixture {
protected:
    ShowNewCardPanel* reveal(int64_t itemId, Value onClosed = Value()) {
        std::vector<Value> args = {Value(itemId)};
        // Without a callback the argument is left out altogether, not passed as nil.
        if (!onClosed.isNil()) args.push_back(onClosed);
        return open<ShowNewCardPanel>(kView, std::move(args));
    }
    // Seconds until the panel's confirm button is usable, in steps of a frame.
    double secondsToReady(ShowNewCardPanel& panel) {
        double t = 0;
        // The limit of 5 seconds ends the wait for a panel that never becomes ready; the returned
        // time then fails the comparison with the expected one.
        while (!panel.isReady() && t < 5) {
            advance(0.02);
            t += 0.02;
        }
        return t;
    }
};

TEST_F(ShowNewCardTest, TheConfirmButtonIsUsableAtTheEndOfThePresentation) {
    start();
    struct Case {
        int64_t hero;
        double ready;
        double startScale;
    };
    // Hero 3 has qualification 15 (full size at once), hero 30 16 (grows first).
    for (const Case& c : {Case{3, 2.8, 1.7}, Case{30, 2.93, 0.1}}) {
        SCOPED_TRACE(c.hero);
        // The recorded messages outlive a panel, so they are cleared to let each case count its
        // own event.
        messages_.lines.clear();
        ShowNewCardPanel* panel = reveal(c.hero);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->figure(), nullptr);
        // Read before any time advances, so this is the scale the figure starts with.
        EXPECT_NEAR(panel->figure()->getScale(), c.startScale, 1e-9);
        // Two seconds lie before both expected ends, 2.8 and 2.93, so the tap below has to be
        // ignored.
        advance(2.0);
        engine::touch::tap(engine::touch::centreOf(*at("btn_ok")));
        EXPECT_EQ(ui_->getStackTopView(), panel) << "a tap before the end is ignored";
        EXPECT_THAT(messages("MsgGuideEvent 13"), IsEmpty());
        const double t = 2.0 + secondsToReady(*panel);
        // The wait moves in steps of 0.02, so the measured time can be late by one step; 0.03
        // leaves room for that.
        EXPECT_NEAR(t, c.ready, 0.03);
        EXPECT_THAT(messages("MsgGuideEvent 13"), ElementsAre(kReady));
        tapAt("btn_ok");
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
}

TEST_F(ShowNewCardTest, TheSkillScanKeepsItsLastChoice) {
    start();
    // This is the shared table, so edits reach the panel and carry over from one case to the next.
    // The case with the shipped rows therefore has to come first.
    const Value skills = tsv::data("skill");
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, Value>> types;  // skill id -> skillType (nil: no row)
        int64_t shown;
    };
    // The scan does not stop at its first match. With all five of type 1 the last, 30400, wins.
    // Once that row is gone the fallback 1100 wins, although the four before it are still of type
    // 1.
    const std::vector<Case> cases = {
        {"the shipped rows: the one of type 1", {}, 30100},
        {"five of type 1: the last",
         {{30000, 1}, {30100, 1}, {30200, 1}, {30300, 1}, {30400, 1}},
         30400},
        {"a missing id: the fallback skill", {{30400, Value()}}, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [id, type] : c.types) {
            if (type.isNil()) {
                // Setting nil removes the row, which makes the id missing rather than of another
                // type.
                skills.set(id, Value());
            } else {
                skills.get(id).set("skillType", type);
            }
        }
        ShowNewCardPanel* panel = reveal(30);
        ASSERT_NE(panel, nullptr);
        // The skill is chosen on opening, so it can be read before the timeline runs.
        EXPECT_EQ(panel->skillId(), c.shown);
        advance(3.1);
        tapAt("btn_ok");
    }
}

TEST_F(ShowNewCardTest, TextsByKind) {
    start();
    {
        SCOPED_TRACE("a hero");
        reveal(30);
        EXPECT_EQ(textAt("node_panel.node_4.lab_name"), langtool::getStr("card_name_30"));
        EXPECT_EQ(textAt("node_panel.node_5.lab_jianjie"), langtool::getStr("card_desc_30"));
        EXPECT_EQ(textAt("node_panel.node_5.lab_dingwei_jianjie"),
                  langtool::getStr("card_location_30"));
        EXPECT_TRUE(at("node_panel.node_4.img_combo")->isVisible());
        // The texts above are set at once, while the parts checked from here on have to be
        // visible, so the presentation is run to its end first.
        advance(3.1);
        EXPECT_TRUE(shown("node_panel.node_5.sm_jianjie"));
        EXPECT_TRUE(shown("node_panel.node_4.node_zizhi.img_badge"));
        tapAt("btn_ok");
    }
    {
        SCOPED_TRACE("a weapon without a skill");
        ShowNewCardPanel* panel = reveal(5005);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isHero());
        EXPECT_EQ(panel->qualification(), 14);
        advance(3.1);
        // Item 5005 is weapon 5, so the name key takes the id less 5000. In the same way 5001
        // below reads weapon row 1.
        EXPECT_EQ(textAt("node_panel.node_4.lab_name"), langtool::getStr("ui_weapon_name_5"));
        EXPECT_FALSE(shown("node_panel.node_5.lab_jianjie"));
        // A weapon has no description text; this heading carries the description caption in its
        // place.
        EXPECT_EQ(textAt("node_panel.node_5.sm_dingwei"), langtool::getUIStr("sm_jianjie"));
        for (const char* node :
             {"lab_skill_name", "lab_jinengshuoming", "node_icon", "img_skill_line"})
            EXPECT_FALSE(shown(std::string("node_panel.node_6.") + node)) << node;
        tapAt("btn_ok");
    }
    {
        SCOPED_TRACE("a weapon with a skill, whose badge picture is missing");
        // Qualification 13 has no badge picture, so the sprite has to show the general avatar
        // picture and still be there.
        tsv::commonRow("weapon", 1).set("weaponQualification", 13);
        ShowNewCardPanel* panel = reveal(5001);
        ASSERT_NE(panel, nullptr);
        advance(3.1);
        EXPECT_TRUE(shown("node_panel.node_6.lab_skill_name"));
        auto* badge = dynamic_cast<engine::Sprite*>(at("node_panel.node_4.node_zizhi.img_badge"));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getPictureName(), "3_lingsansucai_yq/weizhi_avatar.astc");
        tapAt("btn_ok");
    }
}

TEST_F(ShowNewCardTest, ASecondCopyOfOneDrawShowsTheDuplicateNote) {
    start();
    // The snapshot is taken while hero 30 is not yet owned, which is what makes the first reveal a
    // new hero.
    uieasy::setPubRecordDrawData();
    int closed = 0;
    ShowNewCardPanel* first = reveal(30, Value::function([&closed](Args) {
                                         ++closed;
                                         return Value();
                                     }));
    ASSERT_NE(first, nullptr);
    advance(3.1);
    EXPECT_FALSE(shown("img_extra_exchange"));
    // The draw's reply brought the hero; the reveal's close retakes the snapshot.
    merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"30", heroEntry(30)}})}})}}));
    tapAt("btn_ok");
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    // The callback runs exactly once for the close.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(messages("MsgGuideClick").back(), "MsgGuideClick btn_ok");
    EXPECT_EQ(uieasy::getPubRecordDrawData().heroes.count(30), 1u);

    ASSERT_NE(reveal(30), nullptr);
    advance(3.1);
    EXPECT_TRUE(shown("img_extra_exchange"));
    const auto split = static_cast<int64_t>(uieasy::getCard2CardFragCount(30, 1));
    // The expected text is built from the same lookup the game uses, so this check rules out a
    // match on a count of zero.
    EXPECT_GT(split, 0);
    EXPECT_EQ(textAt("img_extra_exchange.lab_extra_exchange_count"),
              langtool::formatStr("zuanhuan_jianghun", split));
}

TEST_F(ShowNewCardTest, WhatCannotBePresentedIsUsableAtOnce) {
    start();
    // 99999 stands for an item that is not known, and 33 for a hero whose attribute row is removed
    // just below.
    for (int64_t item : {99999, 33}) {
        SCOPED_TRACE(item);
        messages_.lines.clear();
        if (item == 33) alterConfigs->card_attr.set(33, Value());
        ShowNewCardPanel* panel = reveal(item);
        ASSERT_NE(panel, nullptr);
        advance(0.5);  // past the opening touch cover
        EXPECT_TRUE(panel->isReady());
        EXPECT_TRUE(shown("node_panel.node_4"));
        // Without a presentation the guide still has to get its event, once, or it would wait for
        // an end that never comes.
        EXPECT_THAT(messages("MsgGuideEvent 13"), ElementsAre(kReady));
        tapAt("btn_ok");
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
}

}  // namespace
