#pragma once
// GuildDonatePanel ("city.guild.guild_donate", layout "ui_guild_juanzeng"): the three donation
// tiers of `guild_donate` with their icons, costs, contribution and guild coins, and the count of
// donations left today (counter 10064). A tap checks the count, feature 102 for a tier priced in
// gold and the currency (config::guildDonateCheck, the shortage prompt) and sends "guild/donate";
// a success shows the gain, posts "guild_info_refresh" and redraws the count. The panel redraws
// on "currencyRefresh" and "itemRefresh". With developerAids() a test row sends the luxury tier a
// typed number of times, each after the previous reply.

#include <array>
#include <cstdint>
#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class TextField;
class Widget;
}  // namespace engine

class GuildDonatePanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildDonatePanel> RESOURCE_FILENAME{"ui_guild_juanzeng"};
    static constexpr std::string_view kViewName = "city.guild.guild_donate";
    static constexpr int64_t kTiers = 3;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void draw();
    void donate(int64_t tier);
    // The test row: the luxury tier `times` times, one request after the other.
    void donateRepeatedly(int64_t times);

private:
    engine::Button* btnClose_ = nullptr;
    std::array<engine::Button*, kTiers> tiers_{};
    engine::Text* labCount_ = nullptr;
    engine::Widget* panelTest_ = nullptr;
    engine::TextField* inputTimes_ = nullptr;
    engine::Button* btnTest_ = nullptr;
};
