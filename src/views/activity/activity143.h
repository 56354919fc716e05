#pragma once
// Activity143 ("activity.activity143", layout "ui_activity_dl_143"): the token draw, opened with
// (143, the reply data of "activity/getPlayerActivityData", kept and not read). One token 971 a
// draw, one or ten at a time, and a free single draw while the progress record's `times` is 0
// or below (an absent `times` counts 0). A showcase shows the rare and common groups of row 1;
// a draw opens the result screen "city.pub.pub_draw_card", whose close posts
// "pub_draw_card_panel_close" with the dragon souls, which then fly into `node_longhun`. A draw
// in flight blocks the next until its reply or error.

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

namespace token_draw {

inline constexpr int64_t kActivityId = 143;
inline constexpr int64_t kToken = 971;
inline constexpr double kOriWidth = 275;
inline constexpr double kIconGap = 10;

struct Placed {
    std::vector<engine::Vec2> at;  // the icons' centres, the first line at y 0
    double height = 0;             // the height the icons take
};
// The places of n icons of a size in a panel of a width: one centred, two at one and two
// thirds, three or more in lines of three from the left.
Placed arrange(size_t n, engine::Size icon, double width);
// The item a showcase entry shows: a hero of quality 6 or more as the item of its `attribute1`.
Value shownItem(const Value& itemId);
// "%s:%s %s" of the time-left text, the days with the day word (empty for 0) and the clock.
std::string timeLeft(double seconds);

}  // namespace token_draw

class Activity143 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity143> RESOURCE_FILENAME{"ui_activity_dl_143"};
    static constexpr std::string_view kViewName = "activity.activity143";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() {}

    void initShowRatio();
    void refreshIsFree();
    void useToken(int64_t count);
    void showActivityTime();
    bool isFree() const { return free_; }
    bool busy() const { return busy_; }

private:
    void fillGroup(engine::Widget* panel, const Value& items);

    Value endTime_;
    bool free_ = false;
    bool busy_ = false;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnOne_ = nullptr;
    engine::Button* btnTen_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* nodeLongHun_ = nullptr;
};
