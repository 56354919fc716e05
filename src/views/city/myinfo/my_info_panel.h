#pragma once
// MyInfoPanel ("city.myinfo.my_info"): the player's own card, stacked by the city's head button.
// It reads every value once when built: level and experience line, account and player ids,
// heroes owned, guild, arena rank, combat power, the friendly-duel record and the friendly-duel
// defence team. Its buttons open the rename screen, the look screen on its three pages, the
// settings, feedback and gift-code dialogs and the defence-team selection, and log out. While it
// is open the head, the name line and the defence team follow their messages. A tap outside the
// panel closes it.

#include "mvc/view_base.h"

namespace engine {
class Button;
class LoadingBar;
class Text;
}  // namespace engine

class MyInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<MyInfoPanel> RESOURCE_FILENAME{"ui_my_info"};
    static constexpr int kTeamSlots = 5;
    static constexpr int64_t kFriendStage = 10085;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The log-out road: the SDK's log-out, then the reload that leaves the login screen waiting.
    void logout();

private:
    void initButtons();
    void showValues();
    void refreshHead();
    void refreshName();
    void refreshTeam();

    engine::Node* panelBox_ = nullptr;
    engine::Node* nodeHead_ = nullptr;
    engine::Node* nodeName_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Text* labAccountId_ = nullptr;
    engine::Text* labPlayerId_ = nullptr;
    engine::Text* labHeroNum_ = nullptr;
    engine::Text* labGuild_ = nullptr;
    engine::Text* labRank_ = nullptr;
    engine::Text* labPower_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Text* labDuelNum_ = nullptr;
    engine::Text* labDuelRate_ = nullptr;
    engine::Text* labTeamPower_ = nullptr;
    engine::Node* heroSlots_[kTeamSlots] = {};
};
