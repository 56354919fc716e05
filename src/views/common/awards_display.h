#pragma once
// AwardsView: the reward dialog of the whole client ("common.awards_display"), stacked by
// showAwards of the UI kit or made on the message layer by showAwards2, with the arguments
// (rewards, isClose, title, boxType, boxIndex):
//   rewards  a reward set, map or list form; one icon per entry in centred rows of five
//   isClose  true: closing the dialog also closes the stacked view it was opened over
//   title    nil or false: the reveal with the layout's title picture; a text holding ".astc":
//            the reveal with that picture; any other text ("" included): the plain dialog
//   boxType, boxIndex  posted back as "onRefreshBox"(boxType, boxIndex) on close when given
//
// Timeline: the backdrop closes the dialog on a tap from 1 s after opening. The plain dialog
// lays its icons out at once; the reveal brings the title in, starts the "item_get" effect
// 0.2 s later and lays the icons out 0.1 s after the effect's "inskill", the list and then the
// hint fading in. Icons are built by the view's task, two a frame; leaving the screen stops it.
// Closing posts "onRefreshBox", removes the dialog, closes the view below when asked, then posts
// "MsgGuideEvent"(12, "awardsView").

#include <vector>

#include "base/value.h"
#include "engine/ui/list_view.h"
#include "mvc/view_base.h"
#include "views/common/awards_parts.h"

namespace engine {
class ImageView;
class Text;
class Widget;
}  // namespace engine

class AwardsView final : public ViewBase {
public:
    static constexpr ResourceFile<AwardsView> RESOURCE_FILENAME{"ui_award"};

    static constexpr double kTapGuardSeconds = 1;
    static constexpr double kColumnStep = 250;
    static constexpr int kColumns = 5;

    void bindNodes() override;
    void onCreate(Args args) override;

    // Closes as a tap on the backdrop does once the guard is over.
    void close();

    bool isReveal() const { return reveal_; }
    const std::vector<awards::Entry>& entries() const { return entries_; }
    engine::ListView* list() const { return list_; }
    engine::ImageView* imgTitle() const { return imgTitle_; }
    engine::Text* labTitle() const { return labTitle_; }
    engine::Text* labHint() const { return labHint_; }

private:
    void showPlain();
    void showReveal(const Value& picture);
    // Starts the icons' task; with fade the list fades in from transparent over 0.5 s.
    void layoutIcons(bool fade);
    engine::Task buildIcons();

    engine::Text* labTitle_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::ImageView* imgBg_ = nullptr;
    engine::ImageView* imgShine_ = nullptr;
    engine::Text* labHint_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* nodeItem_ = nullptr;
    engine::Node* nodeCenter_ = nullptr;

    std::vector<awards::Entry> entries_;
    bool isClose_ = false;
    Value boxType_;
    Value boxIndex_;
    bool reveal_ = false;
    bool tapReady_ = false;
    bool closed_ = false;
};
