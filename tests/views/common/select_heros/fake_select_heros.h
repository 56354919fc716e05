/*
 * Puts up a selection screen whose cells are bare nodes, so that tests can press heroes and see
 * what the bar answers. The view's arguments become plain state first, then cells and garrison
 * records under packed hero keys, then the launch context; the bar is created last, on a finished
 * screen. A tap finds its cell by key, asks the bar, logs the answer and marks the cell through
 * user fields. The fixture adds the layout before the view is stacked, clears the shared log for
 * each test and lets go of the screen before the base teardown.
 */
#pragma once
// A small hero selection screen ("test.select_heros") that drives the bar (BottomController) as
// the real screen does: it offers what the bar reads (its constants, arguments and state, plain
// cells by key, a tap rule that only calls the bar, the bar's nodes and the launch fields) and
// records what the bar asks of it. TeamsBarFixture opens it over the city.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "teams_fixture.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/select_heros/bottom_controller.h"
#include "views/common/select_heros/select_heros_screen.h"

namespace test {

// The node names are a contract with barNodes(), which looks up each by path; rename them in both
// places. lab_cp has to stay a Text and btn_fire a Widget, because the casts there give null for
// another type.
inline constexpr const char* kSelectLayout = R"({
  "type": "Layout", "name": "panel_root", "size": [1920, 1080],
  "children": [
    {"type": "Node", "name": "node_bar", "children": [
      {"type": "ImageView", "name": "bg_hero_1", "picture": "common_yq/check_bg.astc",
       "position": [200, 100], "children": [{"type": "ImageView", "name": "img_lock",
       "picture": "common_yq/check_tick.astc"}]},
      {"type": "ImageView", "name": "bg_hero_2", "picture": "common_yq/check_bg.astc",
       "position": [300, 100], "children": [{"type": "ImageView", "name": "img_lock",
       "picture": "common_yq/check_tick.astc"}]},
      {"type": "ImageView", "name": "bg_hero_3", "picture": "common_yq/check_bg.astc",
       "position": [400, 100], "children": [{"type": "ImageView", "name": "img_lock",
       "picture": "common_yq/check_tick.astc"}]},
      {"type": "ImageView", "name": "bg_hero_4", "picture": "common_yq/check_bg.astc",
       "position": [500, 100], "children": [{"type": "ImageView", "name": "img_lock",
       "picture": "common_yq/check_tick.astc"}]},
      {"type": "ImageView", "name": "bg_hero_5", "picture": "common_yq/check_bg.astc",
       "position": [600, 100], "children": [{"type": "ImageView", "name": "img_lock",
       "picture": "common_yq/check_tick.astc"}]}
    ]},
    {"type": "Node", "name": "node_heros", "position": [1500, 100]},
    {"type": "Text", "name": "lab_cp", "text": "", "position": [1600, 200]},
    {"type": "Layout", "name": "node_trick", "size": [110, 110], "position": [1700, 100],
     "children": [{"type": "Node", "name": "node_icon"}, {"type": "Node", "name": "node_stars"}]},
    {"type": "Button", "name": "btn_fire", "picture": "common_yq/btn_blue.astc",
     "position": [1780, 300]}
  ]})";

