#pragma once
// TeamSettingPanel ("common.team_setting"): the list of up to ten named team presets kept on the
// device under "PRESUPPOSITION_TEAM_<accountId>", one row per preset (its heroes, name and
// trick) and the add panel with the count "n/10" last. A host creates it by name inside one of
// its widgets (createView), initialises it with its type and shows it with its preset tab:
// - type 0 (TeamSettingCommon) inside the hero selection screen: a row's use and edit buttons
//   and the add button post "use_pre_set_team", "edit_pre_set_team" and
//   "open_or_close_selected_heros_view", which the screen hears; it saves the edited or new
//   preset back through saveToLoacl;
// - type 1 (TeamSettingCard) inside the hero roster: no use button; edit and add stack the hero
//   selection for instance 10101 with {fromCard, extraData}, and the list redraws when that
//   screen closes ("select_heros_view_close").
//
// Model: the stored list is read afresh before every redraw, after the stale-hero check of the
// kit (uieasy::SHjudgeLocalData), and the rows are matched to it one to one by a cooperative task
// of the panel, one row a step, keeping the list's scroll position. A delete stores the list and
// redraws at once, without a question. The edit mark names one row from an edit tap in the
// common state to the next save or state change of the host.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "utils/state_machine.h"

namespace engine {
class ListView;
class Text;
class Widget;
}  // namespace engine

class TeamSettingPanel;

// The behaviour of one type: its set-up and its buttons.
class TeamSettingState : public State {
public:
    explicit TeamSettingState(TeamSettingPanel& panel, Value code)
        : State(std::move(code)), panel_(panel) {}
    // The use and edit buttons of a row.
    virtual void setRowButtons(engine::Widget& row) = 0;
    virtual void onAdd() = 0;

protected:
    TeamSettingPanel& panel_;
};

class TeamSettingCommon final : public TeamSettingState {
public:
    explicit TeamSettingCommon(TeamSettingPanel& panel);
    void setRowButtons(engine::Widget& row) override;
    void onAdd() override;
};

class TeamSettingCard final : public TeamSettingState {
public:
    explicit TeamSettingCard(TeamSettingPanel& panel);
    void onEnter(Args args) override;
    void setRowButtons(engine::Widget& row) override;
    void onAdd() override;
};

class TeamSettingPanel final : public ViewBase {
public:
    static constexpr ResourceFile<TeamSettingPanel> RESOURCE_FILENAME{"ui_team_setting"};
    // `Type`.
    enum class Type { Common = 0, Card = 1 };
    static constexpr size_t MaxTeam = 10;
    // The instance the roster opens the hero selection with: the first normal level.
    static constexpr int64_t kCardInstance = 10101;
    // The gap between two heads of a row, and their draw group base.
    static constexpr double kHeadGap = 12;
    static constexpr int kHeadRenderTag = 7;

    void bindNodes() override;
    void onCreate(Args args) override;

    // Reloads the stored list and redraws the rows.
    void resetView();
    // Stores the preset at the end of the list, the edited one taken out first (its mark
    // cleared); a record without heroes is ignored. It does not redraw. NOTE: the client's
    // spelling.
    void saveToLoacl(const Value& record);
    // Forgets the edited row; the host calls it whenever it switches states.
    void changeStateHandler();
    // The edit of the preset at the 1-based index, as a tap on its row's edit button: only in the
    // common state and when the list and the rows both have it.
    void editOneTeamFromCard(const Value& index);
    // The add button's action.
    void onAdd();

    Type type() const { return type_; }
    // The stored list as last read, and the rows in display order.
    const Value& presets() const { return presets_; }
    const std::vector<Ref<engine::Widget>>& rows() const { return rows_; }
    // The 1-based index of the edited row; nothing without one.
    std::optional<size_t> editedIndex() const;
    engine::ListView* list() const { return list_; }
    engine::Text* countLabel() const { return labCount_; }
    engine::Widget* addButton() const { return btnAdd_; }

private:
    friend class TeamSettingCommon;
    friend class TeamSettingCard;

    std::string storeKey() const;
    // The row's 1-based index and its preset; nothing for a row that is gone.
    std::optional<size_t> indexOf(const engine::Widget& row) const;
    Value presetOf(const engine::Widget& row) const;
    Ref<engine::Widget> buildRow();
    void fillRow(engine::Widget& row, const Value& preset);
    void deleteRow(engine::Widget& row);
    void markEdited(engine::Widget& row);
    void updateCount();
    engine::Task redraw(double offsetFromTop);
    double offsetFromTop() const;
    void keepOffset(double offset);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Widget* panelBtn_ = nullptr;
    engine::Widget* btnAdd_ = nullptr;
    engine::Text* labCount_ = nullptr;
    Ref<engine::Widget> rowModel_;

    Type type_ = Type::Common;
    Ref<TeamSettingState> state_;
    Value presets_;
    std::vector<Ref<engine::Widget>> rows_;
    WeakRef<engine::Widget> edited_;
};
