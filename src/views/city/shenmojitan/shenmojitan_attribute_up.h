#pragma once
// SMAttrUpPanel ("city.shenmojitan.shenmojitan_attribute_up", layout "ui_jitan_attr_up"): raises
// one attribute of one active god by one level per tap of "btn_up", after the spend check and
// then the cap check. It reads the god's state from the live record at every draw, closes itself
// when the slot has no attribute or the god is not active, and on closing posts
// "shenmojitan_attr_refresh_view" when the attribute's level differs from the one it opened on.
//
// Arguments: the altar's layout root (unused), the attribute slot 1 to 5, the god id, the god's
// picture key and name colour.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "config/god_altar.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class SMAttrUpPanel final : public ViewBase {
public:
    static constexpr ResourceFile<SMAttrUpPanel> RESOURCE_FILENAME{"ui_jitan_attr_up"};
    static constexpr std::string_view kViewName = "city.shenmojitan.shenmojitan_attribute_up";
    static constexpr double kItemScale = 0.8;
    static constexpr double kZdlBelowCentre = 80;
    static constexpr double kZdlY = 60;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    void draw();
    void tapUp();

    const std::optional<config::GodAttr>& entry() const { return entry_; }

private:
    engine::Text* rightName_ = nullptr;
    engine::Text* rightDetail_ = nullptr;
    engine::Node* itemHolder_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnUp_ = nullptr;
    engine::Text* leftName_ = nullptr;
    engine::Node* pipHolder_ = nullptr;
    engine::Text* labCurrLevel_ = nullptr;
    engine::Text* labNextLevel_ = nullptr;
    engine::Text* attrName_ = nullptr;
    engine::Text* labCurrValue_ = nullptr;
    engine::Text* labNextValue_ = nullptr;
    engine::Node* arrowLevel_ = nullptr;
    engine::Node* arrowValue_ = nullptr;

    int64_t slot_ = 0;
    int64_t godId_ = 0;
    std::string key_;
    std::optional<config::GodAttr> entry_;
    std::optional<int64_t> openingLevel_;
    Value row_;
    bool closing_ = false;
};
