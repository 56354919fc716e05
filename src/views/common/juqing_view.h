#pragma once
// JuqingView ("common.juqing_panel", layout "ui_juqing"): the single story dialogue screen on the
// story layer. It plays a talk, a run of consecutive rows of the design table `talk` from its
// start id: a line of dialogue on the left or right panel, or a comic picture or skeleton over
// both, each shown for its `delay` (1 s by default) or until a tap skips it.
//
// Model:
// - Idle (hidden, over) -> running (shown; a row shown on the frame after it was asked for, the
//   row's time counted down in onViewUpdate, the next row 0.1 s after it ran out or at a tap) ->
//   ending (layout hidden, the dark touch layer still shown) -> idle 0.1 s later, on a timer of
//   the story layer, when the view hides and the talk's callback runs.
// - A new talk may start in any state: a running talk is cut off without its callback; the end
//   timer of a talk that is ending still runs its callback but no longer hides the view while a
//   newer talk runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/story_dialogue.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Layout;
class Sprite;
class Text;
}  // namespace engine

class JuqingView final : public ViewBase, public StoryDialogue {
public:
    static constexpr std::string_view kViewName = "common.juqing_panel";
    static constexpr ResourceFile<JuqingView> RESOURCE_FILENAME{"ui_juqing"};
    static constexpr double kDefaultDelay = 1;
    static constexpr double kRowGap = 0.1;
    static constexpr double kEndDelay = 0.1;
    static constexpr uint8_t kShadeAlpha = 178;
    static constexpr double kFontSize = 42;
    static constexpr int kTextColour = 8;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;

    // --- StoryDialogue ------------------------------------------------------------------------
    void startTalk(const Value& talkId, std::function<void()> done) override;
    void talkOver(KeepShown keep, RunCallback run) override;
    bool isTalking() const override { return !isOver_; }

    // The skip tap of the touch layer: the next row, or the end after an `endFlag` -1 row;
    // nothing on a row that cannot be skipped.
    void onSkipTap();

    // The id of the next row (nothing while idle) and the row shown.
    std::optional<int64_t> curTalkId() const { return curTalkId_; }
    const Value& curCfg() const { return curCfg_; }
    double curDelay() const { return curDelay_; }
    bool canSkip() const { return canSkip_; }
    // The pictures of the running talk.
    const std::vector<Ref<engine::Node>>& spriteTb() const { return spriteTb_; }

    // The name key of a portrait: "card_name_" and the name up to its last underscore.
    static std::string speakerNameKey(const std::string& portrait);

private:
    struct Side {
        engine::Layout* panel = nullptr;
        engine::Node* frame = nullptr;
        engine::Text* name = nullptr;
        engine::Layout* content = nullptr;
        Ref<engine::Sprite> backdrop;
        Ref<engine::Sprite> portrait;
    };

    void goTalk();
    void showDialogue(const Value& row);
    void showPicture(const Value& row);
    void fillText(Side& side, const Value& key);
    void clearPictures();
    void endAfterRow();

    Side sides_[2];
    engine::Node* nodeActor_ = nullptr;
    engine::Layout* panelColor_ = nullptr;
    engine::Button* btnClose_ = nullptr;

    std::optional<Value> startTalkId_;
    std::optional<int64_t> curTalkId_;
    Value curCfg_;
    double curDelay_ = 0;
    bool canSkip_ = false;
    bool canGoNextTalk_ = false;
    bool isOver_ = true;
    std::function<void()> cb_;
    std::vector<Ref<engine::Node>> spriteTb_;
};
