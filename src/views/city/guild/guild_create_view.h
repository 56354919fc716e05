#pragma once
// GuildCreate ("city.guild.guild_create", layout "ui_guild_cj"): founding a guild. It opens with
// a random icon of the `guild_icon` table (the icon picker's "guild_icon_change" replaces it),
// the VIP level feature 103 asks for (shown only above 0) and the gold cost GUILD_CREATE_COST
// (300 without it). Create checks feature 103, the guild name rules and the gold (the shortage
// prompt, then on) and sends "guild/create"; its reply closes the dialog, posts
// "guild_create_over" and enters the guild through feature 101.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class TextField;
}  // namespace engine

class GuildCreate final : public ViewBase {
public:
    static constexpr ResourceFile<GuildCreate> RESOURCE_FILENAME{"ui_guild_cj"};
    static constexpr std::string_view kViewName = "city.guild.guild_create";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void create();
    int64_t icon() const { return icon_; }
    static int64_t cost();

private:
    void drawIcon();

    engine::Button* btnClose_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Button* btnChangeIcon_ = nullptr;
    engine::TextField* inputName_ = nullptr;
    engine::Text* labRequirement_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Button* btnCreate_ = nullptr;

    int64_t icon_ = 1;
};