// The selection screen as the bar reads it. Arguments: the instance id, the params and
// {own = hero ids offered (all owned heroes when absent), rented = garrison id -> record,
// rentZJ = hero id, state = 0 or 1, teamIdx}.
class FakeSelectHeros final : public ViewBase, public SelectHerosScreen {
public:
    // Must equal the name under which TeamsBarFixture::SetUp adds kSelectLayout to the overlay.
    static constexpr ResourceFile<FakeSelectHeros> RESOURCE_FILENAME{"ui_test_select_heros"};
    // Static, so entries written while a screen closes can still be read once it is gone. All
    // screens share the list, hence the clear in SetUp.
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }

    // Absent or wrongly typed arguments fall back to a nil id and fresh tables. The steps are
    // ordered: cells and launch_ must be complete before the bar is built and put in its first
    // state.
    void onCreate(Args args) override {
        instanceId_ = args.size() > 0 ? args[0] : Value();
        params_ = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
        const Value options = args.size() > 2 && args[2].isTable() ? args[2] : makeTable();
        dungeonType_ = tsv::commonRow("instance", instanceId_).getInt("dungeonType");
        // Any value other than 1, an absent one included, means Common.
        state_ = options.getInt("state") == 1 ? State::Team : State::Common;
        teamIdx_ = static_cast<int>(options.getInt("teamIdx", 1));
        rentZJ_ = options.get("rentZJ");
        // `own` is taken as a list here; its default of all owned heroes is filled in by
        // TeamsBarFixture::open, not by this method.
        options.get("own").asTable().forEachIndex([&](int64_t, const Value& id) {
            const int64_t pos = tsv::commonRow("card", id).getInt("pos");
            // The nil garrison makes addCell leave out the rental fields, which marks the cell as
            // one of the player's own.
            addCell(select_heros::getKey(id.asInt(), pos), id, pos, Value(), Value());
            ++ownCount_;
        });
        if (const ::Table* rented = options.get("rented").tablePtr())
            rented->forEach([&](const Value& id, const Value& record) {
                const std::string text = id.toString();
                // A garrison id is the owner's id, an underscore and the hero id: "1600007_4"
                // gives hero 4. The part after the underscore has to start with a number, or
                // std::stoll throws.
                const int64_t heroId = std::stoll(text.substr(text.find('_') + 1));
                const int64_t owner = record.get("player").getInt("playerId");
                addCell(select_heros::getKey(heroId, select_heros::kRentedPos, owner),
                        Value(heroId), select_heros::kRentedPos, id, Value(owner));
                // Stored under the same key as the cell, so getExtraData can answer for a cell
                // from its `_key` alone.
                garrisons_[select_heros::getKey(heroId, select_heros::kRentedPos, owner)] = {
                    id, record};
            });
        launch_.instanceId = instanceId_;
        launch_.params = params_;
        bar_ = std::make_unique<BottomController>(*this);
        // The bar itself decides whether this instance takes several teams, and that picks its
        // opening state.
        if (bar_->isMoreTeam()) {
            bar_->setMoreTeamCommonState();
        } else {
            bar_->change2CommonState();
        }
    }
    // The ordinary way out: func1 runs if the params carry one, and the close message goes out
    // before the base class closes the view.
    void onClose() override {
        log().push_back("onClose");
        const Value func1 = params_.get("func1");
        if (func1.isFunction()) func1.call({});
        message::postMessage("select_heros_view_close");
        ViewBase::onClose();
    }

    // SelectHerosScreen.
    ViewBase& view() override { return *this; }
    const Value& instanceId() const override { return instanceId_; }
    const Value& params() const override { return params_; }
    int64_t dungeonType() const override { return dungeonType_; }
    State state() const override { return state_; }
    int teamIdx() const override { return teamIdx_; }
    BarNodes barNodes() override {
        BarNodes nodes;
        engine::Node* root = getResourceNode();
        // Slots count from 0 and node names from 1, so slot 0 is bg_hero_1.
        for (size_t i = 0; i < nodes.slots.size(); ++i)
            nodes.slots[i] = nodetool::get(*root, "node_bar.bg_hero_" + std::to_string(i + 1));
        nodes.heads = nodetool::get(*root, "node_heros");
        nodes.cp = dynamic_cast<engine::Text*>(nodetool::get(*root, "lab_cp"));
        nodes.trick = nodetool::get(*root, "node_trick");
        nodes.fire = dynamic_cast<engine::Widget*>(nodetool::get(*root, "btn_fire"));
        return nodes;
    }
    // Gives null for an unknown key. The pointer is borrowed; cells_ keeps the node alive.
    engine::Node* cellOf(select_heros::Key key) override {
        auto at = cells_.find(key);
        return at == cells_.end() ? nullptr : at->second.get();
    }
    // The bar decides and the screen follows: an empty result is a refusal, which is logged but
    // leaves the cell's marks as they were. A log entry reads "onSelectHero <key> touch on",
    // without "touch" when the tap came from code.
    void onSelectHero(engine::Node* cell, ByTouch byTouch) override {
        const int64_t key = cell->getUserField("_key").asInt();
        std::optional<BottomController::TapResult> r = bar_->selectOneHero(cell);
        log().push_back("onSelectHero " + std::to_string(key) +
                        (byTouch == ByTouch::Yes ? " touch" : "") +
                        (r ? (r->isSelected ? " on" : " off") : " refused"));
        // No team index is passed, so refreshOneHero falls back to the current teamIdx_.
        if (r) refreshOneHero(cell, {r->isSelected, r->isXF, std::nullopt});
    }
    // Writes the mark into user fields, where a test can read it back. A cell that is not selected
    // gets a nil team, whatever index the mark carries.
    void refreshOneHero(engine::Node* cell, const CellMark& mark) override {
        cell->setUserField("selected", mark.isSelected);
        cell->setUserField("isXF", mark.isXF);
        cell->setUserField(
            "team", mark.isSelected ? Value(int64_t{mark.teamIdx.value_or(teamIdx_)}) : Value());
    }
    size_t ownCandidateCount() const override { return ownCount_; }
    bool hasRentedCandidates() const override { return !garrisons_.empty(); }
    Value rentZJHeroId() const override { return rentZJ_; }
    // Has a value for rented heroes alone; the player's own heroes have no entry in garrisons_.
    std::optional<Garrison> getExtraData(select_heros::Key key) const override {
        auto at = garrisons_.find(key);
        if (at == garrisons_.end()) return std::nullopt;
        return at->second;
    }
    FightLaunchContext& launchContext() override { return launch_; }
    // The way out for a launch: it posts the same close message as onClose but does not run func1,
    // and its own log entry lets a test tell the two apart.
    void removeForLaunch() override {
        log().push_back("removeForLaunch");
        message::postMessage("select_heros_view_close");
        ViewBase::onClose();
    }

    BottomController& bar() { return *bar_; }
    // Changes what the bar reads next time; the bar is not told.
    void setState(State s) { state_ = s; }
    void setTeamIdx(int i) { teamIdx_ = i; }
    // A tap on the cell of a hero (owner 0 for the player's own), by touch.
    void tap(int64_t heroId, int64_t ownerId = 0) {
        // A scan, because the key also holds the position, which the caller does not give. The
        // first cell that matches both hero and owner is tapped.
        for (const auto& [key, cell] : cells_) {
            const select_heros::KeyParts parts = select_heros::separateKey(key);
            if (parts.heroId == heroId && parts.ownerId == ownerId) {
                onSelectHero(cell.get(), ByTouch::Yes);
                return;
            }
        }
        ADD_FAILURE() << "no cell of hero " << heroId << " of owner " << ownerId;
    }
    // For the player's own heroes: the position comes from the card table, while rented cells are
    // filed under kRentedPos.
    engine::Node* cellOfHero(int64_t heroId) {
        return cellOf(select_heros::getKey(heroId, tsv::commonRow("card", heroId).getInt("pos")));
    }

