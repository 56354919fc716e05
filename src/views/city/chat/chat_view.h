#pragma once
// The chat screen: one tab per channel (world, server, guild, private, system), the newest 30
// messages of the selected channel, and the bottom bar that sends the player's own.
//
// Model: a one-second tick renews, for every channel, the window of its newest 30 entries: lines
// whose entries left are dropped, new ones are built by the view's task (two a frame) and kept
// under their channel and key for the life of the screen, shown or not, so a tab switch only
// re-orders and re-attaches lines. When a build made a line and the current channel is still
// the one it started on, the current channel is shown again (rebuilt and scrolled to its end).
// The tick skips while a build runs. After a successful send the send button cools down for 5
// ticks. The private partner lasts until another tab is selected.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_base.h"

class ChatView final : public ViewBase {
public:
    static constexpr ResourceFile<ChatView> RESOURCE_FILENAME{"ui_chat"};
    static constexpr std::string_view kViewName = "city.chat.chat";
    static constexpr size_t kWindow = 30;
    static constexpr size_t kInputLimit = 50;
    static constexpr int kSendCooldown = 5;

    const char* typeName() const override { return "ChatView"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The tab of the channel, with the private partner {playerId, name} or none.
    void selectTab(int64_t channel, const Value& partner = Value());
    // What the tick runs: renews every channel's lines.
    void refresh();
    // The send button.
    void send();

    int64_t currentChannel() const { return channel_; }
    const Value& partner() const { return partner_; }
    int cooldown() const { return cooldown_; }
    engine::ListView& list() const { return *list_; }
    // The lines kept for a channel, by message key.
    size_t keptLines(int64_t channel) const;

private:
    using LineKey = std::pair<int64_t, std::string>;
    struct Line {
        Ref<engine::Widget> widget;
        double time = 0;
    };
    struct Prices {
        double world = 0;
        double server = 0;
    };

    engine::Task buildLines(std::vector<Value> entries);
    Ref<engine::Widget> makeLine(const Value& entry);
    void showChannel(int64_t channel);
    void setupBottom(int64_t channel, const Value& partner);
    void updateCounter();
    // Free sends left and allowed on the world or server channel.
    std::pair<double, double> freeSends(int64_t channel) const;
    void sendNow(int64_t channel, const std::string& text, const Value& toPlayerId);
    void tapBubble(const Value& entry, const Value& partner);

    std::array<engine::Button*, 5> tabs_{};
    std::array<engine::Text*, 5> tabLabels_{};
    engine::ListView* list_ = nullptr;
    engine::TextField* input_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Text* labTip_ = nullptr;
    engine::Node* nodeGold_ = nullptr;
    engine::Button* btnSend_ = nullptr;
    engine::Layout* otherTemplate_ = nullptr;
    engine::Layout* ownTemplate_ = nullptr;
    engine::Layout* systemTemplate_ = nullptr;

    std::map<LineKey, Line> lines_;
    int64_t channel_ = 0;
    Value partner_;
    int cooldown_ = 0;
    bool building_ = false;
    Prices prices_;
};
