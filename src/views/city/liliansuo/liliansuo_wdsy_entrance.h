#pragma once
// WDSYEntranceView ("city.liliansuo.liliansuo_wdsy_entrance"): the tower trial's entrance, the
// three towers side by side with the floors passed in each. Tower 1 is always open; a later tower
// opens with its own server entry or once the tower before it is complete. An open tap stacks the
// floor screen of that tower; the top bar shows the tower's currency, and the sweeps left today
// (counter 10081, at least 0) stand beside the shop and rules buttons. Closing posts
// "liliansuo_reset" so the trial hall refreshes; "liliansuo_wdsy_entrance_reset" refreshes it.

#include <array>
#include <cstdint>

#include "mvc/view_base.h"
#include "views/city/liliansuo/liliansuo_wdsy_common.h"

namespace engine {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace engine

class WDSYEntranceView final : public ViewBase {
public:
    static constexpr ResourceFile<WDSYEntranceView> RESOURCE_FILENAME{
        "ui_liliansuo_shenyuan_entrance"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_wdsy_entrance";
    static constexpr int kLockedOpacity = 130;
    static constexpr int kLockOpacity = 50;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // False when the record or its `pos` is missing (the screen then closes).
    bool resetData();
    void resetView();
    void tapTower(int64_t tower);

    const std::array<liliansuo::TowerEntry, liliansuo::kTowers>& entries() const {
        return entries_;
    }
    int64_t sweepsLeft() const { return sdTimes_; }

private:
    struct Panel {
        engine::Widget* panel = nullptr;
        engine::ImageView* background = nullptr;
        engine::ImageView* lock = nullptr;  // tower 1 has none
        engine::ImageView* pass = nullptr;
        engine::Text* caption = nullptr;
        engine::Text* number = nullptr;
    };

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnShop_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Text* labTimes_ = nullptr;
    std::array<Panel, liliansuo::kTowers> panels_{};
    std::array<liliansuo::TowerEntry, liliansuo::kTowers> entries_{};
    int64_t sdTimes_ = 0;
    bool closed_ = false;
};
