#pragma once
// TipBWPanel: the treasure tip ("common.tips.tip_baowu"), stacked with the treasure id by the item
// routing of showTipsView for a treasure or its fragments. Over a still of the screen below and
// the dark background it shows the treasure's name in its grade colour, its grade picture and
// description, its animation over the circle of light (or, without its picture, its icon floating
// 20 up and down in a 4 s cycle for as long as the screen lives), and its suit: the suit's
// treasures (each opening its own tip over this one), the 2-piece bonus and the 4-piece skill.
// An id without its rows leaves the layout unfilled; a tap beside the widgets closes the screen.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class Text;
}  // namespace engine

class TipBWPanel final : public ViewBase {
public:
    static constexpr ResourceFile<TipBWPanel> RESOURCE_FILENAME{"ui_tip_baowu"};
    static constexpr double kSuitIconScale = 0.7;
    static constexpr double kSuitIconGap = 9;
    static constexpr double kFloat = 20;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const Value& treasureId() const { return bwId_; }

private:
    void showPicture(const Value& item);
    void showSuit(const Value& treasure);

    Value bwId_;
    engine::Text* labName_ = nullptr;
    engine::ImageView* imgQualification_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Node* nodeBottom_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Node* nodeSuitAddition_ = nullptr;
    engine::Text* labSkill_ = nullptr;
    engine::Node* noSkill_ = nullptr;
};
