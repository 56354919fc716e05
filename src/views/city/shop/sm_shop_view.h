#pragma once
// SMShopView ("city.shop.shop_mystery"): the mystery shop, init(page tag). It reads module
// record 49 on opening and after each renewal: one button per page tag in ascending order, the
// selected page's goods two to a row from a pool of rows, the unlock offer while the shop is
// only open for a time, and the refresh bar once it is unlocked for good. Once a second it
// counts the timed opening down and, when the renewal time passes, renews the goods.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/shop_easy.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class SMShopView final : public ViewBase {
public:
    static constexpr ResourceFile<SMShopView> RESOURCE_FILENAME{"ui_shop_shenmi"};
    static constexpr std::string_view kViewName = "city.shop.shop_mystery";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The tag of the selected page; nothing before one is selected.
    std::optional<int64_t> getCurrTag() const;
    const std::vector<int64_t>& tags() const { return tags_; }
    void selectPage(int64_t tag);
    void onTimer();
    // The goods cell at position n (from 1) of the page on show; null without it.
    engine::Widget* goodsCell(int64_t n) const;

private:
    void buildPageButtons();
    void drawUnlock();
    void drawGoods();
    void fillCell(engine::Widget* cell, const Value& row, int64_t index);
    void drawRefreshBar();
    void refresh();
    void flush(bool timed);
    void unlock();

    engine::Button* btnEnd_ = nullptr;
    engine::ListView* listTags_ = nullptr;
    engine::Button* tagTemplate_ = nullptr;
    engine::ListView* listItems_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Widget* imgRequire_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Button* btnRefresh_ = nullptr;
    engine::Node* imgSlogan_ = nullptr;
    engine::Node* smSlogan_ = nullptr;
    engine::Widget* panelVip_ = nullptr;
    engine::Text* labVip_ = nullptr;
    engine::Text* smUnlockForever_ = nullptr;
    engine::Widget* panelUnlock_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Button* btnUnlock_ = nullptr;
    engine::Text* labCountDown_ = nullptr;

    Value record_;
    std::vector<int64_t> tags_;
    std::vector<std::pair<int64_t, engine::Button*>> buttons_;
    double openedAt_ = 0;
    Ref<uieasy::ObjectPool> pool_;
    WeakRef<ViewBase> buyPanel_;
    std::optional<uieasy::RefreshCostInfo> refreshInfo_;
};
