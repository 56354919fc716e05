#pragma once
// The UI kit's tips, boxes, award displays and notices (module box_easy): the toast, the message
// box, the award displays (stacked, or as a dialog of the message layer), the small reward toast,
// the scrolling notice, the combat-power counter and the store-review box. The views come by name
// from the screen host (screen_host.h); toasts, dialogs and the counter live on the message layer.
//
// Timing: a deduplicated toast marks its text on the message layer for 4 s; the counter waits
// 0.5 s, then counts in steps of 0.05 s and hides 1 s after the last one. Every timer is an
// action of the node it belongs to, so it ends with that node.

#include <optional>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "uieasy/table.h"

namespace uieasy {

// The entries of a rewardData, each read alone: a list value of two or more elements gives item
// id and count (its first two), otherwise key and value are item id and count. A list keeps its
// order; a map's order is its walk order.
std::vector<std::pair<Value, Value>> rewardItems(const Value& rewards);
// Whether the value is a reward set: item id -> count, or a list of {item id, count} pairs.
bool isRewardSet(const Value& v);

enum class Dedup { No, Yes };
// The toast "common.tip" at z 999 on the message layer. With Dedup::Yes a text shown in the last
// 4 s shows nothing. The view, or null when suppressed or there is no message layer.
Ref<engine::Node> showTip(std::string_view text, Dedup dedup = Dedup::No);

// "common.message_box" on the message layer, a dialog of that layer, with the params unchanged.
Ref<engine::Node> showMessageBox(const Value& params);
// "common.awards_display" pushed on the view stack with the five arguments unchanged.
Ref<engine::Node> showAwards(const Value& rewards, const Value& closeParent = Value(),
                             const Value& title = Value(), const Value& boxType = Value(),
                             const Value& boxIndex = Value());
// The same view as a dialog of the message layer.
Ref<engine::Node> showAwards2(const Value& rewards, const Value& closeParent = Value(),
                              const Value& title = Value(), const Value& boxType = Value(),
                              const Value& boxIndex = Value());
// "common.pingjia_box", the store-review request, as a dialog of the message layer.
Ref<engine::Node> showPingJiaBox(const Value& params);

// The small reward toast: the name and count of the item with its icon, rising 20 px over 0.5 s
// from 20 px below the screen centre plus the offset, then fading out. Null without the shared
// template's "panel_tips_small".
Ref<engine::Node> showAwardsSmall(const Value& itemId, const Value& count,
                                  engine::Vec2 offset = {0, 0});

// Posts "paomadeng_refresh" with the notice text.
void showPaoMaDengNotice(const Value& text);

// What the scrolling-notice view ("common.paomadeng") offers the kit: it queues the text.
class NoticeView {
public:
    virtual void showPMDMsg(const Value& text) = 0;

protected:
    ~NoticeView() = default;
};
// The notice view "view_pmd_warning" of the view's layout root, made there (z 999) when it has
// none, then handed the text. Nothing without a view.
void showPaoMaDengNoticeInView(engine::Node* view, const Value& text);

// The combat-power change counter on the message layer (holder "nodeZongZL"). Nothing without
// the options or their `fromCp`; the defaults (`toCp` the player's cp, `time` 0.5, `pos`,
// `fontSize` 80) are written into the options.
void showZDLChange(const Value& options);

// The tips plate "3_lingsansucai_yq/tips.astc", 440 x 98, anchored at its top left.
Ref<engine::Sprite> createSprite9BG();
// The item detail card of a prop of a story instance: the item of entry `propIdx` of the
// instance row's `items`, on a tips plate centred on a node added to the parent. Nothing (and
// nothing added) without a parent, the row or the entry.
struct PropDetail {
    Ref<engine::Node> card;
    Ref<engine::Sprite> background;
};
std::optional<PropDetail> showDetailByProp(engine::Node* parent, const Value& battleId,
                                           const Value& propIdx);
// A clipping node of the stencil `stencilRes` on `node` at z `order`, holding `cutRes`.
Ref<engine::Node> createClip(const Value& params);

// Stacks the tips entrance "common.tips.tips_entrance" with the five arguments (tips_easy.h);
// the view, null when none opened.
engine::Node* showTips(const Value& type, const Value& data, engine::Node* node,
                       const Value& placeFn = Value(), const Value& options = Value());

// The module's members in the table.
void addBoxEasy(Table& table);

}  // namespace uieasy
