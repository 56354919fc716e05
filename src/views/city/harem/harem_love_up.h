#pragma once
// LoveUp ("city.harem.harem_love_up", layout "ui_harem_love_up"): a companion's favour level and
// the total favour level before and now, the companion bonus of the current total and the change
// of the player's combat power. Arguments: the hero id and {allLevel, gfLevel, cp}, the values
// before the change. Any tap closes it.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Text;
}  // namespace engine

class LoveUp final : public ViewBase {
public:
    static constexpr ResourceFile<LoveUp> RESOURCE_FILENAME{"ui_harem_love_up"};
    static constexpr std::string_view kViewName = "city.harem.harem_love_up";
    static constexpr double kCpLeftOfCentre = 80;
    static constexpr double kCpY = 130;

    void bindNodes() override;
    void onCreate(Args args) override;

    void initView() {}
    void attribute();
    void showCPChange();

private:
    engine::Text* labLevelBefore_ = nullptr;
    engine::Text* labLevelLater_ = nullptr;
    engine::Text* labAllBefore_ = nullptr;
    engine::Text* labAllLater_ = nullptr;
    std::array<engine::Text*, 5> labBonus_{};

    int64_t cardId_ = 0;
    Value before_;
};
