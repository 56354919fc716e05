#pragma once
// TipSBPanel: the divine weapon tip ("common.tips.tip_shenbing"), stacked with the weapon id by
// the item routing of showTipsView for a weapon or its fragments. Over a still of the screen
// below and the dark background it shows the weapon's name in its grade colour, its grade
// picture, its description, its figure on the stage animation, its main attributes with their
// values at the top level, and its bonded hero (whose icon opens the hero's tip), or the note
// that it has none. An id without a weapon row leaves the layout unfilled; a tap beside the
// widgets closes the screen.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class Text;
}  // namespace engine

class TipSBPanel final : public ViewBase {
public:
    static constexpr ResourceFile<TipSBPanel> RESOURCE_FILENAME{"ui_tip_shenbing"};
    static constexpr int kMainAttrs = 3;
    static constexpr double kStageY = -95;
    static constexpr double kHeroIconScale = 0.7;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const Value& weaponId() const { return sbId_; }

private:
    void showFigure();
    void showMainAttrs(const Value& row);
    void showBondedHero(const Value& row);

    Value sbId_;
    engine::Text* labName_ = nullptr;
    engine::ImageView* imgQualification_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Text* labAttr_ = nullptr;
    engine::Text* labPs_ = nullptr;
    engine::Node* noHero_ = nullptr;
    engine::Node* panelCard_ = nullptr;
    engine::Node* cardIcon_ = nullptr;
    engine::Text* cardName_ = nullptr;
    engine::Text* cardQualification_ = nullptr;
};
