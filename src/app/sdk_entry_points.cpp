#include "app/sdk_entry_points.h"

#include <algorithm>
#include <array>

#include "base/json.h"
#include "base/log.h"
#include "def/app_def.h"
#include "engine/native_bridge.h"
#include "uieasy/table.h"

namespace {

constexpr std::string_view kTag = "[SDK]";

// The notice board is the one screen the native side is known to open.
constexpr std::array<std::string_view, 1> kPanels = {"city.gonggao"};
// The store purchase report of the recharge flow (the native side's answer to a purchase it made).
constexpr std::array<std::string_view, 1> kUieasyFuncs = {"postPurchaseInfoToServer"};

bool listed(std::span<const std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A name from the native side as it may appear in a log line: short, printable.
std::string printable(std::string_view name) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : name.substr(0, kMax))
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (name.size() > kMax) out += "...";
    return out;
}

// The record of an entry point's text; nil (and a log line) for anything else.
Value decodeRecord(std::string_view entry, std::string_view json) {
    if (json.empty()) {
        logWarn(kTag, std::string(entry) + ": no text, ignored");
        return Value();
    }
    Result<Value> decoded = jsonDecode(json);
    if (!decoded || !decoded->isTable()) {
        logWarn(kTag, std::string(entry) + ": the text is no record, ignored");
        return Value();
    }
    return *decoded;
}

}  // namespace

std::span<const std::string_view> sdkPanelAllowList() {
    return kPanels;
}

std::span<const std::string_view> sdkUieasyAllowList() {
    return kUieasyFuncs;
}

void SdkUiRoutes::clear() {
    stackUI_ = nullptr;
}

SdkUiRoutes& sdkUiRoutes() {
    static SdkUiRoutes routes;
    return routes;
}

void show_panel_for_sdk(std::string_view json) {
    Value record = decodeRecord("show_panel_for_sdk", json);
    if (record.isNil()) return;
    Value viewName = record.get("viewName");
    if (!viewName.isString()) {
        logWarn(kTag, "show_panel_for_sdk: no viewName, ignored");
        return;
    }
    std::string name(viewName.asString());
    if (!listed(kPanels, name)) {
        logWarn(kTag, "show_panel_for_sdk: view " + printable(name) + " is not allowed, ignored");
        return;
    }
    // A copy: opening the view may replace the route while it runs.
    auto stackUI = sdkUiRoutes().stackUI();
    if (!stackUI) {
        logWarn(kTag, "show_panel_for_sdk: no view stack yet, " + name + " ignored");
        return;
    }
    logInfo(kTag, "show_panel_for_sdk: " + name);
    record.set("viewName", Value());
    stackUI(name, record);
}

void sdk_send_msg_app(std::string_view json) {
    Value record = decodeRecord("sdk_send_msg_app", json);
    if (record.isNil()) return;
    if (!app::SDK_INFOS.isTable()) app::SDK_INFOS = makeTable();
    record.asTable().forEach([](const Value& k, const Value& v) { app::SDK_INFOS.set(k, v); });
    logInfo(kTag, "sdk_send_msg_app");
}

void sdk_call_uieasy_func(std::string_view json) {
    Value record = decodeRecord("sdk_call_uieasy_func", json);
    if (record.isNil()) return;
    Value funcName = record.get("funcName");
    if (!funcName.isString()) {
        logWarn(kTag, "sdk_call_uieasy_func: no funcName, ignored");
        return;
    }
    std::string name(funcName.asString());
    if (!listed(kUieasyFuncs, name)) {
        logWarn(kTag,
                "sdk_call_uieasy_func: uieasy." + printable(name) + " is not allowed, ignored");
        return;
    }
    // A copy: the member may replace its own entry.
    const Value member = uieasy::table().get(name);
    if (!member.isFunction()) {
        logWarn(kTag, "sdk_call_uieasy_func: uieasy." + name + " does not exist yet, ignored");
        return;
    }
    logInfo(kTag, "sdk_call_uieasy_func: " + name);
    record.set("funcName", Value());
    member(record);
}

void installSdkEntryPoints() {
    engine::setNativeEntryPoint("show_panel_for_sdk", show_panel_for_sdk);
    engine::setNativeEntryPoint("sdk_send_msg_app", sdk_send_msg_app);
    engine::setNativeEntryPoint("sdk_call_uieasy_func", sdk_call_uieasy_func);
}