private:
    // Builds the plain cell and files it under its key. `_key` must hold the same key as the map,
    // since onSelectHero reads it from the node.
    void addCell(select_heros::Key key, const Value& heroId, int64_t pos, const Value& garrison,
                 const Value& owner) {
        Ref<engine::Node> cell = engine::Node::create();
        cell->setUserField("_cardId", heroId);
        cell->setUserField("_pos", Value(pos));
        cell->setUserField("_key", Value(key));
        if (!garrison.isNil()) {
            cell->setUserField("_id", garrison);
            cell->setUserField("_playerId", owner);
        }
        // The cell is held twice, as a child of the view and in cells_, so lookups by key need no
        // walk through the children.
        addChild(cell);
        cells_[key] = cell;
    }

    Value instanceId_;
    Value params_;
    int64_t dungeonType_ = 0;
    State state_ = State::Common;
    int teamIdx_ = 1;
    Value rentZJ_;
    size_t ownCount_ = 0;
    std::map<select_heros::Key, Ref<engine::Node>> cells_;
    std::map<select_heros::Key, Garrison> garrisons_;
    // Handed out by reference, so changes made through launchContext() stay with the screen.
    FightLaunchContext launch_;
    // Declared last and therefore destroyed first, while the members it reaches through the screen
    // still exist.
    std::unique_ptr<BottomController> bar_;
};

// Its construction makes the name known to the view registry; open() stacks the screen by this
// name.
inline const mvc::ViewRegistration<FakeSelectHeros> kFakeSelectRegistration{"test.select_heros"};

class TeamsBarFixture : public TeamsFixture {
protected:
    // The base goes first, as the layout is added to its overlay_.
    void SetUp() override {
        TeamsFixture::SetUp();
        overlay_->addLayout("ui_test_select_heros", kSelectLayout);
        FakeSelectHeros::log().clear();
    }
    void TearDown() override {
        // Drops the fixture's reference while the UI set up by the base still stands.
        screen_.reset();
        TeamsFixture::TearDown();
    }

    // Opens the selection screen over the city; options as FakeSelectHeros takes them.
    FakeSelectHeros& open(int64_t instanceId, std::string_view params = "{}",
                          Value options = Value()) {
        if (!options.isTable()) options = makeTable();
        if (options.get("own").isNil()) options.set("own", ownedIds());
        Ref<ViewBase> v =
            ui_->stackUI("test.select_heros", {Value(instanceId), json(params), options});
        // The fixture keeps the reference, so the returned screen stays valid until the next
        // open() or TearDown, even if the view closes itself.
        screen_ = refCast<FakeSelectHeros>(v);
        EXPECT_TRUE(screen_);
        return *screen_;
    }

    Ref<FakeSelectHeros> screen_;
};

}  // namespace test
