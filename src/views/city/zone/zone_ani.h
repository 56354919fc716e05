#pragma once
// The two story cards of the normal dungeon. ZoneOpenAni ("city.zone.zone_open_ani", opened with
// a chapter N) presents chapter N + 1: its picture, its title revealed left to right and its
// `newChapter2` story; the continue tap closes it and lets a waiting guide step go on.
// ZonePassAni ("city.zone.zone_pass_ani", opened with the passed chapter c) stamps c as passed
// with its closing text, after its `chapterPass` story when one is due; continuing plays the
// `newChapter` story of c + 1 and opens the chapter-open card with c + 1 (nothing for c = 1,
// whose next chapter the guide opens).

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class LayerColor;
class Widget;
}  // namespace engine

namespace zone_ani {
// The chapter's background and title pictures.
std::string background(int64_t chapter);
std::string title(int64_t chapter);
}  // namespace zone_ani

class ZoneOpenAni final : public ViewBase {
public:
    static constexpr ResourceFile<ZoneOpenAni> RESOURCE_FILENAME{"ui_zone_open_ani"};
    static constexpr double kRevealStart = 1.5;
    static constexpr double kRevealSeconds = 0.6;
    static constexpr double kRevealStep = 0.03;
    static constexpr double kContinueAt = 2.3;

    void bindNodes() override;
    void onCreate(Args args) override;

    int64_t presented() const { return chapter_; }
    void tapContinue();

private:
    engine::ImageView* imgBg_ = nullptr;
    engine::Widget* imgNode_ = nullptr;
    engine::Widget* panelTitle_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::ImageView* toNext_ = nullptr;
    engine::ImageView* cloudLeft_ = nullptr;
    engine::ImageView* cloudRight_ = nullptr;
    Ref<engine::LayerColor> black_;
    int64_t chapter_ = 0;
    bool closed_ = false;
};

class ZonePassAni final : public ViewBase {
public:
    static constexpr ResourceFile<ZonePassAni> RESOURCE_FILENAME{"ui_zone_pass_ani"};
    static constexpr double kStampAt = 1.2;
    static constexpr double kNextDelay = 0.3;

    void bindNodes() override;
    void onCreate(Args args) override;

    int64_t chapter() const { return chapter_; }
    void tapContinue();

private:
    void build();

    engine::ImageView* imgBg_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Widget* imgNode_ = nullptr;
    engine::ImageView* imgPass_ = nullptr;
    engine::ImageView* toNext_ = nullptr;
    Ref<engine::LayerColor> black_;
    int64_t chapter_ = 0;
    bool closed_ = false;
};
