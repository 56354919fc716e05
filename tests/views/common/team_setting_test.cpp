// The team preset panel inside a host screen, on the player of the teams' fixture: presets added,
// edited (the edited one moves to the end), applied and deleted, the add button's limit of ten
// and its count, a stale hero taken out of its preset, the redraw as a cooperative task that
// keeps the scroll position, the roster's state, and a stored list that does not read.

#include "views/common/team_setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "select_heros/teams_fixture.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kKey = "PRESUPPOSITION_TEAM_77001";
constexpr const char* kSelectHeros = "common.select_heros.select_heros";

// Records the preset messages, as "name arg arg".
struct Posted {
    std::vector<std::string> lines;
    Posted() {
        for (std::string_view name :
             {"use_pre_set_team", "edit_pre_set_team", "open_or_close_selected_heros_view"})
            message::regMessage(name, this, [](Posted& self, std::string_view n, Args a) {
                std::string line(n);
                for (const Value& v : a)
                    line += " " + jsonEncode(v);
                self.lines.push_back(line);
            });
    }
    ~Posted() { message::unRegTargetMessages(this); }
};

class TeamSettingTest : public test::TeamsFixture {
protected:
    void SetUp() override {
        TeamsFixture::SetUp();
        // The hero selection screen stands in where the library has none yet.
        if (!mvc::findView(kSelectHeros))
            mvc::registerView({std::string(kSelectHeros), "ui_test_plain", false,
                               [] { return Ref<ViewBase>(makeRef<test::PlainView>()); }});
    }

    // The panel as a host creates it: inside one of the host's nodes, then init with its type.
    TeamSettingPanel& embed(TeamSettingPanel::Type type) {
        host_ = ui_->stackUI("test.plain");
        Ref<ViewBase> v = ui_->createView("common.team_setting", host_.get());
        panel_ = refCast<TeamSettingPanel>(v);
        EXPECT_TRUE(panel_);
        panel_->init({Value(static_cast<int64_t>(type))});
        redrawn();
        return *panel_;
    }
    // Frames until the redraw task has ended.
    void redrawn() {
        test::pumpUntil(
            [&] { return !panel_->asyncLoader() || !panel_->asyncLoader()->isRunning(); },
            kWatchdogFrames);
    }
    static Value preset(const char* name, const char* heros, const char* plan = "[]") {
        return test::json(std::string(R"({"name": ")") + name + R"(", "heros": )" + heros +
                          R"(, "plan": )" + plan + "}");
    }
    // The names the rows show, in order.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const Ref<engine::Widget>& row : panel_->rows())
            names.push_back(
                dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_name"))->getString());
        return names;
    }
    static engine::Node* part(engine::Widget& row, std::string_view name) {
        return nodetool::get(row, name);
    }
    void tapRow(size_t index, std::string_view button) {
        engine::Node* b = part(*panel_->rows().at(index - 1), button);
        ASSERT_NE(b, nullptr);
        engine::touch::tap(engine::touch::centreOf(*b));
    }
    std::vector<std::string> storedNames() const {
        std::vector<std::string> names;
        userdata::getLocalData(kKey).asTable().forEachIndex(
            [&](int64_t, const Value& p) { names.push_back(p.getString("name")); });
        return names;
    }

    Ref<ViewBase> host_;
    Ref<TeamSettingPanel> panel_;
};

TEST_F(TeamSettingTest, PresetsAreAddedEditedAppliedAndDeleted) {
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Common);
    wait(0.5);
    EXPECT_THAT(panel.rows(), IsEmpty());
    EXPECT_EQ(panel.countLabel()->getString(), "0/10");

