#pragma once
// The player's look as the model holds it, read once for a screen of the look: the avatar's
// head and frame, the worn title, VIP and official rank levels, the frames, titles and skins
// records and the owned heroes. A screen without a model reads an empty look.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"

namespace myinfo {

struct LookState {
    int64_t head = 0;
    int64_t frame = 0;
    int64_t title = -1;
    double vip = 0;
    double official = 0;
    Value frames;
    Value titles;
    Value skins;
    std::vector<int64_t> heroIds;
};
LookState readLook();
// A text field of the account record ("" when absent or of another kind).
std::string accountText(std::string_view field);

// The item name of a head id, the `frameName` or `titleName` texts of a frame or title.
enum class LookKind { Head = 1, Frame = 2, Title = 3 };

// Sends the change of the kind (the avatar for a head or frame, the title) and, on success,
// posts "my_head_icon_change" or "my_title_change" and runs then. Owned by the screen.
void sendLookChange(LookKind kind, int64_t id, const LookState& look, const RefCounted& owner,
                    std::function<void()> then);

}  // namespace myinfo
