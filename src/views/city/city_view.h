#pragma once
// CityView: the city hub ("city.view"), a root view that the view stack stashes while a battle
// is the root and rebuilds afterwards. A function registered before the rebuild runs once from
// its onRebuild. The hub's buildings and entries come with the city's own screens.

#include <functional>

#include "mvc/view_base.h"

class CityView final : public ViewBase {
public:
    static constexpr ResourceFile<CityView> RESOURCE_FILENAME{"ui_city_view"};

    void onRebuild() override;
    // Runs once, from the next rebuild.
    void setRebuildFunc(std::function<void()> fn) { rebuildFunc_ = std::move(fn); }

private:
    std::function<void()> rebuildFunc_;
};