    // A save appends and stores; the rows follow at the next redraw.
    panel.saveToLoacl(preset("A", "[1, 2]", "[1]"));
    EXPECT_THAT(panel.rows(), IsEmpty());
    for (const char* name : {"B", "C"})
        panel.saveToLoacl(preset(name, "[3]"));
    panel.saveToLoacl(test::json(R"({"name": "no heroes", "heros": [], "plan": []})"));
    panel.saveToLoacl(test::json(R"({"name": "no list"})"));
    EXPECT_THAT(storedNames(), ElementsAre("A", "B", "C"));
    panel.resetView();
    redrawn();
    EXPECT_THAT(rowNames(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(panel.countLabel()->getString(), "3/10");
    engine::Widget& first = *panel.rows()[0];
    EXPECT_EQ(part(first, "node_heros")->getChildrenCount(), 2u);
    EXPECT_TRUE(part(first, "node_team_trick")->isVisible());
    EXPECT_FALSE(part(*panel.rows()[1], "node_team_trick")->isVisible());
    // Each next head one head width and 12 further left.
    const auto& heads = part(first, "node_heros")->getChildren();
    EXPECT_DOUBLE_EQ(heads[1]->getPositionX(),
                     heads[0]->getPositionX() - heads[0]->getContentSize().width - 12);

    // Use and edit post the preset; an edited preset moves to the end when saved.
    Posted posted;
    tapRow(1, "btn_use");
    tapRow(2, "btn_edit");
    EXPECT_THAT(posted.lines,
                ElementsAre("use_pre_set_team [1,2] 1 {}", "edit_pre_set_team [3] null {}"));
    EXPECT_EQ(panel.editedIndex(), 2u);
    panel.saveToLoacl(preset("B2", "[3, 5]"));
    EXPECT_FALSE(panel.editedIndex());
    EXPECT_THAT(storedNames(), ElementsAre("A", "C", "B2"));
    panel.resetView();
    redrawn();
    EXPECT_THAT(rowNames(), ElementsAre("A", "C", "B2"));

    // A state change of the host forgets the edited row: the next save is a new preset.
    tapRow(1, "btn_edit");
    panel.changeStateHandler();
    panel.saveToLoacl(preset("D", "[6]"));
    EXPECT_THAT(storedNames(), ElementsAre("A", "C", "B2", "D"));

    // Delete: at once, without a question.
    panel.resetView();
    redrawn();
    wait(0.4);
    tapRow(2, "btn_delete");
    EXPECT_THAT(storedNames(), ElementsAre("A", "B2", "D"));
    EXPECT_EQ(panel.countLabel()->getString(), "3/10");
    redrawn();
    EXPECT_THAT(rowNames(), ElementsAre("A", "B2", "D"));

    // The rows' parts carry the draw groups of the list.
    EXPECT_TRUE(panel.list()->hasDrawGroups());
    EXPECT_EQ(first.getDrawTag(), 1);
    EXPECT_EQ(part(first, "btn_use")->getDrawTag(), 5);
    EXPECT_EQ(part(first, "lab_name")->getDrawTag(), 7);
}

TEST_F(TeamSettingTest, TheAddButtonStartsANewPresetUntilThereAreTen) {
    for (int i = 1; i <= 9; ++i) {
        Value list = userdata::getLocalData(kKey);
        if (!list.isTable()) list = makeTable();
        list.asTable().append(preset(std::to_string(i).c_str(), "[1]"));
        userdata::setLocalData(kKey, list);
    }
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Common);
    wait(0.5);
    EXPECT_EQ(panel.countLabel()->getString(), "9/10");
    Posted posted;
    panel.list()->jumpToBottom();
    engine::touch::tap(engine::touch::centreOf(*panel.addButton()));
    EXPECT_THAT(posted.lines, ElementsAre("open_or_close_selected_heros_view 1"));

    panel.saveToLoacl(preset("10", "[2]"));
    panel.resetView();
    redrawn();
    EXPECT_EQ(panel.countLabel()->getString(), "10/10");
    posted.lines.clear();
    wait(0.4);
    panel.list()->jumpToBottom();
    engine::touch::tap(engine::touch::centreOf(*panel.addButton()));
    EXPECT_THAT(posted.lines, IsEmpty());
    // A new preset is not taken past ten; an edited one still is, and ten remain.
    panel.saveToLoacl(preset("11", "[2]"));
    EXPECT_EQ(storedNames().size(), 10u);
    panel.editOneTeamFromCard(Value(3));
    panel.saveToLoacl(preset("3b", "[2]"));
    EXPECT_EQ(storedNames().size(), 10u);
    EXPECT_EQ(storedNames().back(), "3b");
}

// A preset naming a hero the player no longer owns keeps its other heroes; one left without any
// goes; the count shows what survived.
TEST_F(TeamSettingTest, AStaleHeroLeavesItsPresetStanding) {
    userdata::setLocalData(kKey, test::json(R"([
        {"name": "stale", "heros": [1, 65, 2], "plan": [], "posIds": [1, 65, 2]},
        {"name": "gone", "heros": [65], "plan": []},
        {"name": "fine", "heros": [3], "plan": []}])"));
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Common);
    EXPECT_THAT(rowNames(), ElementsAre("stale", "fine"));
    EXPECT_EQ(panel.countLabel()->getString(), "2/10");
    EXPECT_EQ(part(*panel.rows()[0], "node_heros")->getChildrenCount(), 2u);
    EXPECT_EQ(jsonEncode(userdata::getLocalData(kKey).get(1).get("posIds")), "[1,2]");
}

