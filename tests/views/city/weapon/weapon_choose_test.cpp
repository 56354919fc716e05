// The weapon choice on the real view stack over the city's player and the loopback test server:
// the groups and their tiles, the first selection, the detail panel's poses, levels, main and
// secondary lines, the buttons of a worn and a free weapon, wear, take-off, refusals, the tap
// guard, train and the bad card id.

#include "views/city/weapon/weapon_choose.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_ui.h"
#include "base/json.h"
#include "engine/audio_engine.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/list_view.h"
#include "stub_views.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "weapon_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A successful reply: code 0, with the given JSON text decoded under data.autoStore. In the
// replies below, "3" holds the records by number, with 20 for the weapons, and "0" holds plain
// player values such as cp.
Value ok(std::string_view autoStore) {
    auto decoded = jsonDecode(autoStore);
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", *decoded}})}});
}
// Any request answered with this fails on its code and leaves an error panel, which the case has
// to close with closeErrorPanel.
Value refused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

// The records of "card_info_show_cp", as JSON.
struct ShownCp {
    // The object itself is the message target, so the destructor has to take the registration back
    // before the pointer dies. Cases create it before opening the view, so that no message is
    // missed.
    ShownCp() {
        message::regMessage("card_info_show_cp", this,
                            [](ShownCp& self, std::string_view, Args args) {
                                // A message without arguments is recorded as an empty line, so it
                                // still makes an IsEmpty check fail.
                                self.lines.push_back(args.empty() ? "" : jsonEncode(args[0]));
                            });
    }
    ~ShownCp() { message::unRegTargetMessages(this); }
    std::vector<std::string> lines;
};

// Looks through the logged audio calls, so a case that asks about one step clears the log just
// before it.
bool voicePlayed(std::string_view file) {
    for (const engine::AudioCall& c : engine::AudioEngine::instance().getCalls())
        if (c.op == engine::AudioOp::PlayEffect && c.file == file) return true;
    return false;
}

// Cases write the weapon record, open the choice for a card and drive it by taps. The readers take
// paths below the view's resource node and look nodes up anew on each call, so they stay right
// after a redraw.
class WeaponChooseTest : public test::WeaponFixture {
protected:
    // The half second lets the list, which is built over several frames, finish. Returns null if
    // the view is no longer on the stack.
    WeaponChoose* open(const Value& card = Value(1)) {
        ui_->stackUI(WeaponChoose::kViewName, {card});
        advance(0.5);
        return dynamic_cast<WeaponChoose*>(ui_->getStackViewByName(WeaponChoose::kViewName));
    }
    bool isOpen() { return ui_->getStackViewByName(WeaponChoose::kViewName) != nullptr; }
    // Closes the standard error panel a refused request leaves on the top layer.
    void closeErrorPanel() {
        // The panels are collected before any is closed, so closing one cannot disturb the walk
        // over the layer's children, and the references keep each alive through its own onClose.
        std::vector<Ref<ViewBase>> boxes;
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren())
            if (auto* box = dynamic_cast<ViewBase*>(child.get())) boxes.emplace_back(box);
        for (const Ref<ViewBase>& box : boxes)
            box->onClose();
        advance(0.1);
    }
    std::string at(WeaponChoose& v, std::string_view path) {
        return textAt(*v.getResourceNode(), path);
    }
    bool shown(WeaponChoose& v, std::string_view path) {
        return shownAt(*v.getResourceNode(), path);
    }
    void tapAt(WeaponChoose& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        // A failed ASSERT leaves only this helper; the calling case runs on and fails at its own
        // checks.
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.1);
    }
    void tapTile(WeaponChoose& v, int64_t id) {
        engine::Widget* tile = v.tileOf(id);
        ASSERT_NE(tile, nullptr) << id;
        engine::touch::tap(engine::touch::centreOf(*tile));
        advance(0.1);
    }
    // The list's items as "title <text>" and "row <tile names>".
    std::vector<std::string> listed(WeaponChoose& v) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<engine::ListView*>(v.getResourceNode("list_weapons"));
        for (size_t i = 0; list && i < list->getItemCount(); ++i) {
            engine::Node* item = list->getItem(i);
            // A prefix test: rfind from position 0 matches only at the start of the name. Every
            // other item is taken for a row of tiles.
            if (item->getName().rfind("panel_title", 0) == 0) {
                out.push_back("title " + textAt(*item, "lab_title"));
                continue;
            }
            std::string line = "row";
            for (const Ref<engine::Node>& tile : item->getChildren())
                line += " " + tile->getName();
            out.push_back(line);
        }
        return out;
    }
    std::string pose(WeaponChoose& v) {
        auto* figure = dynamic_cast<engine::SkeletonAnimation*>(
            v.getResourceNode("panel_detail.node_figure.figure"));
        // The marker text makes a missing figure fail the comparison with a readable message
        // instead of a null access.
        return figure ? figure->getCurrentAnimationName(0) : "<no figure>";
    }
};

