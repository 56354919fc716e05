#pragma once
// The notice board: the titles of the notices, the text of the selected one and, for a notice
// with items, its reward row with the claim button.
//
// Model: the notices are ordered once when the board opens. The city's board (flag true) keeps
// on the device which notices were opened (the read record, written back on closing, entries of
// notices no longer listed dropped) and the highest id seen (written on opening); the login's
// board reads and writes nothing and shows no dots. A tap outside the panel is the only way to
// close. The birds and the jumper are decoration run by the board's own actions, ending with it.

#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_base.h"

namespace engine {
class SkeletonAnimation;
}

class GonggaoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GonggaoPanel> RESOURCE_FILENAME{"ui_gonggao"};
    static constexpr std::string_view kViewName = "city.gonggao";
    static constexpr int kBirds = 5;

    const char* typeName() const override { return "GonggaoPanel"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The notices in board order and the position (from 1) of the one shown; 0 before one is.
    const std::vector<Value>& notices() const { return notices_; }
    size_t current() const { return current_; }
    // The read record of the city's board.
    const Value& record() const { return record_; }
    engine::ListView& titles() const { return *listTitle_; }
    engine::SkeletonAnimation* bird(int i) const;
    engine::SkeletonAnimation* jumper() const { return jumper_; }

    void showRightPanel(size_t position);
    void onUpdateRedDot(size_t position, bool initial);

private:
    void initData(const Value& notices);
    void initShow();
    void initAnim();
    void playBirdAnim();
    void scheduleJump();
    void claim();
    bool claimed(const Value& notice) const;
    Value flags() const;

    engine::Widget* panel_ = nullptr;
    engine::Node* nodeAni_ = nullptr;
    engine::ListView* listTitle_ = nullptr;
    engine::Text* labHeading_ = nullptr;
    engine::ListView* listContent_ = nullptr;
    engine::Widget* panelReward_ = nullptr;
    engine::Node* nodeItems_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::ImageView* imgClaimed_ = nullptr;
    engine::Widget* panelEmpty_ = nullptr;
    engine::Button* titleTemplate_ = nullptr;
    engine::ImageView* flagTemplates_[3] = {};

    std::vector<Value> notices_;
    std::vector<engine::Button*> titleButtons_;
    size_t current_ = 0;
    bool city_ = false;
    Value record_;
    engine::SkeletonAnimation* birds_[kBirds] = {};
    engine::SkeletonAnimation* jumper_ = nullptr;
};
