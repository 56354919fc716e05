/*
 * Turns a picked head, frame or title id into one server request and announces the change by a
 * message once the reply arrives.
 */
#include "app/game_net.h"
#include "utils/easy/uieasy_data.h"
#include "utils/message.h"
#include "views/city/myinfo/look_state.h"

namespace myinfo {

void sendLookChange(LookKind kind, int64_t id, const LookState& look, const RefCounted& owner,
                    std::function<void()> then) {
    if (!gGameNet) return;
    const bool title = kind == LookKind::Title;
    // Head and frame travel together as one avatar id, so the half that is not changed is taken
    // from `look`; an outdated look would put back an old head or frame.
    const int64_t value = kind == LookKind::Head    ? uieasy::getAvatarID(id, look.frame)
                          : kind == LookKind::Frame ? uieasy::getAvatarID(look.head, id)
                                                    : id;
    gGameNet->doServerLogic(
        title ? "player/changeTitle" : "player/changeAvatar",
        [title, then = std::move(then)](const Value&) {
            // A frame change posts the head message too, as both belong to the avatar.
            message::postMessage(title ? "my_title_change" : "my_head_icon_change");
            if (then) then();
        },
        {Value(value)}, ReplyOwner(&owner));
}

}  // namespace myinfo