TEST_F(WeaponChooseTest, GroupsStandFromTheHighestGradeWithTitlesAndFiveTilesARow) {
    // Seven weapons of grade 14 (1 and copies of its row), the hidden 5 among them, and an
    // entry without a row.
    for (int64_t id : {11, 12, 13, 14, 15})
        weaponRow(id);
    // The common group gets 1, 5 and 11 to 15, seven tiles, so it fills one row of five and a
    // second of two. Entry 99 has no design row and must not get a tile.
    setWeapons(R"({"1": [1], "2": [1], "3": [1], "4": [1], "5": [], "11": [], "12": [],
                   "13": [], "14": [], "15": [], "99": [3]})");
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->built());
    EXPECT_THAT(
        listed(*v),
        ElementsAre("title Legendary weapons", "row tile_4", "title Epic weapons", "row tile_3",
                    "title Rare weapons", "row tile_2", "title Common weapons",
                    "row tile_1 tile_5 tile_11 tile_12 tile_13", "row tile_14 tile_15"));
    EXPECT_EQ(v->tileOf(99), nullptr);
    // The first weapon of the highest group is selected, with the frame on its tile.
    EXPECT_EQ(v->selected(), 4);
    EXPECT_NE(v->tileOf(4)->getChildByName("img_select"), nullptr);
    tapTile(*v, 3);
    EXPECT_EQ(v->selected(), 3);
    // The frame is a child of the selected tile, so a change of selection has to take it off the
    // old tile as well as put it on the new one.
    EXPECT_EQ(v->tileOf(4)->getChildByName("img_select"), nullptr);
    EXPECT_NE(v->tileOf(3)->getChildByName("img_select"), nullptr);
}

TEST_F(WeaponChooseTest, TheListIsBuiltAGroupAStepTwoStepsAFrame) {
    // One weapon in each of four grades gives four groups, so the number of tiles equals the
    // number of steps done.
    setWeapons(R"({"1": [1], "2": [1], "3": [1], "4": [1]})");
    // Stacked directly, since open() would run half a second and the build would be over before
    // the first count.
    ui_->stackUI(WeaponChoose::kViewName, {Value(1)});
    auto* v = dynamic_cast<WeaponChoose*>(ui_->getStackViewByName(WeaponChoose::kViewName));
    ASSERT_NE(v, nullptr);
    std::vector<size_t> tilesPerFrame;
    // The limit of six frames ends the loop if the build never completes; the assertion after it
    // then fails.
    for (int frame = 0; frame < 6 && !v->built(); ++frame) {
        test::pumpFrames(1, 0.02);
        size_t tiles = 0;
        for (int64_t id : {1, 2, 3, 4})
            tiles += v->tileOf(id) != nullptr;
        tilesPerFrame.push_back(tiles);
    }
    ASSERT_TRUE(v->built());
    // Groups 4 and 3 in one frame, then 2 and 1.
    EXPECT_NE(std::find(tilesPerFrame.begin(), tilesPerFrame.end(), 2u), tilesPerFrame.end());
    EXPECT_EQ(tilesPerFrame.back(), 4u);
}

TEST_F(WeaponChooseTest, AListLeftEmptySelectsNothingAndTheButtonsDoNothing) {
    startServer();
    // The only entry has no design row, so the list is empty although the record is not.
    setWeapons(R"({"99": [3, 1, 0, 1]})");
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->selected(), std::nullopt);
    EXPECT_THAT(listed(*v), IsEmpty());
    EXPECT_FALSE(shown(*v, "panel_detail"));
    // Called directly because the detail panel with its buttons is hidden. With no selection each
    // must return without sending a request or closing the view.
    v->wear();
    v->unWear();
    v->train();
    advance(0.2);
    EXPECT_TRUE(isOpen());
    EXPECT_THAT(sent("weapon/wear"), IsEmpty());
    EXPECT_THAT(sent("weapon/unWear"), IsEmpty());
}

