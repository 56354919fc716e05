#pragma once
// SBView ("city.weapon.weapon"): every weapon the design tables offer in four quality pages of
// tiles (figure on its pedestal, name and level, the forge hint and the badge); a tile opens the
// weapon screen in list mode. It takes no arguments.
//
// Order of events: creation reads the weapon lists, sets the page buttons and chooses page 1. A
// page's tiles are made by the screen's cooperative task, one a frame; only a finished build is
// recorded, so a page left (or chosen again) mid-build is built from its first tile next time.
// "itemRefresh" and "shenbing_detail_view_close" re-read the lists and re-apply the state of
// every recorded tile and the page badges; tiles are never rebuilt.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "uieasy/red_dot_easy.h"
#include "views/common/newbie_guide_hooks.h"

namespace engine {
class Button;
class ListView;
class Widget;
}  // namespace engine

class SBView final : public ViewBase, public newbie_guide::FocusScreen {
public:
    static constexpr ResourceFile<SBView> RESOURCE_FILENAME{"ui_shenbing"};
    static constexpr std::string_view kViewName = "city.weapon.weapon";
    static constexpr std::string_view kInfoView = "city.weapon.weapon_info";
    static constexpr int kPages = 4;
    static constexpr int kTilesPerRow = 3;
    static constexpr double kFigureScale = 0.6;
    static constexpr double kPressScale = 0.95;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void resetData();
    void resetView();
    // Chooses page 1 to 4.
    void onChangePage(int page = 1);
    void refreshSBItems(int page);
    void setItemState(engine::Widget& tile, const uieasy::WeaponEntry& element, int page);
    void checkRedDot();
    void customEventHandler();
    void onClose() override;
    // The guide's focus on tile `index` of page 1 once page 1 is built.
    std::optional<newbie_guide::Focus> setGuideWeaponInView(int64_t index);
    std::optional<newbie_guide::Focus> guideFocus(std::string_view kind, const Value& x,
                                                  const Value& y) override;

    // --- What tests read ------------------------------------------------------------------
    int currentPage() const { return page_; }
    bool built(int page) const { return built_[page - 1]; }
    // The tiles of the page made so far (recorded or under way).
    size_t tileCount(int page) const;
    engine::Widget* tile(int page, size_t k) const;
    engine::Button* pageButton(int page) const { return pageButtons_[page - 1]; }

private:
    engine::Task asyncLoadSBItems(int page);
    Ref<engine::Widget> makeTile(int page, size_t k);
    void onTileTap(int page, size_t k);

    engine::Button* btnClose_ = nullptr;
    std::array<engine::Button*, kPages> pageButtons_{};
    std::array<engine::Widget*, kPages> pageBadges_{};
    std::array<engine::ListView*, kPages> lists_{};
    engine::Widget* tileTemplate_ = nullptr;

    uieasy::WeaponLists data_;
    std::array<bool, kPages> built_{};
    std::array<std::vector<engine::Widget*>, kPages> tiles_{};
    int page_ = 0;
    int building_ = 0;
};
