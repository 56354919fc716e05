#pragma once
// NetUi: what the server link asks of the view stack: the standard error panel, the reconnect
// panel and sequence, the connecting indicator and the error message panel. GameUI implements
// it; the link never draws anything itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class ResetCount { No, Yes };

class NetUi {
public:
    virtual ~NetUi() = default;

    // A server error code (absent when the reply's code is no number) and the server's message.
    // The panel, and for the fatal codes the shut-down and reload, are the view stack's.
    virtual void onServerError(std::optional<int64_t> code,
                               const std::optional<std::string>& message) = 0;
    // The link closed while in game after the silent reconnections were used up.
    virtual void showReconnectPanel(std::string_view reason) = 0;
    // One silent reconnection: wsLogin with the reconnection data, then "player/reConnect" once
    // the socket is open.
    virtual void doReconnect() = 0;
    // One request more is pending; hideConnecting counts one done, or all with ResetCount::Yes.
    virtual void showConnecting() = 0;
    virtual void hideConnecting(ResetCount reset) = 0;
    // The error message panel with the text (the default network error text when absent); onOk,
    // when given, runs from its confirm button.
    virtual void showHttpNetError(std::optional<std::string> text, std::function<void()> onOk) = 0;
};
