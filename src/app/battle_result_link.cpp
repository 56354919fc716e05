/*
 * Adapts the battle's result callbacks to those of the server link: post wraps them in the shapes
 * GameNet takes, and picks the call with or without an error handler by whether onErr is set.
 */
#include "app/battle_result_link.h"

#include <string>

#include "app/game_net.h"
#include "app/reply_owner.h"

namespace {

class GameNetResultLink final : public battle::ResultLink {
public:
    Posted post(std::string_view request, std::vector<Value> fields, OnOk onOk,
                OnErr onErr) override {
        if (!gGameNet || !gGameNet->isWSOK()) return Posted::Dropped;
        GameNet::OnSuccess success = [onOk = std::move(onOk)](const Value& reply) {
            if (onOk) onOk(reply);
        };
        if (!onErr) {
            gGameNet->doServerLogic(request, std::move(success), std::move(fields), owner_);
            return Posted::Sent;
        }
        GameNet::OnError error = [onErr = std::move(onErr)](
                                     std::optional<int64_t> code,
                                     const std::optional<std::string>& message, const Value&) {
            // An error reply without a code or a message reaches onErr as kNoCode and an empty
            // text.
            return onErr(code.value_or(kNoCode), message.value_or(std::string()));
        };
        gGameNet->doServerLogicWithErrorHandle(request, std::move(success), std::move(error),
                                               std::move(fields), owner_);
        return Posted::Sent;
    }

private:
    // The code of an error reply that carries none.
    static constexpr int64_t kNoCode = -9999;
    // Goes out with each request and lives as long as the link, which ties the replies to the
    // link.
    ReplyToken owner_;
};

}  // namespace

std::unique_ptr<battle::ResultLink> makeGameNetResultLink() {
    return std::make_unique<GameNetResultLink>();
}
