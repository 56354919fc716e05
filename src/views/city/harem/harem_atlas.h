#pragma once
// HaremAtlas ("city.harem.harem_atlas", layout "ui_harem_atlas"): every companion five to a page,
// the active ones first, with the bonus of the total favour level and the number of companions
// won. An active tile opens the gift screen on that companion; an inactive one shows the hero's
// fragments against the need and opens where they are got.
//
// Order: onCreate reads which companions are active once (initData builds the list), then draws
// the first page; levels, fragments and totals are read again on every page drawn. The gift
// screen calls initView when it closes, which sets the arrows for the page shown. No arguments.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

// A screen beneath the gift screen that redraws its arrows when the gift screen closes.
class HaremArrowsHost {
public:
    virtual void initView() = 0;

protected:
    ~HaremArrowsHost() = default;
};

class HaremAtlas final : public ViewBase, public HaremArrowsHost {
public:
    static constexpr ResourceFile<HaremAtlas> RESOURCE_FILENAME{"ui_harem_atlas"};
    static constexpr std::string_view kViewName = "city.harem.harem_atlas";
    static constexpr size_t kPerPage = 5;
    static constexpr int kInactiveOpacity = 65;
    static constexpr double kPulseSeconds = 3;
    static constexpr double kSlideDistance = 100;
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kSlideStagger = 0.08;

    struct Companion {
        int64_t cardId = 0;
        bool active = false;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void initData();
    void initView() override;
    void resetAtlasView();
    Ref<engine::Widget> refreshHaremItem(int64_t cardId);

    void turnPage(int step);

    const std::vector<Companion>& harms() const { return harms_; }
    size_t pageIndex() const { return pageIndex_; }
    size_t pageCount() const;

private:
    void drawTotals();
    void slideIn();

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Widget* tileTemplate_ = nullptr;
    engine::Widget* blankTemplate_ = nullptr;
    std::array<engine::Node*, kPerPage> slots_{};
    std::array<double, kPerPage> slotX_{};
    engine::Text* labAllLevel_ = nullptr;
    std::array<engine::Text*, 5> labBonus_{};
    engine::Text* labNumber_ = nullptr;

    std::vector<Companion> harms_;
    size_t pageIndex_ = 1;
};
