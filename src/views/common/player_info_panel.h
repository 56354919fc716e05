#pragma once
// Another player's card: the public profile and the friendly-duel line-up of a "friend/
// getPlayerInfo" or "friend/search" reply, with the social actions on that player (follow or
// unfollow, private chat, a friendly duel). The player's own card offers no action.
//
// Model: the buttons are set at once, the head, the text rows and the line-up by the view's task;
// its end plays the opening animation. Whether the player is followed is read at opening and
// after each follow or unfollow; both post their message for the follows screen.

#include <functional>
#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "mvc/view_base.h"

namespace player_info {

// Follows (watch) or unfollows a player for the owning screen: "friend/watch" or
// "friend/unWatch", then the tip and "friend_watch_player" or "friend_unWatch_player" with the
// id and show, then done.
void sendFollow(ViewBase& owner, bool watch, const Value& playerId, const Value& show,
                std::function<void()> done);

}  // namespace player_info

class PlayerInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PlayerInfoPanel> RESOURCE_FILENAME{"ui_player_info"};
    static constexpr std::string_view kViewName = "common.player_info";
    static constexpr int64_t kFriendDuel = 10085;
    static constexpr size_t kMaxHeads = 5;

    const char* typeName() const override { return "PlayerInfoPanel"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    bool isFollowed() const { return followed_; }

    // The hero ids of the line-up heads, first (rightmost) first.
    static std::vector<Value> lineupHeroes(const Value& show);
    // The win rate text: won of fought as a percentage cut to one decimal, "0%" when none fought.
    static std::string winRate(const Value& show);

private:
    engine::Task build();
    void fillRows();
    void fillLineup();
    void setupButtons();
    void follow(bool watch);
    void duel();

    engine::Node* nodeHead_ = nullptr;
    engine::Node* nodeRows_ = nullptr;
    engine::Node* nodeHeros_ = nullptr;
    engine::Node* nodeTrick_ = nullptr;
    engine::Node* nodeLineupRows_ = nullptr;
    engine::Button* btnChat_ = nullptr;
    engine::Button* btnFollow_ = nullptr;
    engine::Button* btnUnfollow_ = nullptr;
    engine::Button* btnFight_ = nullptr;

    Value show_;
    bool own_ = false;
    bool followed_ = false;
};
