#pragma once
// The UI kit's shared motion (module ani_easy): screen shakes and jolts, pulses, the pop-in of
// popups, the slide-in of panel strips, the coin burst into the top currency bar, the entrance of
// result popups, the loading figure, the guide's hand and circle, progress fills across
// level-ups, the chest opening and the combat-power count.
//
// Every motion is made of actions run on the node that moves, so it ends with the node; times
// are seconds, distances design pixels. Shakes run under their own action tag (kShakeTag): a new
// shake stops only an earlier shake of the node, never its other actions.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/table.h"
#include "uieasy/top_bar_ids.h"

namespace uieasy {

// The action tag of every shake and jolt.
inline constexpr int kShakeTag = 0x5348;

// One step of a shake preset: move to (x, y) over the duration.
struct ShakeStep {
    double duration;
    double x;
    double y;
};
// The steps of preset 1 to 6; any other number gives preset 1.
const std::vector<ShakeStep>& shakerSettings(int preset);

// Shakes the node (default: the root view) through the preset's steps, then sets it at (0, 0).
void screenShake(int preset = 1, engine::Node* node = nullptr);
// The sideways jolt of the hero screens around b, ending at b.
void shockScreenAni(engine::Node* node, engine::Vec2 b = {});
// The same vertically.
void shockScreenAniY(engine::Node* node, engine::Vec2 b = {});
enum class ShakeAxis { X, Y };
// Sets the node at (568, 320), waits, then moves it times back and forth by distance.
void screenShakeInPub(engine::Node* node, ShakeAxis axis, double delay, int times, double distance,
                      double step = 0.1);

// cb(node) after the delay.
void delayAni(engine::Node* node, double delay, std::function<void(engine::Node&)> cb);
// Forever: rotate by angle over period while fading to opacity and back over the same period.
engine::Action* RotateFadeAni(engine::Node* node, double angle, int opacity = 255,
                              double period = 6);
// Forever: fade to opacity over period / 2 and back to 255.
engine::Action* FadeInOut(engine::Node* node, double period, int opacity);
// Forever: breathe 0.1 smaller and to opacity 150 over 0.6, then back over 0.6.
void showActiveAni(engine::Node* node);
// Scale 0.5, then back to the scale it had over 0.2 with a back-out ease.
void playCommonPopupAni(engine::Node* node);

// Slides the panels in from 100 px right, 0.04 s apart; cb(panel) runs as each slide begins.
void stripViewEnterAni(const std::vector<engine::Node*>& nodes, double duration = 0.4,
                       std::function<void(engine::Node&)> cb = {});

// The declaration bubbles of a screen: stops the holder's earlier cycle; 5 s later one bubble
// picked by memoPick fades in over 0.4 s, stays 3.2 s, fades out over 0.4 s and hides, and after
// a pause of 1 s the next is picked. Bubbles that are gone by then are passed over; the cycle
// ends with the holder, or when the pick names no bubble.
inline constexpr int kMemoAnimTag = 0x4d454d4f;
inline constexpr double kMemoAnimStart = 5;
void showMemoAnim(engine::Node* holder, const std::vector<engine::Node*>& bubbles);
// The position (from 1) of the bubble shown next among count: a real number from the screen
// generator (easymath::getRandomInRange, seeded by the device clock) between 1 and count, plus
// 0.5, rounded down; the first and the last get half the chance of the others.
int64_t memoPick(size_t count);

struct BurstOptions {
    int zOrder = 0;
    engine::Vec2 oriPos;
    std::function<void()> firstCb;
    std::function<void()> finalCb;
};
// The currency coins of the item, count of them, burst from oriPos and fly into the top bar's
// currency panel (the host's currencyWorldPos; the world origin when it gives nothing).
void CYNBurstIntoOneAni(engine::Node* parent, const Value& itemId, double count,
                        std::optional<CurrencyPanel> panel, BurstOptions options = {});

struct PopupWinOptions {
    engine::Vec2 scale{1, 1};
    engine::Vec2 pos;
    std::function<void(engine::Node&)> process1;
    std::function<void(engine::Node&)> process2;
};
// The entrance of a result popup: the title pops, the result effect plays, and after its
// "inskill" event process1 runs, then the close hint fades in and process2 runs.
void playPopupWinCommonAni1(engine::Node* root, engine::Node* effectParent, engine::Node* title,
                            engine::Node* closeHint, PopupWinOptions options);

// The walking figure, the text with hopping dots and the sub text of the loading screens.
void showLoadingAni(engine::Node* parent, std::string_view text, std::string_view subText);
// The guide's pointing hand in a holder (mirrored: x scale -1), added to the parent.
Ref<engine::Node> showHandAni(engine::Node* parent, engine::Vec2 anchor = {0, 1},
                              bool mirrored = false);
// The guide circle, looping "play", added to the parent.
Ref<engine::Node> showApertureAni(engine::Node* parent);
// From from to to over step, passing through 100 once per round.
void barProgressAni(engine::Node* bar, double from, double to, double step = 0.1, int rounds = 0);
// Plays the chest's "baoxiang_3" with the chest sound; cb at its first "open" event only.
void openBoxAni(engine::Node* chest, std::function<void()> cb);
// Replays the layout's edge adaptation and slide-ins on the widget's children.
void playAdaptConfigAction(engine::Node* widget, std::string_view layoutName);

// Counts the label from `fromCp` to `toCp` over `time`, then hides its parent and calls `cb`;
// the holder fades in. Returns the holder; nothing unless all three are given.
engine::Node* zongZhanLiAni(engine::Node* holder, engine::Node* label, const Value& options);

void addAniEasy(Table& table);

}  // namespace uieasy