TEST_F(WeaponChooseTest, TheDetailShowsThePoseLevelAndMainValuesOfTheEntry) {
    const Value row = tsv::commonRow("weapon", Value(2));
    // The value expected for a forged weapon, read from the derived table of weapon 2 at that
    // level.
    auto levelHp = [](int64_t level) {
        return numberToText(
            Value(accConfigs->weapon_attr.get(Value(2)).get(Value(level)).getNumber("hp", 0)));
    };
    const std::string base = numberToText(row.get("baseAttrNum1"));
    const std::string name =
        langtool::getStr(tsv::commonRow("item", row.get("weaponItemId")).get("itemName"));
    // What decides is whether the first field exists, not whether it is above zero: [0] is forged
    // at level 0 and takes its value from the level table, while [] and {"4": 0} have no first
    // field and show the unforged pose with the row's base value.
    const struct {
        const char* entry;
        const char* pose;
        std::string level;
        std::string hp;
    } cases[] = {
        {R"([0])", "stand2", "+0", levelHp(0)},
        {R"([7])", "stand2", "+7", levelHp(7)},
        {R"([])", "stand", "+0", base},
        {R"({"4": 0})", "stand", "+0", base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        setWeapons(std::string(R"({"2": )") + c.entry + "}");
        WeaponChoose* v = open();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->selected(), 2);
        EXPECT_EQ(pose(*v), c.pose);
        EXPECT_EQ(at(*v, "panel_detail.lab_name"), name + " " + c.level);
        EXPECT_EQ(at(*v, "panel_detail.lab_main_1"), langtool::getStr(Value("hp")) + " +" + c.hp);
        // Weapon 2 has one main attribute.
        EXPECT_FALSE(shown(*v, "panel_detail.lab_main_2"));
        EXPECT_FALSE(shown(*v, "panel_detail.lab_main_3"));
        clearScreens();
        // Each entry starts from an empty record; a level left over from [7] would make the []
        // after it look forged.
        setRecord(ModulesRecord::weaponModule, makeTable());
    }
}

TEST_F(WeaponChooseTest, SecondaryLinesShowOpenLockedOrHiddenByTheirOpenLevel) {
    // Weapon 1 at level 7 tops out at 15: line 2 opens at 10, lines opening at 20 and 25 are
    // hidden, not locked; a held line above the level stays locked.
    setWeapons(R"({"1": [7, 1, 0, 0, [[1, 20, 32], [9, 2.5, 5]]]})");
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(at(*v, "panel_detail.lab_line_1"), langtool::getStr(Value("strength")) + " +20");
    EXPECT_EQ(at(*v, "panel_detail.lab_line_2"), "Opens at level 10");
    EXPECT_EQ(at(*v, "panel_detail.lab_line_3"), "Opens at level 15");
    EXPECT_FALSE(shown(*v, "panel_detail.lab_line_4"));
    EXPECT_FALSE(shown(*v, "panel_detail.lab_line_5"));
}

TEST_F(WeaponChooseTest, AWeaponWornByAnotherHeroOffersTakeOffAndTrainThenWearPutsItOnThisHero) {
    startServer(makeMap(
        {{"weapon/unWear", ok(R"({"3": {"20": {"1": [12, 1, 0, 0]}}})")},
         {"weapon/wear", ok(R"({"3": {"20": {"1": [12, 1, 0, 1]}}, "0": {"cp": 9100}})")}}));
    setPlayer({{"cp", 8800}});
    // Field 4 is the wearer's card id. 7 is not the card the view was opened for, yet take-off and
    // train are offered and wear is not.
    setWeapons(R"({"1": [12, 1, 0, 7]})");
    ShownCp cp;
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_detail.btn_unwear"));
    EXPECT_TRUE(shown(*v, "panel_detail.btn_train"));
    EXPECT_FALSE(shown(*v, "panel_detail.btn_wear"));
    EXPECT_TRUE(shownAt(*v->tileOf(1), "panel_holder"));
    EXPECT_EQ(textAt(*v->tileOf(1), "panel_holder.lab_holder"),
              langtool::getStr(tsv::commonRow("card", Value(7)).get("cardName")));

    tapAt(*v, "panel_detail.btn_unwear");
    // A second tap within 0.5 s is ignored.
    tapAt(*v, "panel_detail.btn_unwear");
    ASSERT_TRUE(settle());
    advance(0.1);
    // One request for two taps: tapAt runs only 0.1 s, so the second falls within the guard time.
    EXPECT_THAT(sent("weapon/unWear"), ElementsAre(R"({"weaponId":1})"));
    EXPECT_TRUE(shown(*v, "panel_detail.btn_wear"));
    EXPECT_FALSE(shown(*v, "panel_detail.btn_unwear"));
    EXPECT_FALSE(shown(*v, "panel_detail.btn_train"));
    EXPECT_FALSE(shownAt(*v->tileOf(1), "panel_holder"));
    // Taking a weapon off announces no change of cp; only wearing does.
    EXPECT_THAT(cp.lines, IsEmpty());

    // Drops the sounds logged so far, so the voice checks below see only what wearing caused.
    engine::AudioEngine::instance().clearCalls();
    tapAt(*v, "panel_detail.btn_wear");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/wear"), ElementsAre(R"({"weaponId":1,"heroId":1})"));
    // The message carries the cp from before the request, 8800, although the reply has already set
    // 9100. The view therefore has to note the old value before the reply is merged.
    EXPECT_THAT(cp.lines, ElementsAre(R"({"fromCp":8800,"id":1})"));
    EXPECT_FALSE(isOpen());
    // The voice comes with a delay: not yet played when the view has closed, but played 0.3 s
    // later, so it must not depend on the view still being open.
    EXPECT_FALSE(voicePlayed("res/sound/voice/hero1_update.mp3"));
    advance(0.3);
    EXPECT_TRUE(voicePlayed("res/sound/voice/hero1_update.mp3"));
}

