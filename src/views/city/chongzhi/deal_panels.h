#pragma once
// The exchange's two panels. DealSilverPanel ("city.chongzhi.jiaoyisuo_yl_lxgm", layout
// "ui_jiaoyisuo_yl_lxgm"), init(onConfirm): the rest of the current silver price tier in one
// buy, without the guild bonus; confirm closes it and calls onConfirm(count, gold).
// StaminaConvertPanel ("city.chongzhi.jiaoyisuo_tili_dh", layout "ui_jiaoyisuo_tili_dh"),
// init(itemId = 10003): the items of that currency the player holds, a count within the
// stamina ceiling and the use; it stays open after a use with its list rebuilt.

#include <cstdint>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/chongzhi/deal_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

class DealSilverPanel final : public ViewBase {
public:
    static constexpr ResourceFile<DealSilverPanel> RESOURCE_FILENAME{"ui_jiaoyisuo_yl_lxgm"};
    static constexpr std::string_view kViewName = "city.chongzhi.jiaoyisuo_yl_lxgm";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const buy_silver::Offer& offer() const { return offer_; }

private:
    engine::Text* labCount_ = nullptr;
    engine::Text* labGold_ = nullptr;
    engine::Text* labSilver_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    Value onConfirm_;
    buy_silver::Offer offer_;
};

class StaminaConvertPanel final : public ViewBase {
public:
    static constexpr ResourceFile<StaminaConvertPanel> RESOURCE_FILENAME{"ui_jiaoyisuo_tili_dh"};
    static constexpr std::string_view kViewName = "city.chongzhi.jiaoyisuo_tili_dh";
    static constexpr std::string_view kUseRequest = "items/use";
    static constexpr std::string_view kFramePicture = "3_lingsansucai_yq/tanchuang_tsk_1.astc";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;

    // Rebuilds the list from the items held; keeps the chosen item while it is held.
    void rebuild();
    void choose(int64_t itemId);
    // Moves the count by delta within 1 .. maximum.
    void step(int64_t delta);
    void use();

    int64_t chosen() const { return chosen_; }
    int64_t count() const { return count_; }
    int64_t maximum() const { return maximum_; }
    const std::vector<int64_t>& items() const { return items_; }
    deal::StepRepeat& repeat() { return repeat_; }

private:
    void recomputeMaximum();
    void showCount();
    void holdable(engine::Button* button, int64_t delta);

    engine::ListView* listItems_ = nullptr;
    engine::Text* labStamina_ = nullptr;
    engine::Button* btnJian_ = nullptr;
    engine::Button* btnJia_ = nullptr;
    engine::Button* btnJia10_ = nullptr;
    engine::Button* btnMax_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnUse_ = nullptr;

    int64_t currency_ = deal::kStamina;
    std::vector<int64_t> items_;
    std::vector<engine::Widget*> cells_;
    Ref<engine::ImageView> frame_;
    int64_t chosen_ = 0;
    int64_t count_ = 1;
    int64_t maximum_ = 1;
    deal::StepRepeat repeat_;
    int64_t repeatDelta_ = 0;
};
