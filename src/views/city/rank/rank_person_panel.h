#pragma once
// The power board: the two power lists of the rankings. Places 1 to 3 stand on a podium with
// their hero figure, power, likes, like button and declaration bubble; places from 4 are plain
// lines; the player's own line sits below and takes no touch. The rankings screen makes it inside
// its own area (it is never stacked), fills it with init and refills it with resetView.
//
// Model: a fill runs as a cooperative task, two steps a frame (a podium place or a line a step);
// a new fill replaces one still running, and a new bubble cycle on the podium replaces the old.

#include <vector>

#include "base/value.h"
#include "engine/task.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"

class RankPersonPanel final : public ViewBase {
public:
    static constexpr ResourceFile<RankPersonPanel> RESOURCE_FILENAME{"ui_rank_cp_board"};
    static constexpr std::string_view kViewName = "city.rank.rank_person_cp";
    static constexpr double kMinContentHeight = 773;
    static constexpr double kContentWidth = 1500;

    const char* typeName() const override { return "RankPersonPanel"; }
    void bindNodes() override;
    void onCreate(Args args) override;

    // The rankings' data, the table of image names, a copy of its line template and of its own
    // line; the board keeps both copies.
    void init(const Value& data, const Value& images, Ref<engine::Widget> lineTemplate,
              Ref<engine::Widget> ownLine);
    void resetView(const Value& data, const Value& images);
    // Releases the two copies; the rankings screen calls it on its clean-up.
    void onClose() override;

    engine::ScrollView& scroll() const { return *scBoard_; }
    engine::Widget* place(int n) const { return n >= 1 && n <= 3 ? places_[n - 1] : nullptr; }
    const std::vector<Ref<engine::Widget>>& lines() const { return lines_; }
    engine::Widget* ownLine() const { return ownLine_.get(); }
    const std::vector<engine::Node*>& bubbles() const { return bubbles_; }

private:
    void refresh3Item(int n, const Value& entry);
    void refreshOneItem(engine::Widget& line, const Value& entry, int64_t place);
    void refreshMy();
    void touchItem(const Value& entry, int podiumPlace);
    void layoutContent();
    engine::Task fill(Value list);

    engine::ScrollView* scBoard_ = nullptr;
    engine::Widget* podium_ = nullptr;
    engine::Widget* places_[3] = {};

    Value data_;
    Value images_;
    Ref<engine::Widget> template_;
    Ref<engine::Widget> ownLine_;
    std::vector<Ref<engine::Widget>> lines_;
    std::vector<engine::Node*> bubbles_;
};
