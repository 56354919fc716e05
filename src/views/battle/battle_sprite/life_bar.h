#pragma once
// CLifeBar: the small life bar over a unit, made once per unit sprite and reused by every unit the
// sprite later shows. A background at scale 0.8, the fill (green for side 1, red for side 2) as a
// bar filling from the left at z 999, and the picture of the unit's first combo type beside it.
// Each HP change shows the bar, runs the fill to the new percent over 0.1 s and hides the bar
// 0.7 s after it showed. Percents are floor(hpNow x 100 / hp), 0 to 100.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/node.h"

namespace engine {
class ImageView;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace battleview {

class CLifeBar final : public engine::Node {
public:
    static constexpr std::string_view kBackground = "3_lingsansucai_yq/hp_black_small.astc";
    static constexpr std::string_view kFillGreen = "3_lingsansucai_yq/hp_green_small.astc";
    static constexpr std::string_view kFillRed = "3_lingsansucai_yq/hp_red_small.astc";
    static constexpr double kScale = 0.8;
    static constexpr double kSlideSeconds = 0.1;
    static constexpr double kShowSeconds = 0.7;

    CLifeBar();
    const char* typeName() const override { return "CLifeBar"; }

    // Prepares the bar for a unit: its side's fill at its percent, its first combo type's
    // picture when that exists.
    void initShow(int64_t faction, double hpNow, double hp, const std::vector<int64_t>& combos);
    // The unit's HP changed: shown, sliding to the percent, hidden 0.7 s later.
    void update(double hpNow, double hp);

    static double percentOf(double hpNow, double hp);

    engine::ProgressTimer& progressBar() const { return *progressBar_; }
    engine::ImageView& comboSpr() const { return *comboSpr_; }

private:
    Ref<engine::Sprite> background_;
    Ref<engine::ProgressTimer> progressBar_;
    Ref<engine::ImageView> comboSpr_;
};

}  // namespace battleview
