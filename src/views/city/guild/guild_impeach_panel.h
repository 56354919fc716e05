#pragma once
// GuildImpeach ("city.guild.guild_vote", layout "ui_guild_tanhe"): the running impeachment of
// guild record 13. The rule text names the head, the sponsor and the hours; before the player
// voted the buttons for and against send "guildAccuse/vote", after it the counts show. A line
// counts down to `endTimer` every second; when the vote ends or the record goes, the countdown
// stops and a box tells that it is over, whose confirm closes the panel.

#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class GuildImpeach final : public ViewBase {
public:
    static constexpr ResourceFile<GuildImpeach> RESOURCE_FILENAME{"ui_guild_tanhe"};
    static constexpr std::string_view kViewName = "city.guild.guild_vote";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void vote(bool support);
    // One step of the countdown; false once the vote is over.
    bool tick();
    engine::Text* timeLine() const { return labTime_; }

private:
    void draw();

    engine::Button* btnClose_ = nullptr;
    engine::Text* labRule_ = nullptr;
    engine::Text* labSponsor_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Button* btnSupport_ = nullptr;
    engine::Button* btnOppose_ = nullptr;
    engine::Node* panelVoted_ = nullptr;
    engine::Text* labSupportCount_ = nullptr;
    engine::Text* labOppositionCount_ = nullptr;
    bool over_ = false;
};
