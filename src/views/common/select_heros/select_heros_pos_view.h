#pragma once
// SelectHerosPosView ("common.select_heros.select_heros_pos"): the friendly duel's team by
// placement. The player drags hero figures from the list onto six stage points, at most five, so
// that each hero stands where it was put; fire saves the lineup to the server (`isSave`) or on the
// device and starts the duel through the launcher with the screen as its context. The game's
// switch ENABLE_FRIEND_PVP_POSITION_CHOSEN (off) keeps its callers on the selection screen; the
// screen is reached by its name.
//
// Model:
// - onCreate resets the team store for the instance, wires the pages and, on the first build only,
//   places points 1 to 6 (points 7 to 9 hidden). Entries are built once per owned hero and shared
//   by the pages; a page's sorted list is computed once. A page adds its entries one a frame; the
//   first page built places the saved team, once.
// - A point holds at most one figure; a figure knows its hero. A drag from the list makes a figure
//   that follows the touch and lands on a free point or goes; a drag from a point moves its figure
//   onto another point (exchanging with one that holds a figure), back, or off onto the list.
//   Figures stand at depth 2000 - y.
// - Closing (back, a save to the server, the launch's onClose2) releases the entries and posts
//   "select_heros_view_close"; the back button runs func1, the launch func2 after the removal.
// Engine thread only.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/select_heros/select_heros_battle.h"
#include "views/common/select_heros/select_heros_data.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class SelectHerosPosView final : public ViewBase {
public:
    static constexpr ResourceFile<SelectHerosPosView> RESOURCE_FILENAME{"ui_select_heros_pos"};
    // The layout's point widgets, and those that take heroes.
    static constexpr size_t kLayoutPoints = 9;
    static constexpr size_t kStagePoints = 6;
    // Entries past this many start hidden while a page is added.
    static constexpr size_t kShownWhileAdding = 12;
    static constexpr double kDepthBase = 2000;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    // The launch's close before its func2: "select_heros_view_close" and the removal.
    void removeForLaunch();

    // Pages 1 (all) to 5 (garrison: no entries).
    void showPage(int page);
    void onFire();

    // The card id on a point (1 to 9); nothing when it is free.
    std::optional<int64_t> heroAt(size_t point) const;
    engine::Node* figureAt(size_t point) const;
    engine::Widget* point(size_t point) const;
    engine::Widget* entryOf(int64_t heroId) const;
    size_t placedCount() const;
    // The entries of the current page, in shown order.
    const std::vector<int64_t>& pageHeroes() const { return pageIds_; }
    engine::ListView* list() const { return list_; }
    engine::Widget* fireButton() const { return btnFire_; }
    engine::Widget* pageButton(int page) const;
    const FightLaunchContext& launchContext() const { return launch_; }

private:
    struct Drag {
        Ref<engine::Node> figure;
        int64_t heroId = 0;
        // The point it was taken from; nothing for a drag from the list.
        std::optional<size_t> from;
    };

    void placePoints();
    void wireEntry(engine::Widget& entry, int64_t heroId);
    void wirePoint(size_t index);
    engine::Task addEntries(std::vector<int64_t> ids);
    void placeSavedTeam();
    std::vector<int64_t> sortedHeroes(int page) const;
    Ref<engine::Widget> buildEntry(int64_t heroId);

    void onEntryTouch(engine::Widget& entry, int64_t heroId, int type);
    void onPointTouch(size_t index, int type);
    Ref<engine::Node> makeFigure(int64_t heroId);
    void moveFigure(engine::Node& figure, engine::Vec2 world);
    void standOn(size_t index, Ref<engine::Node> figure, int64_t heroId);
    void freePoint(size_t index);
    void markEntry(int64_t heroId, bool placed);
    // The stage point (0-based) whose rectangle holds the world point.
    std::optional<size_t> pointUnder(engine::Vec2 world) const;
    bool overList(engine::Vec2 world) const;
    Value placement() const;
    void launch(const Value& team);
    Value deviceRecord(const Value& team) const;
    void closeOnce(bool forLaunch);

    engine::Widget* btnEnd_ = nullptr;
    engine::Widget* btnFire_ = nullptr;
    std::array<engine::Widget*, 5> pageButtons_{};
    std::array<engine::Widget*, kLayoutPoints> points_{};
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Node* figures_ = nullptr;
    Ref<engine::Widget> entryModel_;

    Value instanceId_;
    Value params_;
    int64_t dungeonType_ = 0;
    std::optional<select_heros_data::TeamStore> store_;
    std::map<int64_t, Ref<engine::Widget>> entries_;
    std::map<int, std::vector<int64_t>> pages_;
    std::vector<int64_t> pageIds_;
    std::array<std::optional<int64_t>, kLayoutPoints> heroes_{};
    std::array<Ref<engine::Node>, kLayoutPoints> standing_{};
    std::optional<Drag> drag_;
    bool savedTeamPlaced_ = false;
    bool closed_ = false;
    FightLaunchContext launch_;
};
