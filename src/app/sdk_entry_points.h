#pragma once
// The entry points through which the native SDK calls into the client, each with one JSON text,
// and the routes they lead to: the view stack and the members of the UI kit's table `uieasy`.
//
// The native side is outside input, so it reaches only what the allow-lists below name: a view
// or a UI-kit member off the list is logged and ignored, as is a text that does not decode to a
// record. GameUI sets the view opener; the UI kit's loader fills the table. An allowed call that
// finds no route (no view stack yet, no such member yet) is ignored. The records may carry
// purchase data: only names are logged, never the records. Engine thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/value.h"

// The views show_panel_for_sdk may open.
std::span<const std::string_view> sdkPanelAllowList();
// The members of uieasy sdk_call_uieasy_func may run: those the SDK calls, none that sends a
// request of its own accord or spends.
std::span<const std::string_view> sdkUieasyAllowList();

class SdkUiRoutes {
public:
    // Pushes a view on the view stack with one argument (stackUI of GameUI).
    using StackUI = std::function<void(const std::string& viewName, const Value& options)>;

    void setStackUI(StackUI fn) { stackUI_ = std::move(fn); }
    // Forgets the route (the UI is torn down on reload).
    void clear();

    const StackUI& stackUI() const { return stackUI_; }

private:
    StackUI stackUI_;
};

SdkUiRoutes& sdkUiRoutes();

// {viewName, ...options}: an allowed view is pushed with the record less viewName.
void show_panel_for_sdk(std::string_view json);
// A record whose members are copied into SDK_INFOS of app, replacing those of the same name.
void sdk_send_msg_app(std::string_view json);
// {funcName, ...args}: an allowed member that the table holds is called with the record less
// funcName.
void sdk_call_uieasy_func(std::string_view json);

// Installs the three entry points under their names with the engine's native bridge.
void installSdkEntryPoints();