TEST_F(WeaponChooseTest, ARefusedRequestChangesNothing) {
    startServer(makeMap({{"weapon/wear", refused()}, {"weapon/unWear", refused()}}));
    // Weapon 2 is of the higher grade, so it is selected first and offers take-off; weapon 1 is
    // free and needs a tap before wear can be tried.
    setWeapons(R"({"1": [12, 1, 0, 0], "2": [0, 1, 0, 7]})");
    ShownCp cp;
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->selected(), 2);
    tapAt(*v, "panel_detail.btn_unwear");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/unWear"), ElementsAre(R"({"weaponId":2})"));
    EXPECT_TRUE(shown(*v, "panel_detail.btn_unwear"));
    EXPECT_TRUE(shownAt(*v->tileOf(2), "panel_holder"));
    // Closed before the next taps, so that they reach the choice and not the panel on the top
    // layer.
    closeErrorPanel();
    tapTile(*v, 1);
    tapAt(*v, "panel_detail.btn_wear");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/wear"), ElementsAre(R"({"weaponId":1,"heroId":1})"));
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(shown(*v, "panel_detail.btn_wear"));
    EXPECT_THAT(cp.lines, IsEmpty());
    closeErrorPanel();
}

TEST_F(WeaponChooseTest, TrainOpensTheWeaponScreenInHeroModeAndItsCloseRedrawsTheDetail) {
    test::StubViews stubs({std::string(WeaponChoose::kInfoView)});
    setWeapons(R"({"1": [12, 1, 0, 1]})");
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    tapAt(*v, "panel_detail.btn_train");
    // The arguments are the weapon id, 1, and the mode, 2.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.weapon.weapon_info 1 2"));
    // The weapon screen took it off meanwhile; its close runs resetView here.
    setWeapons(R"({"1": [13, 1, 0, 0]})");
    // Called by hand because a stub stands in for the weapon screen. The new record has 0 in field
    // 4, so the buttons must change along with the level.
    v->resetView();
    EXPECT_TRUE(shown(*v, "panel_detail.btn_wear"));
    EXPECT_EQ(at(*v, "panel_detail.lab_name").substr(at(*v, "panel_detail.lab_name").size() - 3),
              "+13");
}

TEST_F(WeaponChooseTest, ACardIdThatIsNoNumberClosesTheChoice) {
    setWeapons(R"({"1": [12]})");
    // The text "1" is refused too: a numeric string is not converted to a card id.
    for (const Value& card : {Value("1"), Value(), Value(makeTable())}) {
        SCOPED_TRACE(card.describe());
        ui_->stackUI(WeaponChoose::kViewName, {card});
        advance(0.2);
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(WeaponChooseTest, FieldFourThatIsNoNumberAndAWearerWithoutARowShowNoName) {
    // Field 4 as text counts as no wearer, so weapon 1 offers wear. 777 is a number and counts as
    // a wearer, but has no card row to take a name from.
    setWeapons(R"({"1": [12, 1, 0, "x"], "2": [0, 1, 0, 777]})");
    WeaponChoose* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shownAt(*v->tileOf(2), "panel_holder"));
    // Weapon 2 is worn by a hero without a row: the buttons still follow field 4.
    EXPECT_TRUE(shown(*v, "panel_detail.btn_unwear"));
    tapTile(*v, 1);
    EXPECT_FALSE(shownAt(*v->tileOf(1), "panel_holder"));
    EXPECT_TRUE(shown(*v, "panel_detail.btn_wear"));
}

}  // namespace
