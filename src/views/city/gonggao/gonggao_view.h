#pragma once
// GonggaoView ("city.gonggao"): the notice view, in its least form. Its arguments are the
// notices and whether the city opened it: the login's one record (app::MEMO: `title` and
// `content`), or the city's map or list of notice records. It shows the title and content of the
// first notice (the higher `orderId` first, then the lower `id`), or the text of
// "tip_no_gonggao" when there is none. A tap anywhere closes it.

#include "base/value.h"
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

    // The notice shown: the record itself when it has a title, else the first of the
    // collection's records; nil when there is none.
    static Value firstNotice(const Value& notices);

private:
    engine::Widget* panelNotice_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::Text* labContent_ = nullptr;
};
