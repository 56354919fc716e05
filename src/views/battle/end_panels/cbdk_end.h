#pragma once
// CbdkEndPanel: the result panel "battle.end_panels.cbdk_end" of the coin trial, stacked by the
// battle view with (resultData, battleData, preData, reply) over a dark background. It shows
// the total damage, the base reward, the bonus of the heroes' stars and the total reward; the
// back button takes the player to the city and posts nothing (the coin trial's screen refreshes
// itself), the statistics button opens the statistics overlay over the panel.

#include <string>
#include <string_view>

#include "base/value.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"

namespace endpanel {

// The texts of the four labels.
struct CoinTexts {
    std::string totalDamage;
    std::string baseReward;
    std::string starBonus;  // with "%"
    std::string totalReward;
};
// starRate is `val` of the `config` row INSTANCE_SILVER_HSTAR_REWARD (nil when absent: no
// bonus). A reward map that is absent, empty, not a record or holds no number count shows 0;
// a star that is not a number counts 0.
CoinTexts coinTexts(const Value& resultData, const Value& battleData, const Value& reply,
                    const Value& starRate);

}  // namespace endpanel

class CbdkEndPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CbdkEndPanel> RESOURCE_FILENAME{"ui_cbdk_result"};
    static constexpr std::string_view kViewName = "battle.end_panels.cbdk_end";
    static constexpr std::string_view kStarRateSetting = "INSTANCE_SILVER_HSTAR_REWARD";

    void bindNodes() override;
    void onCreate(Args args) override;

    // The way back to the city. Once.
    void backToCity();
    void openStats();

private:
    Value resultData_;
    Value battleData_;
    Value preData_;
    Value reply_;
    bool leaving_ = false;

    engine::Widget* back_ = nullptr;
    engine::Widget* stats_ = nullptr;
    engine::Text* totalDamage_ = nullptr;
    engine::Text* baseReward_ = nullptr;
    engine::Text* starBonus_ = nullptr;
    engine::TextBMFont* totalReward_ = nullptr;
};
