#pragma once
// CollectionLvRewardsPanel ("city.collection.collection_level_reward", layout
// "ui_tujian_dengji"): the collection levels with the experience each needs and its reward, the
// next level first and the reached ones last and marked. Built once; a tap outside closes it.
// No arguments.

#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class CollectionLvRewardsPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionLvRewardsPanel> RESOURCE_FILENAME{"ui_tujian_dengji"};
    static constexpr std::string_view kViewName = "city.collection.collection_level_reward";
    static constexpr double kRowGap = 5, kIconScale = 0.9, kIconGap = 10;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    engine::ListView* list() const { return list_; }

private:
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Widget* title_ = nullptr;
};