// The redraw builds a row a step, two a frame, and keeps the list where it was scrolled.
TEST_F(TeamSettingTest, TheRedrawRunsARowAStepAndKeepsTheScrollPosition) {
    Value list = makeTable();
    for (int i = 1; i <= 8; ++i)
        list.asTable().append(preset(std::to_string(i).c_str(), "[1]"));
    userdata::setLocalData(kKey, list);
    host_ = ui_->stackUI("test.plain");
    Ref<ViewBase> v = ui_->createView("common.team_setting", host_.get());
    panel_ = refCast<TeamSettingPanel>(v);
    panel_->init({Value(0)});
    test::pumpFrames(1);
    EXPECT_EQ(panel_->rows().size(), 2u);
    redrawn();
    EXPECT_EQ(panel_->rows().size(), 8u);

    engine::ListView& view = *panel_->list();
    auto offset = [&] {
        return view.getInnerContainerPosition().y -
               (view.getContentSize().height - view.getInnerContainerSize().height);
    };
    EXPECT_DOUBLE_EQ(offset(), 0);
    view.setInnerContainerPosition({0, view.getInnerContainerPosition().y + 300});
    ASSERT_DOUBLE_EQ(offset(), 300);
    wait(0.5);
    tapRow(4, "btn_delete");
    redrawn();
    EXPECT_EQ(panel_->rows().size(), 7u);
    EXPECT_DOUBLE_EQ(offset(), 300);
    // A position past the shorter list stops at its end.
    view.jumpToBottom();
    const double bottom = offset();
    tapRow(7, "btn_delete");
    redrawn();
    EXPECT_LT(offset(), bottom);
    EXPECT_DOUBLE_EQ(view.getInnerContainerPosition().y, 0);
}

// In the roster the rows have no use button; edit and add open the hero selection for the first
// normal level, and the list is drawn again when that screen closes.
TEST_F(TeamSettingTest, TheRosterOpensTheSelectionToEditOrAdd) {
    userdata::setLocalData(kKey, test::json(R"([{"name": "a", "heros": [1], "plan": []},
                                                 {"name": "b", "heros": [2], "plan": []}])"));
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Card);
    wait(0.5);
    EXPECT_FALSE(part(*panel.rows()[0], "btn_use")->isVisible());
    tapRow(2, "btn_edit");
    ViewBase* opened = ui_->getStackViewByName(kSelectHeros);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->initArgs().size(), 2u);
    EXPECT_EQ(opened->initArgs()[0], Value(10101));
    EXPECT_EQ(jsonEncode(opened->initArgs()[1]), R"({"fromCard":true,"extraData":2})");
    opened->onClose();

    // The roster's panel never edits in place.
    Posted posted;
    panel.editOneTeamFromCard(Value(1));
    EXPECT_THAT(posted.lines, IsEmpty());
    EXPECT_FALSE(panel.editedIndex());

    wait(0.5);
    panel.list()->jumpToBottom();
    engine::touch::tap(engine::touch::centreOf(*panel.addButton()));
    opened = ui_->getStackViewByName(kSelectHeros);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(jsonEncode(opened->initArgs()[1]), R"({"fromCard":true})");

    // A preset saved meanwhile shows once the selection closes.
    Value list = userdata::getLocalData(kKey);
    list.asTable().append(preset("c", "[3]"));
    userdata::setLocalData(kKey, list);
    message::postMessage("select_heros_view_close");
    redrawn();
    EXPECT_THAT(rowNames(), ElementsAre("a", "b", "c"));
}

TEST_F(TeamSettingTest, EditingFromTheRosterMarksTheRowInTheSelectionsPanel) {
    userdata::setLocalData(kKey, test::json(R"([{"name": "a", "heros": [1], "plan": [1]},
                                                 {"name": "b", "heros": [2], "plan": []}])"));
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Common);
    Posted posted;
    for (const Value& index : {Value(0), Value(3), Value("2"), Value(2)})
        panel.editOneTeamFromCard(index);
    EXPECT_THAT(posted.lines, ElementsAre("edit_pre_set_team [2] null {}"));
    EXPECT_EQ(panel.editedIndex(), 2u);
}

// A stored list that does not read shows no presets; the next save replaces it.
TEST_F(TeamSettingTest, AStoredListThatDoesNotReadIsReplacedAtTheNextSave) {
    engine::KeyValueStore::shared().set(kKey, R"([{"name": "a", "heros": ["x"]}])");
    TeamSettingPanel& panel = embed(TeamSettingPanel::Type::Common);
    EXPECT_THAT(panel.rows(), IsEmpty());
    EXPECT_EQ(panel.countLabel()->getString(), "0/10");
    panel.saveToLoacl(preset("new", "[1]"));
    EXPECT_THAT(storedNames(), ElementsAre("new"));
}

}  // namespace
