#pragma once
// ChapterRewardPanel ("city.zone.chapter_reward"): the next chapter milestone of a dungeon type,
// how far the player is from it and its claim, opened with (dungeon type) from the chapter
// screen's milestone panel. It closes itself when every milestone is claimed; closing posts
// "refresh_chapter_reward".

#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class LoadingBar;
class Text;
}  // namespace engine

class ChapterRewardPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ChapterRewardPanel> RESOURCE_FILENAME{"ui_zhangjie_jiangli"};
    static constexpr double kItemGap = 5;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    void tapReceive();
    // The chapter the receive button claims; nothing while it is disabled.
    std::optional<int64_t> remembered() const { return chapter_; }

private:
    void draw();

    engine::Node* items_ = nullptr;
    engine::Text* txtTip_ = nullptr;
    engine::Text* txtProgress_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Button* btnReceive_ = nullptr;
    Value type_;
    std::optional<int64_t> chapter_;
    bool closed_ = false;
};
