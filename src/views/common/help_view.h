#pragma once
// HelpView: the rules of a feature ("common.help_view"), stacked by a screen's rules button with
// one record {startId, serverTsv}:
//   startId    the help id, a number or a numeric text; the rows startId, startId + 1, ... of
//              `help_page` (up to startId + 100, to the first missing one) are its block
//   serverTsv  optional rank brackets for the reward lines: a list of {min, max, rewards}, max -1
//              (or "-1") open-ended, rewards a list of {item id, count}
// Row startId is the page of a block without a second row; rows startId + 1, + 2 ... are the
// pages behind tabs 1, 2 ..., named by the last tag 104 of the block. A page's texts are the
// string keys `explain` formatted with 0 to `number`; each text is cut into lines at "|", each
// line read by the help markup (help_markup.h). A reward page (`isReadTsv` 1) shows the first
// line of each text only.
//
// The page data is built once when the screen opens. Showing a page empties the list and adds
// one line's rows per frame in the view's task (for 100 frames, then the rest at once); showing
// another page first ends that task. A tap beside the screen's widgets closes it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/common/help_markup.h"

namespace engine {
class Button;
class ListView;
class Text;
class TextField;
class Widget;
}  // namespace engine

class HelpView final : public ViewBase {
public:
    static constexpr ResourceFile<HelpView> RESOURCE_FILENAME{"ui_help"};

    static constexpr int kMaxPages = 100;
    static constexpr double kWrapWidth = 1211;
    static constexpr double kWrapFontSize = 30;
    static constexpr double kTabGap = 210;
    static constexpr double kMinRowHeight = 15;

    // One row of the help block.
    struct Page {
        int64_t id = 0;
        // The texts whose keys have one, in key order; each a list of lines.
        std::vector<std::vector<help::Line>> texts;
        bool rewardPage = false;
        double leftOffset = 0;
        double spacing = 0;
    };
    // A reward bracket of serverTsv, checked.
    struct Bracket {
        double min = 0;
        std::optional<double> max;  // none: open-ended
        std::vector<std::pair<Value, double>> rewards;
    };
    // The brackets of serverTsv; one whose min or max is not a number is left out.
    static std::vector<Bracket> readBrackets(const Value& serverTsv);
    // "min", "min - max" or "min - " and the open end's text.
    static std::string rangeText(const Bracket& bracket);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // Shows page p, else page p - 1.
    void showPage(int64_t p);

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<std::string>& tabNames() const { return tabNames_; }
    std::optional<int64_t> startId() const { return startId_; }
    int64_t shownPage() const { return shownPage_; }
    engine::ListView* list() const { return list_; }
    engine::Text* labTitle() const { return labTitle_; }
    engine::Node* titleArea() const { return titleArea_; }
    engine::Node* tabRow() const { return tabRow_; }
    // The tab buttons, in order.
    const std::vector<engine::Button*>& tabs() const { return tabButtons_; }

private:
    void build(const Value& startId);
    void buildPages();
    void buildTabs();
    void updateTabs();
    const Page* findPage(int64_t id) const;
    void render(Page page);
    engine::Task renderLines(Page page);
    void layoutLine(const help::Line& line, const Page& page);
    Ref<engine::Widget> newRow(double height) const;
    void addDeveloperPanel();

    engine::ListView* list_ = nullptr;
    engine::Widget* nodeItem_ = nullptr;
    engine::Node* titleArea_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::Node* tabRow_ = nullptr;
    engine::Button* tabModel_ = nullptr;
    engine::Button* choice_ = nullptr;
    engine::Widget* testPanel_ = nullptr;
    engine::TextField* testInput_ = nullptr;
    engine::Button* testOk_ = nullptr;

    Value args_;
    std::optional<int64_t> startId_;
    std::vector<Page> pages_;
    std::vector<Bracket> brackets_;
    std::vector<std::string> tabNames_;
    std::vector<engine::Button*> tabButtons_;
    int64_t shownPage_ = 0;
};
