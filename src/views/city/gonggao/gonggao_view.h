#pragma once
// GonggaoView ("city.gonggao"): the notice view, in its least form. Its arguments are the notice
// record (app::MEMO: `title` and `content`) and whether the city opened it; it shows the
// record's title and content, or the text of "tip_no_gonggao" without a record. A tap anywhere
// closes it.

#include "mvc/view_base.h"

namespace engine {
class Text;
class Widget;
}  // namespace engine

class GonggaoView final : public ViewBase {
public:
    static constexpr ResourceFile<GonggaoView> RESOURCE_FILENAME{"ui_gonggao"};

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Widget* panelNotice_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::Text* labContent_ = nullptr;
};
