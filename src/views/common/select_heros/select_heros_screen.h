#pragma once
// SelectHerosScreen: what the hero selection screen offers its bar (BottomController) and the
// team presets: its constants, arguments and state, the cells of its grid by selection key, its
// tap rule, the bar's nodes of its layout, and its launch fields (the screen is the launcher's
// FightLaunchContext). The screen "common.select_heros.select_heros" implements it; tests drive
// the bar through a small screen of their own.
//
// A cell is a node of the grid carrying its hero in user fields: "_cardId" (hero id), "_pos"
// (the card row's `pos`, 10 for a rented hero), "_key" (its selection key) and, for a rented
// hero, "_id" (the garrison id) and "_playerId" (the owner).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "views/common/select_heros/select_heros_battle.h"
#include "views/common/select_heros/select_heros_key.h"

class ViewBase;

namespace engine {
class Node;
class Text;
class Widget;
}  // namespace engine

class SelectHerosScreen {
public:
    // The screen's constants (`Config`).
    struct Config {
        // Slots of the bottom bar: the first five heroes chosen are the pioneers.
        static constexpr size_t MaxDisplay = 5;
        // Heroes that may be chosen; the world boss raises it.
        static constexpr size_t MaxSelect = 5;
        // The position code of a rented garrison hero.
        static constexpr int64_t ZJPos = select_heros::kRentedPos;
        static constexpr std::string_view ImgSelectedPath = "common_yq/img_selected.astc";
        static constexpr std::string_view team1 = "select_heros_yq/team_flag_1.astc";
        static constexpr std::string_view team2 = "select_heros_yq/team_flag_2.astc";
        static constexpr std::string_view team3 = "select_heros_yq/team_flag_3.astc";
    };

    // game::SELECT_HEROS: picking for a battle or a save, or editing a preset.
    enum class State { Common = 0, Team = 1 };
    enum class ByTouch { No, Yes };

    // How a cell's badge shows (refreshOneHero): chosen or not, as a pioneer (world boss), and
    // in which of the peak arena's teams (the current one when absent).
    struct CellMark {
        bool isSelected = false;
        bool isXF = false;
        std::optional<int> teamIdx;
    };

    // The bar's nodes of the screen's layout: the five slot backgrounds "bg_hero_1" to
    // "bg_hero_5" (each with its lock "img_lock"), the node of the head row, the combat power
    // label, the trick cell and the fire button. A node the layout lacks is null.
    struct BarNodes {
        std::array<engine::Node*, Config::MaxDisplay> slots{};
        engine::Node* heads = nullptr;
        engine::Text* cp = nullptr;
        engine::Node* trick = nullptr;
        engine::Widget* fire = nullptr;
    };

    // A rented cell's garrison: its id ("<owner>_<card id>") and its record of garrisonModule
    // ({hero = the 14-slot array, ext, player ...}).
    struct Garrison {
        Value id;
        Value record;
    };

    // The screen itself: the owner of the bar's requests, its closing and its launch.
    virtual ViewBase& view() = 0;
    virtual const Value& instanceId() const = 0;
    // The selectHerosParams, a record (empty when none was given).
    virtual const Value& params() const = 0;
    // INCEnum: the instance row's `dungeonType`.
    virtual int64_t dungeonType() const = 0;
    virtual State state() const = 0;
    // The peak arena's team being edited, 1 to 3.
    virtual int teamIdx() const = 0;
    virtual BarNodes barNodes() = 0;

    // nodeHeros: the cell of a key, null when the grid has none.
    virtual engine::Node* cellOf(select_heros::Key key) = 0;
    // The tap rule: the cell's refusals, then the bar's selectOneHero, then its redraw.
    virtual void onSelectHero(engine::Node* cell, ByTouch byTouch) = 0;
    virtual void refreshOneHero(engine::Node* cell, const CellMark& mark) = 0;
    // The number of own heroes offered (dOwn), and whether rented ones are (dGuildZJ).
    virtual size_t ownCandidateCount() const = 0;
    virtual bool hasRentedCandidates() const = 0;
    // The chaos trial's garrison hero already rented for the trial (rentZJ): its hero id, nil
    // when there is none.
    virtual Value rentZJHeroId() const = 0;
    // getExtraData: the garrison of a rented cell's key; nothing for other keys.
    virtual std::optional<Garrison> getExtraData(select_heros::Key key) const = 0;

    // The launch fields (choiceTeam, chioceZJTeam, choosePlan, posIds) with the instance and the
    // params, which the bar fills before a launch.
    virtual FightLaunchContext& launchContext() = 0;
    // The close of a launch before its func2: posts "select_heros_view_close" and removes the
    // screen (the launch context's onClose2 runs it, then func2).
    virtual void removeForLaunch() = 0;

protected:
    ~SelectHerosScreen() = default;
};
