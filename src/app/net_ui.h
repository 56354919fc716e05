#pragma once
// NetUi: what the server link asks of the view stack: the standard error panel, the reconnect
// panel and sequence, the connecting indicator and the error message panel. NetPanels, the
// network side of GameUI, implements it; the link never draws anything itself.
//
// NetPanels lives inside GameUI, which offers its operations under the same names. Its panels
// and the indicator go on GameUI's top layer and hold the top layer's counters while they show:
// "NETConnect" while requests are pending, "ErrorPanel" while the error box is open and
// "ErrorMessagePanel" once for each open message panel. Server errors: fatal codes shut the link
// without its close handler and reload on OK; the reconnect panel counts NET_RECONNECT_COUNT_UI
// of the link down. Every callback that it leaves on a node or hands to the server link checks
// that it still lives: a reload replaces GameUI while its old scene lingers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"

class GameUI;
class ViewBase;

namespace engine {
class Node;
}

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

// GameUI's network side: the NetUi that the server link talks to, and the error panels.
class NetPanels final : public NetUi {
public:
    static constexpr std::string_view kWaitWsReloginName = "waitWsRelogin";
    static constexpr double kConnectingShowDelay = 1;
    static constexpr double kReconnectCheckInterval = 0.5;
    // The code of a reply without one.
    static constexpr int64_t kNoCode = -9999;

    // Top-layer counters (GameUI::enableTopLayerSwallow).
    static constexpr std::string_view kNetConnectCounter = "NETConnect";
    static constexpr std::string_view kErrorPanelCounter = "ErrorPanel";
    static constexpr std::string_view kErrorMessagePanelCounter = "ErrorMessagePanel";

    // The panels' manager; it outlives this.
    explicit NetPanels(GameUI& ui);
    ~NetPanels() override;
    NetPanels(const NetPanels&) = delete;
    NetPanels& operator=(const NetPanels&) = delete;

    void onServerError(std::optional<int64_t> code,
                       const std::optional<std::string>& message) override;
    void showReconnectPanel(std::string_view reason) override;
    void doReconnect() override;
    void showConnecting() override;
    void hideConnecting(ResetCount reset) override;
    void showHttpNetError(std::optional<std::string> text, std::function<void()> onOk) override;

    // The message box on the top layer with the options (a messageBoxParams record), holding the
    // top layer until it closes; then onClosed runs.
    Ref<ViewBase> showErrorMessagePanel(Value options = Value(),
                                        std::function<void()> onClosed = {});
    // The error box on the top layer; its OK closes it and then calls onOk.
    Ref<ViewBase> showErrorPanel(std::string text, std::function<void()> onOk = {});

    // The text of the last message or error panel shown: a headless run reports it.
    const std::string& lastPanelText() const { return lastPanelText_; }
    bool isForceReload() const { return isForceReload_; }
    bool isReconnectPanelShowing() const { return isReconnectPanelShowing_; }
    engine::Node* connectingNode() const { return connectingNode_.get(); }
    int connectingShowCount() const { return showCount_; }

    // Drops the indicator and forgets the fatal error and the open reconnect panel (GameUI's
    // clean, after its layers are emptied).
    void clean();

private:
    using Life = std::weak_ptr<NetPanels*>;
    static NetPanels* alive(const Life& life) {
        auto p = life.lock();
        return p ? *p : nullptr;
    }

    Value accountField(std::string_view key) const;

    GameUI& ui_;
    std::shared_ptr<NetPanels*> life_;
    std::string lastPanelText_;
    bool isForceReload_ = false;
    bool isReconnectPanelShowing_ = false;
    Ref<engine::Node> connectingNode_;
    int showCount_ = 0;
};
