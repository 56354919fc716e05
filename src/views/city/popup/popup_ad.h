#pragma once
// PopUpAD ("city.popup.popup_ad", layout "ui_popup_ad"): a picture of the start-up queue,
// opened with the picture's name ("popup_yq/<name>.astc"). Any tap closes it, except in its
// first 0.4 s; closing posts "msgOnNextPopUp".

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class Layout;
}  // namespace engine

class PopUpAD final : public ViewBase {
public:
    static constexpr ResourceFile<PopUpAD> RESOURCE_FILENAME{"ui_popup_ad"};
    static constexpr double kTapGuard = 0.4;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    engine::ImageView* picture() const { return picture_; }

private:
    void tapped();

    engine::Layout* panel_ = nullptr;
    engine::ImageView* picture_ = nullptr;
    double openedAt_ = 0;
    bool closed_ = false;
};
