#pragma once
// CardInfoView ("city.card.card_info.card_info"): the hero info hub. The info panel
// (CardInfoPanel) fills it; a column of tabs picks the right panel the info panel shows. A tab
// whose feature is closed is greyed with a lock and toasts its reason; a tab whose panel is not
// built yet says so and leaves the current panel and tab as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/redrawn_parent.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

class CardInfoPanel;

class CardInfoView final : public ViewBase, public RedrawnParent {
public:
    static constexpr ResourceFile<CardInfoView> RESOURCE_FILENAME{"ui_card_info"};
    static constexpr std::string_view kViewName = "city.card.card_info.card_info";
    static constexpr double kRedDotDelay = 0.1;

    struct Tab {
        std::string_view widget;
        int64_t id;
        std::optional<int64_t> functionId;  // none: the tab is hidden
        std::string_view view;
    };
    static const std::vector<Tab>& tabTable();

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 4; }
    // Arguments: the list of hero ids and the 1-based index. Ids not owned are dropped, the
    // index is clamped; an empty list closes the hub.
    void onCreate(Args args) override;

    void onChangePage(std::string_view tabWidget);
    void resetView() override;
    void checkRedDot();
    // Whether the tab of that id shows its badge for the hero's red-dot record.
    static bool tabBadge(int64_t tabId, const Value& info);

    struct GuideFocus {
        engine::Rect rect;
        std::string name;
    };
    std::optional<GuideFocus> setGuideCardInfoInView(std::string_view tabWidget,
                                                     std::string_view widget);

    // --- What tests read ------------------------------------------------------------------
    const std::string& curPageTag() const { return curPageTag_; }
    CardInfoPanel* infoPanel() const;
    engine::Button* tabButton(std::string_view widget) const;

private:
    void setLocks();
    const Tab* tabOf(std::string_view widget) const;

    engine::Button* btnEnd_ = nullptr;
    std::vector<std::pair<const Tab*, engine::Button*>> tabs_;
    std::string curPageTag_;
    Ref<ViewBase> info_;
};
