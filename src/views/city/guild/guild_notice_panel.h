#pragma once
// GuildGGPanel ("city.guild.guild_gonggao", layout "ui_guild_gonggao"), stacked with the notice
// kind (0 the inner notice, 1 the outer one): a field of at most 35 characters loaded with the
// stored notice less its marker letter, a counter of the characters typed, cancel and confirm.
// Confirm refuses an empty text or one of spaces, masks forbidden words, appends the marker "a"
// and sends "guild/changeGuildBaseData" with the kind's field; the reply closes the editor.

#include <cstdint>
#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class TextField;
}  // namespace engine

class GuildGGPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildGGPanel> RESOURCE_FILENAME{"ui_guild_gonggao"};
    static constexpr std::string_view kViewName = "city.guild.guild_gonggao";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void confirm();
    engine::TextField* input() const { return input_; }
    engine::Text* counter() const { return labCount_; }

private:
    void drawCounter();

    engine::Text* labTitle_ = nullptr;
    engine::TextField* input_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    int64_t kind_ = 0;
};
