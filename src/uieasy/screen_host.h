#pragma once
// What the kit's tips, boxes, currency checks and feature entries need of the application: the
// message layer, views made by name (on a layer or stacked), the shared templates, the server
// link and the player's data. Installed by the application beside the kit's Host
// (app/uieasy_link.h); tests install their own. An empty member counts as absent: the kit then
// shows or sends nothing (logged), and reads empty data.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"

namespace engine {
class Node;
}

namespace uieasy {

struct ScreenHost {
    // GameUI's message layer; null while there is none.
    std::function<engine::Node*()> messageLayer;
    // GameUI's createView on the parent (at z its child count), then the view's init with the
    // arguments; the view's node. addToRootLayer records it as open on that root layer.
    std::function<Ref<engine::Node>(std::string_view name, engine::Node& parent,
                                    std::vector<Value> args)>
        createView;
    std::function<void(engine::Node& view, std::string_view layer)> addToRootLayer;
    // A view's layout root (uiWidget); null for a node that is no view or has none.
    std::function<engine::Node*(engine::Node& view)> layoutRoot;
    // GameUI's stackUI and isTheViewInTop. A screen that is not built yet is skipped (logged).
    std::function<Ref<engine::Node>(std::string_view name, std::vector<Value> args)> stackUI;
    // Whether the screen of that name is built, under the application's rule for screens that
    // are not: the tap of that control then gets the toast "to_be_continued" and a log line
    // naming the view and the control. Asked before a route sends its request.
    std::function<bool(std::string_view name, std::string_view control)> viewBuilt;
    std::function<bool(std::string_view name)> isTheViewInTop;
    // A copy of a child of a shared widget template; null when either is missing.
    std::function<Ref<engine::Node>(std::string_view layout, std::string_view child)>
        getCommonUINode;
    // GameNet's doServerLogic: the callback runs with a reply of code 0 after its merge.
    std::function<void(std::string_view name, std::vector<Value> args,
                       std::function<void(const Value& reply)> onSuccess)>
        doServerLogic;
    // GameNet's doServerLogicWithErrorHandle without the standard error panel: onError runs with
    // the refused reply (its `code`, `message` and `data` as the server sent them).
    std::function<void(std::string_view name, std::vector<Value> args,
                       std::function<void(const Value& reply)> onSuccess,
                       std::function<void(const Value& reply)> onError)>
        doServerLogicWithError;
    // GameNet's doServerLogicWithErrorHandle: onError gets a refusal's code (absent when it is
    // no number), the server's message and the reply; its true lets the standard error panel
    // show.
    using RequestError =
        std::function<bool(std::optional<int64_t> code, const std::optional<std::string>& message,
                           const Value& reply)>;
    std::function<void(std::string_view name, std::vector<Value> args,
                       std::function<void(const Value& reply)> onSuccess, RequestError onError)>
        doServerLogicWithErrorHandle;
    // Seconds the server link waits for a reply before it gives the link up.
    std::function<double()> replyTimeOut;
    // The SDK bridge's pay and consumeProduct (app/game_sdk.h): the callback gets the native
    // answer, and may be empty.
    std::function<void(const Value& order, std::function<void(const Value& answer)> cb)> sdkPay;
    std::function<void(const Value& params, std::function<void(const Value& answer)> cb)>
        sdkConsumeProduct;
    // The player record (`level`, `vip`, `gold`, the currency fields, `guildId` ...), nil
    // without a model.
    std::function<Value()> player;
    // The count held of an item id (getOneItemById).
    std::function<double(const Value& itemId)> itemCount;
    // The numbered module record and server extra record; nil when absent.
    std::function<Value(int64_t id)> modulesRecord;
    std::function<Value(int64_t id)> serverExInfo;
    // The lines received by push since login, by functionType (`messages` of the push model).
    std::function<Value()> pushMessages;
    // The running activity of that id as the model keeps it formatted (its `itemDatas` ...);
    // nil when it does not run.
    std::function<Value(int64_t activityId)> activity;
    // A table the server sent (serverTsv.<name>), nil before it arrived.
    std::function<Value(std::string_view name)> serverTsv;
    // Replaces one table the server sent (serverTsv.<name>) as a reply carrying it would.
    std::function<void(std::string_view name, const Value& rows)> setServerTsv;
    // The value of the guild technology {tree, index} of the player's guild; 0 outside a guild
    // or while it is locked.
    std::function<double(int64_t tree, int64_t index)> guildTechnology;
    // The player's guild (the `guildInfo` model) and a numbered record of `guildExInfo`; nil
    // when absent.
    std::function<Value()> guildInfo;
    std::function<Value(int64_t id)> guildExInfo;
    // Merges a reply's data into a module record of the model (the chaos trial's fetch).
    std::function<void(int64_t moduleId, const Value& data)> mergeModule;
    // The account's role records by player id (recordPlayer); nil without them.
    std::function<Value()> accountRoles;
    // A member of the account model (`openServerDate` ...); nil without a model.
    std::function<Value(std::string_view key)> account;
    // The store's purchase flow: an order of the product type for the recharge product, with the
    // extra order fields, confirmed with the text. The completion runs only for an order that
    // completes without the store; a store payment is announced by push 13 instead.
    std::function<void(const Value& productType, const Value& productId, const Value& extra,
                       std::string_view confirmText, std::function<void(const Value& reply)>)>
        recharge;
    // Redraws the top currency bar.
    std::function<void()> refreshTopUI;
};

void setScreenHost(ScreenHost host);
const ScreenHost& screenHost();

// Convenience reads through the host; neutral values without it.
Value hostPlayer();
Value hostModule(int64_t id);
double hostItemCount(const Value& itemId);
// The player record's guildId is present and not 0.
bool hostInGuild();
// The host's viewBuilt; without one every screen counts as built.
bool hostViewBuilt(std::string_view name, std::string_view control);

}  // namespace uieasy
