#pragma once
// AwardsView2: the grouped reward dialog ("common.awards_display2"), opened with (itemData,
// params). itemData is one reward set or a list of them (checkTable2Data); each set is a group,
// shown in list order. params (every field optional; one of the wrong kind takes its default):
//   big      taller variant: background 450 high, list 800 x 360, title 75 up, bottom 100 down
//   title    {style 1 text, 2 text between two lines, 3 picture; text: string key, default
//            "title_rewards"; img: the picture of style 3}
//   ani      the timed reveal: style 3's title entrance, the "item_get" effect, the groups 0.3 s
//            later, the hint 0.1 s after them
//   center   {lineNum icons per row (5; below 1 counts as 5), showBottomCount (true),
//            separatorLine (false), separatorLineText (string key formatted with the group's
//            number; without one, or without a text for it, the number alone), showCardSpine
//            (false: hero items as figures), specailTag {data: set of item ids, res: marker
//            picture, offPos: {x, y} fractions (0.95, 0.95), scale (1)}}
//   func     called after the dialog closed
// The backdrop (black at alpha 150) closes the dialog on a tap from 1.5 s after opening. Icons
// take no taps; they are built by the view's task, two a frame.

#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/awards_parts.h"

namespace engine {
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

class AwardsView2 final : public ViewBase {
public:
    static constexpr ResourceFile<AwardsView2> RESOURCE_FILENAME{"ui_award2"};

    static constexpr double kTapGuardSeconds = 1.5;
    static constexpr int kDefaultLineNum = 5;

    // The options as read from params, defaults in place.
    struct Options {
        bool big = false;
        int titleStyle = 1;
        Value titleText = "title_rewards";
        Value titleImg;
        bool ani = false;
        int lineNum = kDefaultLineNum;
        bool showBottomCount = true;
        bool separatorLine = false;
        Value separatorLineText;
        bool showCardSpine = false;
        Value tagData;
        Value tagRes;
        engine::Vec2 tagOffPos{0.95, 0.95};
        double tagScale = 1;
        Value func;
    };
    static Options readOptions(const Value& params);
    // The column step of a row of lineNum icons.
    static double columnStep(int lineNum);

    void bindNodes() override;
    void onCreate(Args args) override;

    void close();

    const Options& options() const { return options_; }
    const std::vector<std::vector<awards::Entry>>& groups() const { return groups_; }
    engine::ListView* list() const { return list_; }

private:
    // The layout's own sizes and places, which `big` changes.
    struct Geometry {
        engine::Size bg;
        engine::Size list;
        double titleY = 0;
        double bottomY = 0;
    };
    void applyBig();
    void showTitle();
    void layoutGroups();
    engine::Task buildGroups();
    // The separator of the group of that number: separatorLineText's text formatted with it, or
    // the number alone.
    std::string separatorText(int number) const;
    Ref<engine::Node> makeHeroFigure(const awards::Entry& entry, const Value& itemRow,
                                     double rowHeight);
    Ref<engine::Node> makeIcon(const awards::Entry& entry);

    engine::ImageView* imgBg_ = nullptr;
    engine::Node* nodeTitle_ = nullptr;
    engine::Node* titleStyles_[3] = {};
    engine::Text* labTitle1_ = nullptr;
    engine::Text* labTitle2_ = nullptr;
    engine::Node* title2Line1_ = nullptr;
    engine::Node* title2Line2_ = nullptr;
    engine::ImageView* imgTitle3_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* nodeCenter_ = nullptr;
    engine::Node* nodeDown_ = nullptr;
    engine::Node* hint_ = nullptr;
    engine::Widget* nodeTag_ = nullptr;
    engine::Widget* nodeItem_ = nullptr;
    Geometry layoutGeometry_;

    Options options_;
    std::vector<std::vector<awards::Entry>> groups_;
    bool tapReady_ = false;
    bool closed_ = false;
};
