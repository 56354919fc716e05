#pragma once
// BoxRewardView ("city.liliansuo.liliansuo_box_reward", box id, close callback): the items of one
// chaos trial reward box (record 42), some free and some priced. A tap takes one item
// ("randBox/openBox"), `btn_once` takes every item left for the box's open-all price
// ("randBox/openAllBox") and closes; closing runs the callback. Both taps lock for 2 s, so a
// double tap sends one request. Taps beside the widgets are swallowed.
//
// Box ids are texts on the wire, but the merge turns numeric-looking keys into numbers: the box
// is looked up under the id as given or its other form, and the id is sent as given.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/liliansuo/liliansuo_ggzj_rules.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class BoxRewardView final : public ViewBase {
public:
    static constexpr ResourceFile<BoxRewardView> RESOURCE_FILENAME{"ui_ggzj_box_reward"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_box_reward";
    static constexpr size_t kRowItems = 5;
    static constexpr double kTapLock = 2;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    struct Item {
        int64_t idx = 0;  // position in `info`, from 1
        std::optional<liliansuo::Price> price;
        bool bought = false;
        engine::Widget* widget = nullptr;
    };
    const std::vector<Item>& items() const { return items_; }
    double oldPrice() const { return oldPrice_; }
    double allAmount() const { return allAmount_; }

    void takeItem(size_t index);
    void takeAll();

private:
    void initUI();
    void setRewards(const Value& info);
    void refrehItem(Item& item, engine::Widget& widget, const Value& entry);
    void refreshItemBuy(Item& item);

    engine::ListView* list_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Widget* itemTemplate_ = nullptr;
    engine::Text* labOldPrice_ = nullptr;
    engine::Text* labNewPrice_ = nullptr;
    engine::Button* btnOnce_ = nullptr;
    engine::Button* btnClose_ = nullptr;

    Value boxId_;
    Value callback_;
    std::optional<liliansuo::Price> allPrice_;
    double allAmount_ = 0;
    double oldPrice_ = 0;
    std::vector<Item> items_;
    bool closed_ = false;
};
