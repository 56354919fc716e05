#pragma once
// The rankings: a menu of 7 groups holding 12 lists and, beside it, the chosen list with the
// player's own line where the list has one. The two power lists are drawn by the power board
// (rank_person_panel.h), which this screen makes inside its own area on the first visit.
//
// Model: a list fetched on its first visit is kept in the screen's cache for the rest of the
// opening; the power lists and the guild instance player list are fetched on every visit. Line
// widgets are a pool made from the layout's template, matched to each list's length and filled
// two a frame while a touch-blocking panel covers the screen. Nothing is stored.

#include <map>
#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_base.h"

class RankPersonPanel;

class RankView final : public ViewBase {
public:
    static constexpr ResourceFile<RankView> RESOURCE_FILENAME{"ui_rank"};
    static constexpr std::string_view kViewName = "city.rank.rank";

    const char* typeName() const override { return "RankView"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onViewCleanup() override;

    // The list shown (0 before one is), the lines in use and the board once made.
    int64_t current() const { return current_; }
    const std::vector<Ref<engine::Widget>>& lines() const { return lines_; }
    RankPersonPanel* board() const;
    // The list numbers of the shown power group.
    std::vector<int64_t> shownLists(int group) const;

    void initView(const Value& open);
    void onChangeRankType(int group, int64_t list = 0);
    void onChangePage(int64_t list);

private:
    struct Group {
        engine::Button* button = nullptr;
        engine::ImageView* background = nullptr;
        engine::Text* label = nullptr;
        std::vector<int64_t> lists;
        double percent = 0;
    };
    struct ListButton {
        engine::Button* button = nullptr;
        engine::Text* label = nullptr;
        bool shown = true;
    };

    void request(int64_t list, std::function<void(const Value& data)> then);
    void checkData(int64_t list);
    void refreshRight(int64_t list);
    void refreshOneItem(engine::Widget& line, const Value& entry, int64_t place, int64_t list,
                        bool own);
    void refreshOneItemAccType(engine::Widget& line, const Value& entry, int64_t list, bool own);
    void refreshZanTimes(engine::Widget& line, const Value& entry);
    void showRankDetail(const Value& entry, int64_t list, engine::Widget* line);
    void refreshMy(int64_t list, const Value& data);
    void showBoard(const Value& data);
    void highlight(engine::Text& label, bool chosen);
    void setListArea(bool withOwnLine);

    engine::Button* btnClose_ = nullptr;
    engine::ListView* listMenu_ = nullptr;
    engine::ListView* listRank_ = nullptr;
    engine::Widget* nodeBoard_ = nullptr;
    engine::Widget* panelMy_ = nullptr;
    engine::Widget* panelBlock_ = nullptr;
    engine::Widget* lineTemplate_ = nullptr;
    engine::Button* btnGuild3_ = nullptr;

    Group groups_[7];
    std::map<int64_t, ListButton> listButtons_;
    std::map<int64_t, Value> cache_;
    std::vector<Ref<engine::Widget>> lines_;
    Ref<ViewBase> board_;
    int64_t current_ = 0;
    bool finalStage_ = false;
    double listAreaY_ = 0;
};
