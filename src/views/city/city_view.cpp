#include "views/city/city_view.h"

#include "mvc/view_registry.h"

namespace {

const mvc::ViewRegistration<CityView> kRegistration{"city.view"};

}  // namespace

void CityView::onRebuild() {
    if (!rebuildFunc_) return;
    std::function<void()> fn = std::move(rebuildFunc_);
    rebuildFunc_ = nullptr;
    fn();
}
