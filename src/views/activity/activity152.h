#pragma once
// Activity152 ("activity.activity152", layout "ui_activity_dl_152"): the time-limited draw of
// activity 152 (this server) and 153 (all servers, names tagged with their server), opened with
// (activity id, the event record of "timeLimitDrawCard/get", isGlobal). Draws go through the
// recruitment's draw routine and its result screen, whose close posts "draw_card_refresh_view":
// the screen then asks for the event again and redraws the ranking, points, chests and token
// count. The chests stand at k / n of `node_baoxiang_pos`; the bar advances by chests reached.

#include <cstdint>
#include <map>

#include "base/value.h"
#include "views/activity/draw_event_screen.h"

class Activity152 final : public DrawEventScreen {
public:
    static constexpr ResourceFile<Activity152> RESOURCE_FILENAME{"ui_activity_dl_152"};
    static constexpr std::string_view kViewName = "activity.activity152";

    void bindNodes() override;
    void onCreate(Args args) override;

    void onDrawCard(int64_t times);
    void refreshUseCYNCount();
    void showMaxAward();

    const Value& token() const { return token_; }
    // The draw record a kind's button keeps; nil without one.
    Value drawRecord(int64_t times) const;

protected:
    RankLook rankLook() const override;
    double chestX(size_t k, size_t n, const Value& row) const override;
    double barPercent(const std::vector<draw_event::ChestState>& states,
                      double points) const override;

private:
    void setDrawKinds();
    void refreshFromServer();

    Value isGlobal_;
    Value token_;
    std::map<int64_t, Value> records_;
    engine::Node* maxAward_ = nullptr;
    engine::Node* useToken_ = nullptr;
    engine::Text* tokenCount_ = nullptr;
};
