#pragma once
// GemSmashStoneView ("city.baowu.gem_smash_stone"): gem ore breaking open over a picture of the
// screen below. The stone loops "stand" until the first tap, then plays "stand2" once per new gem
// (faster for more gems); a single gem shows itself for a second; then the award panel follows
// with the same list.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/common/awards_parts.h"

namespace engine {
class Node;
class SkeletonAnimation;
}  // namespace engine

class GemSmashStoneView final : public ViewBase {
public:
    static constexpr ResourceFile<GemSmashStoneView> RESOURCE_FILENAME{"ui_gem_smash"};
    static constexpr std::string_view kViewName = "city.baowu.gem_smash_stone";
    static constexpr double kIconSeconds = 1;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    enum class Stage { Idle, Playing, Reveal };
    Stage stage() const { return stage_; }
    size_t played() const { return played_; }
    engine::SkeletonAnimation* stone() const { return stone_; }

private:
    void onTap();
    void playOnce();
    void onPassDone();
    void reveal();
    void openAward();

    engine::Node* nodeSpine_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Node* btnReturn_ = nullptr;
    engine::SkeletonAnimation* stone_ = nullptr;

    Value list_;
    std::vector<awards::Entry> gems_;
    Stage stage_ = Stage::Idle;
    size_t played_ = 0;
};
