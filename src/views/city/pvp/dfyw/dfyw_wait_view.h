#pragma once
// The peak arena's round-robin boards and results:
// - DFYWWaitView ("city.pvp.dfyw.dfyw_wait", layout "ui_pvp_dfpvp_weikaiqi"): the three boards
//   of the final rank list ("btn_tian", "btn_di", "btn_ren" over "li_tian", "li_di", "li_ren"),
//   each entry with its place, head, server, name and score or points, the player's board and
//   the phase countdown. Stacked with the entry data (or an empty record after the season) and
//   the final rank list. Once results exist (round robin and after), an entry's "node_click"
//   fetches that player's results ("pvpPeak/getFinalOnePlayerReplayList") and opens them.
// - DFYWXHS16ResultView ("city.pvp.dfyw.dfyw_xhs_16_result", layout "ui_pvp_dfpvp_xunhuan"): the
//   chosen player's figure and facts and every other player of the board, eight to a row, with
//   the result against each; a result's "img_replay" tells why a match has no rounds or opens
//   its round detail. A popup; a tap beside it closes it.
//
// Both show what they were opened with; only the boards' countdown refreshes, and it turns to
// "to_be_continued" for good once the season is over. Requests are owned by the screen.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class DFYWWaitView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWWaitView> RESOURCE_FILENAME{"ui_pvp_dfpvp_weikaiqi"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_wait";
    static constexpr int64_t kHelpStart = 2800;
    static constexpr std::array<std::string_view, 3> kWords{"tian", "di", "ren"};

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // Shows board 1 to 3; nothing for a board without a list.
    void showBoard(int64_t board);
    // The tap on the entry at a 1-based place of a board.
    void tapEntry(int64_t board, int64_t place);
    void tapRule();
    void tapExchange();
    void tapRanking();

    int64_t shownBoard() const { return shown_; }
    bool resultsExist() const { return resultsExist_; }

private:
    void refreshTime();
    void fillBoard(int64_t board);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnDuihuan_ = nullptr;
    engine::Button* btnPaiming_ = nullptr;
    engine::Text* labPhase_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Text* labMyBang_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::array<engine::Button*, 3> tabs_{};
    std::array<engine::ListView*, 3> lists_{};
    std::array<bool, 3> filled_{};

    Value enter_;
    Value ranks_;
    bool resultsExist_ = false;
    bool over_ = false;
    int64_t shown_ = 0;
    bool sending_ = false;
};

class DFYWXHS16ResultView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWXHS16ResultView> RESOURCE_FILENAME{"ui_pvp_dfpvp_xunhuan"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_xhs_16_result";
    static constexpr int64_t kPerRow = 8;
    static constexpr double kFigureScale = 0.9;
    static constexpr std::string_view kWon = "text_yq/jiesuan_sheng.astc";
    static constexpr std::string_view kLost = "text_yq/jiesuan_bai.astc";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The replay mark of the opponent of that player id.
    void tapReplay(int64_t opponentId);
    // Opponent player id -> the match's serverData.
    const std::map<int64_t, Value>& results() const { return results_; }

private:
    void drawChosen(const Value& entry);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::map<int64_t, Value> results_;
};
