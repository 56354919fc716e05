#pragma once
// GemSmashAwardPanel ("city.baowu.gem_smash_award"): the gems gem ore gave, over the screens
// below under the black shade: the title pops in, the "item_get" effect plays and at its
// "inskill" the gems show in rows of five and the close tip fades in. A tap closes it and tells
// the guide.

#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/common/awards_parts.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class GemSmashAwardPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GemSmashAwardPanel> RESOURCE_FILENAME{"ui_award"};
    static constexpr std::string_view kViewName = "city.baowu.gem_smash_award";
    static constexpr double kColumnStep = 250;
    static constexpr int kColumns = 5;

    void bindNodes() override;
    void onCreate(Args args) override;
    bool isOpening() const override { return opening_; }

    engine::ListView* list() const { return list_; }
    const std::vector<awards::Entry>& entries() const { return entries_; }
    void close();

private:
    void showItems();
    engine::Task buildItems();

    engine::Node* imgTitle_ = nullptr;
    engine::Node* labTitle_ = nullptr;
    engine::Node* imgBg_ = nullptr;
    engine::Node* imgShine_ = nullptr;
    engine::Node* labHint_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* nodeItem_ = nullptr;
    engine::Node* nodeCenter_ = nullptr;

    std::vector<awards::Entry> entries_;
    bool opening_ = false;
    bool closed_ = false;
};
