#pragma once
// The chat strip: the newest messages of every channel, one line each behind its channel badge,
// inside a host (the city hub, the world boss lobby) that creates it with createView and closes
// it with its own cleanup. A tap on the list opens the chat screen; the arrow folds and unfolds.
//
// Model: a one-second tick renews the window of the newest 20 entries over all channels; lines
// leave as their entries leave the window, and the new ones are built by the view's task, two
// a frame, appended below the lines already shown. Lines are keyed by channel and message key.
// The tick skips while a build runs; both end with the strip.

#include <map>
#include <string>
#include <utility>

#include "base/value.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "mvc/view_base.h"

class ChatFloatPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ChatFloatPanel> RESOURCE_FILENAME{"ui_chat_float"};
    static constexpr std::string_view kViewName = "city.chat.chat_float";
    static constexpr size_t kWindow = 20;
    static constexpr double kFoldedHeight = 135;
    static constexpr double kUnfoldedHeight = 352;

    const char* typeName() const override { return "ChatFloatPanel"; }
    void bindNodes() override;
    void onCreate(Args args) override;

    // Slides the strip's parts in again, as its layout's adaptation entry directs.
    void playEnterAnim();
    bool isUnfolded() const { return unfolded_; }
    void toggleFold();
    // Renews the lines from the models' chat (what the tick runs).
    void refresh();

private:
    using LineKey = std::pair<int64_t, std::string>;
    engine::Task buildLines(std::vector<Value> entries);
    Ref<engine::Widget> makeLine(const Value& entry) const;
    void openChat();

    engine::Layout* panelChat_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Layout* panelFold_ = nullptr;
    engine::ImageView* imgArrow_ = nullptr;
    engine::Layout* lineTemplate_ = nullptr;

    std::map<LineKey, Ref<engine::Widget>> lines_;
    bool building_ = false;
    bool unfolded_ = false;
};
